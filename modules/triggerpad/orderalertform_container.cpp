// Order requests of the container that embeds the alert form (window-link items of kind 2,
// subkind 3): a stock order, a position to close and an option position, each filling the panel
// of its market (tab, symbol, side, method, quantity, position type) and leaving the cleared price
// with the focus. Nothing is stored or sent.
//
// The block is the order form's link record; it is read only as far as its request kind reads,
// a shorter one is dropped, and the records it points at are taken only while the order link
// still lists them.
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/productlists.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alertaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

constexpr TColor kActiveTabColor = 0x8C8C8C;
// The quantity text of positions: 64 bytes from offset 148 (up to the side byte).
constexpr std::size_t kPositionQuantityOffset = offsetof(tagSyncOrderData, Data148);
constexpr std::size_t kPositionQuantityBytes = offsetof(tagSyncOrderData, Byte212) - kPositionQuantityOffset;
// The length comes from the distance between two fields (212 - 148 = 64). A change of the record's
// layout that moves either one stops the build here instead of shifting what is read as quantity.
static_assert(kPositionQuantityBytes == 64);

// How far each request kind reads into the block.
constexpr std::size_t kStockOrderEnd = offsetof(tagSyncOrderData, Value224) + sizeof(std::int32_t);
// Byte 212 is the last one a position request uses, so 213 bytes are enough and a sender need not
// supply the rest of the record.
constexpr std::size_t kPositionEnd = offsetof(tagSyncOrderData, Byte212) + 1;
constexpr std::size_t kOptionPositionEnd = sizeof(tagSyncOrderData);

// The stock action codes of a stock order request.
struct TStockAction {
    std::int32_t Code;
    bool Sell;
    int Session; // -2: item 2 when the list has more than 2 items, else none
    // Item index in the trade method list, applied only when the list is long enough to have it.
    int Method;
    // False leaves both the price text and the focus alone.
    bool ClearPrice;
};
// Code 12, for example, sells with session item 0 and method item 2 and clears the price; code 16
// has the same items but buys and keeps the price. A code without a row, such as 3, is dropped by
// ApplyContainerStockOrder.
const TStockAction StockActions[] = {{1, true, -2, 0, false}, {2, true, 0, 0, true},  {7, true, 0, 0, true},
                                     {10, true, 0, 1, true},  {12, true, 0, 2, true}, {16, false, 0, 2, true},
                                     {20, false, 0, 1, true}};

// Digits once the thousands separators are gone; false for anything else.
bool UnformattedQuantity(const std::string& text, std::string& digits)
{
    // "1,000" gives "1000", while "1.5", "-3", an empty text and a lone comma are refused. Commas
    // are dropped wherever they stand. After a refusal digits may hold the part already read, "12"
    // from "12a", so callers must go by the result.
    digits.clear();
    for (char c : text) {
        if (c == ',')
            continue;
        if (c < '0' || c > '9')
            return false;
        digits += c;
    }
    return !digits.empty();
}

// The record as the order link lists it: a record it no longer knows is nobody's.
records::SymbolRecord* Listed(records::SymbolRecord* symbol)
{
    if (!symbol || !brokerlink::FindOrderSymbol)
        return nullptr;
    // The lookup by key must return this very address. Another record with an equal key does not
    // count, because the lists below are searched by pointer.
    return brokerlink::FindOrderSymbol(&symbol->Key) == symbol ? symbol : nullptr;
}

records::CompositeRecord* ListedComposite(records::CompositeRecord* record)
{
    struct TSearch {
        records::CompositeRecord* wanted;
        bool found;
    } search{record, false};
    // The link hands each listed position to a plain function pointer, so the lambda captures
    // nothing and reaches the search through its data argument. Only addresses are compared; the
    // wanted record itself is not read. Once found, later items cannot undo it.
    if (record && brokerlink::ListCompositePos)
        brokerlink::ListCompositePos(
            [](void* item, void* data) {
                auto* s = static_cast<TSearch*>(data);
                s->found = s->found || item == s->wanted;
            },
            &search);
    return search.found ? record : nullptr;
}

std::string CodeOf(const records::SymbolRecord* symbol)
{
    return records::FieldString(symbol->Key.sno);
}

