/*
 * Shows a fixed-size modal form that edits the six comma-separated parameters of one line of the
 * region script. Execute spreads the parameter text over the fields, runs the dialog and joins the
 * fields again behind the letter U. BtnOKClick stands between the two: the dialog ends with mrOk
 * once each field passes the script editor's grammar check. Fields are reached by index through
 * Edits, in the order left, top, right, bottom, width, height, which is also their order in the
 * line.
 */
#include "host/shapes/roundeditdlg.h"

#include "host/shapes/dialogparts.h"
#include "host/shapes/regionscript.h"
#include "host/shapes/rgneditdlg.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <array>

TRoundEditDlg::TRoundEditDlg(TComponent* owner) : TForm(owner)
{
    SetName("RoundEditDlg");
    SetCaption("Rounded Rectangle");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(258, 153);
    setFixedSize(size());
    const std::array<const char*, 6> names{"Left", "Top", "Right", "Bottom", "Width", "Height"};
    const std::array<const char*, 6> objects{"EditL", "EditT", "EditR", "EditB", "EditW", "EditH"};
    std::array<QLineEdit**, 6> edits{&EditL, &EditT, &EditR, &EditB, &EditW, &EditH};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Four fields to a row: i = 5 gives column 1, row 1, so the height field's label stands at
        // x = 70, y = 56.
        const int column = static_cast<int>(i % 4);
        const int row = static_cast<int>(i / 4);
        const int x = 8 + column * 62;
        const int y = 6 + row * 50;
        auto* label = new QLabel(names[i], this);
        label->setGeometry(x, y, 56, 16);
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(objects[i]);
        (*edits[i])->setGeometry(x, y + 18, 56, 22);
    }
    BtnOK = new QPushButton("&OK", this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setGeometry(94, 118, 75, 25);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setObjectName("BtnCancel");
    BtnCancel->setGeometry(175, 118, 75, 25);
    QObject::connect(BtnOK, &QPushButton::clicked, [this] { BtnOKClick(); });
    QObject::connect(BtnCancel, &QPushButton::clicked, [this] { SetModalResult(mrCancel); });
}

QLineEdit* TRoundEditDlg::Edits(int index) const
{
    const std::array<QLineEdit*, 6> edits{EditL, EditT, EditR, EditB, EditW, EditH};
    return edits[static_cast<std::size_t>(index)];
}

void TRoundEditDlg::BtnOKClick()
{
    // The first field that fails ends the check with no modal result set, so the dialog stays open
    // with the typed text intact.
    for (int i = 0; i < 6; ++i)
        if (!TRgnEditDlg::Check(Edits(i)->text().toStdString())) {
            ShowEditorMessage(this, "Syntax error in parameters");
            return;
        }
    SetModalResult(mrOk);
}

bool TRoundEditDlg::Execute(const std::string& parameters, std::string& result)
{
    std::string rest = parameters;
    for (int i = 0; i < 6; ++i) {
        // The sixth field takes all that is left, further commas included. With too few parameters
        // rest runs empty and the remaining fields are cleared: "1,2" fills left and top and
        // blanks the other four.
        const std::size_t comma = i < 5 ? rest.find(',') : std::string::npos;
        Edits(i)->setText(QString::fromStdString(rest.substr(0, comma)));
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    CenterOnScreen(this);
    result.clear();
    if (ShowModal() != mrOk)
        return false;
    result.assign(1, 'U');
    for (int i = 0; i < 6; ++i) {
        if (i)
            result += ",";
        result += RegionUpperCase(Edits(i)->text().toStdString());
    }
    return true;
}
