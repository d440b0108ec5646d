// The futures tab's handlers and product lists: panel A (kind, a typed or picked contract) and
// panel B (kind, group, product and contract month), the side buttons, composing and clearing.
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/ordersymbols.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"

#include <QtWidgets/QLineEdit>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Used only when the position combo never held the day-trade row (its set-up leaves it out).
const TOpenCloseRow FallbackDayTradeRow = {"Y", "當沖"};

// Values of a key's exc that this tab compares against. Within market 2 the key's sexc then tells
// single contracts (2 or 6) from spreads (5 or 7).
constexpr std::uint16_t FuturesTabMarket = 2;
constexpr std::uint16_t FuturesTabNightMarket = 12;

// The link is a function pointer that may be unbound. An unbound one counts as off line, and the
// handlers that ask here then return without touching the controls.
bool FuturesLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// Decided by the code of the selected row, not by its position. A null combo or a selection
// without a code row counts as no spread.
bool IsSpreadRow(const TComboBox* kinds)
{
    const auto* row = kinds ? static_cast<const TOpenCloseRow*>(kinds->SelectedObject()) : nullptr;
    return row && records::FieldString(row->Code) == "2";
}

// The first item stands for the whole list: its kind tells the callers whether the combo holds
// singles or spreads. An empty combo gives null.
records::SymbolRecord* FirstContract(const TComboBox* combo)
{
    return combo->ItemCount() > 0 ? static_cast<records::SymbolRecord*>(combo->ItemObject(0)) : nullptr;
}

// Replaces whatever items held before. Records are kept as pointers, so they must outlive the
// saved list.
void SaveItems(const TComboBox* combo, std::vector<std::pair<std::string, void*>>& items)
{
    items.clear();
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.emplace_back(combo->ItemText(i), combo->ItemObject(i));
}

void ShowItems(TComboBox* combo, const std::vector<std::pair<std::string, void*>>& items)
{
    combo->Clear();
    for (const auto& [text, object] : items)
        combo->AddItem(text, object);
}

// A product with a zero variant or a zero table date is kept out of panel B's lists and of its
// underlying search.
bool Takes(const TAdvSymInfo& info)
{
    return info.GetVariant() != 0 && info.GetTableDate() != 0;
}

// A product of the night session that trades futures: the session's options have their own
// panels and are never offered as a futures product.
bool NightFutures(const records::ProductRecord* product)
{
    return product->Key.exc == FuturesTabNightMarket && product->Key.sexc != 3;
}

// Collects the link's products through the AddItem callback. While the link function is unbound
// the list is simply empty, so callers need no check of their own.
TItemList ListProducts()
{
    TItemList products;
    if (brokerlink::ListAdvSym)
        brokerlink::ListAdvSym(&AddItem, &products);
    return products;
}

std::string Utf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

// A child of a product whose code equals the typed underlying.
struct UnderlyingSearch {
    // Held in code page 950, because it is compared with the raw bytes of a key.
    std::string code;
    bool found = false;
};

// Sets found but does not clear it, so the caller has to reset it before walking the children of
// the next product.
void MatchChild(void* entry, void* data)
{
    auto* search = static_cast<UnderlyingSearch*>(data);
    const TRelSymInfo child(static_cast<records::TSymbolKey*>(entry));
    if (records::FieldText(child.GetKey().sno).bytes == search->code)
        search->found = true;
}

// The first letter of the selected code row's code (the saved state's one-letter codes).
std::string FirstCodeLetter(const TComboBox* combo)
{
    const auto* row = combo ? static_cast<const TOpenCloseRow*>(combo->SelectedObject()) : nullptr;
    const std::string code = row ? records::FieldString(row->Code) : std::string();
    return code.substr(0, code.empty() ? 0 : 1);
}

// A tag of 0, as ClearRows leaves it, reads as no contract.
records::SymbolRecord* TagSymbol(const TComboBox* combo)
{
    return reinterpret_cast<records::SymbolRecord*>(combo->Tag());
}

std::string TextOrDefault(const std::string& text, const char* fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

} // namespace

// With these settings the tab composes panel B's contract from the month's text, leaves the
// selection alone when a typed contract is already listed, and does not tell the window about a
// picked contract. The texts set here are used in place of the language table's.
TFuturesTabStyle AlertFormFuturesTabStyle()
{
    TFuturesTabStyle style;
    style.UnknownContractText = "按\"確定\"繼續下單\n按\"取消\"更換商品";
    style.UnknownContractCaption = "下單訊息(M) - 查無此商品！";
    style.UnknownContractFlags = MB_OKCANCEL | MB_TOPMOST;
    style.SelectListedContract = false;
    style.FocusWhenShown = false;
    style.ClearResetsGroup = false;
    style.ServedMonths = false;
    style.OneCharacterWeek = true;
    style.PickedContractTellsWindow = false;
    style.SeparatorDisablesContract = true;
    style.PriceLabel = "價位";
    style.SpreadPriceLabel = "差/和";
    return style;
}

