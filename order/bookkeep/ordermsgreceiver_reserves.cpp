// TOrderMsgReceiver: an account's reserve in a symbol and what it holds, closing tickets made
// from reserve items and combinations, and the ticked rows of a reserve grid handed to the batch
// window as closing tickets.
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/positionsummary.h"
#include "common/orders/reservedata.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using records::CodePageText;

namespace {

void AppendToList(void* item, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(item);
}

// The details of a reserve that are in use.
std::vector<records::PositionDetail*> DetailsOf(records::ReserveRecord* reserve)
{
    std::vector<void*> found;
    TReserveData(reserve).ForEachDetail(&AppendToList, &found);
    std::vector<records::PositionDetail*> details;
    for (void* d : found)
        details.push_back(static_cast<records::PositionDetail*>(d));
    return details;
}

records::TQuoteSymbolRecord* FindQuote(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    if (!pricelink::FindSymbol)
        return nullptr;
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = subExchange;
    records::PutField(key.sno, code);
    return pricelink::FindSymbol(&key);
}

// A quote field's text, or nothing when the field holds no value.
bool QuoteFieldText(records::TQuoteSymbolRecord* quote, int field, std::string& text)
{
    TSymbol symbol(quote);
    if (std::isnan(symbol.GetValue(field)))
        return false;
    text = symbol.GetText(field).bytes;
    return true;
}

// Adds a value to an integer sum, keeping the whole part of the result.
void AddWhole(std::int32_t& sum, double value)
{
    const double total = static_cast<double>(sum) + value;
    sum = std::isfinite(total) && std::fabs(total) < 2147483647.0 ? static_cast<std::int32_t>(total) : 0;
}

std::int32_t Whole(double value)
{
    return std::isfinite(value) && std::fabs(value) < 2147483647.0 ? static_cast<std::int32_t>(value) : 0;
}

// A quantity cell: an integer, or 0 when the text is not one.
std::int32_t QuantityOfText(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return 0;
    while (*end == ' ')
        ++end;
    return *end ? 0 : static_cast<std::int32_t>(value);
}

// The six closable quantities of a reserve's stock summary, in block order.
std::array<std::int32_t, 6> ClosableQuantities(const TStockPositionSummary& s)
{
    return {ReserveCashFreeQty(s),
            s.Cash3And13Yesterday - s.Cash3And13Item1Sell,
            s.MarginYesterday - s.MarginItem1Sell,
            s.MarginBoughtToday - s.ShortItem1Sell,
            s.ShortYesterday - s.ShortItem1Buy,
            s.ShortSoldToday - s.MarginItem1Buy};
}

// The closing blocks of the securities reserve grids (tags 3, 8 and 24).
struct TCloseBlock {
    std::uint8_t Bit;
    char ProductClass; // 0: by the stock trade mode ('L' or 'D')
    char Side;
    char TradeType;
    int QuoteColumn;
};
constexpr TCloseBlock CloseBlocks[6] = {
    {0x01, 'C', 'S', '0', 2}, {0x02, 0, 'S', '0', 3},   {0x04, 'C', 'S', '1', 2},
    {0x04, 'C', 'S', '2', 2}, {0x08, 'C', 'B', '2', 2}, {0x08, 'C', 'B', '1', 2},
};
constexpr std::uint8_t AllBlocks = 0x80;
constexpr std::uint8_t BlockBits = 0x80 | 0x01 | 0x02 | 0x04 | 0x08 | 0x40;

bool IsStockLayout(std::intptr_t tag)
{
    return tag == 3 || tag == 8 || tag == 24;
}
bool IsQuantityLayout(std::intptr_t tag)
{
    return tag == 4 || tag == 5 || tag == 6 || tag == 7;
}
bool IsFillLayout(std::intptr_t tag)
{
    return tag == 9 || tag == 10;
}

} // namespace

// ---- the reserve of an account ----

records::TQuoteSymbolRecord* TOrderMsgReceiver::FindReserveSymbol(records::ReserveRecord* reserve) const
{
    if (!reserve)
        return nullptr;
    const TReserveData data(reserve);
    const std::int16_t category = data.GetCategory();
    std::string code = data.GetSymbol().bytes;
    if (category == 16)
        code = "2" + code;
    return FindQuote(static_cast<std::uint16_t>(category), 0xFFFF, code);
}

