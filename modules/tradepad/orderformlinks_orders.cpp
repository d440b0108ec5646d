// Order requests from linked windows (a window-sync order record): the panel of the request's
// product tab prepared with its symbol, side, quantity, price and close position, the tabs marked
// and the focus left on the price. Nothing is sent; the user still presses the order button.
// Accounts and products the record names are used only once found among the boxes' item objects.
#include "modules/tradepad/orderformlinks.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformsync.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::uint16_t kAnySubExchange = 0xFFFF;
constexpr TColor kAppliedTabColor = 0x8C8C8C;

struct TStockOrderKind {
    std::int32_t code;
    int page; // 0 board lots, 6 odd lots
    bool sell;
    int method; // row of the trade-method box
};

const TStockOrderKind StockOrderKinds[] = {
    {3, 0, true, 0},   {5, 0, true, 0},   {8, 0, true, 0},    {10, 0, true, 0},   {9, 0, false, 0},  {11, 0, false, 0},
    {14, 0, true, 1},  {16, 0, true, 2},  {20, 0, false, 2},  {24, 0, false, 1},  {103, 6, true, 0}, {105, 6, true, 0},
    {108, 6, true, 0}, {110, 6, true, 0}, {109, 6, false, 0}, {111, 6, false, 0},
};

std::string Utf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

records::TQuoteSymbolRecord* QuoteOf(const records::TSymbolKey& key)
{
    records::TSymbolKey copy = key;
    return pricelink::FindSymbol ? pricelink::FindSymbol(&copy) : nullptr;
}

void SelectText(TComboBox* box, const std::string& text)
{
    const int index = box->IndexOf(text);
    if (index >= 0)
        box->SetItemIndex(index);
}

void SelectRow(TComboBox* box, int row)
{
    if (row >= 0 && row < box->ItemCount())
        box->SetItemIndex(row);
}

// The first row whose table code is the close position, else the automatic one; -1 for neither.
int ClosePositionRow(TComboBox* box)
{
    for (const char* wanted : {"1", "9"})
        for (int i = 0; i < box->ItemCount(); ++i) {
            const auto* row = static_cast<const TCodeRow*>(box->ItemObject(i));
            if (row && std::strncmp(row->Code, wanted, sizeof row->Code) == 0)
                return i;
        }
    return -1;
}

// "code name": from the quote when there is one, else from the order symbol.
std::string OrderDisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* symbol)
{
    if (quote) {
        TSymbol q(quote);
        return Utf8(
            orderpanels::SymbolDisplayText(records::FieldText(q.GetKey().sno).bytes, q.GetText(fields::NAME).bytes));
    }
    return Utf8(
        orderpanels::SymbolDisplayText(records::FieldText(symbol->Key.sno).bytes, TOrdSym(symbol).GetName().bytes));
}

std::string Unformatted(TOrderFormLinksForm& f, const std::string& quantity)
{
    char buffer[64] = {};
    if (quantity.size() < sizeof buffer && f.BookKeepLink && f.BookKeepLink->UnformatQty(quantity.c_str(), buffer))
        return buffer;
    std::string plain;
    for (char ch : quantity)
        if (ch != ',')
            plain += ch;
    return plain;
}

bool IsPut(records::SymbolRecord* symbol)
{
    const std::string_view code = records::FieldView(symbol->Key.sno);
    const char letter = code.size() >= 2 ? code[code.size() - 2] : 0;
    return letter >= 'M' && letter <= 'X';
}

} // namespace

long TOrderFormLinks::ParseLong(const char* text)
{
    return text ? std::atol(text) : 0;
}

