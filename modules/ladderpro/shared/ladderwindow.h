// What every ladder window shows and does the same way outside its ladder: the account list's
// caption of an account, keeping a window above the others while the trader watches it, and the
// notices a ladder takes while it is awake.
#pragma once

#include "platform/core/wintypes.h"

#include <functional>
#include <string>

class QWidget;
class TAdvStringGrid;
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

// Whether the pointer is over the ladder's price rows (every row but the header and the footer).
bool PointerOnPriceRows(const TAdvStringGrid* grid);

// The rows hold still under the pointer, so a click orders at the price the trader saw there:
// tracks the pointer over the grid (moves without a button too) and calls follow once it leaves
// the price rows (onto the header or the footer, or out of the grid), so the ladder follows the
// market again at once. onRows is the window's flag its fill reads.
void HoldRowsUnderPointer(TAdvStringGrid* grid, bool& onRows, std::function<void()> follow);

} // namespace ladder
