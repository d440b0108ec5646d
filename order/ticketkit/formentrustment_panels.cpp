// TFormEntrustment: the futures and stock panel, the exchange information of the header and the
// session notes.
#include "order/ticketkit/formentrustment.h"
#include "order/ticketkit/entrustmenttexts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/quotes/symbol.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/bookkeeptext.h"

#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Where Panel1 starts inside the futures panel, or the grid when Panel1 is not used.
constexpr int kHeaderHeight = 75;
constexpr int SETMON = 333;
constexpr int LDATE = 28;

// Leaves out 'E'; FillExchangeInfo adds that class itself where the risk warning is concerned.
bool IsStockClass(char productClass)
{
    return productClass == 'C' || productClass == 'D' || productClass == 'F' || productClass == 'L';
}

} // namespace

// Works on a copy. The texts built here and by BookKeep separate their lines with a carriage
// return, so cells that may hold two lines have to go through this method.
void TFormEntrustment::PutCell(TAdvStringGrid* grid, int col, int row, const std::string& text)
{
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    grid->SetCells(col, row, shown);
}

// Looks the symbol up, then builds the headers and the one data row of the grid, the order-kind
// captions and the exchange information. Besides the controls it leaves FExchange, FSubExchange,
// FOrderSymbol, FUnitText, FUnitTag and FSideColor for the notes and the painting that follow.
// FTicket must be set.
void TFormEntrustment::FillFuturesPanel()
{
    TOrderForm* ticket = FTicket;
    const char productClass = ticket->ProductClass;

    // A ticket without an exchange of its own trades where its product class does.
    FExchange = ticket->Exchange;
    FSubExchange = ticket->SubExchange;
    if (FExchange <= 0 && FBookKeep)
        FBookKeep->GetExchangeByTran(productClass, &FExchange, &FSubExchange, 0);
    const std::string code = ticket->Symbol.bytes;
    const records::TSymbolKey key = ticketkit::SymbolKey(FExchange, FSubExchange, code);
    // Either record may be missing, when its library is not bound or does not know the symbol; the
    // code below has to manage with one or none.
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    records::SymbolRecord* orderSymbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    FOrderSymbol = orderSymbol;
    const TOrdSym ordSym(orderSymbol);
    TSymbol quoteSymbol(quote);
    const bool emerging = FSubExchange == 4;

    std::string symbolCell;
    std::int32_t unit = 1;
    // A differing name in the order record wins over the quote record, and the trading unit comes
    // from the same record as the name. With neither, the bare code is shown and the unit stays 1.
    if (ordSym.IsNameDifferent()) {
        symbolCell = plat::Cp950ToUtf8(records::FieldText(orderSymbol->Key.sno).bytes) + "\r" +
            plat::Cp950ToUtf8(ordSym.GetName().bytes);
        unit = ordSym.GetTradeUnit();
    } else if (quote) {
        symbolCell = plat::Cp950ToUtf8(records::FieldText(quote->Key.sno).bytes) + "\r" +
            plat::Cp950ToUtf8(records::FieldText(quote->name).bytes);
        unit = static_cast<std::int32_t>(quote->unit);
    } else {
        symbolCell = plat::Cp950ToUtf8(code);
    }
    FUnitText = plat::Cp950ToUtf8(ordSym.GetUnitText().bytes);

    const std::string priceHeader = "       " + Text(3733) + "       ";
    std::string headers[5];
    // This test has to come first: 'E' lies inside the range 'C' to 'F' of the next one, and a
    // stock ticket on sub-exchange 4 needs these headers too.
    if (productClass == 'E' || emerging)
        headers[0] = Text(113), headers[1] = Text(3363), headers[2] = FUnitText, headers[3] = priceHeader,
        headers[4] = Text(30440);
    else if ((productClass >= 'C' && productClass <= 'F') || productClass == 'L')
        headers[0] = Text(113), headers[1] = Text(3363), headers[2] = FUnitText, headers[3] = priceHeader,
        headers[4] = Text(328);
    else
        headers[0] = Text(113), headers[1] = Text(3206), headers[2] = Text(3092), headers[3] = priceHeader,
        headers[4] = Text(328);

    // The carriage return is handed over as the separator, and PutCell later turns it into a line
    // break of the cell.
    auto tradeTypeText = [&] {
        return bookkeep::TransTradeTypeB
            ? ticketkit::BookText([&](char* buffer) { return bookkeep::TransTradeTypeB(ticket, '\r', buffer); })
            : std::string();
    };
    std::string secondCell;
    switch (productClass) {
    case 'C':
        Panel1->SetVisible(!emerging);
        secondCell = tradeTypeText();
        break;
    case 'D':
        // The odd-lot wording applies unless the trade mode is 1; sub-exchange 4 has it in either
        // mode. A side other than 'B' or 'S' leaves the cell empty.
        if (COrderCfgTypeCover(1).GetStkTradeMode() != 1 || emerging)
            secondCell = ticket->Side == 'B' ? "零股\r現買" : ticket->Side == 'S' ? "零股\r現賣" : "";
        else
            secondCell = tradeTypeText();
        break;
    case 'T': {
        Panel1->Show();
        // The quote record is the first source of the contract month, the order record the second.
        const std::string contract = quote ? quoteSymbol.GetText(SETMON).bytes : ordSym.GetContractMonthText().bytes;
        auto year = [](const std::string& text) { return text.substr(0, std::min<std::size_t>(4, text.size())); };
        auto month = [](const std::string& text) { return text.size() > 4 ? text.substr(4, 2) : std::string(); };
        // A compound contract holds two months around a dash: "202406-202409" is cut at 6 into
        // "202406" and "202409" and shown as 2024年06月 over 2024年09月. Without a dash the first part
        // is the whole text and the second is empty.
        if (bookkeep::IsCompoundEntrustA && bookkeep::IsCompoundEntrustA(ticket)) {
            const std::size_t dash = contract.find('-');
            const std::string first = contract.substr(0, dash);
            const std::string second = dash == std::string::npos ? std::string() : contract.substr(dash + 1);
            secondCell = year(first) + "年" + month(first) + "月\r" + year(second) + "年" + month(second) + "月";
            // The price column of a compound order gets a heading of its own, which is why the
            // headers are written to the grid only after this switch.
            headers[3] = Text(33808);
        } else {
            secondCell = year(contract) + Text(3236) + month(contract) + Text(3141);
            headers[3] = priceHeader;
        }
        break;
    }
    default:
        Panel1->Hide();
        secondCell = tradeTypeText();
        break;
    }
    for (int c = 0; c < 5; ++c)
        PutCell(AdvColumnGrid1, c, 0, headers[c]);

    const std::string compound = ticket->CompoundCode.bytes;
    // As in the option panel, the length test protects the read at kOrderClassAt.
    if (compound.size() < 10) {
        LabeloClass->SetCaption("--");
        LabelocType->SetCaption("--");
    } else {
        LabelocType->SetCaption(bookkeep::TransTradeTypeExB ? ticketkit::BookText([&](char* buffer) {
            return bookkeep::TransTradeTypeExB(ticket, 0, buffer);
        })
                                                            : std::string("--"));
        const char digit = compound[ticketkit::kOrderClassAt];
        // '0' and a blank both mean a single order, '2' a time spread; other digits are not named.
        LabeloClass->SetCaption(digit == '0' || digit == ' ' ? "一般單式" : digit == '2' ? "時間價差" : "--");
    }
    LabeloCondition->SetCaption(plat::Cp950ToUtf8(ticket->TimeInForce.bytes));

    // The exchange's business date, trading hours and session state.
    FillExchangeInfo(quote, orderSymbol);

    if (ticket->Side == 'B') {
        Label2->SetCaption(Text(306));
        // AdvColumnGrid1GetCellColor paints the data row with this colour, so every branch sets
        // it; a colour of an earlier ticket would remain otherwise.
        FSideColor = clRed;
    } else if (ticket->Side == 'S') {
        const char* sell = tonguebox::GetString ? tonguebox::GetString(3867, 2) : nullptr;
        Label2->SetCaption(sell ? sell : "");
        FSideColor = clNavy;
    } else {
        Label2->SetCaption(Text(3189));
        FSideColor = clNavy;
    }
    Label2->SetFontColor(FSideColor);

    // Exchange 1 with sub-exchange 4, as the found record itself states it, shows text 32762 in
    // place of a date. "--" remains when neither record exists.
    std::string lastTrade = "--";
    auto transDate = [](std::uint32_t date) { return ticketkit::SlashDate(date, std::string()); };
    if (quote)
        lastTrade = quote->Key.exc == 1 && quote->Key.sexc == 4 ? Text(32762) : transDate(quote->ldate);
    else if (orderSymbol)
        lastTrade = orderSymbol->Key.exc == 1 && orderSymbol->Key.sexc == 4 ? Text(32762)
                                                                            : transDate(ordSym.GetLastTradeDate());
    PutCell(AdvColumnGrid1, 0, 1, symbolCell);
    PutCell(AdvColumnGrid1, 1, 1, secondCell);
    PutCell(AdvColumnGrid1, 2, 1,
            bookkeep::FormatQty ? ticketkit::BookText([&](char* buffer) {
                return bookkeep::FormatQty(ticket->OrderQty, buffer, nullptr);
            })
                                : std::to_string(ticket->OrderQty));
    // BookKeep writes a price word (市價, 漲停) in the wire's code page.
    PutCell(AdvColumnGrid1, 3, 1,
            plat::Cp950ToUtf8(bookkeep::FormatOrdPriceExB ? ticketkit::BookText([&](char* buffer) {
                return bookkeep::FormatOrdPriceExB(ticket, buffer);
            })
                                                          : ticket->Price.bytes));
    PutCell(AdvColumnGrid1, 4, 1, lastTrade);
    // Must follow the last PutCell, since the column widths are measured from the texts in the
    // grid.
    FitColumns();

    // 1000 is the unit that needs no note, and on sub-exchange 4 also 10: there a unit of 100 is
    // tagged and 10 is not, while elsewhere 10 is tagged as well. The tag is not reset here.
    if (emerging ? (unit != 1000 && unit != 10) : unit != 1000)
        FUnitTag = unit;
}

