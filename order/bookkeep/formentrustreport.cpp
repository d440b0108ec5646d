#include "order/bookkeep/formentrustreport.h"

#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/forms/orderlayoutcover.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "components/timercomponent.h"

#include "platform/core/debugoutput.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/updown.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kOrderCaption = "委託回報";
constexpr const char* kFillCaption = "成交回報";
constexpr const char* kNumberText = "數字錯誤！";
constexpr const char* kNumberCaption = "下單訊息 - 數字錯誤";
constexpr const char* kLimitText = "上限秒數為180秒，請重新確認!";
constexpr const char* kLimitCaption = "下單訊息 - 下單設定失敗！";
constexpr int kDefaultWaitTime = 20;
constexpr int kHiddenFillColumn = 6;

// Header texts: the two halves of each on their own line (the grid breaks lines at line feeds).
constexpr const char* kOrderHeaders[TFormEntrustReport::ColumnCount] = {
    "帳號",       "委託\n種類", "委託\n狀態", "商品\n名稱", "委託\n價格",
    "委託\n數量", "輸入\n時間", "委託\n時間", "委託\n來源", "電子\n單號"};
constexpr const char* kFillHeaders[TFormEntrustReport::ColumnCount] = {
    "帳號",       "委託\n種類", "委託\n狀態", "商品\n名稱", "成交\n價格",
    "成交\n數量", "輸入\n時間", "成交\n時間", "委託\n來源", "委託\n單號"};

constexpr TColor kPurple = RGB(128, 0, 128);
constexpr TColor kMessageColor = RGB(255, 0, 128);

std::string Shown(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

// Record texts break lines at carriage returns; the grid at line feeds.
std::string GridLines(std::string text)
{
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    return text;
}

std::string WithoutLineBreaks(std::string text)
{
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// A click that arrives this soon after the pop-up came up was aimed at the window below it: the
// pop-up lets it through.
constexpr int kClickThroughMs = 600;

bool IsControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QTabBar*>(w);
}

QRect OnScreen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The part of a list that shows its heading and rows, in screen coordinates; the empty part below
// its last row is left out.
QRect ListedRows(const QAbstractItemView* view)
{
    const QWidget* port = view->viewport();
    const QAbstractItemModel* model = view->model();
    if (!port || !model)
        return QRect();
    const QRect whole = OnScreen(view);
    const int portTop = port->mapToGlobal(QPoint(0, 0)).y();
    const int portBottom = portTop + port->height() - 1;
    int bottom = portTop - 1; // the heading alone
    const int rows = model->rowCount(view->rootIndex());
    if (rows > 0) {
        const QRect last = view->visualRect(model->index(rows - 1, 0, view->rootIndex()));
        bottom = last.isValid() ? std::min(portTop + last.bottom(), portBottom) : portBottom;
    }
    if (bottom < whole.top())
        return QRect();
    return QRect(whole.topLeft(), QPoint(whole.right(), bottom));
}

// The window the trader works in: inside a frame the module window holding the focus (or the
// frame's active one), by its controls, caption and rows; any other active window of the
// application (a ticket, a question, a tool window) whole.
struct TWork {
    const QWidget* Window = nullptr;
    bool Whole = false;
};

// The application's window the trader worked in last, the report pop-ups aside (one of them is
// active only when he clicked into its settings), and the module window he last pressed a
// button of the mouse in or moved the focus into (a click on a button that takes no focus
// activates no module window).
QPointer<QWidget> g_lastActive;
QPointer<QWidget> g_lastWorked;

QWidget* ModuleWindowOf(QWidget* w)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w))
            return w;
    return nullptr;
}

TWork WorkWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (active && !dynamic_cast<TFormEntrustReport*>(active))
        g_lastActive = active;
    active = g_lastActive;
    if (!active || !active->isVisible()) {
        // None of the application's windows active since the first pop-up (the ticket that sent
        // the order has just gone): the frame holding the focus of its own.
        active = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->focusWidget() && top->findChild<QMdiArea*>()) {
                active = top;
                break;
            }
        if (!active)
            return {};
    }
    const auto* area = active->findChild<QMdiArea*>();
    if (!area)
        return {active, true};
    if (g_lastWorked && g_lastWorked->isVisible() && active->isAncestorOf(g_lastWorked))
        return {g_lastWorked, false};
    if (QWidget* sub = ModuleWindowOf(active->focusWidget()))
        return {sub, false};
    if (QMdiSubWindow* sub = area->activeSubWindow())
        return {sub, false};
    return {active, false};
}

