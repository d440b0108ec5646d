// Product, month and strike lists of the futures and option panels, built from the order-server
// client's product and order-symbol records, keeping the user's choice across rebuilds.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/futurestab.h"
#include "modules/tradepad/optiontab.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/orderformcombos.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

namespace {

TItemList ListOrderSymbols(std::int32_t market)
{
    TItemList symbols;
    if (brokerlink::ListOrdSym)
        // The market in the low 16 bits, "any sub-exchange" (-1) in the high 16.
        brokerlink::ListOrdSym(
            &AddItem, static_cast<std::int32_t>(0xFFFF0000u | static_cast<std::uint32_t>(market & 0xFFFF)), &symbols);
    return symbols;
}

std::string ProductCode(const records::ProductRecord* product)
{
    return records::FieldText(product->Key.sno).bytes;
}

std::string MonthText(const records::SymbolRecord* symbol)
{
    return records::FieldText(symbol->ContractMonth).bytes;
}

// Whether a contract's last trading date, price date and the exchange's trade date let it trade.
bool Tradable(const records::SymbolRecord* symbol, std::uint32_t exchangeDate, bool checkPriceDate)
{
    const auto last = static_cast<std::uint32_t>(symbol->LastTradeDate);
    const auto priceDate = static_cast<std::uint32_t>(symbol->PriceDate);
    if (last == 0)
        return false;
    if (checkPriceDate && priceDate != 0 && priceDate > last)
        return false;
    return exchangeDate == 0 || exchangeDate <= last;
}

std::string Utf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

} // namespace

bool TTAccountForm::MonthTextBefore(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() > b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void TTAccountForm::RebuildProductLists()
{
    if (!ComboBox302->Text().empty())
        LastForeignProductText = ComboBox302->Text();
    // Order kind and previous futures product.
    const bool layoutB = FutLayoutB();
    const TCodeRow* orderKind = nullptr;
    records::ProductRecord* previousFutures = nullptr;
    if (layoutB) {
        orderKind = static_cast<const TCodeRow*>(ComboBox105B->SelectedObject());
        previousFutures = static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject());
    } else {
        orderKind = static_cast<const TCodeRow*>(ComboBox105->SelectedObject());
        if (ComboBox102->ItemCount() > 0) {
            for (int i = ComboBox102->ItemCount() - 1; i >= 0; --i)
                if (!ComboBox102->ItemObject(i))
                    ComboBox102->DeleteItem(i);
            ComboBox102->SetItemIndex(ComboBox102->IndexOfObject(reinterpret_cast<void*>(ComboBox102->Tag())));
        }
    }
    // Futures product kind.
    const int group = ComboBox107B->ItemIndex();
    std::uint16_t futuresKind = 2;
    if (orderKind && std::strcmp(orderKind->Name, "一般單式") == 0)
        futuresKind = group == 1 ? 6 : 2;
    else if (orderKind && std::strcmp(orderKind->Name, "時間價差") == 0)
        futuresKind = group == 0 ? 5 : group == 1 ? 7 : 2;
    void* previousOption = ComboBox200->SelectedObject();
    void* previousComplex = ComboBox500->SelectedObject();
    ComboBox500->Clear();
    ComboBox200->Clear();
    if (layoutB) {
        // The month record kept in the Tag goes with the list it came from.
        ComboBox102B->Clear();
        ComboBox102B->SetTag(0);
    }
    AdvSymbols.clear();
    if (brokerlink::ListAdvSym)
        brokerlink::ListAdvSym(&AddItem, &AdvSymbols);
    TItemList complexProducts;
    TItemList simpleProducts;
    TItemList futuresProducts;
    const int simpleGroup = ComboBox299->ItemIndex();
    const int complexGroup = ComboBox599->ItemIndex();
    for (void* item : AdvSymbols) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        const std::int32_t variant = info.GetVariant();
        if (variant == 0 || info.GetTableDate() == 0)
            continue;
        const std::uint16_t market = product->Key.exc;
        const std::uint16_t kind = product->Key.sexc;
        if (market == 2 && (kind == 2 || kind == 5 || kind == 6 || kind == 7)) {
            if (layoutB && kind == futuresKind)
                futuresProducts.push_back(product);
        } else if (market == 2 && kind == 3) {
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
            if (layoutB && group == 2)
                futuresProducts.push_back(product);
        }
    }
    if (!complexProducts.empty())
        FCombos->FillOptionProducts(complexProducts, ComboBox500);
    if (!simpleProducts.empty())
        FCombos->FillOptionProducts(simpleProducts, ComboBox200);
    if (layoutB && !futuresProducts.empty())
        FFuturesTab->FillFuturesProducts(futuresProducts, ComboBox102B);
    if (layoutB && ComboBox102B->ItemCount() > 0) {
        const int index = previousFutures ? ComboBox102B->IndexOfObject(previousFutures) : -1;
        if (index >= 0) {
            ComboBox102B->SetItemIndex(index);
        } else {
            ComboBox102B->SetItemIndex(0);
            FFuturesTab->ComboBox102BChange(ComboBox102B);
        }
    }
    // The simple option product's handler runs in every case.
    if (ComboBox200->ItemCount() > 0) {
        const int index = previousOption ? ComboBox200->IndexOfObject(previousOption) : -1;
        ComboBox200->SetItemIndex(index >= 0 ? index : 0);
        FOptionTab->ComboBox200Change(ComboBox200);
    }
    // The complex product's handler runs only for a new choice.
    if (ComboBox500->ItemCount() > 0) {
        const int index = previousComplex ? ComboBox500->IndexOfObject(previousComplex) : -1;
        if (index >= 0) {
            ComboBox500->SetItemIndex(index);
        } else {
            ComboBox500->SetItemIndex(0);
            FComplexOptionPanel->ProductChanged(ComboBox500);
        }
    }
    // Foreign futures.
    if (ComboBox300->ItemCount() > 0 && ComboBox302->ItemCount() > 0) {
        if (ComboBox300->ItemIndex() < 0)
            ComboBox300->SetItemIndex(0);
        if (ComboBox302->ItemIndex() < 0)
            ComboBox302->SetItemIndex(0);
        ForeignExchangeIndex = ComboBox300->ItemIndex();
        const TExchCate exchange(static_cast<records::TExchCateData*>(ComboBox300->SelectedObject()));
        FillForeignProducts(exchange.GetId(), ExchangeCategories.get());
        const int index = ComboBox302->IndexOf(LastForeignProductText);
        if (index >= 0) {
            ComboBox302->SetItemIndex(index);
        } else {
            ComboBox302->SetItemIndex(0);
            ComboBox302Change(ComboBox302);
        }
    }
}

