// Product, month and strike lists of the futures and option panels, built from the order-server
// client's product and order-symbol records, keeping the user's choice across rebuilds.
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/coderow.h"
#include "platform/ui/form.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/orderformcombos.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/debugoutput.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "modules/tradepad/shared/foreignfuturestab.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

// The list comes back empty when the link function is not bound, so callers need no check of their
// own. For market 12 the packed argument is 0xFFFF000C. The items are untyped pointers that the
// callers cast to SymbolRecord; they belong to the order link and are not freed here.
TItemList ListOrderSymbols(std::int32_t market)
{
    TItemList symbols;
    if (brokerlink::ListOrdSym)
        // The market in the low 16 bits, "any sub-exchange" (-1) in the high 16.
        brokerlink::ListOrdSym(
            &AddItem, static_cast<std::int32_t>(0xFFFF0000u | static_cast<std::uint32_t>(market & 0xFFFF)), &symbols);
    return symbols;
}

// The order symbols of market; with the night market folded in, those of market 12 after them.
TItemList ListOrderSymbols(std::int32_t market, bool nightIncluded)
{
    // The order of the two halves matters: day symbols stand before night ones, and the later
    // stable sort keeps them so where dates are equal.
    TItemList symbols = ListOrderSymbols(market);
    if (nightIncluded) {
        const TItemList night = ListOrderSymbols(12);
        symbols.insert(symbols.end(), night.begin(), night.end());
    }
    return symbols;
}

// A listed symbol's market is the one asked for, or the day or night market when the night
// market is folded in.
bool OnMarket(const records::SymbolRecord* symbol, std::uint16_t market, bool nightIncluded)
{
    // With the night market folded in, the market argument is not looked at. That fits the one
    // caller, TradingContracts, which folds only when market is 2.
    return nightIncluded ? (symbol->Key.exc == 2 || symbol->Key.exc == 12) : symbol->Key.exc == market;
}

void SortByLastTradeDate(std::vector<records::SymbolRecord*>& contracts)
{
    // Stable on purpose: a day and a night contract with the same last trading date keep their
    // listing order, day first. ListContractMonths keeps the first contract of each month text, so
    // a plain sort could put the night contract behind a month.
    std::stable_sort(contracts.begin(), contracts.end(),
                     [](const records::SymbolRecord* a, const records::SymbolRecord* b) {
                         return a->LastTradeDate < b->LastTradeDate;
                     });
}

// The code stays in the record's own bytes, unconverted, because it is compared with the
// CommodityCode bytes of the symbols.
std::string ProductCode(const records::ProductRecord* product)
{
    return records::FieldText(product->Key.sno).bytes;
}

// This is the raw month field, used for the strict test and the category months. The month boxes
// show the text made by TransMonth_F instead.
std::string MonthText(const records::SymbolRecord* symbol)
{
    return records::FieldText(symbol->ContractMonth).bytes;
}

// Whether a contract's last trading date, price date and the exchange's trade date let it trade.
bool Tradable(const records::SymbolRecord* symbol, std::uint32_t exchangeDate, bool checkPriceDate)
{
    const auto last = static_cast<std::uint32_t>(symbol->LastTradeDate);
    const auto priceDate = static_cast<std::uint32_t>(symbol->PriceDate);
    // A contract without a last trading date is refused before the other tests, even when the
    // exchange's trade date is unknown.
    if (last == 0)
        return false;
    // A price date of 0 counts as not known and refuses nothing. With a last date of 100, a price
    // date of 101 is refused and 100 passes.
    if (checkPriceDate && priceDate != 0 && priceDate > last)
        return false;
    // The last trading day itself still counts as tradable. An exchange date of 0 means no date to
    // compare with, so the contract passes.
    return exchangeDate == 0 || exchangeDate <= last;
}

std::string Utf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

} // namespace

// The base is built before form_, so ProductListLinks must read the links parameter while it is
// still whole; the move into form_ comes after. The steps it makes refer to this object and use
// form_, so none may run until construction is over.
TOrderProductLists::TOrderProductLists(TOrderProductListLinks links)
    : TProductLists(ProductListLinks(*this, links), orderpanels::OrderFormProductListStyle()), form_(std::move(links))
{
}