namespace {

// The tab an applier switched to in grey, the one it started from back in the face colour.
void MarkTabs(TOrderFormLinksForm& f)
{
    auto* active = dynamic_cast<TTabSheetes*>(f.PageControl1->ActivePage());
    if (active)
        active->SetTabColor(kAppliedTabColor);
    if (f.PreviousSheet && f.PreviousSheet != active)
        f.PreviousSheet->SetTabColor(clBtnFace);
}

void RememberTab(TOrderFormLinksForm& f)
{
    f.PreviousSheet = dynamic_cast<TTabSheetes*>(f.PageControl1->ActivePage());
}

// The symbol box's item of the order symbol moved to the end of the list.
void AppendSymbol(TOrderFormLinksForm& f, TComboBox* box, records::SymbolRecord* symbol,
                  records::TQuoteSymbolRecord* quote)
{
    const int old = box->IndexOfObject(symbol);
    if (old >= 0)
        box->DeleteItem(old);
    box->AddItem(OrderDisplayText(quote, symbol), symbol);
    if (quote && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&f.CurrentQuoteSymbol, quote, 0);
    box->SetItemIndex(box->ItemCount() - 1);
    box->SetTag(reinterpret_cast<std::intptr_t>(symbol));
}

records::TQuoteSymbolRecord* LookUpOrderSymbol(records::SymbolRecord* symbol)
{
    if (brokerlink::QueryOrderSymbol)
        brokerlink::QueryOrderSymbol(symbol);
    return QuoteOf(symbol->Key);
}

void ChooseAccount(TOrderFormLinksForm& f, records::AccountPairRecord* pair)
{
    if (!pair)
        return;
    const int index = f.ComboBox1->IndexOfObject(pair);
    if (index < 0)
        return; // an account the box does not list is not taken
    f.ComboBox1->SetItemIndex(index);
    f.ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(f.ComboBox1->ItemObject(index)));
}

TTabSheetes* SheetOfPage(TOrderFormLinksForm& f, int page)
{
    TTabSheetes* const sheets[] = {f.TabSheet1, f.TabSheet5, f.TabSheet2, f.TabSheet3,
                                   f.TabSheet4, f.TabSheet6, f.TabSheet7};
    return sheets[page];
}

} // namespace

void TOrderFormLinks::ApplyLinkedStockOrder(std::int32_t value, records::AccountPairRecord* pair, const char* text196,
                                            const char* text20, records::SymbolRecord* symbol)
{
    const TStockOrderKind* kind = nullptr;
    for (const TStockOrderKind& k : StockOrderKinds)
        if (k.code == value)
            kind = &k;
    if (!kind || !symbol)
        return;
    RememberTab(form_);
    if (form_.ActivePageNumber() != kind->page)
        form_.PageControl1->SetActivePage(SheetOfPage(form_, kind->page));
    // The tab change writes the default quantities and prices only; the choices are set here.
    form_.PageControl1->SetTag(1);
    form_.PageControl1Change(form_.PageControl1);

    form_.FStockTab->Side = kind->sell ? 1 : 0;
    if (kind->page == 6)
        form_.FStockTab->SelectDefaultStockSession();
    else
        SelectRow(form_.ComboBox002, 0);
    SelectRow(form_.ComboBox003, kind->method);
    form_.FStockTab->KVSpeedButton3Click(kind->sell ? form_.KVSpeedButton4 : form_.KVSpeedButton3);
    form_.FStockTab->ComboBox002ChangeEx(form_.ComboBox002);

    records::TQuoteSymbolRecord* quote = LookUpOrderSymbol(symbol);
    AppendSymbol(form_, form_.ComboBox004, symbol, quote);
    form_.FTexts->StockHints.RefreshStockHint(form_.FStockTab->StockHintFlag);
    form_.NotifyOwnerCaption(0);

    form_.Edit001->SetText(Utf8(text20 ? text20 : ""));
    form_.Edit002->SetText(Utf8(text196 ? text196 : ""));
    MarkTabs(form_);
    if (!form_.CfgCover || form_.CfgCover->GetHintType() != 4) {
        form_.Edit002->SetText(std::string());
        form_.Edit002->SetFocus();
    }
    ChooseAccount(form_, pair);
    form_.FSync->BroadcastOrderData(true);
}

void TOrderFormLinks::ApplyLinkedEmergingOrder(std::int32_t value, records::AccountPairRecord* pair,
                                               const char* text196, const char* text20, records::SymbolRecord* symbol)
{
    const std::int32_t mode = form_.CfgCover ? form_.CfgCover->GetNTCMode() : 0;
    if (mode == 0 || !symbol)
        return;
    if (value == 1 || value == 103 || value == 110) {
        form_.EmergingSide() = 1;
        if (mode == 1)
            form_.cbbShare1->SetItemIndex(form_.cbbShare1->ItemCount() >= 2 ? 1 : -1);
    } else if (value == 3 || value == 5 || value == 10) {
        form_.EmergingSide() = 1;
        if (mode == 1)
            SelectRow(form_.cbbShare1, 0);
    } else {
        return;
    }
    RememberTab(form_);
    form_.PageControl1->SetActivePage(form_.TabSheet5);
    form_.PageControl1Change(form_.PageControl1);
    SelectRow(form_.cbbBS1, form_.EmergingSide());
    form_.cbbBS1Change(form_.cbbBS1);

    form_.FSync->BroadcastOrderData(true);
    records::TQuoteSymbolRecord* quote = LookUpOrderSymbol(symbol);
    AppendSymbol(form_, form_.cbbName1, symbol, quote);
    form_.FTexts->RefreshEmergingHint(false);
    form_.LoadRecommendedBrokers();
    form_.NotifyOwnerCaption(1);

    form_.edtUnit1->SetText(Utf8(text20 ? text20 : ""));
    MarkTabs(form_);
    form_.edtPrice1->SetText(std::string());
    form_.edtPrice1->SetFocus();
    form_.edtPrice1->SetText(Utf8(text196 ? text196 : ""));
    ChooseAccount(form_, pair);
    form_.FSync->BroadcastOrderData(true);
}