void TTAccountForm::FillInitialMonthLists()
{
    if (!FutLayoutB()) {
        if (ComboBox102->ItemCount() > 0)
            ComboBox102->SetItemIndex(0);
    } else {
        FillContractMonths(static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject()), ComboBox103, false);
        if (ComboBox103->ItemIndex() >= 0)
            ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(ComboBox103->SelectedObject()));
    }
    FillOptionMonths(static_cast<records::ProductRecord*>(ComboBox200->SelectedObject()), ComboBox212, false);
    if (ComboBox212->ItemCount() > 0)
        ComboBox212Change(this);
    FComplexOptionPanel->ProductChanged(ComboBox500);
}

void TTAccountForm::RefreshMonthLists(std::int32_t market)
{
    if (market == 1)
        return;
    if (market == 2 || market == 12) {
        if (!FutLayoutB()) {
            if (ComboBox102->ItemCount() > 0)
                ComboBox102->SetItemIndex(0);
        } else {
            FillContractMonths(static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject()), ComboBox103, true);
            if (ComboBox103->ItemIndex() >= 0)
                ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(ComboBox103->SelectedObject()));
        }
        FillOptionMonths(static_cast<records::ProductRecord*>(ComboBox200->SelectedObject()), ComboBox212, true);
        if (ComboBox212->ItemCount() > 0)
            ComboBox212Change(this);
        return;
    }
    FComplexOptionPanel->ProductChanged(ComboBox500);
}

void TTAccountForm::FillContractMonths(records::ProductRecord* product, TComboBox* months, bool force)
{
    if (!product || !months)
        return;
    if (product == LastFuturesProduct && !force && months->ItemCount() > 0)
        return;
    LastFuturesProduct = product;
    const std::string remembered = months->Text();
    months->Clear();
    if (months == ComboBox103)
        ComboBox102B->SetTag(0);
    for (records::SymbolRecord* symbol : ProductContracts(product)) {
        char text[64] = {};
        if (!BookKeepLink || !bookkeep::TransMonth_F)
            break;
        BookKeepLink->TransMonth_F(symbol, text);
        text[sizeof text - 1] = '\0';
        if (text[0] == '\0')
            continue;
        const std::string month = Utf8(text);
        if (months->IndexOf(month) < 0)
            months->AddItem(month, symbol);
    }
    if (months->ItemCount() > 0) {
        const int index = months->IndexOf(remembered);
        if (index >= 0)
            months->SetItemIndex(index);
        else
            orderpanels::SelectDefaultMonth(months);
    }
}