orderpanels::TProductListLinks TOrderProductLists::ProductListLinks(TOrderProductLists& self,
                                                                    const TOrderProductListLinks& links)
{
    // A copy is filled in, so the caller's links stay as they were. The steps below hold a
    // reference to self, which ties them to this one object; the class is not copyable.
    orderpanels::TProductListLinks lists = links.Lists;
    lists.Window = links.Window;
    lists.FutLayoutB = links.FutLayoutB;
    // A reference to the tab's own field is handed out, so the shared lists read and write the
    // tab's remembered product directly. The tab is looked up at each call because the form makes
    // its tabs after the lists.
    lists.LastFuturesProduct = [&self]() -> records::ProductRecord*& {
        return self.form_.FFuturesTab->LastFuturesProduct;
    };
    lists.LastOptionProduct = [&self]() -> records::ProductRecord*& {
        return self.form_.FOptionTab->LastOptionProduct;
    };
    lists.CallContracts = [&self]() -> TItemList& { return self.form_.FOptionTab->CallContracts; };
    lists.PutContracts = [&self]() -> TItemList& { return self.form_.FOptionTab->PutContracts; };
    lists.FuturesContracts = [&self](records::ProductRecord* product) { return self.ProductContracts(product); };
    lists.ContractMonthText = [&self](records::SymbolRecord* symbol) {
        char text[64] = {};
        if (!self.form_.BookKeepLink || !bookkeep::TransMonth_F)
            return std::string();
        self.form_.BookKeepLink->TransMonth_F(symbol, text);
        // The last byte is forced to zero so that the conversion below cannot run past the buffer,
        // however much was written into it.
        text[sizeof text - 1] = '\0';
        return Utf8(text);
    };
    // Unlike TradingContracts, this lists the product's own market only, never folds in the night
    // market, and leaves the contracts in listing order. The product must not be null: its key is
    // read at once.
    lists.OptionContracts = [](records::ProductRecord* product) {
        const std::uint16_t market = product->Key.exc;
        const std::string code = ProductCode(product);
        const TOrderExch exchange(brokerlink::FindExchangeInfo(market, product->Key.sexc, 8, code));
        const std::uint32_t tradeDate = exchange.GetTradeDate();
        std::vector<records::SymbolRecord*> contracts;
        for (void* item : ListOrderSymbols(market)) {
            auto* symbol = static_cast<records::SymbolRecord*>(item);
            if (records::FieldText(symbol->CommodityCode).bytes == code && Tradable(symbol, tradeDate, true))
                contracts.push_back(symbol);
        }
        return contracts;
    };
    // These are the market's symbols unfiltered, neither by product nor by date.
    lists.StrikeSymbols = [](records::ProductRecord* product) { return ListOrderSymbols(product->Key.exc); };
    lists.RefreshStrikes = [&self] { self.form_.FOptionTab->RefreshProductStrikes(); };
    lists.OptionMonthChanged = [&self](int rememberedIndex) { self.AnnounceOptionContract(rememberedIndex); };
    lists.ComplexProductChanged = [&self] { self.form_.FOptionTab->ComplexProductChanged(); };
    return lists;
}

// The rebuild runs in a fixed order: the earlier choices are taken from the tabs, the lists are
// refilled, then the choices are put back. Taking them later would read boxes that were already
// emptied.
void TOrderProductLists::RebuildProductLists()
{
    form_.FForeignFuturesTab->KeepProductText();
    // Order kind and previous futures product.
    const bool layoutB = form_.FutLayoutB();
    const TFuturesTab::TProductRebuildStart futures = form_.FFuturesTab->StartProductRebuild(layoutB);
    // Futures product kind.
    const int group = futures.Group;
    // The default 2 holds for any other order kind. For the first kind below, group 1 gives 6 and
    // other groups 2; for the second, group 0 gives 5, group 1 gives 7 and others 2. Only products
    // of market 2 are tested against it.
    std::uint16_t futuresKind = 2;
    if (futures.OrderKind == "一般單式")
        futuresKind = group == 1 ? 6 : 2;
    else if (futures.OrderKind == "時間價差")
        futuresKind = group == 0 ? 5 : group == 1 ? 7 : 2;
    const auto [previousOption, previousComplex] = form_.FOptionTab->StartProductRebuild();
    if (layoutB) {
        // The month record kept in the Tag goes with the list it came from.
        form_.FFuturesTab->ClearRebuiltProducts();
    }
    // Emptied even when ListAdvSym is not bound, so records of an earlier listing never stay
    // behind; the rebuild then goes on with no products.
    form_.FFuturesTab->AdvSymbols.clear();
    if (brokerlink::ListAdvSym)
        brokerlink::ListAdvSym(&AddItem, &form_.FFuturesTab->AdvSymbols);
    // The simple and complex boxes have groups of their own, so one product can land in both
    // lists, in one, or in neither.
    TItemList complexProducts;
    TItemList simpleProducts;
    TItemList futuresProducts;
    const auto [simpleGroup, complexGroup] = form_.FOptionTab->ProductGroups();
    for (void* item : form_.FFuturesTab->AdvSymbols) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        const std::int32_t variant = info.GetVariant();
        // Products with variant 0 or no table date are left out of every list.
        if (variant == 0 || info.GetTableDate() == 0)
            continue;
        const std::uint16_t market = product->Key.exc;
        const std::uint16_t kind = product->Key.sexc;
        if (market == 2 && (kind == 2 || kind == 5 || kind == 6 || kind == 7)) {
            if (layoutB && kind == futuresKind)
                futuresProducts.push_back(product);
        } else if (market == 2 && kind == 3) {
            // On market 2, group 0 takes variant 1 and group 1 takes variant 2. Group 2 matches
            // neither here and is served by the market 12 branch, where the variant is not
            // compared.
            if ((complexGroup == 0 && variant == 1) || (complexGroup == 1 && variant == 2))
                complexProducts.push_back(product);
            if ((simpleGroup == 0 && variant == 1) || (simpleGroup == 1 && variant == 2))
                simpleProducts.push_back(product);
        } else if (market == 12 && kind == 3) {
            if (simpleGroup == 2)
                simpleProducts.push_back(product);
            if (complexGroup == 2)
                complexProducts.push_back(product);
        } else if (market == 12) {
            // What reaches this branch is market 12 with any sub-exchange but 3, so futuresKind
            // plays no part.
            if (layoutB && group == 2)
                futuresProducts.push_back(product);
        }
    }
    // One product in either list is enough for the language text to be passed; with both empty,
    // the tab gets an empty string.
    const bool optionProducts = !complexProducts.empty() || !simpleProducts.empty();
    form_.FOptionTab->ListRebuiltProducts(complexProducts, simpleProducts,
                                          optionProducts ? form_.LanguageText(30230) : std::string());
    if (layoutB && !futuresProducts.empty())
        form_.FFuturesTab->ListRebuiltProducts(futuresProducts, form_.LanguageText(30229));
    if (layoutB)
        form_.FFuturesTab->SelectRebuiltProduct(futures.Previous);
    // The simple option product's handler runs in every case; the complex product's only for a
    // new choice.
    form_.FOptionTab->SelectRebuiltProducts(previousOption, previousComplex);
    // Foreign futures.
    form_.FForeignFuturesTab->RelistProducts();
}

