// The futures panels and their product groups: panel A (kind, a typed or picked contract) and
// panel B (kind, group, product and contract month), and the option panels' product groups.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformsync.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"

#include <QtWidgets/QLineEdit>

#include <cstring>
#include <string>

namespace {

// Used only when the position combo never held the day-trade row (its set-up leaves it out).
const TCodeRow FallbackDayTradeRow = {"Y", "當沖"};

// Both values are compared with Key.exc of product records. The kind in Key.sexc is read together
// with the market: kinds 2 and 6 are single contracts of FuturesMarket, 5 and 7 its spreads.
constexpr std::uint16_t FuturesMarket = 2;
constexpr std::uint16_t NightMarket = 12;

// An unset OnLine pointer counts as off line, so a kind or group handler that asks here returns
// before it touches its lists.
bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The row's Code decides, not its position in the combo. A null combo or a row without an object
// counts as no spread.
bool IsSpreadRow(const TComboBox* kinds)
{
    const auto* row = kinds ? static_cast<const TCodeRow*>(kinds->SelectedObject()) : nullptr;
    return row && records::FieldString(row->Code) == "2";
}

// Callers read Key.sexc of this first entry to learn whether the combo now holds single contracts
// or spreads; null means an empty combo.
records::SymbolRecord* FirstContract(const TComboBox* combo)
{
    return combo->ItemCount() > 0 ? static_cast<records::SymbolRecord*>(combo->ItemObject(0)) : nullptr;
}

// Keeps texts and raw object pointers. The records are not owned here, so they must outlive the
// saved list.
void SaveItems(const TComboBox* combo, std::vector<std::pair<std::string, void*>>& items)
{
    items.clear();
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.emplace_back(combo->ItemText(i), combo->ItemObject(i));
}

// Replaces the whole list; an empty saved list leaves the combo empty.
void ShowItems(TComboBox* combo, const std::vector<std::pair<std::string, void*>>& items)
{
    combo->Clear();
    for (const auto& [text, object] : items)
        combo->AddItem(text, object);
}

// A product is offered in the product combos once it has both a variant and a table date.
// ContractsOfProductCode does not apply this test.
bool Takes(const TAdvSymInfo& info)
{
    return info.GetVariant() != 0 && info.GetTableDate() != 0;
}

// A product of the night session that trades futures: the session's options have their own
// panels and are never offered as a futures product.
bool NightFutures(const records::ProductRecord* product)
{
    return product->Key.exc == NightMarket && product->Key.sexc != 3;
}

// Hands the address of the local list to the link, which adds one product per callback; this
// relies on the callbacks running before ListAdvSym returns. Without the link function the list
// comes back empty.
TItemList ListProducts()
{
    TItemList products;
    if (brokerlink::ListAdvSym)
        brokerlink::ListAdvSym(&AddItem, &products);
    return products;
}

// Record texts and key codes are in code page 950 while the controls work in UTF-8. Codes are
// therefore compared in code page 950 and converted just for display.
std::string Utf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

// A child of a product whose code equals the typed underlying.
struct UnderlyingSearch {
    // In code page 950, like the key it is compared with.
    std::string code;
    // MatchChild sets this and never clears it, so the caller has to reset it before each product.
    bool found = false;
};

// Callback for TAdvSymInfo::ForEachChild; data must point to an UnderlyingSearch. The whole code
// has to match, a prefix does not count.
void MatchChild(void* entry, void* data)
{
    auto* search = static_cast<UnderlyingSearch*>(data);
    const TRelSymInfo child(static_cast<records::TSymbolKey*>(entry));
    if (records::FieldText(child.GetKey().sno).bytes == search->code)
        search->found = true;
}

std::string TextOrDefault(const std::string& text, const char* fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

} // namespace

// Cuts the text at the first space and upper-cases ASCII letters, so "txf1 name" becomes "TXF1".
// That also undoes the "code name" form built by ContractDisplayText. Text without a space is
// taken whole, and a leading space gives an empty code.
std::string TTAccountForm::FuturesLookupCode(const std::string& cp950)
{
    std::string code = cp950.substr(0, cp950.find(' '));
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto byte = static_cast<unsigned char>(code[i]);
        // The second byte of a code page 950 character can fall between 'a' and 'z'. Without the
        // skip it would be upper-cased and the character would turn into another one.
        if (byte >= 0x80) {
            // A two-byte character: both bytes stay as they are.
            ++i;
            continue;
        }
        if (byte >= 'a' && byte <= 'z')
            code[i] = static_cast<char>(byte - 'a' + 'A');
    }
    return code;
}

