// Small routines used across the order data library: the text of a date number in six styles,
// an allocation that must succeed, a one-character tokenizer that keeps empty pieces, trimming of
// leading characters and of trailing decimal zeros, and the sum and difference of two doubles.
#pragma once

#include <cstddef>
#include <cstdint>

// Room a FormatDateNumber buffer needs (the longest text is a negative 16-bit year in style 3).
inline constexpr std::size_t DateNumberTextSize = 32;

// The date yyyymmdd as text in the buffer (at least DateNumberTextSize bytes); returns it.
//   0 "2024/03/15"   1 "113/03/15" (Republic of China year)   2 "03/15"
//   3 "2024年 3月15日"   4 "113年 3月15日"   5 " 3月15日"
// A date of 0 or less, or another style, gives "--".
char* FormatDateNumber(std::int32_t date, char* buffer, int style);

// A new block of size bytes (free it with std::free); throws EOutOfMemory carrying the message
// when it cannot be had.
void* SafeMalloc(std::size_t size, const char* message);

// The next piece of text from position up to the first character of separator, which becomes a
// terminating zero; position moves behind it. Two separators in a row give an empty piece. At the
// end the last piece is returned once (position left on the terminator), then none.
char* SplitNextToken(char* text, const char* separator, std::int32_t& position);

// Removes the leading occurrences of c in place; a text made only of c keeps one. A c of 0 or a
// text of 128 characters or more is left as it is. Returns text.
char* TrimLeadingChar(char* text, char c);

// A text with a "." that ends in "0" loses its trailing zeros after the first "." and then a
// trailing "." ("12.500" -> "12.5", "12.000" -> "12"). Returns text.
char* TrimDecimalZeros(char* text);

double AddDoubles(double a, double b);
double SubtractDoubles(double a, double b);
