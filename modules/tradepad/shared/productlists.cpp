// The month and strike lists of both order windows over the window's own contract sources.
#include "modules/tradepad/shared/productlists.h"

#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace orderpanels {

namespace {

// The code as the raw field bytes, not converted to UTF-8, so it may only be compared with other
// record fields. The symbol must not be null.
std::string CodeOf(const records::SymbolRecord* symbol)
{
    return records::FieldText(symbol->Key.sno).bytes;
}

// False leaves the box's selection as it was, so each caller supplies its own fallback.
bool SelectRemembered(TComboBox* combo, const std::string& remembered)
{
    const int index = combo->IndexOf(remembered);
    if (index < 0)
        return false;
    combo->SetItemIndex(index);
    return true;
}

} // namespace

// Appends to whatever combo already holds. The products have to come grouped by variant, since a
// separator is added at each change: variants 0, 0, 1 give two names, a separator and one name.
void FillOptionProducts(const TItemList& products, TComboBox* combo, const std::string& separator)
{
    if (!combo)
        return;
    std::int32_t previousVariant = 0;
    bool first = true;
    for (void* item : products) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        const std::int32_t variant = info.GetVariant();
        // Without the first flag, a leading product whose variant is not 0 would put a separator
        // at the top.
        if (!first && variant != previousVariant)
            combo->AddItem(separator);
        combo->AddItem(plat::Cp950ToUtf8(info.GetName().bytes), product);
        previousVariant = variant;
        first = false;
    }
}

// The struct's member defaults are the order form's rules, so changing a default in the header
// changes this window.
TProductListStyle OrderFormProductListStyle()
{
    return {};
}

// Every rule is the opposite of its default. The designators have to stay in the order in which
// the struct declares its fields.
TProductListStyle AlertFormProductListStyle()
{
    return {.KeepsListedProduct = false,
            .OptionMonthsNeedProduct = false,
            .OptionMonthFallsBackToFirst = true,
            .WeeklyStrikesByTag = false,
            .StrikeFallsBackToFirst = true,
            .StrikeKeptOnlyForWindow = false,
            .RefreshesEveryMarket = true};
}

TProductLists::TProductLists(TProductListLinks links, TProductListStyle style) : lists_(std::move(links)), style_(style)
{
}

int TProductLists::CompareNumericTexts(const std::vector<std::string>& list, int a, int b)
{
    // A text counts as a number only when strtod consumes all of it: "17000" does, "17000P" and an
    // empty text do not. An index outside the list is no number either.
    const auto number = [&list](int index, double& value) {
        if (index < 0 || index >= static_cast<int>(list.size()))
            return false;
        const std::string& text = list[static_cast<std::size_t>(index)];
        if (text.empty())
            return false;
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        return end && *end == '\0';
    };
    double x = 0;
    double y = 0;
    if (!number(a, x) || !number(b, y))
        return 0;
    return x > y ? 1 : x < y ? -1 : 0;
}

// "202501W2" with eight characters goes before "202412" with six, whatever the months are; only
// texts of equal length are compared by content.
bool TProductLists::MonthTextBefore(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() > b.size();
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which bytes of multibyte text can be.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void TProductLists::SelectMonth(TComboBox* months, const std::string& remembered)
{
    if (months->ItemCount() == 0)
        return;
    if (!SelectRemembered(months, remembered))
        SelectDefaultMonth(months);
}

void TProductLists::FillContractMonths(records::ProductRecord* product, TComboBox* months, bool flag)
{
    if (!product || !months)
        return;
    const bool forced = style_.KeepsListedProduct && flag;
    const bool sorted = !style_.KeepsListedProduct || flag;
    if (style_.KeepsListedProduct) {
        // An empty list is filled again even for the same product, so a fill that found no
        // contracts does not block a later one.
        if (product == lists_.LastFuturesProduct() && !forced && months->ItemCount() > 0)
            return;
        // The link returns a reference, so this assignment writes the product into the tab that
        // holds it.
        lists_.LastFuturesProduct() = product;
    }
    // Read before the clear, so the month shown can be chosen again in the new list.
    const std::string remembered = months->Text();
    months->Clear();
    // The month record kept in the product box's Tag goes with the list it came from.
    if (months == lists_.ComboBox103)
        lists_.ComboBox102B->SetTag(0);
    std::vector<records::SymbolRecord*> contracts =
        lists_.FuturesContracts ? lists_.FuturesContracts(product) : std::vector<records::SymbolRecord*>{};
    if (sorted)
        std::stable_sort(contracts.begin(), contracts.end(),
                         [](const records::SymbolRecord* a, const records::SymbolRecord* b) {
                             return a->LastTradeDate < b->LastTradeDate;
                         });
    std::vector<std::pair<std::string, records::SymbolRecord*>> listed;
    for (records::SymbolRecord* symbol : contracts) {
        const std::string month = lists_.ContractMonthText ? lists_.ContractMonthText(symbol) : std::string();
        if (month.empty())
            continue;
        // The first contract met for a month text becomes that entry's object, so the order of
        // contracts decides which record a month carries.
        if (std::none_of(listed.begin(), listed.end(), [&](const auto& entry) { return entry.first == month; }))
            listed.emplace_back(month, symbol);
    }
    if (!sorted)
        std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [month, symbol] : listed)
        months->AddItem(month, symbol);
    SelectMonth(months, remembered);
}

