// The small text and time routines the order form and its panels share: a tokenizer over a
// writable buffer, trimming of a leading character, HHMM clock arithmetic and thousands commas.
#pragma once

#include "platform/core/datetime.h"

#include <string>
#include <string_view>

// The next token of text from position: ends it with a zero at the next occurrence of the
// separator's first character and moves position past it; at the end of the text returns the
// rest and leaves position at the end. Null when nothing is left (or text is null).
char* NextToken(char* text, const char* separator, int& position);
// Removes leading c characters in place; c = 0, a null text or a text of 128 characters or more
// is left as it is.
void TrimLeftChar(char* text, char c);

// A time of day from an HHMM integer: 2360 and above give 23:59, 0 or less gives 0. A minutes
// part of 60 or more is not a time (EConvertError).
TDateTime HHMMToTime(int hhmm);
// hhmm plus minutes, wrapped to a time of day, as HHMM; 0 minutes returns hhmm. The minutes are
// taken as HHMM of minutes / 60 and minutes % 60, clamped as HHMMToTime clamps.
int AddMinutesToHHMM(int hhmm, int minutes);
// The minutes between two HHMM times, whichever comes first.
int MinutesBetweenHHMM(int a, int b);

// "--" for 0, else the decimal with thousands commas.
std::string FormatIntWithCommas(long n);
// A ',' before each group of three characters counted from the right, never right after a
// leading sign; texts shorter than 4 characters are copied, an empty one gives "--".
std::string InsertThousandsCommas(std::string_view text);