records::ReserveRecord* TOrderMsgReceiver::GetCommodityHSVDATA(records::TQuoteSymbolRecord* symbol,
                                                               records::AccountRecord* account) const
{
    if (!symbol || !account || !brokerlink::ListHoldLedger)
        return nullptr;
    std::vector<void*> reserves;
    brokerlink::ListHoldLedger(&AppendToList, account, &reserves);
    if (reserves.empty())
        return nullptr;

    // A symbol of exchange 2 or 12 also matches its twin on the other one.
    records::TQuoteSymbolRecord* twin = nullptr;
    const std::string code = records::FieldText(symbol->Key.sno).bytes;
    if (symbol->Key.exc == 2)
        twin = FindQuote(12, symbol->Key.sexc, code);
    else if (symbol->Key.exc == 12)
        twin = FindQuote(2, symbol->Key.sexc, code);

    const char type = account->AccountType;
    for (auto it = reserves.rbegin(); it != reserves.rend(); ++it) {
        auto* reserve = static_cast<records::ReserveRecord*>(*it);
        if (!reserve)
            continue;
        const char reserveType = TReserveData(reserve).GetAccountType();
        if (reserveType != type && !(type == 'M' && (reserveType == 'T' || reserveType == 'F')))
            continue;
        records::TQuoteSymbolRecord* found = FindReserveSymbol(reserve);
        if (found && (found == symbol || found == twin))
            return reserve;
    }
    return nullptr;
}

void TOrderMsgReceiver::GetReserveContent(records::ReserveRecord* reserve, void* content) const
{
    if (!reserve || !content)
        return;
    auto* fields = static_cast<std::int32_t*>(content);
    if (TReserveData(reserve).GetCategory() == 1)
        SumStockReserve(reserve, fields);
    else
        SumFuturesReserve(reserve, fields);
}

void TOrderMsgReceiver::SumStockReserve(records::ReserveRecord* reserve, std::int32_t* content) const
{
    const TReserveData data(reserve);
    std::int32_t unit = 1000;
    if (brokerlink::FindOrderSymbol) {
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(data.GetCategory());
        key.sexc = 0xFFFF;
        records::PutField(key.sno, data.GetSymbol().bytes);
        if (records::SymbolRecord* found = brokerlink::FindOrderSymbol(&key)) {
            // A symbol without a trading unit keeps the board lot: lots are never divided by 0.
            const std::int32_t tradeUnit = TOrdSym(found).GetTradeUnit();
            if (tradeUnit > 0)
                unit = tradeUnit;
        }
    }

    struct TGroup {
        std::int32_t Item0 = 0, Item1Sell = 0, Item1Buy = 0, Item2Sell = 0, Item2Buy = 0, Item4 = -1;
    };
    TGroup cash, margin, shortSale;
    for (records::PositionDetail* d : DetailsOf(reserve)) {
        const TPosData detail(d);
        const std::int16_t market = detail.GetExchange();
        if (market == 3 || market == 13)
            continue;
        const char method = detail.GetTradeMethod();
        TGroup* group = method == '0'          ? &cash
            : (method == '1' || method == '3') ? &margin
            : (method == '2' || method == '4') ? &shortSale
                                               : nullptr;
        if (!group)
            continue;
        const bool sell = detail.GetSide() == 'S';
        const double value = detail.GetValue();
        switch (detail.GetItemCode()) {
        case 0:
            AddWhole(group->Item0, value);
            break;
        case 1:
            AddWhole(sell ? group->Item1Sell : group->Item1Buy, value);
            break;
        case 2:
            AddWhole(sell ? group->Item2Sell : group->Item2Buy, value);
            break;
        case 4:
            if (sell && method == '0')
                content[1] = Whole(value / unit);
            else
                group->Item4 = Whole(value);
            break;
        default:
            break;
        }
    }
    auto quantity = [](const TGroup& g, bool shortSide) {
        if (g.Item4 >= 0)
            return g.Item4;
        return shortSide ? g.Item0 + g.Item2Sell - g.Item2Buy : g.Item0 + g.Item2Buy - g.Item2Sell;
    };
    auto lots = [unit](std::int32_t qty) { return qty > 0 ? qty / unit : 0; };
    content[0] = lots(quantity(cash, false));
    content[2] = lots(quantity(margin, false));
    content[5] = lots(quantity(shortSale, true));
    content[6] = lots(cash.Item2Buy);
    content[7] = lots(cash.Item2Sell);
}

