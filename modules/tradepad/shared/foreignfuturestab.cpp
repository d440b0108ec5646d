/*
 * Runs the foreign futures tab as a chain of dependent boxes: exchange, product, contract, then
 * order methods and order types. A change handler refills the boxes below it and calls the next
 * handler itself, so a choice made in code must be followed by its handler where the lower boxes
 * have to match. The box items point at rows or records kept outside the boxes, and two lists,
 * ForeignProducts and ForeignOrderTypes, run in step with the items of their boxes. Compose,
 * WriteState and the side buttons read the state this chain leaves behind: the chosen indexes,
 * Side and the contract in ComboBox303's Tag.
 */
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/ordersymbols.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"

#include <cstring>
#include <utility>

namespace orderpanels {

namespace {

// An unset hook counts as offline. The change and click handlers ask this first and return without
// touching a box when it is false.
bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// An item's row of a code and its text, owned by the tab's rows for that box.
TOpenCloseRow* NewRow(std::vector<std::unique_ptr<TOpenCloseRow>>& rows, const std::string& code,
                      const std::string& name)
{
    // Zeroing the row and copying at most one byte less than each field keeps both texts
    // terminated; longer texts are cut. The returned pointer stays valid while the vector grows,
    // because the vector holds owners and not the rows themselves, but it dies when the vector is
    // cleared.
    auto row = std::make_unique<TOpenCloseRow>();
    std::memset(row.get(), 0, sizeof(TOpenCloseRow));
    std::strncpy(row->Code, code.c_str(), sizeof row->Code - 1);
    std::strncpy(row->Name, name.c_str(), sizeof row->Name - 1);
    rows.push_back(std::move(row));
    return rows.back().get();
}

// Callback for the listing functions: list must be a std::vector<void*>. Only the pointers are
// gathered, so the vector does not own the entries.
void CollectEntry(void* entry, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(entry);
}

// The order link's product record of a product category (the category's two ids and its code),
// null without one.
records::ProductRecord* RelativeInfo(const TExchCate& category)
{
    // A code too long for the key is refused and not cut, since a shortened code could find a
    // different product.
    const std::string code = category.GetCode().bytes;
    if (code.size() > ordersymbols::MaxCodeLength || !brokerlink::FindRelativeInfo)
        return nullptr;
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(category.GetExchange());
    key.sexc = static_cast<std::uint16_t>(category.GetSubExchange());
    records::CopyFixedText(key.sno, code.data(), code.size());
    return brokerlink::FindRelativeInfo(&key);
}

// Whether a product item lists the contract record: a product record when the item's object is
// the product's relative information (the contract's code contains the product's), else a
// category (its code is the contract's commodity code when that has two characters or more, else
// it begins the contract's code).
bool ProductListsContract(void* item, records::SymbolRecord* record, bool relativeInfo)
{
    // Without a record the code is empty, and neither branch below can match it.
    const std::string code = record ? records::FieldString(record->Key.sno) : std::string();
    if (relativeInfo) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const std::string productCode =
            product ? records::FieldString(TAdvSymInfo(product).GetKey().sno) : std::string();
        return !productCode.empty() && code.find(productCode) != std::string::npos;
    }
    const std::string commodity = record ? std::string(TOrdSym(record).GetCommodityCode().bytes) : std::string();
    const std::string categoryCode = TExchCate(static_cast<records::TExchCateData*>(item)).GetCode().bytes;
    // A commodity code "ES" must equal the category code exactly. With a one-character or empty
    // commodity code the test falls back to the start of the contract's code, so category "ES"
    // lists "ESZ5" but not "MESZ5".
    if (commodity.size() > 1)
        return categoryCode == commodity;
    return !categoryCode.empty() && code.rfind(categoryCode, 0) == 0;
}

// Selects the item of that text, else the first; false when the box is empty.
bool SelectTextOrFirst(TComboBox* combo, const std::string& text)
{
    if (combo->ItemCount() == 0)
        return false;
    // An empty text is not searched for, so it selects the first item even if the box holds an
    // item with an empty text.
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    combo->SetItemIndex(index >= 0 ? index : 0);
    return true;
}

// The code of the row behind an item. An index of -1, one past the end or an item without an
// object gives an empty string, so callers can pass ItemIndex() unchecked.
std::string RowCode(TComboBox* combo, int index)
{
    const auto* row = index >= 0 && index < combo->ItemCount()
        ? static_cast<const TOpenCloseRow*>(combo->ItemObject(index))
        : nullptr;
    return row ? records::FieldString(row->Code) : std::string();
}

} // namespace

