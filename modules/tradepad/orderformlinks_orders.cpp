// Order requests from linked windows (a window-sync order record): the panel of the request's
// product tab prepared (by the tab) with its symbol, side, quantity, price and close position, the
// tabs marked and the focus left on the price. Nothing is sent; the user still presses the order button.
// Accounts and products the record names are used only once found among the boxes' item objects.
#include "modules/tradepad/orderformlinks.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformsync.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr TColor kAppliedTabColor = 0x8C8C8C;

// One row turns a linked order's code into the choices made on the stock tab; a code without a row
// drops the request.
struct TStockOrderKind {
    std::int32_t code;
    int page; // 0 board lots, 6 odd lots
    bool sell;
    int method; // row of the trade-method box
};

// Each odd-lot code is a board-lot code plus 100 with the same side: 3 and 103 sell, 9 and 109
// buy. Only board lots use method rows 1 and 2, so 24 means page 0, buy, row 1. Keep codes unique,
// since the lookup keeps the last match.
const TStockOrderKind StockOrderKinds[] = {
    {3, 0, true, 0},   {5, 0, true, 0},   {8, 0, true, 0},    {10, 0, true, 0},   {9, 0, false, 0},  {11, 0, false, 0},
    {14, 0, true, 1},  {16, 0, true, 2},  {20, 0, false, 2},  {24, 0, false, 1},  {103, 6, true, 0}, {105, 6, true, 0},
    {108, 6, true, 0}, {110, 6, true, 0}, {109, 6, false, 0}, {111, 6, false, 0},
};

std::string Utf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

records::TQuoteSymbolRecord* QuoteOf(const records::TSymbolKey& key)
{
    // FindSymbol takes a pointer to a changeable key, so it gets a copy and the caller's key stays
    // untouched. A null result means no quote, or that the function is not bound.
    records::TSymbolKey copy = key;
    return pricelink::FindSymbol ? pricelink::FindSymbol(&copy) : nullptr;
}

// "code name": from the quote when there is one, else from the order symbol.
std::string OrderDisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* symbol)
{
    if (quote) {
        // Code and name are joined as code page 950 bytes, and the joined text is then converted
        // to UTF-8 once.
        TSymbol q(quote);
        return Utf8(
            orderpanels::SymbolDisplayText(records::FieldText(q.GetKey().sno).bytes, q.GetText(fields::NAME).bytes));
    }
    return Utf8(
        orderpanels::SymbolDisplayText(records::FieldText(symbol->Key.sno).bytes, TOrdSym(symbol).GetName().bytes));
}

std::string Unformatted(TOrderFormLinksForm& f, const std::string& quantity)
{
    char buffer[64] = {};
    // Text of 64 bytes or more would not fit the buffer with its terminator, so it skips the
    // interface call and takes the loop below, as does a call that reports failure.
    if (quantity.size() < sizeof buffer && f.BookKeepLink && f.BookKeepLink->UnformatQty(quantity.c_str(), buffer))
        return buffer;
    // The fallback drops commas and nothing else: "12,345" becomes "12345", while a sign or
    // decimal point stays.
    std::string plain;
    for (char ch : quantity)
        if (ch != ',')
            plain += ch;
    return plain;
}

} // namespace

// Null and text without a leading number give 0, and reading stops at the first character that
// does not belong: "1,000" gives 1. Separators must therefore be removed beforehand, and the value
// must fit a long.
long TOrderFormLinks::ParseLong(const char* text)
{
    return text ? std::atol(text) : 0;
}

