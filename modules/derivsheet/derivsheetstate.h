// The warrant window's saved state: a fixed 180-byte record. A 32-byte class tag, the four combo
// indexes as decimal text in 4-byte fields, the underlying, code and two strike texts in 32-byte
// fields, and the overlay mode in the last 4 bytes; every field zero-padded. The record comes
// back from a view file, so a field is read only inside its width up to its first zero, and a
// number only as short decimal text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kDerivSheetStateSize = 180;
inline constexpr const char* kDerivSheetTag = "TDerivSheetForm";

struct TDerivSheetState {
    std::string Tag;
    std::array<int, 4> Indexes{}; // type, issuer, exercise ratio, remaining days
    std::array<std::string, 4> Texts; // underlying, code, minimum strike, maximum strike
    int OverlayMode = 0;
};

// What a decode read: the tag matched; how many leading indexes were numbers (the load stops at
// the first that is not); the texts were there; the last field was a number.
struct TDerivSheetDecode {
    bool TagMatches = false;
    int IndexesRead = 0;
    bool TextsRead = false;
    bool OverlayRead = false;
};

std::string EncodeDerivSheetState(const TDerivSheetState& state);
// Reads as far as the bytes go; never throws.
TDerivSheetDecode DecodeDerivSheetState(const std::string& bytes, TDerivSheetState& state);
// A field's text: the bytes before its first zero, inside the field.
std::string StateFieldText(const char* field, int width);
// A number field: an optional "-" and at most three digits before the zero, which lies inside
// the field; false otherwise.
bool StateFieldNumber(const char* field, int width, int& value);
