/*
 * Shows one account's open and closed positions in two grids and passes the user's check-box
 * clicks on to the engine. MDIChildCreate fetches the engine and this window's book; choosing an
 * account points the book at it, and RefreshGrids then rebuilds columns before rows. Later changes
 * arrive as messages in WndProc, which rewrites a few cells where it can and refreshes everything
 * where it must. Cells are addressed by column id, which openIds_ and closedIds_ turn into a grid
 * column. Teardown lets go of the account, then the book, then the registration.
 */
#include "modules/intradaybook/formposprofit.h"

#include "modules/intradaybook/daytradeprofit.h"
#include "modules/intradaybook/flushreserve.h"
#include "modules/intradaybook/formflushsetup.h"
#include "modules/intradaybook/posprofitparam.h"
#include "modules/intradaybook/stopparam.h"

#include "common/base/launchparams.h"
#include "common/orders/orderacct.h"
#include "common/orders/reservedata.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/splitter.h"

#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using F = TFormPosProfit;
using TPosRow =
    formbuilder::TControlRow<F, TPanel, TLabel, TComboBox, TBitBtn, TSpeedButton, TAdvColumnGrid, TSplitter>;

// Each row gives a name, the member that receives the control, its parent's name, a rectangle,
// properties and events. Parents stand above their children, and the event names must match the
// Handler entries in the constructor.
const TPosRow ControlRows[] = {
    {"PanelTop", &F::PanelTop, "FormPosProfit", 0, 0, 800, 36, "Align=alTop\nBevelOuter=bvNone", ""},
    {"LabelAccount", &F::LabelAccount, "PanelTop", 8, 10, 44, 16, "Caption=帳號：", ""},
    {"ComboBoxAccount", &F::ComboBoxAccount, "PanelTop", 52, 6, 260, 24, "Style=csDropDownList",
     "OnChange=ComboBoxAccountChange"},
    {"ButtonFlushSetting", &F::ButtonFlushSetting, "PanelTop", 320, 5, 84, 26, "Caption=洗價設定\nHint=停損停利價",
     "OnClick=ButtonFlushSettingClick"},
    {"ButtonTradeFee", &F::ButtonTradeFee, "PanelTop", 408, 5, 96, 26, "Caption=手續費設定\nHint=手續費",
     "OnClick=ButtonTradeFeeClick"},
    {"LabelCloseResult", &F::LabelCloseResult, "PanelTop", 512, 10, 190, 16, "FontColor=clRed", ""},
    {"ButtonRequestReserve", &F::ButtonRequestReserve, "PanelTop", 708, 5, 84, 26, "Caption=更新庫存",
     "OnClick=ButtonRequestReserveClick"},
    {"PanelBottom", &F::PanelBottom, "FormPosProfit", 0, 300, 800, 152, "Align=alBottom\nBevelOuter=bvNone", ""},
    {"Splitter1", &F::Splitter1, "FormPosProfit", 0, 297, 800, 3, "Align=alBottom", "OnMoved=Splitter1Moved"},
    {"PanelClose", &F::PanelClose, "PanelBottom", 0, 0, 800, 24, "Align=alTop\nCaption=已實現損益", ""},
    {"GridClose", &F::GridClose, "PanelBottom", 0, 24, 800, 128, "Align=alClient", ""},
    {"PanelClient", &F::PanelClient, "FormPosProfit", 0, 36, 800, 264, "Align=alClient\nBevelOuter=bvNone", ""},
    {"PanelProfit", &F::PanelProfit, "PanelClient", 0, 0, 800, 24, "Align=alTop\nCaption=未實現損益", ""},
    {"SpBtnFavor", &F::SpBtnFavor, "PanelProfit", 4, 1, 22, 22, "Caption=F\nFlat=True", "OnClick=SpBtnFavorClick"},
    {"SpBtnAll", &F::SpBtnAll, "PanelProfit", 28, 1, 22, 22, "Caption=A\nFlat=True", "OnClick=SpBtnAllClick"},
    {"GridProfit", &F::GridProfit, "PanelClient", 0, 24, 800, 240, "Align=alClient", ""},
};

// The order here is the order on screen, which is why 3 stands ahead of 2. These are the ids
// before ExpandIds: the 14 listed become 19 columns.
const std::vector<int> kFavorIds = {0, 1, 3, 2, 5, 8, 9, 11, 13, 15, 16, 17, 18, 19};
const std::vector<int> kClosedIds = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 11, 13};
constexpr const char* kSetupCaption = "庫存洗價下單 - 變更手續費";

// Two passes: the first snprintf only measures, the second writes. The size + 1 covers the
// terminator that std::string keeps behind its characters. A formatting error or an empty result
// gives an empty string. Arguments go to a C variadic call, so strings must be passed as c_str().
std::string Printf(const char* form, auto... args)
{
    const int n = std::snprintf(nullptr, 0, form, args...);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::snprintf(text.data(), text.size() + 1, form, args...);
    return text;
}

// The two watch check-box ids have no case here and would give an empty heading; BuildColumns
// writes their "全選" itself.
std::string HeaderText(int id)
{
    switch (id) {
    case pcRowNo:
        return "序號";
    case pcCode:
        return "代碼";
    case pcName:
        return "股名";
    case pcSide:
        return "多空";
    case pcDay:
        return "昨今";
    case pcLots:
        return "張數";
    case pcBuyPrice:
        return "買進成本";
    case pcBuyFee:
        return "買進手續費";
    case pcBuyAmount:
        return "買價金";
    case pcSellPrice:
        return "賣出成本";
    case pcSellFee:
        return "賣出手續費";
    case pcSellAmount:
        return "賣價金";
    case pcTax:
        return "交易稅";
    case pcProfit:
        return "盈虧";
    case pcRatio:
        return "獲利比";
    case pcLast:
        return "即時價";
    case pcProfit1:
        return "停利價1";
    case pcProfit2:
        return "停利價2";
    case pcExecute:
        return "執行價";
    case pcLoss1:
        return "停損價1";
    case pcLoss2:
        return "停損價2";
    case pcForced:
        return "強制出清";
    case pcStatus:
        return "狀態";
    default:
        return "";
    }
}