void TFormEntrustment::FitColumns()
{
    // Each column as wide as its texts and at least as designed; what that adds beyond the grid's
    // designed width is taken back from the columns with room to spare, first column first.
    static constexpr int kWidths[] = {163, 88, 100, 96, 110};
    static constexpr int kTotal = 163 + 88 + 100 + 96 + 110;
    AdvColumnGrid1->AutoSizeColumns(true, 4);
    int needed[5];
    int widths[5];
    int total = 0;
    for (int c = 0; c < 5; ++c) {
        // Directly after the automatic sizing, the grid's own width is what the texts need; it is
        // kept as the floor for the shrinking below.
        needed[c] = AdvColumnGrid1->ColWidths(c);
        widths[c] = std::max(needed[c], kWidths[c]);
        total += widths[c];
    }
    // The designed total is 557. If the texts need 120, 88, 150, 60 and 110, the widths start as
    // 163, 88, 150, 96 and 110, that is 607. Column 0 gives 43 of the 50 too many and column 3 the
    // other 7, ending at 120 and 89. When the texts alone need more than 557, the total stays
    // above it and no text is cut.
    for (int c = 0; c < 5 && total > kTotal; ++c) {
        const int take = std::min(widths[c] - needed[c], total - kTotal);
        widths[c] -= take;
        total -= take;
    }
    for (int c = 0; c < 5; ++c)
        AdvColumnGrid1->SetColWidths(c, widths[c]);
}