// The callbacks capture this, so the tab has to stay at its address for as long as ContractBox may
// call them. They read form_ at the time of the call, so none may run before form_ is initialised.
TFuturesTab::TFuturesTab(TFuturesTabLinks links, TFuturesTabStyle style)
    : ContractBox({links.ComboBox102, [this]() -> orderpanels::TQuantityCaps& { return form_.Caps(); },
                   style.PickedContractTellsWindow
                       ? std::function<void()>([this] { form_.DefaultQuantity(form_.Edit101A); })
                       : std::function<void()>(),
                   style.PickedContractTellsWindow ? std::function<void()>([this] { form_.SymbolChanged(); })
                                                   : std::function<void()>()}),
      form_(std::move(links)),
      style_(std::move(style))
{
}

// Takes the part before the first blank and upper-cases its ASCII letters: "txfa4 name" gives
// "TXFA4". Text that begins with a blank gives an empty code, which ComboBox102Exit does not look
// up.
std::string TFuturesTab::FuturesLookupCode(const std::string& cp950)
{
    std::string code = cp950.substr(0, cp950.find(' '));
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto byte = static_cast<unsigned char>(code[i]);
        // The second byte of a two-byte character can fall in the range of the ASCII letters, so
        // upper-casing it would turn the character into another one.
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

// The quote's text wins over the contract's, and with both null the result is empty. A contract
// month of "0" shows the name alone, any other the code, a blank and the name. ComboBox102Exit
// compares the box with this result, so a change of format also changes what counts there as
// unchanged text.
std::string TFuturesTab::ContractDisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* contract)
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

const TOpenCloseRow* TFuturesTab::FuturesDayTradeRow()
{
    const TFuturesTabLinks& f = form_;
    // A row once found is kept in dayTradeRow_, so it survives the item's removal and
    // ShowDayTradeItem can add the same row back. That is why handlers call this before they may
    // delete the item, ignoring the result. The fallback is not kept, so the search is repeated
    // until a row turns up.
    if (!dayTradeRow_ && f.FutOpenCloseBox)
        for (int i = 0; i < f.FutOpenCloseBox->ItemCount(); ++i) {
            const auto* row = static_cast<const TOpenCloseRow*>(f.FutOpenCloseBox->ItemObject(i));
            if (row && records::FieldString(row->Code) == "Y")
                dayTradeRow_ = row;
        }
    return dayTradeRow_ ? dayTradeRow_ : &FallbackDayTradeRow;
}

// The item is looked up by its row's name. -1 means that it is not listed, or that there is no
// position combo.
int TFuturesTab::DayTradeItemIndex()
{
    const TFuturesTabLinks& f = form_;
    return f.FutOpenCloseBox ? f.FutOpenCloseBox->IndexOf(records::FieldString(FuturesDayTradeRow()->Name)) : -1;
}

// Does nothing when the item is already in the wanted state, so repeated calls add no duplicate.
// The item comes back with its code row as object, which the code lookups on the selection need.
void TFuturesTab::ShowDayTradeItem(bool shown)
{
    const TFuturesTabLinks& f = form_;
    const int index = DayTradeItemIndex();
    if (shown && index < 0) {
        const TOpenCloseRow* row = FuturesDayTradeRow();
        f.FutOpenCloseBox->AddItem(records::FieldString(row->Name), const_cast<TOpenCloseRow*>(row));
    } else if (!shown && index >= 0) {
        f.FutOpenCloseBox->DeleteItem(index);
    }
}

// The default may be a row that is not listed, such as a hidden day trade. The first item is then
// selected, as it is when no default is set.
void TFuturesTab::SelectDefaultPosition()
{
    const TFuturesTabLinks& f = form_;
    const TOpenCloseRow* row = f.CfgCover->GetDefaultFutStoreType();
    const int index = row ? f.FutOpenCloseBox->IndexOf(records::FieldString(row->Name)) : -1;
    if (index >= 0)
        f.FutOpenCloseBox->SetItemIndex(index);
    else if (f.FutOpenCloseBox->ItemCount() > 0)
        f.FutOpenCloseBox->SetItemIndex(0);
}

// The style's own text comes first, then the language text. If both are empty the label keeps its
// caption.
void TFuturesTab::SetPriceLabel(TLabel* label, bool spread)
{
    const TFuturesTabLinks& f = form_;
    const std::string& own = spread ? style_.SpreadPriceLabel : style_.PriceLabel;
    const std::string text = own.empty() ? f.LanguageText(spread ? 30223 : 3733) : own;
    if (!text.empty())
        label->SetCaption(text);
}

// A price text containing "市價" (market price) moves the condition to IOC; any other text leaves
// the condition as chosen. If no IOC item is found, the first item is selected.
void TFuturesTab::Edit102Change(TComponent*)
{
    const TFuturesTabLinks& f = form_;
    TComboBox* conditions = f.FutConditionBox;
    if (!f.FutPriceEdit || !conditions || f.FutPriceEdit->Text().find("市價") == std::string::npos)
        return;
    // The item is found by its text, or by its row's code where the language names the row
    // otherwise; setting the index from code fires no change event.
    int index = conditions->IndexOf("IOC立刻成交否則取消");
    for (int i = 0; index < 0 && i < conditions->ItemCount(); ++i) {
        const auto* row = static_cast<const TOpenCloseRow*>(conditions->ItemObject(i));
        if (row && records::FieldString(row->Code) == "IOC")
            index = i;
    }
    conditions->SetItemIndex(index >= 0 ? index : 0);
}

