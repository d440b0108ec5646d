/*
 * Runs the foreign option entry as a chain of boxes, where exchange, product, month and strike
 * each refill the next, and turns the result into an order record. The sender passed down the
 * chain tells a user's choice from a silent refill: only an unbroken chain of matching senders
 * ends in the strike box announcing its contract. The contract, call and put lists and the side
 * index live outside the panel and are reached through pointers, so their owner must outlive it.
 * Order reads the boxes afresh through Draft, which prefers the contract kept in the strike box's
 * Tag.
 */
#include "modules/tradepad/shared/foreignoptionpanel.h"

#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace orderpanels {

namespace {

// Reads the leading number, so "12.5" gives 12.5; a text that does not start with a number counts
// as 0 and sorts ahead of the positive strikes.
double StrikeValue(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end && end != text.c_str() ? value : 0;
}

bool Chosen(const TComboBox* combo)
{
    return combo && combo->ItemIndex() >= 0;
}

// The order conditions of the panel at set-up, row i admitted by bit i of the set-up's filter.
const TOpenCloseRow ConditionRows[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};

// Callback for the ForEach calls on a category; list must be a std::vector<void*>, as the cast is
// unchecked.
void CollectEntry(void* entry, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(entry);
}

// Keeps an earlier choice by its text over a refill. An empty text is not searched for, so it
// cannot match a blank item, and an empty box is left without a selection.
void SelectTextOrFirst(TComboBox* combo, const std::string& text)
{
    if (combo->ItemCount() == 0)
        return;
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    combo->SetItemIndex(index >= 0 ? index : 0);
}

records::TExchCateData* SelectedCategory(const TComboBox* combo)
{
    return combo->ItemIndex() >= 0 ? static_cast<records::TExchCateData*>(combo->SelectedObject()) : nullptr;
}

} // namespace

// Enough for Draft, OrderPrice and Order, which read only the controls. The fill and change
// methods use the lists and services and need the other constructor.
TForeignOptionPanel::TForeignOptionPanel(const TForeignOptionControls& controls) : controls_(controls) { }

TForeignOptionPanel::TForeignOptionPanel(const TForeignOptionControls& controls, const TForeignOptionLists& lists,
                                         TForeignOptionServices* services)
    : controls_(controls), lists_(lists), services_(services)
{
}

TForeignOptionDraft TForeignOptionPanel::Draft() const
{
    TForeignOptionDraft draft;
    if (controls_.Product) {
        draft.Product = static_cast<records::TExchCateData*>(controls_.Product->SelectedObject());
        draft.PriceSymbol = reinterpret_cast<records::SymbolRecord*>(controls_.Product->Tag());
    }
    // The Tag comes first because StrikeChanged keeps the taken contract there; the selected
    // item's object is used only while the Tag is null.
    if (controls_.Strike)
        draft.Contract = controls_.Strike->Tag()
            ? reinterpret_cast<records::SymbolRecord*>(controls_.Strike->Tag())
            : static_cast<records::SymbolRecord*>(controls_.Strike->SelectedObject());
    draft.MethodChosen = Chosen(controls_.Method);
    if (draft.MethodChosen) {
        const TOrderType orderType(static_cast<records::TOrderTypeData*>(controls_.Method->SelectedObject()));
        draft.Method = TFieldRef(orderType.GetFieldRef()).GetCode().bytes;
    }
    draft.ConditionChosen = Chosen(controls_.Condition);
    if (draft.ConditionChosen) {
        const TTrustType trustType(static_cast<records::TTrustTypeData*>(controls_.Condition->SelectedObject()));
        draft.Condition = TFieldRef(trustType.GetFieldRef()).GetCode().bytes;
    }
    return draft;
}

// The buttons are numbered 0 buy call, 1 buy put, 2 sell call and 3 sell put, so the even ones
// list calls and the odd ones puts. Any other index, such as -1 for no button, lists nothing.
TForeignOptionSide TForeignOptionPanel::SideOf(int sideButton)
{
    if (sideButton == 0 || sideButton == 2)
        return TForeignOptionSide::Calls;
    if (sideButton == 1 || sideButton == 3)
        return TForeignOptionSide::Puts;
    return TForeignOptionSide::None;
}

void TForeignOptionPanel::OrderStrikes(std::vector<std::pair<std::string, void*>>& strikes)
{
    // Sorted by value, as text order would put "10" before "9.5". The stable sort keeps strikes of
    // equal value in the order they were listed.
    std::stable_sort(strikes.begin(), strikes.end(),
                     [](const auto& a, const auto& b) { return StrikeValue(a.first) < StrikeValue(b.first); });
}

bool TForeignOptionPanel::Online() const
{
    return services_ && services_->OnLine();
}

