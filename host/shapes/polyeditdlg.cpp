/*
 * Takes a polygon line apart into one list item for each point, lets the user add, delete and
 * reorder the points, and joins them into a new line on OK. The list ends in a placeholder item
 * while the dialog is in use, and the button handlers keep it last: they insert before it and
 * refuse to move or delete it. Execute must fill the list before the handlers run, because
 * PointCount takes the placeholder for granted.
 */
#include "host/shapes/polyeditdlg.h"

#include "host/shapes/dialogparts.h"
#include "host/shapes/regionscript.h"
#include "host/shapes/rgneditdlg.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>

namespace {

// Has no comma, so the delegate draws only the rules for it and the row looks empty.
constexpr const char* kPlaceholder = " ";

// Draws a point as two columns, x and y, with silver rules between them and below.
class PointDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& pal = option.palette;
        p->fillRect(r, selected ? pal.highlight() : pal.base());
        p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const QString text = index.data().toString();
        const int comma = text.indexOf(',');
        const int middle = r.left() + r.width() / 2;
        // drawText with a point takes the baseline, not the top edge, so the font's ascent is
        // added.
        const int baseline = r.top() + 1 + option.fontMetrics.ascent();
        if (comma >= 0) {
            p->drawText(QPoint(r.left() + 3, baseline), text.left(comma));
            // Clears a band around the middle rule, so a wide x text is cut there. It has to come
            // after x and before y: with left 0 and width 140 the band covers 66 to 73, and the y
            // text starts at 73.
            p->fillRect(QRect(middle - 4, r.top(), 8, r.height()), selected ? pal.highlight() : pal.base());
            p->drawText(QPoint(middle + 3, baseline), text.mid(comma + 1));
        }
        p->setPen(QColor(192, 192, 192));
        p->drawLine(middle, r.top(), middle, r.bottom());
        p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 16);
    }
};

} // namespace