// ---- panel A ----

void TFuturesTab::ComboBox105Change(TComponent*)
{
    // Panel A has one combo for two contract lists. The list on show is saved to its own store
    // before the other is loaded, so contracts added by typing survive a change of kind. The first
    // contract's kind tells which list is on show.
    const TFuturesTabLinks& f = form_;
    if (!FuturesLinkOnLine())
        return;
    if (f.EnsureCovers)
        f.EnsureCovers();
    // Called for its side effect: the row has to be remembered before the item can be removed
    // below.
    FuturesDayTradeRow();
    const bool spread = IsSpreadRow(f.ComboBox105);
    f.ComboBox102->SetText(std::string());
    records::SymbolRecord* first = FirstContract(f.ComboBox102);
    const std::uint16_t firstKind = first ? first->Key.sexc : 0;
    if (spread) {
        SetPriceLabel(f.Label1, true);
        // If the combo already shows spreads, saving would overwrite the singles with them. An
        // empty combo also leaves the stored singles as they were.
        if (first && (firstKind == 6 || firstKind == 2))
            SaveItems(f.ComboBox102, FFutSingleItems);
        ShowItems(f.ComboBox102, FFutSpreadItems);
        if (f.CfgCover->GetFCMPSShowDT())
            ShowDayTradeItem(true);
        else
            ShowDayTradeItem(false);
        // Comes after the day-trade item is shown or hidden, so that the default is looked up in
        // the final list.
        if (f.CfgCover->GetUseFutDefaultType())
            SelectDefaultPosition();
    } else {
        SetPriceLabel(f.Label1, false);
        if (first && (firstKind == 7 || firstKind == 5))
            SaveItems(f.ComboBox102, FFutSpreadItems);
        ShowItems(f.ComboBox102, FFutSingleItems);
        if (f.CfgCover->TestFutStoreType(3))
            ShowDayTradeItem(true);
    }
}

// Here the position in the kind list decides, not the code: index 0 or no selection means single
// contracts. Unlike ComboBox105Change, this leaves the price label and the selected default
// position alone.
void TFuturesTab::SwitchFuturesProductGroup()
{
    const TFuturesTabLinks& f = form_;
    if (!FuturesLinkOnLine())
        return;
    FuturesDayTradeRow();
    f.ComboBox102->SetText(std::string());
    records::SymbolRecord* first = FirstContract(f.ComboBox102);
    const std::uint16_t firstKind = first ? first->Key.sexc : 0;
    if (f.ComboBox105->ItemIndex() < 1) {
        if (first && (firstKind == 7 || firstKind == 5))
            SaveItems(f.ComboBox102, FFutSpreadItems);
        ShowItems(f.ComboBox102, FFutSingleItems);
        return;
    }
    // With spreads chosen the spreads come back and the day-trade item turns over.
    if (first && (firstKind == 6 || firstKind == 2))
        SaveItems(f.ComboBox102, FFutSingleItems);
    ShowItems(f.ComboBox102, FFutSpreadItems);
    ShowDayTradeItem(DayTradeItemIndex() < 0);
}

// The caller says which kind is on show. The items are not checked, so a wrong flag would file
// them in the other list.
void TFuturesTab::KeepShownContracts(bool spread)
{
    SaveItems(form_.ComboBox102, spread ? FFutSpreadItems : FFutSingleItems);
}

// Returns UTF-8 codes joined by "、", such as "TXFA4、TXFB4、TXFC4", or an empty string when nothing
// matches. A matching product without contracts is passed over, so that a later one with the same
// code can answer. The spread flag filters market 2; night products are matched without it.
std::string TFuturesTab::ContractsOfProductCode(const std::string& code, bool spread)
{
    const TFuturesTabLinks& f = form_;
    // Up to three contracts, the nearest first, of the futures product with this code.
    constexpr std::size_t kShown = 3;
    for (void* item : ListProducts()) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const std::uint16_t market = product->Key.exc;
        const std::uint16_t kind = product->Key.sexc;
        if (market != FuturesTabMarket && !NightFutures(product))
            continue;
        if (market == FuturesTabMarket && (spread ? kind != 5 && kind != 7 : kind != 2 && kind != 6))
            continue;
        if (records::FieldText(product->Key.sno).bytes != code)
            continue;
        std::string list;
        std::size_t shown = 0;
        for (records::SymbolRecord* contract : f.ProductContracts(product)) {
            if (shown == kShown)
                break;
            list += (shown++ ? "、" : "") + Utf8(records::FieldText(contract->Key.sno).bytes);
        }
        if (!list.empty())
            return list;
    }
    return std::string();
}