namespace {

// The parts of a derivative request; each answers false where the request ends ("fail": the tabs
// marked, the focus left where it is).
struct TDerivativeRequest {
    records::SymbolRecord* symbol;
    std::string quantity;
    std::string price;
    std::uint8_t side;
    QWidget* focus = nullptr;
};

void ShowTab(TOrderFormLinksForm& f, TTabSheetes* sheet)
{
    const int before = f.PageControl1->ActivePageIndex();
    f.PageControl1->SetActivePage(sheet);
    if (f.PageControl1->ActivePageIndex() != before) {
        f.ShowPagePanel();
        f.ApplyPanelDefaults(true);
    }
}

bool FuturesTail(TOrderFormLinksForm& f, TDerivativeRequest& r)
{
    if (r.side == 0 || r.side == 1) {
        f.FFuturesTab->Side = r.side;
        if (r.side == 0)
            f.FFuturesTab->KVSpeedButton7Click(f.FutBuyButton);
        else
            f.FFuturesTab->KVSpeedButton7Click(f.FutSellButton);
    }
    f.FutQtyEdit->SetText(Unformatted(f, r.quantity));
    f.FutPriceEdit->SetText(r.price);
    const int close = ClosePositionRow(f.FutOpenCloseBox);
    if (close < 0)
        return false;
    f.FutOpenCloseBox->SetItemIndex(close);
    if (r.symbol->Key.sexc == 5)
        SelectRow(f.FutConditionBox, 0);
    r.focus = f.FutPriceEdit;
    return true;
}

bool DayFutures(TOrderFormLinksForm& f, TDerivativeRequest& r)
{
    const std::uint16_t sub = r.symbol->Key.sexc;
    const bool single = sub == 2 || sub == 6;
    ShowTab(f, f.TabSheet2);
    if (f.FutLayoutB()) {
        SelectRow(f.ComboBox105B, single ? 0 : 1);
        f.FFuturesTab->ComboBox105BChange(f.ComboBox105B);
        records::ProductRecord* product = TOrdSym(r.symbol).GetAdvSymInfoRecord();
        if (!product)
            return false;
        SelectRow(f.ComboBox107B, sub == 2 || sub == 5 ? 0 : 1);
        f.FFuturesTab->ComboBox107BChange(f.ComboBox107B);
        const int productIndex = f.ComboBox102B->IndexOfObject(product);
        if (productIndex < 0)
            return false;
        f.ComboBox102B->SetItemIndex(productIndex);
        f.FFuturesTab->ComboBox102BChange(f.ComboBox102B);
        QuoteOf(r.symbol->Key);
        const int contract = f.ComboBox103->IndexOfObject(r.symbol);
        if (contract < 0)
            return false;
        f.ComboBox103->SetItemIndex(contract);
        f.ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(r.symbol));
        f.FFuturesTab->ComboBox103Change(f.ComboBox103);
    } else {
        SelectRow(f.ComboBox105, single ? 0 : 1);
        f.FFuturesTab->ComboBox105Change(f.ComboBox105);
        records::TQuoteSymbolRecord* quote = QuoteOf(r.symbol->Key);
        int index = f.ComboBox102->IndexOfObject(r.symbol);
        if (index < 0)
            index = f.ComboBox102->AddItem(TFuturesTab::ContractDisplayText(quote, r.symbol), r.symbol);
        if (quote && bookkeep::ActivateSymbol)
            bookkeep::ActivateSymbol(&f.CurrentQuoteSymbol, quote, 0);
        f.ComboBox102->SetItemIndex(index);
        f.ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(r.symbol));
    }
    return FuturesTail(f, r);
}

