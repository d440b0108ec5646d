#include "host/frames/loadsetup.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/catalogue/childformlib.h"
#include "host/catalogue/libinfo.h"
#include "host/frames/framehost.h"
#include "common/base/multiview.h"
#include "host/frames/viewgroups.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/ui/application.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr UINT_PTR BlinkTimer = 1;
constexpr int DrawAreaWidth = 400;
constexpr int Panel1Height = 91;

QPointer<TFormLoadSetup> g_instance;

int Trunc(double v)
{
    return static_cast<int>(std::trunc(v));
}

std::string Printf(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Padded(const std::string& text)
{
    std::string out = "[" + text;
    // "%-25s": at least 25 characters.
    const QString wide = QString::fromStdString(text);
    for (int i = static_cast<int>(wide.size()); i < 25; ++i)
        out += ' ';
    return out + "]";
}

// A tool button: its colour, raised, and lowered while it is the chosen tool.
QString ToolStyle(const QColor& face, const QColor& text)
{
    return QString("QPushButton { background-color: %1; color: %2; font-weight: bold; border: 2px outset #b0b0b0; }"
                   "QPushButton:checked { border: 2px inset #505050; }")
        .arg(face.name(), QColor(text).name());
}

// The paint box of the thumbnails: it shows the overlay and reports the mouse.
class TDrawArea : public QWidget {
public:
    explicit TDrawArea(TFormLoadSetup* form) : QWidget(form), FForm(form)
    {
        setObjectName("DrawArea");
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, FForm->OverlayImage());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        FForm->DrawAreaMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        FForm->DrawAreaMouseUp(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void enterEvent(QEnterEvent*) override { FForm->DrawAreaEnter(); }
    void leaveEvent(QEvent*) override { FForm->DrawAreaLeave(); }

private:
    TFormLoadSetup* FForm;
};

} // namespace

// ---- the grid ------------------------------------------------------------------------------

bool ComputeGrid(tagSetupGrid& g)
{
    if (g.AreaWidth < 1 || g.AreaHeight < 1 || g.RefWidth < 1 || g.RefHeight < 1 || g.Columns < 1 || g.Rows < 1)
        return false;
    g.FrameRect = Rect(10, 10, g.AreaWidth - 10, g.AreaHeight - 10);
    g.GapX = 10;
    g.GapY = 10;
    g.CellWidth = (g.FrameRect.Width() - (g.Columns + 1) * g.GapX) / static_cast<double>(g.Columns);
    g.CellHeight = (g.FrameRect.Height() - (g.Rows + 1) * g.GapY) / static_cast<double>(g.Rows);
    g.ScaleX = g.CellWidth / g.RefWidth;
    g.ScaleY = g.CellHeight / g.RefHeight;
    return true;
}

bool HitTest(int x, int y, tagSetupGrid& g)
{
    if (x < 0 || y < 0 || x > g.FrameRect.Right - g.GapX || y > g.FrameRect.Bottom - g.GapY)
        return false;
    const int stepX = Trunc(g.GapX + g.CellWidth);
    const int stepY = Trunc(g.GapY + g.CellHeight);
    if (stepX <= 0 || stepY <= 0)
        return false;
    const int column = (x - g.GapX) / stepX;
    const int row = (y - g.GapY) / stepY;
    g.CellIndex = row * g.Columns + column;
    g.CellLeft = g.FrameRect.Left + g.GapX + stepX * column;
    g.CellTop = g.FrameRect.Top + g.GapY + stepY * row;
    return g.CellLeft < x && x <= g.CellLeft + stepX && g.CellTop < y && y <= g.CellTop + stepY;
}

TPoint CellOrigin(const tagSetupGrid& g, int column, int row)
{
    return {Trunc((g.GapX + g.CellWidth) * column + g.FrameRect.Left + g.GapX),
            Trunc((g.GapY + g.CellHeight) * row + g.FrameRect.Top + g.GapY)};
}

// ---- the window ----------------------------------------------------------------------------

TFormLoadSetup* TFormLoadSetup::Instance()
{
    if (!g_instance)
        g_instance = CreateForm<TFormLoadSetup>(Application);
    return g_instance;
}

TFormLoadSetup* TFormLoadSetup::Existing()
{
    return g_instance;
}

TFormLoadSetup::TFormLoadSetup(TComponent* owner) : TForm(owner)
{
    SetName("FormLoadSetup");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetCaption("畫面設定選取");
    resize(DrawAreaWidth, 300 + Panel1Height);

    DrawArea = new TDrawArea(this);
    DrawArea->setGeometry(0, 0, DrawAreaWidth, 300);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(0, 300, DrawAreaWidth, Panel1Height);
    LabelChildHint = new QLabel(Panel1);
    LabelChildHint->setObjectName("LabelChildHint");
    LabelChildHint->setWordWrap(true);
    LabelChildHint->setGeometry(8, 36, 300, 50);
    Button1 = new QPushButton(QString::fromUtf8("關閉"), Panel1);
    Button1->setObjectName("Button1");
    Button1->setGeometry(318, 56, 75, 25);
    QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    struct Tool {
        QPushButton** button;
        const char* name;
        const char* caption;
        int tag;
    };
    const Tool tools[] = {{&GroupSelect, "GroupSelect", "S", 0}, {&GroupClear, "GroupClear", "X", -1},
                          {&Group01, "Group01", "1", 1},         {&Group02, "Group02", "2", 2},
                          {&Group03, "Group03", "3", 3},         {&Group04, "Group04", "4", 4}};
    int left = 8;
    for (const Tool& t : tools) {
        auto* button = new QPushButton(QString::fromUtf8(t.caption), Panel1);
        button->setObjectName(t.name);
        button->setProperty("Tag", t.tag);
        button->setGeometry(left, 6, 26, 24);
        button->setCheckable(true);
        left += 30;
        *t.button = button;
        QObject::connect(button, &QPushButton::clicked, this, [this, button] { GroupIndexClick(button); });
    }
    GroupSelect->setStyleSheet(ToolStyle(QColor(240, 240, 240), Qt::red));
    GroupClear->setStyleSheet(ToolStyle(QColor(240, 240, 240), Qt::black));

    PanelChildInfo = new QFrame(this, Qt::Tool);
    PanelChildInfo->setObjectName("PanelChildInfo");
    PanelChildInfo->setFrameShape(QFrame::StyledPanel);
    PanelChildInfo->resize(220, 150);
    PanelChildInfo->hide();
    LabelViewIndex = new QLabel("ViewIndex", PanelChildInfo);
    LabelViewIndex->setObjectName("LabelViewIndex");
    LabelViewIndex->setGeometry(8, 6, 204, 18);
    LabelChildName = new QLabel("ChildName", PanelChildInfo);
    LabelChildName->setObjectName("LabelChildName");
    LabelChildName->setGeometry(8, 26, 204, 18);
    LabelGroupIndex = new QLabel(QString::fromUtf8("組別"), PanelChildInfo);
    LabelGroupIndex->setObjectName("LabelGroupIndex");
    LabelGroupIndex->setGeometry(8, 50, 40, 20);
    ComboBoxGroup = new QComboBox(PanelChildInfo);
    ComboBoxGroup->setObjectName("ComboBoxGroup");
    ComboBoxGroup->setGeometry(52, 48, 160, 22);
    QObject::connect(ComboBoxGroup, QOverload<int>::of(&QComboBox::activated), this,
                     [this](int) { ComboBoxGroupChange(); });
    Label1 = new QLabel(QString::fromUtf8("方式"), PanelChildInfo);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 80, 40, 20);
    ComboBoxAction = new QComboBox(PanelChildInfo);
    ComboBoxAction->setObjectName("ComboBoxAction");
    ComboBoxAction->setGeometry(52, 78, 160, 22);
    ComboBoxAction->addItems(
        {QString::fromUtf8("單向接收"), QString::fromUtf8("單向發送"), QString::fromUtf8("雙向收送")});
    BtnGroupSetup = new QPushButton(QString::fromUtf8("關閉"), PanelChildInfo);
    BtnGroupSetup->setObjectName("BtnGroupSetup");
    BtnGroupSetup->setFlat(true);
    BtnGroupSetup->setGeometry(137, 112, 75, 25);
    QObject::connect(BtnGroupSetup, &QPushButton::clicked, this, [this] { PanelChildInfo->hide(); });

    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
}