// A typed code that resolves becomes the selected and tagged contract. One that does not leads to
// a message box, whose answer decides whether the typed text stays. An empty box is left without
// any message.
void TFuturesTab::ComboBox102Exit(TComponent*)
{
    const TFuturesTabLinks& f = form_;
    const std::string typed = f.ComboBox102->Text();
    if (typed.empty())
        return;
    const std::string code = FuturesLookupCode(plat::Utf8ToCp950(typed));
    records::SymbolRecord* contract = nullptr;
    records::TQuoteSymbolRecord* quote = nullptr;
    // A code longer than the key holds is no contract: it is never cut into another one.
    const bool fits = !code.empty() && code.size() < sizeof(records::TSymbolKey::sno);
    if (fits) {
        records::TSymbolKey key{};
        key.exc = FuturesTabMarket;
        key.sexc = IsSpreadRow(f.ComboBox105) ? 5 : 0xFFFF;
        // The key starts zeroed and the code is shorter than the field, so the copied bytes stay
        // zero-terminated.
        std::memcpy(key.sno, code.data(), code.size());
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(reinterpret_cast<records::SymbolRecord*>(&key));
        contract = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    }
    if (!contract) {
        // The display text may be a bare name, which need not resolve as a code. Leaving the box
        // with the text of the contract in use must therefore not raise the message.
        if (auto* current = reinterpret_cast<records::SymbolRecord*>(f.ComboBox102->Tag())) {
            // The contract in use, shown under its display text.
            records::TQuoteSymbolRecord* currentQuote =
                pricelink::FindSymbol ? pricelink::FindSymbol(&current->Key) : nullptr;
            if (f.ComboBox102->Text() == ContractDisplayText(currentQuote, current))
                return;
        }
        int answer = IDOK;
        // A style with its own text asks one fixed question. Without it, the box distinguishes a
        // product code from a code that is unknown altogether.
        if (!style_.UnknownContractText.empty()) {
            answer = f.ShowOrderBox(style_.UnknownContractText, style_.UnknownContractCaption,
                                    style_.UnknownContractFlags, false);
        } else {
            // A product code ("TXF") names no contract: the box names the contracts to type instead.
            const std::string contracts =
                fits ? ContractsOfProductCode(code, IsSpreadRow(f.ComboBox105)) : std::string();
            answer = contracts.empty()
                ? f.ShowOrderBox(f.LanguageText(30182), f.LanguageText(32450), style_.UnknownContractFlags, false)
                : f.ShowOrderBox("「" + Utf8(code) + "」是商品代碼，請輸入契約代碼：" + contracts + "。",
                                 TextOrDefault(f.LanguageText(30183), "商品代碼錯誤"), style_.UnknownContractFlags,
                                 false);
        }
        if (answer == IDCANCEL)
            f.ComboBox102->SetText(std::string());
        // Focus returns to the box after either answer. With FocusWhenShown set, a hidden or
        // disabled box is not given the focus.
        if (!style_.FocusWhenShown || (f.ComboBox102->isVisible() && f.ComboBox102->isEnabled()))
            f.ComboBox102->SetFocus();
        // An answer other than cancel goes on with the typed text although no contract was found,
        // so ContractTaken is called as it is for a found one.
        if (answer != IDCANCEL && f.ContractTaken)
            f.ContractTaken();
        return;
    }
    int index = f.ComboBox102->IndexOfObject(contract);
    // For a style that does not select listed contracts the work ends here: selection, tag and
    // owner's caption stay as they are.
    if (index >= 0 && !style_.SelectListedContract)
        return;
    // A contract not yet listed is appended, after its quote, if there is one, is followed. One
    // without any display text is not added, and the tag then stays unchanged.
    if (index < 0) {
        if (quote)
            f.FollowQuote(quote);
        const std::string text = ContractDisplayText(quote, contract);
        if (text.empty())
            return;
        index = f.ComboBox102->AddItem(text, contract);
    }
    f.ComboBox102->SetItemIndex(index);
    // Selecting by index runs no handler, so the tag is set by hand. The side buttons' default
    // price and WriteState read the contract from it.
    f.ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(contract));
    f.NotifyOwnerCaption(2);
    if (f.ContractTaken)
        f.ContractTaken();
}

// ---- the side buttons ----

void TFuturesTab::KVSpeedButton7Click(TComponent* sender)
{
    const TFuturesTabLinks& f = form_;
    if (!FuturesLinkOnLine())
        return;
    // The button's tag is the side: 0 buys and any other value sells. A sender that is not such a
    // button keeps the current side and goes on to the painting and the default price.
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        f.MarkSideButtons(button);
        Side = static_cast<std::int32_t>(button->Tag());
    }
    f.PaintSide(Side);
    // The price box of the layout in use takes the default price of its contract when empty.
    TComboBox* contract = f.ComboBox102;
    if (f.FutLayoutB()) {
        // Without a product or a month there is no contract to take a default price from, so the
        // price box is left as it is.
        if (f.ComboBox102B->ItemCount() == 0 || f.ComboBox103->ItemCount() == 0)
            return;
        // The product and month boxes name the contract: it is composed (and tagged) quietly,
        // so that the default price is that of the contract the boxes show.
        f.ComposeQuietly();
        contract = f.ComboBox102B;
    } else if (f.ComboBox102->ItemCount() == 0) {
        return;
    }
    if (f.FutPriceEdit->Text().empty())
        f.FutPriceEdit->SetText(f.DefaultPrice(TagSymbol(contract), Side != 0 ? 'S' : 'B'));
}