// What the pop-ups must not cover (kept) and had better not (spared), in screen coordinates,
// with the report lists whose rows are kept clear.
void Covered(const QWidget* self, std::vector<QRect>& kept, std::vector<QRect>& spared,
             std::vector<const QAbstractItemView*>& reportLists)
{
    const TWork work = WorkWindow();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (top == self || dynamic_cast<TFormEntrustReport*>(top) || !top->isVisible() || top->isMinimized() ||
            type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        // The set-up tool bar floats as a window of its own.
        if (qobject_cast<QToolBar*>(top) || (top == work.Window && work.Whole)) {
            kept.push_back(top->frameGeometry());
            continue;
        }
        QList<QWidget*> reportForms = top->findChildren<QWidget*>(QStringLiteral("ReportForm"));
        if (top->objectName() == QLatin1String("ReportForm"))
            reportForms.prepend(top);
        for (const QWidget* form : reportForms)
            for (const QAbstractItemView* view : form->findChildren<QAbstractItemView*>())
                if (view->isVisible() && !qobject_cast<const QHeaderView*>(view)) {
                    reportLists.push_back(view);
                    if (const QRect rows = ListedRows(view); rows.isValid())
                        kept.push_back(rows);
                }
        for (const QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            const bool working = work.Window && (w == work.Window || work.Window->isAncestorOf(w));
            QRect place;
            if (IsControl(w))
                place = OnScreen(w);
            else if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w); sub && sub->widget())
                place = QRect(OnScreen(sub).topLeft(), QSize(sub->width(), sub->widget()->y())); // its caption
            else if (const auto* view = qobject_cast<const QAbstractItemView*>(w);
                     view && working && !qobject_cast<const QHeaderView*>(view))
                place = ListedRows(view);
            if (place.isValid())
                (working ? kept : spared).push_back(place);
        }
    }
}

// Where the window system has the window's frame now: a shown window's own handle knows it
// before the widget has taken in a move or frame change.
QRect FrameOf(const QWidget* w)
{
    if (const QWindow* handle = w->windowHandle(); handle && w->isVisible())
        return handle->frameGeometry();
    return w->frameGeometry();
}

QMargins MarginsOf(const QWidget* w)
{
    if (const QWindow* handle = w->windowHandle(); handle && w->isVisible())
        return handle->frameMargins();
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// The margins the window manager frames the window with; before it has, those of the other
// pop-up or of another framed window of the application (the tray icon's window is no guide).
QMargins FrameMargins(const QWidget* self)
{
    if (!MarginsOf(self).isNull())
        return MarginsOf(self);
    const auto likely = [self](const QWidget* top) {
        const QMargins m = MarginsOf(top);
        return top != self && top->isVisible() && top->windowType() == Qt::Window && !m.isNull() &&
            std::max({m.left(), m.top(), m.right(), m.bottom()}) <= 64;
    };
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (dynamic_cast<const TFormEntrustReport*>(top) && likely(top))
            return MarginsOf(top);
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (likely(top))
            return MarginsOf(top);
    return QMargins();
}

records::TSymbolKey KeyOf(std::int16_t exchange, const std::string& code)
{
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = 0xFFFF;
    std::strncpy(key.sno, code.c_str(), sizeof key.sno - 1);
    return key;
}

// The quote store keeps the exchange-16 stocks under "2" and their code.
records::TQuoteSymbolRecord* FindQuote(records::TSymbolKey key)
{
    if (!pricelink::FindSymbol)
        return nullptr;
    if (key.exc == 16) {
        const std::string code = std::string("2") + key.sno;
        std::strncpy(key.sno, code.c_str(), sizeof key.sno - 1);
    }
    return pricelink::FindSymbol(&key);
}

records::SymbolRecord* FindOrder(const records::TSymbolKey& key)
{
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

} // namespace

TFormEntrustReport::TFormEntrustReport(TComponent* owner, TOrderMsgReceiver* receiver)
    : TForm(owner),
      receiver_(receiver),
      cover_(std::make_unique<COrderLayoutCover>(0)),
      config_(std::make_unique<TOrderConfigInterface>())
{
    SetName("FormEntrustReport");
    SetCaption(kOrderCaption);
    baseCaption_ = kOrderCaption;
    // Topmost and shown without taking the focus from the order windows; the settings below the
    // grid still take it when the user clicks them.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Nor does the window manager give it the focus: only a click into one of its edits does.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    BuildControls();
    // Every window's showing, moving and going, and the focus moving, can free or fill its corner.
    qApp->installEventFilter(this);
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (QWidget* sub = ModuleWindowOf(now))
            g_lastWorked = sub;
        PlaceSoon();
    });
    SetKeyPreview(true);
    OnCreate = [this] { workArea_ = Screen->WorkAreaRect(); };
    OnKeyDown = [this](WORD& key, TShiftState) {
        if (key == VK_ESCAPE) {
            key = 0;
            Close();
        }
    };
    OnClose = [this](TCloseAction& action) {
        action = caFree;
        Timer1->SetEnabled(false);
        config_->SaveOrderConfig();
    };
    OnDestroy = [this] {
        SetTopMost(0);
        config_->SaveOrderConfig();
        if (OnGone && !gone_) {
            gone_ = true;
            OnGone(this);
        }
    };
}