TFormLoadSetup::~TFormLoadSetup()
{
    RunBeforeDestruction();
}

void TFormLoadSetup::FormCreate()
{
    FPen = 0;
    FFrame = nullptr;
    FMode = 0;
    FRootFolder = HostRootFolder();
    FFrameGeometry = TViewSizes{};
    LoadTexts();
    if (tonguebox::OpenTongueBoxEx)
        FLanguageRegistered = tonguebox::OpenTongueBoxEx(this, &TFormLoadSetup::OnLanguageNotice, this) != 0;
    FMultiView = std::make_unique<TMultiView>();
    QPushButton* const groups[] = {Group01, Group02, Group03, Group04};
    if (LinkGroupColourCount() >= 4)
        for (int i = 0; i < 4; ++i) {
            const QColor colour = plat::ToQColor(LinkGroupColour(i + 1));
            groups[i]->setStyleSheet(
                QString("background-color: %1; color: white; font-weight: bold;").arg(colour.name()));
        }
}

void TFormLoadSetup::FormDestroy()
{
    // No language notice and no timer may reach a window that is going.
    if (FLanguageRegistered && tonguebox::CloseTongueBoxEx)
        tonguebox::CloseTongueBoxEx(this);
    FLanguageRegistered = false;
    SetTimerEnabled(false);
    FThumbnails.clear();
    FMultiView.reset();
}

