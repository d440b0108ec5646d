// Text routines of the tick chart. Widths count as the quote server's code page does: a
// character outside ASCII takes two places (a Chinese character or an arrow is double width on
// the chart as well).
#pragma once

#include <string>
#include <string_view>

namespace ticktext {

// Places a text takes: 1 for each ASCII character, 2 for each other character.
int Width(std::string_view text);
std::string RemoveSpaces(std::string_view text);
// Pads with fill at the right (or left) end to width places; a longer text is cut to it.
std::string PadRight(std::string_view text, int width, char fill = ' ');
std::string PadLeft(std::string_view text, int width, char fill = ' ');
// Removes trailing zeros of the decimals and then a bare point ("12.50" -> "12.5", "3.0" -> "3").
std::string TrimDecimalZeros(std::string_view text);
// A number with exactly decimals decimals ("%.*f").
std::string Fixed(double value, int decimals);

// The difference of two decimal texts, larger minus smaller, computed digit by digit
// ("10.5", "3.25" -> "7.25"). False, and result untouched, when either text is empty or is not
// an unsigned decimal.
bool ValueDiff(const std::string& a, const std::string& b, std::string& result);

} // namespace ticktext
