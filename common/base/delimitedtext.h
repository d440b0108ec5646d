// Splitting server texts into items by the run-time library's delimited-text rules (a string
// list's DelimitedText with a delimiter and the double quote), walked character by character in
// code page 950 so that the second byte of a double-byte character is never taken for a
// delimiter, a quote or a blank ('|' is a valid second byte).
//
// The rules: blanks and control characters before the first item are skipped; an item ends at
// the delimiter and also at a blank or control character; blanks between items are skipped; an
// item that starts with the quote runs to the closing quote (a doubled quote inside stands for
// one) and loses the quotes; two delimiters in a row give an empty item, and a delimiter at the
// very end gives a final empty item. An empty text gives no items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitDelimitedText(std::string_view text, char delimiter, char quote = '"');
