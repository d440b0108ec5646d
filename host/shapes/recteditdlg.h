// The region editor's dialog for a rectangle or an ellipse line: the four corner expressions.
#pragma once

#include "platform/ui/form.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TRectEditDlg : public TForm {
public:
    explicit TRectEditDlg(TComponent* owner);

    QLabel* LabelL = nullptr;
    QLabel* LabelT = nullptr;
    QLabel* LabelR = nullptr;
    QLabel* LabelB = nullptr;
    QLineEdit* EditL = nullptr;
    QLineEdit* EditT = nullptr;
    QLineEdit* EditR = nullptr;
    QLineEdit* EditB = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Shows the dialog with the parameters (split at commas into the edits; the last takes the
    // rest) under the caption; result is "L,T,R,B" in upper case, empty when cancelled.
    bool Execute(const std::string& parameters, const std::string& caption, std::string& result);
    void BtnOKClick();
};