void TFormLoadSetup::OnLanguageNotice(void* data)
{
    if (auto* form = static_cast<TFormLoadSetup*>(data))
        form->LoadTexts();
}

void TFormLoadSetup::LoadTexts()
{
    auto text = [](int id, QString fallback) {
        const std::string t = LangText(id);
        return t.empty() ? fallback : QString::fromStdString(t);
    };
    SetCaption(text(33533, windowTitle().section(" - ", 0, 0)).toStdString());
    LabelGroupIndex->setText(text(33432, LabelGroupIndex->text()));
    Label1->setText(text(30246, Label1->text()));
    BtnGroupSetup->setText(text(30330, BtnGroupSetup->text()));
    Button1->setText(text(30330, Button1->text()));
    for (int i = 0; i < 3; ++i)
        ComboBoxAction->setItemText(i, text(34460 + i, ComboBoxAction->itemText(i)));
}

const TViewInfo* TFormLoadSetup::Thumbnail(int index) const
{
    return index >= 0 && index < ThumbnailCount() ? FThumbnails[static_cast<std::size_t>(index)].get() : nullptr;
}

void TFormLoadSetup::Setup(const tagViewOption& info)
{
    const bool isNew = !FMultiView->Group() || FMultiView->Group() != info.Group;
    FFrame = info.Frame;
    FMode = info.Mode;
    FMultiView->Attach(info.Group);

    const int rows = info.Group ? FMultiView->GetViewRow() : 2;
    const int columns = info.Group ? FMultiView->GetViewCol() : 2;
    const int areaHeight = columns > 0 ? Trunc(rows * (DrawAreaWidth * 0.75) / columns) : 300;
    resize(DrawAreaWidth, areaHeight + Panel1Height);
    DrawArea->setGeometry(0, 0, DrawAreaWidth, areaHeight);
    Panel1->setGeometry(0, areaHeight, DrawAreaWidth, Panel1Height);
    FPicture.SetSize(DrawAreaWidth, areaHeight);
    FOverlay.SetSize(DrawAreaWidth, areaHeight);

    const TRect work = HostWorkArea();
    FGrid = tagSetupGrid{};
    FGrid.AreaWidth = DrawAreaWidth;
    FGrid.AreaHeight = areaHeight;
    FGrid.RefWidth = work.Width();
    FGrid.RefHeight = work.Height();
    FGrid.Columns = columns;
    FGrid.Rows = rows;
    ComputeGrid(FGrid);

    if (isNew) {
        FFrameGeometry = TViewSizes{};
        if (FFrame)
            ::SendMessage(FFrame->Handle(), FM_CLIENTSIZES, 0, reinterpret_cast<LPARAM>(&FFrameGeometry));
        LoadThumbnails();
        FRootFolder = info.RootFolder;
    } else if (info.Refresh) {
        LoadThumbnails();
    }

    std::string caption = LangText(33533);
    if (caption.empty())
        caption = "畫面設定選取";
    if (!info.GroupCaption.empty())
        caption += " - " + info.GroupCaption;
    SetCaption(caption);
    if (FFrame) {
        const QRect f = FFrame->frameGeometry();
        move(f.left() + (f.width() - width()) / 2, f.top() + (f.height() - height()) / 2);
    }
    for (QPushButton* tool : {GroupSelect, GroupClear, Group01, Group02, Group03, Group04})
        tool->setVisible(FMode == 3);
    GroupIndexClick(GroupSelect);
    DrawThumbnails();
    PaintPicture();
    SetTimerEnabled(true);
}

