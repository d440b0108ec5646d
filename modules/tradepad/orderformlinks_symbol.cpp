// A symbol that another window hands the order form: checked (index symbols, listing, the order
// symbol behind it), the account that may trade its market found and chosen when asked, its
// product tab shown and its panel filled (orderformlinks_fill.cpp).
#include "modules/tradepad/orderformlinks.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/accounttabs.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "platform/core/sysutils.h"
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
#include "modules/tradepad/errmsgguard.h"
#include "platform/core/debugoutput.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cstring>

namespace {

// The market whose quote codes carry one leading character more than its order codes.
constexpr std::uint16_t kPrefixedQuoteMarket = 16;
constexpr std::uint16_t kEmergingSubExchange = 4;
constexpr std::uint16_t kAnySubExchange = 0xFFFF;

// The tab a symbol of this key goes to, as the trace of a linked symbol reports it.
orderpanels::TProductTab* TraceTabOf(TOrderFormLinksForm& f, const records::TSymbolKey& key)
{
    if (key.exc == 1)
        return key.sexc == kEmergingSubExchange ? f.EmergingTab()
                                                : static_cast<orderpanels::TProductTab*>(f.FStockTab.get());
    if ((key.exc == 2 || key.exc == 12) && key.sexc == 3)
        return f.FOptionTab.get();
    if (key.exc == 2 || key.exc == 12)
        return f.FFuturesTab.get();
    return f.FForeignFuturesTab.get();
}

// The no-account text of a market: stocks, domestic derivatives, foreign markets.
std::int32_t NoAccountText(std::int32_t exchange)
{
    if (exchange == 1)
        return 30215;
    if (exchange == 2 || exchange == 12)
        return 30216;
    return 30221;
}

} // namespace

void TOrderFormLinks::ClearSymbolEntry(records::SymbolRecord* record)
{
    if (!record)
        return;
    const std::uint16_t exchange = record->Key.exc;
    const std::uint16_t sub = record->Key.sexc;
    if (exchange == 1)
        form_.FStockTab->ClearSymbolText();
    else if ((exchange == 2 || exchange == 12) && (sub == 2 || sub == 5 || sub == 6 || sub == 7) && !form_.FutLayoutB())
        form_.FFuturesTab->ClearContractText();
}

bool TOrderFormLinks::TakeAccountFor(records::SymbolRecord* symbol, records::AccountPairRecord* candidate, int position,
                                     std::int16_t exchange, bool selectAccount, char letter)
{
    const bool suits = (candidate && form_.BookKeepLink->bCheckAcctPairValid(candidate, exchange)) ||
        form_.AccountTabs().FindAccountForExchange(exchange, position);
    if (!suits) {
        if (selectAccount)
            form_.FStockTab->ClearPriceText();
        form_.ShowOrderBox(form_.LanguageText(NoAccountText(exchange)), form_.LanguageText(30212),
                           MB_OK | MB_ICONWARNING, true);
        return false;
    }
    ClearSymbolEntry(symbol);
    // An option is one contract: it goes to the simple panel, whichever mode the panel was left
    // in, or the tab choice below finds no tab for it.
    if (symbol && (symbol->Key.exc == 2 || symbol->Key.exc == 12) && symbol->Key.sexc == 3)
        form_.FOptionTab->ShowSimplePanel();
    if (selectAccount) {
        form_.ComboBox1->SetItemIndex(position);
        form_.ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(form_.ComboBox1->ItemObject(position)));
        if (form_.ChildStatus == 4) {
            if (form_.CfgCover && form_.CfgCover->GetShowExchTabByAcctList())
                form_.AccountTabs().ShowTabsOfAccountList();
            else
                form_.AccountTabs().ShowTabsOfAccount(symbol, false, true);
        }
    }
    form_.ApplySelectedAccount(symbol, true, letter);
    form_.ShowPagePanel();
    return true;
}

