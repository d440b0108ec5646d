// The alert-order form's product lists, the simple and complex option products and the reload that
// the order link's notices run, and its contract sources of the shared month and strike lists.
// Simpler than the order form's: no night-session products, no price dates, and the strike list
// starts on its first strike.
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/productlists.h"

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

// Whether the exchange of letter still trades a contract whose last trading date is last: yes when
// BookKeep has no exchange record for it.
bool StillTraded(TBookKeepInterface& bookKeep, char letter, records::SymbolRecord* symbol)
{
    records::ExchangeInfoRecord* exchange = bookKeep.GetOrdExchangeEx(letter, symbol);
    return !exchange || static_cast<std::uint32_t>(symbol->LastTradeDate) >= TOrderExch(exchange).GetTradeDate();
}

orderpanels::TProductListLinks ProductListLinks(TOrderAlertForm& f)
{
    return {.Window = &f,
            .FutLayoutB = [&f] { return f.FutLayoutB(); },
            .ComboBox102 = f.ComboBox102,
            .ComboBox102B = f.ComboBox102B,
            .ComboBox103 = f.ComboBox103,
            .ComboBox200 = f.ComboBox200,
            .ComboBox212 = f.ComboBox212,
            .ComboBox213 = f.ComboBox213,
            .LastFuturesProduct = [&f]() -> records::ProductRecord*& { return f.FFuturesPanel->LastFuturesProduct; },
            .LastOptionProduct = [&f]() -> records::ProductRecord*& { return f.FOptionPanel->LastOptionProduct; },
            .CallContracts = [&f]() -> TItemList& { return f.FOptionPanel->CallContracts; },
            .PutContracts = [&f]() -> TItemList& { return f.FOptionPanel->PutContracts; },
            // The contracts of the product's category on its exchange and sub-kind whose code
            // starts with the product code, not expired by BookKeep's exchange record.
            .FuturesContracts =
                [&f](records::ProductRecord* product) {
                    f.EnsureBookKeep();
                    const std::string productCode = CodeOf(product->Key);
                    std::vector<records::SymbolRecord*> kept;
                    for (void* item : ListOrderSymbols(CategoryKey(product))) {
                        auto* symbol = static_cast<records::SymbolRecord*>(item);
                        if (symbol->Key.exc != product->Key.exc)
                            continue;
                        if (product->Key.sexc != 0xFFFF && symbol->Key.sexc != product->Key.sexc)
                            continue;
                        const char letter = symbol->Key.exc == 2 || symbol->Key.exc == 12 ? 'T' : 'S';
                        if (!StillTraded(*f.BookKeepLink, letter, symbol) ||
                            !StartsWith(CodeOf(symbol->Key), productCode))
                            continue;
                        kept.push_back(symbol);
                    }
                    return kept;
                },
            .ContractMonthText =
                [&f](records::SymbolRecord* symbol) {
                    char text[64] = {};
                    if (!f.BookKeepLink || !f.BookKeepLink->TransMonth_F(symbol, text))
                        return std::string();
                    text[sizeof text - 1] = '\0';
                    return plat::Cp950ToUtf8(text);
                },
            // The option category's symbols of the product ("TXO" without one): by commodity code,
            // or by the code's start when a symbol has none; not expired by the option exchange.
            .OptionContracts =
                [&f](records::ProductRecord* product) {
                    f.EnsureBookKeep();
                    const std::string productCode = product ? CodeOf(product->Key) : std::string("TXO");
                    std::vector<records::SymbolRecord*> kept;
                    for (void* item : ListOrderSymbols(kOptionCategory)) {
                        auto* symbol = static_cast<records::SymbolRecord*>(item);
                        const std::string commodity = records::FieldText(symbol->CommodityCode).bytes;
                        const bool belongs =
                            commodity.empty() ? StartsWith(CodeOf(symbol->Key), productCode) : commodity == productCode;
                        if (belongs && StillTraded(*f.BookKeepLink, 'O', symbol))
                            kept.push_back(symbol);
                    }
                    return kept;
                },
            .StrikeSymbols = [](records::ProductRecord* product) { return ListOrderSymbols(CategoryKey(product)); },
            .RefreshStrikes = [&f] { f.FOptionPanel->RefreshOptionStrikes(nullptr, 1); },
            .OptionMonthChanged = {},
            .ComplexProductChanged = {}};
}

} // namespace

void TOrderAlertForm::FillProducts(TComboBox* combo, TComboBox* group, void (TOrderAlertForm::*changed)(TComponent*))
{
    void* previous = combo->ItemIndex() >= 0 ? combo->SelectedObject() : nullptr;
    combo->Clear();
    // The group's first entry is the index products, any other the stock products.
    const std::int32_t variant = group->ItemIndex() == 0 ? 1 : 2;
    TItemList kept;
    for (void* item : ListProducts()) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        if (info.GetVariant() == 0 || info.GetTableDate() == 0 || info.GetVariant() != variant)
            continue;
        if (product->Key.exc == 2 && product->Key.sexc == 3)
            kept.push_back(product);
    }
    // One variant: no separator between them.
    orderpanels::FillOptionProducts(kept, combo, std::string());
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

void TOrderAlertForm::SelectDefaultMonth(TComboBox* combo)
{
    orderpanels::SelectDefaultMonth(combo);
}

std::unique_ptr<orderpanels::TProductLists> TOrderAlertForm::MakeProductLists()
{
    return std::make_unique<orderpanels::TProductLists>(ProductListLinks(*this),
                                                        orderpanels::AlertFormProductListStyle());
}
