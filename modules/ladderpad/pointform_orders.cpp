// Sending orders from the ladder (a row's price, a typed price, at market, closing the
// position), and deleting the own working orders of one price or of one or both sides.
#include "modules/ladderpad/pointform.h"

#include "modules/ladderpad/ladderrules.h"
#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/moduleframe.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/quotes/symbol.h"
#include "common/quotes/tickbeat.h"
#include "common/records/changerequest.h"
#include "common/records/codepagetext.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kPeriodQuestion =
    "您點選的價格非現行交易時段，是否繼續下單委託？\r\n\r\n按\"確定\"繼續下單，按\"取消\"重新委託。";

// The session state of the exchange information of the quote symbol's market, or -1 without one.
int SessionState(records::TQuoteSymbolRecord* quote, std::uint16_t exchange)
{
    TSymbol symbol(quote);
    const records::TSymbolKey& key = symbol.GetKey();
    const std::uint8_t kind = key.sexc == 3 ? 8 : 7;
    records::ExchangeInfoRecord* info =
        brokerlink::FindExchangeInfo(exchange, key.sexc, kind, symbol.GetCommodityCode().bytes);
    // -1 is never equal to 1, so TradingPeriodConfirmed takes missing information as a session
    // that is not open.
    if (!info)
        return -1;
    return TOrderExch(info).GetSessionState();
}

} // namespace

// Returns true when the order may go on: at once for exchanges other than 2 and 12, when no
// warning is due, or when the user answers OK.
bool TPointForm::TradingPeriodConfirmed()
{
    const std::uint16_t exchange = symbol_->Key.exc;
    if (exchange != 2 && exchange != 12)
        return true;
    records::TQuoteSymbolRecord* quote = symbol_->QuoteRecord;
    if (exchange == 2) {
        // The same key under exchange 12 finds the after-hours twin. Where there is none, or the
        // lookup function is absent, the order goes on without a question.
        records::TSymbolKey night = symbol_->Key;
        night.exc = 12;
        quote = pricelink::FindSymbol ? pricelink::FindSymbol(&night) : nullptr;
    }
    if (!quote)
        return true;
    // The symbol's own session first; a regular-hours symbol then asks after the after-hours one.
    bool warn = SessionState(quote, exchange) != 1;
    // For exchange 2 the question comes only when its own session is not in state 1 and that of
    // exchange 12 is. If neither is in state 1, nothing is asked. For exchange 12 itself, any
    // state but 1 asks.
    if (warn && exchange == 2)
        warn = SessionState(quote, 12) == 1;
    if (!warn)
        return true;
    // The application's window owns the box when there is one, otherwise this form does.
    TApplication* app = moduleframe::ModuleApplication();
    return MessageBox(app ? app->Handle() : Handle(), kPeriodQuestion, "下單訊息(M) - 價格錯誤",
                      MB_OKCANCEL | MB_TOPMOST) == IDOK;
}

// The limit is in lots. LotLimitKey picks the setting's name and a default from the product kind,
// and LotLimitValue gets the stored text, empty without bookKeep_, together with that default. The
// caller must have checked symbol_.
std::int32_t TPointForm::QuantityLimit() const
{
    TOrdSym* order = symbol_->OrderWrapper();
    // A side other than 0 marks the symbol as an option.
    const bool option = order && order->GetSide() != 0;
    records::ProductRecord* product = order ? order->GetAdvSymInfoRecord() : nullptr;
    // Without a product record the default of the symbol's kind still holds.
    const ladderpad::TLotLimit limit = ladderpad::LotLimitKey(option, product ? TAdvSymInfo(product).GetVariant() : 0);
    const std::string setting = bookKeep_ ? bookKeep_->GetOrderSetupValues(1, limit.Key) : std::string();
    return ladderpad::LotLimitValue(setting, limit.Default);
}