TFormEntrustReport::~TFormEntrustReport() = default;

void TFormEntrustReport::BuildControls()
{
    setMinimumSize(0, 0);
    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetAlign(alBottom);
    Panel1->SetHeight(24);

    AdvColumnGrid1 = new TAdvColumnGrid(this, this);
    AdvColumnGrid1->SetName("AdvColumnGrid1");
    plat::SetAlignOf(AdvColumnGrid1, alClient);
    AdvColumnGrid1->SetColor(clBlack);
    AdvColumnGrid1->SetColCount(ColumnCount);
    AdvColumnGrid1->SetFixedRows(1);
    AdvColumnGrid1->SetFixedCols(0);
    AdvColumnGrid1->SetRowCount(2);
    AdvColumnGrid1->SetDefaultRowHeight(35);
    AdvColumnGrid1->SetFixedColor(clBlack);
    for (int c = 0; c < ColumnCount; ++c) {
        TGridColumnItem item = AdvColumnGrid1->Columns(c);
        item.Width = 65;
        item.Alignment = taCenter;
        item.Color = clBlack;
        item.FontColor = clBtnFace;
        AdvColumnGrid1->SetColumn(c, item);
    }
    AdvColumnGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are parted by a dark grey line along the top of each cell from the second row on;
    // there are no lines between columns, and merged rows draw none.
    AdvColumnGrid1->setShowGrid(false);
    AdvColumnGrid1->setStyleSheet("QHeaderView::section { color: rgb(0, 255, 255); background-color: black; }");
    AdvColumnGrid1->OnDrawCell = [this](TAdvStringGrid*, int col, int row, const TRect& rect, QPainter* canvas) {
        if (row < 2 || AdvColumnGrid1->CellSpan(col, row).first > 1)
            return;
        canvas->fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, 1), QColor(77, 77, 77));
    };
    QFont font(QStringLiteral("細明體"));
    font.setPointSize(13);
    AdvColumnGrid1->setFont(font);
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush& brush,
                                            TCellFont& cellFont) {
        if (row == 0) {
            brush.Color = clBlack;
            cellFont.Color = clAqua;
            return;
        }
        CellColor(row, col, brush.Color, cellFont.Color);
    };
    AdvColumnGrid1->OnGetAlignment = [this](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment&) {
        if (AdvColumnGrid1->CellSpan(col, row).first > 1)
            h = taLeftJustify;
    };

    auto label = [this](const char* name, const char* caption, int left) {
        auto* l = new TLabel(this, Panel1);
        l->SetName(name);
        l->SetCaption(caption);
        l->SetBounds(left, 4, l->sizeHint().width(), 16);
        return l;
    };
    CheckBox1 = new TCheckBox(this, Panel1);
    CheckBox1->SetName("CheckBox1");
    CheckBox1->SetCaption("自動關閉");
    CheckBox1->SetBounds(4, 2, 84, 20);
    Label3 = label("Label3", "時間：", 92);
    Edit1 = new TEdit(this, Panel1);
    Edit1->SetName("Edit1");
    Edit1->SetBounds(134, 1, 34, 22);
    Edit1->SetMaxLength(3);
    UpDown1 = new TUpDown(this, Panel1);
    UpDown1->SetName("UpDown1");
    UpDown1->SetBounds(168, 1, 16, 22);
    UpDown1->SetMin(1);
    UpDown1->SetMax(MaxWaitTime);
    UpDown1->SetAssociate(Edit1);
    UpDown1->SetPosition(5);
    Label2 = label("Label2", "秒", 188);
    Label1 = label("Label1", "回報筆數：", 210);
    Edit2 = new TEdit(this, Panel1);
    Edit2->SetName("Edit2");
    Edit2->SetBounds(210 + Label1->Width() + 2, 1, 30, 22);
    Edit2->SetMaxLength(3);
    UpDown2 = new TUpDown(this, Panel1);
    UpDown2->SetName("UpDown2");
    UpDown2->SetBounds(Edit2->Left() + 30, 1, 16, 22);
    UpDown2->SetMin(1);
    UpDown2->SetMax(20);
    UpDown2->SetAssociate(Edit2);
    UpDown2->SetPosition(1);
    LabelCount = label("LabelCount", "共00筆", UpDown2->Left() + 22);

    // Only digits reach the edits (backspace and Enter still act). A press in one lets the
    // window take the focus, so that the user can type there.
    for (TEdit* edit : {Edit1, Edit2})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));

    CheckBox1->OnClick = [this](TComponent*) { CheckBox1Click(); };
    Edit1->OnChange = [this](TComponent*) { CheckBox1Click(); };
    Edit1->OnExit = [this](TComponent*) { CheckBox1Click(); };
    Edit1->OnKeyDown = [this](TComponent*, WORD& key, TShiftState) {
        if (key == VK_RETURN)
            CheckBox1Click();
    };
    UpDown1->OnClick = [this](TComponent*, TUDBtnType) { CheckBox1Click(); };
    Edit2->OnChange = [this](TComponent*) { Edit2Change(); };
    Edit2->OnExit = [this](TComponent*) { Edit2Change(); };
    Edit2->OnKeyDown = [this](TComponent*, WORD& key, TShiftState) {
        if (key == VK_RETURN)
            Edit2Enter();
    };
    UpDown2->OnClick = [this](TComponent*, TUDBtnType) { UpDown2Click(); };

    Timer1 = new TTimerComponent(this);
    Timer1->SetName("Timer1");
    Timer1->SetInterval(1000);
    Timer1->SetOnTimer([this](TTimerComponent*) { Timer1Timer(); });
    // The timer runs from creation with nothing left to count: a window that a report never
    // shows closes itself at the first tick.
    Timer1->SetEnabled(true);
}