void TFormEntrustment::FillExchangeInfo(records::TQuoteSymbolRecord* quote, records::SymbolRecord* orderSymbol)
{
    const char productClass = FTicket->ProductClass;
    // With nothing to look the exchange up by, the header keeps what it shows.
    if (!quote && !orderSymbol)
        return;
    // Tickets on sub-exchange 4 find their exchange record under class 'E', whatever their own
    // class is. The captions below still go by the ticket's class.
    const char lookupClass = FSubExchange == 4 ? 'E' : productClass;
    records::ExchangeInfoRecord* exchange = nullptr;
    if (quote && bookkeep::GetOrdExchange)
        exchange = bookkeep::GetOrdExchange(lookupClass, quote);
    else if (orderSymbol && FBookKeep)
        exchange = FBookKeep->GetOrdExchangeEx(lookupClass, orderSymbol);
    if (!exchange) {
        LabelBDate->SetCaption("--");
        LabelOpenCloseTime->SetCaption("");
        LabelOpenCloseTime2->SetCaption("");
        return;
    }
    const TOrderExch info(exchange);
    const std::uint8_t state = info.GetSessionState();
    // Classes other than stocks and 'T' show the label with the caption it already has.
    if (state == 1 || state == 3) {
        Label8->Show();
        if (IsStockClass(productClass))
            Label8->SetCaption(Text(34285));
        else if (productClass == 'T')
            Label8->SetCaption(Text(34284));
    }
    const bool warnable = IsStockClass(productClass) || productClass == 'E';
    // Must run after the block above, because the risk warning takes the place of Label8 and hides
    // it again.
    if (warnable && state == 1 && orderSymbol) {
        const TOrdSym ordSym(orderSymbol);
        if (IsRiskWarned(ordSym, state)) {
            Label10->SetCaption(RiskWarningText(ordSym));
            Label10->SetFontColor(clRed);
            Label10->Show();
            Label8->Hide();
        }
    }
    Label11->SetVisible(productClass == 'L');
    LabelBDate->SetCaption(ticketkit::DateText(info.GetTradeDate()));
    // The symbol's own hours go in first; ShowAfterHours overwrites them only when it finds a
    // market to show instead.
    LabelOpenCloseTime->SetCaption(plat::Cp950ToUtf8(info.GetSectionText().bytes));
    LabelOpenCloseTime2->SetCaption("");

    ShowAfterHours(exchange, quote, orderSymbol, false);

    // The note is for classes 'T' and 'O', which get no risk warning above, so it does not bring
    // back a Label8 that a warning has hidden.
    ShowSessionNote(state);
}