bool NightFutures(TOrderFormLinksForm& f, TDerivativeRequest& r)
{
    // Night futures always go through the second layout's boxes.
    const bool night = f.CfgCover && f.CfgCover->GetShowNightTrade();
    const std::uint16_t sub = r.symbol->Key.sexc;
    ShowTab(f, f.TabSheet2);
    SelectRow(f.ComboBox105B, sub == 2 || sub == 6 ? 0 : 1);
    f.FFuturesTab->ComboBox105BChange(f.ComboBox105B);
    records::ProductRecord* product = TOrdSym(r.symbol).GetAdvSymInfoRecord();
    if (!product)
        return false;
    if (night) {
        SelectRow(f.ComboBox107B, 2);
        f.FFuturesTab->ComboBox107BChange(f.ComboBox107B);
        const int index = f.ComboBox102B->IndexOfObject(product);
        if (index < 0)
            return false;
        f.ComboBox102B->SetItemIndex(index);
    } else {
        SelectRow(f.ComboBox107B, sub == 2 || sub == 5 ? 0 : 1);
        f.FFuturesTab->ComboBox107BChange(f.ComboBox107B);
        int index = f.ComboBox102B->IndexOfObject(product);
        if (index < 0 && brokerlink::FindRelativeInfo) {
            records::TSymbolKey key{};
            key.exc = 2;
            key.sexc = sub;
            const std::string_view code = records::FieldView(r.symbol->Key.sno);
            records::PutField(key.sno, code.size() > 2 ? code.substr(0, code.size() - 2) : std::string_view());
            index = f.ComboBox102B->IndexOfObject(brokerlink::FindRelativeInfo(&key));
        }
        if (index >= 0)
            f.ComboBox102B->SetItemIndex(index);
    }
    f.FFuturesTab->ComboBox102BChange(f.ComboBox102B);
    QuoteOf(r.symbol->Key);
    int contract = f.ComboBox103->IndexOfObject(r.symbol);
    if (contract < 0) {
        if (night)
            return false;
        records::TSymbolKey key = r.symbol->Key;
        key.exc = 2;
        key.sexc = kAnySubExchange;
        records::SymbolRecord* day = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        if (day)
            r.symbol = day;
        contract = day ? f.ComboBox103->IndexOfObject(day) : -1;
    }
    if (contract >= 0)
        f.ComboBox103->SetItemIndex(contract);
    f.ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(r.symbol));
    f.FFuturesTab->ComboBox103Change(f.ComboBox103);
    return FuturesTail(f, r);
}

