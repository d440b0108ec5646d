#include "common/forms/volumnselect.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

const int TVolumnSelect::Quantities[Rows][Columns] = {
    {1, 2, 3, 4, 5},
    {6, 7, 8, 9, 10},
    {15, 20, 25, 30, 35},
    {40, 50, 60, 70, 80},
};

namespace {

constexpr int kCellWidth = 40;
constexpr int kCellHeight = 24;

} // namespace

TVolumnSelect::TVolumnSelect(TComponent* owner) : TForm(owner)
{
    SetName("VolumnSelect");
    SetCaption("選擇數量");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    StringGrid1 = new QTableWidget(Rows, Columns, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kCellHeight);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    const int frame = 2 * StringGrid1->frameWidth();
    StringGrid1->setGeometry(0, 0, Columns * kCellWidth + frame, Rows * kCellHeight + frame);
    setFixedSize(StringGrid1->size());

    QObject::connect(StringGrid1, &QTableWidget::cellClicked, this,
                     [this](int row, int column) { StringGrid1Click(row, column); });
    QObject::connect(StringGrid1, &QTableWidget::cellActivated, this,
                     [this](int row, int column) { StringGrid1Click(row, column); });

    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OnDeactivate = [this] { FormDeactivate(); };
}

TVolumnSelect::~TVolumnSelect()
{
    // Freed by a plain delete, the base form still raises its events as it goes.
    OnCreate = nullptr;
    OnShow = nullptr;
    OnClose = nullptr;
    OnDeactivate = nullptr;
}

void TVolumnSelect::FormCreate()
{
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            auto* cell = new QTableWidgetItem(QString::number(Quantities[row][column]));
            cell->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(row, column, cell);
        }
    value_ = 1;
}

void TVolumnSelect::ShowFor(QLineEdit* target, const TPoint& position)
{
    target_ = target;
    position_ = position;
    Show();
}

void TVolumnSelect::DoShow()
{
    // Placed before it shows and again once its frame is known.
    Place();
    TForm::DoShow();
    Place();
}

void TVolumnSelect::Place()
{
    const int targetHeight = target_ ? target_->height() : 0;
    int top = position_.Y + targetHeight;
    const QScreen* screen = QGuiApplication::screenAt(QPoint(position_.X, position_.Y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int height = frameGeometry().height();
    if (screen && top + height > screen->geometry().bottom() + 1)
        top = position_.Y - height;
    // move() places the frame's top-left corner of a window.
    move(position_.X, top);
}

void TVolumnSelect::FormShow()
{
    StringGrid1->setFocus();
    raise();
    activateWindow();
}

void TVolumnSelect::StringGrid1Click(int row, int column)
{
    if (row < 0 || row >= Rows || column < 0 || column >= Columns)
        return;
    value_ = Quantities[row][column];
    chosen_ = true;
    Close();
}

void TVolumnSelect::FormClose(TCloseAction& action)
{
    if (target_) {
        // Only a chosen quantity changes the order: dismissing the picker keeps the box as it was.
        if (chosen_)
            target_->setText(QString::number(value_));
        target_->setFocus();
    }
    action = caFree;
}

void TVolumnSelect::FormDeactivate()
{
    if (isVisible())
        Close();
}