namespace {

// The tab an applier switched to in grey, the one it started from back in the face colour.
void MarkTabs(TOrderFormLinksForm& f)
{
    auto* active = dynamic_cast<TTabSheetes*>(f.PageControl1->ActivePage());
    if (active)
        active->SetTabColor(kAppliedTabColor);
    // When the request stayed on the same tab, previous and active are one sheet; the test keeps
    // the grey just set from being undone.
    if (f.PreviousSheet && f.PreviousSheet != active)
        f.PreviousSheet->SetTabColor(clBtnFace);
}

// Must run before the page is switched; afterwards it would record the target tab, and MarkTabs
// would have no old tab to reset.
void RememberTab(TOrderFormLinksForm& f)
{
    f.PreviousSheet = dynamic_cast<TTabSheetes*>(f.PageControl1->ActivePage());
}

// The quote registered with the order data store and made the form's.
void ActivateQuote(TOrderFormLinksForm& f, records::TQuoteSymbolRecord* quote)
{
    // Without a quote the form keeps its current one. The address of the form's pointer is passed
    // so that the call can replace it.
    if (quote && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&f.CurrentQuoteSymbol, quote, 0);
}

// The query gets the changeable record and runs first; the key is read from the record only
// afterwards for the quote lookup. The result may be null, which the callers allow for.
records::TQuoteSymbolRecord* LookUpOrderSymbol(records::SymbolRecord* symbol)
{
    if (brokerlink::QueryOrderSymbol)
        brokerlink::QueryOrderSymbol(symbol);
    return QuoteOf(symbol->Key);
}

void ChooseAccount(TOrderFormLinksForm& f, records::AccountPairRecord* pair)
{
    if (!pair)
        return;
    // The pair is looked up as a pointer among the box's item objects, so a record with equal
    // contents at another address does not match. Null or unlisted pairs leave the selected
    // account as it was.
    const int index = f.ComboBox1->IndexOfObject(pair);
    if (index < 0)
        return; // an account the box does not list is not taken
    f.ComboBox1->SetItemIndex(index);
    f.ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(f.ComboBox1->ItemObject(index)));
}

TTabSheetes* SheetOfPage(TOrderFormLinksForm& f, int page)
{
    // The index is the form's page number, which differs from the number in the sheet's name: page
    // 1 is TabSheet5 and page 6 is TabSheet7. There is no range check, so page must be 0 to 6; the
    // stock table supplies 0 or 6.
    TTabSheetes* const sheets[] = {f.TabSheet1, f.TabSheet5, f.TabSheet2, f.TabSheet3,
                                   f.TabSheet4, f.TabSheet6, f.TabSheet7};
    return sheets[page];
}

} // namespace

void TOrderFormLinks::ApplyLinkedStockOrder(std::int32_t value, records::AccountPairRecord* pair, const char* text196,
                                            const char* text20, records::SymbolRecord* symbol)
{
    const TStockOrderKind* kind = nullptr;
    for (const TStockOrderKind& k : StockOrderKinds)
        if (k.code == value)
            kind = &k;
    if (!kind || !symbol)
        return;
    // Reached only by a known code with a symbol, so a dropped request leaves the remembered tab
    // alone.
    RememberTab(form_);
    if (form_.ActivePageNumber() != kind->page)
        form_.PageControl1->SetActivePage(SheetOfPage(form_, kind->page));
    // The tab change writes the default quantities and prices only; the choices are set here.
    form_.PageControl1->SetTag(1);
    // Runs even when the right page was already showing, so the defaults are written before the
    // request's own values and cannot replace them later.
    form_.PageControl1Change(form_.PageControl1);

    // Code 105, for example, arrives here as sell, odd lot, method row 0.
    form_.FStockTab->PresetLinkedOrder(kind->sell, kind->page == 6, kind->method);

    records::TQuoteSymbolRecord* quote = LookUpOrderSymbol(symbol);
    // The callback holds the quote pointer by value. It may be null, in which case ActivateQuote
    // does nothing and the symbol is still added by its own name.
    form_.FStockTab->AppendLinkedSymbol(symbol, OrderDisplayText(quote, symbol),
                                        [this, quote] { ActivateQuote(form_, quote); });
    form_.FTexts->StockHints.RefreshStockHint(form_.FStockTab->StockHintFlag);
    form_.NotifyOwnerCaption(0);

    form_.FStockTab->PutLinkedOrder(Utf8(text20 ? text20 : ""), Utf8(text196 ? text196 : ""));
    MarkTabs(form_);
    // Without a configuration object the focus step still runs; only hint type 4 skips it.
    if (!form_.CfgCover || form_.CfgCover->GetHintType() != 4)
        form_.FStockTab->FocusEmptyPrice();
    ChooseAccount(form_, pair);
    // Sent last, once symbol, quantity, price and account have been handled.
    form_.FSync->BroadcastOrderData(true);
}