// Prefers the quote record and falls back to the order record. A contract month of "0" shows the
// name alone, anything else shows code, space and name. With both pointers null the text is empty,
// which ComboBox102Exit takes as nothing to add.
std::string TTAccountForm::ContractDisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* contract)
{
    if (quote) {
        TSymbol symbol(quote);
        const std::string name = Utf8(symbol.GetText(fields::NAME).bytes);
        if (Trim(symbol.GetText(fields::SETMON).bytes) == "0")
            return name;
        return Utf8(records::FieldText(symbol.GetKey().sno).bytes) + " " + name;
    }
    if (!contract)
        return std::string();
    const TOrdSym ordSym(contract);
    const std::string name = Utf8(ordSym.GetName().bytes);
    if (Trim(ordSym.GetContractMonthText().bytes) == "0")
        return name;
    return Utf8(records::FieldText(contract->Key.sno).bytes) + " " + name;
}

// ---- the day-trade item of the position combo ----

const TCodeRow* TTAccountForm::FuturesDayTradeRow()
{
    // The row is remembered because ShowDayTradeItem may delete it from the combo and later needs
    // the same object to put it back. The search therefore has to run before the first deletion,
    // which is why the kind handlers call this method early and ignore its result.
    if (!FDayTradeRow && FutOpenCloseBox)
        for (int i = 0; i < FutOpenCloseBox->ItemCount(); ++i) {
            const auto* row = static_cast<const TCodeRow*>(FutOpenCloseBox->ItemObject(i));
            if (row && records::FieldString(row->Code) == "Y")
                FDayTradeRow = row;
        }
    // The fallback is not stored in FDayTradeRow, so the next call searches the combo again.
    return FDayTradeRow ? FDayTradeRow : &FallbackDayTradeRow;
}

// Looks the item up by its display name, which works for the combo's own row and for the fallback
// row alike. The result is -1 when the item is not in the list.
int TTAccountForm::DayTradeItemIndex()
{
    return FutOpenCloseBox ? FutOpenCloseBox->IndexOf(records::FieldString(FuturesDayTradeRow()->Name)) : -1;
}

// Can be called repeatedly with the same value: the item is added when absent and deleted when
// present, so it is never doubled. An added item goes through AddItem, not back to a remembered
// position.
void TTAccountForm::ShowDayTradeItem(bool shown)
{
    const int index = DayTradeItemIndex();
    if (shown && index < 0) {
        const TCodeRow* row = FuturesDayTradeRow();
        FutOpenCloseBox->AddItem(records::FieldString(row->Name), const_cast<TCodeRow*>(row));
    } else if (!shown && index >= 0) {
        FutOpenCloseBox->DeleteItem(index);
    }
}

// Selects the configured row by name. Without a configured row, or when its name is not in the
// list, the first entry is taken; an empty combo is left alone.
void TTAccountForm::SelectDefaultPosition()
{
    const TOpenCloseRow* row = CfgCover->GetDefaultFutStoreType();
    const int index = row ? FutOpenCloseBox->IndexOf(records::FieldString(row->Name)) : -1;
    if (index >= 0)
        FutOpenCloseBox->SetItemIndex(index);
    else if (FutOpenCloseBox->ItemCount() > 0)
        FutOpenCloseBox->SetItemIndex(0);
}

// An empty language text leaves the caption the label already has.
void TTAccountForm::SetPriceLabel(TLabel* label, bool spread)
{
    const std::string text = LanguageText(spread ? 30223 : 3733);
    if (!text.empty())
        label->SetCaption(text);
}

