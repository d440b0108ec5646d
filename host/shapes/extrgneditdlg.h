// The region editor's dialog for an outside-shape line: where the shape goes, how it is
// aligned there, and which of the form's shapes it is.
#pragma once

#include "platform/ui/form.h"

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class RadioChoice;

class TExtRgnEditDlg : public TForm {
public:
    explicit TExtRgnEditDlg(TComponent* owner);

    QLineEdit* EditX = nullptr;
    QLineEdit* EditY = nullptr;
    QComboBox* CBoxR = nullptr;
    RadioChoice* RGroupH = nullptr;
    RadioChoice* RGroupV = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Shows the dialog with a line's parameters (after its "T"; empty for a new line) and the
    // form's shape names; result is the new line, empty when cancelled.
    bool Execute(const std::string& parameters, const std::vector<std::string>& names, std::string& result);
    void BtnOKClick();

private:
    std::vector<std::string> names_;
};
