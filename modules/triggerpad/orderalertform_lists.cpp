// The alert-order form's product, month and strike lists: futures contract months, option months
// and strikes, the simple and complex option products, and the refreshes that the set-up and the
// order link's notices run. Simpler than the order form's: no night-session products, no price
// dates, and the strike list starts on its first strike.
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The option products' category: exchange 2 in the low half, sub-kind 3 in the high.
constexpr std::int32_t kOptionCategory = (3 << 16) | 2;

std::int32_t CategoryKey(const records::ProductRecord* product)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(product->Key.sexc) << 16) | product->Key.exc);
}

TItemList ListOrderSymbols(std::int32_t category)
{
    TItemList symbols;
    if (brokerlink::ListOrdSym)
        brokerlink::ListOrdSym(&AddItem, category, &symbols);
    return symbols;
}

TItemList ListProducts()
{
    TItemList products;
    if (brokerlink::ListAdvSym)
        brokerlink::ListAdvSym(&AddItem, &products);
    return products;
}

std::string CodeOf(const records::TSymbolKey& key)
{
    return records::FieldText(key.sno).bytes;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A strike text's value; false for a text that is no number.
bool StrikeValue(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

// Longer month texts first (weekly months carry a "W"), equal lengths alphabetically without case.
bool OptionMonthBefore(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() > b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Whether the exchange of letter still trades a contract whose last trading date is last: yes when
// BookKeep has no exchange record for it.
bool StillTraded(TBookKeepInterface& bookKeep, char letter, records::SymbolRecord* symbol)
{
    records::ExchangeInfoRecord* exchange = bookKeep.GetOrdExchangeEx(letter, symbol);
    return !exchange || static_cast<std::uint32_t>(symbol->LastTradeDate) >= TOrderExch(exchange).GetTradeDate();
}

} // namespace

void TOrderAlertForm::FillContractMonths(records::ProductRecord* product, TComboBox* combo, bool sorted)
{
    if (!product || !combo)
        return;
    EnsureBookKeep();
    const std::string remembered = combo->Text();
    combo->Clear();
    const std::string productCode = CodeOf(product->Key);
    std::vector<records::SymbolRecord*> kept;
    for (void* item : ListOrderSymbols(CategoryKey(product))) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        if (symbol->Key.exc != product->Key.exc)
            continue;
        if (product->Key.sexc != 0xFFFF && symbol->Key.sexc != product->Key.sexc)
            continue;
        const char letter = symbol->Key.exc == 2 || symbol->Key.exc == 12 ? 'T' : 'S';
        if (!StillTraded(*BookKeepLink, letter, symbol) || !StartsWith(CodeOf(symbol->Key), productCode))
            continue;
        kept.push_back(symbol);
    }
    if (sorted)
        std::stable_sort(kept.begin(), kept.end(), [](const records::SymbolRecord* a, const records::SymbolRecord* b) {
            return a->LastTradeDate < b->LastTradeDate;
        });
    std::vector<std::pair<std::string, records::SymbolRecord*>> months;
    for (records::SymbolRecord* symbol : kept) {
        char text[64] = {};
        if (!BookKeepLink->TransMonth_F(symbol, text))
            continue;
        text[sizeof text - 1] = '\0';
        if (text[0] != '\0')
            months.emplace_back(plat::Cp950ToUtf8(text), symbol);
    }
    // Unsorted, the list orders itself by its texts.
    if (!sorted)
        std::stable_sort(months.begin(), months.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [text, symbol] : months)
        combo->AddItem(text, symbol);
    if (combo->ItemCount() == 0)
        return;
    const int index = combo->IndexOf(remembered);
    if (index >= 0)
        combo->SetItemIndex(index);
    else
        SelectDefaultMonth(combo);
}

void TOrderAlertForm::FillOptionMonths(records::ProductRecord* product, TComboBox* combo)
{
    if (!combo)
        return;
    EnsureBookKeep();
    const std::string remembered = combo->Text();
    combo->Clear();
    const std::string productCode = product ? CodeOf(product->Key) : std::string("TXO");
    std::vector<std::pair<std::string, records::SymbolRecord*>> months;
    for (void* item : ListOrderSymbols(kOptionCategory)) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        const std::string commodity = records::FieldText(symbol->CommodityCode).bytes;
        const bool belongs =
            commodity.empty() ? StartsWith(CodeOf(symbol->Key), productCode) : commodity == productCode;
        if (!belongs || !StillTraded(*BookKeepLink, 'O', symbol))
            continue;
        const std::string month = plat::Cp950ToUtf8(records::FieldText(symbol->ContractMonth).bytes);
        if (std::none_of(months.begin(), months.end(), [&](const auto& entry) { return entry.first == month; }))
            months.emplace_back(month, symbol);
    }
    std::stable_sort(months.begin(), months.end(),
                     [](const auto& a, const auto& b) { return OptionMonthBefore(a.first, b.first); });
    for (const auto& [text, symbol] : months)
        combo->AddItem(text, symbol);
    if (combo->ItemCount() == 0)
        return;
    const int index = combo->IndexOf(remembered);
    combo->SetItemIndex(index >= 0 ? index : 0);
}

