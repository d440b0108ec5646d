// What the ladder sends: a new order at a clicked price or at the market, the deletes of one
// price row's orders one by one, and the batch deletes of one side or both.
#include "modules/quickflip/formfasttrader.h"

#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/moduleframe.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderform.h"
#include "common/records/changerequest.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

} // namespace

void TFormFastTrader::SendOrder(char side, int priceKind, const std::string& priceText, char tradeType,
                                std::int32_t lots)
{
    if (!account_ || !symbol_ || !symbol_->HasBothRecords())
        return;
    std::int32_t quantity = lots;
    if (quantity < 1) {
        const std::string text = EditOrderQty->Text();
        int typed = 0;
        if (!TryStrToInt(text, typed))
            typed = 0;
        // A negative count or one past the quantity box's range is no quantity either: either
        // would send an order the trader never meant.
        if (typed < 1 || typed > kMaxLots) {
            Message(text.empty() ? "請填入下單數量！" : "請填入正確數值格式！");
            EditOrderQty->SelectAll();
            EditOrderQty->SetFocus();
            return;
        }
        quantity = typed;
    }
    std::string error;
    std::string ticketPrice;
    std::string priceType;
    char line[200];
    if (priceKind == 0) {
        if (priceText.empty()) {
            error = "未指定委託價格！";
        } else if (!IsNumber(priceText)) {
            std::snprintf(line, sizeof line, "委託價格錯誤！ (%s)", priceText.c_str());
            error = line;
        } else {
            ticketPrice = " " + priceText;
            priceType = "LMT";
        }
    } else if (priceKind == 1) {
        ticketPrice = "S0";
        priceType = "MKT";
    } else {
        std::snprintf(line, sizeof line, "未指定委託價格！(PriceType : %d)", priceKind);
        error = line;
    }
    if (!error.empty()) {
        Message(error);
        return;
    }
    const TOrderAcct acct(account_);
    TOrderForm ticket;
    ticket.BranchCode = acct.GetBranchCode();
    ticket.AccountNo = acct.GetAccountNo();
    ticket.AccountType = acct.GetAccountType();
    ticket.FunctionCode = 'I';
    ticket.Exchange = static_cast<std::int16_t>(symbol_->Key.exc);
    ticket.SubExchange = static_cast<std::int16_t>(symbol_->Key.sexc);
    ticket.Symbol = records::CodePageText(records::FieldString(symbol_->Key.sno));
    ticket.Side = side;
    ticket.OrderQty = quantity * TradeUnit();
    ticket.CancelQty = 0;
    ticket.Price = records::CodePageText(ticketPrice);
    ticket.PriceType = records::CodePageText(priceType);
    ticket.TradeType = tradeType;
    ticket.ProductClass = 'C';
    ticket.TimeInForce = records::CodePageText("ROD");
    ticket.TradeTypeMark = tradeType == '7' ? 'Y' : 'N';
    ticket.OrderKind1 = 'H';
    ticket.OrderKind2 = 'D';
    if (confirmOrders_) {
        if (!ticketKit_ && !ticketKitDropped_)
            ticketKit_ = std::make_unique<TTicketKitInterface>();
        // The trader asked to see every order first: without the ticket library none leaves.
        if (!ticketKit_ || !ticketkit::CreateGenEntrustForm) {
            Message("找不到委託確認單元件，委託未送出。");
            return;
        }
        if (ticketkit::CreateGenEntrustForm(moduleframe::ModuleApplication(), &ticket) != 1)
            return;
    }
    records::AccountHeader header = acct.GetAccountKey();
    records::TOrderRecord record{};
    if (!ticket.ToOrderRecord(record))
        return;
    records::ReportEntry* entry = nullptr;
    const std::int32_t code = brokerlink::OpenNewOrder ? brokerlink::OpenNewOrder(&header, &record, &entry) : -1;
    Trace(std::string("order ") + side + " " + std::to_string(ticket.OrderQty) + " " + ticketPrice + " " + priceType +
          " sent " + std::to_string(code));
}

void TFormFastTrader::DeleteOrdersAtPrice(char side, TPriceWithReport* row)
{
    if (!row || (side == 'B' ? row->BuyQty : row->SellQty) == 0)
        return;
    // The deletes' reports change the row while it is walked: walk a copy.
    const std::vector<records::EntrustRecord*> orders = row->Reports;
    for (records::EntrustRecord* record : orders) {
        const TEntrust order(record);
        if (order.GetSide() == side)
            DeleteOneOrder(static_cast<records::ReportEntry*>(record->Owner));
    }
}

std::int32_t TFormFastTrader::DeleteOneOrder(records::ReportEntry* report)
{
    if (!report || !brokerlink::GetLeftQuantity)
        return 0;
    const std::int32_t left = brokerlink::GetLeftQuantity(report);
    if (left <= 0)
        return 0;
    TOrderForm ticket(report->Main);
    ticket.FunctionCode = 'D';
    ticket.OrderQty = 0;
    ticket.CancelQty = left;
    records::ChangeRequest request{};
    // A ticket the report could not fill makes an empty request, which deletes nothing: none is
    // sent, and the caller learns that nothing was asked.
    if (!ticket.ToRecoverRecord(request))
        return 0;
    if (brokerlink::RecoverOrder)
        brokerlink::RecoverOrder(report, &request);
    return left;
}

void TFormFastTrader::BatchDeleteSide(char side)
{
    if (!symbol_ || !symbol_->HasBothRecords() || !brokerlink::BatchDeleteOrder)
        return;
    const std::int32_t code = brokerlink::BatchDeleteOrder(account_, symbol_->OrderSymbolRecord, 0, side);
    if (code != 0) {
        char line[80];
        std::snprintf(line, sizeof line, "整批刪單發生錯誤！(%d)", code);
        Message(line);
    }
}

void TFormFastTrader::DeleteAllOrders()
{
    if (!GridQuote || !symbol_ || !symbol_->HasBothRecords())
        return;
    const int footer = GridQuote->RowCount() - 1;
    if (!GridQuote->Objects(0, footer) && !GridQuote->Objects(4, footer))
        return;
    if (!ConfirmDelete() || !brokerlink::BatchDeleteOrder)
        return;
    const std::int32_t code = brokerlink::BatchDeleteOrder(account_, symbol_->OrderSymbolRecord, 0, 0);
    Trace("delete all " + std::to_string(code));
    if (code != 0) {
        char line[80];
        std::snprintf(line, sizeof line, "整批刪單發生錯誤！(%d)", code);
        Message(line);
    }
}

bool TFormFastTrader::ConfirmDelete()
{
    if (!confirmDeletes_)
        return true;
    return MessageBox(Handle(), "是否執行刪單？", captionBase_.c_str(), MB_YESNO | MB_TOPMOST) == IDYES;
}