TForeignFuturesTabStyle AlertFormForeignFuturesTabStyle()
{
    // ProductsNeedRelativeInfo settles both which kind of object FillForeignProducts puts behind a
    // product item and which type ProductListsContract casts it to. Both must go by the same flag,
    // or the cast reads the wrong record.
    TForeignFuturesTabStyle style;
    style.Panel = AlertFormForeignFuturesStyle();
    style.ChecksEverySideButton = true;
    style.ProductsNeedRelativeInfo = true;
    style.ProductRunsContractChange = false;
    style.ReloadKeepsChoicesByText = true;
    return style;
}

// ContractBox is given Fractions, so Fractions has to be constructed before it; members are
// initialised in the order the class declares them. The two callbacks capture this and look at
// form_ only when they are called, so the tab must stay at one address for as long as ContractBox
// can call them.
TForeignFuturesTab::TForeignFuturesTab(TForeignFuturesTabLinks links, TForeignFuturesTabStyle style)
    : Fractions({links.Edit303, links.Edit305, links.Edit304, links.Edit306, links.LabelDenominator1,
                 links.LabelDenominator2, links.ComboBox302}),
      ContractBox({links.ComboBox303,
                   [this](TComboBox* combo, const std::string& text, std::string& code) {
                       return form_.ResolveComboSymbol(combo, text, code);
                   },
                   Fractions, [this](records::SymbolRecord* contract) { form_.ContractChosen(contract); }}),
      form_(std::move(links)),
      style_(style)
{
}

TForeignFuturesTab::~TForeignFuturesTab() = default;

TForeignFuturesPanel TForeignFuturesTab::Panel() const
{
    // The panel is made anew for each call and handed the same boxes the handlers work on, so it
    // needs no refresh when their contents change.
    TForeignFuturesControls controls;
    controls.OrderType = form_.ComboBox304;
    controls.Method = form_.ComboBox306;
    controls.Contract = form_.ComboBox303;
    controls.StopType = form_.ComboBox305;
    controls.Price = form_.Edit303;
    controls.PriceNumerator = form_.Edit305;
    controls.StopPrice = form_.Edit304;
    controls.StopNumerator = form_.Edit306;
    return TForeignFuturesPanel(controls, style_.Panel);
}

bool TForeignFuturesTab::Compose(TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TForeignFuturesTabLinks& f = form_;
    // ForeignExchangeIndex is set by ComboBox300Change, so nothing can be composed before an
    // exchange has been chosen through that handler.
    if (ForeignExchangeIndex < 0 || !f.ComboBox304 || f.ComboBox304->ItemIndex() < 0)
        return false;
    TDerivativeOrderInputs inputs;
    inputs.Side = Side;
    // A contract counts only while the product box shows a text; with an empty product box the
    // symbol is reported as unresolved even if the contract box still has an entry.
    inputs.ResolveSymbol = [&f](std::string& code) {
        return f.ComboBox302 && !f.ComboBox302->Text().empty() &&
            f.ResolveComboSymbol(f.ComboBox303, f.ComboBox303->Text(), code);
    };
    inputs.CheckQuantity = [&f](std::string& quantity) { return f.CheckQuantity(f.Edit301, quantity); };
    return Panel().Order(window, inputs, r);
}

void TForeignFuturesTab::Clear(TClearCause, int mask)
{
    // The mask is a sum of bits: 1 contract boxes, 2 quantity, 4 prices, 8 method, 16 order type.
    // A mask of 6 (2 + 4) therefore resets the quantity and empties the four price edits, and
    // leaves the rest alone.
    TForeignFuturesTabLinks& f = form_;
    // The method is read before the resets because choosing a product refills the method box and
    // picks its own default. Bit 8 is handled later, so with both bits set its text is the one
    // asked for last.
    if (mask & 1) {
        // The contract's boxes go back to their first entries; the method stays.
        const std::string method = f.ComboBox306->Text();
        f.ResetToFirst(f.ComboBox300);
        f.ResetToFirst(f.ComboBox302);
        f.ResetToFirst(f.ComboBox303);
        f.ResetToText(f.ComboBox306, method);
    }
    if (mask & 2)
        f.PutDefaultQuantity(f.Edit301, f.UpDown301);
    if (mask & 4)
        for (TEdit* edit : {f.Edit303, f.Edit304, f.Edit305, f.Edit306})
            edit->SetText(std::string());
    if (mask & 8)
        f.ResetToText(f.ComboBox306, "自動");
    if (mask & 16)
        f.ResetToFirst(f.ComboBox304);
}