void TFormLoadSetup::LoadThumbnails()
{
    FThumbnails.clear();
    for (int i = 0; i < FGrid.Columns * FGrid.Rows; ++i) {
        auto info = std::make_unique<TViewInfo>();
        info->View = std::make_unique<TChildForms>(FRootFolder);
        info->View->SetFolder(FMultiView->GetViewPath());
        if (i < FMultiView->Count()) {
            info->Item = FMultiView->GetItem(i);
            info->View->Open(info->Item->Name + ".ini");
        }
        if (info->View->Count() == 0)
            info->View->SetSizes(FFrameGeometry);
        FThumbnails.push_back(std::move(info));
    }
}

tagSetupGrid TFormLoadSetup::CellGrid(const TChildForms& view) const
{
    tagSetupGrid cell = FGrid;
    cell.RefWidth = view.ClientWidth;
    cell.RefHeight = view.ClientHeight;
    // A view without a client size keeps the window's scales.
    if (!ComputeGrid(cell))
        cell = FGrid;
    return cell;
}

TRect TFormLoadSetup::ScaledRect(const tagSetupGrid& g, int column, int row, const TRect& b) const
{
    const TPoint o = CellOrigin(g, column, row);
    return Rect(Trunc(b.Left * g.ScaleX + o.X + 0.5), Trunc(b.Top * g.ScaleY + o.Y + 0.5),
                Trunc(b.Right * g.ScaleX + o.X + 0.5), Trunc(b.Bottom * g.ScaleY + o.Y + 0.5));
}

TRect TFormLoadSetup::WindowRect(int cell, int window) const
{
    const TViewInfo* info = Thumbnail(cell);
    if (!info || FGrid.Columns < 1 || window < 0 || window >= info->View->Count())
        return TRect{};
    return ScaledRect(CellGrid(*info->View), cell % FGrid.Columns, cell / FGrid.Columns,
                      info->View->Get(window)->Bounds);
}

int TFormLoadSetup::HitWindow(int cell, const tagSetupGrid&, int x, int y) const
{
    const TViewInfo* info = Thumbnail(cell);
    if (!info)
        return -1;
    for (int i = 0; i < info->View->Count(); ++i) {
        if (info->View->Get(i)->ClassName == "TMDIChild")
            continue; // blank placeholders are never hit
        const TRect r = WindowRect(cell, i);
        if (r.Left < x && x < r.Right && r.Top < y && y < r.Bottom)
            return i;
    }
    return -1;
}