bool TFormEntrustReport::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool geometry = type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move ||
        type == QEvent::Resize || type == QEvent::WindowStateChange;
    if (watched == this) {
        // Framed by the window manager with other margins than it was placed by (they are known
        // some time after it first shows, not always with a move): placed again, so that the
        // frame stands in the corner.
        if ((geometry || type == QEvent::Paint) && isVisible())
            PlaceAgainIfAside();
    } else if (type == QEvent::Expose && windowHandle() && watched == windowHandle()) {
        // Mapped by the window manager, in its frame: its margins are known now.
        PlaceAgainIfAside();
    } else if (type == QEvent::MouseButtonPress && watched->isWidgetType() &&
               !dynamic_cast<TFormEntrustReport*>(static_cast<QWidget*>(watched)->window())) {
        if (QWidget* sub = ModuleWindowOf(static_cast<QWidget*>(watched)); sub && sub != g_lastWorked) {
            g_lastWorked = sub;
            PlaceSoon();
        }
    } else if (type == QEvent::WindowActivate && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->isWindow() && !dynamic_cast<TFormEntrustReport*>(watched)) {
        g_lastActive = static_cast<QWidget*>(watched);
        PlaceSoon();
    } else if (geometry && watched->isWidgetType()) {
        const auto* w = static_cast<const QWidget*>(watched);
        if ((w->isWindow() || qobject_cast<const QMdiSubWindow*>(w)) && !dynamic_cast<const TFormEntrustReport*>(w) &&
            w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            PlaceSoon();
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == Edit1 || watched == Edit2) && windowHandle() &&
        windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        activateWindow();
    }
    return TForm::eventFilter(watched, event);
}

void TFormEntrustReport::PlaceAgainIfAside()
{
    const QMargins margins = MarginsOf(this);
    if (!margins.isNull() && margins != placedMargins_) {
        PlaceSoon();
        return;
    }
    // Not where it was put (its frame, or before it is framed its client inside the margins it
    // was placed by): put back, a few tries, should something keep it aside.
    const QRect expected = margins.isNull() ? placedFrame_.marginsRemoved(placedMargins_) : placedFrame_;
    if (isVisible() && placedFrame_.isValid() && FrameOf(this) != expected && corrections_ < kMaxCorrections) {
        ++corrections_;
        PlaceSoon();
    }
}

