// A symbol put into the panel of its product tab: found by its exchange, sub-exchange and the
// futures layout in use in one table of routes, each route having its tab select (or add) the
// product, contract, month and strike in its boxes, registering the quote with the order data
// store, clearing the price, choosing the focus and telling the owner window the new caption.
#include "modules/tradepad/orderformlinks.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/shared/stocktab.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Goes into a key's sexc before a symbol is looked up on the order side. The route table writes
// "any" as -1 instead, so the two must not be mixed.
constexpr std::uint16_t kAnySubExchange = 0xFFFF;

// What one fill works on; the routes read and write it.
struct TFillContext {
    // In a fill from a quote this is set and order may be null; in a fill from an order symbol it
    // is the other way round.
    records::TQuoteSymbolRecord* quote = nullptr;
    records::SymbolRecord* order = nullptr;
    const TSyncOrderHint* block = nullptr;
    records::TSymbolKey key{}; // the symbol's key, sub-exchange as it came
    records::TSymbolKey orderKey{}; // the key with sub-exchange "any", as the order side looks it up
    bool fromOrder = false; // FillPanelFromOrderSymbol: silent failures, focus at once
    // The quote symbol the form had when a symbol from another window began to apply.
    records::TQuoteSymbolRecord* previousQuote = nullptr;
    // The tab's entry that takes the focus once the symbol is in.
    std::function<void()> focus;
};

using TRoute = bool (*)(TOrderFormLinksForm& f, TFillContext& c);

// Record texts are in code page 950 while the controls take UTF-8, so texts pass through here
// before they are shown or compared.
std::string Utf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

