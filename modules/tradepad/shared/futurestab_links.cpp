// What a linked window's symbol and prepared orders ask of the futures tab: a symbol's contract
// chosen through layout A's or layout B's boxes (night symbols through layout B, under their day
// twin without a night list), and a prepared order's contract, side, quantity, price and close
// position.
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <cstring>
#include <string>

namespace {

// Put in sexc when a day symbol is looked up from a night symbol's code, in place of the night
// symbol's own sub-exchange.
constexpr std::uint16_t kFuturesLinkAnySubExchange = 0xFFFF;

records::SymbolRecord* FuturesLinkFindOrder(records::TSymbolKey key)
{
    // The lookup is a binding that may be unset; null then reads like an unknown symbol, so
    // callers need one check for both.
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

records::TQuoteSymbolRecord* FuturesLinkQuoteOf(const records::TSymbolKey& key)
{
    records::TSymbolKey copy = key;
    return pricelink::FindSymbol ? pricelink::FindSymbol(&copy) : nullptr;
}

// The row chosen when it is another one the box has.
void FuturesLinkSelectIndex(TComboBox* box, int index)
{
    // An index past the last row is ignored, so a row the box lacks leaves the choice unchanged.
    // No change handler is called here; callers run it themselves where they need it.
    if (box->ItemIndex() != index && index < box->ItemCount())
        box->SetItemIndex(index);
}

// The day-session twin of a night-session symbol.
records::SymbolRecord* FuturesLinkDayTwin(const TFuturesTab::TLinkedContract& c)
{
    // The code stays and the exchange becomes 2. Null means no twin was found, and
    // PutLinkedContract stores that null in c.Order.
    records::TSymbolKey key = *c.OrderKey;
    key.exc = 2;
    key.sexc = kFuturesLinkAnySubExchange;
    return FuturesLinkFindOrder(key);
}

// The product of a futures symbol: the order symbol's own, else the one of its code less the
// month part.
records::ProductRecord* FuturesLinkProduct(const TFuturesTab::TLinkedContract& c, std::size_t monthChars)
{
    if (c.Order) {
        if (records::ProductRecord* product = TOrdSym(c.Order).GetAdvSymInfoRecord())
            return product;
        // A quiet request ends here when its order symbol has no product; with no order symbol it
        // still goes on to the lookup by code.
        if (c.Quiet)
            return nullptr;
    }
    if (!brokerlink::FindRelativeInfo)
        return nullptr;
    records::TSymbolKey key{};
    key.exc = c.Key->exc;
    key.sexc = c.Key->sexc;
    // With monthChars 2 a five-character code keeps its first three, with 5 an eight-character
    // code does. A code no longer than monthChars gives an empty product code, as the subtraction
    // would otherwise wrap below zero.
    const std::string_view code = records::FieldView(c.Key->sno);
    records::PutField(key.sno,
                      code.size() > monthChars ? code.substr(0, code.size() - monthChars) : std::string_view());
    return brokerlink::FindRelativeInfo(&key);
}

int FuturesLinkGroupOfSub(std::uint16_t sub)
{
    // Answers row 0 or 1 of ComboBox107B. The night group, row 2, is chosen by the night routes
    // themselves.
    return sub == 2 || sub == 5 ? 0 : 1;
}

} // namespace

// A route sets the kind and group boxes first, then finds the product, then the contract, because
// each list is searched as the earlier steps left it. A false answer does not undo boxes already
// changed. The night routes may replace c.Order by the day twin.
bool TFuturesTab::PutLinkedContract(TLinkedRoute route, TLinkedContract& c)
{
    TFuturesTabLinks& f = form_;
    // Layout B from the product on: group, product, its contracts, the contract.
    const auto layoutB = [&](records::ProductRecord* product, int group) {
        // A group of -1 means the route has already set the group box and run its handler; a quiet
        // request leaves the group as it is.
        if (group >= 0 && !c.Quiet) {
            FuturesLinkSelectIndex(f.ComboBox107B, group);
            ComboBox107BChange(f.ComboBox107B);
        }
        const int productIndex = f.ComboBox102B->IndexOfObject(product);
        if (productIndex < 0)
            return c.Refuse(162, 163);
        f.ComboBox102B->SetItemIndex(productIndex);
        c.FillMonths(static_cast<records::ProductRecord*>(f.ComboBox102B->SelectedObject()), f.ComboBox103);
        // A null order symbol is not searched for, since a row without an object could match it;
        // it is refused like a contract not listed.
        const int contract = c.Order ? f.ComboBox103->IndexOfObject(c.Order) : -1;
        if (contract < 0)
            return c.Refuse(164, 165);
        f.ComboBox103->SetItemIndex(contract);
        c.Activate();
        return true;
    };
    const auto setTags = [&] {
        // PriceTableSource reads this Tag as layout B's symbol, while EntryOrderSymbol reads the
        // one of ComboBox103, which a quiet request leaves alone. Both hold raw pointers, so the
        // symbol record must outlive them.
        f.ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(c.Order));
        if (!c.Quiet)
            f.ComboBox103->SetTag(reinterpret_cast<std::intptr_t>(c.Order));
    };
    const auto tail = [&] {
        c.Taken();
        f.FutPriceEdit->SetText(std::string());
        return true;
    };
    const bool night = f.CfgCover && f.CfgCover->GetShowNightTrade();

