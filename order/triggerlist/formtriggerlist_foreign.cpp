// The foreign futures panel of the alert-order dialog: exchange, product and contract derived
// from the request's symbol and locked; side buttons, order method, order type with its
// variant, quantity, price and touch price, with numerator edits for fraction-quoted contracts.
#include "order/triggerlist/formtriggerlist.h"

#include "order/triggerlist/triggerrows.h"
#include "order/triggerlist/triggertables.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr const char* InitCaption = "下單訊息(M) - 國外警示下單初始失敗";

// The link's functions are pointers that may be unset; an unset OnLine counts as offline. The
// change handlers below then return early and leave their lists as they stand.
bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// Callback for the link's list functions. The second argument must be the address of a
// std::vector<void*>, as the cast cannot check it.
void CollectEntry(void* entry, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(entry);
}

// Runs a list function and returns its entries as T pointers. The caller must name the type the
// function really lists, since the entries pass through void*. An unset function gives an empty
// vector, so callers can loop without a test.
template <class T>
std::vector<T*> Collected(bool (*list)(TItemCallback, void*))
{
    std::vector<void*> items;
    if (list)
        list(CollectEntry, &items);
    std::vector<T*> typed;
    for (void* item : items)
        typed.push_back(static_cast<T*>(item));
    return typed;
}

// The order method, order type and variant combos carry the code table entry of each item.
std::string FieldCodeAt(const TComboBox* combo, int index)
{
    // A negative index, as with no selection, gives an empty code just like an item without an
    // entry, so callers can compare codes without checking the selection first.
    auto* ref = index >= 0 ? static_cast<records::TFieldRefData*>(combo->ItemObject(index)) : nullptr;
    return ref ? TrimBlanks(TFieldRef(ref).GetCode().bytes) : std::string();
}

std::string FieldCode(const TComboBox* combo)
{
    return FieldCodeAt(combo, combo->ItemIndex());
}

std::string DisplayName(records::TFieldRefData* ref)
{
    // The code table holds its names in code page 950, while the controls take UTF-8.
    return plat::Cp950ToUtf8(TFieldRef(ref).GetDisplayName().bytes);
}

// The text must be a number to its end. "S0" or "T0" fail here, which sends PrefillForeignPrice on
// to the keywords.
bool ReadValue(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == 0;
}

// The order symbol of a quote symbol; exchange 16's quote codes carry a leading "2".
records::SymbolRecord* ForeignOrderSymbol(records::TQuoteSymbolRecord* symbol)
{
    // Silent counterpart of OrderSymbolOf: it returns null without a box, so the panel can call it
    // on each refresh of the fraction edits.
    if (!symbol || !brokerlink::FindOrderSymbol)
        return nullptr;
    records::TSymbolKey key = symbol->Key;
    key.sexc = 0xFFFF;
    // "2ABC" becomes "ABC" on the copied key; the quote symbol itself stays unchanged.
    // FillForeignContracts adds the same "2" in the other direction.
    if (key.exc == 16) {
        std::memmove(key.sno, key.sno + 1, sizeof key.sno - 1);
        key.sno[sizeof key.sno - 1] = 0;
    }
    return brokerlink::FindOrderSymbol(&key);
}

} // namespace