std::vector<records::SymbolRecord*> TTAccountForm::ProductContracts(records::ProductRecord* product)
{
    std::vector<records::SymbolRecord*> contracts;
    if (!product)
        return contracts;
    const std::uint16_t market = product->Key.exc;
    const std::uint8_t productClass = market == 2 || market == 12 ? 7 : 16;
    const std::string code = ProductCode(product);
    const TOrderExch exchange(brokerlink::FindExchangeInfo(market, product->Key.sexc, productClass, code));
    const std::uint32_t tradeDate = exchange.GetTradeDate();
    const bool nightIncluded = !CfgCover->GetShowNightTrade() && market == 2;
    TItemList symbols = ListOrderSymbols(market);
    if (nightIncluded) {
        const TItemList night = ListOrderSymbols(12);
        symbols.insert(symbols.end(), night.begin(), night.end());
    }
    for (void* item : symbols) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        const bool marketMatches =
            nightIncluded ? (symbol->Key.exc == 2 || symbol->Key.exc == 12) : symbol->Key.exc == market;
        if (!marketMatches)
            continue;
        if (product->Key.sexc != 0xFFFF && symbol->Key.sexc != product->Key.sexc)
            continue;
        if (!Tradable(symbol, tradeDate, true) || MonthText(symbol).empty())
            continue;
        if (records::FieldText(symbol->CommodityCode).bytes != code)
            continue;
        contracts.push_back(symbol);
    }
    std::stable_sort(contracts.begin(), contracts.end(),
                     [](const records::SymbolRecord* a, const records::SymbolRecord* b) {
                         return a->LastTradeDate < b->LastTradeDate;
                     });
    return contracts;
}

void TTAccountForm::FillCategoryMonths(records::TExchCateData* category, TComboBox* months)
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
    const std::uint32_t tradeDate = exchange.GetTradeDate();
    const std::string remembered = months->Text();
    months->Clear();
    const bool nightIncluded = !CfgCover->GetShowNightTrade() && market == 2;
    TItemList symbols = ListOrderSymbols(market);
    if (nightIncluded) {
        const TItemList night = ListOrderSymbols(12);
        symbols.insert(symbols.end(), night.begin(), night.end());
    }
    std::vector<records::SymbolRecord*> contracts;
    for (void* item : symbols) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        const bool marketMatches =
            nightIncluded ? (symbol->Key.exc == 2 || symbol->Key.exc == 12) : symbol->Key.exc == market;
        if (!marketMatches)
            continue;
        if (cate.GetSubExchange() != -1 && symbol->Key.sexc != static_cast<std::uint16_t>(cate.GetSubExchange()))
            continue;
        if (!Tradable(symbol, tradeDate, false) || records::FieldText(symbol->CommodityCode).bytes != code)
            continue;
        contracts.push_back(symbol);
    }
    std::stable_sort(contracts.begin(), contracts.end(),
                     [](const records::SymbolRecord* a, const records::SymbolRecord* b) {
                         return a->LastTradeDate < b->LastTradeDate;
                     });
    for (records::SymbolRecord* symbol : contracts) {
        char text[64] = {};
        if (!BookKeepLink || !bookkeep::TransMonth_F)
            break;
        BookKeepLink->TransMonth_F(symbol, text);
        text[sizeof text - 1] = '\0';
        const std::string month = Utf8(text);
        if (!month.empty() && months->IndexOf(month) < 0)
            months->AddItem(month, symbol);
    }
    if (months->ItemCount() > 0) {
        const int index = months->IndexOf(remembered);
        if (index >= 0)
            months->SetItemIndex(index);
        else
            orderpanels::SelectDefaultMonth(months);
    }
}

