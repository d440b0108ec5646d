// A symbol put into the panel of its product tab: found by its exchange, sub-exchange and the
// futures layout in use in one table of routes, each route selecting (or adding) the product,
// contract, month and strike in its panel's boxes, registering the quote with the order data
// store, clearing the price, choosing the focus and telling the owner window the new caption.
#include "modules/tradepad/orderformlinks.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/shared/stocktab.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::uint16_t kAnySubExchange = 0xFFFF;

// What one fill works on; the routes read and write it.
struct TFillContext {
    records::TQuoteSymbolRecord* quote = nullptr;
    records::SymbolRecord* order = nullptr;
    const TSyncOrderHint* block = nullptr;
    records::TSymbolKey key{}; // the symbol's key, sub-exchange as it came
    records::TSymbolKey orderKey{}; // the key with sub-exchange "any", as the order side looks it up
    bool fromOrder = false; // FillPanelFromOrderSymbol: silent failures, focus at once
    // The quote symbol the form had when a symbol from another window began to apply.
    records::TQuoteSymbolRecord* previousQuote = nullptr;
    QWidget* focus = nullptr;
};

using TRoute = bool (*)(TOrderFormLinksForm& f, TFillContext& c);

std::string Utf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

records::SymbolRecord* FindOrder(records::TSymbolKey key)
{
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

records::TQuoteSymbolRecord* FindQuote(records::TSymbolKey key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

// The day-session twin of a night-session symbol.
records::SymbolRecord* DayTwin(const TFillContext& c)
{
    records::TSymbolKey key = c.orderKey;
    key.exc = 2;
    key.sexc = kAnySubExchange;
    return FindOrder(key);
}

void Activate(TOrderFormLinksForm& f, records::TQuoteSymbolRecord* quote)
{
    if (quote && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&f.CurrentQuoteSymbol, quote, 0);
}

TTabSheetes* SheetOf(TOrderFormLinksForm& f, int page)
{
    TTabSheetes* const sheets[] = {f.TabSheet1, f.TabSheet5, f.TabSheet2, f.TabSheet3,
                                   f.TabSheet4, f.TabSheet6, f.TabSheet7};
    return page >= 0 && page < 7 ? sheets[page] : nullptr;
}

// A plain OK box of the form's texts (a fill from an order symbol fails silently).
bool Refuse(TOrderFormLinksForm& f, const TFillContext& c, int text, int caption)
{
    if (!c.fromOrder)
        MessageBox(Application ? Application->Handle() : HWND(0), f.LanguageText(text).c_str(),
                   f.LanguageText(caption).c_str(), MB_OK | MB_TOPMOST);
    return false;
}

void SelectIndex(TComboBox* box, int index)
{
    if (box->ItemIndex() != index && index < box->ItemCount())
        box->SetItemIndex(index);
}

// "code name" of a stock: from the order symbol when there is one, else from the quote.
std::string StockText(const TFillContext& c)
{
    if (c.order) {
        const TOrdSym order(c.order);
        return Utf8(orderpanels::SymbolDisplayText(records::FieldText(c.order->Key.sno).bytes, order.GetName().bytes));
    }
    TSymbol quote(c.quote);
    return Utf8(orderpanels::SymbolDisplayText(records::FieldText(c.key.sno).bytes, quote.GetText(fields::NAME).bytes));
}

// The item of a symbol box holding the order symbol; added (registered first) when absent.
int FindOrAdd(TOrderFormLinksForm& f, TFillContext& c, TComboBox* box, const std::string& text)
{
    int index = box->IndexOfObject(c.order);
    if (index < 0 || !c.order) {
        Activate(f, c.quote);
        index = box->AddItem(text, c.order);
    }
    return index;
}

// The product of a futures symbol: the order symbol's own, else the one of its code less the
// month part.
records::ProductRecord* FuturesProduct(const TFillContext& c, std::size_t monthChars)
{
    if (c.order) {
        if (records::ProductRecord* product = TOrdSym(c.order).GetAdvSymInfoRecord())
            return product;
        if (c.fromOrder)
            return nullptr;
    }
    if (!brokerlink::FindRelativeInfo)
        return nullptr;
    records::TSymbolKey key{};
    key.exc = c.key.exc;
    key.sexc = c.key.sexc;
    const std::string_view code = records::FieldView(c.key.sno);
    records::PutField(key.sno,
                      code.size() > monthChars ? code.substr(0, code.size() - monthChars) : std::string_view());
    return brokerlink::FindRelativeInfo(&key);
}

void FocusIf(TFillContext& c, bool shown, QWidget* target)
{
    if (shown)
        c.focus = target;
}

bool FuturesTail(TOrderFormLinksForm& f, TFillContext& c)
{
    if (!c.fromOrder || c.quote)
        f.CurrentQuoteSymbol = c.quote;
    f.FutureSymbolApplied() = true;
    f.FutPriceEdit->SetText(std::string());
    FocusIf(c, f.FutPanel->Enabled() && f.Window->Visible(), f.FutQtyEdit);
    f.NotifyOwnerCaption(2);
    return true;
}

// Layout B from the product on: group, product, its contracts, the contract.
bool FuturesLayoutB(TOrderFormLinksForm& f, TFillContext& c, records::ProductRecord* product, int group)
{
    if (group >= 0 && !c.fromOrder) {
        SelectIndex(f.ComboBox107B, group);
        f.FFuturesTab->ComboBox107BChange(f.ComboBox107B);
    }
    const int productIndex = f.ComboBox102B->IndexOfObject(product);
    if (productIndex < 0)
        return Refuse(f, c, 162, 163);
    f.ComboBox102B->SetItemIndex(productIndex);
    f.FillContractMonths(static_cast<records::ProductRecord*>(f.ComboBox102B->SelectedObject()), f.ComboBox103, true);
    const int contract = c.order ? f.ComboBox103->IndexOfObject(c.order) : -1;
    if (contract < 0)
        return Refuse(f, c, 164, 165);
    f.ComboBox103->SetItemIndex(contract);
    Activate(f, c.quote);
    return true;
}

void SetTags(TOrderFormLinksForm& f, const TFillContext& c, bool contractBox)
{
    f.ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(c.order));
    if (contractBox && !c.fromOrder)
        f.ComboBox103->SetTag(reinterpret_cast<std::intptr_t>(c.order));
}

// ---- the routes ----

bool FillNothing(TOrderFormLinksForm&, TFillContext&)
{
    return true;
}

bool FillRefused(TOrderFormLinksForm&, TFillContext&)
{
    return false;
}

bool FillEmergingStock(TOrderFormLinksForm& f, TFillContext& c)
{
    const std::string text = StockText(c);
    const int index = FindOrAdd(f, c, f.cbbName1, text);
    f.CurrentQuoteSymbol = c.quote;
    f.cbbName1->SetTag(reinterpret_cast<std::intptr_t>(c.order));
    f.cbbName1->SetItemIndex(index);
    f.cbbName1->SetText(text);
    if (brokerlink::QueryOrderSymbol)
        brokerlink::QueryOrderSymbol(reinterpret_cast<records::SymbolRecord*>(&c.orderKey));
    f.FTexts->RefreshEmergingHint(false);
    if (f.PanelNtcStk->Enabled() && f.Window->Visible()) {
        f.SkipSymbolExit() = true;
        c.focus = f.edtUnit1;
    }
    f.NotifyOwnerCaption(1);
    return true;
}

bool FillStock(TOrderFormLinksForm& f, TFillContext& c)
{
    if (c.block && !c.fromOrder) {
        // The session letter of the request picks the board-lot or the odd-lot tab.
        const char letter = static_cast<char>(c.block->Reserved & 0xFF);
        const int page = (letter == 'C' || letter == 'F') ? 0 : (letter == 'D' || letter == 'L') ? 6 : -1;
        if (page >= 0 && f.ActivePageNumber() != page) {
            f.PageControl1->SetActivePage(SheetOf(f, page));
            f.PageControl1Change(f.PageControl1);
        }
    }
    const std::string text = StockText(c);
    const int index = FindOrAdd(f, c, f.ComboBox004, text);
    if (!c.fromOrder || c.quote)
        f.CurrentQuoteSymbol = c.quote;
    f.ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(c.order));
    f.ComboBox004->SetItemIndex(index);
    f.ComboBox004->SetText(text);
    f.ComboBox004Change(f.ComboBox004);
    if (c.fromOrder) {
        f.Edit002->SetText(std::string());
        FocusIf(c, f.PanelStock->Enabled(), f.Edit001);
    } else {
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(reinterpret_cast<records::SymbolRecord*>(&c.orderKey));
        f.FTexts->StockHints.RefreshStockHint(f.FStockTab->StockHintFlag);
        FocusIf(c, f.PanelStock->Enabled() && f.Window->Visible() && f.CfgCover && f.CfgCover->GetHintType() != 4,
                f.Edit001);
    }
    f.SkipSymbolExit() = false;
    f.NotifyOwnerCaption(0);
    return true;
}