// The open grid's columns: ids 16 and 17 bring their level and check-box columns along.
std::vector<int> ExpandIds(const std::vector<int>& ids)
{
    // Companions go in directly after their lead column, so a level and its check box stay side by
    // side whatever the order of the input.
    std::vector<int> out;
    for (int id : ids) {
        out.push_back(id);
        if (id == pcProfit1)
            out.insert(out.end(), {pcProfit2, pcExecute, pcProfitCheck});
        else if (id == pcLoss1)
            out.insert(out.end(), {pcLoss2, pcLossCheck});
    }
    return out;
}

std::vector<int> WholeIds()
{
    std::vector<int> ids;
    for (int i = 0; i <= 19; ++i)
        ids.push_back(i);
    return ids;
}

// Gives the price twice: the text as the quote has it, for the cell, and a number for calculation.
// NaN stands for "no price", and GetCellColor tests for it before it compares the price with a
// level.
double LastPrice(records::TQuoteSymbolRecord* record, std::string& text)
{
    if (!record) {
        text = "--";
        return std::nan("");
    }
    TSymbol symbol(record);
    text = plat::Cp950ToUtf8(symbol.GetText(4).bytes);
    const double v = symbol.GetValue(4);
    // A symbol that has not traded yet has no price: its row shows "--" rather than a loss of its
    // whole cost.
    return std::isfinite(v) && v > 0 ? v : std::nan("");
}

// The raw bytes of the whole header, with the length given explicitly so that zero bytes inside it
// do not cut the key short. Two accounts match only when every byte does.
std::string AccountKey(records::AccountRecord* account)
{
    const TOrderAcct wrapper(account);
    const records::AccountHeader& key = wrapper.GetAccountKey();
    return std::string(reinterpret_cast<const char*>(&key), sizeof key);
}

} // namespace

TFormPosProfit* PosProfitSingle = nullptr;

std::string PosPriceText(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0)
        return "--";
    return Printf("%.*f", decimals, value);
}

// Rounds to whole units and groups by thousands. For -1234567.4 the digits are "-1234567"; without
// the sign, commas go in at 4 and then at 1, giving "-1,234,567". The zero test comes after
// rounding, so 0.4 and -0.4 both show "--".
std::string PosMoneyText(double value)
{
    if (!std::isfinite(value))
        return "--";
    std::string digits = Printf("%.0f", value);
    if (digits == "0" || digits == "-0")
        return "--";
    std::string sign;
    // The sign is taken off first, or "-123" would get its comma right behind the minus.
    if (digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return sign + digits;
}

std::string PosAccountText(records::AccountRecord* account)
{
    TOrderAcct a(account);
    const char type = a.GetAccountType();
    const char* kind = type == 'F' ? "期貨"
        : type == 'M'              ? "證期"
        : type == 'S'              ? "國外"
        : type == 'T'              ? "證券"
                                   : " -- ";
    return Printf("(%s)%s-%s %s", kind, a.GetBranchCode().c_str(), a.GetAccountNo().c_str(),
                  plat::Cp950ToUtf8(a.GetHolderName().bytes).c_str());
}

// Builds and wires the controls without touching the engine; whatever needs the engine waits for
// MDIChildCreate, which OnCreate runs.
TFormPosProfit::TFormPosProfit(TComponent* owner) : TMDIChild(owner)
{
    SetName("FormPosProfit");
    SetCaption(captionBase_);
    resize(800, 452);
    setMinimumSize(670, 400);
    QFont font("細明體");
    font.setPixelSize(13);
    setFont(font);
    // Fills the control members through the pointers in ControlRows, so it has to come before the
    // lines below that use them.
    formbuilder::Build(
        this, "FormPosProfit", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("ComboBoxAccountChange", &F::ComboBoxAccountChange),
                              formbuilder::Handler("Splitter1Moved", &F::Splitter1Moved),
                              formbuilder::Handler("ButtonFlushSettingClick", &F::ButtonFlushSettingClick),
                              formbuilder::Handler("ButtonTradeFeeClick", &F::ButtonTradeFeeClick),
                              formbuilder::Handler("ButtonRequestReserveClick", &F::ButtonRequestReserveClick),
                              formbuilder::Handler("SpBtnFavorClick", &F::SpBtnFavorClick),
                              formbuilder::Handler("SpBtnAllClick", &F::SpBtnAllClick)));
    QFont bold = font;
    bold.setBold(true);
    PanelProfit->setFont(bold);
    PanelClose->setFont(bold);
    SpBtnFavor->setCheckable(true);
    SpBtnAll->setCheckable(true);
    SpBtnFavor->SetDown(true);
    PopupMenu1 = new QMenu(this);
    MenuItemSelAll = PopupMenu1->addAction("全部選取");
    MenuItemCancelAll = PopupMenu1->addAction("全部取消");
    QObject::connect(MenuItemSelAll, &QAction::triggered, this, [this] { MenuItemSelAllClick(); });
    QObject::connect(MenuItemCancelAll, &QAction::triggered, this, [this] { MenuItemCancelAllClick(); });
    // Both grids share these two callbacks; GetAlignment and GetCellColor tell them apart by
    // comparing the grid pointer with GridProfit.
    for (TAdvStringGrid* grid : {static_cast<TAdvStringGrid*>(GridProfit), static_cast<TAdvStringGrid*>(GridClose)}) {
        grid->OnGetAlignment = [this](TAdvStringGrid* g, int r, int c, TAlignment& h, TVAlignment& v) {
            GetAlignment(g, r, c, h, v);
        };
        grid->OnGetCellColor = [this](TAdvStringGrid* g, int r, int c, TGridDrawState, TCellBrush& b, TCellFont& f) {
            GetCellColor(g, r, c, b, f);
        };
    }
    // Mind the argument order: the click event passes row then column, the button event column
    // then row.
    GridProfit->OnClickCell = [this](TAdvStringGrid* g, int r, int c) { GridProfitClickCell(g, r, c); };
    GridProfit->OnButtonClick = [this](TAdvStringGrid* g, int c, int r) { GridProfitButtonClick(g, c, r); };
    // For the debug output: where the stop-loss header lies once the grid scrolls to it.
    QObject::connect(GridProfit->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { TraceLossHeader(); });
    // Takes the text to edit and hands the answer back in the same string. On cancel it returns
    // false and the string may already be overwritten, so a caller must test the result before
    // using the text. As a replaceable member it lets another input source stand in for the
    // dialog.
    FeeInput = [this](std::string& text) {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, kSetupCaption, "請輸入手續費（％）：", QLineEdit::Normal,
                                                     QString::fromStdString(text), &ok);
        text = answer.toStdString();
        return ok;
    };
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnResize = [this] { MDIChildResize(); };
    // Closing frees this window, unlike the setup dialog, which only hides.
    OnClose = [](TCloseAction& action) { action = caFree; };
}