// Sets the panel up for one symbol: the lists first, then the kept order's choices, then the side,
// and the prices last. The order matters, as the earlier steps refill or overwrite what the later
// ones set.
void TFormTriggerList::InitForeignPanel(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    const std::uint32_t type = TSymbol(symbol).GetTypeCode();
    if (type == 243 || type == 244)
        return;
    // An exchange of 0 in FOrder means there is no kept order to fill in from.
    const bool prefill = FOrder.Exchange != 0;
    // The foreign exchanges anew.
    FExchangeIndex = 0;
    FForeignSide = 0;
    LoadForeignExchanges();
    // The symbol's exchange, else the first.
    const int exchange = FindForeignExchangeIndex(symbol->Key.exc);
    ComboBox300->SetItemIndex(exchange >= 0 ? exchange : (ComboBox300->ItemCount() > 0 ? 0 : -1));
    // Fills the product list and, through ComboBox302Change, the contracts, methods and order
    // types. The steps below search those lists.
    ComboBox300Change();
    // The symbol in the exchange's list; one that cannot be chosen leaves the panel locked and empty.
    const int listed = ComboBox303->IndexOfObject(symbol);
    if (listed >= 0) {
        ComboBox303->SetItemIndex(listed);
        ComboBox303Change();
    } else if (!SelectForeignSymbol(symbol)) {
        // SelectForeignSymbol has already shown its message and set the modal result, so the panel
        // is just left in a neutral state.
        for (TComboBox* combo : {ComboBox300, ComboBox302, ComboBox303})
            combo->SetEnabled(false);
        Edit301->SetText("1");
        Edit303->Clear();
        Edit304->Clear();
        return;
    }
    // The kept order's method and order type.
    if (prefill) {
        // A method of 0 means none was kept; the loop condition then skips the search and the
        // first entry stays selected.
        const char method = static_cast<char>(FOrder.TradeType);
        for (int i = 0; method && i < ComboBox306->ItemCount(); ++i)
            if (!FieldCodeAt(ComboBox306, i).empty() && FieldCodeAt(ComboBox306, i)[0] == method) {
                ComboBox306->SetItemIndex(i);
                break;
            }
        const std::string orderType = TrimBlanks(records::FieldString(FOrder.TimeInForce));
        for (int i = 0; i < ComboBox304->ItemCount(); ++i)
            if (FieldCodeAt(ComboBox304, i) == orderType) {
                ComboBox304->SetItemIndex(i);
                break;
            }
    }
    // Must follow the choice of the order type: it shows or hides the variant combo, which the
    // next step tests, and the touch price inputs.
    ComboBox304Change();
    // The kept order's stop variant, where the order type has one.
    if (prefill && ComboBox305->Visible()) {
        const std::string variant = std::to_string(FOrder.StopType);
        for (int i = 0; i < ComboBox305->ItemCount(); ++i)
            if (FieldCodeAt(ComboBox305, i) == variant) {
                ComboBox305->SetItemIndex(i);
                break;
            }
    }
    // One lot and no stop price to start with.
    ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    UpDown301->SetPosition(1);
    Edit304->Clear();
    records::SymbolRecord* orderSymbol = ForeignOrderSymbol(symbol);
    // The symbol stays fixed; the price inputs follow its fractions.
    for (TComboBox* combo : {ComboBox300, ComboBox302, ComboBox303})
        combo->SetEnabled(false);
    // Has to run before the prices are filled in, as PrefillForeignPrice writes a numerator just
    // to an edit that is visible.
    SetupFractionEdits(symbol);
    RadioButton9->SetChecked(true);
    // Choosing the side writes the default price into Edit303, so the kept order's price is filled
    // in after it and replaces that default.
    RadioButton9Click();
    // The quantity and the prices: the kept order's, else the default quantity.
    if (!prefill) {
        SetDefaultQuantity();
        return;
    }
    Edit301->SetText(std::to_string(FOrder.OrderQty));
    // A price that cannot be read has already set the modal result, so the stop price is no longer
    // tried.
    if (!PrefillForeignPrice(FOrder.Price, sizeof FOrder.Price, orderSymbol, Edit303, Edit305, "帶入價格格式錯誤！"))
        return;
    PrefillForeignPrice(FOrder.StopPrice, sizeof FOrder.StopPrice, orderSymbol, Edit304, Edit306, "觸價價格格式錯誤！");
}

// Puts a kept price into its edit and, for a fraction-quoted contract, the numerator into the
// second edit. A text that is neither a number nor a known keyword shows the given message, sets
// the modal result and returns false.
bool TFormTriggerList::PrefillForeignPrice(const char* field, std::size_t size, records::SymbolRecord* orderSymbol,
                                           TEdit* edit, TEdit* numerator, const char* failure)
{
    // The caller's record: read within its field whether or not it is terminated.
    std::string text = TrimBlanks(records::FieldString(field, size));
    if (text.empty())
        text = "0";
    // The text itself is the starting value, so it is what the edit shows when there is no order
    // symbol or no BookKeep to split it.
    std::string whole = text;
    std::string fraction;
    if (orderSymbol) {
        double value = 0;
        if (ReadValue(text, value)) {
            if (FBookKeep)
                FBookKeep->TransformOrderFraction(orderSymbol, value, &whole, &fraction);
        } else if (!MatchPriceKeyword(text, whole)) {
            ShowBox(failure, InitCaption);
            SetModalResult(records::TriggerOrderRemoved);
            return false;
        }
    }
    edit->SetText(whole);
    // A hidden numerator edit belongs to a contract quoted in decimals and is left alone.
    if (numerator->Visible())
        numerator->SetText(fraction);
    return true;
}