void TOrderMsgReceiver::SumFuturesReserve(records::ReserveRecord* reserve, std::int32_t* content) const
{
    std::int32_t item0Buy = 0, item0Sell = 0, item2Buy = 0, item2Sell = 0, item4Buy = 0, item4Sell = 0;
    std::int32_t item3 = -1;
    for (records::PositionDetail* d : DetailsOf(reserve)) {
        const TPosData detail(d);
        const bool sell = detail.GetSide() == 'S';
        const double value = detail.GetValue();
        switch (detail.GetItemCode()) {
        case 0:
            AddWhole(sell ? item0Sell : item0Buy, value);
            break;
        case 2:
            AddWhole(sell ? item2Sell : item2Buy, value);
            break;
        case 3:
            item3 = Whole(value);
            break;
        case 4:
            AddWhole(sell ? item4Sell : item4Buy, value);
            break;
        default:
            break;
        }
    }
    std::int32_t longQty = 0, shortQty = 0;
    if (item3 >= 0) {
        longQty = item4Buy;
        shortQty = item4Sell;
    } else {
        const std::int32_t net = (item0Buy + item2Buy) - (item0Sell + item2Sell);
        if (net > 0)
            longQty = net;
        else if (net < 0)
            shortQty = -net;
    }
    content[0] = longQty;
    content[1] = shortQty;
    content[6] = item2Buy;
    content[7] = item2Sell;
}

// ---- reserve items to order tickets ----

bool TOrderMsgReceiver::TransEntrustA(TOrderForm* ticket, void* reserve, records::SymbolRecord* orderSymbol) const
{
    if (!ticket)
        return false;
    if (!reserve || !orderSymbol)
        return false; // nothing to close
    const TReserveData item(static_cast<records::ReserveRecord*>(reserve));
    const TOrdSym symbol(orderSymbol);
    const records::TSymbolKey& key = symbol.GetKey();

    // Every text empty and every number 0 but what is set below.
    TOrderForm().CopyTo(ticket);
    ticket->BranchCode = item.GetBranchCode();
    ticket->AccountNo = item.GetAccountNo();
    ticket->AccountType = 'F';
    ticket->FunctionCode = 'I';
    ticket->SecondQty = 0;
    ticket->Exchange = static_cast<std::int16_t>(key.exc);
    ticket->SubExchange = static_cast<std::int16_t>(key.sexc);

    const auto subExchange = static_cast<std::int16_t>(key.sexc);
    if (subExchange < 2) {
        records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
        if (!quote && pricelink::FindSymbol) {
            // The quote store may file the stock under another market kind than the order
            // symbols: its quote of any kind, as the order windows find it.
            records::TSymbolKey any = key;
            any.sexc = 0xFFFF;
            quote = pricelink::FindSymbol(&any);
        }
        if (!quote)
            return false;
        std::string price;
        if (QuoteFieldText(quote, 4, price) || QuoteFieldText(quote, 5, price))
            ticket->Price = CodePageText(" " + price);
        ticket->AccountType = 'T';
        ticket->TradeType = '0';
    } else if (subExchange == 2 || subExchange == 3) {
        ticket->Price = CodePageText(" 0");
        ticket->TradeType = '1';
        ticket->AccountType = 'F';
        char code[32];
        std::snprintf(code, sizeof code, "IN0  %c 001", ticket->TradeType);
        ticket->CompoundCode = CodePageText(code);
        if (subExchange == 3) {
            ticket->OpenClose = 'O';
            ticket->TimeInForce = CodePageText("IOC");
            ticket->SecondLeg = CodePageText();
        }
    } else {
        return false;
    }
    ticket->Symbol = records::FieldText(key.sno);
    return true;
}

bool TOrderMsgReceiver::HasOptionPosition(void* reserve) const
{
    if (!reserve)
        return false;
    std::int32_t bought = 0, sold = 0;
    for (records::PositionDetail* d : DetailsOf(static_cast<records::ReserveRecord*>(reserve))) {
        const TPosData detail(d);
        if (detail.GetItemCode() != 4)
            continue;
        if (detail.GetSide() == 'B')
            bought += Whole(detail.GetValue());
        else if (detail.GetSide() == 'S')
            sold += Whole(detail.GetValue());
    }
    return bought != sold;
}