void TFormEntrustment::ShowAfterHours(records::ExchangeInfoRecord* exchange, records::TQuoteSymbolRecord* quote,
                                      records::SymbolRecord* orderSymbol, bool optionRule)
{
    const char productClass = FTicket->ProductClass;
    const TOrderExch info(exchange);
    const std::uint8_t state = info.GetSessionState();
    const std::int16_t exchangeNo = exchange->Exchange;
    // The section text of the exchange record stands in for the commodity code when there is no
    // quote.
    const std::string codeText =
        quote ? TSymbol(quote).GetCommodityCode().bytes : records::FieldText(exchange->TradeSection).bytes;
    // Replaces the hours in the header with those of another exchange record of the same
    // sub-exchange. If there is no such record, or onlyInSession is set and its state is not 1,
    // the hours stay as they are.
    auto showOther = [&](std::uint16_t otherExchange, std::uint8_t marketKind, const std::string& text,
                         bool onlyInSession) {
        records::ExchangeInfoRecord* other = brokerlink::FindExchangeInfo(
            otherExchange, static_cast<std::uint16_t>(exchange->SubExchange), marketKind, text);
        if (!other)
            return;
        const TOrderExch otherInfo(other);
        if (!onlyInSession || otherInfo.GetSessionState() == 1)
            LabelOpenCloseTime->SetCaption(plat::Cp950ToUtf8(otherInfo.GetSectionText().bytes));
    };
    if (exchangeNo == 2) {
        // The symbol also trades on the after-hours market 12.
        bool onNightMarket = !optionRule && !quote;
        // Without a quote a futures ticket is taken to trade on 12 and skips this search; an
        // option has to prove it with the key of its order record.
        const records::TSymbolKey* own = quote ? &quote->Key : orderSymbol ? &orderSymbol->Key : nullptr;
        if (own && pricelink::FindSymbol && (quote || optionRule)) {
            // The exchange number is changed in a copy, as own points into a record of the
            // library.
            records::TSymbolKey night = *own;
            night.exc = 12;
            onNightMarket = pricelink::FindSymbol(&night) != nullptr;
        }
        if (onNightMarket)
            showOther(12, info.GetMarketKind(), codeText, true);
    } else if (exchangeNo == 12 && state != 1) {
        // The reverse case: a symbol of market 12 that is not in session shows the hours of
        // exchange 2, provided that one is in session.
        showOther(2, info.GetMarketKind(), codeText, true);
    } else if (!optionRule && exchangeNo == 1 && productClass == 'D' && COrderCfgTypeCover(1).GetStkTradeMode() != 1 &&
               state != 1) {
        // The odd-lot hours use market kind 13 and are shown whatever the state of that session
        // is.
        showOther(1, 13, records::FieldText(exchange->TradeSection).bytes, false);
    }
}

void TFormEntrustment::ShowSessionNote(std::uint8_t sessionState)
{
    const char productClass = FTicket->ProductClass;
    const std::string price = FTicket->Price.bytes;
    // The price is compared as raw ticket text, so the leading blank of " 0" matters and a plain
    // "0" does not match.
    if ((productClass == 'T' || productClass == 'O') && sessionState == 1 && (price == " 0" || price == "S0")) {
        Label8->SetCaption(Text(33504));
        Label8->SetFontColor(clRed);
        Label8->Show();
    }
}

// Places the controls below each other. With a Panel1 of height 60 the futures panel becomes 260
// high, the side label and the grid start at 135 and the comment at 220; without it these are 170,
// 75 and 146.
void TFormEntrustment::LayoutFuturesPanel(bool withPanel1)
{
    if (withPanel1) {
        // The position set next counts from the top of PanelFuture, so Panel1 has to become its
        // child first.
        Panel1->SetParent(PanelFuture);
        Panel1->move(0, kHeaderHeight);
        const int h = Panel1->Height();
        PanelFuture->SetHeight(h + 200);
        Label2->SetTop(h + kHeaderHeight);
        AdvColumnGrid1->move(AdvColumnGrid1->x(), h + kHeaderHeight);
        LabelFutComment->SetTop(h + 160);
    } else {
        PanelFuture->SetHeight(170);
        Label2->SetTop(kHeaderHeight);
        AdvColumnGrid1->move(AdvColumnGrid1->x(), kHeaderHeight);
        LabelFutComment->SetTop(146);
    }
}

void TFormEntrustment::AdvColumnGrid1GetCellColor(TAdvStringGrid*, int ARow, int, TGridDrawState, TCellBrush&,
                                                  TCellFont& font)
{
    // The header row keeps the grid's own font and colour.
    if (ARow >= 1) {
        font.Color = FSideColor;
        font.Bold = true;
        font.PixelSize = 16;
    }
}