bool TForeignFuturesTab::WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol)
{
    TForeignFuturesTabLinks& f = form_;
    const std::string contract = f.ComboBox303->Text();
    std::string code;
    // Nothing is added to lines before the contract is resolved, so a false result leaves the
    // caller's list as it was. The Tag is read after the resolving and not before.
    if (contract.empty() || !f.ResolveComboSymbol(f.ComboBox303, contract, code))
        return false;
    symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox303->Tag());
    const std::string typeCode = SelectedListCode(f.ComboBox304, false);
    // The row's code is preferred and the shown text is the fallback. Only the first character is
    // written, so "SLO" gives "Fordt=S"; an empty text gives an empty value.
    const std::string orderType = typeCode.empty() ? f.ComboBox304->Text() : typeCode;
    lines.push_back("BSTYPE=" + std::to_string(Side));
    lines.push_back("OrdType=" + SelectedListCode(f.ComboBox306, false));
    lines.push_back("Fordt=" + orderType.substr(0, 1));
    lines.push_back("TouchPriceType=" + std::to_string(f.ComboBox305->ItemIndex()));
    lines.push_back("Count=" + f.Edit301->Text());
    lines.push_back("Price=" + f.Edit303->Text());
    // A hidden numerator edit can still hold text, so its state is written as "0" and its text
    // ignored. The stop price's numerator below follows the same rule.
    lines.push_back("DenominatorPrice=" + (f.Edit305->isHidden() ? std::string("0") : f.Edit305->Text()));
    lines.push_back("TouchPrice=" + f.Edit304->Text());
    lines.push_back("TouchPriceDenominator=" + (f.Edit306->isHidden() ? std::string("0") : f.Edit306->Text()));
    return true;
}

TProductTab::TLinkedPriceEntry TForeignFuturesTab::ApplyLinkedSide(std::int16_t side, char, const records::TSymbolKey&,
                                                                   const std::string&)
{
    TForeignFuturesTabLinks& f = form_;
    // Side 1 presses the first button and 2 the second; other values keep the present side. The
    // click handler is called directly so that Side, the colours and the default price follow. The
    // two edits returned are those for the whole part and the numerator of the linked price.
    if (side == 1 || side == 2) {
        TRadioButton* button = side == 1 ? f.RadioButton9 : f.RadioButton10;
        button->SetChecked(true);
        RadioButton9Click(button);
    }
    return {f.Edit303, f.Edit305};
}

void TForeignFuturesTab::RadioButton9Click(TComponent* sender)
{
    TForeignFuturesTabLinks& f = form_;
    if (!OrderLinkOnLine() || !sender)
        return;
    // The side comes from the sender's Tag, not from which button it is: 0 buys, other values from
    // 1 up sell, and a negative one is painted but goes no further.
    Side = static_cast<std::int32_t>(sender->Tag());
    auto* button = dynamic_cast<TRadioButton*>(sender);
    if (button && (style_.ChecksEverySideButton || button == f.RadioButton9) && !button->Checked())
        button->SetChecked(true);
    f.PaintSide(Side);
    if (f.ComboBox302->ItemCount() == 0 || Side < 0)
        return;
    // The contract the boxes show is resolved (and tagged) quietly before its price is read.
    f.ComposePriceTableSymbol(f.SBtnRefPriceI301->Tag());
    // A price already in the edit is never replaced; the default fills only an empty one.
    if (!f.Edit303->Text().empty())
        return;
    auto* contract = reinterpret_cast<records::SymbolRecord*>(f.ComboBox303->Tag());
    const std::string text = f.DefaultOrderPrice(contract, Side != 0 ? 'S' : 'B');
    if (text.empty())
        return;
    // A fraction price (32nds, say) is split into its whole part and its numerator.
    double price = 0;
    std::string whole;
    std::string fraction;
    f.EnsureBookKeep();
    // In 32nds a price of 110.5 would be shown as 110 and 16. When the text is no number, the hook
    // is unset or the split fails, both parts are cleared, so no half-made result reaches the
    // edits.
    if (!TryStrToFloat(text, price) || !bookkeep::TransformOrderFraction ||
        !bookkeep::TransformOrderFraction(contract, price, &whole, &fraction)) {
        whole.clear();
        fraction.clear();
    }
    f.Edit303->SetText(whole);
    f.Edit305->SetText(fraction);
}

