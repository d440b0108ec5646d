// TStockGrid: cells, properties, keyboard, mouse, window and stream registration.
#include "components/controls/stockgrid.h"

#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/ui/vkeys.h"

#include <QtGui/QMouseEvent>

#include <algorithm>
#include <cstdint>
#include <mutex>

TStockGrid::TStockGrid(TComponent* owner, QWidget* parent)
    : QWidget(parent), TComponent(owner), refreshCell_(std::make_unique<TRefreshCell>(this))
{
    RegisterStockGridClass();
    static const char* const kTrendStrings[8] = {"", "▲", "▼", "△", "▽", "－", "↑", "↓"};
    for (int i = 0; i < 8; ++i)
        trendStrings_[i] = kTrendStrings[i];
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    handle_ = plat::CreateMessageTarget(
        [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT { return WndProc(msg, wParam, lParam); });
}

TStockGrid::~TStockGrid()
{
    // The handle's timers go with it.
    if (handle_)
        DestroyWindow(handle_);
    CellsClear();
}

LRESULT TStockGrid::WndProc(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_TIMER) {
        const int row = static_cast<int>(wParam);
        KillTimer(handle_, wParam);
        UndoCell(row);
        PlotMap2();
    }
    return 0;
}

// ---- properties ----

void TStockGrid::SetCol(int n)
{
    if (n <= 0)
        return;
    if (HasStore())
        CellsClear();
    gridCol_ = n;
    storeRebuild_ = true;
}

void TStockGrid::SetRow(int n)
{
    if (n <= 0)
        return;
    if (HasStore())
        CellsClear();
    gridRow_ = n;
    storeRebuild_ = true;
}

void TStockGrid::SetFixedCol(int n)
{
    if (n >= 0 && n <= gridCol_ && n != fixedCol_)
        fixedCol_ = n;
}

void TStockGrid::SetFixedRow(int n)
{
    if (n >= 0 && n <= gridRow_ && n != fixedRow_)
        fixedRow_ = n;
}

void TStockGrid::SetDrawFocusRectangle(bool on)
{
    drawFocusRectangle_ = on;
    MarkPaint(FocusFrame());
    PlotMap2();
}

void TStockGrid::SetFocusCol(int n)
{
    if (n >= 0 && n < gridCol_ && n != focusCol_) {
        MarkPaint(FocusFrame());
        focusCol_ = n;
        MarkPaint(FocusFrame());
    }
}

void TStockGrid::SetFocusRow(int n)
{
    if (n >= 0 && n < gridRow_ && n != focusRow_) {
        MarkPaint(FocusFrame());
        focusRow_ = n;
        MarkPaint(FocusFrame());
    }
}

// ---- cell store ----

void TStockGrid::CellsCreate()
{
    const std::size_t cells = static_cast<std::size_t>(gridCol_) * static_cast<std::size_t>(gridRow_);
    const float ratio = 1.0f / static_cast<float>(gridCol_);
    widths_.assign(static_cast<std::size_t>(gridCol_), static_cast<int>(ratio * static_cast<float>(width()) + 0.5f));
    ratios_.assign(static_cast<std::size_t>(gridCol_), ratio);
    colRightLine_.assign(static_cast<std::size_t>(gridCol_), 0);
    rowBottomLine_.assign(static_cast<std::size_t>(gridRow_), 0);
    texts_.assign(cells, std::string());
    objects_.assign(cells, nullptr);
    changed_.assign(cells, 0);
    fullRedraw_ = true;
    storeRebuild_ = false;
}

void TStockGrid::CellsClear()
{
    widths_.clear();
    ratios_.clear();
    colRightLine_.clear();
    rowBottomLine_.clear();
    texts_.clear();
    objects_.clear();
    changed_.clear();
    // Refreshes still waiting name cells of the old store.
    pendingRefresh_.clear();
    refreshFlag_.clear();
    lastRefresh_ = {-1, -1};
}

void TStockGrid::EnsureStore()
{
    if (storeRebuild_ || !HasStore())
        CellsCreate();
}

std::string TStockGrid::GetString(int col, int row) const
{
    if (!HasStore() || !InGrid(col, row))
        return "0";
    return texts_[Index(col, row)];
}

void TStockGrid::SetString(int col, int row, const std::string& text)
{
    if (!InGrid(col, row))
        return;
    EnsureStore();
    std::string& cell = texts_[Index(col, row)];
    if (cell != text) {
        cell = text;
        changed_[Index(col, row)] = 1;
    }
}

bool TStockGrid::CellChanged(int col, int row) const
{
    return HasStore() && InGrid(col, row) && changed_[Index(col, row)] != 0;
}