// ---- panel B ----

void TFuturesTab::ComboBox105BChange(TComponent* sender)
{
    const TFuturesTabLinks& f = form_;
    if (!FuturesLinkOnLine())
        return;
    if (sender == f.ComboBox105B) {
        if (f.ComboBox105->ItemCount() > 0)
            f.ComboBox105->SetItemIndex(0);
        ComboBox105BChangeEx();
    }
    // The refill by group replaces the list that ComboBox105BChangeEx has just made, keeping its
    // selected product if the group holds it. What lasts from that call is the group reset, the
    // day-trade item and the position.
    FillFuturesProductsByGroup();
    if (f.ComboBox103->ItemCount() > 0)
        f.ComboBox103->SetItemIndex(0);
    // Run by hand, because setting the index above does not trigger it.
    ComboBox103Change(f.ComboBox103);
    SetPriceLabel(f.Label21, f.ComboBox105B->ItemIndex() > 0);
}

void TFuturesTab::ComboBox105BChangeEx()
{
    const TFuturesTabLinks& f = form_;
    FuturesDayTradeRow();
    const bool spread = IsSpreadRow(f.ComboBox105B);
    // Each value stands for a pair of kinds: the filter below widens 2 to 2 or 6, and 5 to 5 or 7.
    const std::uint16_t wanted = spread ? 5 : 2;
    // Read before the combo is cleared, so that the same product can be selected again if it is
    // still listed.
    const std::string remembered = f.ComboBox102B->Text();
    if (f.ComboBox105B->ItemIndex() < 1) {
        SetPriceLabel(f.Label21, false);
    } else {
        SetPriceLabel(f.Label21, true);
        if (f.ComboBox107B->ItemCount() > 0)
            f.ComboBox107B->SetItemIndex(0);
    }
    f.ComboBox102B->Clear();
    // Read after the group may have been reset above, so that choosing a spread also leaves the
    // night group.
    const bool night = f.ComboBox107B->ItemIndex() == 2;
    TItemList kept;
    for (void* item : ListProducts()) {
        auto* product = static_cast<records::ProductRecord*>(item);
        if (!Takes(TAdvSymInfo(product)))
            continue;
        const std::uint16_t market = product->Key.exc;
        const std::uint16_t kind = product->Key.sexc;
        const bool single = market == FuturesTabMarket && (kind == 2 || kind == 6);
        const bool spreads = market == FuturesTabMarket && (kind == 5 || kind == 7);
        if ((wanted == 2 && single) || (wanted == 5 && spreads) || (night && NightFutures(product)))
            kept.push_back(product);
    }
    // With nothing to list, the combo stays empty and the day-trade item and position keep their
    // state.
    if (kept.empty())
        return;
    orderpanels::FillFuturesProducts(kept, f.ComboBox102B, f.LanguageText(30229));
    const int index = f.ComboBox102B->IndexOf(remembered);
    f.ComboBox102B->SetItemIndex(index >= 0 ? index : 0);
    if (!spread) {
        ShowDayTradeItem(f.CfgCover->TestFutStoreType(3));
    } else {
        // Panel B offers no day trade for a spread. Removing the item may take the selected
        // position with it, so a default is selected afterwards.
        ShowDayTradeItem(false);
        SelectDefaultPosition();
    }
}

// Replaces the cached product pointers even when the cache is filled. FillFuturesProductsByGroup
// by itself reloads them just when the cache is empty, so a changed product list has to come in
// through here.
void TFuturesTab::ReloadAdvancedSymbols()
{
    AdvSymbols = ListProducts();
    FillFuturesProductsByGroup();
}

