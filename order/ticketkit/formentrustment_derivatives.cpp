// TFormEntrustment: the option panel and the foreign futures panel, their grids and colours.
#include "order/ticketkit/formentrustment.h"
#include "order/ticketkit/entrustmenttexts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <cstdio>
#include <string>

namespace {

// The light orange of the call legs.
constexpr TColor kCallColor = 8438015;

// Strips blanks only, so tabs and line breaks stay. "  12.5 " has its first non-blank at 2 and its
// last at 5, which gives substr(2, 4), "12.5".
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone must leave here, because npos would otherwise serve as the start of
    // substr and throw.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string TFormEntrustment::DeliveryMonthText(records::SymbolRecord* orderSymbol)
{
    if (!orderSymbol)
        return std::string();
    const std::string month = TOrdSym(orderSymbol).GetContractMonthText().bytes;
    // Keeps at most six characters, so "202406-202407" gives "202406". The size tests keep substr
    // from starting beyond the end of a short text, and a text of four characters or fewer comes
    // back unchanged.
    return month.substr(0, std::min<std::size_t>(4, month.size())) + (month.size() > 4 ? month.substr(4, 2) : "");
}

std::string TFormEntrustment::StrikeText(records::SymbolRecord* orderSymbol)
{
    const TOrdSym ordSym(orderSymbol);
    // The null test stands first so that the product information is asked for only when there is a
    // symbol record.
    if (!orderSymbol || !ordSym.GetAdvSymInfoRecord())
        return "--";
    return plat::Cp950ToUtf8(ordSym.GetStrikeText().bytes);
}

// Reads the second-last character of the code. 'L' is 76 - 64 = 12 and gives "Call", 'M' is 13 and
// gives "Put". Anything that sorts below 'A', and a code shorter than two characters, also ends as
// "Call". AdvColumnGrid2GetCellColor compares the cell with the word "Call", so the spelling here
// and there must agree.
std::string TFormEntrustment::CallPutText(const std::string& optionCode)
{
    // The month letter before the year digit: A to L calls, M to X puts.
    if (optionCode.size() >= 2 && static_cast<unsigned char>(optionCode[optionCode.size() - 2]) - 64 > 12)
        return "Put";
    return "Call";
}

std::string TFormEntrustment::OrderClassText(char digit) const
{
    // A blank counts as class 0 and '3' as 3; a character that is no digit becomes 99, so the
    // library is asked for a number outside 0 to 9 rather than for a wrong class.
    const std::int32_t value = digit == ' ' ? 0 : (digit >= '0' && digit <= '9') ? digit - '0' : 99;
    if (!bookkeep::GetCompositeSetByInteger)
        return std::string();
    return ticketkit::BookText([&](char* buffer) { return bookkeep::GetCompositeSetByInteger(value, buffer); });
}

void TFormEntrustment::FillOptionGridLabels()
{
    // Indexed by row - 2. The zeros for rows 3 and 5 only hold the place, since those two captions
    // are literals and never reach Text.
    static const std::int32_t labels[] = {113, 0, 3747, 0, 3410, 34206, 328};
    for (int row = 2; row <= 8; ++row) {
        const std::int32_t id = labels[row - 2];
        if (row == 3)
            PutCell(AdvColumnGrid2, 1, row, "交割月份");
        else if (row == 5)
            PutCell(AdvColumnGrid2, 1, row, "Call/Put");
        else
            PutCell(AdvColumnGrid2, 1, row, Text(id));
    }
    // A starting value: FillOptionPanel writes row 1 of columns 0 and 2 again with the sides of
    // the ticket's legs.
    PutCell(AdvColumnGrid2, 0, 1, Text(33578));
    // The library may hand back a null pointer, from which no std::string may be built.
    const char* sell = tonguebox::GetString ? tonguebox::GetString(3867, 5) : nullptr;
    PutCell(AdvColumnGrid2, 2, 1, sell ? sell : "");
}

// Works out the header captions, looks up one or two legs and writes them side by side: column 0
// is the first leg, column 1 the row labels, column 2 the second leg. It also leaves FExchange,
// FSubExchange and FOrderSymbol behind, which CheckDayTrade reads, so it has to run before that
// method. FTicket must be set.
void TFormEntrustment::FillOptionPanel()
{
    TOrderForm* ticket = FTicket;
    const char productClass = ticket->ProductClass;

    Panel1->Show();
    const std::string compound = ticket->CompoundCode.bytes;
    // The length is tested before the fixed positions of the code are read; with a shorter code
    // the three captions share one placeholder text.
    if (compound.size() < 10) {
        LabeloClass->SetCaption(Text(3187));
        LabeloCondition->SetCaption(Text(3187));
        LabelocType->SetCaption(Text(3187));
    } else {
        // Counted from 0, as the order form lays the code out ("IN0  " then the open/close
        // code, the strategy digit, the combination code and the spread mark).
        std::string openClose = Text(3187);
        // The table ends at a row with an empty code. The loop does not stop at a match, so the
        // last matching row would win, and without a match the placeholder stays.
        for (const TOpenCloseRow* row = OptionOpenCloseTable; row->Code[0]; ++row)
            if (std::string(row->Code) == compound.substr(ticketkit::kOpenCloseAt, 1))
                openClose = row->Name;
        LabelocType->SetCaption(openClose);
        LabeloClass->SetCaption(OrderClassText(compound[ticketkit::kOrderClassAt]));
        LabeloCondition->SetCaption(plat::Cp950ToUtf8(ticket->TimeInForce.bytes));
    }

    FExchange = ticket->Exchange;
    FSubExchange = ticket->SubExchange;
    // Has to happen before the legs are looked up, because both numbers go into their symbol keys.
    if (FExchange <= 0 && FBookKeep)
        FBookKeep->GetExchangeByTran(productClass, &FExchange, &FSubExchange, 0);
    // The two record pointers are borrowed from the libraries and may be null; code is the raw
    // text of the ticket, name is already UTF-8.
    struct TLeg {
        std::string code;
        char side = 0;
        records::TQuoteSymbolRecord* quote = nullptr;
        records::SymbolRecord* orderSymbol = nullptr;
        std::string name;
    };
    // Both legs are searched on the same exchange pair. The name comes from the order record when
    // that one has a differing name, else from the quote record, else it is the code itself, so a
    // leg that is unknown to both libraries still shows something.
    auto lookUp = [&](TLeg& leg) {
        const records::TSymbolKey key = ticketkit::SymbolKey(FExchange, FSubExchange, leg.code);
        leg.quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
        leg.orderSymbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        const TOrdSym ordSym(leg.orderSymbol);
        if (ordSym.IsNameDifferent())
            leg.name = plat::Cp950ToUtf8(ordSym.GetName().bytes);
        else if (leg.quote)
            leg.name = plat::Cp950ToUtf8(records::FieldText(leg.quote->name).bytes);
        else
            leg.name = plat::Cp950ToUtf8(leg.code);
    };
    TLeg legs[2];
    legs[0].code = ticket->Symbol.bytes;
    legs[0].side = ticket->Side;
    lookUp(legs[0]);
    // The notes of the hint pane go by the first leg alone.
    FOrderSymbol = legs[0].orderSymbol;

    // The second leg's text is "x_code_side...".
    const std::string second = ticket->SecondLeg.bytes;
    const bool twoLegs = !second.empty();
    if (twoLegs) {
        // In "x_ABC_S" the underscores are at 1 and 5: the code is substr(2, 3), "ABC", and the
        // side is the character at 6, 'S'. Without a second underscore the code runs to the end
        // and the side stays 0.
        const std::size_t a = second.find('_');
        // A missing first underscore is passed on as npos; searching from npos + 1 would wrap
        // round to 0 and start again at the front.
        const std::size_t b = a == std::string::npos ? a : second.find('_', a + 1);
        if (a != std::string::npos)
            legs[1].code = second.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        if (b != std::string::npos && b + 1 < second.size())
            legs[1].side = second[b + 1];
        // A leg without a code is not looked up; its name stays empty and its column is filled
        // with "--" below.
        if (!legs[1].code.empty())
            lookUp(legs[1]);
    }
    // BookKeep writes a price word in the wire's code page.
    const std::string price = bookkeep::FormatOrdPriceExB
        ? Trimmed(plat::Cp950ToUtf8(
              ticketkit::BookText([&](char* buffer) { return bookkeep::FormatOrdPriceExB(ticket, buffer); })))
        : std::string();
    // With two legs the one price belongs to the pair and stands in the middle, between the sides.
    // A single leg has its price in row 7 of its own column instead.
    PutCell(AdvColumnGrid2, 1, 1, twoLegs && !price.empty() ? price : "--");

    for (int i = 0; i < 2; ++i) {
        const int col = i == 0 ? 0 : 2;
        const TLeg& leg = legs[i];
        const bool shown = i == 0 || twoLegs;
        // Side 0 matches neither 'B' nor 'S', so an absent second leg gets the neutral text 3189.
        const char side = shown ? leg.side : 0;
        PutCell(AdvColumnGrid2, col, 1, side == 'B' ? Text(33578) : side == 'S' ? Text(33915) : Text(3189));
        if (!shown || leg.name.empty()) {
            for (int row = 2; row <= 7; ++row)
                PutCell(AdvColumnGrid2, col, row, "--");
        } else {
            PutCell(AdvColumnGrid2, col, 2, leg.name);
            PutCell(AdvColumnGrid2, col, 3, DeliveryMonthText(leg.orderSymbol));
            PutCell(AdvColumnGrid2, col, 4, StrikeText(leg.orderSymbol));
            PutCell(AdvColumnGrid2, col, 5, CallPutText(leg.code));
            // The ticket has one quantity, which is shown for both legs.
            PutCell(AdvColumnGrid2, col, 6, std::to_string(ticket->OrderQty));
            PutCell(AdvColumnGrid2, col, 7, i == 0 && !twoLegs ? price : "");
        }
        // Row 8 depends on the order record only and is therefore written outside the branch
        // above, for an absent leg as well.
        PutCell(AdvColumnGrid2, col, 8,
                shown && leg.orderSymbol ? ticketkit::SlashDate(TOrdSym(leg.orderSymbol).GetLastTradeDate(), "--")
                                         : "--");
    }

    // State 0 stands when no exchange record is found; ShowSessionNote reacts to state 1 only and
    // then does nothing.
    std::uint8_t state = 0;
    records::ExchangeInfoRecord* exchange =
        legs[0].orderSymbol && FBookKeep ? FBookKeep->GetOrdExchangeEx(productClass, legs[0].orderSymbol) : nullptr;
    if (exchange) {
        const TOrderExch info(exchange);
        state = info.GetSessionState();
        if (state == 3)
            Label8->Show();
        LabelBDate->SetCaption(ticketkit::DateText(info.GetTradeDate()));
        // Written before ShowAfterHours, which may replace this caption with the times of the
        // other market.
        LabelOpenCloseTime->SetCaption(plat::Cp950ToUtf8(info.GetSectionText().bytes));
        LabelOpenCloseTime2->SetCaption("");
        ShowAfterHours(exchange, legs[0].quote, legs[0].orderSymbol, true);
    } else if (legs[0].orderSymbol) {
        // A known symbol without an exchange record clears the times but leaves the business date;
        // without a symbol the header is not touched at all.
        LabelOpenCloseTime->SetCaption("");
        LabelOpenCloseTime2->SetCaption("");
    }
    // Comes last because it may give Label8 another text and colour and show it, whatever was
    // decided above.
    ShowSessionNote(state);
}

void TFormEntrustment::FillForeignFuturesPanel()
{
    TOrderForm* ticket = FTicket;
    const char productClass = ticket->ProductClass;

    // The order-kind line stays behind this panel.
    Panel1->Show();
    FExchange = ticket->Exchange;
    FSubExchange = ticket->SubExchange;
    if (FExchange <= 0 && FBookKeep)
        FBookKeep->GetExchangeByTran(productClass, &FExchange, &FSubExchange, 0);
    const std::string code = ticket->Symbol.bytes;
    // The quote side and the order side know a symbol of exchange 16 by different codes: "ABC" is
    // looked up as "2ABC" among the quotes and as "ABC" among the order symbols.
    const records::TSymbolKey quoteKey =
        ticketkit::SymbolKey(FExchange, FSubExchange, FExchange == 16 ? "2" + code : code);
    const records::TSymbolKey orderKey = ticketkit::SymbolKey(FExchange, FSubExchange, code);
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&quoteKey) : nullptr;
    records::SymbolRecord* orderSymbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&orderKey) : nullptr;
    FOrderSymbol = orderSymbol;
    const TOrdSym ordSym(orderSymbol);
    std::string name;
    if (ordSym.IsNameDifferent())
        name = plat::Cp950ToUtf8(ordSym.GetName().bytes);
    else if (quote)
        name = plat::Cp950ToUtf8(records::FieldText(quote->name).bytes);
    else
        name = plat::Cp950ToUtf8(code);
    records::ExchangeInfoRecord* exchange = nullptr;
    // The quote record is preferred; the order record serves when there is no quote or the library
    // lacks that function.
    if (quote && bookkeep::GetOrdExchange)
        exchange = bookkeep::GetOrdExchange(productClass, quote);
    else if (orderSymbol && FBookKeep)
        exchange = FBookKeep->GetOrdExchangeEx(productClass, orderSymbol);
    if (exchange) {
        const TOrderExch info(exchange);
        // Sets the label both ways, so one left visible before is hidden unless the state is 3.
        Label8->SetVisible(info.GetSessionState() == 3);
        LabelBDate->SetCaption(ticketkit::DateText(info.GetTradeDate()));
    }
    const char* sideCaption = tonguebox::GetString ? tonguebox::GetString(3868, 2) : nullptr;
    PutCell(AdvColumnGrid3, 0, 0, sideCaption ? sideCaption : "");
    PutCell(AdvColumnGrid3, 0, 4, Text(30385));
    // The grid keeps the bare pointer, not a copy, and AdvColumnGrid3GetCellColor reads the side
    // through it when painting. The ticket must live as long as the grid may paint.
    AdvColumnGrid3->SetObjects(0, 0, ticket);
    auto book = [](auto&& call) { return ticketkit::BookText(call); };
    const std::string stopPrice = plat::Cp950ToUtf8(ticket->StopPrice.bytes);
    const std::string priceText = ticket->Price.bytes;
    const std::string priceType = ticket->PriceType.bytes;
    std::string price;
    // The formatter follows what was found: with the quote record, with the order record, or with
    // the price text alone. If the chosen library function is absent the next one is tried, and
    // with none the price stays empty.
    if (quote && bookkeep::FormatQuotePrice)
        price = book([&](char* buffer) {
            return bookkeep::FormatQuotePrice(priceText.c_str(), buffer, priceType.c_str(), quote);
        });
    else if (orderSymbol && bookkeep::FormatQuotePriceEx)
        price = book([&](char* buffer) {
            return bookkeep::FormatQuotePriceEx(priceText.c_str(), buffer, priceType.c_str(), orderSymbol, 2);
        });
    else if (bookkeep::FormatOrdPrice)
        price = book([&](char* buffer) { return bookkeep::FormatOrdPrice(priceText.c_str(), buffer, nullptr, 0); });
    price = plat::Cp950ToUtf8(price); // a price word comes in the wire's code page
    // The order of the entries is the order of the grid rows 0 to 8. A missing library function
    // leaves its row blank, except for the quantity, which falls back to the plain number.
    const std::string values[9] = {
        bookkeep::TransBuySell ? book([&](char* buffer) { return bookkeep::TransBuySell(ticket->Side, buffer); })
                               : std::string(),
        bookkeep::GetIntFutExchName ? book([&](char* buffer) { return bookkeep::GetIntFutExchName(FExchange, buffer); })
                                    : std::string(),
        name,
        bookkeep::FormatQty ? book([&](char* buffer) { return bookkeep::FormatQty(ticket->OrderQty, buffer, nullptr); })
                            : std::to_string(ticket->OrderQty),
        bookkeep::TransTradeTypeExB ? book([&](char* buffer) { return bookkeep::TransTradeTypeExB(ticket, 0, buffer); })
                                    : std::string(),
        Trimmed(price),
        stopPrice,
        bookkeep::TransTouchName
            ? book([&](char* buffer) { return bookkeep::TransTouchName(ticket->StopType, buffer); })
            : std::string(),
        bookkeep::TransOrderCondition ? book([&](char* buffer) {
            return bookkeep::TransOrderCondition(ticket->TimeInForce.bytes.c_str(), buffer);
        })
                                      : std::string(),
    };
    for (int row = 0; row < 9; ++row)
        PutCell(AdvColumnGrid3, 1, row, values[row]);
}