// The row with the empty code ends the loop, so a further condition goes before it and its
// position is its filter bit. The items point into the static table, which outlives the box.
void TForeignOptionPanel::FillConditions()
{
    TComboBox* conditions = controls_.Condition;
    conditions->Clear();
    for (int bit = 0; ConditionRows[bit].Code[0] != '\0'; ++bit)
        if (services_->ConditionAdmitted(bit))
            conditions->AddItem(ConditionRows[bit].Name, const_cast<TOpenCloseRow*>(&ConditionRows[bit]));
    if (conditions->ItemCount() > 0)
        conditions->SetItemIndex(0);
}

void TForeignOptionPanel::FillExchanges()
{
    TComboBox* exchanges = controls_.Exchange;
    exchanges->Clear();
    if (const std::vector<void*>* categories = services_->Categories())
        for (void* item : *categories) {
            const TExchCate category(static_cast<records::TExchCateData*>(item));
            // Only enabled top-level categories whose class text contains "NAT-OPT" become
            // exchanges; the product categories are left for ExchangeChanged.
            if (category.GetKind() == 0 || !category.IsTopLevel() ||
                category.GetClassText().bytes.find("NAT-OPT") == std::string::npos)
                continue;
            exchanges->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), item);
        }
    if (exchanges->ItemCount() > 0)
        exchanges->SetItemIndex(0);
    // The null sender refills every box below without announcing a contract, as nobody has chosen
    // one yet.
    ExchangeChanged(nullptr);
}

void TForeignOptionPanel::ExchangeChanged(TComponent* sender)
{
    TComboBox* products = controls_.Product;
    products->Clear();
    const std::vector<void*>* categories = services_->Categories();
    if (controls_.Exchange->ItemIndex() >= 0 && categories) {
        const TExchCate exchange(static_cast<records::TExchCateData*>(controls_.Exchange->SelectedObject()));
        for (void* item : *categories) {
            const TExchCate category(static_cast<records::TExchCateData*>(item));
            // A product belongs to the exchange whose id it shares; the top-level test keeps the
            // exchange's own category out of its product list.
            if (category.GetKind() == 0 || category.IsTopLevel() || category.GetId() != exchange.GetId())
                continue;
            products->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), item);
        }
    }
    if (products->ItemCount() > 0)
        products->SetItemIndex(0);
    // The sender is passed on as the next box only when it was this box, so a silent refill stays
    // silent down to the strike.
    ProductChanged(sender && sender == controls_.Exchange ? products : nullptr);
}

void TForeignOptionPanel::ProductChanged(TComponent* sender)
{
    TComboBox* months = controls_.Month;
    lists_.Contracts->clear();
    // Read before the box is cleared, so that the same month can be chosen again under the new
    // product.
    const std::string month = months->Text();
    months->Clear();
    records::TExchCateData* product = SelectedCategory(controls_.Product);
    records::TExchCateData* exchange = SelectedCategory(controls_.Exchange);
    if (product) {
        std::vector<std::string> texts;
        services_->ListContracts(product, *lists_.Contracts, texts);
        for (const std::string& text : texts)
            months->AddItem(text);
    }
    SelectTextOrFirst(months, month);
    // Runs without a product too: the contract list is empty then, and the calls, puts and strikes
    // left from the former product are emptied with it.
    MonthChanged(sender && sender == controls_.Product ? months : nullptr);

    // The product's own methods and conditions, else its exchange's; the chosen text is kept.
    const auto fill = [&](TComboBox* combo, bool trustTypes) {
        const std::string kept = combo->Text();
        combo->Clear();
        std::vector<void*> entries;
        if (product)
            trustTypes ? TExchCate(product).ForEachTrustType(&CollectEntry, &entries)
                       : TExchCate(product).ForEachOrderType(&CollectEntry, &entries);
        // The exchange's entries step in only when the product has none at all. A product whose
        // entries are all disabled is not replaced by its exchange, and its box stays empty.
        if (entries.empty() && exchange)
            trustTypes ? TExchCate(exchange).ForEachTrustType(&CollectEntry, &entries)
                       : TExchCate(exchange).ForEachOrderType(&CollectEntry, &entries);
        for (void* entry : entries) {
            const bool enabled = trustTypes ? TTrustType(static_cast<records::TTrustTypeData*>(entry)).IsEnabled()
                                            : TOrderType(static_cast<records::TOrderTypeData*>(entry)).IsEnabled();
            records::TFieldRefData* reference = trustTypes
                ? TTrustType(static_cast<records::TTrustTypeData*>(entry)).GetFieldRef()
                : TOrderType(static_cast<records::TOrderTypeData*>(entry)).GetFieldRef();
            if (enabled)
                combo->AddItem(plat::Cp950ToUtf8(TFieldRef(reference).GetDisplayName().bytes), entry);
        }
        SelectTextOrFirst(combo, kept);
    };
    // With neither a product nor an exchange chosen, the method and condition boxes keep their
    // items.
    if (product || exchange) {
        fill(controls_.Method, false);
        fill(controls_.Condition, true);
    }
}