LRESULT TFormEntrustReport::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == TOrderMsgReceiver::DialogRefresh) {
        ShowReports(static_cast<int>(wParam & 0xFFFF));
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

TList* TFormEntrustReport::Reports() const
{
    if (!receiver_)
        return nullptr;
    return kind_ == 1 ? receiver_->GetMatchListPtr() : receiver_->GetOrderListPtr();
}

void TFormEntrustReport::ShowReports(int kind)
{
    kind_ = kind;
    baseCaption_ = kind == 1 ? kFillCaption : kOrderCaption;
    SetCaption(baseCaption_);
    TList* list = Reports();
    const int count = list ? list->Count() : 0;
    UpDown1->SetPosition(cover_->GetWaitTime(kind));
    UpDown2->SetPosition(cover_->GetShowCount(kind));
    CheckBox1->SetChecked(cover_->GetAutoClose(kind));
    char text[32];
    std::snprintf(text, sizeof text, "共 %02d 筆", count);
    LabelCount->SetCaption(text);
    LabelCount->adjustSize();
    RebuildGrid();

    bool show = false;
    auto* newest = count > 0 ? static_cast<records::EntrustRecord*>(list->Items()[0]) : nullptr;
    if (kind == 0) {
        const char status = TEntrust(newest).GetStatus();
        const bool error = status == 'E' || status == 'M';
        if ((cover_->GetPopupOrder() || cover_->GetPopupDelChg() || cover_->GetPopupBook()) && newest)
            show = !error;
        if (!show && cover_->GetPopupError() && newest)
            show = error;
    } else if (kind == 1) {
        show = cover_->GetPopupMatch();
    }
    if (!show) {
        wanted_ = false;
        Hide();
        return;
    }
    SetTopMost(1);
    countdown_ = cover_->GetWaitTime(kind);
    Timer1->SetEnabled(CheckBox1->Checked());
}

void TFormEntrustReport::WriteHeaders(int kind)
{
    const char* const* headers = kind == 1 ? kFillHeaders : kOrderHeaders;
    for (int c = 0; c < ColumnCount; ++c)
        AdvColumnGrid1->SetCells(c, 0, headers[c]);
    AdvColumnGrid1->setColumnHidden(kHiddenFillColumn, kind == 1);
}

void TFormEntrustReport::RebuildGrid()
{
    const int wanted = cover_->GetShowCount(kind_);
    AdvColumnGrid1->setUpdatesEnabled(false);
    AdvColumnGrid1->ClearCells();
    AdvColumnGrid1->SetRowCount(2);
    WriteHeaders(kind_);
    messageRows_.clear();
    TList* list = Reports();
    for (int i = 0; list && i < wanted && i < list->Count(); ++i) {
        FillReportRow(static_cast<records::EntrustRecord*>(list->Items()[static_cast<std::size_t>(i)]),
                      AdvColumnGrid1->RowCount() - 1);
        AdvColumnGrid1->SetRowCount(AdvColumnGrid1->RowCount() + 1);
    }
    AdvColumnGrid1->SetRowCount(AdvColumnGrid1->RowCount() - 1);
    TraceRows();
    AdvColumnGrid1->AutoSizeColumns(true, 2);
    if (AdvColumnGrid1->RowCount() > 1)
        AdvColumnGrid1->AutoSizeRows(false, 3);
    for (const auto& [row, text] : messageRows_) {
        AdvColumnGrid1->MergeCells(0, row, ColumnCount, 1);
        AdvColumnGrid1->SetCells(0, row, text);
        AdvColumnGrid1->SetRowHeights(row, AdvColumnGrid1->TextHeight(text) + 6);
    }

    int height = Panel1->Height() + 5;
    for (int r = 0; r < AdvColumnGrid1->RowCount(); ++r)
        height += AdvColumnGrid1->RowHeights(r);
    int width = 14;
    for (int c = 0; c < ColumnCount; ++c)
        if (!AdvColumnGrid1->isColumnHidden(c))
            width += AdvColumnGrid1->ColWidths(c);
    natural_ = QSize(width, height);
    resize(natural_);
    Place();
    // A hidden window gets its resize event only when it shows: place the grid and the panel now.
    plat::AlignChildren(this);
    AdvColumnGrid1->setUpdatesEnabled(true);
}

// What the pop-up lists, for the traces: per row its kind, symbol, price and quantity, a cell's
// lines joined by "/".
void TFormEntrustReport::TraceRows() const
{
    if (!plat::DebugOutputEnabled())
        return;
    std::string line = std::string("[BookKeep] ") + (kind_ == 1 ? "fill" : "order") + " pop-up";
    for (int r = 1; r < AdvColumnGrid1->RowCount(); ++r) {
        line += " |";
        for (int c : {1, 3, 4, 5}) {
            std::string cell = AdvColumnGrid1->Cells(c, r);
            for (char& ch : cell)
                if (ch == '\n')
                    ch = '/';
            line += " " + cell;
        }
    }
    OutputDebugString(line.c_str());
}

std::string TFormEntrustReport::SymbolText(records::EntrustRecord* record) const
{
    const TEntrust order(record);
    const char productClass = order.GetProductClass();
    const std::string code = order.GetSymbol().bytes;
    std::int16_t exchange = 0;
    std::int16_t second = 0;
    if (productClass == 'S')
        exchange = order.GetExchange();
    else
        receiver_->GetExchangeByTran(productClass, &exchange, &second, 1);
    records::TSymbolKey key = KeyOf(exchange, code);
    records::SymbolRecord* orderSymbol = FindOrder(key);
    records::TQuoteSymbolRecord* quote = FindQuote(key);
    for (int variant = 1; !quote && productClass == 'S' && variant <= 2; ++variant) {
        receiver_->GetExchangeByTran('S', &exchange, &second, variant);
        key = KeyOf(exchange, code);
        if (!orderSymbol)
            orderSymbol = FindOrder(key);
        quote = FindQuote(key);
    }

    char buffer[BookKeepTextCapacity] = {};
    const bool hasSecond = receiver_->GetSecondSymbol(record, buffer) && buffer[0] != '\0';
    const std::string secondCode = hasSecond ? std::string(buffer) : std::string();
    if (quote) {
        records::TQuoteSymbolRecord* secondQuote = hasSecond ? FindQuote(KeyOf(key.exc, secondCode)) : nullptr;
        if (secondQuote)
            return Shown(TSymbol(quote).GetText(0)) + "\n" + Shown(TSymbol(secondQuote).GetText(0));
        return code + "\n" + Shown(TSymbol(quote).GetText(0));
    }
    if (orderSymbol) {
        records::SymbolRecord* secondOrder = hasSecond ? FindOrder(KeyOf(key.exc, secondCode)) : nullptr;
        if (secondOrder)
            return Shown(TOrdSym(orderSymbol).GetName()) + "\n" + Shown(TOrdSym(secondOrder).GetName());
        return code + "\n" + Shown(TOrdSym(orderSymbol).GetName());
    }
    return code;
}

void TFormEntrustReport::FillReportRow(records::EntrustRecord* record, int row)
{
    if (!record || !receiver_)
        return;
    const TEntrust report(record);
    auto* entry = static_cast<records::ReportEntry*>(record->Owner);
    records::EntrustRecord* orderRecord = entry ? entry->Main : nullptr;
    const TEntrust order(orderRecord);
    const bool fills = kind_ == 1;
    char buffer[BookKeepTextCapacity] = {};
    TAdvColumnGrid* grid = AdvColumnGrid1;

    grid->SetCells(0, row, Shown(report.GetBranchCode()) + "\n" + Shown(report.GetAccountNo()));
    grid->SetObjects(0, row, record);
    buffer[0] = '\0';
    grid->SetCells(1, row, GridLines(receiver_->TransTradeTypeA(record, '\n', buffer)));

    std::string status;
    const std::int32_t filled = static_cast<std::int32_t>(report.GetFilledQty());
    if (!fills) {
        status = receiver_->TransEntrustStatus(record, buffer, "\n");
        if (report.GetStatus() == 'E') {
            grid->SetRowCount(grid->RowCount() + 1);
            messageRows_.emplace_back(row + 1, WithoutLineBreaks(Shown(report.GetMessage())));
        }
    } else if ((report.GetProductClass() == 'S' || report.GetProductClass() == '\0') && filled > 0) {
        status = "成交";
    } else if (receiver_->dwGetResidualVolumn(entry) == 0 && filled > 0) {
        status = "成交";
    } else {
        status = receiver_->TransEntrustStatus(orderRecord, buffer, "\n");
    }
    grid->SetCells(2, row, GridLines(status));
    grid->SetCells(3, row, SymbolText(record));
    // Price texts come in the order server's code page.
    grid->SetCells(4, row, plat::Cp950ToUtf8(receiver_->FormatOrdPriceExA(record, buffer, fills ? 1 : 0)));

    std::int32_t quantity = 0;
    if (fills) {
        quantity = filled;
        if (report.GetOrderQty() > 0 && report.GetOrderQty() < quantity)
            quantity = report.GetOrderQty();
    } else {
        quantity = order.GetProductClass() == 'S' ? receiver_->dwGetResidualVolumn(entry) : report.GetOrderQty();
    }
    grid->SetCells(5, row, receiver_->FormatQty(quantity, buffer, nullptr));
    grid->SetCells(6, row, receiver_->TransDateTime(report.GetTag20Time(), ':', buffer));
    grid->SetCells(7, row,
                   fills ? receiver_->TransMatchTime(report.GetTag39Time(), buffer)
                         : receiver_->TransDateTime(report.GetTag23Time(), ':', buffer));
    grid->SetCells(8, row, GridLines(receiver_->TransOrderSource(record, buffer)));
    grid->SetCells(9, row, Shown(fills ? report.GetSheetNo() : report.GetOrderNo()));
}

bool TFormEntrustReport::IsMessageRow(int row) const
{
    for (const auto& [r, text] : messageRows_)
        if (r == row)
            return true;
    return false;
}

void TFormEntrustReport::CellColor(int row, int col, TColor& ground, TColor& text) const
{
    if (IsMessageRow(row)) {
        text = kMessageColor;
        return;
    }
    auto* record = static_cast<records::EntrustRecord*>(AdvColumnGrid1->Objects(0, row));
    if (col != 2 || !record)
        return;
    const TEntrust report(record);
    const char function = report.GetFunctionCode();
    if (report.GetStatus() == 'E') {
        text = clBlack;
        ground = clWhite;
    } else if (!report.GetSecondLeg().empty()) {
        text = function == 'D' ? kPurple : clRed;
        ground = clGray;
    } else {
        if (function == 'D' || function == 'C')
            text = clRed;
        else
            text = report.GetSide() == 'B' ? clRed : clBlue;
        ground = clSilver;
    }
}

TFormEntrustReport::TPlace TFormEntrustReport::PlaceIn(const QRect& area, bool right, const QSize& outer, int least,
                                                       const std::vector<QRect>& kept, const std::vector<QRect>& spared)
{
    TPlace place;
    if (area.isEmpty() || outer.isEmpty())
        return place;
    const int width = std::min(outer.width(), area.width());
    const int left = right ? area.right() + 1 - width : area.left();
    const int bottom = area.bottom() + 1; // past the corner
    const int natural = std::max(area.top(), bottom - outer.height());
    // The highest top that clears every one of them standing in the pop-up's columns.
    const auto topClearing = [&](const std::vector<QRect>& rects, int top) {
        for (const QRect& r : rects)
            if (r.isValid() && r.left() < left + width && r.right() >= left && r.top() < bottom && r.bottom() >= top)
                top = r.bottom() + 1;
        return top;
    };
    const auto fits = [&](int top) { return bottom - top >= std::min(least, outer.height()); };
    int top = topClearing(kept, natural);
    if (!fits(top))
        return place;
    if (const int clear = topClearing(spared, top); fits(clear))
        top = clear;
    else
        place.OverOthers = true;
    place.Shown = true;
    place.Frame = QRect(left, top, width, bottom - top);
    return place;
}

int TFormEntrustReport::LeastHeight() const
{
    int height = Panel1->Height() + 5;
    const int rows = AdvColumnGrid1->RowCount();
    for (int r = 0; r < rows && r < 2; ++r)
        height += AdvColumnGrid1->RowHeights(r);
    if (rows > 2 && IsMessageRow(2))
        height += AdvColumnGrid1->RowHeights(2);
    return height;
}

void TFormEntrustReport::Place()
{
    placePending_ = false;
    if (natural_.isEmpty())
        return;
    // Frame and title around the client, as the window manager drew them; before it has framed
    // this window, those of another framed window of the application (none without a window
    // manager).
    const QMargins margins = FrameMargins(this);
    const QRect area(workArea_.Left, workArea_.Top, workArea_.Right - workArea_.Left, workArea_.Bottom - workArea_.Top);
    std::vector<QRect> kept;
    std::vector<QRect> spared;
    std::vector<const QAbstractItemView*> lists;
    Covered(this, kept, spared, lists);
    // A report list's rows grow as its orders come, with no window moving: watched too.
    for (const QAbstractItemView* view : lists) {
        const QAbstractItemModel* model = view->model();
        if (!model || std::find(watchedModels_.begin(), watchedModels_.end(), model) != watchedModels_.end())
            continue;
        watchedModels_.push_back(model);
        const auto again = [this] { PlaceSoon(); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, this, again);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, this, again);
        QObject::connect(model, &QAbstractItemModel::modelReset, this, again);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, this, again);
        QObject::connect(model, &QObject::destroyed, this, [this, model] { std::erase(watchedModels_, model); });
    }
    const TPlace place = PlaceIn(area, kind_ == 1, natural_.grownBy(margins),
                                 LeastHeight() + margins.top() + margins.bottom(), kept, spared);
    placedMargins_ = margins;
    TracePlace(place, margins);
    if (!place.Shown) {
        // No room in its corner: it waits hidden until there is.
        if (isVisible())
            hide();
        return;
    }
    const QSize client = place.Frame.size().shrunkBy(margins);
    if (size() != client) {
        resize(client);
        plat::AlignChildren(this);
    }
    if (place.Frame != placedFrame_)
        corrections_ = 0;
    placedFrame_ = place.Frame;
    if (MarginsOf(this).isNull()) {
        // Not framed yet: Qt has no frame to reckon a move from and would put the client where
        // the frame is to stand. The client goes where the margins it was placed by put it, so
        // that the frame the window manager puts around it stands in the corner.
        const QPoint clientAt = place.Frame.topLeft() + QPoint(margins.left(), margins.top());
        if (FrameOf(this).topLeft() != clientAt)
            setGeometry(QRect(clientAt, client));
    } else if (const QRect now = FrameOf(this); now.topLeft() != place.Frame.topLeft()) {
        // The frame's corner; through the handle when the widget has not yet taken in where the
        // window system has the frame (a move by the widget would then be reckoned from a stale
        // place).
        if (QWindow* handle = windowHandle(); handle && isVisible() && frameGeometry().topLeft() != now.topLeft())
            handle->setFramePosition(place.Frame.topLeft());
        else
            move(place.Frame.topLeft());
    }
    if (!wanted_)
        return;
    if (!isVisible()) {
        show();
        // An open menu (the tray's) stays above it: the window does not come up over it.
        if (!QApplication::activePopupWidget())
            raise();
        LetClicksThrough();
    }
}