void TOrderAlertForm::FillOptionStrikes(records::ProductRecord* product, std::int32_t month, TComboBox* combo)
{
    if (!product || month == 0 || !combo)
        return;
    FOptionPanel->CallContracts.clear();
    FOptionPanel->PutContracts.clear();
    const std::string remembered = combo->Text();
    const std::string monthText = std::to_string(month);
    // A weekly month matches the codes of its own series (the month entry's contract).
    std::string productCode = CodeOf(product->Key);
    if (ComboBox212->Text().find('W') != std::string::npos && ComboBox212->ItemIndex() >= 0 &&
        ComboBox212->SelectedObject())
        productCode = CodeOf(static_cast<records::SymbolRecord*>(ComboBox212->SelectedObject())->Key);
    productCode = productCode.substr(0, 3);
    std::vector<std::string> strikes;
    TOrdSym option;
    for (void* item : ListOrderSymbols(CategoryKey(product))) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        if (CodeOf(symbol->Key).compare(0, 3, productCode) != 0 ||
            records::FieldText(symbol->ContractMonth).bytes.compare(0, 6, monthText.substr(0, 6)) != 0)
            continue;
        option.Attach(symbol);
        const std::string strike = plat::Cp950ToUtf8(option.GetStrikeText().bytes);
        if (!strike.empty() && std::find(strikes.begin(), strikes.end(), strike) == strikes.end())
            strikes.push_back(strike);
        if (option.GetSide() == 1)
            FOptionPanel->CallContracts.push_back(symbol);
        else if (option.GetSide() == 2)
            FOptionPanel->PutContracts.push_back(symbol);
    }
    // By value; two texts that are not both numbers keep their order (an insertion sort, as that
    // order is no strict ordering).
    for (std::size_t i = 1; i < strikes.size(); ++i) {
        for (std::size_t j = i; j > 0; --j) {
            double a = 0, b = 0;
            if (!StrikeValue(strikes[j - 1], a) || !StrikeValue(strikes[j], b) || !(b < a))
                break;
            std::swap(strikes[j - 1], strikes[j]);
        }
    }
    combo->Clear();
    for (const std::string& strike : strikes)
        combo->AddItem(strike);
    if (combo->ItemCount() == 0)
        return;
    const int index = combo->IndexOf(remembered);
    combo->SetItemIndex(index >= 0 ? index : 0);
}