bool Options(TOrderFormLinksForm& f, TDerivativeRequest& r, bool nightSession)
{
    const bool night = f.CfgCover && f.CfgCover->GetShowNightTrade();
    f.PageControl1->SetActivePage(f.TabSheet3);
    f.PageControl1ChangeEx(f.PageControl1);
    f.PanelOption->Repaint();
    if (r.side == 0 || r.side == 1) {
        TBitBtn* const sides[] = {f.SpeedButton16, f.SpeedButton17, f.SpeedButton18, f.SpeedButton19};
        f.FOptionTab->SpeedButton17Click(sides[(r.side == 1 ? 2 : 0) + (IsPut(r.symbol) ? 1 : 0)]);
    }
    if (!f.RadioButtonSimple->Checked()) {
        f.RadioButtonSimple->SetChecked(true);
        f.FOptionTab->RadioButtonSimpleClick(f.RadioButtonSimple);
    }
    records::ProductRecord* product = TOrdSym(r.symbol).GetAdvSymInfoRecord();
    if (!product)
        return false;
    SelectRow(f.ComboBox299, nightSession && night ? 2 : TAdvSymInfo(product).GetVariant() != 1 ? 1 : 0);
    f.FOptionTab->FillOptionProductGroups();
    int index = f.ComboBox200->IndexOfObject(product);
    if (index < 0 && nightSession && !night && brokerlink::FindRelativeInfo) {
        // Without a night list the day session's product stands for it.
        records::TSymbolKey key{};
        key.exc = 2;
        key.sexc = r.symbol->Key.sexc;
        records::PutField(key.sno, TOrdSym(r.symbol).GetCommodityCode().bytes);
        index = f.ComboBox200->IndexOfObject(brokerlink::FindRelativeInfo(&key));
    }
    if (index < 0)
        return false;
    f.ComboBox200->SetItemIndex(index);
    f.FOptionTab->ComboBox200Change(f.ComboBox200);

    records::TQuoteSymbolRecord* quote = QuoteOf(r.symbol->Key);
    std::string month;
    if (quote) {
        month = Utf8(TSymbol(quote).GetText(fields::SETMON).bytes);
        if (bookkeep::ActivateSymbol)
            bookkeep::ActivateSymbol(&f.CurrentQuoteSymbol, quote, 0);
    } else {
        month = Utf8(TOrdSym(r.symbol).GetContractMonthText().bytes);
    }
    int monthIndex = f.ComboBox212->IndexOf(month);
    if (monthIndex < 0) {
        if (!nightSession || night)
            return false;
        records::TSymbolKey key = r.symbol->Key;
        key.exc = 2;
        records::SymbolRecord* day = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        if (!day)
            return false;
        r.symbol = day;
        monthIndex = f.ComboBox212->IndexOf(Utf8(TOrdSym(day).GetContractMonthText().bytes));
    }
    if (monthIndex >= 0)
        f.ComboBox212->SetItemIndex(monthIndex);
    f.ComboBox212->SetTag(reinterpret_cast<std::intptr_t>(r.symbol));
    f.ComboBox212Change(f.ComboBox212);
    const int strike = f.ComboBox213->IndexOf(Utf8(TOrdSym(r.symbol).GetStrikeText().bytes));
    if (strike < 0)
        return false;
    f.ComboBox213->SetItemIndex(strike);
    f.FOptionTab->ComboBox213Change(f.ComboBox213);
    int position = f.ComboBox202->IndexOf("平倉");
    if (position < 0)
        position = f.ComboBox202->IndexOf("自動");
    SelectRow(f.ComboBox202, position < 0 ? 0 : position);

    f.FOptionTab->RefreshOptionStrikes(static_cast<records::ProductRecord*>(f.ComboBox200->SelectedObject()), true);
    f.Edit201->SetText(Unformatted(f, r.quantity));
    f.Edit202->SetText(r.price);
    f.PanelOption->Repaint();
    r.focus = f.Edit202;
    return true;
}

bool ForeignFutures(TOrderFormLinksForm& f, TDerivativeRequest& r)
{
    ShowTab(f, f.TabSheet4);
    if (records::TQuoteSymbolRecord* quote = QuoteOf(r.symbol->Key); quote && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&f.CurrentQuoteSymbol, quote, 0);
    const int contract = f.ComboBox303->IndexOfObject(r.symbol);
    if (contract >= 0) {
        f.ComboBox303->SetItemIndex(contract);
    } else if (!f.FForeignFuturesTab->SelectForeignContract(r.symbol->Key.exc, r.symbol, f.ComboBox303,
                                                            f.ComboBox302)) {
        f.Edit301->SetText("1");
        f.Edit303->SetText(std::string());
        f.Edit304->SetText(std::string());
        return false;
    }
    f.ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(r.symbol));
    f.UpdateCurrentExchange();
    if (r.side == 0 || r.side == 1) {
        f.FForeignFuturesTab->Side = r.side;
        TRadioButton* button = r.side == 0 ? f.RadioButton9 : f.RadioButton10;
        button->SetChecked(true);
        f.FForeignFuturesTab->RadioButton9Click(button);
    }
    f.Edit301->SetText(Unformatted(f, r.quantity));
    f.Edit303->SetText(r.price);
    const int close = ClosePositionRow(f.ComboBox306);
    SelectRow(f.ComboBox306, close < 0 ? 0 : close);
    r.focus = f.Edit303;
    return true;
}

bool ForeignOptions(TOrderFormLinksForm& f, TDerivativeRequest& r)
{
    ShowTab(f, f.TabSheet6);
    f.ForeignOptionPanel().SelectContract(r.symbol, r.side, f.OrderSetup.BSConvertSwap);
    int row = -1;
    for (const char* wanted : {"1", "9"})
        for (int i = 0; i < f.cbx602->ItemCount() && row < 0; ++i)
            if (auto* type = static_cast<records::TOrderTypeData*>(f.cbx602->ItemObject(i));
                type && TOrderType(type).GetCode().bytes == wanted)
                row = i;
    SelectRow(f.cbx602, row < 0 ? 0 : row);
    f.edt601->SetText(Unformatted(f, r.quantity));
    f.edt602->SetText(r.price);
    r.focus = f.edt602;
    return true;
}

} // namespace