// ---- panel A ----

void TTAccountForm::ComboBox105Change(TComponent*)
{
    if (!OrderLinkOnLine())
        return;
    // Called for its effect: the day-trade row must be remembered before the spread branch can
    // delete it.
    FuturesDayTradeRow();
    const bool spread = IsSpreadRow(ComboBox105);
    ComboBox102->SetText(std::string());
    records::SymbolRecord* first = FirstContract(ComboBox102);
    // The kind of the first entry tells which list the combo holds, and a list is saved just when
    // the other one replaces it. If spreads of kind 5 are shown and the spread row is chosen
    // again, FFutSingleItems stays untouched instead of being overwritten with spreads. An empty
    // combo gives 0 and saves nothing.
    const std::uint16_t firstKind = first ? first->Key.sexc : 0;
    if (spread) {
        SetPriceLabel(Label1, true);
        if (first && (firstKind == 6 || firstKind == 2))
            SaveItems(ComboBox102, FFutSingleItems);
        ShowItems(ComboBox102, FFutSpreadItems);
        if (CfgCover->GetFCMPSShowDT())
            ShowDayTradeItem(true);
        else
            ShowDayTradeItem(false);
        if (CfgCover->GetUseFutDefaultType())
            SelectDefaultPosition();
    } else {
        SetPriceLabel(Label1, false);
        if (first && (firstKind == 7 || firstKind == 5))
            SaveItems(ComboBox102, FFutSpreadItems);
        ShowItems(ComboBox102, FFutSingleItems);
        if (CfgCover->TestFutStoreType(3))
            ShowDayTradeItem(true);
    }
}

// Puts the single contracts back into panel A whatever its kind combo says. A spread list on show
// is saved first, so that ComboBox105Change can bring it back.
void TTAccountForm::SwitchFuturesProductGroup()
{
    if (!OrderLinkOnLine())
        return;
    ComboBox102->SetText(std::string());
    records::SymbolRecord* first = FirstContract(ComboBox102);
    if (first && (first->Key.sexc == 7 || first->Key.sexc == 5))
        SaveItems(ComboBox102, FFutSpreadItems);
    ShowItems(ComboBox102, FFutSingleItems);
}

// Expects the code in code page 950 and reads the product list fresh from the link, not from
// AdvSymbols. An empty result tells ComboBox102Exit that no product with contracts has this code.
std::string TTAccountForm::ContractsOfProductCode(const std::string& code, bool spread)
{
    // Up to three contracts, the nearest first, of the futures product with this code.
    constexpr std::size_t kShown = 3;
    for (void* item : ListProducts()) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const std::uint16_t market = product->Key.exc;
        const std::uint16_t kind = product->Key.sexc;
        if (market != FuturesMarket && !NightFutures(product))
            continue;
        // Night products passed the test above and skip this one, so they can match in a spread
        // search too.
        if (market == FuturesMarket && (spread ? kind != 5 && kind != 7 : kind != 2 && kind != 6))
            continue;
        if (records::FieldText(product->Key.sno).bytes != code)
            continue;
        std::string list;
        std::size_t shown = 0;
        for (records::SymbolRecord* contract : ProductContracts(product)) {
            if (shown == kShown)
                break;
            // The counter is tested before it is raised, so the first contract gets no separator:
            // three contracts read "A、B、C".
            list += (shown++ ? "、" : "") + Utf8(records::FieldText(contract->Key.sno).bytes);
        }
        // A matching product without contracts does not end the search, since a later product may
        // carry the same code.
        if (!list.empty())
            return list;
    }
    return std::string();
}