bool TOrderMsgReceiver::TransEntrustB(records::SymbolRecord* orderSymbol, records::CompositeRecord* combination,
                                      TOrderForm* ticket) const
{
    if (!ticket || !combination || !orderSymbol)
        return false;
    const TCompositePos combo(combination);
    const std::int16_t type = combo.GetComboType();
    if (type <= 0 || type >= 6)
        return false;

    std::vector<void*> legs;
    combo.ForEachLeg(&AppendToList, &legs);
    records::ReserveRecord* leg1 = nullptr;
    records::ReserveRecord* leg2 = nullptr;
    records::ReserveRecord* last = nullptr;
    for (void* l : legs) {
        auto* reserve = static_cast<records::ReserveRecord*>(l);
        if (!reserve)
            continue;
        last = reserve;
        const std::int16_t legNo = TReserveData(reserve).GetLegNo();
        if (legNo == 1 && !leg1)
            leg1 = reserve;
        else if (legNo == 2 && !leg2)
            leg2 = reserve;
        if (leg1 && leg2)
            break;
    }
    if (!leg1 || !leg2 || !HasOptionPosition(leg1))
        return false;

    // The closing side and quantity of a leg: its first position detail that holds a quantity.
    auto closing = [](records::ReserveRecord* leg, char& side, double& quantity) {
        for (records::PositionDetail* d : DetailsOf(leg)) {
            const TPosData detail(d);
            if (detail.GetItemCode() != 4 || detail.GetValue() == 0)
                continue;
            if (detail.GetSide() == 'B')
                side = 'S';
            else if (detail.GetSide() == 'S')
                side = 'B';
            else
                return false;
            quantity = detail.GetValue();
            return true;
        }
        return false;
    };
    char side1 = 0, side2 = 0;
    double qty1 = 0, qty2 = 0;
    if (!closing(leg1, side1, qty1) || !closing(leg2, side2, qty2))
        return false;

    const TOrdSym symbol(orderSymbol);
    TOrderForm().CopyTo(ticket);
    ticket->Exchange = static_cast<std::int16_t>(symbol.GetKey().exc);
    ticket->SubExchange = static_cast<std::int16_t>(symbol.GetKey().sexc);
    ticket->BranchCode = records::FieldText(combination->BranchCode);
    ticket->AccountNo = records::FieldText(combination->AccountNo);
    ticket->Symbol = records::FieldText(combination->Symbol);
    ticket->Price = CodePageText(" 0");
    ticket->AccountType = 'F';
    ticket->Side = side1;
    ticket->FunctionCode = 'I';
    ticket->ProductClass = TranTypeLToC(combo.GetProductKind());
    ticket->OrderQty = Whole(qty1);
    ticket->SecondQty = 0;
    ticket->TradeType = '1';
    ticket->OpenClose = 'O';
    ticket->TimeInForce = CodePageText("IOC");
    char text[96];
    std::snprintf(text, sizeof text, "O_%s_%c_%.0f", TReserveData(last).GetSymbol().c_str(), side2, qty1);
    ticket->SecondLeg = CodePageText(text);
    std::snprintf(text, sizeof text, "IN0  %c%d01+", ticket->TradeType, static_cast<int>(type));
    ticket->CompoundCode = CodePageText(text);
    return true;
}

bool TOrderMsgReceiver::GetReserveQty(void* reserve, void* summary) const
{
    if (!summary)
        return false;
    return SummarizeStockPosition(static_cast<const records::ReserveRecord*>(reserve),
                                  static_cast<TStockPositionSummary*>(summary));
}

void TOrderMsgReceiver::SetCloseReserve(void* setting)
{
    if (!setting)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(setting);
    std::copy(bytes, bytes + closeReserve_.size(), closeReserve_.begin());
}

std::string TOrderMsgReceiver::ReservePriceText(BYTE choice, char side, records::TQuoteSymbolRecord* quote) const
{
    switch (choice) {
    case 0: {
        std::string price;
        if (quote && (QuoteFieldText(quote, 4, price) || QuoteFieldText(quote, 5, price)))
            return price;
        return "0";
    }
    case 2:
        return side == 'B' ? "+0" : side == 'S' ? "-0" : "0";
    default:
        return "0";
    }
}

// ---- reserve grids to the batch window ----