void TOrderFormLinks::ApplyLinkedEmergingOrder(std::int32_t value, records::AccountPairRecord* pair,
                                               const char* text196, const char* text20, records::SymbolRecord* symbol)
{
    // No configuration counts as mode 0, and mode 0 ignores the request altogether.
    const std::int32_t mode = form_.CfgCover ? form_.CfgCover->GetNTCMode() : 0;
    if (mode == 0 || !symbol)
        return;
    // Both groups of codes set the side to 1 and differ only in the share flag, which is passed on
    // in mode 1 alone. In another nonzero mode, 103 and 3 therefore lead to the same result. A
    // code outside both groups returns before any tab is touched.
    if (value == 1 || value == 103 || value == 110) {
        form_.EmergingSide() = 1;
        if (mode == 1)
            form_.EmergingPresetLinkedShare(true);
    } else if (value == 3 || value == 5 || value == 10) {
        form_.EmergingSide() = 1;
        if (mode == 1)
            form_.EmergingPresetLinkedShare(false);
    } else {
        return;
    }
    RememberTab(form_);
    form_.PageControl1->SetActivePage(form_.TabSheet5);
    form_.PageControl1Change(form_.PageControl1);
    // Placed after the change handler, so nothing that handler writes can override this preset.
    form_.EmergingPresetLinkedSide();

    // The first of two broadcasts: this one goes out before the symbol is added, the one at the
    // end after quantity, price and account are in.
    form_.FSync->BroadcastOrderData(true);
    records::TQuoteSymbolRecord* quote = LookUpOrderSymbol(symbol);
    form_.EmergingAppendLinkedSymbol(symbol, OrderDisplayText(quote, symbol),
                                     [this, quote] { ActivateQuote(form_, quote); });
    form_.FTexts->RefreshEmergingHint(false);
    form_.LoadRecommendedBrokers();
    form_.NotifyOwnerCaption(1);

    form_.EmergingPutLinkedQuantity(Utf8(text20 ? text20 : ""));
    MarkTabs(form_);
    form_.EmergingPutLinkedPrice(Utf8(text196 ? text196 : ""));
    ChooseAccount(form_, pair);
    form_.FSync->BroadcastOrderData(true);
}

namespace {

// The parts of a derivative request; each answers false where the request ends ("fail": the tabs
// marked, the focus left where it is).
struct TDerivativeRequest {
    // Borrowed from the linked record and not owned; it must outlive the request, which exists
    // only during ApplyLinkedDerivativeOrder.
    records::SymbolRecord* symbol;
    std::string quantity; // as the request has it, thousands separators and all
    std::string price;
    std::uint8_t side;
    // The tab's price edit emptied (when asked) and focused (when asked), once the request is in.
    std::function<void(bool empty, bool focus)> settle;
};

// The panel and its defaults are refreshed only when the active index really changed. A request
// for the tab already showing therefore keeps what the user has on that panel until the order's
// values are put in.
void ShowTab(TOrderFormLinksForm& f, TTabSheetes* sheet)
{
    const int before = f.PageControl1->ActivePageIndex();
    f.PageControl1->SetActivePage(sheet);
    if (f.PageControl1->ActivePageIndex() != before) {
        f.ShowPagePanel();
        f.ApplyPanelDefaults(true);
    }
}

bool Futures(TOrderFormLinksForm& f, TDerivativeRequest& r, bool nightSession)
{
    ShowTab(f, f.TabSheet2);
    if (!f.FFuturesTab->PutLinkedOrder(r.symbol, nightSession, r.side, Unformatted(f, r.quantity), r.price,
                                       [&f](records::TQuoteSymbolRecord* quote) { ActivateQuote(f, quote); }))
        return false;
    // The callback refers to the form by reference, which holds because settle is called before
    // the request goes out of scope. It stays empty on failure, so the caller has nothing to run.
    r.settle = [&f](bool empty, bool focus) { f.FFuturesTab->SettleLinkedPrice(empty, focus); };
    return true;
}

bool Options(TOrderFormLinksForm& f, TDerivativeRequest& r, bool nightSession)
{
    f.PageControl1->SetActivePage(f.TabSheet3);
    // Unlike ShowTab, this runs the change handler every time, also when the option tab was
    // already active.
    f.PageControl1ChangeEx(f.PageControl1);
    if (!f.FOptionTab->PutLinkedOrder(r.symbol, nightSession, r.side, Unformatted(f, r.quantity), r.price,
                                      [&f](records::TQuoteSymbolRecord* quote) { ActivateQuote(f, quote); }))
        return false;
    r.settle = [&f](bool empty, bool focus) { f.FOptionTab->SettleLinkedPrice(empty, focus); };
    return true;
}

bool ForeignFutures(TOrderFormLinksForm& f, TDerivativeRequest& r)
{
    ShowTab(f, f.TabSheet4);
    // A missing quote does not end the request; the contract is still looked for by the order
    // symbol.
    if (records::TQuoteSymbolRecord* quote = QuoteOf(r.symbol->Key))
        ActivateQuote(f, quote);
    // A contract that cannot be selected ends the request before quantity and price are written.
    if (!f.FForeignFuturesTab->SelectLinkedOrderContract(r.symbol))
        return false;
    // Runs between choosing the contract and putting the order, so the exchange is brought up to
    // date before the values go in.
    f.UpdateCurrentExchange();
    f.FForeignFuturesTab->PutLinkedOrder(r.side, Unformatted(f, r.quantity), r.price);
    r.settle = [&f](bool empty, bool focus) { f.FForeignFuturesTab->SettleLinkedPrice(empty, focus); };
    return true;
}

bool ForeignOptions(TOrderFormLinksForm& f, TDerivativeRequest& r)
{
    ShowTab(f, f.TabSheet6);
    f.ForeignOptionPanel().SelectContract(r.symbol, r.side, f.OrderSetup.BSConvertSwap);
    f.ForeignOptionPutLinkedOrder(Unformatted(f, r.quantity), r.price);
    // Taken from the form as it is, so it may be empty even though this function answers true;
    // that is why the caller tests settle as well as the result.
    r.settle = f.ForeignOptionSettleLinkedPrice;
    return true;
}

} // namespace