// Turns typed text into a contract: the text is reduced to a code, looked up through the order
// link, then selected in the list, with a row added if needed. Empty text is left alone without a
// message.
void TTAccountForm::ComboBox102Exit(TComponent*)
{
    const std::string typed = ComboBox102->Text();
    if (typed.empty())
        return;
    const std::string code = FuturesLookupCode(plat::Utf8ToCp950(typed));
    records::SymbolRecord* contract = nullptr;
    records::TQuoteSymbolRecord* quote = nullptr;
    // A code longer than the key holds is no contract: it is never cut into another one.
    const bool fits = !code.empty() && code.size() < sizeof(records::TSymbolKey::sno);
    if (fits) {
        // The key starts zeroed and the code is shorter than sno, so at least one zero byte
        // follows the copied text.
        records::TSymbolKey key{};
        key.exc = FuturesMarket;
        key.sexc = IsSpreadRow(ComboBox105) ? 5 : 0xFFFF;
        std::memcpy(key.sno, code.data(), code.size());
        // Just a key stands behind this pointer, so the callee may use no more than the Key part
        // of the record.
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(reinterpret_cast<records::SymbolRecord*>(&key));
        contract = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    }
    if (!contract) {
        if (auto* current = reinterpret_cast<records::SymbolRecord*>(ComboBox102->Tag())) {
            // The contract in use, shown under its display text.
            records::TQuoteSymbolRecord* currentQuote =
                pricelink::FindSymbol ? pricelink::FindSymbol(&current->Key) : nullptr;
            // The text still shows the contract in use, so leaving the box is no failed entry and
            // raises no message.
            if (ComboBox102->Text() == ContractDisplayText(currentQuote, current))
                return;
        }
        // A product code ("TXF") names no contract: the box names the contracts to type instead.
        const std::string contracts = fits ? ContractsOfProductCode(code, IsSpreadRow(ComboBox105)) : std::string();
        const int answer = contracts.empty()
            ? ShowOrderBox(LanguageText(30182), LanguageText(32450), MB_OKCANCEL | MB_ICONQUESTION, false)
            : ShowOrderBox("「" + Utf8(code) + "」是商品代碼，請輸入契約代碼：" + contracts + "。",
                           TextOrDefault(LanguageText(30183), "商品代碼錯誤"), MB_OKCANCEL | MB_ICONQUESTION, false);
        // Cancel empties the box; any other answer keeps the typed text to be corrected. Either
        // way the focus returns if the box can take it.
        if (answer == IDCANCEL)
            ComboBox102->SetText(std::string());
        if (ComboBox102->isVisible() && ComboBox102->isEnabled())
            ComboBox102->SetFocus();
        return;
    }
    // Found by pointer, not by text, so a contract already listed is selected without a second
    // row.
    int index = ComboBox102->IndexOfObject(contract);
    if (index < 0) {
        if (quote && bookkeep::ActivateSymbol)
            bookkeep::ActivateSymbol(&CurrentQuoteSymbol, quote, 0);
        const std::string text = ContractDisplayText(quote, contract);
        // A contract without any text gets no row and does not become the contract in use.
        if (text.empty())
            return;
        index = ComboBox102->AddItem(text, contract);
    }
    ComboBox102->SetItemIndex(index);
    // The Tag carries the record pointer as an integer; the exit handler casts it back to find the
    // contract in use.
    ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(contract));
    NotifyOwnerCaption(2);
}

void TTAccountForm::ComboBox102Change(TComponent*)
{
    // Typed text selects no row, and the Tag then keeps the former contract until ComboBox102Exit
    // has resolved the text.
    if (ComboBox102->ItemIndex() >= 0)
        ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(ComboBox102->SelectedObject()));
    KeepQuantityWhileClearing();
    SetDefaultQuantity(Edit101A);
    Edit101AChange(Edit101A);
    FSync->SymbolChanged();
}

// ---- panel B ----