void* TStockGrid::GetObjectA(int col, int row) const
{
    if (!HasStore() || !InGrid(col, row))
        return nullptr;
    return objects_[Index(col, row)];
}

void TStockGrid::SetObject(int col, int row, void* object)
{
    if (!InGrid(col, row))
        return;
    EnsureStore();
    objects_[Index(col, row)] = object;
}

std::string TStockGrid::GetTrendString(int i) const
{
    if (i < 0 || i > 7)
        return "0";
    return trendStrings_[i];
}

void TStockGrid::SetTrendString(int i, const std::string& text)
{
    if (i >= 0 && i <= 7)
        trendStrings_[i] = text;
}

int TStockGrid::GetColWidth(int col) const
{
    if (!HasStore() || col < 0 || col >= gridCol_)
        return 0;
    return widths_[static_cast<std::size_t>(col)];
}

void TStockGrid::SetColWidth(int col, int w)
{
    if (!HasStore())
        CellsCreate();
    if (col < 0 || col >= gridCol_)
        return;
    const int total = width();
    int before = 0;
    for (int i = 0; i < col; ++i)
        before += widths_[static_cast<std::size_t>(i)];
    int result;
    if (w + before < total)
        result = col == gridCol_ - 1 ? total - before : w;
    else
        result = before >= total ? 0 : total - before;
    widths_[static_cast<std::size_t>(col)] = result;
    ratios_[static_cast<std::size_t>(col)] = total != 0 ? static_cast<float>(result) / static_cast<float>(total) : 0.0f;
}

bool TStockGrid::GetDrawColRightLine(int col) const
{
    return HasStore() && col >= 0 && col < gridCol_ && colRightLine_[static_cast<std::size_t>(col)] != 0;
}

void TStockGrid::SetDrawColRightLine(int col, bool on)
{
    if (HasStore() && col >= 0 && col < gridCol_)
        colRightLine_[static_cast<std::size_t>(col)] = on ? 1 : 0;
}

bool TStockGrid::GetDrawRowBottomLine(int row) const
{
    return HasStore() && row >= 0 && row < gridRow_ && rowBottomLine_[static_cast<std::size_t>(row)] != 0;
}

void TStockGrid::SetDrawRowBottomLine(int row, bool on)
{
    if (HasStore() && row >= 0 && row < gridRow_)
        rowBottomLine_[static_cast<std::size_t>(row)] = on ? 1 : 0;
}

TTrendSymbol TStockGrid::GetTrendSymbol(float price, float reference, float ceiling, float floor, bool showFlat)
{
    if (price > reference)
        return ceiling > floor && price == ceiling ? 1 : 3;
    if (price < reference)
        return ceiling > floor && price == floor ? 2 : 4;
    if (price == reference)
        return showFlat ? 5 : 0;
    return 0;
}

// ---- window ----

void TStockGrid::Loaded()
{
    CellsCreate();
}

void TStockGrid::CreateWnd()
{
    baseFont_ = &font_;
    baseBrush_ = &clean_.brush;
    baseBrush_->SetColor(gridBackGroundColor_);
    clean_.image.SetSize(width(), height());
    display_.image.SetSize(width(), height());
    created_ = true;
}

void TStockGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!created_)
        CreateWnd();
}

void TStockGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fullRedraw_ = true;
}

// ---- keyboard ----

void TStockGrid::NewShortCut(TWMKey& message, bool& handled)
{
    if (ChainedShortCut)
        ChainedShortCut(message, handled);
    if (handled || message.Msg != kControlKeyDown)
        return;
    MyKeyEvent(message.CharCode);
    if (OnCellKeyDown)
        OnCellKeyDown(this, focusCol_, focusRow_, message.CharCode, TShiftState());
}

void TStockGrid::MyKeyEvent(WORD key)
{
    if (key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN)
        return;
    MarkPaint(FocusFrame());
    switch (key) {
    case VK_LEFT:
        focusCol_ = std::max(focusCol_ - 1, 0);
        break;
    case VK_UP:
        focusRow_ = std::max(focusRow_ - 1, 0);
        break;
    case VK_RIGHT:
        focusCol_ = std::max(std::min(focusCol_ + 1, gridCol_ - 1), 0);
        break;
    default:
        focusRow_ = std::max(std::min(focusRow_ + 1, gridRow_ - 1), 0);
        break;
    }
    MarkPaint(FocusFrame());
    PlotMap2();
}

// ---- mouse ----

namespace {

bool ButtonOf(Qt::MouseButton button, TMouseButton& out)
{
    if (button == Qt::LeftButton)
        out = mbLeft;
    else if (button == Qt::RightButton)
        out = mbRight;
    else
        return false;
    return true;
}

} // namespace