void TTAccountForm::FillOptionMonths(records::ProductRecord* product, TComboBox* months, bool force)
{
    if (!product || !months)
        return;
    if (product == LastOptionProduct && !force && months->ItemCount() > 0)
        return;
    LastOptionProduct = product;
    const std::uint16_t market = product->Key.exc;
    const std::string code = ProductCode(product);
    const TOrderExch exchange(brokerlink::FindExchangeInfo(market, product->Key.sexc, 8, code));
    const std::uint32_t tradeDate = exchange.GetTradeDate();
    const std::string remembered = months->ItemIndex() >= 0 ? months->Text() : std::string();
    months->Clear();
    if (months == ComboBox212)
        ComboBox212->SetTag(0);
    std::vector<std::pair<std::string, records::SymbolRecord*>> listed;
    for (void* item : ListOrderSymbols(market)) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        if (records::FieldText(symbol->CommodityCode).bytes != code || !Tradable(symbol, tradeDate, true))
            continue;
        const std::string month = Utf8(MonthText(symbol));
        if (std::none_of(listed.begin(), listed.end(), [&](const auto& entry) { return entry.first == month; }))
            listed.emplace_back(month, symbol);
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return MonthTextBefore(a.first, b.first); });
    for (const auto& [month, symbol] : listed)
        months->AddItem(month, symbol);
    if (months->ItemCount() > 0) {
        const int index = months->IndexOf(remembered);
        if (index >= 0)
            months->SetItemIndex(index);
        else
            orderpanels::SelectDefaultMonth(months);
    }
}

void TTAccountForm::ListCategoryContracts(records::TExchCateData* category, std::uint8_t productClass,
                                          TItemList& contracts, std::vector<std::string>& months)
{
    months.clear();
    if (!category)
        return;
    const TExchCate cate(category);
    const std::uint16_t market = static_cast<std::uint16_t>(cate.GetExchange());
    records::ExchangeInfoRecord* info = brokerlink::FindExchangeInfo(
        market, static_cast<std::uint16_t>(cate.GetSubExchange()), productClass, cate.GetCode().bytes);
    if (!info)
        return;
    const std::uint32_t tradeDate = TOrderExch(info).GetTradeDate();
    const std::string members = cate.GetMemberKey().bytes;
    for (void* item : ListOrderSymbols(market)) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        const std::string wanted = "|" + records::FieldText(symbol->CommodityCode).bytes + "|";
        if (members.find(wanted) == std::string::npos)
            continue;
        if (static_cast<std::uint32_t>(symbol->LastTradeDate) < tradeDate)
            continue;
        contracts.push_back(symbol);
        const std::string month = Utf8(MonthText(symbol));
        if (std::find(months.begin(), months.end(), month) == months.end())
            months.push_back(month);
    }
    std::stable_sort(months.begin(), months.end(), &TTAccountForm::MonthTextBefore);
}

void TTAccountForm::ComboBox212Change(TComponent* sender)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    std::string rememberedText;
    int rememberedIndex = -1;
    if (ComboBox213->ItemIndex() >= 0) {
        rememberedText = ComboBox213->Text();
        rememberedIndex = ComboBox213->ItemIndex();
    }
    ComboBox213->Clear();
    FOptionTab->RefreshOptionStrikes(static_cast<records::ProductRecord*>(ComboBox200->SelectedObject()), false);
    // A hand change of the month takes the middle strike.
    if (ComboBox213->ItemCount() > 0) {
        const int kept = sender == this ? ComboBox213->IndexOf(rememberedText) : -1;
        ComboBox213->SetItemIndex(kept >= 0 ? kept : ComboBox213->ItemCount() / 2);
    }
    // Tell linked windows about the new contract.
    if (CfgCover->GetSync() && SyncDepth == 0 && ComboBox213->ItemIndex() != rememberedIndex) {
        auto* symbol = reinterpret_cast<records::SymbolRecord*>(ComboBox212->Tag());
        if (symbol && SyncOut) {
            SyncOut->ClearData();
            SyncOut->AddData(0, sizeof symbol->Key, &symbol->Key);
            SyncOut->Broadcast();
        }
    }
    if (ClearedFlag)
        ContractChosenFlag = true;
    FQuantities->SetDefaultQuantity(Edit201);
    FSync->SymbolChanged();
}