void TOrderAlertForm::FillProducts(TComboBox* combo, TComboBox* group, void (TOrderAlertForm::*changed)(TComponent*))
{
    void* previous = combo->ItemIndex() >= 0 ? combo->SelectedObject() : nullptr;
    combo->Clear();
    // The group's first entry is the index products, any other the stock products.
    const std::int32_t variant = group->ItemIndex() == 0 ? 1 : 2;
    for (void* item : ListProducts()) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        if (info.GetVariant() == 0 || info.GetTableDate() == 0 || info.GetVariant() != variant)
            continue;
        if (product->Key.exc != 2 || product->Key.sexc != 3)
            continue;
        combo->AddItem(plat::Cp950ToUtf8(info.GetName().bytes), product);
    }
    const int index = combo->IndexOfObject(previous);
    if (index >= 0)
        combo->SetItemIndex(index);
    else if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
    if (changed)
        (this->*changed)(combo);
    else if (combo->OnChange)
        combo->OnChange(combo);
}

void TOrderAlertForm::FillOptionProducts()
{
    FillProducts(ComboBox200, ComboBox201, nullptr);
}

void TOrderAlertForm::FillComplexOptionProducts()
{
    FillProducts(ComboBox500, ComboBox599, nullptr);
}

void TOrderAlertForm::RefreshMonthLists()
{
    if (FutLayoutB()) {
        auto* product = ComboBox102B->ItemIndex() >= 0
            ? static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject())
            : nullptr;
        FillContractMonths(product, ComboBox103, true);
        ComboBox102B->SetTag(
            ComboBox103->ItemIndex() >= 0 ? reinterpret_cast<std::intptr_t>(ComboBox103->SelectedObject()) : 0);
    } else if (ComboBox102->ItemCount() > 0) {
        ComboBox102->SetItemIndex(0);
    }
    auto* option =
        ComboBox200->ItemIndex() >= 0 ? static_cast<records::ProductRecord*>(ComboBox200->SelectedObject()) : nullptr;
    FillOptionMonths(option, ComboBox212);
    if (ComboBox212->ItemCount() > 0)
        ComboBox212Change(ComboBox212);
}

void TOrderAlertForm::ReloadProductLists()
{
    // Single futures or time spreads, by the order kind of layout B.
    const auto* kindRow =
        ComboBox105B->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(ComboBox105B->SelectedObject()) : nullptr;
    const int kind = kindRow && std::string(kindRow->Code) == "2" ? 5 : 2;
    void* previous = ComboBox102B->ItemIndex() >= 0 ? ComboBox102B->SelectedObject() : nullptr;
    FillOptionProducts();
    FillComplexOptionProducts();
    if (FutLayoutB()) {
        ComboBox102B->Clear();
        TItemList kept;
        for (void* item : ListProducts()) {
            auto* product = static_cast<records::ProductRecord*>(item);
            const TAdvSymInfo info(product);
            if (info.GetVariant() == 0 || info.GetTableDate() == 0 || product->Key.exc != 2 || product->Key.sexc == 3)
                continue;
            const int productKind = product->Key.sexc == 2 || product->Key.sexc == 6 ? 2 : 5;
            if (productKind == kind)
                kept.push_back(product);
        }
        orderpanels::FillFuturesProducts(kept, ComboBox102B, triggerpad::TAlertMessages::FuturesSeparator);
        const int index = ComboBox102B->IndexOfObject(previous);
        if (previous && index >= 0) {
            ComboBox102B->SetItemIndex(index);
        } else if (ComboBox102B->ItemCount() > 0) {
            ComboBox102B->SetItemIndex(0);
            FFuturesPanel->ComboBox102BChange(ComboBox102B);
        }
    }
}

void TOrderAlertForm::ComboBox212Change(TComponent*)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const std::string remembered = ComboBox213->ItemIndex() >= 0 ? ComboBox213->Text() : std::string();
    ComboBox213->Clear();
    FOptionPanel->RefreshOptionStrikes(nullptr, 1);
    if (ComboBox213->ItemCount() == 0)
        return;
    const int index = ComboBox213->IndexOf(remembered);
    ComboBox213->SetItemIndex(index >= 0 ? index : 0);
}

void TOrderAlertForm::SelectDefaultMonth(TComboBox* combo)
{
    orderpanels::SelectDefaultMonth(combo);
}