// Group 0 lists kind 2, or 5 for spreads; group 1 lists kind 6, or 7 for spreads; group 2 lists
// the night futures. A spread in group 1 therefore shows products of kind 7. The change handler
// runs at the end so that the months follow the product now selected.
void TFuturesTab::FillFuturesProductsByGroup()
{
    const TFuturesTabLinks& f = form_;
    // The products the order link has even when its notice that they are in is still on its
    // way: a panel shown in between would otherwise lose the list it has just been given.
    if (AdvSymbols.empty())
        AdvSymbols = ListProducts();
    const std::string remembered = f.ComboBox102B->Text();
    f.ComboBox102B->Clear();
    const int group = f.ComboBox107B->ItemIndex();
    const bool spread = f.ComboBox105B->ItemIndex() > 0;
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
            if (group == 2)
                take = NightFutures(product);
            else if (market == FuturesTabMarket && group == 0)
                take = kind == (spread ? 5 : 2);
            else if (market == FuturesTabMarket && group == 1)
                take = kind == (spread ? 7 : 6);
            if (take)
                f.ComboBox102B->AddItem(Utf8(info.GetName().bytes), product);
        }
        index = f.ComboBox102B->IndexOf(remembered);
    }
    // When the earlier product is not in the new list, group 0 falls back to its first product.
    // Group 1 selects nothing, as an underlying code may be typed there instead.
    if (index < 0)
        index = group == 0 ? 0 : -1;
    // The night group starts at its first product, whatever was chosen before.
    if (group == 2)
        index = 0;
    // Spreads are not offered for the night group, so its list is emptied again.
    if (spread && group == 2)
        f.ComboBox102B->Clear();
    // In an empty list index 0 is not below the count of 0, so -1 is set and no missing item is
    // selected.
    f.ComboBox102B->SetItemIndex(index < f.ComboBox102B->ItemCount() ? index : -1);
    ComboBox102BChange(f.ComboBox102B);
}

// Group 0 turns the combo into a fixed list without typing, which matches ComboBox102BExit, where
// that group is left out of the search.
void TFuturesTab::ComboBox107BChange(TComponent*)
{
    const TFuturesTabLinks& f = form_;
    FillFuturesProductsByGroup();
    // An underlying stock code may be typed in the stock and night groups.
    const bool index = f.ComboBox107B->ItemIndex() == 0;
    f.ComboBox102B->SetStyle(index ? csOwnerDrawFixed : csDropDown);
    f.DefaultQuantity(f.Edit101B);
    f.Caps().Edit101BChange(f.Edit101B);
}

void TFuturesTab::ComboBox102BChange(TComponent*)
{
    const TFuturesTabLinks& f = form_;
    if (f.ComboBox102B->ItemCount() > 0) {
        // The month is read before FillContractMonths replaces the list, so that the new product
        // can keep it.
        const std::string remembered = f.ComboBox103->Text();
        if (f.ComboBox102B->ItemIndex() < 0)
            return;
        auto* product = static_cast<records::ProductRecord*>(f.ComboBox102B->SelectedObject());
        // A separator has no product as its object. This style then turns the contract controls
        // off and returns, so the month list still belongs to the product chosen before.
        if (style_.SeparatorDisablesContract) {
            f.EnableContractControls(product != nullptr);
            // The separator between index and stock futures chooses nothing.
            if (!product)
                return;
        }
        if (product) {
            f.FillContractMonths(product);
            if (f.ComboBox103->ItemCount() > 0) {
                // -1 leads to the first month below, either because FirstMonthFirst asks for it or
                // because the new product lacks the remembered month.
                const int index = f.FirstMonthFirst && f.FirstMonthFirst() ? -1 : f.ComboBox103->IndexOf(remembered);
                f.ComboBox103->SetItemIndex(index >= 0 ? index : 0);
                ComboBox103Change(f.ComboBox103);
            } else if (style_.PickedContractTellsWindow) {
                // With no months to select, ComboBox103Change is not run, so the notice it would
                // send to the owner is sent here.
                f.NotifyOwnerCaption(2);
            }
        }
    }
    if (style_.PickedContractTellsWindow)
        f.DefaultQuantity(f.Edit101B);
    else if (f.ComboBox102B->ItemIndex() >= 0)
        f.Caps().Edit101BChange(f.Edit101B);
}

// Turns a typed underlying code into the futures products that have it as a child. Nothing is
// searched in group 0, when a listed product is selected, or when the box still shows the text
// that a failed search puts there.
void TFuturesTab::ComboBox102BExit(TComponent*)
{
    const TFuturesTabLinks& f = form_;
    const std::string typed = f.ComboBox102B->Text();
    if (typed == f.LanguageText(176) || f.ComboBox107B->ItemIndex() == 0 || f.ComboBox102B->ItemIndex() >= 0 ||
        AdvSymbols.empty())
        return;
    const bool spread = f.ComboBox105B->ItemIndex() > 0;
    UnderlyingSearch search;
    // The box holds UTF-8 while the keys hold code page 950, so the text is converted before
    // MatchChild compares bytes.
    search.code = plat::Utf8ToCp950(typed);
    TItemList found;
    for (void* item : AdvSymbols) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        if (!Takes(info) || product->Key.exc != FuturesTabMarket || product->Key.sexc != (spread ? 7 : 6))
            continue;
        search.found = false;
        info.ForEachChild(&MatchChild, &search);
        if (search.found)
            found.push_back(product);
    }
    // The matches replace the whole list. The first is selected and its change handler is run by
    // hand to load the months.
    if (!found.empty()) {
        f.ComboBox102B->Clear();
        for (void* product : found)
            f.ComboBox102B->AddItem(Utf8(TAdvSymInfo(static_cast<records::ProductRecord*>(product)).GetName().bytes),
                                    product);
        f.ComboBox102B->SetItemIndex(0);
        ComboBox102BChange(f.ComboBox102B);
        return;
    }
    f.ComboBox102B->SetText(f.LanguageText(176));
    // The text is selected as a whole so that the next keystroke replaces it.
    if (QLineEdit* edit = f.ComboBox102B->lineEdit())
        edit->selectAll();
    if (f.ComboBox102B->isVisible() && f.ComboBox102B->isEnabled())
        f.ComboBox102B->SetFocus();
}

