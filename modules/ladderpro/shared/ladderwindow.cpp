/*
 * Gives ladder windows their shared behaviour as free functions: account captions and links,
 * notices, position and profit labels, saved state, and the grid's look and pointer handling. The
 * functions keep no state of their own; the symbol holder, the kept handle and the onRows flag
 * belong to the caller. Quote and order link entry points are function pointers that may be
 * unbound, so each is tested before its call. Notices are opened for a symbol, moved by
 * SwitchSymbolQuotes when it changes, and closed with the symbol and account then in force, so
 * that what was registered is what gets closed.
 */
#include "modules/ladderpro/shared/ladderwindow.h"

#include "modules/ladderpro/shared/pointersymbol.h"

#include "modules/ladderpro/shared/positionview.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/message.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QWidget>

#include <limits>

namespace ladder {
namespace {

void SetStaysOnTop(QWidget* window, bool on)
{
    if (!window)
        return;
    // Changing a window flag in Qt hides the window and can move it, so the flag is touched only
    // when it differs, and the geometry is read before the change and put back after.
    if (bool(window->windowFlags() & Qt::WindowStaysOnTopHint) != on) {
        const QRect geometry = window->geometry();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        window->setGeometry(geometry);
    }
    // Both ways show the window, as the window manager's z-order change does.
    window->show();
}

} // namespace

std::string AccountLabelText(records::AccountRecord* account)
{
    TOrderAcct acct;
    acct.Attach(account);
    const char* kind = " -- ";
    switch (acct.GetAccountType()) {
    case 'F':
        kind = "期貨";
        break;
    case 'M':
        kind = "證期";
        break;
    case 'S':
        kind = "國外";
        break;
    case 'T':
        kind = "證券";
        break;
    default:
        break;
    }
    // The account's texts are the order link's (code page 950); the caption is for a widget.
    const std::string name = plat::Cp950ToUtf8(acct.GetHolderName().bytes);
    std::string text = std::string("(") + kind + ")" + plat::Cp950ToUtf8(acct.GetBranchCode().bytes) + "-" +
        plat::Cp950ToUtf8(acct.GetAccountNo().bytes);
    // The separating space comes with the name, so a caption without a holder's name has no
    // trailing blank.
    if (!name.empty())
        text += " " + name;
    return text;
}

void SetTopMostWindow(QWidget* window)
{
    SetStaysOnTop(window, true);
}

void ClearTopMostWindow(QWidget* window)
{
    SetStaysOnTop(window, false);
}

// Opening and closing run through the same steps, with open choosing one function of each pair. A
// call with the same arguments and open false therefore addresses everything the opening call did.
void SetLadderNotices(HWND handle, bool open, const TPointerSymbol* symbol, records::AccountRecord* account,
                      bool withExchange)
{
    if (!handle)
        return;
    if (withExchange) {
        // An unbound entry point skips just its own step; the ones after it still run.
        if (auto* f = open ? pricelink::OpenExchInfo : pricelink::CloseExchInfo)
            f(handle);
        if (auto* f = open ? pricelink::OpenUtilityStatus : pricelink::CloseUtilityStatus)
            f(handle);
    }
    // Only the quote record is passed on, yet the order record must be there too, so a symbol
    // known to just one of the two links gets no quotes here.
    if (symbol && symbol->HasBothRecords()) {
        if (auto* f = open ? pricelink::RegisterSymbol : pricelink::CloseSymbol)
            f(handle, symbol->QuoteRecord);
        if (auto* f = open ? pricelink::RegisterBidAsk : pricelink::CloseBidAsk)
            f(handle, symbol->QuoteRecord);
    }
    if (auto* f = open ? brokerlink::OpenOrderReport : brokerlink::CloseOrderReport)
        f(handle);
    if (account && brokerlink::QueryReserveWhenRecvMatch)
        brokerlink::QueryReserveWhenRecvMatch(0, account, open);
}

// Sets both the order and the fill switch for the account, whereas SetLadderNotices sets only the
// one for fills.
void FollowAccountReserves(records::AccountRecord* account, bool on)
{
    if (!account)
        return;
    if (brokerlink::QueryReserveWhenRecvOrder)
        brokerlink::QueryReserveWhenRecvOrder(0, account, on);
    if (brokerlink::QueryReserveWhenRecvMatch)
        brokerlink::QueryReserveWhenRecvMatch(0, account, on);
}

void OpenLadderNotices(HWND& kept, HWND handle, const TPointerSymbol* symbol, records::AccountRecord* account,
                       bool withExchange)
{
    if (!handle)
        return;
    // The handle is kept before anything is registered, so code reached during registration
    // already finds it. A null handle leaves the kept one as it was.
    kept = handle;
    SetLadderNotices(handle, true, symbol, account, withExchange);
}

void CloseLadderNotices(HWND& kept, HWND handle, const TPointerSymbol* symbol, records::AccountRecord* account,
                        bool withExchange)
{
    SetLadderNotices(handle, false, symbol, account, withExchange);
    // Closing a handle other than the kept one leaves that one in place: with 5 kept, closing 7
    // does not forget 5.
    if (handle && handle == kept)
        kept = 0;
}

// The order matters: Assign overwrites the quote record, so the old one must be closed before it
// and the new one registered after it. Without a handle the symbol still switches, but nothing is
// registered.
void SwitchSymbolQuotes(HWND noticeHandle, TPointerSymbol& symbol, const TPointerSymbol& next)
{
    if (noticeHandle && symbol.HasBothRecords()) {
        if (pricelink::CloseSymbol)
            pricelink::CloseSymbol(noticeHandle, symbol.QuoteRecord);
        if (pricelink::CloseBidAsk)
            pricelink::CloseBidAsk(noticeHandle, symbol.QuoteRecord);
    }
    symbol.Assign(next);
    if (noticeHandle && symbol.HasBothRecords()) {
        if (pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(noticeHandle, symbol.QuoteRecord);
        if (pricelink::RegisterBidAsk)
            pricelink::RegisterBidAsk(noticeHandle, symbol.QuoteRecord);
    }
}

std::vector<records::AccountRecord*> ListOrderAccounts()
{
    std::vector<records::AccountRecord*> all;
    // The lambda captures nothing, so that it can serve as a plain callback; the vector reaches it
    // through the data pointer. The vector is local, so the callbacks must come before
    // ListOrderAccount returns. Null items are left out.
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(
            [](void* item, void* data) {
                if (item)
                    static_cast<std::vector<records::AccountRecord*>*>(data)->push_back(
                        static_cast<records::AccountRecord*>(item));
            },
            &all);
    return all;
}

void BroadcastAccount(TSyncCtrl* sync, records::AccountRecord* account)
{
    if (!sync)
        return;
    // Earlier data is cleared first, so the broadcast carries the account item alone.
    // LinkedAccount is the reading side and expects this same id and structure.
    sync->ClearData();
    TLadderAccountLink link{0, 0, nullptr, account};
    sync->AddData(VNTR_SYNCLADDERACCOUNT, sizeof link, &link);
    sync->Broadcast();
}

records::AccountRecord* LinkedAccount(const TSyncItem* item)
{
    // The id and size are checked before the cast, because the data is read as a
    // TLadderAccountLink without further checks.
    if (!item || item->Id != VNTR_SYNCLADDERACCOUNT || !item->Data ||
        item->Size < static_cast<std::int32_t>(sizeof(TLadderAccountLink)))
        return nullptr;
    const auto* link = static_cast<const TLadderAccountLink*>(item->Data);
    if (link->AccountPair)
        return TAcctPair(link->AccountPair).GetOrderAccountRecord();
    return link->Account;
}

// Items are matched by record pointer, not by caption, and the first match wins. Without a match
// the box keeps its current choice.
bool ChooseAccountItem(TComboBox* box, records::AccountRecord* account)
{
    if (!box || !account)
        return false;
    for (int i = 0; i < box->ItemCount(); ++i)
        if (box->ItemObject(i) == account) {
            box->SetItemIndex(i);
            return true;
        }
    return false;
}

// The sums are written straight into the holder's stock and futures positions, so
// ShowFloatingProfit should run after this to show the new futures position.
records::ReserveRecord* SummarizeHolderPositions(const std::vector<records::ReserveRecord*>& reserves,
                                                 TPointerSymbol& symbol)
{
    return SummarizeSymbolPositions(reserves, symbol.OrderSymbolRecord != nullptr, symbol.Key.exc,
                                    records::FieldString(symbol.Key.sno), symbol.StockPosition, symbol.FuturesPosition);
}

void ShowFloatingProfit(TLabel* label, TPointerSymbol* symbol)
{
    if (!symbol)
        return;
    // NaN marks a missing reference price, which keeps it apart from a real price of 0. The point
    // value stays 0 without an order record. The label itself must exist; only the symbol may be
    // null.
    double reference = std::numeric_limits<double>::quiet_NaN();
    std::uint32_t pointValue = 0;
    if (TSymbol* quote = symbol->QuoteWrapper(); quote && symbol->QuoteRecord)
        reference = ProfitReference(quote->GetValue(fields::SETTP), quote->GetValue(fields::LAST),
                                    quote->GetValue(fields::PREV));
    if (TOrdSym* order = symbol->OrderWrapper(); order && symbol->OrderSymbolRecord)
        pointValue = TAdvSymInfo(order->GetAdvSymInfoRecord()).GetUnitFactor();
    const TProfitLabel profit =
        FloatingProfitLabel(symbol->HasBothRecords(), symbol->FuturesPosition, pointValue, reference);
    label->SetCaption(profit.Text);
    // Colour 0 means no colour of its own, so it becomes the window text colour rather than being
    // used as a colour value.
    label->SetFontColor(profit.Colour == 0 ? clWindowText : static_cast<TColor>(profit.Colour));
}

std::string SymbolLabelText(const TPointerSymbol& symbol)
{
    TSymbol* quote = symbol.QuoteWrapper();
    if (!quote || !symbol.QuoteRecord)
        return SymbolNameText(nullptr);
    // A name that is empty is still passed on as a name; the null above is used just when there is
    // no quote record.
    const std::string name = plat::Cp950ToUtf8(quote->GetText(fields::NAME).bytes);
    return SymbolNameText(&name);
}

std::int32_t LeftQuantity(const records::EntrustRecord* record)
{
    // The quantity is asked for by report entry, not by record, so the record's Owner must point
    // to its ReportEntry.
    auto* node = record ? static_cast<records::ReportEntry*>(record->Owner) : nullptr;
    return node && brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(node) : 0;
}

bool CentreAtPriceLimit(const TPointerSymbol& symbol, double moved, int direction)
{
    TSymbol* quote = symbol.QuoteWrapper();
    if (symbol.Key.exc != 1 || !quote || !quote->HasPriceLimits())
        return false;
    // With a ceiling of 110, moving up to 110 gives true and to 109.5 false. Only the limit in the
    // direction of the move counts, and direction 0 gives false.
    return (direction > 0 && moved >= quote->GetValue(fields::CEIL)) ||
        (direction < 0 && moved <= quote->GetValue(fields::FLOOR));
}

void ImportWindowState(TStream* params, const std::function<void(TMemIniFile&)>& read)
{
    if (!params)
        return;
    TMemIniFile ini("");
    ini.LoadFromStream(params);
    // The INI object lives only for this call, so read must take its values out and not keep the
    // reference.
    read(ini);
}

void ExportWindowState(TStream* params, const std::function<void(TMemIniFile&)>& write)
{
    if (!params)
        return;
    TMemIniFile ini("");
    write(ini);
    ini.SaveToStream(params);
}

void LeaveKeyToEditBox(const QWidget* window, TWMKey* key, bool* handled)
{
    if (!key || !window)
        return;
    auto* edit = dynamic_cast<TEdit*>(window->focusWidget());
    // The focused box must lie inside this window; otherwise neither the key nor handled is
    // touched.
    if (!edit || !window->isAncestorOf(edit))
        return;
    key->Result = 1;
    if (handled)
        *handled = edit->OnKeyDown != nullptr;
}

// The row count includes header and footer, so 20 rows leave 18 for prices, the range
// PointerOnPriceRows tests. Bold is only ever switched on here; a grid whose font is already bold
// stays bold.
void ShapeLadderGrid(TAdvColumnGrid* grid, const std::vector<TGridColumnItem>& columns, int rows, bool bold)
{
    QFont font = grid->font();
    font.setFamily(QStringLiteral("細明體"));
    font.setPixelSize(16);
    if (bold)
        font.setBold(true);
    grid->setFont(font);
    // The column count is set first so that every index given to SetColumn below exists.
    grid->SetColCount(static_cast<int>(columns.size()));
    grid->SetRowCount(rows);
    grid->SetFixedRows(1);
    grid->SetFixedFooters(1);
    for (std::size_t c = 0; c < columns.size(); ++c)
        grid->SetColumn(static_cast<int>(c), columns[c]);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ScrollLadderByWheel(TAdvStringGrid* grid, std::function<void()> up, std::function<void()> down)
{
    grid->OnMouseWheel = [up = std::move(up), down = std::move(down)](TAdvStringGrid*, int delta, bool& handled) {
        // Only the sign of delta counts, so a turn of 240 moves one step just as 120 does. A delta
        // of 0 is taken too but moves nothing.
        handled = true;
        if (delta > 0)
            up();
        else if (delta < 0)
            down();
    };
}

namespace {

// Event filter that reports left and right presses on the header's viewport. The viewport is its
// QObject parent and deletes it, so nobody else has to keep or free it.
class HeaderPresses : public QObject {
public:
    HeaderPresses(TAdvStringGrid* grid, std::function<void(bool, int, int)> press)
        : QObject(grid->horizontalHeader()->viewport()), grid_(grid), press_(std::move(press))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const Qt::MouseButton button = mouse->button();
            if (button == Qt::LeftButton || button == Qt::RightButton) {
                // The position arrives in the header viewport's coordinates and is mapped to the
                // grid's; mapTo needs the grid to be an ancestor of the watched widget.
                const QPoint p = static_cast<QWidget*>(watched)->mapTo(grid_, mouse->position().toPoint());
                press_(button == Qt::RightButton, p.x(), p.y());
            }
        }
        // The press is passed on after being reported, so the header still handles it as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    TAdvStringGrid* grid_;
    std::function<void(bool, int, int)> press_;
};

} // namespace

// Each call adds another filter, so call it once per grid; a second call would report each press
// twice.
void PressHeaderAsRowZero(TAdvStringGrid* grid, std::function<void(bool right, int x, int y)> press)
{
    QWidget* header = grid->horizontalHeader()->viewport();
    header->installEventFilter(new HeaderPresses(grid, std::move(press)));
}

bool PointerOnPriceRows(const TAdvStringGrid* grid)
{
    // Row 0 is the header and the last row the footer: with 20 rows the test covers 1 to 18. A
    // null grid gives false.
    return grid && grid->PointerOverRows(1, grid->RowCount() - 2);
}

void HoldRowsUnderPointer(TAdvStringGrid* grid, bool& onRows, std::function<void()> follow)
{
    // Both handlers below hold a copy of this lambda but share onRows by reference, so the flag
    // must live as long as the grid can call them.
    const auto followPointer = [grid, &onRows, follow = std::move(follow)] {
        const bool now = PointerOnPriceRows(grid);
        if (onRows && !now) {
            // The flag is cleared before follow runs, because the fill that follow starts reads it
            // and would otherwise still hold the rows. Later moves outside find it false and do
            // not call follow again.
            onRows = false;
            follow();
        }
        onRows = now;
    };
    grid->viewport()->setMouseTracking(true);
    grid->OnMouseMove = [followPointer](TAdvStringGrid*, int, int) { followPointer(); };
    grid->OnMouseLeave = [followPointer](TAdvStringGrid*) { followPointer(); };
}

} // namespace ladder