void TOrderFormLinks::ApplyLinkedDerivativeOrder(records::SymbolRecord* symbol, const std::uint8_t* data148,
                                                 const char* text196, std::uint8_t byte212)
{
    if (!symbol || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    form_.EnsureBookKeep();
    RememberTab(form_);
    TDerivativeRequest r{
        symbol, Utf8(data148 ? records::FieldString(reinterpret_cast<const char*>(data148), 48) : std::string()),
        Utf8(text196 ? text196 : ""), byte212};
    const std::uint16_t exchange = symbol->Key.exc;
    const std::uint16_t sub = symbol->Key.sexc;
    const bool futures = sub == 2 || sub == 5 || sub == 6 || sub == 7;
    bool done = false;
    if (exchange == 2 && futures)
        done = DayFutures(form_, r);
    else if (exchange == 2 && sub == 3)
        done = Options(form_, r, false);
    else if (exchange == 12 && sub == 3)
        done = Options(form_, r, true);
    else if (exchange == 12)
        done = NightFutures(form_, r);
    else if (exchange != 2 && exchange != 0 && exchange != 1)
        done = TOrdSym(symbol).GetStrikeText().bytes.empty() ? ForeignFutures(form_, r) : ForeignOptions(form_, r);
    MarkTabs(form_);
    if (!done || !r.focus)
        return;
    if (r.price.empty()) {
        if (auto* edit = dynamic_cast<TEdit*>(r.focus))
            edit->SetText(std::string());
    }
    if (form_.Window->Visible())
        r.focus->setFocus(Qt::OtherFocusReason);
}

void TOrderFormLinks::ApplyLinkedComplexOrder(const void* data)
{
    const auto* record = static_cast<const tagSyncOrderData*>(data);
    if (!record)
        return;
    const TOrdSym first(record->FirstLeg);
    const TOrdSym second(record->SecondLeg);
    const std::int32_t strategy = !record->CompositePos && record->Value224 > 0
        ? record->Value224
        : TCompositePos(record->CompositePos).GetComboType();

    const int product = record->Product ? form_.ComboBox500->IndexOfObject(record->Product) : -1;
    if (product >= 0)
        form_.ComboBox500->SetItemIndex(product);
    form_.FOptionTab->FComplexOptionPanel->ProductChanged(form_.ComboBox500);
    SelectRow(form_.ComboBox501, 0);
    form_.FOptionTab->FComplexOptionPanel->KindChanged(form_.ComboBox501);
    SelectRow(form_.ComboBox504, strategy - 1);

    SelectRow(form_.ComboBox502, form_.ComboBox502->ItemCount() > 1 ? 1 : 0);
    form_.Edit501->SetText(
        Utf8(records::FieldString(reinterpret_cast<const char*>(record->Data148), sizeof record->Data148)));

    const int side = record->Byte212;
    SelectRow(form_.ComboBox511, strategy == 2 ? 1 - side : side);
    form_.FOptionTab->FComplexOptionPanel->LegChanged(form_.ComboBox511);
    if (record->FirstLeg)
        SelectText(form_.ComboBox512, Utf8(first.GetContractMonthText().bytes));
    form_.FOptionTab->FComplexOptionPanel->MonthChanged(form_.ComboBox512);

    const auto secondStrike = [&] {
        if (record->SecondLeg)
            SelectText(form_.ComboBox523, Utf8(second.GetStrikeText().bytes));
    };
    const auto secondCallPut = [&] {
        SelectRow(form_.ComboBox524, record->SecondLeg && second.GetSide() == 2 ? 1 : 0);
    };
    switch (strategy) {
    case 1:
        secondStrike();
        break;
    case 2:
        if (record->SecondLeg)
            SelectText(form_.ComboBox522, Utf8(second.GetContractMonthText().bytes));
        form_.FOptionTab->FComplexOptionPanel->MonthChanged(form_.ComboBox522);
        break;
    case 3:
    case 5:
        secondCallPut();
        break;
    case 4:
        secondStrike();
        secondCallPut();
        break;
    default:
        break;
    }
    if (record->FirstLeg)
        SelectText(form_.ComboBox513, Utf8(first.GetStrikeText().bytes));
    SelectRow(form_.ComboBox514, record->FirstLeg && first.GetSide() == 2 ? 1 : 0);
    form_.Edit502->SetText(std::string());
    form_.Edit502->SetFocus();
}