bool FillFutureA(TOrderFormLinksForm& f, TFillContext& c, bool spread)
{
    const std::string text = TFuturesTab::ContractDisplayText(c.quote, c.order);
    const int strategy = spread ? 1 : 0;
    auto& kept = spread ? f.FFuturesTab->FFutSpreadItems : f.FFuturesTab->FFutSingleItems;
    if (f.ComboBox105->ItemIndex() == strategy || (!spread && f.ComboBox105->ItemIndex() < 0)) {
        kept.clear();
        for (int i = 0; i < f.ComboBox102->ItemCount(); ++i)
            kept.emplace_back(f.ComboBox102->ItemText(i), f.ComboBox102->ItemObject(i));
        if (spread)
            f.FFuturesTab->ComboBox105Change(f.ComboBox105);
        else
            f.FFuturesTab->SwitchFuturesProductGroup();
    } else {
        SelectIndex(f.ComboBox105, strategy);
        f.FFuturesTab->ComboBox105Change(f.ComboBox105);
    }
    const int index = FindOrAdd(f, c, f.ComboBox102, text);
    f.ComboBox102->SetItemIndex(index);
    f.ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(c.order));
    if (spread)
        SelectIndex(f.ComboBox105, 1);
    return FuturesTail(f, c);
}

bool FillFutureSingleA(TOrderFormLinksForm& f, TFillContext& c)
{
    return FillFutureA(f, c, false);
}