// Translates a kept price keyword into the text for the edit, depending on the kept price type.
// With MKT, "S0" becomes 市價 and "T0" becomes 範圍市價. With another type "S0" stays "S0" and "T0" is
// not recognised. On false the result is untouched.
bool TFormTriggerList::MatchPriceKeyword(const std::string& text, std::string& result) const
{
    const std::string trimmed = TrimBlanks(text);
    const bool market = TrimBlanks(records::FieldString(FOrder.PriceType)) == "MKT";
    if (trimmed == "S0") {
        result = market ? "市價" : trimmed;
        return true;
    }
    if (trimmed == "T0" && market) {
        result = "範圍市價";
        return true;
    }
    return false;
}

// Reads the category table into FExchCategories, which FillForeignProducts searches later, so this
// must run first. Entries with a code of two or more characters are exchanges; those with one
// character are products.
void TFormTriggerList::LoadForeignExchanges()
{
    FExchCategories = Collected<records::TExchCateData>(brokerlink::ListExchCategory);
    ComboBox300->Clear();
    for (records::TExchCateData* category : FExchCategories) {
        const TExchCate c(category);
        if (c.GetCode().bytes.size() >= 2 && c.GetExchange() > 2)
            ComboBox300->AddItem(plat::Cp950ToUtf8(c.GetDisplayName().bytes), category);
    }
    ComboBox300->SetItemIndex(ComboBox300->ItemCount() > 0 ? 0 : -1);
}

// Returns the position of the first listed exchange with this number, or -1. Callers choose their
// own substitute for -1.
int TFormTriggerList::FindForeignExchangeIndex(int exchange) const
{
    for (int i = 0; i < ComboBox300->ItemCount(); ++i)
        if (TExchCate(static_cast<records::TExchCateData*>(ComboBox300->ItemObject(i))).GetExchange() == exchange)
            return i;
    return -1;
}

// First link of the refill chain: exchange, products, contracts, then methods and order types.
// With no products the chain stops here, so the later lists keep their content.
void TFormTriggerList::ComboBox300Change()
{
    if (!OrderLinkOnLine())
        return;
    FExchangeIndex = ComboBox300->ItemIndex();
    auto* category = static_cast<records::TExchCateData*>(ComboBox300->SelectedObject());
    FillForeignProducts(category);
    if (ComboBox302->ItemCount() > 0)
        ComboBox302Change();
}

// Lists the products that share the exchange's category id. FProductCategories runs parallel to
// the combo's items, so a category is added to both or to neither; SelectedProductCategory and
// SelectForeignSymbol rely on equal indexes.
void TFormTriggerList::FillForeignProducts(records::TExchCateData* exchange)
{
    ComboBox302->Clear();
    FProductCategories.clear();
    if (!exchange)
        return;
    const std::int32_t id = TExchCate(exchange).GetId();
    for (records::TExchCateData* category : FExchCategories) {
        const TExchCate c(category);
        if (c.GetCode().bytes.size() != 1 || c.GetId() != id)
            continue;
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(c.GetExchange());
        key.sexc = static_cast<std::uint16_t>(c.GetSubExchange());
        std::strncpy(key.sno, c.GetCode().bytes.c_str(), sizeof key.sno - 1);
        // The combo needs the product record behind the category; a category without one is
        // skipped before either list grows.
        records::ProductRecord* product = brokerlink::FindRelativeInfo ? brokerlink::FindRelativeInfo(&key) : nullptr;
        if (!product)
            continue;
        ComboBox302->AddItem(plat::Cp950ToUtf8(c.GetDisplayName().bytes), product);
        FProductCategories.push_back(category);
    }
    ComboBox302->SetItemIndex(ComboBox302->ItemCount() > 0 ? 0 : -1);
}

// Uses the combo's index in the parallel list. The range test covers no selection and a list that
// is shorter than the combo.
records::TExchCateData* TFormTriggerList::SelectedProductCategory() const
{
    const int index = ComboBox302->ItemIndex();
    return index >= 0 && static_cast<std::size_t>(index) < FProductCategories.size() ? FProductCategories[index]
                                                                                     : nullptr;
}

