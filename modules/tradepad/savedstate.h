// What the order form and its product tabs share in writing and reading the form's saved state
// (the [TRADECONTENTS] section of the view file): a code's first character, the code of a combo's
// selected code row and a symbol's code.
#pragma once

#include <string>

class TComboBox;

namespace records {
struct TSymbolKey;
}

namespace savedstate {

// The first character of a saved text when it is ASCII, else 0.
char FirstChar(const std::string& text);
std::string FirstCharText(const std::string& code);
// The code of a combo's selected item (its item object is a code row), or "".
std::string SelectedCode(const TComboBox* combo);
std::string SymbolCode(const records::TSymbolKey& key);

} // namespace savedstate