// Colours by what the cells say, not by the ticket, so FillOptionPanel must have filled rows 1 and
// 5 with the texts that are compared here.
void TFormEntrustment::AdvColumnGrid2GetCellColor(TAdvStringGrid*, int ARow, int ACol, TGridDrawState,
                                                  TCellBrush& brush, TCellFont& font)
{
    font.Bold = true;
    font.PixelSize = 16;
    if (ACol == 1) {
        // Red marks the price of a two-leg order, which stands in row 1 of the label column.
        font.Color = ARow == 1 ? clRed : clBlack;
        brush.Color = clBtnFace;
        return;
    }
    if (ARow == 1) {
        const std::string cell = AdvColumnGrid2->Cells(ACol, 1);
        if (cell == Text(33578)) {
            font.Color = clWhite;
            brush.Color = clRed;
        } else if (cell == Text(33915)) {
            font.Color = clWhite;
            brush.Color = clBlue;
        } else {
            font.Color = clBlack;
        }
        return;
    }
    if (ARow >= 2) {
        font.Color = clBlack;
        // A column without a leg has "--" in row 5 and so takes the same colour as a put.
        brush.Color = AdvColumnGrid2->Cells(ACol, 5) == "Call" ? kCallColor : clAqua;
    }
}

void TFormEntrustment::AdvColumnGrid3GetCellColor(TAdvStringGrid*, int, int ACol, TGridDrawState, TCellBrush&,
                                                  TCellFont& font)
{
    font.Bold = true;
    font.PixelSize = 16;
    // The captions in column 0 get the bold font but keep their colour.
    if (ACol < 1)
        return;
    const auto* shown = static_cast<const TOrderForm*>(AdvColumnGrid3->Objects(0, 0));
    // Any side other than 'B' is painted navy; black is used as long as no ticket is attached to
    // the grid.
    font.Color = !shown ? clBlack : shown->Side == 'B' ? clRed : clNavy;
}