void TFormTriggerList::ComboBox302Change()
{
    if (!OrderLinkOnLine() || FProductCategories.empty())
        return;
    records::TExchCateData* category = SelectedProductCategory();
    // The text must be read before the list is cleared. It keeps the month across a change of
    // product: if "202512" was shown and the new product has it, it stays selected, else the first
    // contract is taken.
    const std::string previous = ComboBox303->Text();
    ComboBox303->Clear();
    if (auto* product = static_cast<records::ProductRecord*>(ComboBox302->SelectedObject()))
        FillForeignContracts(product, ComboBox303);
    if (ComboBox303->ItemCount() > 0) {
        const int kept = ComboBox303->IndexOf(previous);
        ComboBox303->SetItemIndex(kept >= 0 ? kept : 0);
        ComboBox303Change();
    }
    // Methods and order types belong to the product's category, so a change of product resets both
    // to their first entries. InitForeignPanel therefore applies the kept order's choices after
    // the chain has run.
    FillForeignOrderMethods(category);
    FillForeignOrderTypes(category);
}

// Walks the order symbols of the product's exchange, drops those that do not belong or have
// expired, and lists the rest by month. The items carry quote symbols, not order symbols, because
// the rest of the panel works on quotes; a contract unknown to the quote store is left out.
void TFormTriggerList::FillForeignContracts(records::ProductRecord* product, TComboBox* combo)
{
    const TAdvSymInfo info(product);
    const records::TSymbolKey& productKey = info.GetKey();
    const std::string productCode = records::FieldString(productKey.sno);
    std::vector<void*> symbols;
    if (brokerlink::ListOrdSym)
        brokerlink::ListOrdSym(CollectEntry, productKey.exc, &symbols);
    std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>> contracts;
    for (void* item : symbols) {
        auto* orderSymbol = static_cast<records::SymbolRecord*>(item);
        const TOrdSym order(orderSymbol);
        const records::TSymbolKey& key = order.GetKey();
        // A product key with sub-exchange 0xFFFF accepts contracts of any sub-exchange.
        if (key.exc != productKey.exc || (productKey.sexc != 0xFFFF && key.sexc != productKey.sexc))
            continue;
        if (FBookKeep) {
            if (records::ExchangeInfoRecord* exchange =
                    FBookKeep->GetOrdExchangeEx(key.exc == 2 ? 'T' : 'S', orderSymbol))
                if (order.GetLastTradeDate() != 0 && order.GetLastTradeDate() < TOrderExch(exchange).GetTradeDate())
                    continue;
        }
        const std::string code = records::FieldString(key.sno);
        // The contract's code must begin with the product's code: product "AB" takes "ABZ5" and
        // drops "XABZ5".
        if (code.compare(0, productCode.size(), productCode) != 0)
            continue;
        char buffer[64] = {};
        const char* month = FBookKeep ? FBookKeep->TransMonth_F(orderSymbol, buffer) : nullptr;
        if (!month || !*month)
            continue;
        records::TSymbolKey quoteKey{};
        quoteKey.exc = key.exc;
        // Builds the quote key from the order key. On exchange 16 the order code "ABZ5" becomes
        // "2ABZ5" with sub-exchange 0xFFFF; elsewhere both are taken as they are.
        quoteKey.sexc = key.exc == 16 ? 0xFFFF : key.sexc;
        const std::string quoteCode = key.exc == 16 ? "2" + code : code;
        std::strncpy(quoteKey.sno, quoteCode.c_str(), sizeof quoteKey.sno - 1);
        records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&quoteKey) : nullptr;
        if (quote)
            contracts.emplace_back(plat::Cp950ToUtf8(month), quote);
    }
    // The months are compared as text, so months written with the year first and equal length come
    // out in order of time.
    std::sort(contracts.begin(), contracts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [month, quote] : contracts)
        combo->AddItem(month, quote);
}

void TFormTriggerList::ComboBox303Change()
{
    auto* symbol = static_cast<records::TQuoteSymbolRecord*>(ComboBox303->SelectedObject());
    // The tag follows the selection, and a cleared selection sets it to 0. ComposeForeign reads
    // the contract from this tag.
    ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    SetupFractionEdits(symbol);
}