void TForeignOptionPanel::MonthChanged(TComponent* sender)
{
    lists_.Calls->clear();
    lists_.Puts->clear();
    const std::string month = controls_.Month->Text();
    for (void* item : *lists_.Contracts) {
        auto* contract = static_cast<records::SymbolRecord*>(item);
        const TOrdSym symbol(contract);
        // The month is converted before comparing because the box holds UTF-8 text while the
        // record's text is in code page 950.
        if (plat::Cp950ToUtf8(symbol.GetContractMonthText().bytes) != month)
            continue;
        // Side 1 is a call and 2 a put; a contract with any other side goes into neither list and
        // can never be offered as a strike.
        if (symbol.GetSide() == 1)
            lists_.Calls->push_back(contract);
        else if (symbol.GetSide() == 2)
            lists_.Puts->push_back(contract);
    }
    FillStrikes(sender && sender == controls_.Month);
}

// Lists the strikes of the pressed button's kind. With centre, after a month the user chose, the
// middle strike is taken and announced; otherwise the former strike is kept by its text and
// nothing is announced.
void TForeignOptionPanel::FillStrikes(bool centre)
{
    TComboBox* strikeList = controls_.Strike;
    const std::string kept = strikeList->Text();
    strikeList->Clear();
    const TForeignOptionSide listed = SideOf(*lists_.SideIndex);
    if (listed == TForeignOptionSide::None)
        return;
    const std::vector<void*>& side = listed == TForeignOptionSide::Calls ? *lists_.Calls : *lists_.Puts;
    std::vector<std::pair<std::string, void*>> strikes;
    for (void* item : side)
        strikes.emplace_back(
            plat::Cp950ToUtf8(TOrdSym(static_cast<records::SymbolRecord*>(item)).GetStrikeText().bytes), item);
    OrderStrikes(strikes);
    for (const auto& [text, item] : strikes)
        strikeList->AddItem(text, item);
    if (centre) {
        if (strikeList->ItemCount() > 0)
            strikeList->SetItemIndex(strikeList->ItemCount() / 2);
        StrikeChanged(strikeList);
    } else {
        // A strike that is no longer listed leaves the box without a selection, rather than moving
        // the order to another strike unasked.
        strikeList->SetItemIndex(kept.empty() ? -1 : strikeList->IndexOf(kept));
        StrikeChanged(nullptr);
    }
}

void TForeignOptionPanel::StrikeChanged(TComponent* sender)
{
    TComboBox* strikes = controls_.Strike;
    auto* contract =
        strikes->ItemIndex() >= 0 ? static_cast<records::SymbolRecord*>(strikes->SelectedObject()) : nullptr;
    // Draft reads this Tag, so it has to follow every change of selection; with no row selected it
    // becomes null.
    strikes->SetTag(reinterpret_cast<std::intptr_t>(contract));
    services_->StrikeTaken();
    // ContractChosen can receive null here, since FillStrikes passes the box as sender even when
    // the list came out empty.
    if (sender && sender == strikes)
        services_->ContractChosen(contract);
}

void TForeignOptionPanel::PriceChanged()
{
    if (Online())
        services_->MarketPriceCondition(controls_.Price, controls_.Condition);
}

void TForeignOptionPanel::SideClicked(TComponent* sender)
{
    if (!Online() || controls_.Product->ItemIndex() < 0)
        return;
    // A sender that is not a TBitBtn changes neither the index nor the strikes; the panel is only
    // painted again for the side already held.
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        *lists_.SideIndex = static_cast<std::int32_t>(button->Tag());
        if (*lists_.SideIndex >= 0 && *lists_.SideIndex <= 3)
            services_->ShowPressedSide(*lists_.SideIndex);
        // Changing between calls and puts keeps the strike by its text, so a chosen "100" call
        // becomes the "100" put when that is listed.
        FillStrikes(false);
    }
    // Buttons 0 and 1 are buys and paint side 0; 2 and 3 are sells and paint side 1.
    services_->PaintSide(*lists_.SideIndex <= 1 ? 0 : 1);
}