// Covers a window that is deleted without OnDestroy having run; destroyed_ keeps the teardown from
// happening twice.
TFormPosProfit::~TFormPosProfit()
{
    if (!destroyed_)
        MDIChildDestroy();
}

// The form is registered under its handle before the book is asked for under the same handle.
// ReloadAccounts comes last because it can go on to fill the grids, which takes both the book and
// the engine's colours.
void TFormPosProfit::MDIChildCreate()
{
    engine_ = intradaybook::Engine();
    engine_->AddForm(Handle());
    book_ = engine_->GetBook(Handle());
    // The bottom panel's share of the window height; the built sizes, 152 of 452, give about 0.34.
    // MDIChildResize multiplies it back.
    ratio_ = height() > 0 ? double(PanelBottom->Height()) / height() : 0.3;
    const TGridColors& c = engine_->Colors();
    PanelProfit->SetColor(c.Panel);
    PanelClose->SetColor(c.Panel);
    GridProfit->SetColor(c.Grid);
    GridClose->SetColor(c.Grid);
    ButtonFlushSetting->SetHint(StopParamHint());
    ButtonTradeFee->SetHint(TradeFeeHint());
    ReloadAccounts();
}

void TFormPosProfit::MDIChildDestroy()
{
    if (destroyed_)
        return;
    // Set before the work starts, so a second call, from the destructor for instance, returns at
    // once.
    destroyed_ = true;
    if (PosProfitSingle == this)
        PosProfitSingle = nullptr;
    if (!engine_)
        return;
    // Done while the book still exists, because the change handler tells the book to drop its
    // account and redraws the grids from it.
    ClearAccounts();
    engine_->FreeBook(book_);
    // Later calls that test book_, such as OnQuote and RowObject, then do nothing instead of
    // reaching the freed book.
    book_ = nullptr;
    engine_->RemoveForm(Handle());
    // Has to happen before Qt deletes this window's children, since the setup dialog may be one of
    // them.
    FormFlushSetupForgetOwner(this);
}

// Keeps the split in proportion: with a ratio of 0.25, a height of 600 gives the lower panel 150.
// The result is cut down to a whole pixel, and ratio_ itself stays as it is, so repeated resizing
// does not make it drift.
void TFormPosProfit::MDIChildResize()
{
    if (PanelBottom && height() > 0)
        PanelBottom->SetHeight(static_cast<int>(height() * ratio_));
}

// The reverse of MDIChildResize: a drag of the splitter turns the panel's new height into the
// ratio that later resizes keep.
void TFormPosProfit::Splitter1Moved(TComponent*)
{
    if (PanelBottom && height() > 0)
        ratio_ = double(PanelBottom->Height()) / height();
}

std::string TFormPosProfit::StopParamHint() const
{
    const TStopPercents& p = engine_->Param().Percents();
    return Printf("停利價 1：%d ％\n停利價 2：%d ％\n停利執行價：%d ％\n停損價 1：%d ％\n停損價 2：%d ％", p.Profit1,
                  p.Profit2, p.Execute, p.Loss1, p.Loss2);
}

// The rate is kept as a fraction of the traded money and shown as a percentage: 0.001425 reads
// "0.1425".
std::string TFormPosProfit::TradeFeeHint() const
{
    return Printf("手續費：%.4f ％", engine_->Param().TradeFee() * 100);
}

// ---- accounts ----

void TFormPosProfit::ClearAccounts()
{
    ComboBoxAccount->Clear();
    ComboBoxAccount->SetItemIndex(-1);
    // Called by hand so that account_, the book and the caption follow the emptied box.
    ComboBoxAccountChange(nullptr);
}

// Picks the selection in order of preference: the account named by a saved key, the one selected
// before, then the first in the list. With an empty list the index stays -1, no selection.
void TFormPosProfit::ReloadAccounts()
{
    if (!engine_)
        return;
    // Read before the box is cleared, so that a change of selection during the rebuild cannot lose
    // it.
    records::AccountRecord* remembered = account_;
    ComboBoxAccount->Clear();
    for (records::AccountRecord* a : engine_->Accounts())
        ComboBoxAccount->AddItem(PosAccountText(a), a);
    int index = -1;
    if (!pendingKey_.empty()) {
        for (int i = 0; i < ComboBoxAccount->ItemCount(); ++i)
            if (AccountKey(static_cast<records::AccountRecord*>(ComboBoxAccount->ItemObject(i))) == pendingKey_)
                index = i;
        // The saved key counts for one reload; after that the current selection is what gets
        // carried over.
        pendingKey_.clear();
    }
    if (index < 0 && ComboBoxAccount->ItemCount() > 0) {
        // The former account is found by record pointer, not by its text, so a changed holder name
        // does not lose the selection.
        index = ComboBoxAccount->IndexOfObject(remembered);
        if (index < 0)
            index = 0;
    }
    ComboBoxAccount->SetItemIndex(index);
    ComboBoxAccountChange(nullptr);
}

// Does nothing when the account is unchanged and the book already has it. Both are tested, because
// a book that has not been told the account yet still needs SetAccount even if account_ matches.
void TFormPosProfit::ComboBoxAccountChange(TComponent*)
{
    auto* now = static_cast<records::AccountRecord*>(ComboBoxAccount->SelectedObject());
    if (now == account_ && book_ && book_->Account() == now)
        return;
    account_ = now;
    // The book must have the account before RefreshGrids reads its rows.
    if (book_)
        book_->SetAccount(now);
    UpdateCaption();
    RefreshGrids();
}