// The quote symbol of an order symbol's key; market 16 quotes carry "2" before the code.
records::TQuoteSymbolRecord* QuoteOf(const records::SymbolRecord* symbol, bool prefixed)
{
    if (!symbol || !pricelink::FindSymbol)
        return nullptr;
    // Works on a copy of the key, so the prefix never reaches the order symbol itself.
    records::TSymbolKey key = symbol->Key;
    if (prefixed && key.exc == 16) {
        const std::string code = "2" + CodeOf(symbol);
        // With the prefix "ABC" becomes "2ABC". A code that would leave no room for the closing
        // zero gives no quote rather than a cut one, and clearing the field first removes the tail
        // of the old code.
        if (code.size() >= sizeof key.sno)
            return nullptr;
        std::memset(key.sno, 0, sizeof key.sno);
        std::memcpy(key.sno, code.data(), code.size());
    }
    return pricelink::FindSymbol(&key);
}

std::string QuoteName(const records::TQuoteSymbolRecord* quote)
{
    return plat::Cp950ToUtf8(records::FieldString(quote->name));
}

std::string QuoteMonth(const records::TQuoteSymbolRecord* quote)
{
    return plat::Cp950ToUtf8(records::FieldString(quote->SetmText));
}

// "code name" of the quote symbol, else of the order symbol.
std::string ItemText(records::SymbolRecord* symbol, const records::TQuoteSymbolRecord* quote)
{
    if (quote)
        return CodeOf(symbol) + " " + QuoteName(quote);
    return CodeOf(symbol) + " " + plat::Cp950ToUtf8(TOrdSym(symbol).GetName().bytes);
}

int IndexOfCode(const TComboBox* combo, const char* code)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto* row = static_cast<const TOpenCloseRow*>(combo->ItemObject(i));
        // The comparison is bounded by the field's size, so a code that fills it needs no closing
        // zero. It still covers the whole code: "1" does not match a row "10". Rows without an
        // object are passed over.
        if (row && std::strncmp(row->Code, code, sizeof row->Code) == 0)
            return i;
    }
    return -1;
}

// Selects the item of this text, without its change handler; false when there is none.
bool SelectText(TComboBox* combo, const std::string& text)
{
    const int index = combo->IndexOf(text);
    if (index < 0)
        return false;
    combo->SetItemIndex(index);
    return true;
}

bool SelectObject(TComboBox* combo, const void* object)
{
    // A null object is never searched for, since items added without an object could match it. On
    // failure the combo keeps its selection, as in SelectText.
    const int index = object ? combo->IndexOfObject(object) : -1;
    if (index < 0)
        return false;
    combo->SetItemIndex(index);
    return true;
}

} // namespace

void TOrderAlertForm::ApplyContainerOrder(const void* data, std::int32_t size)
{
    // The kind has to be readable before anything else. This test also drops negative sizes, which
    // would turn into huge ones in the cast below.
    if (!data || size < static_cast<std::int32_t>(sizeof(std::int32_t)))
        return;
    tagSyncOrderData block{};
    // The block is copied into a zeroed local, so a longer one is cut at the record's size and the
    // bytes a shorter one lacks read as zero. Each case still checks the true size, because a zero
    // that was not sent must not pass for a value.
    std::memcpy(&block, data, std::min<std::size_t>(static_cast<std::size_t>(size), sizeof block));
    const auto bytes = static_cast<std::size_t>(size);
    switch (block.OrderKind) {
    case 0: {
        if (bytes < kStockOrderEnd)
            return;
        const std::string quantity = records::FieldString(block.Text20);
        ApplyContainerStockOrder(block.Value224, Listed(block.OrderSymbol), quantity);
        return;
    }
    case 1: {
        if (bytes < kPositionEnd)
            return;
        // The text is taken as raw bytes starting at the offset, with its full length given, since
        // it runs across the record from there up to the side byte.
        const auto* text = reinterpret_cast<const char*>(&block) + kPositionQuantityOffset;
        ApplyContainerPosition(Listed(block.OrderSymbol), records::FieldString(text, kPositionQuantityBytes),
                               block.Byte212);
        return;
    }
    case 2:
        if (bytes < kOptionPositionEnd)
            return;
        ApplyContainerOptionPosition(block);
        return;
    default:
        return;
    }
}

