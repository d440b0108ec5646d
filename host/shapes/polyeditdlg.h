// The region editor's dialog for a polygon line: the list of points (with a last, empty item
// where new points go), the point being typed and the fill mode.
#pragma once

#include "platform/ui/form.h"

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class RadioChoice;

class TPolyEditDlg : public TForm {
public:
    explicit TPolyEditDlg(TComponent* owner);

    QListWidget* ListBox = nullptr;
    QLineEdit* EditX = nullptr;
    QLineEdit* EditY = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnUp = nullptr;
    QPushButton* BtnDown = nullptr;
    RadioChoice* RGroupF = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Shows the dialog with the points and fill mode of a polygon line ("L..." alternate, any
    // other winding); result is the new line, empty when cancelled.
    bool Execute(const std::string& line, std::string& result);

    void BtnAddClick();
    void BtnDelClick();
    void BtnUpClick();
    void BtnDownClick();
    void BtnOKClick();

    // The points, "X,Y" each, without the last empty item.
    int PointCount() const;
};
