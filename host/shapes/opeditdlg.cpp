/*
 * Lets the user pick one of four region operations and hands it back as a letter, with the radio
 * item's index as the link between the two.
 */
#include "host/shapes/opeditdlg.h"

#include "host/shapes/dialogparts.h"

#include <QtWidgets/QPushButton>

namespace {

// The order must match the items of RGroupOp: index 2 is "X" here and the XOR choice there.
constexpr const char* kLetters[] = {"O", "A", "X", "D"};

} // namespace

TOpEditDlg::TOpEditDlg(TComponent* owner) : TForm(owner)
{
    SetName("OpEditDlg");
    SetCaption("Operation");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(233, 118);
    setFixedSize(size());
    // The four choices one under the other, the buttons beside them.
    RGroupOp =
        new RadioChoice(QString(), {"Operation &OR", "Operation &AND", "Opertaion &XOR", "Operation &Diff"}, 1, this);
    RGroupOp->setObjectName("RGroupOp");
    RGroupOp->setGeometry(8, 4, 140, 106);
    BtnOK = new QPushButton("&OK", this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setGeometry(156, 12, 69, 25);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setObjectName("BtnCancel");
    BtnCancel->setGeometry(156, 44, 69, 25);
    QObject::connect(BtnOK, &QPushButton::clicked, [this] { SetModalResult(mrOk); });
    QObject::connect(BtnCancel, &QPushButton::clicked, [this] { SetModalResult(mrCancel); });
}

std::string TOpEditDlg::Execute(const std::string& letter)
{
    // A letter not in the table sets nothing, so the choice of an earlier call stays. "D" sets
    // item 3; picking item 1 and OK then returns "A".
    for (int i = 0; i < 4; ++i)
        if (letter == kLetters[i])
            RGroupOp->SetItemIndex(i);
    CenterOnScreen(this);
    if (ShowModal() != mrOk || RGroupOp->ItemIndex() < 0)
        return letter;
    return kLetters[RGroupOp->ItemIndex()];
}