void TOrderAlertForm::SelectAccountForPage(int page)
{
    // The selection is noted before the account tab changes, so that the account's tabs are shown
    // again only if the change really brought another account, and only in child status 4.
    void* before = ComboBoxAccount->SelectedObject();
    FAccounts->ActivateAccountTab(dynamic_cast<TTabSheetes*>(PageControl1->Pages(page)));
    if (ChildStatus == 4 && ComboBoxAccount->SelectedObject() != before)
        FAccounts->Tabs.ShowTabsOfAccount(nullptr, false, false);
}

void TOrderAlertForm::ActivatePage(int page)
{
    SelectAccountForPage(page);
    // The account is matched even when the page is already in front, but then the method stops, so
    // the panel is not shown anew and the tab defaults do not overwrite what the user entered.
    if (PageControl1->ActivePageIndex() == page)
        return;
    PageControl1->SetActivePageIndex(page);
    FTabPages->ShowPagePanel();
    ApplyTabDefaults(true);
}

void TOrderAlertForm::PaintTabs(TCustomTabSheetes* remembered)
{
    auto* active = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
    if (active)
        active->SetTabColor(kActiveTabColor);
    // Callers pass the page that was in front before the request. If it is still the active one,
    // it must keep the active colour just set.
    if (auto* before = dynamic_cast<TTabSheetes*>(remembered); before && before != active)
        before->SetTabColor(clBtnFace);
}

void TOrderAlertForm::ApplyContainerStockOrder(std::int32_t code, records::SymbolRecord* symbol,
                                               const std::string& quantity)
{
    const TStockAction* action = nullptr;
    for (const TStockAction& a : StockActions)
        if (a.Code == code)
            action = &a;
    std::string digits;
    // Code and symbol are both checked before the first control is touched, so a dropped request
    // does not even switch the tab.
    if (!action || !symbol)
        return;
    ActivatePage(0);
    FStockPanel->Side = action->Sell ? 1 : 0;
    // For -2, a list of three items selects item 2 and a list of two items ends with no selection.
    // Other rows leave the selection alone when the list is too short.
    if (action->Session == -2)
        ComboBox002->SetItemIndex(ComboBox002->ItemCount() > 2 ? 2 : -1);
    else if (ComboBox002->ItemCount() > action->Session)
        ComboBox002->SetItemIndex(action->Session);
    if (ComboBox003->ItemCount() > action->Method)
        ComboBox003->SetItemIndex(action->Method);
    FStockPanel->KVSpeedButton3Click(action->Sell ? KVSpeedButton4 : KVSpeedButton3);
    FStockPanel->ComboBox002ChangeEx(ComboBox002);
    // The session's refill of the trade methods selects its first one: the request's method
    // is chosen again.
    if (ComboBox003->ItemCount() > action->Method)
        ComboBox003->SetItemIndex(action->Method);
    BroadcastAccountSync(true);

    records::TQuoteSymbolRecord* quote = QuoteOf(symbol, false);
    // An entry already listed is deleted and added again at the end, so the symbol stays single
    // and its text is fresh. With five items and the symbol among them, the list goes to four,
    // back to five, and item 4 is selected.
    if (const int old = ComboBox004->IndexOfObject(symbol); old >= 0)
        ComboBox004->DeleteItem(old);
    ComboBox004->AddItem(ItemText(symbol, quote), symbol);
    if (quote)
        FSymbols->RegisterQuote(quote);
    ComboBox004->SetItemIndex(ComboBox004->ItemCount() - 1);
    ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    // A quantity that is no number after its separators leaves the edit as it was.
    if (UnformattedQuantity(quantity, digits))
        Edit001->SetText(digits);
    if (action->ClearPrice) {
        Edit002->SetText(std::string());
        Edit002->SetFocus();
    }
}