void TFormPosProfit::UpdateCaption()
{
    SetCaption(account_ ? captionBase_ + " - " + PosAccountText(account_) : captionBase_);
}

// ---- grids ----

int TFormPosProfit::ColumnOf(int id) const
{
    // Gives -1 for a column the present view does not show. Callers test for that and skip the
    // cell, so they can name ids without knowing which view is on.
    const auto it = std::find(openIds_.begin(), openIds_.end(), id);
    return it == openIds_.end() ? -1 : static_cast<int>(it - openIds_.begin());
}

int TFormPosProfit::ClosedColumnOf(int id) const
{
    const auto it = std::find(closedIds_.begin(), closedIds_.end(), id);
    return it == closedIds_.end() ? -1 : static_cast<int>(it - closedIds_.begin());
}

// Row 0 is the header, so grid row 1 is OpenRows()[0]. The footer and the blank row of an empty
// grid give null. Loops use that as their end: with three positions, rows 1 to 3 give an object
// and row 4 stops them.
TRsvProfit* TFormPosProfit::RowObject(int row) const
{
    if (!book_ || row < 1 || row > static_cast<int>(book_->OpenRows().size()))
        return nullptr;
    return book_->OpenRows()[static_cast<std::size_t>(row - 1)].get();
}

// The way back from an entry to its grid row, by pointer identity and without reading through the
// pointer it is given. An entry that is not in this book gives -1, and callers act only on rows
// above 0.
int TFormPosProfit::RowOf(const TStopEntry* entry) const
{
    if (!book_ || !entry)
        return -1;
    const auto& rows = book_->OpenRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->Entry == entry)
            return static_cast<int>(i) + 1;
    return -1;
}

void TFormPosProfit::RefreshGrids()
{
    // Painting is held back on both grids, so the half-built state between clearing and refilling
    // never shows.
    GridProfit->setUpdatesEnabled(false);
    GridClose->setUpdatesEnabled(false);
    BuildColumns();
    FillRows();
    // The footer's merged text is left out: it spans every column.
    for (TAdvStringGrid* grid : {static_cast<TAdvStringGrid*>(GridProfit), static_cast<TAdvStringGrid*>(GridClose)})
        for (int c = 0; c < grid->ColCount(); ++c) {
            // FitColumn can only widen, so each column first goes back to 24; otherwise a width
            // once needed by a long text would stay.
            grid->SetColWidths(c, 24);
            FitColumn(grid, c);
        }
    // Switched on again before the test for a book, or a window without one would keep frozen
    // grids.
    GridProfit->setUpdatesEnabled(true);
    GridClose->setUpdatesEnabled(true);
    if (!book_)
        return;
    // For the debug output: the rows, each part's symbol, side, shares and cost, then the prices its
    // row shows (buy, sell and real-time price, where those columns are shown).
    std::string trace = "[IntradayBook] rows " + std::to_string(book_->OpenRows().size()) + " open, " +
        std::to_string(book_->ClosedRows().size()) + " closed";
    for (std::size_t i = 0; i < book_->OpenRows().size(); ++i) {
        const TStopEntry* e = book_->OpenRows()[i]->Entry;
        if (!e)
            continue;
        trace += Printf(" | %s %c %u %.*f", records::FieldString(e->SymbolKey.sno).c_str(), e->Key.Side, e->Quantity,
                        static_cast<int>(e->Decimals), e->IsLong() ? e->BuyPrice : e->SellPrice);
        // Columns hidden in the present view are left out of the trace, and the row test keeps the
        // read inside the grid.
        for (const int id : {pcBuyPrice, pcSellPrice, pcLast})
            if (const int col = ColumnOf(id); col >= 0 && static_cast<int>(i) + 1 < GridProfit->RowCount())
                trace += " " + HeaderText(id) + "=" + GridProfit->Cells(col, static_cast<int>(i) + 1);
    }
    OutputDebugString(trace.c_str());
    TraceLossHeader();
}