void TForeignFuturesTab::ComboBox304Change(TComponent*)
{
    TForeignFuturesTabLinks& f = form_;
    if (!OrderLinkOnLine() || f.ComboBox304->ItemIndex() < 0)
        return;
    const std::string code = SelectedListCode(f.ComboBox304, style_.Panel.CodesFromText);
    if (code.empty())
        return;
    const bool stopLimit = code == "SLO";
    const bool marketToLimit = code == "MTL";
    records::TTrustTypeData* entry = nullptr;
    if (ForeignOrderTypes) {
        // The index fits because FillForeignOrderTypes adds one entry to ForeignOrderTypes for
        // each item it adds to the box. Without a matching entry the order type counts as needing
        // no stop price.
        const auto index = static_cast<std::size_t>(f.ComboBox304->ItemIndex());
        if (index < ForeignOrderTypes->size())
            entry = static_cast<records::TTrustTypeData*>((*ForeignOrderTypes)[index]);
        if (f.ShowMarketButton)
            f.ShowMarketButton(Trim(TTrustType(entry).GetModeText().bytes) != "N");
    }
    // The stop type box belongs to "SLO" alone, while the stop price and its label follow the
    // type's own flag, so the two need not appear together.
    f.ComboBox305->SetVisible(stopLimit);
    const bool needsStopPrice = entry && Trim(TTrustType(entry).GetNeedsPriceFlag().bytes) == "Y";
    f.Label15->SetVisible(needsStopPrice);
    f.Edit304->SetVisible(needsStopPrice);
    // Forced: the stop price's fraction edits follow the stop price shown or hidden just now.
    if (f.ComboBox303->ItemIndex() >= 0)
        Fractions.SetupFractionEdits(static_cast<records::SymbolRecord*>(f.ComboBox303->SelectedObject()), true);
    // A market-to-limit order has no price of its own to pick from the table.
    f.SBtnRefPriceI301->SetEnabled(!marketToLimit);
}

void TForeignFuturesTab::LoadForeignExchanges()
{
    TForeignFuturesTabLinks& f = form_;
    const bool byText = style_.ReloadKeepsChoicesByText;
    if (!ExchangeCategories)
        ExchangeCategories = std::make_unique<std::vector<void*>>();
    // The exchange is remembered by address and only compared with the new items, never read
    // through, as its category may not outlive the reload. The texts beside it are copied now
    // because the boxes are emptied further down.
    void* exchange = f.ComboBox300->ItemIndex() >= 0 ? f.ComboBox300->SelectedObject() : nullptr;
    const std::string exchangeText = f.ComboBox300->Text(), contract = f.ComboBox303->Text(),
                      orderType = f.ComboBox304->Text(), stopKind = f.ComboBox305->Text(),
                      method = f.ComboBox306->Text();
    ExchangeCategories->clear();
    if (byText)
        for (TComboBox* combo : {f.ComboBox300, f.ComboBox302, f.ComboBox303})
            combo->Clear();
    // The order lists are emptied in both styles, even when no categories arrive. They fill again
    // once a product is chosen.
    ClearOrderLists();
    if (brokerlink::ListExchCategory)
        brokerlink::ListExchCategory(&CollectEntry, ExchangeCategories.get());
    // With no categories the boxes not emptied above keep what they list.
    if (ExchangeCategories->empty())
        return;
    FillForeignExchanges(f.ComboBox300, *ExchangeCategories, style_.Panel);
    if (byText) {
        // The choices go back from the top down: the exchange's handler refills the products and
        // contracts, so selecting those any earlier would be lost.
        SelectTextOrFirst(f.ComboBox300, exchangeText);
        ComboBox300Change(f.ComboBox300);
        SelectTextOrFirst(f.ComboBox302, LastForeignProductText);
        SelectTextOrFirst(f.ComboBox303, contract);
    } else if (exchange) {
        const int index = f.ComboBox300->IndexOfObject(exchange);
        if (index >= 0) {
            f.ComboBox300->SetItemIndex(index);
            ComboBox300Change(f.ComboBox300);
        }
    }
    // The handler is run again so that the stop price edits and buttons match the restored type.
    // The stop type and method come last because their boxes were refilled by the product's
    // handler.
    if (SelectTextOrFirst(f.ComboBox304, orderType))
        ComboBox304Change(f.ComboBox304);
    SelectTextOrFirst(f.ComboBox305, stopKind);
    SelectTextOrFirst(f.ComboBox306, method);
    if (f.ExchangesLoaded)
        f.ExchangesLoaded();
}