void TTAccountForm::ComboBox105BChange(TComponent* sender)
{
    if (!OrderLinkOnLine())
        return;
    // With another sender just the products, months and label are refreshed; panel A and the
    // position combo are not reset.
    if (sender == ComboBox105B) {
        if (ComboBox105->ItemCount() > 0)
            ComboBox105->SetItemIndex(0);
        // Has to come before the fill below: for a spread it sets the group combo back to its
        // first entry, and FillFuturesProductsByGroup picks products by that group. The fill
        // rebuilds the list made here and carries over the selected name.
        ComboBox105BChangeEx();
    }
    FillFuturesProductsByGroup();
    if (ComboBox103->ItemCount() > 0)
        ComboBox103->SetItemIndex(0);
    ComboBox103Change(ComboBox103);
    SetPriceLabel(Label21, ComboBox105B->ItemIndex() > 0);
}

// Rebuilds the product list for the chosen kind across its groups, and sets the label, the group
// and the position items to suit.
void TTAccountForm::ComboBox105BChangeEx()
{
    FuturesDayTradeRow();
    const bool spread = IsSpreadRow(ComboBox105B);
    const std::uint16_t wanted = spread ? 5 : 2;
    // Read before the combo is cleared, so that the same product can be selected again if the new
    // list has it.
    const std::string remembered = ComboBox102B->Text();
    if (ComboBox105B->ItemIndex() < 1) {
        SetPriceLabel(Label21, false);
    } else {
        SetPriceLabel(Label21, true);
        if (ComboBox107B->ItemCount() > 0)
            ComboBox107B->SetItemIndex(0);
    }
    ComboBox102B->Clear();
    // Read after the group may have been set back above, so the night test sees the group that is
    // now in force.
    const bool night = ComboBox107B->ItemIndex() == 2;
    TItemList kept;
    for (void* item : ListProducts()) {
        auto* product = static_cast<records::ProductRecord*>(item);
        if (!Takes(TAdvSymInfo(product)))
            continue;
        const std::uint16_t market = product->Key.exc;
        const std::uint16_t kind = product->Key.sexc;
        const bool single = market == FuturesMarket && (kind == 2 || kind == 6);
        const bool spreads = market == FuturesMarket && (kind == 5 || kind == 7);
        // A single kind takes 2 and 6, a spread takes 5 and 7. The night group adds its futures to
        // those rather than replacing them.
        if ((wanted == 2 && single) || (wanted == 5 && spreads) || (night && NightFutures(product)))
            kept.push_back(product);
    }
    // Without products the position combo keeps its items and selection.
    if (kept.empty())
        return;
    FillFuturesProducts(kept, ComboBox102B);
    const int index = ComboBox102B->IndexOf(remembered);
    ComboBox102B->SetItemIndex(index >= 0 ? index : 0);
    if (!spread) {
        ShowDayTradeItem(CfgCover->TestFutStoreType(3));
    } else {
        ShowDayTradeItem(false);
        // The deleted day-trade item may have been the selected one, so a position is chosen anew.
        SelectDefaultPosition();
    }
}

// Appends to the combo, so the caller clears it first. A separator row goes in wherever the kind
// changes from one product to the next: kinds 2, 2, 6 give two names, a separator and a name. It
// carries a null object, which ComboBox102BChange tests for.
void TTAccountForm::FillFuturesProducts(const TItemList& products, TComboBox* combo)
{
    const std::string separator = LanguageText(30229);
    const records::ProductRecord* previous = nullptr;
    for (void* item : products) {
        auto* product = static_cast<records::ProductRecord*>(item);
        if (previous && product->Key.sexc != previous->Key.sexc)
            combo->AddItem(separator, nullptr);
        combo->AddItem(Utf8(TAdvSymInfo(product).GetName().bytes), product);
        previous = product;
    }
}

// Replaces the cached list even when one is already there; the fill itself asks the link just when
// the cache is empty.
void TTAccountForm::ReloadAdvancedSymbols()
{
    AdvSymbols = ListProducts();
    FillFuturesProductsByGroup();
}