TPolyEditDlg::TPolyEditDlg(TComponent* owner) : TForm(owner)
{
    SetName("PolyEditDlg");
    SetCaption("Polygon");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(337, 249);
    setFixedSize(size());
    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    ListBox->setGeometry(8, 8, 150, 233);
    ListBox->setItemDelegate(new PointDelegate(ListBox));
    ListBox->setUniformItemSizes(true);

    auto* labelX = new QLabel("X", this);
    labelX->setGeometry(212, 8, 50, 16);
    EditX = new QLineEdit(this);
    EditX->setObjectName("EditX");
    EditX->setGeometry(212, 24, 56, 22);
    auto* labelY = new QLabel("Y", this);
    labelY->setGeometry(274, 8, 50, 16);
    EditY = new QLineEdit(this);
    EditY->setObjectName("EditY");
    EditY->setGeometry(274, 24, 56, 22);

    BtnAdd = new QPushButton("<=", this);
    BtnAdd->setObjectName("BtnAdd");
    BtnAdd->setGeometry(166, 20, 40, 25);
    BtnAdd->setDefault(true);
    BtnDel = new QPushButton("=>", this);
    BtnDel->setObjectName("BtnDel");
    BtnDel->setGeometry(166, 50, 40, 25);
    BtnUp = new QPushButton("Up", this);
    BtnUp->setObjectName("BtnUp");
    BtnUp->setGeometry(166, 90, 40, 25);
    BtnDown = new QPushButton("Down", this);
    BtnDown->setObjectName("BtnDown");
    BtnDown->setGeometry(166, 120, 40, 25);

    RGroupF = new RadioChoice("Fill Mode", {"&Alternate", "&Winding"}, 1, this);
    RGroupF->setObjectName("RGroupF");
    RGroupF->setGeometry(212, 60, 118, 70);

    BtnOK = new QPushButton("&OK", this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setGeometry(255, 184, 75, 25);
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setObjectName("BtnCancel");
    BtnCancel->setGeometry(255, 216, 75, 25);

    QObject::connect(BtnAdd, &QPushButton::clicked, [this] { BtnAddClick(); });
    QObject::connect(BtnDel, &QPushButton::clicked, [this] { BtnDelClick(); });
    QObject::connect(BtnUp, &QPushButton::clicked, [this] { BtnUpClick(); });
    QObject::connect(BtnDown, &QPushButton::clicked, [this] { BtnDownClick(); });
    QObject::connect(BtnOK, &QPushButton::clicked, [this] { BtnOKClick(); });
    QObject::connect(BtnCancel, &QPushButton::clicked, [this] { SetModalResult(mrCancel); });
}

int TPolyEditDlg::PointCount() const
{
    // The placeholder is not counted, so the result is also its row: with three points it is in
    // row 3.
    return ListBox->count() - 1;
}

bool TPolyEditDlg::Execute(const std::string& line, std::string& result)
{
    ListBox->clear();
    // Reads only the first character. An empty line, like any letter but L, selects winding.
    RGroupF->SetItemIndex(!line.empty() && (line[0] == 'L' || line[0] == 'l') ? 0 : 1);
    std::string rest = line.empty() ? std::string() : line.substr(1);
    // Each turn cuts at the second comma, as one point is two expressions. "L0,0,9,0,9,9" gives
    // "0,0", "9,0" and "9,9"; a last piece without a comma ends the loop and is not listed.
    while (!rest.empty()) {
        const std::size_t c1 = rest.find(',');
        if (c1 == std::string::npos)
            break;
        const std::size_t c2 = rest.find(',', c1 + 1);
        ListBox->addItem(QString::fromStdString(rest.substr(0, c2)));
        rest = c2 == std::string::npos ? std::string() : rest.substr(c2 + 1);
    }
    ListBox->addItem(kPlaceholder);
    CenterOnScreen(this);
    // Cleared only after the line has been read, so line and result may be the same string.
    result.clear();
    if (ShowModal() != mrOk)
        return false;
    result = RGroupF->ItemIndex() == 1 ? "W" : "L";
    for (int i = 0; i < PointCount(); ++i) {
        if (i)
            result += ",";
        result += ListBox->item(i)->text().toStdString();
    }
    return true;
}

void TPolyEditDlg::BtnAddClick()
{
    const std::string x = EditX->text().toStdString();
    const std::string y = EditY->text().toStdString();
    if (!TRgnEditDlg::Check(x) || !TRgnEditDlg::Check(y)) {
        ShowEditorMessage(this, "Syntax error in coordiantes");
        return;
    }
    // A new point goes before the selected one, or before the placeholder when that or nothing is
    // selected. The selection stays on its item, so points added one after another keep the order
    // they were typed in.
    const int row = ListBox->currentRow() >= 0 ? ListBox->currentRow() : PointCount();
    ListBox->insertItem(row, QString::fromStdString(RegionUpperCase(x) + "," + RegionUpperCase(y)));
}

void TPolyEditDlg::BtnDelClick()
{
    const int row = ListBox->currentRow();
    if (row < 0 || row >= PointCount())
        return;
    // takeItem gives up the list's ownership, so the item has to be deleted here.
    delete ListBox->takeItem(row);
    // The follower has moved up into this row; after the last point that is the placeholder, so
    // the next added point goes to the end.
    ListBox->setCurrentRow(row);
}

void TPolyEditDlg::BtnUpClick()
{
    const int row = ListBox->currentRow();
    if (row <= 0 || row >= PointCount())
        return;
    QListWidgetItem* item = ListBox->takeItem(row);
    // Ownership returns to the list with the insertion. The former predecessor is still at row - 1
    // and moves down by one.
    ListBox->insertItem(row - 1, item);
    ListBox->setCurrentRow(row - 1);
}

void TPolyEditDlg::BtnDownClick()
{
    const int row = ListBox->currentRow();
    // The last point stops here, since another step would put it behind the placeholder.
    if (row < 0 || row >= PointCount() - 1)
        return;
    QListWidgetItem* item = ListBox->takeItem(row);
    // Taking the item has moved its follower up to row, so row + 1 is the place right behind it:
    // from A, B, C, moving B leaves A, C and gives A, C, B.
    ListBox->insertItem(row + 1, item);
    ListBox->setCurrentRow(row + 1);
}

void TPolyEditDlg::BtnOKClick()
{
    // With too few points the modal result stays unset and the user can go on editing.
    if (PointCount() < 3) {
        ShowEditorMessage(this, "It bust be 3 or more points in polygon");
        return;
    }
    SetModalResult(mrOk);
}