void TFormLoadSetup::DrawThumbnails()
{
    QPainter* canvas = FPicture.BeginDraw();
    if (!canvas)
        return;
    canvas->fillRect(0, 0, FPicture.Width(), FPicture.Height(), plat::ToQColor(clBtnFace));
    canvas->setPen(Qt::black);
    canvas->setBrush(Qt::white);
    const TRect& f = FGrid.FrameRect;
    canvas->drawRect(f.Left, f.Top, f.Width() - 1, f.Height() - 1);
    const QColor green(0, 128, 0);
    for (int i = 0; i < ThumbnailCount(); ++i) {
        const TChildForms& view = *FThumbnails[static_cast<std::size_t>(i)]->View;
        const int column = i % FGrid.Columns;
        const int row = i / FGrid.Columns;
        const TPoint o = CellOrigin(FGrid, column, row);
        canvas->setPen(green);
        canvas->setBrush(Qt::white);
        canvas->drawRect(QRectF(o.X, o.Y, FGrid.CellWidth - 1, FGrid.CellHeight - 1));
        const tagSetupGrid cell = CellGrid(view);
        for (int k = 0; k < view.Count(); ++k) {
            const TChildForm* w = view.Get(k);
            TRect r = ScaledRect(cell, column, row, w->Bounds);
            auto draw = [canvas](const TRect& r) {
                canvas->drawRect(r.Left, r.Top, std::max(r.Width() - 1, 0), std::max(r.Height() - 1, 0));
            };
            if (w->ClassName == "TMDIChild") {
                canvas->setPen(green);
                canvas->setBrush(Qt::white);
                draw(r);
            } else if (FMode == 3 && view.GroupCount != 0 && w->GroupIndex != 0) {
                bool first = true;
                for (int bit = 0; bit < 32; ++bit) {
                    if ((w->GroupIndex & (1u << bit)) == 0)
                        continue;
                    const QColor colour = plat::ToQColor(LinkGroupColour(bit + 1));
                    if (!first)
                        r = Rect(r.Left + 4, r.Top + 4, r.Right - 1, r.Bottom - 1);
                    canvas->setPen(first ? green : colour);
                    canvas->setBrush(colour);
                    draw(r);
                    first = false;
                }
            } else {
                canvas->setPen(green);
                canvas->setBrush(Qt::black);
                draw(r);
            }
        }
    }
    FPicture.EndDraw();
}

void TFormLoadSetup::PaintPicture()
{
    QPainter painter(&FOverlay.Image());
    painter.fillRect(0, 0, FOverlay.Width(), FOverlay.Height(), Qt::white);
    FPicture.Draw(painter, 0, 0);
    painter.end();
    DrawArea->update();
}

void TFormLoadSetup::DrawNumbers()
{
    PaintPicture();
    QPainter painter(&FOverlay.Image());
    QFont font = painter.font();
    font.setPointSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::red);
    const QFontMetrics metrics(font);
    for (int i = 0; i < ThumbnailCount(); ++i) {
        const TPoint o = CellOrigin(FGrid, i % FGrid.Columns, i / FGrid.Columns);
        const QString text = QString::fromStdString(Printf("%d ", i + 1));
        const int x = Trunc(FGrid.CellWidth - metrics.horizontalAdvance(text) + o.X);
        const int y = Trunc(FGrid.CellHeight - metrics.height() + o.Y);
        painter.drawText(x, y + metrics.ascent(), text);
    }
    painter.end();
    DrawArea->update();
}

void TFormLoadSetup::HighlightCell(const tagSetupGrid& cell, int w, int h)
{
    QPainter painter(&FOverlay.Image());
    QPen pen(Qt::red);
    pen.setWidth(3);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.CellLeft - 1, cell.CellTop - 1, w + 2, h + 2);
    QFont font = painter.font();
    font.setPointSize(16);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString text = QString::number(cell.CellIndex + 1);
    const int x = Trunc((cell.CellWidth - metrics.horizontalAdvance(text)) * 0.5 + cell.CellLeft);
    const int y = Trunc((cell.CellHeight - metrics.height()) * 0.5 + cell.CellTop);
    painter.drawText(x, y + metrics.ascent(), text);
    painter.end();
    DrawArea->update();
}