void TStockGrid::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    TMouseButton button;
    if (!ButtonOf(event->button(), button))
        return;
    // A cell narrower or lower than one pixel has no place to press.
    const int cellWidth = gridCol_ > 0 ? display_.image.Width() / gridCol_ : 0;
    const int cellHeight = gridRow_ > 0 ? display_.image.Height() / gridRow_ : 0;
    if (cellWidth <= 0 || cellHeight <= 0)
        return;
    const QPoint at = event->position().toPoint();
    MarkPaint(FocusFrame());
    focusCol_ = std::clamp(at.x() / cellWidth, 0, gridCol_ - 1);
    focusRow_ = std::clamp(at.y() / cellHeight, 0, gridRow_ - 1);
    MarkPaint(FocusFrame());
    PlotMap2();
    if (OnCellMouseDown)
        OnCellMouseDown(this, focusCol_, focusRow_, button, TShiftState());
}

void TStockGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    TMouseButton button;
    if (!ButtonOf(event->button(), button))
        return;
    if (OnCellMouseUp)
        OnCellMouseUp(this, focusCol_, focusRow_, button, TShiftState());
    if (OnCellClick)
        OnCellClick(this, focusCol_, focusRow_, button, TShiftState());
}

void TStockGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    TMouseButton button;
    if (!ButtonOf(event->button(), button))
        return;
    if (OnCellDblClick)
        OnCellDblClick(this, focusCol_, focusRow_, button, TShiftState());
}

void TStockGrid::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!OnMouseMove || !HasStore() || display_.image.Height() <= 0)
        return;
    const QPoint p = event->position().toPoint();
    // A point right of the last column reports the last column.
    int col = gridCol_ - 1;
    int right = 0;
    for (int i = 0; i < gridCol_; ++i) {
        right += widths_[static_cast<std::size_t>(i)];
        if (right > p.x()) {
            col = i;
            break;
        }
    }
    const float rowHeight = static_cast<float>(display_.image.Height()) / static_cast<float>(gridRow_);
    const int row = static_cast<int>(static_cast<float>(p.y()) / rowHeight);
    OnMouseMove(this, col, row, TShiftState(), p.x(), p.y());
}

// ---- stream registration ----