bool TOrderFormLinks::ApplyQuoteSymbol(records::TQuoteSymbolRecord* record, bool selectAccount,
                                       const TSyncOrderHint* block)
{
    if (!record)
        return false;
    form_.EnsureBookKeep();
    if (form_.BookKeepLink->GetErrMsgStatus()) {
        // Another order window shows its message: that one comes forward, nothing else happens.
        form_.BookKeepLink->SetFocuse2MsgForm();
        return false;
    }
    bool index = false;
    {
        const TErrMsgGuard guard(form_.BookKeepLink);
        index = form_.BookKeepLink->bIsIndexSymbol(record, 1);
    }
    if (index)
        return false;
    if (form_.ComboBox1->ItemCount() == 0 || form_.ComboBox1->ItemIndex() < 0)
        return false;

    TSymbol quote(record);
    const records::TSymbolKey quoteKey = quote.GetKey();
    const char letter = block ? static_cast<char>(block->Reserved & 0xFF) : 0;
    const int candidate =
        form_.SelectAccountForCategory(static_cast<records::AccountPairRecord*>(form_.ComboBox1->SelectedObject()),
                                       static_cast<std::int16_t>(quoteKey.exc));
    auto* candidatePair = static_cast<records::AccountPairRecord*>(form_.ComboBox1->ItemObject(candidate));

    if (quote.GetListingState() == 2) {
        const std::string name = plat::Cp950ToUtf8(quote.GetText(fields::NAME).bytes);
        form_.ShowOrderBox(orderpanels::FillText(form_.LanguageText(20039), {name}), form_.LanguageText(30211),
                           MB_OK | MB_ICONWARNING, true);
        return false;
    }
    const std::uint32_t type = quote.GetTypeCode();
    if (type == 243 || type == 244)
        return false; // these kinds take no order from another window

    prevQuoteRecord_ = form_.CurrentQuoteSymbol;

    records::TSymbolKey orderKey{};
    orderKey.exc = quoteKey.exc;
    const std::string_view code = records::FieldView(quoteKey.sno);
    if (quoteKey.exc == kPrefixedQuoteMarket) {
        records::PutField(orderKey.sno, code.empty() ? code : code.substr(1));
        orderKey.sexc = kAnySubExchange;
    } else {
        records::PutField(orderKey.sno, code);
        orderKey.sexc = quoteKey.sexc == kEmergingSubExchange ? kEmergingSubExchange : kAnySubExchange;
    }
    records::SymbolRecord* order = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&orderKey) : nullptr;
    if (!order) {
        if (brokerlink::LoadSymbolFromOrderServer && brokerlink::LoadSymbolFromOrderServer())
            form_.ShowOrderBox(form_.LanguageText(30214), form_.LanguageText(30212), MB_OK | MB_ICONWARNING, true);
        return false;
    }

    if (!TakeAccountFor(order, candidatePair, candidate, static_cast<std::int16_t>(quoteKey.exc), selectAccount,
                        letter))
        return false;
    // The fill's own answer: a caller that goes on with the side and price needs to know the
    // panel holds the symbol.
    return FillPanelFromQuote(record, 0, block);
}

bool TOrderFormLinks::ApplyOrderSymbol(records::SymbolRecord* record, bool selectAccount)
{
    if (!record || form_.ComboBox1->ItemCount() == 0 || form_.ComboBox1->ItemIndex() < 0)
        return false;
    form_.EnsureBookKeep();
    if (form_.BookKeepLink->IsOrderExpired(record)) {
        const std::string name = plat::Cp950ToUtf8(TOrdSym(record).GetName().bytes);
        form_.ShowOrderBox(orderpanels::FillText(form_.LanguageText(20040), {name}), form_.LanguageText(30211),
                           MB_OK | MB_ICONWARNING, true);
        return false;
    }
    const std::int16_t exchange = static_cast<std::int16_t>(record->Key.exc);
    if (!TakeAccountFor(record, static_cast<records::AccountPairRecord*>(form_.ComboBox1->SelectedObject()),
                        form_.ComboBox1->ItemIndex(), exchange, selectAccount, 0))
        return false;
    FillPanelFromOrderSymbol(record, 0);
    return true;
}

bool TOrderFormLinks::PutRequestSymbol(const records::TSymbolKey& key, records::TQuoteSymbolRecord* quote,
                                       TSyncOrderHint& block, std::string_view text)
{
    if (!ApplyQuoteSymbol(quote, true, &block))
        return false;
    // An emerging stock's request may name its recommending broker: a named broker the stock does
    // not list refuses the request; none named keeps the whole market.
    const std::string broker(text);
    if (key.exc == 1 && key.sexc == 4 && !broker.empty())
        return form_.SelectRecommendedBroker(broker, key);
    return true;
}

void TOrderFormLinks::ReportLinkedRequest(const records::TSymbolKey& key, records::TQuoteSymbolRecord* quote,
                                          bool applied, const TSyncOrderHint& block)
{
    // For those who follow the trace: the side, the price and the symbol the panel took.
    std::string taken;
    if (applied) {
        taken = " side " + std::to_string(block.Side);
        if (const orderpanels::TProductTab* tab = TraceTabOf(form_, quote->Key))
            taken += tab->LinkedEntryTrace();
    }
    ::OutputDebugString(("[TTAccountForm] linked symbol " + std::to_string(key.exc) + "/" + std::to_string(key.sexc) +
                         " " + std::string(records::FieldView(key.sno)) +
                         (applied     ? " applied" + taken
                              : quote ? " refused"
                                      : " unknown"))
                            .c_str());
}

void TOrderFormLinks::ApplyLinkedRequest(const TLinkedSymbol& linked)
{
    SideAndPrice.ApplySymbolFromMessage(linked.Key, linked.Detail, records::FieldView(linked.Text));
}