bool TForeignFuturesTab::SelectForeignContract(std::int32_t market, records::SymbolRecord* record, TComboBox* contracts,
                                               TComboBox* products)
{
    TForeignFuturesTabLinks& f = form_;
    if (!contracts || !products)
        return false;
    // The month text is converted to UTF-8 because it is compared with the item texts of the
    // contract box at the end.
    const std::string month = record ? plat::Cp950ToUtf8(TOrdSym(record).GetContractMonthText().bytes) : std::string();
    if (f.ComboBox300->ItemCount() > 0) {
        const int exchange = f.ExchangeIndexOf(market, record);
        f.ComboBox300->SetItemIndex(exchange >= 0 ? exchange : 0);
        ComboBox300Change(f.ComboBox300);
    }
    bool found = false;
    // The search ends at the first product that lists the contract. Its OnChange fills the
    // contract box, which is why the month can only be looked up after this loop.
    for (int i = 0; i < products->ItemCount() && !found; ++i) {
        found = ProductListsContract(products->ItemObject(i), record, style_.ProductsNeedRelativeInfo);
        if (found) {
            products->SetItemIndex(i);
            if (products->OnChange)
                products->OnChange(products);
        }
    }
    const int monthIndex = found ? contracts->IndexOf(month) : -1;
    // Without a matching product or month the user is told and the result is false, but the
    // exchange and product boxes keep what the search has selected so far.
    if (monthIndex < 0) {
        f.ReportNoContract();
        return false;
    }
    contracts->SetItemIndex(monthIndex);
    return true;
}

int TForeignFuturesTab::FindForeignExchangeIndex(std::int32_t market) const
{
    TComboBox* exchanges = form_.ComboBox300;
    for (int i = 0; i < exchanges->ItemCount(); ++i) {
        const TExchCate category(static_cast<records::TExchCateData*>(exchanges->ItemObject(i)));
        // Only the low 16 bits are compared, the width the exchange id also has in the symbol key,
        // so 65541 and 5 count as the same market.
        if (static_cast<std::uint16_t>(category.GetExchange()) == static_cast<std::uint16_t>(market))
            return i;
    }
    return -1;
}

bool TForeignFuturesTab::FillForeignProducts(std::int32_t exchange, const std::vector<void*>* categories)
{
    TComboBox* products = form_.ComboBox302;
    products->Clear();
    ForeignProducts.clear();
    if (!categories)
        return false;
    for (void* item : *categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        // Only products of the wanted exchange pass: entries of kind 0, top-level ones and those
        // with another exchange's id are left out.
        if (category.GetKind() == 0 || category.IsTopLevel() || category.GetId() != exchange)
            continue;
        void* object = style_.ProductsNeedRelativeInfo ? static_cast<void*>(RelativeInfo(category)) : item;
        if (!object)
            continue;
        products->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), object);
        // The category is kept here even when the item's object is a product record, because
        // ComboBox302Change needs the category to list methods and order types. Entries skipped
        // above must be missing from both lists, or the indexes would no longer agree.
        ForeignProducts.push_back(item);
    }
    // True means that there was a category list to read, not that a product was found; the box may
    // still be empty.
    return true;
}