// Works like the contract months, but contracts are grouped by their own month field and the list
// is always ordered by MonthTextBefore. Where the style allows it, a null product reaches the
// contract source.
void TProductLists::FillOptionMonths(records::ProductRecord* product, TComboBox* months, bool force)
{
    if (!months || (!product && style_.OptionMonthsNeedProduct))
        return;
    if (style_.KeepsListedProduct) {
        if (product == lists_.LastOptionProduct() && !force && months->ItemCount() > 0)
            return;
        lists_.LastOptionProduct() = product;
    }
    // Only a chosen entry is remembered; text in the box without a selection counts as none.
    const std::string remembered = months->ItemIndex() >= 0 ? months->Text() : std::string();
    months->Clear();
    if (months == lists_.ComboBox212)
        lists_.ComboBox212->SetTag(0);
    std::vector<std::pair<std::string, records::SymbolRecord*>> listed;
    if (lists_.OptionContracts)
        for (records::SymbolRecord* symbol : lists_.OptionContracts(product)) {
            const std::string month = plat::Cp950ToUtf8(records::FieldText(symbol->ContractMonth).bytes);
            if (std::none_of(listed.begin(), listed.end(), [&](const auto& entry) { return entry.first == month; }))
                listed.emplace_back(month, symbol);
        }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return MonthTextBefore(a.first, b.first); });
    for (const auto& [month, symbol] : listed)
        months->AddItem(month, symbol);
    if (months->ItemCount() == 0)
        return;
    if (style_.OptionMonthFallsBackToFirst) {
        if (!SelectRemembered(months, remembered))
            months->SetItemIndex(0);
    } else {
        SelectMonth(months, remembered);
    }
}

// Fills two results in one pass: the distinct strike texts for the box, and the call and put
// contracts for the tab. A zero month, or a missing product or box, leaves both as they were.
void TProductLists::FillOptionStrikes(records::ProductRecord* product, std::int32_t month, TComboBox* strikes,
                                      TComboBox* monthCombo)
{
    if (month == 0 || !strikes || !product)
        return;
    const TItemList symbols = lists_.StrikeSymbols ? lists_.StrikeSymbols(product) : TItemList{};
    const std::string remembered = strikes->Text();
    lists_.CallContracts().clear();
    lists_.PutContracts().clear();
    // A weekly month lists the contracts of its own series: its item keeps a contract of that
    // week, whose code leads the week's codes.
    std::string weeklyTag;
    std::string productCode = records::FieldText(product->Key.sno).bytes;
    if (monthCombo) {
        const std::string monthText = monthCombo->Text();
        // For "202501W2" the tag is "W2". A month text without a W keeps the product's own code
        // and sets no tag.
        const std::size_t w = monthText.find('W');
        if (w != std::string::npos) {
            if (style_.WeeklyStrikesByTag)
                weeklyTag = monthText.substr(w);
            if (auto* weekly = static_cast<records::SymbolRecord*>(monthCombo->SelectedObject()))
                productCode = CodeOf(weekly);
        }
    }
    const std::string monthDigits = std::to_string(month);
    std::vector<std::string> strikeTexts;
    for (void* item : symbols) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        const std::string code = CodeOf(symbol);
        const std::string monthText = records::FieldText(symbol->ContractMonth).bytes;
        // Only the first three characters decide the match; the length test first rejects codes
        // too short to have them.
        if (code.size() < 3 || productCode.size() < 3 || code.compare(0, 3, productCode, 0, 3) != 0)
            continue;
        // Compares the first six characters, so with month 202501 both "202501" and "202501W2"
        // pass here, and only the tag test below narrows a weekly month.
        if (monthText.compare(0, 6, monthDigits) != 0)
            continue;
        if (!weeklyTag.empty() && monthText.find(weeklyTag) == std::string::npos)
            continue;
        const TOrdSym ordSym(symbol);
        const std::string strike = plat::Cp950ToUtf8(ordSym.GetStrikeText().bytes);
        if (!strike.empty() && std::find(strikeTexts.begin(), strikeTexts.end(), strike) == strikeTexts.end())
            strikeTexts.push_back(strike);
        // Each matching contract is kept, also when its strike text is already listed, in the
        // order of the source and not by strike. A side other than 1 or 2 goes to neither list.
        if (ordSym.GetSide() == 1)
            lists_.CallContracts().push_back(symbol);
        else if (ordSym.GetSide() == 2)
            lists_.PutContracts().push_back(symbol);
    }
    // By value; two texts that are not both numbers compare equal, which is no strict ordering for
    // a library sort: an insertion sort keeps such texts where they stand.
    for (std::size_t i = 1; i < strikeTexts.size(); ++i)
        for (std::size_t j = i;
             j > 0 && CompareNumericTexts(strikeTexts, static_cast<int>(j - 1), static_cast<int>(j)) > 0; --j)
            std::swap(strikeTexts[j - 1], strikeTexts[j]);
    strikes->Clear();
    for (const std::string& strike : strikeTexts)
        strikes->AddItem(strike);
    // The middle is ItemCount / 2, so five strikes select index 2 and four also select index 2.
    if (strikes->ItemCount() > 0 && !SelectRemembered(strikes, remembered))
        strikes->SetItemIndex(style_.StrikeFallsBackToFirst ? 0 : strikes->ItemCount() / 2);
}