void TFormLoadSetup::SetTimerEnabled(bool on)
{
    if (on == FTimerEnabled)
        return;
    FTimerEnabled = on;
    if (on)
        ::SetTimer(Handle(), BlinkTimer, 1000);
    else
        ::KillTimer(Handle(), BlinkTimer);
}

LRESULT TFormLoadSetup::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == BlinkTimer) {
        Timer1Timer();
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

void TFormLoadSetup::Timer1Timer()
{
    if (FBlink % 2 == 1)
        DrawNumbers();
    else
        PaintPicture();
    ++FBlink;
    if (FBlink > 99)
        FBlink = 0;
}

void TFormLoadSetup::DrawAreaEnter()
{
    SetTimerEnabled(false);
}

void TFormLoadSetup::DrawAreaLeave()
{
    DrawNumbers();
    SetTimerEnabled(true);
}

void TFormLoadSetup::GroupIndexClick(QPushButton* button)
{
    if (!button)
        return;
    FPen = button->property("Tag").toInt();
    // The chosen tool shows lowered, the others raised.
    for (QPushButton* tool : {GroupSelect, GroupClear, Group01, Group02, Group03, Group04})
        tool->setChecked(tool == button);
}

void TFormLoadSetup::Button1Click()
{
    PanelChildInfo->hide();
    FPanelFloating = false;
    Close();
}

std::string TFormLoadSetup::ModuleName(const std::string& className) const
{
    TChildFormLib* catalogue = FrameHost().Catalogue;
    if (catalogue)
        for (int i = 0; i < catalogue->GetLibraryCount(); ++i)
            if (TLibInfo* entry = catalogue->GetLibrary(i); entry && entry->ClassName == className)
                return entry->ChildName;
    return "Unknown";
}

void TFormLoadSetup::DrawAreaMouseMove(int x, int y)
{
    PaintPicture();
    tagSetupGrid grid = FGrid;
    const TViewInfo* info = HitTest(x, y, grid) ? Thumbnail(grid.CellIndex) : nullptr;
    if (!info) {
        LabelChildHint->clear();
        DrawArea->unsetCursor();
        DrawArea->update();
        return;
    }
    std::string text = info->Item ? info->Item->Caption : Printf("View %02d", grid.CellIndex + 1);
    if (FMode == 3) {
        const int window = HitWindow(grid.CellIndex, grid, x, y);
        if (window >= 0) {
            const TRect r = WindowRect(grid.CellIndex, window);
            QPainter painter(&FOverlay.Image());
            QPen pen(Qt::red);
            pen.setWidth(3);
            painter.setPen(pen);
            painter.setBrush(FPen > 0 ? QBrush(plat::ToQColor(LinkGroupColour(FPen))) : QBrush(Qt::NoBrush));
            painter.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
            text += " - " + ModuleName(info->View->Get(window)->ClassName);
        }
    }
    LabelChildHint->setText(QString::fromStdString(text + "\n" + (info->Item ? info->Item->Description : "")));
    const tagSetupGrid cell = CellGrid(*info->View);
    HighlightCell(grid, Trunc(info->View->ClientWidth * cell.ScaleX + 0.5),
                  Trunc(info->View->ClientHeight * cell.ScaleY + 0.5));
    DrawArea->setCursor(Qt::PointingHandCursor);
}

void TFormLoadSetup::DrawAreaMouseUp(int x, int y)
{
    if (!FFrame)
        return;
    tagSetupGrid grid = FGrid;
    const bool hit = HitTest(x, y, grid);
    DrawArea->setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    TViewInfo* info = hit && grid.CellIndex < ThumbnailCount()
        ? FThumbnails[static_cast<std::size_t>(grid.CellIndex)].get()
        : nullptr;
    if (!info)
        return;
    const HWND main = MainFormHandle();
    // The host takes the frame as a component, as modules name it.
    const WPARAM frameParam = reinterpret_cast<WPARAM>(static_cast<TComponent*>(FFrame.data()));
    if (FMode == 3) {
        const int index = HitWindow(grid.CellIndex, grid, x, y);
        if (index < 0)
            return;
        TChildForm* window = info->View->Get(index);
        bool edited = false;
        if (FPen < 0) {
            window->GroupIndex = 0;
            window->ActionType = 0;
            PanelChildInfo->hide();
            FPanelFloating = false;
            edited = true;
        } else {
            if (FPen > 0 && (window->GroupIndex & (1u << (FPen - 1))) == 0) {
                window->GroupIndex |= 1u << (FPen - 1);
                window->ActionType = 3;
                edited = true;
            }
            if (!FPanelFloating) {
                const QRect me = frameGeometry();
                PanelChildInfo->move(me.left() + me.width(), me.top());
                FPanelFloating = true;
            }
            PanelChildInfo->show();
            LabelViewIndex->setText(
                QString::fromStdString(info->Item ? Padded(info->Item->Caption)
                                                  : Printf("[View %02d                  ]", grid.CellIndex + 1)));
            LabelChildName->setText(QString::fromStdString(Padded(ModuleName(window->ClassName))));
            ComboBoxGroup->clear();
            for (int n = 1; n <= 31; ++n)
                if (window->GroupIndex & (1u << (n - 1)))
                    ComboBoxGroup->addItem(QString::fromStdString(Printf("Group %02d", n)),
                                           QVariant::fromValue(reinterpret_cast<quintptr>(window)));
            if (ComboBoxGroup->count() > 0)
                ComboBoxGroup->setCurrentIndex(0);
            ComboBoxGroupChange();
        }
        if (edited) {
            // The frame serves groups 1 .. GroupCount: the count is the highest group used, so
            // that no group of the view is left out.
            std::uint32_t used = 0;
            for (int i = 0; i < info->View->Count(); ++i)
                used |= info->View->Get(i)->GroupIndex;
            int highest = 0;
            for (int bit = 0; bit < 32; ++bit)
                if (used & (1u << bit))
                    highest = bit + 1;
            info->View->GroupCount = highest;
            DrawThumbnails();
            PaintPicture();
            if (::SendMessage(FFrame->Handle(), FM_VIEWPROPERTIES, 0, reinterpret_cast<LPARAM>(info->View.get())) == 0)
                info->View->Write();
        }
    } else if (FMode == 1 && info->Item) {
        ::SendMessage(main, deskapi::VNTR_CHANGEVIEW, frameParam, reinterpret_cast<LPARAM>(info->Item));
    } else if (FMode == 2 && (info->Item || FMultiView->Group())) {
        if (!info->Item) {
            // A cell without a view: the layout goes into a new view of the group. A new view
            // takes the group's next place, so only the first empty cell can hold it; a click on a
            // later one is ignored rather than storing the layout in a cell the user did not pick.
            const int index = grid.CellIndex;
            if (index != FMultiView->Count() || !FMultiView->AddItem())
                return;
            LoadThumbnails();
            info = FThumbnails[static_cast<std::size_t>(std::min(index, FMultiView->Count() - 1))].get();
            if (!info->Item)
                return;
        }
        ::SendMessage(main, FM_STOREVIEW, frameParam, reinterpret_cast<LPARAM>(info->Item));
        info->View->Open(info->Item->Name + ".ini");
        DrawThumbnails();
        PaintPicture();
        const tagSetupGrid cell = CellGrid(*info->View);
        HighlightCell(grid, Trunc(info->View->ClientWidth * cell.ScaleX + 0.5),
                      Trunc(info->View->ClientHeight * cell.ScaleY + 0.5));
    }
}

void TFormLoadSetup::ComboBoxGroupChange()
{
    if (ComboBoxGroup->currentIndex() == 0 && ComboBoxGroup->itemData(0).value<quintptr>() != 0)
        ComboBoxAction->setCurrentIndex(2);
}