// Every new order of the form passes through here. The checks run in a fixed order and each one
// ends the call: session, lots, limit, price, then order type and condition. After them the ticket
// is filled, confirmed if wanted, turned into a record and sent. The price is ignored for a market
// order.
void TPointForm::SendOrder(char side, bool market, std::int32_t quantityOverride, const std::string& price)
{
    if (!account_ || !symbol_ || !symbol_->HasBothRecords())
        return;
    if (!TradingPeriodConfirmed())
        return;
    std::int32_t lots = quantityOverride;
    // Only the close-position button hands in a quantity, and any of 1 or more marks the order as
    // closing. That flag goes into OpenCloseOf below, and the quantity box is not read.
    const bool closing = quantityOverride >= 1;
    if (!closing) {
        const ladderpad::TLots typed = ladderpad::ReadLots(EditOrderQty->Text());
        if (typed.Refusal) {
            Refuse(typed.Refusal, EditOrderQty);
            return;
        }
        lots = typed.Lots;
    }
    // The limit holds for closing as well: a position of 120 lots against a limit of 100 is
    // refused whole and not split.
    if (lots > QuantityLimit()) {
        Refuse("超過最大數量！", EditOrderQty);
        return;
    }
    // The first character of the price text is a flag: "S0" for market and " 17500" for a limit of
    // 17500. ReportPrice cuts this character off again when the order comes back.
    std::string priceText = "S0";
    double priceValue = 0;
    if (!market) {
        if (price.empty()) {
            Message("未指定委託價格！");
            return;
        }
        if (!TryStrToFloat(price, priceValue)) {
            Message("委託價格錯誤！ (" + price + ")");
            return;
        }
        priceText = " " + price;
    }
    // The order goes out under the order link's key of the symbol: the quote store may file it
    // under another market of the exchange.
    const records::TSymbolKey key = symbol_->OrderSymbolRecord->Key;
    const std::uint16_t exchange = key.exc;
    const std::uint16_t sub = key.sexc;
    // Only these two exchanges need an order type and a condition chosen in the form; the others
    // go on without them.
    const bool derivative = exchange == 2 || exchange == 12;
    if (derivative) {
        if (SelectedOrderType() < 0) {
            Message("未指定委託方式！");
            return;
        }
        if (TradeTypeIndex() < 0) {
            Message("未指定委託條件！");
            return;
        }
    }
    const TOrderAcct acct(account_);
    const ladderpad::TOpenClose code = ladderpad::OpenCloseOf(SelectedOrderType(), closing);
    TOrdSym* order = symbol_->OrderWrapper();
    TOrderForm ticket;
    ticket.BranchCode = acct.GetBranchCode();
    ticket.AccountNo = acct.GetAccountNo();
    ticket.AccountType = acct.GetAccountType();
    ticket.FunctionCode = 'I';
    ticket.Exchange = static_cast<std::int16_t>(exchange);
    ticket.SubExchange = static_cast<std::int16_t>(sub);
    ticket.Symbol = records::CodePageText(records::FieldString(key.sno));
    ticket.Side = side;
    ticket.Price = records::CodePageText(priceText);
    ticket.PriceType = records::CodePageText(market ? "MKT" : "LMT");
    // The ticket counts units, not lots: 3 lots with a trade unit of 1000 become 3000. A unit
    // below 1, or no order symbol, counts as 1.
    ticket.OrderQty = lots * (order ? std::max(order->GetTradeUnit(), 1) : 1);
    ticket.CancelQty = 0;
    ticket.TradeTypeMark = code.DayTrade;
    ticket.OrderKind1 = 'H';
    ticket.OrderKind2 = '1';
    const std::string timeInForce = ladderpad::TimeInForceOf(market, TradeTypeIndex());
    if (exchange == 1) {
        ticket.ProductClass = 'C';
    } else if (derivative) {
        if (sub == 2 || sub == 6 || sub == 3 || sub == 5 || sub == 7) {
            ticket.ProductClass = sub == 3 ? 'O' : 'T';
            if (sub == 3)
                ticket.OpenClose = 'O'; // the options mark the confirmation ticket reads
            ticket.TradeType = code.Code;
            ticket.TimeInForce = records::CodePageText(timeInForce);
            // These two kinds have a second leg, so they need its text and a longer code that is
            // also built from the price. For a market order priceValue is still 0 here.
            if (sub == 5 || sub == 7) {
                ticket.SecondLeg = records::CodePageText(ladderpad::SpreadSecondLeg(side, lots));
                ticket.CompoundCode =
                    records::CodePageText(ladderpad::SpreadOrderCodeText(code.DayTrade, code.Code, market, priceValue));
            } else {
                ticket.CompoundCode = records::CodePageText(ladderpad::OrderCodeText(code.DayTrade, code.Code));
            }
        }
    } else {
        ticket.ProductClass = 'S';
        ticket.TradeType = code.Code;
        ticket.TimeInForce = records::CodePageText(timeInForce);
        // Replaces the sub-exchange that was copied from the symbol's key above.
        if (exchange == 16)
            ticket.SubExchange = -1;
        ticket.Denominator = order ? order->GetDenominator() : 0;
    }
    if (confirmOrder_) {
        // Made at the first order that needs confirming and kept for later ones. It has to exist
        // before the function pointer below is tested.
        if (!ticketKit_)
            ticketKit_ = std::make_unique<TTicketKitInterface>();
        // Confirmation was asked for: without the ticket library no order goes out unconfirmed.
        if (!ticketkit::CreateGenEntrustForm ||
            ticketkit::CreateGenEntrustForm(moduleframe::ModuleApplication(), &ticket) != 1)
            return;
    }
    records::AccountHeader header = acct.GetAccountKey();
    records::TOrderRecord record{};
    // A ticket that cannot be turned into a record ends here without a message.
    if (!ticket.ToOrderRecord(record))
        return;
    // The returned entry is not used. The ladder shows the order once a notice brings it to
    // OnOrderNotice.
    records::ReportEntry* entry = nullptr;
    if (brokerlink::OpenNewOrder)
        brokerlink::OpenNewOrder(&header, &record, &entry);
}

