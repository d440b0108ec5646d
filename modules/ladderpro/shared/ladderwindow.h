// What every ladder window shows and does the same way outside its ladder: the account list's
// caption of an account, keeping a window above the others while the trader watches it, and the
// notices a ladder takes while it is awake.
#pragma once

#include "platform/core/wintypes.h"

#include <string>

class QWidget;
class TPointerSymbol;

namespace records {
struct AccountRecord;
} // namespace records

namespace ladder {

// "(期貨)branch-account name" and the like: the account type's word ("期貨" F, "證期" M, "國外" S,
// "證券" T, " -- " otherwise), branch and account, and the holder's name when there is one.
std::string AccountLabelText(records::AccountRecord* account);

// Keeps the window above every other window, or lets it go back among them; its position and
// size stay. A visible window stays shown (changing the flag hides it otherwise).
void SetTopMostWindow(QWidget* window);
void ClearTopMostWindow(QWidget* window);

// Opens (open) or closes a ladder window's notices on handle: the exchange and utility notices
// when withExchange, the symbol's quotes and book when it has both its records, the order
// reports, and the account's reserve query after fills. Nothing without a handle.
void SetLadderNotices(HWND handle, bool open, const TPointerSymbol* symbol, records::AccountRecord* account,
                      bool withExchange);

} // namespace ladder