// Offline nothing happens: the strikes stay and the window's own step is not run.
void TProductLists::ComboBox212Change(TComponent* sender)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    TComboBox* strikes = lists_.ComboBox213;
    std::string rememberedText;
    int rememberedIndex = -1;
    // Text and index are taken before the clear, since the refill starts from an emptied box.
    if (strikes->ItemIndex() >= 0) {
        rememberedText = strikes->Text();
        rememberedIndex = strikes->ItemIndex();
    }
    strikes->Clear();
    if (lists_.RefreshStrikes)
        lists_.RefreshStrikes();
    if (strikes->ItemCount() > 0) {
        // With StrikeKeptOnlyForWindow, a change sent by the month box itself goes to the fallback
        // strike, while a refresh that passes the window keeps the one shown.
        const bool keep = !style_.StrikeKeptOnlyForWindow || sender == lists_.Window;
        const int kept = keep ? strikes->IndexOf(rememberedText) : -1;
        strikes->SetItemIndex(kept >= 0 ? kept : style_.StrikeFallsBackToFirst ? 0 : strikes->ItemCount() / 2);
    }
    // Runs last, when the new strike is already selected, and also when the refill left the box
    // empty.
    if (lists_.OptionMonthChanged)
        lists_.OptionMonthChanged(rememberedIndex);
}

void TProductLists::FillDerivativeMonths(bool force)
{
    // FutLayoutB is called without a test, so every window must supply it. In the other layout the
    // contract box is not refilled, only set to its first entry.
    if (!lists_.FutLayoutB()) {
        if (lists_.ComboBox102->ItemCount() > 0)
            lists_.ComboBox102->SetItemIndex(0);
    } else {
        FillContractMonths(static_cast<records::ProductRecord*>(lists_.ComboBox102B->SelectedObject()),
                           lists_.ComboBox103, force);
        // Has to follow the fill, which resets this Tag to 0 when it rebuilds the list.
        if (lists_.ComboBox103->ItemIndex() >= 0)
            lists_.ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(lists_.ComboBox103->SelectedObject()));
    }
    FillOptionMonths(static_cast<records::ProductRecord*>(lists_.ComboBox200->SelectedObject()), lists_.ComboBox212,
                     force);
    // Passing the window as sender lets the strike shown survive the rebuild under either style.
    if (lists_.ComboBox212->ItemCount() > 0)
        ComboBox212Change(lists_.Window);
}

void TProductLists::RefreshMonthLists(std::int32_t market)
{
    // Under the order form's style, markets 2 and 12 rebuild the lists, market 1 does nothing, and
    // other markets run only the complex product's change.
    if (style_.RefreshesEveryMarket || market == 2 || market == 12) {
        FillDerivativeMonths(true);
        return;
    }
    if (market != 1 && lists_.ComplexProductChanged)
        lists_.ComplexProductChanged();
}

} // namespace orderpanels
