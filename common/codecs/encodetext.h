// The text scrambler of the server links: the quote log-in text and the order envelopes' bodies
// are scrambled with it, and the servers restore them with the same tables. Each character
// found in the chosen alphabet is shifted by an amount that grows with its position; others
// stay as they are, so the length never changes.
//
// The alphabets and the two offsets are settings: every party (clients, our test servers)
// must use the same ones. The defaults below are this system's; a deployment that talks to
// a server with other tables loads them from its settings file. Any thread may scramble while
// another installs tables: each call works with one whole set, the old or the new.
#pragma once

#include <cstddef>
#include <string>

class TMemIniFile;

inline constexpr int EncodeTextAlphabetLength = 67; // characters per alphabet
inline constexpr int EncodeTextRowSize = 70; // stored row: the characters and a NUL

struct TEncodeTextTables {
    char Alphabets[2][EncodeTextRowSize];
    // Added when scrambling (Offset1) and when restoring (Offset2); their sum is a multiple
    // of the alphabet length so that restoring undoes scrambling.
    int Offset1;
    int Offset2;
};

// This system's defaults.
const TEncodeTextTables& DefaultEncodeTextTables();
// The tables in force (the defaults until SetEncodeTextTables).
TEncodeTextTables CurrentEncodeTextTables();
// False (nothing changed) unless each alphabet holds exactly 67 distinct printable ASCII
// characters and the offsets sum to a multiple of 67.
bool SetEncodeTextTables(const TEncodeTextTables& tables);
// Reads section "EncodeText" ("Alphabet0", "Alphabet1", "Offset1", "Offset2"; missing keys
// keep the defaults) and installs the result; false when the section is absent or invalid.
bool LoadEncodeTextTables(const TMemIniFile& ini);

// Scrambles (direction 0) or restores (any other direction) text in place with alphabet 0 or
// 1 and the key; returns text. A null text gives null; another alphabet index leaves the text
// as it is.
char* EncodeText(char* text, int alphabet, int direction, int key);
// The same for a std::string (code page bytes); returns the changed copy.
std::string EncodeText(std::string text, int alphabet, int direction, int key);
