// The order and quote hot keys the user sets up in 快速鍵設定: System/ChordMap.Ini lists the
// hot-key files, each with the user's file that holds the chosen set and the user's own keys.
// A frame asks which window a key brings forward; the files are read again when one changes,
// so a set saved in the dialog takes effect at the next key.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <string>

// What a key of the chosen sets stands for: the window class its function brings forward (the
// value of the function in the file's Function section, "TFormCateView"), and the key that
// window then takes for the function, when the value names one after a bar
// ("TFormCateView|119": the board's own F8 for its stock selection); empty when none.
struct TChordKeyTarget {
    std::string Window;
    WORD HandedKey = 0;
};
TChordKeyTarget ChordKeyTarget(const std::string& root, WORD key, TShiftState shift);
