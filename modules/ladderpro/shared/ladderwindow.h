// What every ladder window shows and does the same way outside its ladder: the account list's
// caption of an account, and keeping a window above the others while the trader watches it.
#pragma once

#include <string>

class QWidget;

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

} // namespace ladder