    switch (route) {
    case TLinkedRoute::SingleA:
    case TLinkedRoute::SpreadA: {
        const bool spread = route == TLinkedRoute::SpreadA;
        const std::string text = ContractDisplayText(c.Quote, c.Order);
        const int strategy = spread ? 1 : 0;
        auto& kept = spread ? FFutSpreadItems : FFutSingleItems;
        // When the box already shows the wanted kind, or a single is asked for and no kind is
        // chosen yet, ComboBox102's rows are saved to this kind's kept list before the handler
        // runs. Otherwise they belong to the other kind and must not be saved under this one.
        if (f.ComboBox105->ItemIndex() == strategy || (!spread && f.ComboBox105->ItemIndex() < 0)) {
            kept.clear();
            for (int i = 0; i < f.ComboBox102->ItemCount(); ++i)
                kept.emplace_back(f.ComboBox102->ItemText(i), f.ComboBox102->ItemObject(i));
            if (spread)
                ComboBox105Change(f.ComboBox105);
            else
                SwitchFuturesProductGroup();
        } else {
            FuturesLinkSelectIndex(f.ComboBox105, strategy);
            ComboBox105Change(f.ComboBox105);
        }
        int index = f.ComboBox102->IndexOfObject(c.Order);
        // A contract not listed, or a null order symbol, gets a row of its own, so layout A does
        // not refuse it. Activate runs just for such a new row. StartProductRebuild later drops
        // rows with a null object.
        if (index < 0 || !c.Order) {
            c.Activate();
            index = f.ComboBox102->AddItem(text, c.Order);
        }
        f.ComboBox102->SetItemIndex(index);
        // MarginContract, EntryOrderSymbol and PriceTableSource take layout A's contract from this
        // Tag, not from the selected row.
        f.ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(c.Order));
        if (spread)
            FuturesLinkSelectIndex(f.ComboBox105, 1);
        return tail();
    }
    case TLinkedRoute::SingleB: {
        if (f.ComboBox105B->ItemIndex() > 0) {
            f.ComboBox105B->SetItemIndex(0);
            ComboBox105BChangeEx();
        }
        records::ProductRecord* product = FuturesLinkProduct(c, 2);
        if (!product || !layoutB(product, FuturesLinkGroupOfSub(c.Key->sexc)))
            return false;
        setTags();
        return tail();
    }
    case TLinkedRoute::SpreadB: {
        if (f.ComboBox105B->ItemIndex() != 1) {
            FuturesLinkSelectIndex(f.ComboBox105B, 1);
            ComboBox105BChangeEx();
        }
        records::ProductRecord* product = FuturesLinkProduct(c, 5);
        if (!product || !layoutB(product, FuturesLinkGroupOfSub(c.Key->sexc)))
            return false;
        FuturesLinkSelectIndex(f.ComboBox105B, 1);
        setTags();
        return tail();
    }
    case TLinkedRoute::NightSpread: {
        if (f.ComboBox105B->ItemIndex() != 1) {
            FuturesLinkSelectIndex(f.ComboBox105B, 1);
            ComboBox105BChangeEx();
        }
        // With the night setting on, the group is row 2 and the night symbol stays; off, it is row
        // 0 and the day twin takes its place. The handler runs here because layoutB, called with
        // -1, will not run it.
        FuturesLinkSelectIndex(f.ComboBox107B, night ? 2 : 0);
        ComboBox107BChange(f.ComboBox107B);
        // Without a twin c.Order becomes null, and layoutB then cannot find a contract even if the
        // product is found by code.
        if (!night)
            c.Order = FuturesLinkDayTwin(c);
        records::ProductRecord* product = FuturesLinkProduct(c, 5);
        if (!product || !layoutB(product, -1))
            return false;
        FuturesLinkSelectIndex(f.ComboBox105B, 1);
        setTags();
        return tail();
    }
    case TLinkedRoute::NightSingle: {
        const std::uint16_t orderSub = c.Order ? c.Order->Key.sexc : 0;
        FuturesLinkSelectIndex(f.ComboBox105B, orderSub == 2 || orderSub == 6 ? 0 : 1);
        ComboBox105BChangeEx();
        FuturesLinkSelectIndex(f.ComboBox107B, night ? 2 : FuturesLinkGroupOfSub(c.Key->sexc));
        ComboBox107BChange(f.ComboBox107B);
        if (!night)
            c.Order = FuturesLinkDayTwin(c);
        records::ProductRecord* product = FuturesLinkProduct(c, 5);
        // A night single future is shown under the night group, whatever the setting.
        if (!product || !layoutB(product, 2))
            return false;
        setTags();
        return tail();
    }
    }
    return false;
}