bool FillFutureSpreadA(TOrderFormLinksForm& f, TFillContext& c)
{
    return FillFutureA(f, c, true);
}

int GroupOfSub(std::uint16_t sub)
{
    return sub == 2 || sub == 5 ? 0 : 1;
}

bool FillFutureSingleB(TOrderFormLinksForm& f, TFillContext& c)
{
    if (f.ComboBox105B->ItemIndex() > 0) {
        f.ComboBox105B->SetItemIndex(0);
        f.FFuturesTab->ComboBox105BChangeEx();
    }
    records::ProductRecord* product = FuturesProduct(c, 2);
    if (!product)
        return false;
    if (!FuturesLayoutB(f, c, product, GroupOfSub(c.key.sexc)))
        return false;
    SetTags(f, c, true);
    return FuturesTail(f, c);
}

bool FillFutureSpreadB(TOrderFormLinksForm& f, TFillContext& c)
{
    if (f.ComboBox105B->ItemIndex() != 1) {
        SelectIndex(f.ComboBox105B, 1);
        f.FFuturesTab->ComboBox105BChangeEx();
    }
    records::ProductRecord* product = FuturesProduct(c, 5);
    if (!product)
        return false;
    if (!FuturesLayoutB(f, c, product, GroupOfSub(c.key.sexc)))
        return false;
    SelectIndex(f.ComboBox105B, 1);
    SetTags(f, c, true);
    return FuturesTail(f, c);
}