// Month items carry their contract as object. With PickedContractTellsWindow both combos are
// tagged with it here; without it the product combo's tag is left for ComposeFuturesSymbol to set.
void TFuturesTab::ComboBox103Change(TComponent*)
{
    const TFuturesTabLinks& f = form_;
    if (f.ComboBox103->ItemCount() > 0) {
        auto* contract = static_cast<records::SymbolRecord*>(f.ComboBox103->SelectedObject());
        if (style_.PickedContractTellsWindow) {
            f.ComboBox103->SetTag(reinterpret_cast<std::intptr_t>(contract));
            // The order road reads the contract in use from the product combo.
            f.ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(contract));
            if (contract && f.CfgCover->GetSync())
                f.SendContract(contract);
        }
        if (contract && brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(contract);
        if (contract && f.ContractPicked)
            f.ContractPicked(contract);
    }
    if (!style_.PickedContractTellsWindow)
        return;
    f.DefaultQuantity(f.Edit101B);
    f.NotifyOwnerCaption(2);
    f.SymbolChanged();
}

// Resolves panel B's boxes to a contract code and tags the product combo with the contract. With
// report 1 an unreadable month is reported and an unknown contract is asked about; with 0 both
// just return false. A spread is handed to ResolveSpreadB as a whole.
bool TFuturesTab::ComposeFuturesSymbol(int report, std::string& code)
{
    const TFuturesTabLinks& f = form_;
    TComboBox* product = f.ComboBox102B;
    TComboBox* month = f.ComboBox103;
    f.EnsureBookKeep();
    if (IsSpreadRow(f.ComboBox105B))
        return f.ResolveSpreadB(code);
    // A month item the order link filled carries its own contract: its code is the exchange's,
    // whatever month letters that exchange uses. Composing from the month's text is only for a
    // month no served contract stands behind.
    auto* served = style_.ServedMonths && month->ItemIndex() >= 0
        ? static_cast<records::SymbolRecord*>(month->SelectedObject())
        : nullptr;
    if (served) {
        // The quote is followed when the contract differs from the tagged one, so composing the
        // same contract again does not repeat it.
        if (product->Tag() != reinterpret_cast<std::intptr_t>(served)) {
            if (records::TQuoteSymbolRecord* quote =
                    pricelink::FindSymbol ? pricelink::FindSymbol(&served->Key) : nullptr)
                f.FollowQuote(quote);
            product->SetTag(reinterpret_cast<std::intptr_t>(served));
        }
        code = records::FieldText(served->Key.sno).bytes;
        return true;
    }
    const std::string monthText = month->Text();
    const ordersymbols::MonthText m = ordersymbols::ReadMonth(monthText, true);
    if (m.value == -1) {
        if (report == 1)
            f.ReportMonthError();
        return false;
    }
    // Checked for windows that supply RefuseWeek. A week without a leading digit would otherwise
    // be read as 0 by the number conversion below.
    if (m.weekly && f.RefuseWeek && (m.week.empty() || !std::isdigit(static_cast<unsigned char>(m.week[0])))) {
        f.RefuseWeek(monthText);
        return false;
    }
    const auto* info = static_cast<records::ProductRecord*>(product->SelectedObject());
    records::TSymbolKey key{};
    if (info) {
        key = info->Key;
        // With OneCharacterWeek a week text of "12" counts as week 1, without it as week 12.
        const std::string week = style_.OneCharacterWeek ? m.week.substr(0, 1) : m.week;
        code = ordersymbols::FuturesCode(records::FieldText(info->Key.sno).bytes, info->Key.exc, m,
                                         static_cast<int>(std::strtol(week.c_str(), nullptr, 10)));
    }
    // The key keeps the product's market and kind and swaps just the code. Zeroing it first leaves
    // no byte of the product's code behind a shorter contract code.
    std::memset(key.sno, 0, sizeof key.sno);
    records::SymbolRecord* symbol = nullptr;
    records::TQuoteSymbolRecord* quote = nullptr;
    // A code that is too long is neither looked up nor cut to fit; it counts as an unknown
    // contract.
    if (code.size() <= ordersymbols::MaxCodeLength) {
        std::memcpy(key.sno, code.data(), code.size());
        symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    }
    if (!symbol) {
        // Without messages (the saved state written as the window closes) an unknown contract
        // is no contract: no question that would hold up the close.
        if (report != 1 || !f.GoOnWithoutContract(product))
            return false;
    }
    // When the user goes on with an unknown contract, symbol is null here. The tag then becomes 0,
    // so the draft does not carry the contract tagged earlier.
    if (product->Tag() != reinterpret_cast<std::intptr_t>(symbol)) {
        if (symbol && quote)
            f.FollowQuote(quote);
        product->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    }
    return true;
}