// Where the pop-up stands, for the traces, each time that changes (under a heading of its own:
// tests read the newest "order pop-up" line for the report it shows).
void TFormEntrustReport::TracePlace(const TPlace& place, const QMargins& margins)
{
    if (!plat::DebugOutputEnabled())
        return;
    char line[200];
    const QRect& f = place.Frame;
    std::snprintf(line, sizeof line, "[BookKeep] place of the %s pop-up: %s %d,%d %dx%d margins %d,%d,%d,%d",
                  kind_ == 1 ? "fill" : "order",
                  !place.Shown           ? "waits"
                      : place.OverOthers ? "over others"
                                         : "placed",
                  f.x(), f.y(), f.width(), f.height(), margins.left(), margins.top(), margins.right(),
                  margins.bottom());
    if (tracedPlace_ == line)
        return;
    tracedPlace_ = line;
    OutputDebugString(line);
}

void TFormEntrustReport::PlaceSoon()
{
    if (placePending_ || !wanted_)
        return;
    placePending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (placePending_)
            Place();
    });
}

void TFormEntrustReport::SetClickThrough(bool on)
{
    QWindow* window = windowHandle();
    if (window && window->flags().testFlag(Qt::WindowTransparentForInput) != on)
        window->setFlag(Qt::WindowTransparentForInput, on);
}