void TOrderMsgReceiver::ReserveRowTickets(TComponent* component, std::int32_t layout, int row, TList& tickets,
                                          TList& items) const
{
    auto* grid = dynamic_cast<TAdvStringGrid*>(component);
    if (!grid)
        return;
    auto add = [&](std::unique_ptr<TOrderForm> ticket, void* reserve) {
        tickets.Add(ticket.release());
        items.Add(reserve);
    };

    if (IsStockLayout(layout)) {
        auto* orderSymbol = static_cast<records::SymbolRecord*>(grid->Objects(0, row));
        void* reserve = grid->Objects(1, row);
        auto* quote = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(2, row));
        auto* oddLotQuote = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(3, row));
        if (!orderSymbol || !reserve || !quote || !oddLotQuote)
            return;
        std::uint8_t bits = closeReserve_[0];
        if ((bits & BlockBits) == 0)
            bits |= AllBlocks;
        const bool all = bits & AllBlocks;
        for (std::size_t b = 0; b < std::size(CloseBlocks); ++b) {
            const TCloseBlock& block = CloseBlocks[b];
            if (!all && !(bits & block.Bit))
                continue;
            TOrderForm templ;
            TStockPositionSummary summary;
            if (!TransEntrustA(&templ, reserve, orderSymbol) || !GetReserveQty(reserve, &summary))
                return; // the rest of the row's blocks go too
            templ.BatchCode = CodePageText("-");
            const std::int32_t quantity = ClosableQuantities(summary)[b];
            if (quantity <= 0)
                continue;
            auto ticket = std::make_unique<TOrderForm>();
            templ.CopyTo(ticket.get());
            ticket->ProductClass =
                block.ProductClass ? block.ProductClass : (cfgTypeCover_->GetStkTradeMode() == 1 ? 'L' : 'D');
            ticket->Side = block.Side;
            ticket->TradeType = block.TradeType;
            ticket->OrderQty = quantity;
            ticket->Price = CodePageText(
                ReservePriceText(closeReserve_[3], block.Side, block.QuoteColumn == 3 ? oddLotQuote : quote));
            add(std::move(ticket), reserve);
        }
    } else if (IsQuantityLayout(layout)) {
        auto* orderSymbol = static_cast<records::SymbolRecord*>(grid->Objects(0, row));
        void* reserve = grid->Objects(1, row);
        if (!orderSymbol || !reserve)
            return;
        const int first = layout == 6 ? 10 : 9;
        for (int col = first; col <= first + 1; ++col) {
            const std::string text = grid->Cells(col, row);
            if (text.empty())
                continue;
            auto ticket = std::make_unique<TOrderForm>();
            if (!TransEntrustA(ticket.get(), reserve, orderSymbol))
                continue;
            ticket->BatchCode = CodePageText("-");
            ticket->OrderQty = QuantityOfText(text);
            ticket->Side = 'S';
            if (ticket->OrderQty <= 0)
                continue;
            add(std::move(ticket), reserve);
        }
    } else if (IsFillLayout(layout)) {
        auto* orderSymbol = static_cast<records::SymbolRecord*>(grid->Objects(1, row));
        void* reserve = grid->Objects(3, row);
        if (!orderSymbol || !reserve)
            return;
        auto ticket = std::make_unique<TOrderForm>();
        if (TransEntrustA(ticket.get(), reserve, orderSymbol))
            add(std::move(ticket), reserve);
    }
}

void TOrderMsgReceiver::TranReserveToBatchClip(TComponent* component, HWND window)
{
    TList tickets;
    TList items;
    auto* grid = dynamic_cast<TAdvStringGrid*>(component);
    const std::intptr_t layout = grid ? grid->Tag() : -1;
    if (grid && (IsStockLayout(layout) || IsQuantityLayout(layout) || IsFillLayout(layout))) {
        for (int row = IsFillLayout(layout) ? 1 : 0; row < grid->RowCount(); ++row) {
            bool ticked = false;
            if (grid->GetCheckBoxState(0, row, ticked) && ticked)
                ReserveRowTickets(grid, static_cast<std::int32_t>(layout), row, tickets, items);
        }
    }

    if (tickets.Count() == 0) {
        TApplication* app = application_ ? application_ : ownApplication_;
        MessageBox(app ? app->Handle() : HWND(0), TextById(33877).c_str(), TextById(32470).c_str(), MB_OK | MB_TOPMOST);
        return;
    }
    TReserveBatchTransfer transfer{};
    transfer.Tickets = &tickets;
    transfer.Kind = 2;
    transfer.ReserveItems = &items;
    SendMessage(window, WM_BOOKKEEPBATCHADD, BatchAddFromReserves, reinterpret_cast<LPARAM>(&transfer));
    for (int i = 0; i < tickets.Count(); ++i)
        delete static_cast<TOrderForm*>(tickets.Items(i));
}