void TOrderProductLists::FillInitialMonthLists()
{
    FillDerivativeMonths(false);
    form_.FOptionTab->ComplexProductChanged();
}

void TOrderProductLists::ListContractMonths(const std::vector<records::SymbolRecord*>& contracts, TComboBox* months,
                                            const std::string& remembered)
{
    // The caller empties the box first, since this only adds. Contracts must come nearest first: a
    // month text already in the box is skipped, so the item's object is the first contract with
    // that text.
    for (records::SymbolRecord* symbol : contracts) {
        char text[64] = {};
        // Neither condition depends on the contract, so the loop ends rather than tries the next
        // one. SelectMonth still runs on whatever was listed.
        if (!form_.BookKeepLink || !bookkeep::TransMonth_F)
            break;
        form_.BookKeepLink->TransMonth_F(symbol, text);
        text[sizeof text - 1] = '\0';
        if (text[0] == '\0')
            continue;
        const std::string month = Utf8(text);
        if (months->IndexOf(month) < 0)
            months->AddItem(month, symbol);
    }
    SelectMonth(months, remembered);
}

std::vector<records::SymbolRecord*> TOrderProductLists::ProductContracts(records::ProductRecord* product)
{
    if (!product)
        return {};
    const std::uint16_t market = product->Key.exc;
    // Markets 2 and 12 are looked up with class 7, all others with 16; the option lists use 8 for
    // their own lookup.
    const std::uint8_t productClass = market == 2 || market == 12 ? 7 : 16;
    const std::string code = ProductCode(product);
    const TOrderExch exchange(brokerlink::FindExchangeInfo(market, product->Key.sexc, productClass, code));
    return TradingContracts(market, product->Key.sexc, code, exchange.GetTradeDate(), true);
}

// The steps go from wide to narrow: list the market's symbols, drop those that fail a test, sort
// the rest. A tradeDate of 0 switches off the comparison with the exchange's date, but a contract
// still needs a last trading date.
std::vector<records::SymbolRecord*> TOrderProductLists::TradingContracts(std::uint16_t market,
                                                                         std::uint16_t subExchange,
                                                                         const std::string& code,
                                                                         std::uint32_t tradeDate, bool strict)
{
    // Without the night session shown, the night market's contracts are listed with the day's.
    const bool nightIncluded = !form_.CfgCover->GetShowNightTrade() && market == 2;
    std::vector<records::SymbolRecord*> contracts;
    for (void* item : ListOrderSymbols(market, nightIncluded)) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        if (!OnMarket(symbol, market, nightIncluded))
            continue;
        // The sub-exchange test also holds for the folded-in night contracts, so a night contract
        // is kept only when its sub-exchange equals the day product's.
        if (subExchange != 0xFFFF && symbol->Key.sexc != subExchange)
            continue;
        if (!Tradable(symbol, tradeDate, strict) || (strict && MonthText(symbol).empty()))
            continue;
        if (records::FieldText(symbol->CommodityCode).bytes != code)
            continue;
        contracts.push_back(symbol);
    }
    SortByLastTradeDate(contracts);
    return contracts;
}