void TFormEntrustReport::LetClicksThrough()
{
    // Shown under the pointer just as the user clicked there, the window would take a click
    // meant for the one below: for a moment it lets clicks pass.
    if (!windowHandle())
        return;
    SetClickThrough(true);
    if (!clickThrough_) {
        // A child of the window, so that it goes with it (no timer may outlive this library).
        clickThrough_ = new QTimer(this);
        clickThrough_->setSingleShot(true);
        QObject::connect(clickThrough_, &QTimer::timeout, this, [this] { SetClickThrough(false); });
    }
    clickThrough_->start(kClickThroughMs);
}

void TFormEntrustReport::SetTopMost(int mode)
{
    if (mode == 0) {
        wanted_ = false;
        raise();
        Hide();
        return;
    }
    if (!windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (windowHandle() && !isActiveWindow())
        windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    const bool wasShown = isVisible();
    wanted_ = true;
    // Shows it when its corner has room; once the window manager has framed it, the frame is
    // taken into its place (eventFilter).
    Place();
    if (!wasShown || !isVisible())
        return;
    if (!QApplication::activePopupWidget())
        raise();
    LetClicksThrough();
}

void TFormEntrustReport::Timer1Timer()
{
    if (!Timer1->Enabled()) {
        SetCaption(baseCaption_);
        return;
    }
    SetCaption(baseCaption_ + "    " + std::to_string(countdown_) + " 秒後自動關閉");
    --countdown_;
    if (countdown_ < 0) {
        Timer1->SetEnabled(false);
        Close();
    }
}

bool TFormEntrustReport::ReadNumber(TEdit* edit, int& value)
{
    const std::string text = edit->Text();
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && end && *end == '\0') {
        value = static_cast<int>(number);
        return true;
    }
    MessageBox(Handle(), kNumberText, kNumberCaption, MB_OK);
    return false;
}