// The option boxes from the chosen product on: side, month, strike.
bool OptionFromProduct(TOrderFormLinksForm& f, TFillContext& c, records::SymbolRecord* strikeSymbol)
{
    f.FOptionTab->ComboBox200Change(f.ComboBox200);
    if (!c.fromOrder) {
        // The month letter tells a call (A to L) from a put (M to X); the panel keeps its buy or
        // sell half.
        const std::string_view code = records::FieldView(c.key.sno);
        const char letter = code.size() >= 2 ? code[code.size() - 2] : 0;
        const bool put = letter >= 'M' && letter <= 'X';
        const bool sell = f.FOptionTab->Side == 2 || f.FOptionTab->Side == 3;
        TBitBtn* const sides[] = {f.SpeedButton16, f.SpeedButton17, f.SpeedButton18, f.SpeedButton19};
        f.FOptionTab->SpeedButton17Click(sides[(sell ? 2 : 0) + (put ? 1 : 0)]);
    }
    std::string month;
    if (c.quote)
        month = Utf8(TSymbol(c.quote).GetText(fields::SETMON).bytes);
    else if (c.order)
        month = Utf8(TOrdSym(c.order).GetContractMonthText().bytes);
    const int monthIndex = f.ComboBox212->IndexOf(month);
    if (monthIndex < 0 && !c.fromOrder)
        return Refuse(f, c, 164, 165);
    if (monthIndex >= 0)
        f.ComboBox212->SetItemIndex(monthIndex);
    f.ComboBox212Change(f.ComboBox212);
    const std::string strike = strikeSymbol ? Utf8(TOrdSym(strikeSymbol).GetStrikeText().bytes) : std::string();
    const int strikeIndex = f.ComboBox213->IndexOf(strike);
    if (strikeIndex < 0 && !c.fromOrder)
        return Refuse(f, c, 166, 167);
    if (strikeIndex >= 0)
        f.ComboBox213->SetItemIndex(strikeIndex);
    if (!c.fromOrder || c.quote)
        f.CurrentQuoteSymbol = c.quote;
    f.Edit202->SetText(std::string());
    FocusIf(c, f.Window->Visible() && f.PanelOption->Enabled(), f.Edit201);
    f.NotifyOwnerCaption(3);
    return true;
}

bool FillOption(TOrderFormLinksForm& f, TFillContext& c)
{
    records::ProductRecord* product = c.order ? TOrdSym(c.order).GetAdvSymInfoRecord() : nullptr;
    if (!product)
        return false;
    int index = f.ComboBox200->IndexOfObject(product);
    if (index < 0) {
        Activate(f, c.quote);
        index = f.ComboBox200->AddItem(Utf8(TAdvSymInfo(product).GetName().bytes), product);
    }
    f.ComboBox200->SetItemIndex(index);
    return OptionFromProduct(f, c, c.order);
}

bool FillNightOption(TOrderFormLinksForm& f, TFillContext& c)
{
    SelectIndex(f.ComboBox299, f.CfgCover && f.CfgCover->GetShowNightTrade() ? 2 : 0);
    f.FOptionTab->FillOptionProductGroups();
    records::SymbolRecord* day = DayTwin(c);
    records::ProductRecord* product = day ? TOrdSym(day).GetAdvSymInfoRecord() : nullptr;
    const int index = product ? f.ComboBox200->IndexOfObject(product) : -1;
    if (index < 0)
        return Refuse(f, c, 162, 163); // a night product is never added of its own
    f.ComboBox200->SetItemIndex(index);
    return OptionFromProduct(f, c, c.order);
}

bool FillNightSpread(TOrderFormLinksForm& f, TFillContext& c)
{
    const bool night = f.CfgCover && f.CfgCover->GetShowNightTrade();
    if (f.ComboBox105B->ItemIndex() != 1) {
        SelectIndex(f.ComboBox105B, 1);
        f.FFuturesTab->ComboBox105BChangeEx();
    }
    SelectIndex(f.ComboBox107B, night ? 2 : 0);
    f.FFuturesTab->ComboBox107BChange(f.ComboBox107B);
    if (!night)
        c.order = DayTwin(c);
    records::ProductRecord* product = FuturesProduct(c, 5);
    if (!product)
        return false;
    if (!FuturesLayoutB(f, c, product, -1))
        return false;
    SelectIndex(f.ComboBox105B, 1);
    SetTags(f, c, true);
    return FuturesTail(f, c);
}

bool FillNightFuture(TOrderFormLinksForm& f, TFillContext& c)
{
    const bool night = f.CfgCover && f.CfgCover->GetShowNightTrade();
    const std::uint16_t orderSub = c.order ? c.order->Key.sexc : 0;
    SelectIndex(f.ComboBox105B, orderSub == 2 || orderSub == 6 ? 0 : 1);
    f.FFuturesTab->ComboBox105BChangeEx();
    SelectIndex(f.ComboBox107B, night ? 2 : GroupOfSub(c.key.sexc));
    f.FFuturesTab->ComboBox107BChange(f.ComboBox107B);
    if (!night)
        c.order = DayTwin(c);
    records::ProductRecord* product = FuturesProduct(c, 5);
    if (!product)
        return false;
    // A night single future is shown under the night group, whatever the setting.
    if (!FuturesLayoutB(f, c, product, 2))
        return false;
    SetTags(f, c, true);
    return FuturesTail(f, c);
}

