// The region editor's dialog for an operation line: OR, AND, XOR or difference.
#pragma once

#include "platform/ui/form.h"

#include <string>

class QPushButton;
class RadioChoice;

class TOpEditDlg : public TForm {
public:
    explicit TOpEditDlg(TComponent* owner);

    RadioChoice* RGroupOp = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Shows the dialog with the operation of the letter chosen; the chosen letter ("O", "A",
    // "X", "D"), or the given one when cancelled.
    std::string Execute(const std::string& letter);
};