// The key's market and kind choose the page: markets 2 and 12 go to futures or options by kind,
// any other market to foreign futures. Each path fills its page from the product down to the
// quantity and names its price edit, which is cleared and focused at the common end.
void TOrderAlertForm::ApplyContainerPosition(records::SymbolRecord* symbol, const std::string& quantity,
                                             std::uint8_t side)
{
    if (!symbol || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    TCustomTabSheetes* remembered = PageControl1->ActivePage();
    std::string digits;
    const bool haveQuantity = UnformattedQuantity(quantity, digits);
    const TOrdSym order(symbol);
    const std::uint16_t market = symbol->Key.exc;
    const std::uint16_t kind = symbol->Key.sexc;
    TEdit* price = nullptr;
    // Ends a request that cannot be completed. By then the page may have changed, so the tab
    // colours are put right; what was already filled in stays.
    const auto abort = [&] { PaintTabs(remembered); };

    if (market == 2 || market == 12) {
        if (kind == 2 || kind == 5 || kind == 6 || kind == 7) {
            ActivatePage(2);
            // Kinds 2 and 6 take the first item of the order kind list, kinds 5 and 7 the second.
            const int orderKind = kind == 2 || kind == 6 ? 0 : 1;
            if (!FutLayoutB()) {
                if (ComboBox105->ItemCount() > orderKind)
                    ComboBox105->SetItemIndex(orderKind);
                FFuturesPanel->ComboBox105Change(ComboBox105);
                records::TQuoteSymbolRecord* quote = QuoteOf(symbol, false);
                // In this layout a contract missing from the list is added and selected. The other
                // layout gives up instead, since its product and its contract must both be listed
                // already.
                if (!SelectObject(ComboBox102, symbol)) {
                    ComboBox102->AddItem(ItemText(symbol, quote), symbol);
                    ComboBox102->SetItemIndex(ComboBox102->ItemCount() - 1);
                }
                if (quote)
                    FSymbols->RegisterQuote(quote);
                ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(symbol));
            } else {
                if (ComboBox105B->ItemCount() > orderKind)
                    ComboBox105B->SetItemIndex(orderKind);
                FMessages->ComboBox105BChange(ComboBox105B);
                records::ProductRecord* product = order.GetAdvSymInfoRecord();
                if (!product || !SelectObject(ComboBox102B, product))
                    return abort();
                // Selecting an item does not run its handler, so it is called by hand here, before
                // the contract is looked up in the second list.
                FFuturesPanel->ComboBox102BChange(ComboBox102B);
                records::TQuoteSymbolRecord* quote = QuoteOf(symbol, false);
                if (!SelectObject(ComboBox103, symbol))
                    return abort();
                ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(symbol));
                if (quote) {
                    ComboBox102B->AddItem(QuoteMonth(quote) + " " + QuoteName(quote), quote);
                    FSymbols->RegisterQuote(quote);
                } else {
                    ComboBox102B->AddItem(plat::Cp950ToUtf8(order.GetContractMonthText().bytes) + " " +
                                              plat::Cp950ToUtf8(order.GetName().bytes),
                                          symbol);
                }
            }
            // A list without a close or automatic row ends the request after the product, before
            // the side and the quantity are touched.
            int position = IndexOfCode(FutPositionCombo, "1");
            // Row "1" is preferred and row "9" is the substitute. Both are found by code because
            // the row's place in the list is not fixed.
            if (position < 0)
                position = IndexOfCode(FutPositionCombo, "9");
            if (position < 0)
                return abort();
            // A side byte other than 0 or 1 presses neither button and leaves the panel's side as
            // it is.
            if (side == 0 || side == 1)
                FFuturesPanel->KVSpeedButton7Click(side == 0 ? FutBuyButton : FutSellButton);
            if (haveQuantity)
                FutQtyEdit->SetText(digits);
            FutPositionCombo->SetItemIndex(position);
            if (kind == 5 && FutConditionCombo->ItemCount() > 0)
                FutConditionCombo->SetItemIndex(0);
            price = FutPriceEdit;
        } else if (kind == 3) {
            // This path does not go through ActivatePage: a changed page runs the page control's
            // own change routine instead of showing the panel and applying the tab defaults.
            SelectAccountForPage(3);
            if (PageControl1->ActivePageIndex() != 3) {
                PageControl1->SetActivePageIndex(3);
                FTabPages->PageControl1ChangeEx(PageControl1);
            }
            BroadcastAccountSync(true);
            PanelOption->update();
            // The code's month letter tells a put (after 'L') from a call.
            const std::string code = CodeOf(symbol);
            // The letter is the last character but one: "TXO18000M4" gives 'M', a put, and
            // "TXO18000A4" gives 'A', a call. A code shorter than two characters is taken as 'A'.
            FMessages->OptionSides.PressOptionSideButton(code.size() >= 2 ? code[code.size() - 2] : 'A', side, false);
            if (!RadioButtonSimple->Checked()) {
                RadioButtonSimple->SetChecked(true);
                FOptionPanel->RadioButtonSimpleClick(RadioButtonSimple);
            }
            // Product, month and strike are chosen in this order, with the product's and month's
            // handlers run before the next list is searched. A value that is not listed ends the
            // request at that step.
            if (!SelectObject(ComboBox200, order.GetAdvSymInfoRecord()))
                return abort();
            FOptionPanel->ComboBox200Change(ComboBox200);
            records::TQuoteSymbolRecord* quote = QuoteOf(symbol, false);
            std::string month = plat::Cp950ToUtf8(order.GetContractMonthText().bytes);
            if (quote) {
                month = QuoteMonth(quote);
                FSymbols->RegisterQuote(quote);
            }
            if (!SelectText(ComboBox212, month))
                return abort();
            FProductLists->ComboBox212Change(ComboBox212);
            if (!SelectText(ComboBox213, plat::Cp950ToUtf8(order.GetStrikeText().bytes)))
                return abort();
            // Looks for the closing item, then the automatic one, and falls back to the first
            // item, so a filled list always ends with a selection.
            if (!SelectText(ComboBox202, "平倉") && !SelectText(ComboBox202, "自動") && ComboBox202->ItemCount() > 0)
                ComboBox202->SetItemIndex(0);
            FOptionPanel->RefreshOptionStrikes(nullptr, 1);
            if (haveQuantity)
                Edit201->SetText(digits);
            price = Edit202;
        } else {
            return abort();
        }
    } else {
        // Foreign futures.
        ActivatePage(4);
        if (records::TQuoteSymbolRecord* quote = QuoteOf(symbol, true))
            FSymbols->RegisterQuote(quote);
        // The contract list is tried as it stands, and only then is the foreign tab asked to find
        // the contract through both lists. If that fails too, the quantity returns to 1 and both
        // price edits are emptied, so no values of an earlier contract remain.
        if (!SelectObject(ComboBox303, symbol) &&
            !FForeignFuturesTab->SelectForeignContract(symbol->Key.exc, symbol, ComboBox303, ComboBox302)) {
            Edit301->SetText("1");
            Edit303->SetText(std::string());
            Edit304->SetText(std::string());
            return abort();
        }
        ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        FForeignFuturesTab->Fractions.SetupFractionEdits(symbol, false);
        FTabPages->UpdateCurrentExchange();
        FForeignFuturesTab->Side = side;
        TRadioButton* radio = side == 0 ? RadioButton9 : RadioButton10;
        radio->SetChecked(true);
        FForeignFuturesTab->RadioButton9Click(radio);
        if (haveQuantity)
            Edit301->SetText(digits);
        price = Edit303;
    }
    PaintTabs(remembered);
    // Every path that gets here has set price; the ones that could not have left through abort.
    // Later branches must keep to this, as the pointer is used without a test.
    price->SetText(std::string());
    price->SetFocus();
}