void TForeignFuturesTab::ComboBox300Change(TComponent*)
{
    TForeignFuturesTabLinks& f = form_;
    if (!OrderLinkOnLine() || f.ComboBox300->ItemIndex() < 0)
        return;
    ForeignExchangeIndex = f.ComboBox300->ItemIndex();
    // The chosen product is noted before FillForeignProducts empties the box, so that it can be
    // found again by its object.
    void* product = f.ComboBox302->ItemIndex() >= 0 ? f.ComboBox302->SelectedObject() : nullptr;
    const TExchCate exchange(static_cast<records::TExchCateData*>(f.ComboBox300->SelectedObject()));
    FillForeignProducts(exchange.GetId(), ExchangeCategories.get());
    if (f.ComboBox302->ItemCount() > 0) {
        const std::string method = f.ComboBox306->Text();
        std::string contract;
        const int index = product ? f.ComboBox302->IndexOfObject(product) : -1;
        // The old contract is worth keeping only if its product is still listed. Otherwise
        // contract stays empty and the first product brings its own.
        if (index >= 0) {
            contract = f.ComboBox303->Text();
            f.ComboBox302->SetItemIndex(index);
        } else {
            f.ComboBox302->SetItemIndex(0);
        }
        ComboBox302Change(f.ComboBox302);
        if (!contract.empty()) {
            const int kept = f.ComboBox303->IndexOf(contract);
            if (kept >= 0) {
                f.ComboBox303->SetItemIndex(kept);
                ContractBox.ComboBox303Change(f.ComboBox303);
            }
        }
        // ComboBox302Change has refilled the methods and picked its default, so the user's method
        // is chosen again by its text where the new product offers it.
        if (!method.empty()) {
            const int kept = f.ComboBox306->IndexOf(method);
            if (kept >= 0)
                f.ComboBox306->SetItemIndex(kept);
        }
    } else if (f.ComboBox303->ItemIndex() >= 0) {
        // An exchange without products still trades the contract that stays chosen.
        std::string code;
        if (!f.ResolveComboSymbol(f.ComboBox303, f.ComboBox303->Text(), code))
            return;
        f.SymbolChanged();
    }
    if (f.ComboBox302->ItemCount() > 0) {
        const int named = f.ComboBox302->IndexOf(LastForeignProductText);
        f.ComboBox302->SetItemIndex(named >= 0 ? named : 0);
    }
    if (f.ExchangeChosen)
        f.ExchangeChosen();
}

void TForeignFuturesTab::ComboBox302Change(TComponent*)
{
    TForeignFuturesTabLinks& f = form_;
    if (!OrderLinkOnLine() || ForeignProducts.empty() || f.ComboBox302->ItemIndex() < 0)
        return;
    const auto index = static_cast<std::size_t>(f.ComboBox302->ItemIndex());
    auto* category =
        index < ForeignProducts.size() ? static_cast<records::TExchCateData*>(ForeignProducts[index]) : nullptr;
    // Taken before FillContractMonths refills the box.
    const std::string previous = f.ComboBox303->Text();
    if (void* product = f.ComboBox302->SelectedObject()) {
        // The contract the user had stays chosen when the new product lists it too.
        f.FillContractMonths(product, f.ComboBox303);
        if (f.ComboBox303->ItemCount() > 0) {
            // ChoosesFirstContract, when set and true, overrides keeping the old contract. A
            // contract the new product does not list also gives way to the first.
            const int kept = f.ChoosesFirstContract && f.ChoosesFirstContract() ? 0 : f.ComboBox303->IndexOf(previous);
            f.ComboBox303->SetItemIndex(kept >= 0 ? kept : 0);
            if (style_.ProductRunsContractChange)
                ContractBox.ComboBox303Change(f.ComboBox303);
            else
                f.ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(f.ComboBox303->SelectedObject()));
        }
    }
    if (f.ComboBox303->ItemCount() > 0 && f.ComboBox303->ItemIndex() >= 0) {
        std::string code;
        // A contract that cannot be resolved ends the change here, so ForeignProductIndex and the
        // order methods and types stay those of the previous product.
        if (!f.ResolveComboSymbol(f.ComboBox303, f.ComboBox303->Text(), code))
            return;
    }
    ForeignProductIndex = static_cast<std::int32_t>(index);
    // The product offers its own order methods and types; the tab's optional inputs follow them.
    FillForeignOrderMethods(category);
    FillForeignOrderTypes(category);
    f.ProductChosen();
}