bool FillForeignFuture(TOrderFormLinksForm& f, TFillContext& c)
{
    records::TExchCateData* top = c.order && f.FForeignFuturesTab->ExchangeCategories
        ? f.FindTopCategoryOfSymbol(c.order, *f.FForeignFuturesTab->ExchangeCategories)
        : nullptr;
    const int exchangeIndex = top ? f.ComboBox300->IndexOfObject(top) : -1;
    SelectIndex(f.ComboBox300, exchangeIndex < 0 ? 0 : exchangeIndex);
    f.FForeignFuturesTab->ComboBox300Change(f.ComboBox300);
    const int contract = c.order ? f.ComboBox303->IndexOfObject(c.order) : -1;
    bool selected = contract >= 0;
    if (selected)
        f.ComboBox303->SetItemIndex(contract);
    else
        selected =
            c.order && f.FForeignFuturesTab->SelectForeignContract(c.key.exc, c.order, f.ComboBox303, f.ComboBox302);
    if (!selected) {
        std::string quantity = "1";
        if (!c.fromOrder && f.BookKeepLink) {
            char* end = nullptr;
            const std::string value = f.BookKeepLink->GetOrderSetupValues(0, "S");
            const long number = std::strtol(value.c_str(), &end, 10);
            if (!value.empty() && end && *end == 0)
                quantity = std::to_string(number);
        }
        f.Edit301->SetText(quantity);
        f.Edit303->SetText(std::string());
        f.Edit304->SetText(std::string());
        if (!c.fromOrder) {
            // The form stays on the symbol it had before this one came.
            f.CurrentQuoteSymbol = c.previousQuote;
            records::SymbolRecord* previous = nullptr;
            if (c.previousQuote) {
                records::TSymbolKey key = TSymbol(c.previousQuote).GetKey();
                key.sexc = kAnySubExchange;
                previous = FindOrder(key);
            }
            f.ComboBox300->SetTag(reinterpret_cast<std::intptr_t>(previous));
            f.ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(previous));
        }
        return false;
    }
    Activate(f, c.quote);
    f.ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(c.order));
    f.Edit304->SetText(std::string());
    if (c.fromOrder && c.quote)
        f.CurrentQuoteSymbol = c.quote;
    f.UpdateCurrentExchange();
    FocusIf(c, f.PanelIntFut->Enabled() && f.Window->Visible(), f.Edit303);
    f.NotifyOwnerCaption(4);
    return true;
}

bool FillForeignOption(TOrderFormLinksForm& f, TFillContext& c)
{
    const std::int16_t side = c.block ? c.block->Side : 0;
    f.ForeignOptionPanel().SelectContract(c.order, side == 1 ? 0 : side == 2 ? 1 : -1, f.OrderSetup.BSConvertSwap);
    f.CurrentQuoteSymbol = c.quote;
    f.UpdateCurrentExchange();
    FocusIf(c, f.pnlINTOPT->Enabled() && f.Window->Visible(), f.edt602);
    f.NotifyOwnerCaption(5);
    return true;
}

// The routes by exchange, sub-exchange and futures layout, first match wins. -1 matches any;
// an exchange of -2 matches every foreign market (any exchange but 0, 1, 2 and 12).
enum TLayout { AnyLayout, LayoutA, LayoutB };
enum TStrike { AnyStrike, NoStrike, WithStrike };
struct TFillRouteRow {
    std::int32_t exchange;
    std::int32_t sub1, sub2; // -1 -1: any sub-exchange
    TLayout layout;
    TStrike strike;
    TRoute route;
};