void TFormPosProfit::TraceLossHeader()
{
    // Only where the header cell shows.
    const int col = ColumnOf(pcLossCheck);
    // A hidden column gets an empty rectangle, which the width test below turns into an early
    // return.
    const TRect r = col >= 0 ? GridProfit->CellRect(col, 0) : TRect{};
    if (r.Right <= r.Left)
        return;
    // The middle of the header cell, in window coordinates: edges at 700 and 760 give 730 plus the
    // grid's own offset in the window. The next test drops it if it lies at or beyond the right
    // edge of the viewport.
    const QPoint at = GridProfit->mapTo(GridProfit->window(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    if (at.x() >= GridProfit->mapTo(GridProfit->window(), QPoint(GridProfit->viewport()->width(), 0)).x())
        return;
    OutputDebugString(Printf("[IntradayBook] loss header %d,%d", at.x(), at.y()).c_str());
}

// Lays out both grids for the present view and row counts and writes the headings; FillRows puts
// in the data afterwards. It reads colours from engine_, so that must be set.
void TFormPosProfit::BuildColumns()
{
    openIds_ = ExpandIds(whole_ ? WholeIds() : kFavorIds);
    closedIds_ = kClosedIds;
    const std::size_t open = book_ ? book_->OpenRows().size() : 0;
    const std::size_t closed = book_ ? book_->ClosedRows().size() : 0;
    // One and a half times the font height, but at least 18: a height of 13 gives 19.5, rounded to
    // 20.
    const int rowHeight = std::max(18, static_cast<int>(std::lround(QFontMetrics(font()).height() * 1.5)));
    const auto prepare = [&](TAdvStringGrid* grid, const std::vector<int>& ids, std::size_t rows) {
        grid->ClearCells();
        grid->SetColCount(static_cast<int>(ids.size()));
        // Header and footer add two rows, and an empty list still gets one blank row: 0 positions
        // make 3 rows, 5 make 7.
        grid->SetRowCount(static_cast<int>(std::max<std::size_t>(rows, 1)) + 2);
        grid->SetFixedRows(1);
        grid->SetFixedFooters(1);
        grid->SetFixedCols(0);
        grid->SetDefaultRowHeight(rowHeight);
        grid->SetFixedColor(engine_->Colors().FixedBack);
        grid->setFont(font());
        for (std::size_t c = 0; c < ids.size(); ++c) {
            const int id = ids[c];
            // The id itself is stored in the pointer-sized slot. It is a number, not an address,
            // and must not be dereferenced.
            grid->SetObjects(static_cast<int>(c), 0, reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
            const bool editable = id == pcForced || id == pcProfitCheck || id == pcLossCheck;
            grid->SetColumnReadOnly(static_cast<int>(c), !editable);
        }
        // Joins the last row into one cell across the grid, which is why the footer writers put
        // their whole text into column 0.
        grid->MergeCells(0, grid->RowCount() - 1, grid->ColCount(), 1);
    };
    prepare(GridProfit, openIds_, open);
    for (std::size_t c = 0; c < openIds_.size(); ++c) {
        const int id = openIds_[c];
        // The select-all columns' header is their button: a click on it runs the button.
        GridProfit->SetCells(static_cast<int>(c), 0,
                             id == pcProfitCheck || id == pcLossCheck ? "全選" : HeaderText(id));
    }
    prepare(GridClose, closedIds_, closed);
    for (std::size_t c = 0; c < closedIds_.size(); ++c) {
        const int id = closedIds_[c];
        GridClose->SetCells(static_cast<int>(c), 0, id >= 0 && id <= 15 ? HeaderText(id) : "--");
    }
}

// Serves both grids. Costs and levels come from the entry, while row number, profit and ratio come
// from the row object, so those must be up to date before a call.
std::string TFormPosProfit::CellText(int id, TRsvProfit* r) const
{
    const TStopEntry& e = *r->Entry;
    const int d = e.Decimals;
    switch (id) {
    case pcRowNo:
        return std::to_string(r->RowNumber);
    case pcCode:
        return records::FieldString(e.SymbolKey.sno);
    case pcName:
        return plat::Cp950ToUtf8(records::FieldString(e.Name));
    case pcSide:
        return e.IsLong() ? "多" : "空";
    case pcDay:
        return e.Key.Today ? "今" : "昨";
    case pcLots:
        // Shares are shown in trading units: 3000 with a unit of 1000 reads 3. A unit of 0 shows
        // the plain quantity and avoids a division by zero.
        return std::to_string(e.Unit ? e.Quantity / e.Unit : e.Quantity);
    case pcBuyPrice:
        return PosPriceText(e.BuyPrice, d);
    case pcBuyFee:
        return PosMoneyText(e.BuyFee);
    case pcBuyAmount:
        return PosMoneyText(e.BuyAmount);
    case pcSellPrice:
        return PosPriceText(e.SellPrice, d);
    case pcSellFee:
        return PosMoneyText(e.SellFee);
    case pcSellAmount:
        return PosMoneyText(e.SellAmount);
    case pcTax:
        return PosMoneyText(e.Tax);
    case pcProfit:
        return PosMoneyText(r->Profit);
    case pcRatio:
        return std::isfinite(r->Ratio) && r->Ratio != 0 ? Printf("%.2f", r->Ratio) : "--";
    case pcLast: {
        std::string text;
        LastPrice(e.QuoteRecord, text);
        return text;
    }
    case pcProfit1:
        return PosPriceText(e.ProfitLevel1, d);
    case pcProfit2:
        return PosPriceText(e.ProfitLevel2, d);
    case pcExecute:
        return PosPriceText(e.ExecutePrice, d);
    case pcLoss1:
        return PosPriceText(e.LossLevel1, d);
    case pcLoss2:
        return PosPriceText(e.LossLevel2, d);
    case pcForced:
    case pcProfitCheck:
    case pcLossCheck:
        // No text: FillOpenRow puts check boxes into these cells.
        return "";
    case pcStatus:
        return StatusText(e.Status);
    default:
        return "  ";
    }
}

void TFormPosProfit::WriteOpenCell(int row, int id, TRsvProfit* r)
{
    const int col = ColumnOf(id);
    if (col < 0)
        return;
    GridProfit->SetCells(col, row, CellText(id, r));
}

void TFormPosProfit::SetCheck(int row, int id, bool on)
{
    const int col = ColumnOf(id);
    if (col >= 0)
        GridProfit->SetCheckBoxState(col, row, on);
}

// Writes one position's cells and sets up its check boxes. Its entry must not be null.
void TFormPosProfit::FillOpenRow(int row, TRsvProfit* r)
{
    std::string text;
    // The price goes in before any cell is written, because CellText reads the profit and ratio
    // that belong to it.
    r->SetPrice(LastPrice(r->Entry->QuoteRecord, text));
    GridProfit->SetObjects(0, row, r);
    for (int id : openIds_)
        WriteOpenCell(row, id, r);
    const TStopEntry& e = *r->Entry;
    if (const int c = ColumnOf(pcProfitCheck); c >= 0) {
        // The old box goes first. A position whose first profit level is 0 then has none, so
        // clicks and select-all pass it over; the loss column below works the same way.
        GridProfit->RemoveCheckBox(c, row);
        if (e.ProfitLevel1 != 0)
            GridProfit->AddCheckBox(c, row, e.ProfitWatch != 0);
    }
    if (const int c = ColumnOf(pcLossCheck); c >= 0) {
        GridProfit->RemoveCheckBox(c, row);
        if (e.LossLevel1 != 0)
            GridProfit->AddCheckBox(c, row, e.LossWatch != 0);
    }
    if (const int c = ColumnOf(pcForced); c >= 0)
        GridProfit->AddCheckBox(c, row, e.ForcedClose != 0);
}

// Sums all open rows on each call instead of adding up differences, so repeated quotes cannot
// build up an error. Needs a book; its callers test for one.
void TFormPosProfit::WriteOpenFooter()
{
    const auto& rows = book_->OpenRows();
    GridProfit->SetCells(0, GridProfit->RowCount() - 1,
                         "買價金 " + PosMoneyText(TDayTradeProfit::SumBuyAmount(rows)) + "    賣價金 " +
                             PosMoneyText(TDayTradeProfit::SumSellAmount(rows)) + "    盈虧 " +
                             PosMoneyText(TDayTradeProfit::SumProfit(rows)));
}

void TFormPosProfit::WriteClosedFooter()
{
    const auto& rows = book_->ClosedRows();
    GridClose->SetCells(0, GridClose->RowCount() - 1,
                        "買價金 " + PosMoneyText(TDayTradeProfit::SumBuyAmount(rows)) + "    賣價金 " +
                            PosMoneyText(TDayTradeProfit::SumSellAmount(rows)) + "    盈虧 " +
                            PosMoneyText(TDayTradeProfit::SumProfit(rows)));
}

void TFormPosProfit::FillRows()
{
    if (!book_)
        return;
    // While this is set, GridProfitClickCell ignores clicks on position rows, so filling the grid
    // cannot switch a watch.
    filling_ = true;
    const auto& open = book_->OpenRows();
    for (std::size_t i = 0; i < open.size(); ++i) {
        // Numbered before FillOpenRow, which prints the number through CellText.
        open[i]->RowNumber = static_cast<std::int32_t>(i) + 1;
        FillOpenRow(static_cast<int>(i) + 1, open[i].get());
    }
    WriteOpenFooter();
    const auto& closed = book_->ClosedRows();
    for (std::size_t i = 0; i < closed.size(); ++i) {
        // Closed rows get no SetPrice: they are written with the figures they already hold.
        TRsvProfit* r = closed[i].get();
        r->RowNumber = static_cast<std::int32_t>(i) + 1;
        GridClose->SetObjects(0, static_cast<int>(i) + 1, r);
        for (std::size_t c = 0; c < closedIds_.size(); ++c)
            GridClose->SetCells(static_cast<int>(c), static_cast<int>(i) + 1, CellText(closedIds_[c], r));
    }
    WriteClosedFooter();
    filling_ = false;
}

// Widens a column to its longest text and never narrows it, so columns do not jump about as prices
// change. The last row is left out because its merged text is far wider than one column. Text 50
// wide with a margin of 4 needs 50 + 8 + 2 = 60. A column of -1, from ColumnOf, is ignored.
void TFormPosProfit::FitColumn(TAdvStringGrid* grid, int col)
{
    if (col < 0)
        return;
    int width = 0;
    for (int r = 0; r < grid->RowCount() - 1; ++r)
        width = std::max(width, grid->TextWidth(grid->Cells(col, r)) + 2 * grid->CellMargin() + 2);
    if (width > grid->ColWidths(col))
        grid->SetColWidths(col, width);
}

// Updates the cells that depend on a symbol's price without rebuilding the grid. The loop does not
// stop at the first hit, since several positions can share one symbol.
void TFormPosProfit::OnQuote(records::TQuoteSymbolRecord* record)
{
    if (!book_)
        return;
    std::string text;
    const double price = LastPrice(record, text);
    const auto& rows = book_->OpenRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TRsvProfit* r = rows[i].get();
        if (r->Entry->QuoteRecord != record)
            continue;
        r->SetPrice(price);
        const int row = static_cast<int>(i) + 1;
        // Only the side still to be traded moves with the price. A long position gets a new sell
        // price, fee, amount and tax; a short one gets a new buy price, fee and amount. The other
        // side is its cost and stays.
        const std::vector<int> ids = r->Entry->IsLong()
            ? std::vector<int>{pcSellPrice, pcLast, pcSellFee, pcSellAmount, pcTax, pcProfit, pcRatio}
            : std::vector<int>{pcBuyPrice, pcLast, pcBuyFee, pcBuyAmount, pcProfit, pcRatio};
        for (int id : ids) {
            WriteOpenCell(row, id, r);
            FitColumn(GridProfit, ColumnOf(id));
        }
    }
    WriteOpenFooter();
}

// Brings the check boxes in line after a switch was changed elsewhere. A window ignores its own
// changes, whose boxes it has already set; a sender of 0 belongs to no window and is applied. A
// null entry means that all rows may have changed.
void TFormPosProfit::OnSwitches(WPARAM sender, TStopEntry* entry)
{
    if (reinterpret_cast<HWND>(sender) == Handle() && sender != 0)
        return;
    const auto apply = [this](int row, TRsvProfit* r) {
        SetCheck(row, pcForced, r->Entry->ForcedClose != 0);
        SetCheck(row, pcProfitCheck, r->Entry->ProfitWatch != 0);
        SetCheck(row, pcLossCheck, r->Entry->LossWatch != 0);
    };
    if (!entry) {
        // Each row is looked up afresh, and the loop ends at the first row without a position.
        for (int row = 1; RowObject(row); ++row)
            apply(row, RowObject(row));
        return;
    }
    if (const int row = RowOf(entry); row > 0)
        apply(row, RowObject(row));
}

// Receives the engine's notices. What lParam points to depends on the message: a quote record, an
// account record or a stop entry.
LRESULT TFormPosProfit::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Cast for every message but meaningful only in the cases that use entry. There it goes to
    // RowOf, which merely compares it, so an entry from another account's book is skipped.
    auto* entry = reinterpret_cast<TStopEntry*>(lParam);
    switch (msg) {
    case WM_DTP_QUOTE:
        OnQuote(reinterpret_cast<records::TQuoteSymbolRecord*>(lParam));
        return 0;
    case WM_DTP_ACCOUNTS:
        ReloadAccounts();
        return 0;
    case WM_DTP_RESERVE:
        // A notice about another account leaves this window's grids alone.
        if (reinterpret_cast<records::AccountRecord*>(lParam) == account_)
            RefreshGrids();
        return 0;
    case WM_DTP_LEVELS:
        if (const int row = RowOf(entry); row > 0)
            for (int id : {pcProfit1, pcLoss1, pcProfit2, pcExecute, pcLoss2}) {
                WriteOpenCell(row, id, RowObject(row));
                FitColumn(GridProfit, ColumnOf(id));
            }
        return 0;
    case WM_DTP_STOPPARAM:
        ButtonFlushSetting->SetHint(StopParamHint());
        return 0;
    case WM_DTP_TRADEFEE: {
        ButtonTradeFee->SetHint(TradeFeeHint());
        // Fees go into the amounts and profit of many rows, so the whole view is rebuilt rather
        // than single cells.
        RefreshGrids();
        return 0;
    }
    case WM_DTP_SWITCHES:
        OnSwitches(wParam, entry);
        return 0;
    case WM_DTP_PROFIT:
        if (const int row = RowOf(entry); row > 0) {
            // A touched price or a new execute price may be wider than the cell was.
            for (int id : {pcProfit1, pcProfit2, pcExecute, pcStatus}) {
                WriteOpenCell(row, id, RowObject(row));
                FitColumn(GridProfit, ColumnOf(id));
            }
        }
        return 0;
    case WM_DTP_CLOSERESULT:
        // The message only announces the result; the text itself is fetched from the engine.
        if (engine_)
            LabelCloseResult->SetCaption(engine_->LastCloseError());
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// ---- cells, switches and buttons ----

void TFormPosProfit::GetAlignment(TAdvStringGrid* grid, int row, int col, TAlignment& h, TVAlignment& v)
{
    v = vtaCenter;
    if (row == 0) {
        h = taCenter;
        return;
    }
    // The footer is one merged cell holding a sentence, so it reads from the left whatever column
    // is asked for.
    if (row == grid->RowCount() - 1) {
        h = taLeftJustify;
        return;
    }
    const std::vector<int>& ids = grid == GridProfit ? openIds_ : closedIds_;
    // An index outside the list becomes -1, which matches no special case and ends up
    // right-justified like the figures.
    const int id = col >= 0 && col < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(col)] : -1;
    if ((id >= 0 && id <= 4) || id == pcForced || id == pcProfitCheck || id == pcLossCheck)
        h = taCenter;
    else if (id == pcStatus)
        h = taLeftJustify;
    else
        h = taRightJustify;
}

// Sets the header colours, then striped rows, then silver for a level the price has passed. The
// footer and blank rows have no row object and keep the stripe.
void TFormPosProfit::GetCellColor(TAdvStringGrid* grid, int row, int col, TCellBrush& brush, TCellFont& font)
{
    if (!engine_)
        return;
    const TGridColors& c = engine_->Colors();
    if (row == 0) {
        font.Color = c.FixedText;
        brush.Color = c.FixedBack;
        return;
    }
    font.Color = c.Text;
    brush.Color = row % 2 ? c.OddBack : c.EvenBack;
    if (grid != GridProfit || col < 0 || col >= static_cast<int>(openIds_.size()))
        return;
    TRsvProfit* r = RowObject(row);
    // Without a price no level can count as passed.
    if (!r || !std::isfinite(r->Price))
        return;
    const TStopEntry& e = *r->Entry;
    const int id = openIds_[static_cast<std::size_t>(col)];
    const bool isLong = e.IsLong();
    // Long and short mirror each other. A long position with a profit level of 105 turns silver at
    // 105.5, a short one with 95 at 94.5; the loss test swaps the directions. A price exactly on
    // the level is not beyond it, and a level of 0 means none is set.
    const auto beyondProfit = [&](double level) { return level > 0 && (isLong ? r->Price > level : r->Price < level); };
    const auto beyondLoss = [&](double level) { return level > 0 && (isLong ? r->Price < level : r->Price > level); };
    if ((id == pcProfit1 && beyondProfit(e.ProfitLevel1)) || (id == pcProfit2 && beyondProfit(e.ProfitLevel2)) ||
        (id == pcLoss1 && beyondLoss(e.LossLevel1)) || (id == pcLoss2 && beyondLoss(e.LossLevel2)))
        brush.Color = clSilver;
}

// A header click goes on to GridProfitButtonClick, with row and column swapped to suit its
// parameters. On a position row, the state the box now shows is sent to the engine.
void TFormPosProfit::GridProfitClickCell(TAdvStringGrid* grid, int row, int col)
{
    if (row == 0) {
        GridProfitButtonClick(grid, col, row);
        return;
    }
    TRsvProfit* r = RowObject(row);
    if (!r || filling_ || col < 0 || col >= static_cast<int>(openIds_.size()))
        return;
    bool state = false;
    // The result tells whether the cell has a box at all, while state tells whether it is ticked.
    // Ordinary cells end here.
    if (!GridProfit->GetCheckBoxState(col, row, state))
        return;
    const int id = openIds_[static_cast<std::size_t>(col)];
    if (id == pcForced)
        engine_->SetForcedClose(Handle(), r->Entry, state);
    else if (id == pcProfitCheck)
        engine_->SetProfitWatch(Handle(), r->Entry, state);
    else if (id == pcLossCheck)
        engine_->SetLossWatch(Handle(), r->Entry, state);
}

// Switches one row's watch, provided the row has a box in that column. Any id other than
// pcProfitCheck is treated as the loss watch, so callers pass only those two.
void TFormPosProfit::SwitchColumn(int id, int row, bool on)
{
    TRsvProfit* r = RowObject(row);
    const int col = ColumnOf(id);
    bool has = false;
    if (!r || col < 0 || !GridProfit->GetCheckBoxState(col, row, has))
        return;
    if (id == pcProfitCheck)
        engine_->SetProfitWatch(Handle(), r->Entry, on);
    else
        engine_->SetLossWatch(Handle(), r->Entry, on);
    // Set here because OnSwitches skips messages that this window itself caused.
    GridProfit->SetCheckBoxState(col, row, on);
}

// The select-all header. With three boxes, none ticked turns all on, three ticked turns all off,
// and one or two ticked opens the menu to ask which is meant.
void TFormPosProfit::GridProfitButtonClick(TAdvStringGrid*, int col, int row)
{
    if (row != 0 || col < 0 || col >= static_cast<int>(openIds_.size()))
        return;
    const int id = openIds_[static_cast<std::size_t>(col)];
    if (id != pcProfitCheck && id != pcLossCheck)
        return;
    int boxes = 0;
    int ticked = 0;
    for (int r = 1; RowObject(r); ++r) {
        bool state = false;
        // Rows without a box do not count, so positions lacking a level cannot make a fully ticked
        // column look mixed.
        if (GridProfit->GetCheckBoxState(col, r, state)) {
            ++boxes;
            ticked += state ? 1 : 0;
        }
    }
    if (ticked > 0 && ticked < boxes) {
        // popup returns at once, so the column has to be remembered for the menu handlers that run
        // later.
        menuTarget_ = id;
        const TRect rect = GridProfit->CellRect(col, 0);
        PopupMenu1->popup(GridProfit->viewport()->mapToGlobal(QPoint(rect.Left, rect.Bottom)));
        return;
    }
    const bool on = boxes > 0 && ticked == 0;
    for (int r = 1; RowObject(r); ++r)
        SwitchColumn(id, r, on);
}

void TFormPosProfit::MenuItemSelAllClick()
{
    // A menuTarget_ of 0 means that no column has been chosen yet, and the loop does not start.
    for (int r = 1; menuTarget_ && RowObject(r); ++r)
        SwitchColumn(menuTarget_, r, true);
}

void TFormPosProfit::MenuItemCancelAllClick()
{
    for (int r = 1; menuTarget_ && RowObject(r); ++r)
        SwitchColumn(menuTarget_, r, false);
}

void TFormPosProfit::ButtonFlushSettingClick(TComponent*)
{
    // Passing this window makes it the parent of a newly made dialog, which MDIChildDestroy later
    // undoes.
    TFormFlushSetup::ShowFor(this, engine_);
}

// Asks for the fee as a percentage and stores it as a fraction: "0.1425" becomes 0.001425. The
// hint and the grids are brought up to date in the WM_DTP_TRADEFEE case, not here.
void TFormPosProfit::ButtonTradeFeeClick(TComponent*)
{
    std::string text = Printf("%.4f", engine_->Param().TradeFee() * 100);
    if (!FeeInput || !FeeInput(text))
        return;
    char* end = nullptr;
    const double percent = std::strtod(text.c_str(), &end);
    // The box takes a percentage: one that is no number, or no fraction of the traded money,
    // changes nothing.
    if (text.empty() || !end || *end != 0 || !std::isfinite(percent) || percent < 0 || percent >= 100) {
        MessageBox(Handle(), "手續費率輸入錯誤！", kSetupCaption, MB_OK | MB_ICONERROR | MB_TOPMOST);
        return;
    }
    engine_->Param().SetTradeFee(percent * 0.01);
}

void TFormPosProfit::ButtonRequestReserveClick(TComponent*)
{
    // Only sends the request; the grids are redrawn when WM_DTP_RESERVE arrives for this account.
    if (book_)
        book_->RequestReserve();
}

void TFormPosProfit::SpBtnFavorClick(TComponent*)
{
    // Both buttons are set on every click: a checkable button toggles itself, so clicking the
    // active one would otherwise leave neither down. The grids are rebuilt only when the view
    // really changes.
    SpBtnFavor->SetDown(true);
    SpBtnAll->SetDown(false);
    if (whole_) {
        whole_ = false;
        RefreshGrids();
    }
}

void TFormPosProfit::SpBtnAllClick(TComponent*)
{
    SpBtnAll->SetDown(true);
    SpBtnFavor->SetDown(false);
    if (!whole_) {
        whole_ = true;
        RefreshGrids();
    }
}

// ---- launch and saved state ----

void TFormPosProfit::ApplyLaunchParams(TStrings* list, const char*)
{
    captionBase_ = list ? GetParamText(CL_NAME_INDEX, list, "庫存洗價下單") : "庫存洗價下單";
    // An empty caption or the word "None" falls back to the default, so the title and the account
    // text behind it have something to stand on.
    if (captionBase_.empty() || captionBase_ == "None")
        captionBase_ = "庫存洗價下單";
    UpdateCaption();
    Show();
}

// Restores a saved layout; text that cannot be read leaves everything as it was. The ratio is only
// stored here, and MDIChildResize applies it.
void TFormPosProfit::ReadParam(const std::string& text)
{
    const std::optional<TPosProfitParam> p = ReadPosProfitParam(text, ratio_);
    if (!p)
        return;
    ratio_ = p->Ratio;
    // Goes through the click handlers so that the buttons, whole_ and the grids change together.
    if (p->Whole)
        SpBtnAllClick(SpBtnAll);
    else
        SpBtnFavorClick(SpBtnFavor);
    if (!p->AccountKey)
        return;
    // If accounts are already listed, the saved one is selected now and an unknown key keeps the
    // present choice. If the list is still empty, the key waits in pendingKey_ for ReloadAccounts.
    if (ComboBoxAccount->ItemCount() > 0) {
        for (int i = 0; i < ComboBoxAccount->ItemCount(); ++i)
            if (AccountKey(static_cast<records::AccountRecord*>(ComboBoxAccount->ItemObject(i))) == *p->AccountKey) {
                ComboBoxAccount->SetItemIndex(i);
                ComboBoxAccountChange(ComboBoxAccount);
            }
    } else {
        pendingKey_ = *p->AccountKey;
    }
}

// Without an account, type 0 and empty codes are written, and the wrapper around the null record
// is not asked for anything.
std::string TFormPosProfit::WriteParam() const
{
    TOrderAcct a(account_);
    return WritePosProfitParam(ratio_, whole_, account_ ? a.GetAccountType() : 0,
                               account_ ? a.GetBranchCode().bytes : "", account_ ? a.GetAccountNo().bytes : "");
}

void TFormPosProfit::ImportParam(TStream* params)
{
    if (!params || params->Size() <= 0)
        return;
    // Reads at most 1048576 bytes (1 << 20), so a huge stream cannot claim memory to match.
    // Reading starts at the beginning wherever the stream stood, and the text is then cut to the
    // count actually read.
    std::string text(static_cast<std::size_t>(std::min<std::int64_t>(params->Size(), 1 << 20)), '\0');
    params->SetPosition(0);
    text.resize(static_cast<std::size_t>(params->Read(text.data(), static_cast<int>(text.size()))));
    ReadParam(text);
}

void TFormPosProfit::ExportParam(TStream* params)
{
    if (!params)
        return;
    // Plain bytes with neither length nor terminator, which is why ImportParam goes by the size of
    // the stream.
    const std::string text = WriteParam();
    params->Write(text.data(), static_cast<int>(text.size()));
}