// Takes the key by value, because the lookup wants a pointer to a key it could write to. Gives
// null when the lookup is not bound, as FindQuote does.
records::SymbolRecord* FindOrder(records::TSymbolKey key)
{
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

records::TQuoteSymbolRecord* FindQuote(records::TSymbolKey key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

// The day-session twin of a night-session symbol.
records::SymbolRecord* DayTwin(const TFillContext& c)
{
    // Keeps the symbol code and changes only the market: a key of exchange 12 is looked up as
    // exchange 2 with any sub-exchange.
    records::TSymbolKey key = c.orderKey;
    key.exc = 2;
    key.sexc = kAnySubExchange;
    return FindOrder(key);
}

void Activate(TOrderFormLinksForm& f, records::TQuoteSymbolRecord* quote)
{
    // Hands over the address of the form's current quote symbol, not its value. Does nothing
    // without a quote or when the routine is not bound.
    if (quote && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&f.CurrentQuoteSymbol, quote, 0);
}

TTabSheetes* SheetOf(TOrderFormLinksForm& f, int page)
{
    // Indexed by page number, which does not follow the sheets' names: page 1 is TabSheet5, page 5
    // is TabSheet6 and page 6 is TabSheet7. Reordering this list sends symbols to the wrong tab.
    TTabSheetes* const sheets[] = {f.TabSheet1, f.TabSheet5, f.TabSheet2, f.TabSheet3,
                                   f.TabSheet4, f.TabSheet6, f.TabSheet7};
    return page >= 0 && page < 7 ? sheets[page] : nullptr;
}

// A plain OK box of the form's texts (a fill from an order symbol fails silently).
bool Refuse(TOrderFormLinksForm& f, const TFillContext& c, int text, int caption)
{
    // The result is false with or without the box, so a route can return this call directly.
    if (!c.fromOrder)
        MessageBox(Application ? Application->Handle() : HWND(0), f.LanguageText(text).c_str(),
                   f.LanguageText(caption).c_str(), MB_OK | MB_TOPMOST);
    return false;
}

// "code name" of a stock: from the order symbol when there is one, else from the quote.
std::string StockText(const TFillContext& c)
{
    // At least one of order and quote must be set. Both entry points see to that by turning away a
    // null record.
    if (c.order) {
        const TOrdSym order(c.order);
        return Utf8(orderpanels::SymbolDisplayText(records::FieldText(c.order->Key.sno).bytes, order.GetName().bytes));
    }
    TSymbol quote(c.quote);
    return Utf8(orderpanels::SymbolDisplayText(records::FieldText(c.key.sno).bytes, quote.GetText(fields::NAME).bytes));
}

// The futures tab takes the symbol by its route; then the focus and the caption.
bool FillFutures(TOrderFormLinksForm& f, TFillContext& c, TFuturesTab::TLinkedRoute route)
{
    // The callbacks refer to this call's context and are meant for use during PutLinkedContract
    // only.
    TFuturesTab::TLinkedContract contract;
    contract.Quote = c.quote;
    contract.Order = c.order;
    contract.Key = &c.key;
    contract.OrderKey = &c.orderKey;
    contract.Quiet = c.fromOrder;
    contract.Activate = [&f, &c] { Activate(f, c.quote); };
    contract.Refuse = [&f, &c](int text, int caption) { return Refuse(f, c, text, caption); };
    contract.FillMonths = [&f](records::ProductRecord* product, TComboBox* months) {
        f.FillContractMonths(product, months, true);
    };
    contract.Taken = [&f, &c] {
        // An order symbol without a quote must not wipe the form's current quote symbol, so null
        // is stored only in a fill from a quote, where it cannot occur.
        if (!c.fromOrder || c.quote)
            f.CurrentQuoteSymbol = c.quote;
        f.FutureSymbolApplied() = true;
    };
    const bool taken = f.FFuturesTab->PutLinkedContract(route, contract);
    // The tab may have put another order symbol into the contract, so it is copied back before the
    // result is looked at.
    c.order = contract.Order;
    if (!taken)
        return false;
    // The focus move is only prepared here and runs after the route has returned. It may therefore
    // capture the form's links, but no local of the route. A disabled panel or a hidden window
    // gets none.
    if (f.FutPanel->Enabled() && f.Window->Visible())
        c.focus = [&f] { f.FFuturesTab->FocusQuantityEntry(); };
    f.NotifyOwnerCaption(2);
    return true;
}

// ---- the routes ----

bool FillNothing(TOrderFormLinksForm&, TFillContext&)
{
    // Counts as success though no panel changes, and leaves no focus move behind.
    return true;
}

bool FillRefused(TOrderFormLinksForm&, TFillContext&)
{
    return false;
}

bool FillEmergingStock(TOrderFormLinksForm& f, TFillContext& c)
{
    const std::string text = StockText(c);
    // The quote is stored without a null check because this route runs only for fills from a
    // quote; an order symbol of this market is sent to FillStock.
    f.EmergingPutLinkedSymbol(
        c.order, text, [&f, &c] { Activate(f, c.quote); }, [&f, &c] { f.CurrentQuoteSymbol = c.quote; });
    if (brokerlink::QueryOrderSymbol)
        brokerlink::QueryOrderSymbol(reinterpret_cast<records::SymbolRecord*>(&c.orderKey));
    f.FTexts->RefreshEmergingHint(false);
    if (f.PanelNtcStk->Enabled() && f.Window->Visible()) {
        // Moving the focus to the quantity leaves the symbol entry, and that exit must not check
        // the symbol just filled in.
        f.SkipSymbolExit() = true;
        c.focus = [&f] { f.EmergingFocusQuantityEntry(); };
    }
    f.NotifyOwnerCaption(1);
    return true;
}

bool FillStock(TOrderFormLinksForm& f, TFillContext& c)
{
    if (c.block && !c.fromOrder) {
        // The session letter of the request picks the board-lot or the odd-lot tab.
        const char letter = static_cast<char>(c.block->Reserved & 0xFF);
        // C or F asks for page 0 and D or L for page 6; any other letter gives -1 and the tab
        // stays. The switch comes before the symbol is put in, so that it lands in the page asked
        // for.
        const int page = (letter == 'C' || letter == 'F') ? 0 : (letter == 'D' || letter == 'L') ? 6 : -1;
        if (page >= 0 && f.ActivePageNumber() != page) {
            f.PageControl1->SetActivePage(SheetOf(f, page));
            f.PageControl1Change(f.PageControl1);
        }
    }
    const std::string text = StockText(c);
    f.FStockTab->PutLinkedSymbol(
        c.order, text, [&f, &c] { Activate(f, c.quote); },
        [&f, &c] {
            if (!c.fromOrder || c.quote)
                f.CurrentQuoteSymbol = c.quote;
        });
    // Called once the symbol and the current quote are both in place, since what follows the
    // change may read either.
    f.StockSymbolChanged();
    const auto focusQuantity = [&f] { f.FStockTab->FocusQuantityEntry(); };
    if (c.fromOrder) {
        // A prepared order starts with an empty price. Its focus move does not ask whether the
        // window is visible, unlike the branch below.
        f.FStockTab->ClearPriceText();
        if (f.PanelStock->Enabled())
            c.focus = focusQuantity;
    } else {
        // Only a fill from a quote asks the order side for the symbol; an order fill already came
        // with its record.
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(reinterpret_cast<records::SymbolRecord*>(&c.orderKey));
        f.FTexts->StockHints.RefreshStockHint(f.FStockTab->StockHintFlag);
        // Hint type 4 keeps the focus where it is, and so does a form without its configuration.
        if (f.PanelStock->Enabled() && f.Window->Visible() && f.CfgCover && f.CfgCover->GetHintType() != 4)
            c.focus = focusQuantity;
    }
    f.SkipSymbolExit() = false;
    f.NotifyOwnerCaption(0);
    return true;
}

// A route is a plain function pointer and cannot carry a parameter, so each way into FillFutures
// has a small function of its own.
bool FillFutureSingleA(TOrderFormLinksForm& f, TFillContext& c)
{
    return FillFutures(f, c, TFuturesTab::TLinkedRoute::SingleA);
}

bool FillFutureSpreadA(TOrderFormLinksForm& f, TFillContext& c)
{
    return FillFutures(f, c, TFuturesTab::TLinkedRoute::SpreadA);
}

bool FillFutureSingleB(TOrderFormLinksForm& f, TFillContext& c)
{
    return FillFutures(f, c, TFuturesTab::TLinkedRoute::SingleB);
}

bool FillFutureSpreadB(TOrderFormLinksForm& f, TFillContext& c)
{
    return FillFutures(f, c, TFuturesTab::TLinkedRoute::SpreadB);
}

bool FillNightSpread(TOrderFormLinksForm& f, TFillContext& c)
{
    return FillFutures(f, c, TFuturesTab::TLinkedRoute::NightSpread);
}

bool FillNightFuture(TOrderFormLinksForm& f, TFillContext& c)
{
    return FillFutures(f, c, TFuturesTab::TLinkedRoute::NightSingle);
}

// The option tab from the chosen product on: side, month, strike.
bool OptionFromProduct(TOrderFormLinksForm& f, TFillContext& c, records::SymbolRecord* strikeSymbol)
{
    // The month letter tells a call (A to L) from a put (M to X).
    const std::string_view code = records::FieldView(c.key.sno);
    // The letter is the last character but one: a code ending in "A5" is a call and one ending in
    // "M5" a put. A code shorter than two characters gives 0 and counts as a call.
    const char letter = code.size() >= 2 ? code[code.size() - 2] : 0;
    const bool put = letter >= 'M' && letter <= 'X';
    std::string month;
    // The quote's month text is preferred; with neither quote nor order the month stays empty.
    if (c.quote)
        month = Utf8(TSymbol(c.quote).GetText(fields::SETMON).bytes);
    else if (c.order)
        month = Utf8(TOrdSym(c.order).GetContractMonthText().bytes);
    const std::string strike = strikeSymbol ? Utf8(TOrdSym(strikeSymbol).GetStrikeText().bytes) : std::string();
    bool focusQuantity = false;
    // The return value says whether the contract was taken. Whether the quantity should get the
    // focus comes back separately through the last argument, and both are needed below.
    const bool taken = f.FOptionTab->PutLinkedContract(
        c.fromOrder, put, month, strike, [&f, &c](int text, int caption) { return Refuse(f, c, text, caption); },
        [&f, &c] {
            if (!c.fromOrder || c.quote)
                f.CurrentQuoteSymbol = c.quote;
        },
        focusQuantity);
    if (taken && focusQuantity)
        c.focus = [&f] { f.FOptionTab->FocusQuantityEntry(); };
    return taken;
}

bool FillOption(TOrderFormLinksForm& f, TFillContext& c)
{
    // A symbol the order side does not know has no product here, and the fill fails without a
    // message.
    records::ProductRecord* product = c.order ? TOrdSym(c.order).GetAdvSymInfoRecord() : nullptr;
    if (!product)
        return false;
    // The product must be chosen first: OptionFromProduct sets side, month and strike within the
    // product already in the box.
    f.FOptionTab->PutLinkedProduct(product, Utf8(TAdvSymInfo(product).GetName().bytes),
                                   [&f, &c] { Activate(f, c.quote); });
    return OptionFromProduct(f, c, c.order);
}

bool FillNightOption(TOrderFormLinksForm& f, TFillContext& c)
{
    // The day symbol is looked up only if the tab asks for it. Just the product comes from the day
    // session; month and strike below are still those of the night symbol.
    const bool chosen =
        f.FOptionTab->PutNightProduct(f.CfgCover && f.CfgCover->GetShowNightTrade(), [&c]() -> records::ProductRecord* {
            records::SymbolRecord* day = DayTwin(c);
            return day ? TOrdSym(day).GetAdvSymInfoRecord() : nullptr;
        });
    if (!chosen)
        return Refuse(f, c, 162, 163); // a night product is never added of its own
    return OptionFromProduct(f, c, c.order);
}

bool FillForeignFuture(TOrderFormLinksForm& f, TFillContext& c)
{
    // Stays null when the symbol or the exchange categories are missing, and the tab then has to
    // decide with the exchange number alone.
    records::TExchCateData* top = c.order && f.FForeignFuturesTab->ExchangeCategories
        ? f.FindTopCategoryOfSymbol(c.order, *f.FForeignFuturesTab->ExchangeCategories)
        : nullptr;
    // When the contract cannot be selected, the entry is reset to a default quantity and, in a
    // fill from a quote, the tab goes back to the contract it had.
    if (!f.FForeignFuturesTab->SelectLinkedContract(top, c.order, c.key.exc)) {
        std::string quantity = "1";
        if (!c.fromOrder && f.BookKeepLink) {
            char* end = nullptr;
            const std::string value = f.BookKeepLink->GetOrderSetupValues(0, "S");
            const long number = std::strtol(value.c_str(), &end, 10);
            // Only a text that is a number to its end replaces the default: "5" gives 5, while
            // "5x" stops at the x and leaves 1. The empty text needs its own test, because there
            // the end pointer also rests on a zero.
            if (!value.empty() && end && *end == 0)
                quantity = std::to_string(number);
        }
        f.FForeignFuturesTab->ResetLinkedEntry(quantity);
        if (!c.fromOrder) {
            // The form stays on the symbol it had before this one came.
            f.CurrentQuoteSymbol = c.previousQuote;
            records::SymbolRecord* previous = nullptr;
            // The earlier quote is turned into its order symbol again with any sub-exchange. If
            // there was none, the tab is given null.
            if (c.previousQuote) {
                records::TSymbolKey key = TSymbol(c.previousQuote).GetKey();
                key.sexc = kAnySubExchange;
                previous = FindOrder(key);
            }
            f.FForeignFuturesTab->KeepLinkedContract(previous);
        }
        return false;
    }
    Activate(f, c.quote);
    f.FForeignFuturesTab->TakeLinkedContract(c.order);
    // In a fill from a quote the current symbol is left to Activate above. The exchange is
    // refreshed only after this, since it goes with the current symbol.
    if (c.fromOrder && c.quote)
        f.CurrentQuoteSymbol = c.quote;
    f.UpdateCurrentExchange();
    if (f.PanelIntFut->Enabled() && f.Window->Visible())
        c.focus = [&f] { f.FForeignFuturesTab->FocusPriceEdit(); };
    f.NotifyOwnerCaption(4);
    return true;
}

bool FillForeignOption(TOrderFormLinksForm& f, TFillContext& c)
{
    const std::int16_t side = c.block ? c.block->Side : 0;
    // Request side 1 becomes 0 and side 2 becomes 1. Anything else, also a missing block, becomes
    // -1, so no side is asked for.
    f.ForeignOptionPanel().SelectContract(c.order, side == 1 ? 0 : side == 2 ? 1 : -1, f.OrderSetup.BSConvertSwap);
    // Needs no null check: order symbols are routed without a strike and so do not get here.
    f.CurrentQuoteSymbol = c.quote;
    f.UpdateCurrentExchange();
    if (f.pnlINTOPT->Enabled() && f.Window->Visible())
        c.focus = [&f] { f.ForeignOptionSettleLinkedPrice(false, true); };
    f.NotifyOwnerCaption(5);
    return true;
}

// The routes by exchange, sub-exchange and futures layout, first match wins. -1 matches any;
// an exchange of -2 matches every foreign market (any exchange but 0, 1, 2 and 12).
enum TLayout { AnyLayout, LayoutA, LayoutB };
enum TStrike { AnyStrike, NoStrike, WithStrike };
struct TFillRouteRow {
    std::int32_t exchange;
    // Two alternatives, not a range: 2 and 6 match sub-exchanges 2 and 6 but not 3. A single value
    // is written twice.
    std::int32_t sub1, sub2; // -1 -1: any sub-exchange
    TLayout layout;
    TStrike strike;
    TRoute route;
};

// Within an exchange the narrow rows must stand before its catch-all row. With {1, -1, -1} first,
// no symbol would reach the emerging-stock route. For example, exchange 2, sub-exchange 6 in
// layout B passes over the layout A row and takes FillFutureSingleB.
const TFillRouteRow FillRoutes[] = {
    {0, -1, -1, AnyLayout, AnyStrike, FillRefused},         {1, 4, 4, AnyLayout, AnyStrike, FillEmergingStock},
    {1, -1, -1, AnyLayout, AnyStrike, FillStock},           {2, 2, 6, LayoutA, AnyStrike, FillFutureSingleA},
    {2, 2, 6, LayoutB, AnyStrike, FillFutureSingleB},       {2, 5, 7, LayoutA, AnyStrike, FillFutureSpreadA},
    {2, 5, 7, LayoutB, AnyStrike, FillFutureSpreadB},       {2, 3, 3, AnyLayout, AnyStrike, FillOption},
    {2, -1, -1, AnyLayout, AnyStrike, FillNothing},         {12, 3, 3, AnyLayout, AnyStrike, FillNightOption},
    {12, 5, 5, AnyLayout, AnyStrike, FillNightSpread},      {12, -1, -1, AnyLayout, AnyStrike, FillNightFuture},
    {-2, -1, -1, AnyLayout, WithStrike, FillForeignOption}, {-2, -1, -1, AnyLayout, AnyStrike, FillForeignFuture},
};

TRoute FindRoute(std::int32_t exchange, std::int32_t sub, bool layoutB, bool strike)
{
    for (const TFillRouteRow& row : FillRoutes) {
        const bool foreign = exchange != 0 && exchange != 1 && exchange != 2 && exchange != 12;
        // A row of -2 is skipped for the four domestic exchange numbers; any other row needs the
        // exact exchange.
        if (row.exchange == -2 ? !foreign : row.exchange != exchange)
            continue;
        if (row.sub1 >= 0 && sub != row.sub1 && sub != row.sub2)
            continue;
        if ((row.layout == LayoutA && layoutB) || (row.layout == LayoutB && !layoutB))
            continue;
        if ((row.strike == WithStrike && !strike) || (row.strike == NoStrike && strike))
            continue;
        return row.route;
    }
    // Every exchange has a catch-all row, so this is reached only if one is taken out of the
    // table.
    return FillNothing;
}

// Without an order symbol there is no strike, so a foreign option unknown to the order side takes
// the foreign futures route.
bool HasStrike(records::SymbolRecord* order)
{
    return order && !TOrdSym(order).GetStrikeText().bytes.empty();
}

} // namespace

bool TOrderFormLinks::FillPanelFromQuote(records::TQuoteSymbolRecord* record, std::int32_t, const TSyncOrderHint* block)
{
    if (!record)
        return false;
    TFillContext c;
    c.quote = record;
    c.block = block;
    c.previousQuote = prevQuoteRecord_;
    c.key = TSymbol(record).GetKey();
    if (c.key.exc == 0)
        return false;
    // The routes need both keys: the one as it came picks the route, the one with any sub-exchange
    // finds the order symbol.
    c.orderKey = c.key;
    c.orderKey.sexc = kAnySubExchange;
    c.order = FindOrder(c.orderKey);
    // Must come before the route runs, as the foreign futures route reads its default quantity
    // through the bookkeeping link.
    form_.EnsureBookKeep();
    const TRoute route = FindRoute(c.key.exc, c.key.sexc, form_.FutLayoutB(), HasStrike(c.order));
    if (!route(form_, c))
        return false;
    // The focus moves last, when all boxes are filled. With FocusMovesOn off the fill still counts
    // as done.
    if (c.focus && FocusMovesOn)
        c.focus();
    return true;
}

void TOrderFormLinks::FillPanelFromOrderSymbol(records::SymbolRecord* record, std::int32_t mode)
{
    if (!record)
        return;
    TFillContext c;
    c.order = record;
    c.fromOrder = true;
    c.key = record->Key;
    c.orderKey = record->Key;
    // May be null; the routes then keep the form's current quote symbol.
    c.quote = FindQuote(record->Key);
    form_.EnsureBookKeep();
    const std::uint16_t exchange = c.key.exc;
    const std::uint16_t sub = c.key.sexc;
    // Mode 1 touches only ComboBox602. It returns before any route, so no product tab is filled
    // and no focus moves.
    if (mode == 1) {
        // The conditional-order bar takes domestic futures and options only.
        if ((exchange != 2 && exchange != 12) || !(sub == 2 || sub == 3 || sub == 5 || sub == 6 || sub == 7))
            return;
        // An option shows its quote's name; without a quote it gets the contract text that futures
        // get.
        const std::string text = sub == 3 && c.quote ? Utf8(TSymbol(c.quote).GetText(fields::NAME).bytes)
                                                     : TFuturesTab::ContractDisplayText(c.quote, record);
        // Rows are found by the record's address, so the same symbol is selected again instead of
        // being added twice. The record has to live as long as its row.
        int index = form_.ComboBox602->IndexOfObject(record);
        if (index < 0) {
            Activate(form_, c.quote);
            index = form_.ComboBox602->AddItem(text, record);
        } else {
            form_.CurrentQuoteSymbol = c.quote;
        }
        form_.ComboBox602->SetItemIndex(index);
        form_.ComboBox602->SetTag(reinterpret_cast<std::intptr_t>(record));
        return;
    }
    // Night-session symbols fill as their day session's; every foreign one as a future.
    const std::int32_t routed = exchange == 12 ? 2 : exchange;
    // An exchange 12 symbol with sub-exchange 3 is looked up as exchange 2 and gets FillOption,
    // not FillNightOption. The fixed false for the strike keeps foreign symbols off the option
    // route.
    TRoute route = FindRoute(routed, sub, form_.FutLayoutB(), false);
    if (routed == 1 && sub == 4)
        route = FillStock; // no emerging branch from an order symbol
    // FocusMovesOn is not asked here; it only governs symbols that come in as quotes.
    if (route(form_, c) && c.focus)
        c.focus();
}