const TFillRouteRow FillRoutes[] = {
    {0, -1, -1, AnyLayout, AnyStrike, FillRefused},         {1, 4, 4, AnyLayout, AnyStrike, FillEmergingStock},
    {1, -1, -1, AnyLayout, AnyStrike, FillStock},           {2, 2, 6, LayoutA, AnyStrike, FillFutureSingleA},
    {2, 2, 6, LayoutB, AnyStrike, FillFutureSingleB},       {2, 5, 7, LayoutA, AnyStrike, FillFutureSpreadA},
    {2, 5, 7, LayoutB, AnyStrike, FillFutureSpreadB},       {2, 3, 3, AnyLayout, AnyStrike, FillOption},
    {2, -1, -1, AnyLayout, AnyStrike, FillNothing},         {12, 3, 3, AnyLayout, AnyStrike, FillNightOption},
    {12, 5, 5, AnyLayout, AnyStrike, FillNightSpread},      {12, -1, -1, AnyLayout, AnyStrike, FillNightFuture},
    {-2, -1, -1, AnyLayout, WithStrike, FillForeignOption}, {-2, -1, -1, AnyLayout, AnyStrike, FillForeignFuture},
};

TRoute FindRoute(std::int32_t exchange, std::int32_t sub, bool layoutB, bool strike)
{
    for (const TFillRouteRow& row : FillRoutes) {
        const bool foreign = exchange != 0 && exchange != 1 && exchange != 2 && exchange != 12;
        if (row.exchange == -2 ? !foreign : row.exchange != exchange)
            continue;
        if (row.sub1 >= 0 && sub != row.sub1 && sub != row.sub2)
            continue;
        if ((row.layout == LayoutA && layoutB) || (row.layout == LayoutB && !layoutB))
            continue;
        if ((row.strike == WithStrike && !strike) || (row.strike == NoStrike && strike))
            continue;
        return row.route;
    }
    return FillNothing;
}

bool HasStrike(records::SymbolRecord* order)
{
    return order && !TOrdSym(order).GetStrikeText().bytes.empty();
}

} // namespace

bool TOrderFormLinks::FillPanelFromQuote(records::TQuoteSymbolRecord* record, std::int32_t, const TSyncOrderHint* block)
{
    if (!record)
        return false;
    TFillContext c;
    c.quote = record;
    c.block = block;
    c.previousQuote = prevQuoteRecord_;
    c.key = TSymbol(record).GetKey();
    if (c.key.exc == 0)
        return false;
    c.orderKey = c.key;
    c.orderKey.sexc = kAnySubExchange;
    c.order = FindOrder(c.orderKey);
    form_.EnsureBookKeep();
    const TRoute route = FindRoute(c.key.exc, c.key.sexc, form_.FutLayoutB(), HasStrike(c.order));
    if (!route(form_, c))
        return false;
    if (c.focus && FocusMovesOn)
        c.focus->setFocus(Qt::OtherFocusReason);
    return true;
}

void TOrderFormLinks::FillPanelFromOrderSymbol(records::SymbolRecord* record, std::int32_t mode)
{
    if (!record)
        return;
    TFillContext c;
    c.order = record;
    c.fromOrder = true;
    c.key = record->Key;
    c.orderKey = record->Key;
    c.quote = FindQuote(record->Key);
    form_.EnsureBookKeep();
    const std::uint16_t exchange = c.key.exc;
    const std::uint16_t sub = c.key.sexc;
    if (mode == 1) {
        // The conditional-order bar takes domestic futures and options only.
        if ((exchange != 2 && exchange != 12) || !(sub == 2 || sub == 3 || sub == 5 || sub == 6 || sub == 7))
            return;
        const std::string text = sub == 3 && c.quote ? Utf8(TSymbol(c.quote).GetText(fields::NAME).bytes)
                                                     : TFuturesTab::ContractDisplayText(c.quote, record);
        int index = form_.ComboBox602->IndexOfObject(record);
        if (index < 0) {
            Activate(form_, c.quote);
            index = form_.ComboBox602->AddItem(text, record);
        } else {
            form_.CurrentQuoteSymbol = c.quote;
        }
        form_.ComboBox602->SetItemIndex(index);
        form_.ComboBox602->SetTag(reinterpret_cast<std::intptr_t>(record));
        return;
    }
    // Night-session symbols fill as their day session's; every foreign one as a future.
    const std::int32_t routed = exchange == 12 ? 2 : exchange;
    TRoute route = FindRoute(routed, sub, form_.FutLayoutB(), false);
    if (routed == 1 && sub == 4)
        route = FillStock; // no emerging branch from an order symbol
    if (route(form_, c) && c.focus)
        c.focus->setFocus(Qt::OtherFocusReason);
}