// Lists the methods of the category by their code table entries. The entry stored with an item is
// where FieldCode later gets the code for the order.
void TFormTriggerList::FillForeignOrderMethods(records::TExchCateData* category)
{
    ComboBox306->Clear();
    std::vector<void*> entries;
    TExchCate(category).ForEachOrderType(CollectEntry, &entries);
    for (void* entry : entries) {
        records::TFieldRefData* ref = TOrderType(static_cast<records::TOrderTypeData*>(entry)).GetFieldRef();
        if (ref)
            ComboBox306->AddItem(DisplayName(ref), ref);
    }
    ComboBox306->SetItemIndex(ComboBox306->ItemCount() > 0 ? 0 : -1);
}

// Lists the order types and keeps FTrustTypes parallel to the combo: a type without a code table
// entry is skipped in both, as ComboBox304Change uses the combo's index in that list.
void TFormTriggerList::FillForeignOrderTypes(records::TExchCateData* category)
{
    ComboBox304->Clear();
    FTrustTypes.clear();
    std::vector<void*> entries;
    TExchCate(category).ForEachTrustType(CollectEntry, &entries);
    for (void* entry : entries) {
        auto* trust = static_cast<records::TTrustTypeData*>(entry);
        records::TFieldRefData* ref = TTrustType(trust).GetFieldRef();
        if (!ref)
            continue;
        ComboBox304->AddItem(DisplayName(ref), ref);
        // A linked field id of 0 or more names the table entries that become the variants in
        // ComboBox305. The combo is cleared on each fill, so it holds the entries of the last
        // linked type.
        const std::int32_t linked = TFieldRef(ref).GetLinkedFieldId();
        if (linked >= 0)
            FillFieldRefCombo(ComboBox305, linked);
        FTrustTypes.push_back(trust);
    }
    ComboBox304->SetItemIndex(ComboBox304->ItemCount() > 0 ? 0 : -1);
    // Brings the variant combo and the touch price inputs in line with the first order type, which
    // was just selected.
    ComboBox304Change();
}

void TFormTriggerList::FillFieldRefCombo(TComboBox* combo, int linkedFieldId)
{
    combo->Clear();
    for (records::TFieldRefData* ref : Collected<records::TFieldRefData>(brokerlink::ListFieldReference))
        if (TFieldRef(ref).GetFieldId() == linkedFieldId)
            combo->AddItem(DisplayName(ref), ref);
    combo->SetItemIndex(combo->ItemCount() > 0 ? 0 : -1);
}

void TFormTriggerList::ComboBox304Change()
{
    if (!OrderLinkOnLine() || ComboBox304->ItemIndex() < 0)
        return;
    const std::string code = FieldCode(ComboBox304);
    // SLO is the type whose variant ComposeForeign sends as the stop type, so the combo is shown
    // for it alone.
    ComboBox305->SetVisible(code == "SLO");
    // A market-to-limit order has no price of its own to pick.
    SBtnRefPriceI301->SetEnabled(code != "MTL");
    const auto index = static_cast<std::size_t>(ComboBox304->ItemIndex());
    records::TTrustTypeData* trust = index < FTrustTypes.size() ? FTrustTypes[index] : nullptr;
    // The flag of the order type, not its code, decides whether a touch price is asked for.
    const bool touch = trust && TrimBlanks(TTrustType(trust).GetNeedsPriceFlag().bytes) == "Y";
    Label15->SetVisible(touch);
    Edit304->SetVisible(touch);
    SBtnRefPriceI302->SetVisible(touch);
    // Runs last because the numerator edit of the touch price follows the visibility of Edit304
    // set above.
    SetupFractionEdits(static_cast<records::TQuoteSymbolRecord*>(ComboBox303->SelectedObject()));
}

