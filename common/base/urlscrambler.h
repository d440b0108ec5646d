// The text routines behind the broker pages' parameters and the order data store's batch codes: a
// character-sum checksum, the digit-and-letter scrambler that the broker's pages expect for
// account values, and base-36 conversions. The scrambler is an obfuscation those pages undo, not
// a protection: nothing secret should rely on it.
#pragma once

#include <cstdint>
#include <string>

// The key the scrambler starts from when the order settings name none: 10 capital letters and
// digits.
inline constexpr const char* DefaultScrambleKey = "V7K2Q9M4T8";
inline constexpr int ScrambleKeyLength = 10;

// The sum of the characters, each read as a signed byte; 0 for an empty or null text.
std::int32_t TextCheckSum(const char* text);

// Scrambles text in place under storedKey with its first characters replaced, position by
// position, by those of key (at most 10; null or empty keeps storedKey): a digit is shifted by
// an amount taken from the key character of its position, a capital letter becomes lower case, a
// lower-case letter is substituted, anything else stays. Returns the characters processed.
std::int32_t ScrambleIdText(const char* key, char* text, const std::string& storedKey = DefaultScrambleKey);

// Reads the base-36 digits ('0'-'9', 'A'-'Z') of text as a number in base, skipping every other
// character; 0 for a text without digits.
std::int32_t TextToNumber(const char* text, std::int32_t base);

// The unsigned value in base (2 to 36) with the base-36 digits, most significant first,
// left-padded with '0' to width; a base below 2 (or above 36) gives width zeros. At most 31
// characters are written (buffer of 32 at least). Returns buffer.
char* NumberToText(std::uint32_t value, std::int32_t base, char* buffer, std::int32_t width);