void TFormEntrustReport::StoreWaitTime()
{
    cover_->SetWaitTime(kind_, UpDown1->Position());
    cover_->SetAutoClose(kind_, CheckBox1->Checked());
    config_->SetValueChanged(true);
}

void TFormEntrustReport::CheckBox1Click()
{
    int seconds = 0;
    if (!ReadNumber(Edit1, seconds)) {
        UpDown1->SetPosition(cover_->GetWaitTime(kind_));
        Edit1->SetFocus();
        return;
    }
    if (CheckBox1->Checked() && seconds > MaxWaitTime) {
        Timer1->SetEnabled(false);
        MessageBox(0, kLimitText, kLimitCaption, MB_OK | MB_TOPMOST);
        UpDown1->SetPosition(kDefaultWaitTime);
        Edit1->SetFocus();
        if (countdown_ > UpDown1->Position())
            countdown_ = UpDown1->Position();
        StoreWaitTime();
        Timer1->SetEnabled(true);
        return;
    }
    // The up-down follows what was typed, as the edit's buddy.
    if (seconds <= MaxWaitTime)
        UpDown1->SetPosition(seconds);
    if (CheckBox1->Checked()) {
        countdown_ = UpDown1->Position();
        Timer1->SetEnabled(true);
    } else {
        Timer1->SetEnabled(false);
    }
    Timer1Timer();
    StoreWaitTime();
}

void TFormEntrustReport::StoreShowCount(int count)
{
    cover_->SetShowCount(kind_, count);
    config_->SetValueChanged(true);
}

void TFormEntrustReport::Edit2Change()
{
    int count = 0;
    if (!ReadNumber(Edit2, count)) {
        UpDown2->SetPosition(cover_->GetShowCount(kind_));
        Edit2->SetFocus();
        return;
    }
    StoreShowCount(count);
}

void TFormEntrustReport::Edit2Enter()
{
    int count = 0;
    if (!ReadNumber(Edit2, count)) {
        UpDown2->SetPosition(cover_->GetShowCount(kind_));
        Edit2->SetFocus();
        return;
    }
    StoreShowCount(count);
    RebuildGrid();
}

void TFormEntrustReport::UpDown2Click()
{
    StoreShowCount(UpDown2->Position());
    RebuildGrid();
}