void TOrderProductLists::FillCategoryMonths(records::TExchCateData* category, TComboBox* months)
{
    if (!category || !months)
        return;
    const TExchCate cate(category);
    const std::uint16_t market = static_cast<std::uint16_t>(cate.GetExchange());
    const std::string code = cate.GetCode().bytes;
    const std::string productClass = cate.GetClassText().bytes;
    const TOrderExch exchange(
        brokerlink::FindExchangeInfo(market, static_cast<std::uint16_t>(cate.GetSubExchange()),
                                     productClass.empty() ? 0 : static_cast<std::uint8_t>(productClass[0]), code));
    // The shown text must be read before Clear, or there would be no month to choose again.
    const std::string remembered = months->Text();
    months->Clear();
    // Not strict: price dates are ignored and an empty month field passes here. ListContractMonths
    // still leaves out a contract whose translated month text is empty.
    ListContractMonths(TradingContracts(market, static_cast<std::uint16_t>(cate.GetSubExchange()), code,
                                        exchange.GetTradeDate(), false),
                       months, remembered);
}

void TOrderProductLists::ListCategoryContracts(records::TExchCateData* category, std::uint8_t productClass,
                                               TItemList& contracts, std::vector<std::string>& months)
{
    // Months are emptied on every call, even for a null category. Contracts are only appended to,
    // so a caller wanting a fresh list must empty it first.
    months.clear();
    if (!category)
        return;
    const TExchCate cate(category);
    const std::uint16_t market = static_cast<std::uint16_t>(cate.GetExchange());
    records::ExchangeInfoRecord* info = brokerlink::FindExchangeInfo(
        market, static_cast<std::uint16_t>(cate.GetSubExchange()), productClass, cate.GetCode().bytes);
    // Without the exchange's record there is no trade date to measure by, so nothing is listed.
    if (!info)
        return;
    const std::uint32_t tradeDate = TOrderExch(info).GetTradeDate();
    const std::string members = cate.GetMemberKey().bytes;
    for (void* item : ListOrderSymbols(market)) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        // The bars on both sides make the search match whole codes: "|AB|" is not found in
        // "|ABC|". The member key must therefore have a bar before and after each code.
        const std::string wanted = "|" + records::FieldText(symbol->CommodityCode).bytes + "|";
        if (members.find(wanted) == std::string::npos)
            continue;
        // A contract whose last day is the trade date stays. A trade date of 0 filters nothing, so
        // even a contract without a last date is then listed.
        if (static_cast<std::uint32_t>(symbol->LastTradeDate) < tradeDate)
            continue;
        contracts.push_back(symbol);
        const std::string month = Utf8(MonthText(symbol));
        if (std::find(months.begin(), months.end(), month) == months.end())
            months.push_back(month);
    }
    // The symbols were not sorted by date, so the months stand in the order they were met until
    // this sort. The contracts keep their listing order and do not run parallel to the months.
    std::stable_sort(months.begin(), months.end(), &MonthTextBefore);
}

void TOrderProductLists::AnnounceOptionContract(int rememberedIndex)
{
    // Linked windows hear of the contract now shown: it is composed from the new month and
    // strike first, since the month's Tag still holds the contract composed before.
    if (form_.CfgCover->GetSync() && form_.FSync->SyncDepth == 0) {
        // This can give null, in which case nothing is broadcast. The SyncDepth test above keeps a
        // change that came from a linked window from being sent out again.
        records::SymbolRecord* symbol = form_.FOptionTab->ComposeChangedContract(rememberedIndex);
        if (symbol && form_.FSync->SyncOut) {
            // The old data goes first, so that the broadcast carries this key alone. The bytes of
            // the Key structure are sent as they lie in memory, so a change to its layout changes
            // what receivers get.
            form_.FSync->SyncOut->ClearData();
            form_.FSync->SyncOut->AddData(0, sizeof symbol->Key, &symbol->Key);
            form_.FSync->SyncOut->Broadcast();
            // For those who follow the trace: the contract the linked windows were told.
            ::OutputDebugString(("[TTAccountForm] linked contract " + form_.FOptionTab->MonthAndStrikeText() + " " +
                                 std::string(records::FieldView(symbol->Key.sno)))
                                    .c_str());
        }
    }
    if (form_.FOptionTab->ClearedFlag)
        form_.FOptionTab->ContractChosenFlag = true;
    // The quantity and the symbol change follow for every month change, whether or not linked
    // windows were told.
    form_.FOptionTab->PutDefaultQuantity();
    form_.FSync->SymbolChanged();
}