// Shows or hides the numerator edits and their "/32"-style labels for a contract. It may be called
// as often as the symbol or order type changes: a numerator already on view keeps what was typed.
void TFormTriggerList::SetupFractionEdits(records::TQuoteSymbolRecord* symbol)
{
    // Fraction-quoted when the contract's order symbol (which the price formatters read) or its
    // quote has a denominator, and the tick table does not shift it to decimals.
    int denominator = 0;
    if (symbol) {
        const TOrdSym order(ForeignOrderSymbol(symbol));
        if (order.GetFractionShift() == 0)
            denominator = order.GetDenominator();
        if (denominator == 0)
            denominator = TFractionSymbol(symbol).GetDenominator();
    }
    if (denominator == 0) {
        Edit305->SetVisible(false);
        Edit306->SetVisible(false);
        LabelDenominator1->SetVisible(false);
        LabelDenominator2->SetVisible(false);
        return;
    }
    const std::string label = "/" + std::to_string(denominator);
    // An edit that was hidden may still hold the numerator of an earlier contract, so it is
    // cleared before it appears.
    if (!Edit305->Visible())
        Edit305->Clear();
    Edit305->SetVisible(true);
    LabelDenominator1->SetVisible(true);
    LabelDenominator1->SetCaption(label);
    // The second numerator belongs to the touch price, so it shows just when that price does.
    const bool touch = Edit304->Visible();
    if (touch && !Edit306->Visible())
        Edit306->Clear();
    Edit306->SetVisible(touch);
    LabelDenominator2->SetVisible(touch);
    LabelDenominator2->SetCaption(label);
}

// Chooses a symbol that is not in the present contract list: exchange, then product by code, then
// contract by month. If a step finds nothing it shows the box, sets the modal result and returns
// false.
bool TFormTriggerList::SelectForeignSymbol(records::TQuoteSymbolRecord* symbol)
{
    const int exchange = FindForeignExchangeIndex(symbol->Key.exc);
    ComboBox300->SetItemIndex(exchange >= 0 ? exchange : (ComboBox300->ItemCount() > 0 ? 0 : -1));
    ComboBox300Change();
    const std::string code = records::FieldString(symbol->Key.sno);
    int product = -1;
    for (std::size_t i = 0; i < FProductCategories.size() && product < 0; ++i) {
        const std::string productCode = TExchCate(FProductCategories[i]).GetCode().bytes;
        // The product code may stand anywhere in the symbol's code, so "AB" is also found in
        // exchange 16's "2ABZ5". The first product that matches wins.
        if (!productCode.empty() && code.find(productCode) != std::string::npos)
            product = static_cast<int>(i);
    }
    int contract = -1;
    if (product >= 0) {
        ComboBox302->SetItemIndex(product);
        // Fills the contract list of the product just chosen; the search for the month below needs
        // it.
        ComboBox302Change();
        // The month is compared as UTF-8 text with the list's items, so it is converted just as
        // FillForeignContracts does. A symbol without a month text counts as not found.
        const std::string month = TrimBlanks(plat::Cp950ToUtf8(records::FieldString(symbol->SetmText)));
        contract = month.empty() ? -1 : ComboBox303->IndexOf(month);
    }
    if (contract < 0) {
        ShowBox("無此交易商品！", "下單訊息(M) - 帶價下單失敗");
        SetModalResult(records::TriggerOrderRemoved);
        return false;
    }
    ComboBox303->SetItemIndex(contract);
    ComboBox303Change();
    return true;
}

// Gives the color of side 0 or 1. For another value it shows a box and leaves the color unset, so
// the caller must not use it on false.
bool TFormTriggerList::GetForeignSideColor(int side, TColor& color)
{
    if (side != 0 && side != 1) {
        ShowBox("買賣別未定義！", "下單訊息");
        return false;
    }
    color = GetSideColor(side);
    return true;
}

// Stores the side that ComposeForeign later sends, colors the panels and offers a default price
// for it. A price already typed in Edit303 is replaced.
void TFormTriggerList::ForeignSideChosen(int side)
{
    if (!OrderLinkOnLine())
        return;
    FForeignSide = side;
    TColor color;
    if (GetForeignSideColor(side, color)) {
        PanelIntFut->SetColor(color);
        PanelMain->SetColor(color);
        Panel3->SetColor(color);
    }
    if (ComboBox302->ItemCount() > 0) {
        ShowPriceTable(3, false, false);
        auto* contract = static_cast<records::TQuoteSymbolRecord*>(ComboBox303->SelectedObject());
        // Without a selected item the contract last stored in the tag is used.
        if (!contract)
            contract = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox303->Tag());
        Edit303->SetText(GetDefaultOrderPrice(contract, side == 1 ? 'S' : 'B'));
    }
    PanelIntFut->update();
    PanelMain->update();
}

