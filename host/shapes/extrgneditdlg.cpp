#include "host/shapes/extrgneditdlg.h"

#include "host/shapes/dialogparts.h"
#include "host/shapes/regionscript.h"
#include "host/shapes/rgneditdlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>

TExtRgnEditDlg::TExtRgnEditDlg(TComponent* owner) : TForm(owner)
{
    SetName("ExtRgnEditDlg");
    SetCaption("External Region Attachment");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 440 wide so that the alignment texts fit the desktop's font.
    resize(440, 139);
    setFixedSize(size());
    auto* labelX = new QLabel("X", this);
    labelX->setGeometry(8, 6, 50, 16);
    EditX = new QLineEdit("0", this);
    EditX->setObjectName("EditX");
    EditX->setGeometry(8, 22, 60, 22);
    auto* labelY = new QLabel("Y", this);
    labelY->setGeometry(74, 6, 50, 16);
    EditY = new QLineEdit("0", this);
    EditY->setObjectName("EditY");
    EditY->setGeometry(74, 22, 60, 22);
    auto* labelR = new QLabel("Region", this);
    labelR->setGeometry(140, 6, 100, 16);
    CBoxR = new QComboBox(this);
    CBoxR->setObjectName("CBoxR");
    CBoxR->setEditable(true);
    CBoxR->setGeometry(140, 22, 292, 22);
    RGroupH = new RadioChoice("Hor. alignment", {"Left", "Right", "Center"}, 3, this);
    RGroupH->setObjectName("RGroupH");
    RGroupH->setGeometry(8, 52, 200, 44);
    RGroupV = new RadioChoice("Ver. alignment", {"Top", "Bottom", "Center"}, 3, this);
    RGroupV->setObjectName("RGroupV");
    RGroupV->setGeometry(214, 52, 218, 44);
    BtnOK = new QPushButton("&OK", this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setGeometry(276, 106, 75, 25);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setObjectName("BtnCancel");
    BtnCancel->setGeometry(357, 106, 75, 25);
    QObject::connect(BtnOK, &QPushButton::clicked, [this] { BtnOKClick(); });
    QObject::connect(BtnCancel, &QPushButton::clicked, [this] { SetModalResult(mrCancel); });
}

bool TExtRgnEditDlg::Execute(const std::string& parameters, const std::vector<std::string>& names, std::string& result)
{
    names_ = names;
    CBoxR->clear();
    for (const std::string& name : names)
        CBoxR->addItem(QString::fromStdString(name));
    RGroupH->SetItemIndex(0);
    RGroupV->SetItemIndex(0);
    CBoxR->setEditText(QString());
    if (!parameters.empty()) {
        const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(parameters[0])));
        const char v =
            parameters.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(parameters[1]))) : ' ';
        RGroupH->SetItemIndex(h == 'C' ? 2 : h == 'R' ? 1 : 0);
        RGroupV->SetItemIndex(v == 'B' ? 1 : v == 'C' ? 2 : 0);
        std::string rest = parameters.size() > 2 ? parameters.substr(2) : std::string();
        const std::size_t c1 = rest.find(',');
        EditX->setText(QString::fromStdString(rest.substr(0, c1)));
        rest = c1 == std::string::npos ? std::string() : rest.substr(c1 + 1);
        const std::size_t c2 = rest.find(',');
        EditY->setText(QString::fromStdString(rest.substr(0, c2)));
        rest = c2 == std::string::npos ? std::string() : rest.substr(c2 + 1);
        CBoxR->setEditText(QString::fromStdString(rest));
    }
    CenterOnScreen(this);
    result.clear();
    if (ShowModal() != mrOk)
        return false;
    static constexpr const char* kH[] = {"L", "R", "C"};
    static constexpr const char* kV[] = {"T", "B", "C"};
    result = std::string("T") + kH[std::max(0, RGroupH->ItemIndex())] + kV[std::max(0, RGroupV->ItemIndex())] +
        RegionUpperCase(EditX->text().toStdString()) + "," + RegionUpperCase(EditY->text().toStdString()) + "," +
        CBoxR->currentText().toStdString();
    return true;
}

void TExtRgnEditDlg::BtnOKClick()
{
    const std::string name = CBoxR->currentText().toStdString();
    const std::string upper = RegionUpperCase(name);
    const bool listed =
        std::any_of(names_.begin(), names_.end(), [&](const std::string& n) { return RegionUpperCase(n) == upper; });
    if (!listed && !AskEditorYesNo(this, "External region " + name + " does not exist. Continue?", ""))
        return;
    if (!TRgnEditDlg::Check(EditX->text().toStdString()) || !TRgnEditDlg::Check(EditY->text().toStdString())) {
        ShowEditorMessage(this, "Syntax error in parameters");
        return;
    }
    SetModalResult(mrOk);
}