void TTAccountForm::FillFuturesProductsByGroup()
{
    // The products the order link has even when its notice that they are in is still on its
    // way: a panel shown in between would otherwise lose the list it has just been given.
    if (AdvSymbols.empty())
        AdvSymbols = ListProducts();
    const std::string remembered = ComboBox102B->Text();
    ComboBox102B->Clear();
    const int group = ComboBox107B->ItemIndex();
    const bool spread = ComboBox105B->ItemIndex() > 0;
    int index = -1;
    if (!AdvSymbols.empty()) {
        for (void* item : AdvSymbols) {
            auto* product = static_cast<records::ProductRecord*>(item);
            const TAdvSymInfo info(product);
            if (!Takes(info))
                continue;
            const std::uint16_t market = product->Key.exc;
            const std::uint16_t kind = product->Key.sexc;
            bool take = false;
            // The night group goes by market and ignores the spread flag here. The other two go by
            // kind: group 0 takes 2 or, for spreads, 5; group 1 takes 6 or 7.
            if (group == 2)
                take = NightFutures(product);
            else if (market == FuturesMarket && group == 0)
                take = kind == (spread ? 5 : 2);
            else if (market == FuturesMarket && group == 1)
                take = kind == (spread ? 7 : 6);
            if (take)
                ComboBox102B->AddItem(Utf8(info.GetName().bytes), product);
        }
        index = ComboBox102B->IndexOf(remembered);
    }
    // A product still listed stays selected. Otherwise group 0 falls back to its first entry,
    // while group 1 is left without a selection so that a code can be typed.
    if (index < 0)
        index = group == 0 ? 0 : -1;
    if (group == 2)
        index = 0;
    // The night group offers no spreads, so what the loop collected is dropped again.
    if (spread && group == 2)
        ComboBox102B->Clear();
    // Guards the forced index: 0 in an empty list becomes -1.
    ComboBox102B->SetItemIndex(index < ComboBox102B->ItemCount() ? index : -1);
    // Called directly so that the contract months follow the new product.
    ComboBox102BChange(ComboBox102B);
}

void TTAccountForm::ComboBox107BChange(TComponent*)
{
    FillFuturesProductsByGroup();
    // An underlying stock code may be typed in the stock and night groups.
    const bool index = ComboBox107B->ItemIndex() == 0;
    // The first group is a fixed list. In the others the box is editable, and ComboBox102BExit
    // looks up what was typed.
    ComboBox102B->SetStyle(index ? csOwnerDrawFixed : csDropDown);
    KeepQuantityWhileClearing();
    SetDefaultQuantity(Edit101B);
    Edit101BChange(Edit101B);
}

void TTAccountForm::ComboBox102BChange(TComponent*)
{
    if (ComboBox102B->ItemCount() > 0) {
        // The month is remembered by its text, so changing the product keeps the same month when
        // the new product has it; otherwise the first month is taken.
        const std::string remembered = ComboBox103->Text();
        if (ComboBox102B->ItemIndex() < 0)
            return;
        // A separator row has a null object and leaves the months as they are.
        if (auto* product = static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject())) {
            FillContractMonths(product, ComboBox103, false);
            if (ComboBox103->ItemCount() > 0) {
                const int index = ComboBox103->IndexOf(remembered);
                ComboBox103->SetItemIndex(index >= 0 ? index : 0);
                ComboBox103Change(ComboBox103);
            } else {
                NotifyOwnerCaption(2);
            }
        }
    }
    KeepQuantityWhileClearing();
    SetDefaultQuantity(Edit101B);
}