void TFuturesTab::FocusQuantityEntry()
{
    form_.FutQtyEdit->setFocus(Qt::OtherFocusReason);
}

void TFuturesTab::ClearContractText()
{
    form_.ComboBox102->SetText(std::string());
}

// The symbol goes both ways: a night symbol may come back as its day twin. The contract is settled
// first, then side, quantity, price and close position; a false answer leaves in place whatever
// was set before it.
bool TFuturesTab::PutLinkedOrder(records::SymbolRecord*& symbol, bool nightSession, std::uint8_t side,
                                 const std::string& quantity, const std::string& price,
                                 const std::function<void(records::TQuoteSymbolRecord* quote)>& activate)
{
    TFuturesTabLinks& f = form_;
    const std::uint16_t sub = symbol->Key.sexc;
    if (!nightSession) {
        // Together with the group choice below, sub-exchange 2 gives kind row 0 and group row 0, 6
        // gives 0 and 1, 5 gives 1 and 0, and any other value 1 and 1.
        const bool single = sub == 2 || sub == 6;
        if (f.FutLayoutB()) {
            orderpanels::SelectListedRow(f.ComboBox105B, single ? 0 : 1);
            ComboBox105BChange(f.ComboBox105B);
            records::ProductRecord* product = TOrdSym(symbol).GetAdvSymInfoRecord();
            if (!product)
                return false;
            orderpanels::SelectListedRow(f.ComboBox107B, sub == 2 || sub == 5 ? 0 : 1);
            ComboBox107BChange(f.ComboBox107B);
            const int productIndex = f.ComboBox102B->IndexOfObject(product);
            if (productIndex < 0)
                return false;
            f.ComboBox102B->SetItemIndex(productIndex);
            ComboBox102BChange(f.ComboBox102B);
            FuturesLinkQuoteOf(symbol->Key);
            const int contract = f.ComboBox103->IndexOfObject(symbol);
            if (contract < 0)
                return false;
            f.ComboBox103->SetItemIndex(contract);
            f.ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(symbol));
            ComboBox103Change(f.ComboBox103);
        } else {
            orderpanels::SelectListedRow(f.ComboBox105, single ? 0 : 1);
            ComboBox105Change(f.ComboBox105);
            records::TQuoteSymbolRecord* quote = FuturesLinkQuoteOf(symbol->Key);
            int index = f.ComboBox102->IndexOfObject(symbol);
            // Layout A adds a contract it does not list, where layout B above answers false.
            if (index < 0)
                index = f.ComboBox102->AddItem(ContractDisplayText(quote, symbol), symbol);
            if (quote)
                activate(quote);
            f.ComboBox102->SetItemIndex(index);
            f.ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        }
    } else {
        // Night futures always go through the second layout's boxes.
        const bool night = f.CfgCover && f.CfgCover->GetShowNightTrade();
        orderpanels::SelectListedRow(f.ComboBox105B, sub == 2 || sub == 6 ? 0 : 1);
        ComboBox105BChange(f.ComboBox105B);
        records::ProductRecord* product = TOrdSym(symbol).GetAdvSymInfoRecord();
        if (!product)
            return false;
        if (night) {
            orderpanels::SelectListedRow(f.ComboBox107B, 2);
            ComboBox107BChange(f.ComboBox107B);
            const int index = f.ComboBox102B->IndexOfObject(product);
            if (index < 0)
                return false;
            f.ComboBox102B->SetItemIndex(index);
        } else {
            orderpanels::SelectListedRow(f.ComboBox107B, sub == 2 || sub == 5 ? 0 : 1);
            ComboBox107BChange(f.ComboBox107B);
            int index = f.ComboBox102B->IndexOfObject(product);
            // The night symbol's own product may be missing from a day group, so the day product
            // is looked up by exchange 2 and the code less its last two characters: five
            // characters become three.
            if (index < 0 && brokerlink::FindRelativeInfo) {
                records::TSymbolKey key{};
                key.exc = 2;
                key.sexc = sub;
                const std::string_view code = records::FieldView(symbol->Key.sno);
                records::PutField(key.sno, code.size() > 2 ? code.substr(0, code.size() - 2) : std::string_view());
                index = f.ComboBox102B->IndexOfObject(brokerlink::FindRelativeInfo(&key));
            }
            if (index >= 0)
                f.ComboBox102B->SetItemIndex(index);
        }
        ComboBox102BChange(f.ComboBox102B);
        FuturesLinkQuoteOf(symbol->Key);
        int contract = f.ComboBox103->IndexOfObject(symbol);
        // Under the night group the night contract itself must be listed. Under a day group its
        // twin is tried, and symbol is changed to it so that the Tag, the condition check at the
        // end and the caller see the day contract.
        if (contract < 0) {
            if (night)
                return false;
            records::TSymbolKey key = symbol->Key;
            key.exc = 2;
            key.sexc = kFuturesLinkAnySubExchange;
            records::SymbolRecord* day = FuturesLinkFindOrder(key);
            if (day)
                symbol = day;
            contract = day ? f.ComboBox103->IndexOfObject(day) : -1;
        }
        if (contract >= 0)
            f.ComboBox103->SetItemIndex(contract);
        f.ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        ComboBox103Change(f.ComboBox103);
    }

    // Any other side value leaves both Side and the buttons as they were.
    if (side == 0 || side == 1) {
        Side = side;
        KVSpeedButton7Click(side == 0 ? f.FutBuyButton : f.FutSellButton);
    }
    f.FutQtyEdit->SetText(quantity);
    f.FutPriceEdit->SetText(price);
    // The row is looked up last, so when there is none the contract, side, quantity and price are
    // already in the form although the answer is false.
    const int close = orderpanels::ClosePositionRow(f.FutOpenCloseBox);
    if (close < 0)
        return false;
    f.FutOpenCloseBox->SetItemIndex(close);
    if (symbol->Key.sexc == 5)
        orderpanels::SelectListedRow(f.FutConditionBox, 0);
    return true;
}

void TFuturesTab::SettleLinkedPrice(bool empty, bool focus)
{
    if (empty)
        form_.FutPriceEdit->SetText(std::string());
    if (focus)
        form_.FutPriceEdit->setFocus(Qt::OtherFocusReason);
}

std::string TFuturesTab::LinkedEntryTrace() const
{
    // The layout callback and both boxes are tested before use, so a trace can be taken from a
    // partly linked form. Each part starts with a space, ready to be appended to a longer line.
    TComboBox* symbol = form_.FutLayoutB && form_.FutLayoutB() ? form_.ComboBox103 : form_.ComboBox102;
    std::string trace;
    if (symbol)
        trace += " symbol " + symbol->Text();
    if (form_.FutPriceEdit)
        trace += " price " + form_.FutPriceEdit->Text();
    return trace;
}