void TTAccountForm::FillOptionStrikes(records::ProductRecord* product, std::int32_t month, TComboBox* strikes,
                                      TComboBox* monthCombo)
{
    if (month == 0 || !strikes || !product)
        return;
    const TItemList symbols = ListOrderSymbols(product->Key.exc);
    const std::string remembered = strikes->Text();
    CallContracts.clear();
    PutContracts.clear();
    // A weekly month lists the contracts of its own week.
    std::string weeklyTag;
    std::string productCode = ProductCode(product);
    if (monthCombo) {
        const std::string monthText = monthCombo->Text();
        const std::size_t w = monthText.find('W');
        if (w != std::string::npos) {
            weeklyTag = monthText.substr(w);
            // The weekly month's item keeps a contract of that week, whose code leads the week's codes.
            if (auto* weekly = static_cast<records::SymbolRecord*>(monthCombo->SelectedObject()))
                productCode = records::FieldText(weekly->Key.sno).bytes;
        }
    }
    const std::string monthDigits = std::to_string(month);
    std::vector<std::string> strikeTexts;
    for (void* item : symbols) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        const std::string code = records::FieldText(symbol->Key.sno).bytes;
        const std::string monthText = MonthText(symbol);
        if (code.compare(0, 3, productCode, 0, 3) != 0 || code.size() < 3 || productCode.size() < 3)
            continue;
        if (monthText.compare(0, 6, monthDigits) != 0)
            continue;
        if (!weeklyTag.empty() && monthText.find(weeklyTag) == std::string::npos)
            continue;
        const TOrdSym ordSym(symbol);
        const std::string strike = Utf8(ordSym.GetStrikeText().bytes);
        if (!strike.empty() && std::find(strikeTexts.begin(), strikeTexts.end(), strike) == strikeTexts.end())
            strikeTexts.push_back(strike);
        if (ordSym.GetSide() == 1)
            CallContracts.push_back(symbol);
        else if (ordSym.GetSide() == 2)
            PutContracts.push_back(symbol);
    }
    std::vector<int> order(strikeTexts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return CompareNumericTexts(strikeTexts, a, b) < 0; });
    strikes->Clear();
    for (int i : order)
        strikes->AddItem(strikeTexts[static_cast<std::size_t>(i)]);
    if (strikes->ItemCount() > 0) {
        const int index = strikes->IndexOf(remembered);
        strikes->SetItemIndex(index >= 0 ? index : strikes->ItemCount() / 2);
    }
}

void TTAccountForm::SelectForeignOption(records::SymbolRecord* symbol, std::int32_t side)
{
    if (!symbol || !ExchangeCategories)
        return;
    const TOrdSym ordSym(symbol);
    const std::string wanted = "|" + ordSym.GetCommodityCode().bytes + "|";
    records::TExchCateData* productCategory = nullptr;
    for (void* item : *ExchangeCategories) {
        const TExchCate cate(static_cast<records::TExchCateData*>(item));
        if (cate.GetKind() != 0 && !cate.IsTopLevel() && cate.GetProductType() == "OPT" &&
            cate.GetExchange() == static_cast<std::int16_t>(symbol->Key.exc) &&
            cate.GetMemberKey().bytes.find(wanted) != std::string::npos) {
            productCategory = static_cast<records::TExchCateData*>(item);
            break;
        }
    }
    if (!productCategory)
        return;
    const std::int32_t id = TExchCate(productCategory).GetId();
    records::TExchCateData* exchangeCategory = nullptr;
    for (void* item : *ExchangeCategories) {
        const TExchCate cate(static_cast<records::TExchCateData*>(item));
        if (cate.GetKind() != 0 && cate.IsTopLevel() && cate.GetId() == id) {
            exchangeCategory = static_cast<records::TExchCateData*>(item);
            break;
        }
    }
    if (!exchangeCategory)
        return;
    int index = cbx620->IndexOfObject(exchangeCategory);
    if (index < 0)
        return;
    cbx620->SetItemIndex(index);
    ForeignOptionPanel().ExchangeChanged(cbx620);
    index = cbx600->IndexOfObject(productCategory);
    if (index < 0)
        return;
    cbx600->SetItemIndex(index);
    ForeignOptionPanel().ProductChanged(cbx600);
    index = cbx612->IndexOf(Utf8(MonthText(symbol)));
    if (index < 0)
        return;
    cbx612->SetItemIndex(index);
    ForeignOptionPanel().MonthChanged(cbx612);
    if (BSConvertSwap && (side == 0 || side == 1))
        side = 1 - side;
    const bool call = ordSym.GetSide() == 1;
    TBitBtn* button = nullptr;
    if (side == 0)
        button = call ? spbtnBC : spbtnBP;
    else if (side == 1)
        button = call ? spbtnSC : spbtnSP;
    else if (ForeignOptionSideIndex == 0 || ForeignOptionSideIndex == 1)
        button = call ? spbtnBC : spbtnBP;
    else if (ForeignOptionSideIndex == 2 || ForeignOptionSideIndex == 3)
        button = call ? spbtnSC : spbtnSP;
    if (!button)
        return;
    ForeignOptionPanel().SideClicked(button);
    index = cbx613->IndexOf(Utf8(ordSym.GetStrikeText().bytes));
    if (index >= 0) {
        cbx613->SetItemIndex(index);
        ForeignOptionPanel().StrikeChanged(cbx613);
    }
}
