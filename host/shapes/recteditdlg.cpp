/*
 * Splits a parameter text into four edits, checks them on OK and joins them again with commas in
 * upper case. The caption comes from the caller, so one dialog serves more than one kind of line.
 */
#include "host/shapes/recteditdlg.h"

#include "host/shapes/dialogparts.h"
#include "host/shapes/regionscript.h"
#include "host/shapes/rgneditdlg.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <array>

TRectEditDlg::TRectEditDlg(TComponent* owner) : TForm(owner)
{
    SetName("RectEditDlg");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(258, 95);
    setFixedSize(size());
    const std::array<const char*, 4> names{"Left", "Top", "Right", "Bottom"};
    std::array<QLabel**, 4> labels{&LabelL, &LabelT, &LabelR, &LabelB};
    std::array<QLineEdit**, 4> edits{&EditL, &EditT, &EditR, &EditB};
    // Labels and edits are made in pairs through the addresses of the members, so the three arrays
    // must keep the same order. The columns start at 8, 70, 132 and 194, and the first letter of
    // each name completes the object name, as in "EditL".
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const int x = 8 + static_cast<int>(i) * 62;
        *labels[i] = new QLabel(names[i], this);
        (*labels[i])->setGeometry(x, 6, 56, 16);
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QString("Edit") + names[i][0]);
        (*edits[i])->setGeometry(x, 24, 56, 22);
    }
    BtnOK = new QPushButton("&OK", this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setGeometry(94, 60, 75, 25);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setObjectName("BtnCancel");
    BtnCancel->setGeometry(175, 60, 75, 25);
    QObject::connect(BtnOK, &QPushButton::clicked, [this] { BtnOKClick(); });
    QObject::connect(BtnCancel, &QPushButton::clicked, [this] { SetModalResult(mrCancel); });
}

void TRectEditDlg::BtnOKClick()
{
    // Stops at the first edit that fails, so one message appears however many are wrong, and the
    // dialog stays open.
    for (const QLineEdit* edit : {EditL, EditT, EditR, EditB})
        if (!TRgnEditDlg::Check(edit->text().toStdString())) {
            ShowEditorMessage(this, "Syntax error in parameters");
            return;
        }
    SetModalResult(mrOk);
}

bool TRectEditDlg::Execute(const std::string& parameters, const std::string& caption, std::string& result)
{
    SetCaption(caption);
    std::string rest = parameters;
    const std::array<QLineEdit*, 4> edits{EditL, EditT, EditR, EditB};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // The last edit looks for no comma and takes what is left: "1,2,3,4,5" ends with "4,5".
        // With too few parts the remaining edits become empty, as "1,2" fills only the first two.
        const std::size_t comma = i + 1 < edits.size() ? rest.find(',') : std::string::npos;
        edits[i]->setText(QString::fromStdString(rest.substr(0, comma)));
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    CenterOnScreen(this);
    result.clear();
    if (ShowModal() != mrOk)
        return false;
    result = RegionUpperCase(EditL->text().toStdString()) + "," + RegionUpperCase(EditT->text().toStdString()) + "," +
        RegionUpperCase(EditR->text().toStdString()) + "," + RegionUpperCase(EditB->text().toStdString());
    return true;
}