void TOrderFormLinks::ApplyLinkedDerivativeOrder(records::SymbolRecord* symbol, const std::uint8_t* data148,
                                                 const char* text196, std::uint8_t byte212)
{
    // Nothing is touched, not even the remembered tab, when the symbol is null, OnLine is not
    // bound or it answers false.
    if (!symbol || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    form_.EnsureBookKeep();
    RememberTab(form_);
    // At most 48 bytes of Data148 are read as the quantity. It keeps its separators here, and each
    // tab's function strips them through Unformatted.
    TDerivativeRequest r{
        symbol, Utf8(data148 ? records::FieldString(reinterpret_cast<const char*>(data148), 48) : std::string()),
        Utf8(text196 ? text196 : ""), byte212};
    const std::uint16_t exchange = symbol->Key.exc;
    const std::uint16_t sub = symbol->Key.sexc;
    // Exchange 2 with sub 5 goes to futures and with sub 3 to options; with sub 4 it matches
    // nothing and done stays false. Exchange 12 is the night session: sub 3 is options, tested
    // before the general case that sends every other sub to futures. Exchanges other than 0, 1, 2
    // and 12 are foreign, and an empty strike text means futures.
    const bool futures = sub == 2 || sub == 5 || sub == 6 || sub == 7;
    bool done = false;
    if (exchange == 2 && futures)
        done = Futures(form_, r, false);
    else if (exchange == 2 && sub == 3)
        done = Options(form_, r, false);
    else if (exchange == 12 && sub == 3)
        done = Options(form_, r, true);
    else if (exchange == 12)
        done = Futures(form_, r, true);
    else if (exchange != 2 && exchange != 0 && exchange != 1)
        done = TOrdSym(symbol).GetStrikeText().bytes.empty() ? ForeignFutures(form_, r) : ForeignOptions(form_, r);
    // Done before the result is tested, because a request that failed may already have switched
    // the tab.
    MarkTabs(form_);
    if (!done || !r.settle)
        return;
    // The price edit is emptied only when the request brought no price, and focused only while the
    // window is visible.
    r.settle(r.price.empty(), form_.Window->Visible());
}

// The untyped pointer reaches the option tab as it came. The caller has already brought that tab
// forward and frees the record after the call, so the pointer must not be kept.
void TOrderFormLinks::ApplyLinkedComplexOrder(const void* data)
{
    form_.FOptionTab->PutLinkedComplexOrder(data);
}
