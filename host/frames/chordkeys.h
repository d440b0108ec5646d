// The order and quote hot keys the user sets up in 快速鍵設定: System/ChordMap.Ini lists the
// hot-key files, each with the user's file that holds the chosen set and the user's own keys.
// A frame asks which window a key brings forward; the files are read again when one changes,
// so a set saved in the dialog takes effect at the next key.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <string>

// The window class the key stands for in the chosen sets of the hot-key files under root
// (the value of the function in the file's Function section); empty when none.
std::string ChordKeyWindow(const std::string& root, WORD key, TShiftState shift);