void TForeignFuturesTab::FillForeignOrderMethods(records::TExchCateData* product)
{
    TComboBox* methods = form_.ComboBox306;
    if (!product)
        return;
    // The box is emptied before its rows are freed, as its items point at them.
    methods->Clear();
    methodRows_.clear();
    std::vector<void*> types;
    TExchCate(product).ForEachOrderType(&CollectEntry, &types);
    int automatic = -1;
    for (void* entry : types) {
        const TOrderType type(static_cast<records::TOrderTypeData*>(entry));
        if (!type.IsEnabled())
            continue;
        const TFieldRef reference(type.GetFieldRef());
        const std::string code = reference.GetCode().bytes;
        const std::string name = plat::Cp950ToUtf8(reference.GetDisplayName().bytes);
        methods->AddItem(name, NewRow(methodRows_, code, name));
        // The first enabled method with code "9" becomes the default wherever it stands: with
        // codes "1", "9" and "2" its index is 1. Without one the first method is chosen.
        if (code == "9" && automatic < 0)
            automatic = methods->ItemCount() - 1;
    }
    if (methods->ItemCount() > 0)
        methods->SetItemIndex(automatic >= 0 ? automatic : 0);
}

void TForeignFuturesTab::FillForeignOrderTypes(records::TExchCateData* product)
{
    TComboBox* orderTypes = form_.ComboBox304;
    if (!product)
        return;
    // The rows are owned by the box's list, so the chosen type is remembered by its code.
    const std::string chosen = RowCode(orderTypes, orderTypes->ItemIndex());
    orderTypes->Clear();
    typeRows_.clear();
    if (!ForeignOrderTypes)
        ForeignOrderTypes = std::make_unique<std::vector<void*>>();
    ForeignOrderTypes->clear();
    std::vector<void*> types;
    TExchCate(product).ForEachTrustType(&CollectEntry, &types);
    for (void* entry : types) {
        const TTrustType type(static_cast<records::TTrustTypeData*>(entry));
        if (!type.IsEnabled())
            continue;
        const TFieldRef reference(type.GetFieldRef());
        const std::string code = reference.GetCode().bytes;
        const std::string name = plat::Cp950ToUtf8(reference.GetDisplayName().bytes);
        orderTypes->AddItem(name, NewRow(typeRows_, code, name));
        // A type with a linked field refills the stop type box from that field. Each refill
        // replaces the one before, so the last such type in the list decides what the box offers.
        if (type.GetFieldRef() && reference.GetLinkedFieldId() >= 0)
            FillLinkedFieldEntries(form_.ComboBox305, reference.GetLinkedFieldId());
        ForeignOrderTypes->push_back(entry);
    }
    if (orderTypes->ItemCount() == 0)
        return;
    int index = 0;
    // A remembered code that the new product lacks leaves index 0, the first type. With no types
    // at all the method has already returned and the type handler is not run.
    for (int i = 0; !chosen.empty() && i < orderTypes->ItemCount(); ++i)
        if (RowCode(orderTypes, i) == chosen) {
            index = i;
            break;
        }
    orderTypes->SetItemIndex(index);
    ComboBox304Change(orderTypes);
}

void TForeignFuturesTab::FillLinkedFieldEntries(TComboBox* combo, std::int32_t fieldId)
{
    if (!combo)
        return;
    std::vector<void*> references;
    if (brokerlink::ListFieldReference)
        brokerlink::ListFieldReference(&CollectEntry, &references);
    combo->Clear();
    if (combo == form_.ComboBox305)
        linkedRows_.clear();
    for (void* item : references) {
        const TFieldRef reference(static_cast<records::TFieldRefData*>(item));
        // Entries of other fields are skipped, so a field without references leaves the box empty
        // and nothing selected.
        if (reference.GetFieldId() != fieldId)
            continue;
        const std::string name = plat::Cp950ToUtf8(reference.GetDisplayName().bytes);
        combo->AddItem(name, NewRow(linkedRows_, reference.GetCode().bytes, name));
    }
    if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

void TForeignFuturesTab::ClearOrderLists()
{
    // The three boxes are emptied first and their rows freed last, so no item points at a freed
    // row in between. ForeignOrderTypes goes with them and is made again by FillForeignOrderTypes.
    form_.ComboBox306->Clear();
    form_.ComboBox304->Clear();
    form_.ComboBox305->Clear();
    ForeignOrderTypes.reset();
    methodRows_.clear();
    typeRows_.clear();
    linkedRows_.clear();
}

} // namespace orderpanels
