#include "modules/ladderpro/shared/ladderwindow.h"

#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderacct.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"

#include <QWidget>

namespace ladder {
namespace {

void SetStaysOnTop(QWidget* window, bool on)
{
    if (!window)
        return;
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

void SetLadderNotices(HWND handle, bool open, const TPointerSymbol* symbol, records::AccountRecord* account,
                      bool withExchange)
{
    if (!handle)
        return;
    if (withExchange) {
        if (auto* f = open ? pricelink::OpenExchInfo : pricelink::CloseExchInfo)
            f(handle);
        if (auto* f = open ? pricelink::OpenUtilityStatus : pricelink::CloseUtilityStatus)
            f(handle);
    }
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

bool PointerOnPriceRows(const TAdvStringGrid* grid)
{
    return grid && grid->PointerOverRows(1, grid->RowCount() - 2);
}

void HoldRowsUnderPointer(TAdvStringGrid* grid, bool& onRows, std::function<void()> follow)
{
    const auto followPointer = [grid, &onRows, follow = std::move(follow)] {
        const bool now = PointerOnPriceRows(grid);
        if (onRows && !now) {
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
