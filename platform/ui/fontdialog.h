// TFontDialog: the font chooser. Execute offers Font and, when the user picks one, writes the
// pick back (the colour is kept: the toolkit's chooser has none). A test answers it instead of a
// person through SetFontDialogAnswerer.
#pragma once

#include "platform/core/export.h"
#include "platform/ui/colors.h"

#include <functional>
#include <string>

class QWidget;

struct TFontChoice {
    std::string Name;
    int Size = 9;
    TColor Color = clWindowText;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

class PLAT_API TFontDialog {
public:
    TFontChoice Font;
    // True when the user chose a font (then in Font), false for a cancel.
    bool Execute(QWidget* parent = nullptr);
};

// Answers every font dialog in place of the user: it gets the offered font to change and
// returns whether it was chosen. An empty one brings the dialog back; the previous is returned.
using FontDialogAnswerer = std::function<bool(TFontChoice& font)>;
PLAT_API FontDialogAnswerer SetFontDialogAnswerer(FontDialogAnswerer answerer);
