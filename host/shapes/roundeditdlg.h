// The region editor's dialog for a rounded-rectangle line: the corners and the size of the
// corner ellipse.
#pragma once

#include "platform/ui/form.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TRoundEditDlg : public TForm {
public:
    explicit TRoundEditDlg(TComponent* owner);

    QLineEdit* EditL = nullptr;
    QLineEdit* EditT = nullptr;
    QLineEdit* EditR = nullptr;
    QLineEdit* EditB = nullptr;
    QLineEdit* EditW = nullptr;
    QLineEdit* EditH = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Shows the dialog with the six parameters; result is the line "UL,T,R,B,W,H" in upper
    // case, empty when cancelled.
    bool Execute(const std::string& parameters, std::string& result);
    void BtnOKClick();

private:
    QLineEdit* Edits(int index) const;
};