bool TFuturesTab::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    const TFuturesTabLinks& f = form_;
    orderpanels::TDerivativeOrderInputs inputs;
    inputs.Side = Side;
    // Layout B is resolved with messages on, since an order is being made; layout A has its own
    // resolver.
    inputs.ResolveSymbol = [this, &f](std::string& code) {
        return f.FutLayoutB() ? ComposeFuturesSymbol(1, code) : f.ResolveContractA(code);
    };
    inputs.CheckQuantity = [&f](std::string& quantity) {
        return f.CheckDerivativeQuantity(f.FutQtyEdit, 'T', quantity);
    };
    // Fetched for this call, so that it holds the controls and style in use now.
    const orderpanels::TFuturesPanel panel = f.FuturesPanel();
    if (!panel.Order(window, inputs, r))
        return false;
    // Reached when the order is complete; a refused one has already returned.
    if (f.Composed)
        f.Composed(panel.Draft().Spread());
    return true;
}

// After an order the mask already holds the five row bits. From the button, bits 1, 2 and 4 stand
// for side, kind and group, and the row bits sit three places higher: a mask of 24 becomes 24 >> 3
// = 3, which clears contract and quantity.
void TFuturesTab::Clear(TClearCause cause, int mask)
{
    const TFuturesTabLinks& f = form_;
    if (cause == TClearCause::AfterOrder) {
        ClearRows(mask);
        return;
    }
    // The side comes before the rows, because its handler may put a default price into an empty
    // price box, which the price row can then clear.
    if (mask & 1)
        KVSpeedButton7Click(f.FutBuyButton);
    if (mask & 2) {
        f.ResetComboToFirst(f.ComboBox105B, false);
        f.ResetComboToFirst(f.ComboBox105, false);
    }
    if ((mask & 4) && style_.ClearResetsGroup)
        f.ResetComboToFirst(f.ComboBox107B, false);
    // The button's next five rows are the order's five.
    ClearRows(mask >> 3);
    if (f.FocusAfterClear)
        f.FocusAfterClear(f.FutLayoutB() ? f.ComboBox102B : f.ComboBox102);
}

// Bits 1, 2, 4, 8 and 16 clear contract, quantity, price, position and condition. The contract and
// price boxes of both layouts are cleared, whichever is shown.
void TFuturesTab::ClearRows(int rows)
{
    const TFuturesTabLinks& f = form_;
    if (rows & 1) {
        f.ComboBox102->SetText(std::string());
        // The tag has to go with the text, or the old contract would still be read from an empty
        // box.
        f.ComboBox102->SetTag(0);
        f.ResetComboToFirst(f.ComboBox102B, true);
        f.ResetComboToFirst(f.ComboBox103, true);
    }
    if (rows & 2)
        f.PutClearQuantity(f.FutQtyEdit, f.FutQtyUpDown);
    if (rows & 4) {
        f.Edit102A->SetText(std::string());
        f.Edit102B->SetText(std::string());
    }
    if (rows & 8)
        f.ResetComboToRow(f.FutOpenCloseBox, f.CfgCover ? f.CfgCover->GetDefaultFutStoreType() : nullptr, true);
    if (rows & 16)
        f.ResetComboToFirst(f.FutConditionBox, true);
}

// Layout B is composed first, so that the tag matches its boxes; if that fails, false is returned
// before any line is written. Layout A takes its tag as it stands, which may be null.
bool TFuturesTab::WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol)
{
    const TFuturesTabLinks& f = form_;
    TComboBox* orderKind = f.FutLayoutB() ? f.ComboBox105B : f.ComboBox105;
    if (f.FutLayoutB()) {
        std::string code;
        if (!ComposeFuturesSymbol(0, code))
            return false;
        symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox102B->Tag());
    } else {
        symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox102->Tag());
    }
    lines.push_back("BSTYPE=" + std::to_string(Side));
    lines.push_back("FutCombineOrd=" + FirstCodeLetter(orderKind));
    lines.push_back("OrdType=" + FirstCodeLetter(f.FutOpenCloseBox));
    // Codes are cut to their first letter: IOC is saved as "I", FOK as "F".
    lines.push_back("FutOrdCondition=" + FirstCodeLetter(f.FutConditionBox));
    lines.push_back("Count=" + f.FutQtyEdit->Text());
    lines.push_back("Price=" + f.FutPriceEdit->Text());
    return true;
}

// A linked side of 1 buys and 2 sells, unlike the button tags, where 0 buys. Going through the
// click handler keeps Side, the marked button and the painting in step. Other values leave the
// side alone, and the price edit is returned in any case.
orderpanels::TProductTab::TLinkedPriceEntry TFuturesTab::ApplyLinkedSide(std::int16_t side, char,
                                                                         const records::TSymbolKey&, const std::string&)
{
    const TFuturesTabLinks& f = form_;
    if (side == 1)
        KVSpeedButton7Click(f.FutBuyButton);
    else if (side == 2)
        KVSpeedButton7Click(f.FutSellButton);
    return {f.FutPriceEdit};
}