// A typed price must be a number and lie on a tick. Clicks in the grid skip this test, because
// their prices were counted in ticks by FillLadder. The first failure found is shown at the price
// box and nothing is sent.
void TPointForm::OrderAtTypedPrice(char side)
{
    std::string refusal;
    const std::string typed = EditOrderPrc->Text();
    if (symbol_ && symbol_->HasBothRecords()) {
        double value = 0;
        if (TryStrToFloat(typed, value)) {
            TTickBeat ticks(symbol_->OrderWrapper()->GetTickBeatRecord());
            if (!ticks.IsOnTick(value))
                refusal = "價格檔位錯誤，請輸入正確委託價格！";
        } else {
            refusal = "請輸入正確委託價格！";
        }
    } else {
        refusal = "無法下單！請先確認已登入下單主機並選擇可下單商品。";
    }
    if (!refusal.empty()) {
        Refuse(refusal, EditOrderPrc);
        return;
    }
    SendOrder(side, false, 0, typed);
}

void TPointForm::CBBtnMarketBuyClick(TComponent*)
{
    SendOrder('B', true, 0, "");
}

void TPointForm::CBBtnMarketSellClick(TComponent*)
{
    SendOrder('S', true, 0, "");
}

void TPointForm::ButtonClosePosClick(TComponent*)
{
    if (!symbol_)
        return;
    // Both quantities are read first: the first order's notices may change the summary.
    const std::int32_t longQty = symbol_->FuturesPosition.NetLong;
    const std::int32_t shortQty = symbol_->FuturesPosition.NetShort;
    // With 3 lots long and 2 short, this sells 3 and then buys 2. Each order has its own checks
    // and its own confirmation, so refusing the first does not stop the second.
    if (longQty != 0)
        SendOrder('S', true, longQty, "");
    if (shortQty != 0)
        SendOrder('B', true, shortQty, "");
}

// Cancels the working orders of one side at one price, one request per order. An order that cannot
// be turned into a request is skipped and the rest still go.
void TPointForm::DeleteAtPrice(char side, TPriceWithReport* row)
{
    if (!row || (side == 'B' ? row->BuyQty : row->SellQty) == 0)
        return;
    // The row may change under the deletes' notices: its records are taken first.
    const std::vector<records::EntrustRecord*> records = row->Reports;
    for (records::EntrustRecord* record : records) {
        // A price row holds the orders of both sides, so the other side is left out here.
        if (!record || record->Side != side)
            continue;
        // The order link wants the report entry that owns the record, not the record itself.
        auto* node = static_cast<records::ReportEntry*>(record->Owner);
        const std::int32_t left = ladder::LeftQuantity(record);
        // Nothing is left to cancel of this order, so no request is made for it.
        if (left == 0)
            continue;
        TOrderForm ticket;
        ticket.AssignFromEntrust(record);
        ticket.FunctionCode = 'D';
        ticket.OrderQty = 0;
        // The whole remaining quantity is cancelled: an order of 5 with 2 left sends a cancel
        // quantity of 2.
        ticket.CancelQty = left;
        records::ChangeRequest request{};
        if (!ticket.ToRecoverRecord(request))
            continue;
        if (brokerlink::RecoverOrder)
            brokerlink::RecoverOrder(node, &request);
    }
}

// One batch request for all orders of the account in this symbol, where side 0 means both sides.
// Unlike DeleteAtPrice it does not look at working_.
void TPointForm::DeleteBySide(char side)
{
    if (!symbol_ || !symbol_->HasBothRecords())
        return;
    // 999 stands for the absent batch function, so that case ends in the same error message as a
    // refusal by the link.
    const std::int32_t r = brokerlink::BatchDeleteOrder
        ? brokerlink::BatchDeleteOrder(account_, symbol_->OrderSymbolRecord, 0, side)
        : 999;
    if (r != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "整批刪單發生錯誤！(%d)", r);
        Message(text);
    }
}

void TPointForm::ButtonDelBuyOrderClick(TComponent*)
{
    // The total is tested first, so the user is not asked to confirm when there is nothing to
    // delete.
    if (WorkingBuyTotal() != 0 && ConfirmDelete())
        DeleteBySide('B');
}

void TPointForm::ButtonDelSellOrderClick(TComponent*)
{
    if (WorkingSellTotal() != 0 && ConfirmDelete())
        DeleteBySide('S');
}

void TPointForm::ButtonDelAllOrderClick(TComponent*)
{
    if ((WorkingBuyTotal() != 0 || WorkingSellTotal() != 0) && ConfirmDelete())
        DeleteBySide(0);
}

// With confirmDelete_ off every delete goes ahead without a question. Otherwise only a Yes lets it
// through.
bool TPointForm::ConfirmDelete()
{
    if (!confirmDelete_)
        return true;
    return MessageBox(Handle(), "是否執行刪單？", Caption().c_str(), MB_YESNO | MB_TOPMOST) == IDYES;
}