// Brings the boxes to a handed-over contract by finding its categories and then running the change
// steps in the user's order. Until the exchange is found in its box nothing is touched; a later
// miss returns with the boxes already moved that far.
void TForeignOptionPanel::SelectContract(records::SymbolRecord* contract, std::int32_t side, bool swapSides)
{
    const std::vector<void*>* categories = services_ ? services_->Categories() : nullptr;
    if (!contract || !categories)
        return;
    const TOrdSym symbol(contract);
    // The bars make it a whole-code match: "|AB|" is not found in a member key holding only
    // "|ABC|".
    const std::string wanted = "|" + symbol.GetCommodityCode().bytes + "|";
    records::TExchCateData* product = nullptr;
    for (void* item : *categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() != 0 && !category.IsTopLevel() && category.GetProductType() == "OPT" &&
            category.GetExchange() == static_cast<std::int16_t>(contract->Key.exc) &&
            category.GetMemberKey().bytes.find(wanted) != std::string::npos) {
            product = static_cast<records::TExchCateData*>(item);
            break;
        }
    }
    if (!product)
        return;
    const std::int32_t id = TExchCate(product).GetId();
    records::TExchCateData* exchange = nullptr;
    for (void* item : *categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() != 0 && category.IsTopLevel() && category.GetId() == id) {
            exchange = static_cast<records::TExchCateData*>(item);
            break;
        }
    }
    if (!exchange)
        return;
    int index = controls_.Exchange->IndexOfObject(exchange);
    if (index < 0)
        return;
    controls_.Exchange->SetItemIndex(index);
    // Each change is given its own box as sender, as if the user had chosen it, so a middle strike
    // may be announced on the way before the wanted one is selected below.
    ExchangeChanged(controls_.Exchange);
    index = controls_.Product->IndexOfObject(product);
    if (index < 0)
        return;
    controls_.Product->SetItemIndex(index);
    ProductChanged(controls_.Product);
    index = controls_.Month->IndexOf(plat::Cp950ToUtf8(records::FieldText(contract->ContractMonth).bytes));
    if (index < 0)
        return;
    controls_.Month->SetItemIndex(index);
    MonthChanged(controls_.Month);
    // Only a real side is turned round, 0 to 1 and 1 to 0; a value that means no side passes
    // through.
    if (swapSides && (side == 0 || side == 1))
        side = 1 - side;
    // A side asked for, else the side of the button pressed last: its call or put button.
    const bool sell = side == 1 || (side != 0 && (*lists_.SideIndex == 2 || *lists_.SideIndex == 3));
    const bool known = side == 0 || side == 1 || (*lists_.SideIndex >= 0 && *lists_.SideIndex <= 3);
    // Sell adds 2 and a put adds 1, so a sell put takes button 3. With no side given and button 3
    // pressed last, a call contract takes button 2: the sell is kept and the kind follows the
    // contract.
    TBitBtn* button = known ? controls_.Sides[(sell ? 2 : 0) + (symbol.GetSide() == 1 ? 0 : 1)] : nullptr;
    if (!button)
        return;
    // Must come before the strike lookup, because the click refills the strike box with the calls
    // or puts the contract belongs to.
    SideClicked(button);
    index = controls_.Strike->IndexOf(plat::Cp950ToUtf8(symbol.GetStrikeText().bytes));
    if (index >= 0) {
        controls_.Strike->SetItemIndex(index);
        StrikeChanged(controls_.Strike);
    }
}

bool TForeignOptionPanel::OrderPrice(const TForeignOptionDraft& draft, TOrderPrice& price) const
{
    // Uses the symbol in the product box's Tag, which Draft keeps apart from the strike's
    // contract.
    return DerivativePrice(draft.PriceSymbol, 'S', false, controls_.Price, price);
}

// Fills the record step by step and stops at the first entry refused, so r may be partly written
// after false and counts as an order only after true.
bool TForeignOptionPanel::Order(TComposeWindow& window, const TDerivativeOrderInputs& inputs,
                                records::TOrderInfoRecord& r) const
{
    const TForeignOptionDraft entries = Draft();
    if (!entries.Product)
        return false;
    Put(window, r.ProductClass, "S", kFieldMarket);
    std::string side;
    std::string quantity;
    if (!PutDerivativeHead(window, inputs, true, r, side, quantity))
        return false;
    TOrderPrice price;
    if (!OrderPrice(entries, price) || !Put(window, r.Price, price.Code, kFieldPrice) ||
        !Put(window, r.PriceType, price.PriceType, kFieldPriceType))
        return false;
    if (!entries.MethodAndConditionChosen())
        return false;
    // The quantity is the text PutDerivativeHead handed back, written a second time into its copy
    // field.
    if (!Put(window, r.TradeType, entries.Method, kFieldTradeType) ||
        !Put(window, r.TimeInForce, entries.Condition, kFieldTimeInForce) ||
        !Put(window, r.QuantityCopy, quantity, kFieldQuantity))
        return false;
    Put(window, r.OptionMark, "O", kFieldMarket);
    r.SecondLeg[0] = '\0';
    r.Attribute[0] = '\0';
    r.OrderSymbol = entries.Contract;
    return true;
}

} // namespace orderpanels