namespace {

void RegisterStockGrid()
{
    using G = TStockGrid;
    namespace sp = streamprops;
    TComponentClass& cls =
        RegisterComponentClass<G>("TStockGrid", [](TComponent* owner) -> TComponent* { return new G(owner); });
    sp::AddControlProperties(cls);
    {
        // The version is written as every text property is; reading it changes nothing.
        TPropertyInfo p;
        p.name = "Version";
        p.get = [](TComponent* c) -> std::optional<TStreamValue> {
            return TStreamValue::Str(sp::Cast<G>(c)->Version());
        };
        p.set = [](TComponent* c, const TStreamValue& v) { sp::Cast<G>(c)->SetVersion(sp::AsString(v)); };
        cls.properties.push_back(std::move(p));
    }
    const auto count = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    cls.properties.push_back(sp::Integer<G>(
        "GridCol", [](G* g) { return g->GridCol(); }, [count](G* g, std::int64_t v) { g->SetCol(count(v)); }, 2));
    cls.properties.push_back(sp::Integer<G>(
        "GridRow", [](G* g) { return g->GridRow(); }, [count](G* g, std::int64_t v) { g->SetRow(count(v)); }, 2));
    cls.properties.push_back(sp::Integer<G>(
        "FixedCol", [](G* g) { return g->FixedCol(); }, [count](G* g, std::int64_t v) { g->SetFixedCol(count(v)); },
        1));
    cls.properties.push_back(sp::Integer<G>(
        "FixedRow", [](G* g) { return g->FixedRow(); }, [count](G* g, std::int64_t v) { g->SetFixedRow(count(v)); },
        1));
    // Each switch is written whenever it differs from the value a new grid has, so a grid loads
    // exactly as it was saved.
    cls.properties.push_back(sp::Boolean<G>(
        "DrawFocusRectangle", [](G* g) { return g->DrawFocusRectangle(); },
        [](G* g, bool v) { g->SetDrawFocusRectangle(v); }, false));
    cls.properties.push_back(sp::Boolean<G>(
        "DrawRectangleLine", [](G* g) { return g->DrawRectangleLine(); },
        [](G* g, bool v) { g->SetDrawRectangleLine(v); }, true));
    cls.properties.push_back(sp::Boolean<G>(
        "DrawVerticalLine", [](G* g) { return g->DrawVerticalLine(); }, [](G* g, bool v) { g->SetDrawVerticalLine(v); },
        false));
    cls.properties.push_back(sp::Boolean<G>(
        "DrawHorizontalLine", [](G* g) { return g->DrawHorizontalLine(); },
        [](G* g, bool v) { g->SetDrawHorizontalLine(v); }, false));
    cls.properties.push_back(sp::Boolean<G>(
        "FontAutoResize", [](G* g) { return g->FontAutoResize(); }, [](G* g, bool v) { g->SetFontAutoResize(v); },
        true));
    cls.properties.push_back(sp::Boolean<G>(
        "GridAutoResize", [](G* g) { return g->GridAutoResize(); }, [](G* g, bool v) { g->SetGridAutoResize(v); },
        true));
    cls.properties.push_back(sp::Color<G>(
        "GridBackGroundColor", [](G* g) { return g->GridBackGroundColor(); },
        [](G* g, std::int32_t v) { g->SetGridBackGroundColor(v); }, clBlack));
    cls.properties.push_back(sp::Color<G>(
        "RectLineColor", [](G* g) { return g->RectLineColor(); }, [](G* g, std::int32_t v) { g->SetRectLineColor(v); },
        clWhite));
    cls.properties.push_back(sp::Color<G>(
        "FocusRectangleColor", [](G* g) { return g->FocusRectangleColor(); },
        [](G* g, std::int32_t v) { g->SetFocusRectangleColor(v); }, clWhite));
    cls.properties.push_back(sp::Color<G>(
        "VerticalLineColor", [](G* g) { return g->VerticalLineColor(); },
        [](G* g, std::int32_t v) { g->SetVerticalLineColor(v); }, clWhite));
    cls.properties.push_back(sp::Color<G>(
        "HorizontalLineColor", [](G* g) { return g->HorizontalLineColor(); },
        [](G* g, std::int32_t v) { g->SetHorizontalLineColor(v); }, clWhite));
    cls.properties.push_back(sp::Enumeration<G>(
        "Layout", {"tlTop", "tlCenter", "tlBottom"}, [](G* g) { return static_cast<int>(g->Layout()); },
        [](G* g, int v) { g->SetLayout(static_cast<TTextLayout>(v)); }, tlCenter));
    cls.properties.push_back(sp::Enumeration<G>(
        "Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
        [](G* g) { return static_cast<int>(g->Alignment()); },
        [](G* g, int v) { g->SetAlignment(static_cast<TAlignment>(v)); }, taRightJustify));
    cls.properties.push_back(sp::Integer<G>(
        "RefreshCell.Interval", [](G* g) { return g->RefreshCell()->Interval(); },
        [count](G* g, std::int64_t v) { g->RefreshCell()->SetInterval(count(v)); }, 1000));
    cls.properties.push_back(sp::Color<G>(
        "RefreshCell.Color", [](G* g) { return g->RefreshCell()->Color(); },
        [](G* g, std::int32_t v) { g->RefreshCell()->SetColor(v); }, clWhite));
    cls.properties.push_back(sp::Enumeration<G>(
        "RefreshCell.Style", {"fsNone", "fsCell", "fsCellTop", "fsCellBottom", "fsRow", "fsRowTop", "fsRowBottom"},
        [](G* g) { return static_cast<int>(g->RefreshCell()->Style()); },
        [](G* g, int v) { g->RefreshCell()->SetStyle(static_cast<TRefreshStyle>(v)); }, fsNone));
    AddFontStreamProperties(
        cls, "Font", [](TComponent* c) { return &sp::Cast<G>(c)->Font(); }, TFont());
    cls.properties.push_back(sp::Event("OnCellClick", &G::OnCellClick));
    cls.properties.push_back(sp::Event("OnCellDblClick", &G::OnCellDblClick));
    cls.properties.push_back(sp::Event("OnCellKeyDown", &G::OnCellKeyDown));
    cls.properties.push_back(sp::Event("OnCellMouseDown", &G::OnCellMouseDown));
    cls.properties.push_back(sp::Event("OnCellMouseUp", &G::OnCellMouseUp));
    cls.properties.push_back(sp::Event("OnGetCellAlign", &G::OnGetCellAlign));
    cls.properties.push_back(sp::Event("OnGetCellColor", &G::OnGetCellColor));
    cls.properties.push_back(sp::Event("OnGetStockFormat", &G::OnGetStockFormat));
    cls.properties.push_back(sp::Event("OnMouseMove", &G::OnMouseMove));
    cls.loaded = [](TComponent* self) { static_cast<G*>(self)->Loaded(); };
}

} // namespace

void RegisterStockGridClass()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterStockGrid(); });
}