void TFormTriggerList::RadioButton9Click()
{
    // The button's tag carries the side, which must be 0 or 1 to be accepted by
    // GetForeignSideColor and SideCodeOfIndex.
    ForeignSideChosen(static_cast<int>(RadioButton9->Tag()));
}

void TFormTriggerList::RadioButton10Click()
{
    ForeignSideChosen(static_cast<int>(RadioButton10->Tag()));
}

// Fills the record from the foreign panel. The combination code and spread mark stay at
// ComposeOrder's defaults. Codes come from the entries behind the combos' items, not from the
// texts shown.
bool TFormTriggerList::ComposeForeign(records::TOrderInfoRecord& info)
{
    // An exchange and an order type are chosen.
    if (ComboBox300->ItemIndex() < 0 || ComboBox304->ItemIndex() < 0)
        return false;
    if (!SideCodeOfIndex(FForeignSide, info.Side))
        return false;
    // The exchange has symbols.
    if (ComboBox302->ItemCount() == 0)
        return false;
    // The symbol and the quantity.
    std::string code;
    // Must come before the tag is read below, as it stores the selected contract there.
    if (!ResolveForeignSymbol(ComboBox303, code) ||
        !PutInfoField(info.SymbolCode, sizeof info.SymbolCode, code, "商品代碼"))
        return false;
    std::string quantity;
    // The limit and the product class both go by the letter S, and the checked quantity fills two
    // fields of the record.
    if (!CheckContractQuantity(Edit301, 'S', quantity) ||
        !PutInfoField(info.Quantity, sizeof info.Quantity, quantity, "口數") ||
        !PutInfoField(info.QuantityCopy, sizeof info.QuantityCopy, quantity, "口數"))
        return false;
    // The order symbol, the method and the order type.
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox303->Tag());
    records::SymbolRecord* orderSymbol = OrderSymbolOf(symbol, false, true);
    if (!orderSymbol)
        return false;
    info.OrderSymbol = orderSymbol;
    const std::string method = FieldCode(ComboBox306);
    const std::string orderType = FieldCode(ComboBox304);
    if (!PutInfoField(info.TradeType, sizeof info.TradeType, method, "方式") ||
        !PutInfoField(info.TimeInForce, sizeof info.TimeInForce, orderType, "委託條件") ||
        !PutInfoField(info.ProductClass, sizeof info.ProductClass, "S", "交易別"))
        return false;
    // The price and its type.
    records::ExchangeInfoRecord* exchange = GetExchangeInfo('S', symbol);
    // The numerator edit goes along with the price, so a price in fractions is read from both
    // edits.
    if (!FBookKeep->FormatPriceStringFB(orderSymbol, exchange, Edit303, info.Price, info.PriceType, Edit305))
        return false;
    // A stop order's trigger price and stop type.
    if (orderType == "SLO" || orderType == "STI") {
        const bool stopLimit = orderType == "SLO";
        // A stop type is needed for SLO, so without a selected variant the order is refused.
        if (stopLimit && ComboBox305->ItemIndex() < 0)
            return false;
        char touch[20] = {};
        // The formatter also returns a price type for the touch price. It goes into a local
        // buffer, so the price type of the order itself in info.PriceType is kept.
        char touchType[20] = {};
        if (!FBookKeep->FormatPriceStringFB(orderSymbol, exchange, Edit304, touch, touchType,
                                            stopLimit ? Edit306 : nullptr))
            return false;
        const char* start = touch;
        // Leading blanks of the formatted price are skipped, so that "   12.5" is stored as
        // "12.5".
        while (*start == ' ')
            ++start;
        if (!PutInfoField(info.StopPrice, sizeof info.StopPrice, start, "觸價"))
            return false;
        if (stopLimit && !PutInfoField(info.StopType, sizeof info.StopType, FieldCode(ComboBox305), "停損方式"))
            return false;
    }
    char composition[8];
    // Method "2" gives "IY", other methods "IN". The attribute ends there, without the position
    // and spread parts that the futures and option panels add.
    std::snprintf(composition, sizeof composition, "I%c", method == "2" ? 'Y' : 'N');
    return PutInfoField(info.Attribute, sizeof info.Attribute, composition, "委託屬性");
}
