// Texts of the language library. A language text is never used as a printf format: values are
// put into it by FillText, which knows only "%s"-like places and cannot read past its values.
#pragma once

#include <initializer_list>
#include <string>

// The text of that number in the language library; empty when the library or GetString is
// missing, or the library has no such text.
std::string LangText(int id);

// The message boxes' buttons in the language of that locale id (1033 English, 2052 Simplified
// Chinese, Traditional Chinese otherwise), so that a box's buttons speak its text's language.
void ApplyMessageBoxLanguage(int localeId);

// Puts the values into the places of pattern, in order. A place is "%" with optional flags,
// width and precision, then one of s d i u x X c; "%%" is a percent sign. A place without a
// value left, and any other "%" sequence, stays as written.
std::string FillText(const std::string& pattern, std::initializer_list<std::string> values);