void TOrderAlertForm::ApplyContainerOptionPosition(const tagSyncOrderData& block)
{
    records::SymbolRecord* first = Listed(block.FirstLeg);
    records::SymbolRecord* second = Listed(block.SecondLeg);
    const TCompositePos composite(ListedComposite(block.CompositePos));
    // The combination type is read only from a composite the order link still lists; otherwise it
    // is 0, which none of the second leg's cases below use.
    const std::int16_t type = block.CompositePos && composite.Record() ? composite.GetComboType() : 0;
    if (!first)
        return;
    const TOrdSym firstLeg(first);
    // The panel's present mode is followed here, whereas ApplyContainerPosition switches to the
    // simple mode first.
    const bool simple = RadioButtonSimple->Checked();
    const std::uint8_t side = block.Byte212;
    TEdit* quantityEdit = nullptr;
    TEdit* price = nullptr;
    if (simple) {
        // The product pointer serves only as an address to find among the combo's items, so one
        // that is not listed ends the request without being read.
        if (!SelectObject(ComboBox200, block.Product))
            return;
        FOptionPanel->ComboBox200Change(ComboBox200);
        // Takes the second item when there is one and the first when the list has just one.
        if (ComboBox202->ItemCount() > 0)
            ComboBox202->SetItemIndex(ComboBox202->ItemCount() > 1 ? 1 : 0);
        FOptionPanel->RefreshOptionStrikes(FMessages->OptionSideButton(firstLeg.GetSide() == 2, side == 1 ? 1 : 0), 1);
        quantityEdit = Edit201;
        price = Edit202;
    } else {
        if (!SelectObject(ComboBox500, block.Product))
            return;
        // The combination type is used directly as the item index, so the order of the strategy
        // list must match the type numbers.
        if (type >= 0 && type < ComboBox501->ItemCount())
            ComboBox501->SetItemIndex(type);
        if (ComboBox502->ItemCount() > 0)
            ComboBox502->SetItemIndex(ComboBox502->ItemCount() > 1 ? 1 : 0);
        if (side < ComboBox511->ItemCount())
            ComboBox511->SetItemIndex(side);
        quantityEdit = Edit501;
        price = Edit502;
    }
    // The quantity as sent, when it is one.
    const auto* text = reinterpret_cast<const char*>(&block) + kPositionQuantityOffset;
    const std::string quantity = records::FieldString(text, kPositionQuantityBytes);
    std::string digits;
    if (UnformattedQuantity(quantity, digits))
        quantityEdit->SetText(quantity);

    records::TQuoteSymbolRecord* firstQuote = QuoteOf(first, false);
    const std::string month =
        firstQuote ? QuoteMonth(firstQuote) : plat::Cp950ToUtf8(firstLeg.GetContractMonthText().bytes);
    const std::string strike = plat::Cp950ToUtf8(firstLeg.GetStrikeText().bytes);
    if (simple) {
        if (!SelectText(ComboBox212, month) || !SelectText(ComboBox213, strike))
            return;
    } else if (!SelectText(ComboBox513, strike)) {
        return;
    }

    if (type < 1 || type > 5)
        return;
    if (!simple) {
        if (!second)
            return;
        const TOrdSym secondLeg(second);
        const bool put = secondLeg.GetSide() == 2;
        // The type decides which parts of the second leg are set: the strike for 1 and 4, the
        // month for 2, call or put for 3, 4 and 5. Type 4 therefore needs its strike listed before
        // call or put is chosen.
        if (type == 1 || type == 4)
            if (!SelectText(ComboBox523, plat::Cp950ToUtf8(secondLeg.GetStrikeText().bytes)))
                return;
        if (type == 2 && !SelectText(ComboBox522, plat::Cp950ToUtf8(secondLeg.GetContractMonthText().bytes)))
            return;
        // Call is item 0 and put item 1, so a put needs a list of at least two items and a call at
        // least one.
        if ((type == 3 || type == 4 || type == 5) && ComboBox524->ItemCount() > (put ? 1 : 0))
            ComboBox524->SetItemIndex(put ? 1 : 0);
    }
    SelectAccountForPage(3);
    if (PageControl1->ActivePageIndex() != 3) {
        PageControl1->SetActivePageIndex(3);
        FTabPages->ShowPagePanel();
        ApplyTabDefaults(true);
        EnsureBookKeep();
        const std::string preset = BookKeepLink ? BookKeepLink->GetOrderSetupValues(0, "O") : std::string();
        // A preset of nothing but zeros, such as "0" or "000", counts as no preset, and so does
        // one that is not a number.
        if (UnformattedQuantity(preset, digits) && digits.find_first_not_of('0') != std::string::npos)
            quantityEdit->SetText(digits);
    }
    price->SetText(std::string());
    price->SetFocus();
}