void TTAccountForm::ComboBox102BExit(TComponent*)
{
    const std::string typed = ComboBox102B->Text();
    // Nothing to look up: the box still shows the message set below, the first group takes no
    // typed code, a row is already selected, or no products are loaded.
    if (typed == LanguageText(176) || ComboBox107B->ItemIndex() == 0 || ComboBox102B->ItemIndex() >= 0 ||
        AdvSymbols.empty())
        return;
    const bool spread = ComboBox105B->ItemIndex() > 0;
    UnderlyingSearch search;
    search.code = plat::Utf8ToCp950(typed);
    TItemList found;
    for (void* item : AdvSymbols) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        // Typed codes are matched against the products of group 1 alone, kind 6 or, for spreads,
        // 7.
        if (!Takes(info) || product->Key.exc != FuturesMarket || product->Key.sexc != (spread ? 7 : 6))
            continue;
        search.found = false;
        info.ForEachChild(&MatchChild, &search);
        // Collected without stopping at the first hit, because several products may have the same
        // underlying; the combo then offers each of them.
        if (search.found)
            found.push_back(product);
    }
    if (!found.empty()) {
        ComboBox102B->Clear();
        for (void* product : found)
            ComboBox102B->AddItem(Utf8(TAdvSymInfo(static_cast<records::ProductRecord*>(product)).GetName().bytes),
                                  product);
        ComboBox102B->SetItemIndex(0);
        ComboBox102BChange(ComboBox102B);
        return;
    }
    // Shows the message in the box itself, selected so that the next key replaces it. The first
    // test of this method recognises the same text, so leaving the box again starts no search.
    ComboBox102B->SetText(LanguageText(176));
    if (QLineEdit* edit = ComboBox102B->lineEdit())
        edit->selectAll();
    if (ComboBox102B->isVisible() && ComboBox102B->isEnabled())
        ComboBox102B->SetFocus();
}

// Makes the selected month the contract in use for panel B, then tells the linked windows, the
// order link and the owner.
void TTAccountForm::ComboBox103Change(TComponent*)
{
    if (ComboBox103->ItemCount() > 0) {
        auto* contract = static_cast<records::SymbolRecord*>(ComboBox103->SelectedObject());
        ComboBox103->SetTag(reinterpret_cast<std::intptr_t>(contract));
        // The order road reads the contract in use from the product combo.
        ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(contract));
        // A change made while SyncDepth is not zero is not broadcast. What goes out is the
        // contract's key, not its record.
        if (contract && CfgCover->GetSync() && SyncDepth == 0 && SyncOut) {
            SyncOut->ClearData();
            SyncOut->AddData(0, sizeof contract->Key, &contract->Key);
            SyncOut->Broadcast();
        }
        if (contract && brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(contract);
    }
    KeepQuantityWhileClearing();
    SetDefaultQuantity(Edit101B);
    NotifyOwnerCaption(2);
    FSync->SymbolChanged();
}

// ---- option product groups ----

void TTAccountForm::FillOptionProductGroups()
{
    // Both option panels are filled in one pass, so a change of either group combo rebuilds both
    // product lists and sets both back to their first entry.
    if (AdvSymbols.empty())
        AdvSymbols = ListProducts();
    ComboBox200->Clear();
    ComboBox500->Clear();
    const int simpleGroup = ComboBox299->ItemIndex();
    const int complexGroup = ComboBox599->ItemIndex();
    for (void* item : AdvSymbols) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        if (!Takes(info) || product->Key.sexc != 3)
            continue;
        const std::string name = Utf8(info.GetName().bytes);
        const std::int32_t variant = info.GetVariant();
        // In FuturesMarket the variant picks the group: variant 1 fits group 0 and variant 2 fits
        // group 1. Night products fit group 2 whatever their variant. A combo without a selection
        // gives -1, which fits nothing and leaves its list empty.
        const auto fits = [&](int group) {
            if (product->Key.exc == FuturesMarket)
                return (group == 0 && variant == 1) || (group == 1 && variant == 2);
            return product->Key.exc == NightMarket && group == 2;
        };
        if (fits(simpleGroup))
            ComboBox200->AddItem(name, product);
        if (fits(complexGroup))
            ComboBox500->AddItem(name, product);
    }
    if (ComboBox200->ItemCount() > 0)
        ComboBox200->SetItemIndex(0);
    // Called even when the list is empty, so the handler runs after every refill.
    ComboBox200Change(ComboBox200);
    if (ComboBox500->ItemCount() > 0)
        ComboBox500->SetItemIndex(0);
    ComboBox500Change(ComboBox500);
}

void TTAccountForm::ComboBox299Change(TComponent*)
{
    FillOptionProductGroups();
}

void TTAccountForm::ComboBox599Change(TComponent*)
{
    FillOptionProductGroups();
}
