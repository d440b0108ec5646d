// Applying a quote-store symbol to the alert-order form: the request's symbol (message 1041) and
// a linked window's (message 1040) are checked, an account that may trade the symbol is chosen,
// and the panel of the symbol's market is filled with it.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertforeignpanel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <string>

namespace {

constexpr const char* kCaptions[2] = {"下單訊息 - 無法帶價下單", "下單訊息 - 警示下單設定錯誤"};
constexpr char kNoSymbolCaption[] = "下單訊息 - 無法帶入商品";
constexpr std::int16_t kAnySub = -1;

bool IsFutures(const records::TSymbolKey& key)
{
    return key.exc == 2 || key.exc == 12;
}

std::string Trimmed(const std::string& text)
{
    return Trim(text);
}

// The code of a key without its first characters cut from its end; false when too short.
bool KeyWithShorterCode(const records::TSymbolKey& key, std::size_t cut, records::TSymbolKey& out)
{
    const std::string code = records::FieldString(key.sno);
    if (code.size() <= cut)
        return false;
    out = key;
    records::PutField(out.sno, code.substr(0, code.size() - cut).c_str());
    return true;
}

records::SymbolRecord* FindOrder(const records::TSymbolKey& key)
{
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

records::ProductRecord* FindProduct(const records::TSymbolKey& key)
{
    return brokerlink::FindRelativeInfo ? brokerlink::FindRelativeInfo(&key) : nullptr;
}

// The sub-kind of a quote symbol. The quote store may file a futures symbol without one (all
// bits set); the order link's record of the same code names it then.
std::int16_t SubKindOf(const records::TQuoteSymbolRecord* symbol)
{
    const records::TSymbolKey& key = symbol->Key;
    if (!IsFutures(key) || key.sexc != static_cast<std::uint16_t>(kAnySub))
        return static_cast<std::int16_t>(key.sexc);
    records::TSymbolKey orderKey = key;
    orderKey.exc = 2;
    const records::SymbolRecord* orderSymbol = FindOrder(orderKey);
    return orderSymbol ? static_cast<std::int16_t>(orderSymbol->Key.sexc) : kAnySub;
}

int TabOfSymbol(const records::TQuoteSymbolRecord* symbol)
{
    if (symbol->Key.exc == 1)
        return 0;
    if (IsFutures(symbol->Key))
        return SubKindOf(symbol) == 3 ? 3 : 2;
    return 4;
}

// The order-symbol key of a quote key: market 16 drops its code's first character and takes any
// sub-kind.
records::TSymbolKey OrderKeyOf(const records::TSymbolKey& quoteKey)
{
    records::TSymbolKey key = quoteKey;
    if (key.exc == 16) {
        const std::string code = records::FieldString(quoteKey.sno);
        key.sexc = static_cast<std::uint16_t>(kAnySub);
        records::PutField(key.sno, code.empty() ? "" : code.substr(1).c_str());
    }
    return key;
}

} // namespace

bool TOrderAlertForm::ApplySymbol(records::TQuoteSymbolRecord* symbol, int mode)
{
    if (mode == 1)
        return ApplyRequestSymbol(symbol);
    // Another window's record is taken only when it is the quote store's own for its key.
    if (!symbol || !pricelink::FindSymbol || pricelink::FindSymbol(&symbol->Key) != symbol)
        return false;
    if (!SymbolFitsPanels(symbol))
        return false;
    const bool applied = ApplyQuoteSymbol(symbol, 0);
    NotifyOwnerCaption(TabOfSymbol(symbol));
    return applied;
}

bool TOrderAlertForm::ApplyRequestSymbol(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol || !SymbolFitsPanels(symbol))
        return false;
    const bool applied = ApplyQuoteSymbol(symbol, 1);
    NotifyOwnerCaption(TabOfSymbol(symbol));
    return applied;
}

void TOrderAlertForm::ApplyLinkedSymbol(records::TQuoteSymbolRecord* symbol)
{
    if (symbol)
        ApplySymbol(symbol, 0);
}

bool TOrderAlertForm::SymbolFitsPanels(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return false;
    const records::TSymbolKey& key = symbol->Key;
    const std::int16_t subKind = SubKindOf(symbol);
    if (!IsFutures(key) || subKind == 3)
        return true;
    const char* needed = subKind == 2 || subKind == 6 ? " " : "2";
    int index = 0;
    const bool account = FindAccountForExchange(static_cast<std::int16_t>(key.exc), index);
    TComboBox* kinds = FutLayoutB() ? ComboBox105B : ComboBox105;
    for (int i = 0; i < kinds->ItemCount(); ++i) {
        const auto* row = static_cast<const TOpenCloseRow*>(kinds->ItemObject(i));
        if (row && records::FieldString(row->Code) == needed)
            return true;
    }
    const char* kind = subKind == 2   ? "一般單式"
                       : subKind == 5 ? "跨月價差"
                       : subKind == 6 ? "股票期貨"
                       : subKind == 7 ? "股票期貨跨月價差"
                                      : "";
    ShowOrderMessage(account ? Format("無提供期貨%s交易方式！", kind) : std::string("無期貨交易帳號！"), kNoSymbolCaption);
    return false;
}

bool TOrderAlertForm::ApplyQuoteSymbol(records::TQuoteSymbolRecord* symbol, int captionChoice)
{
    if (!symbol)
        return false;
    EnsureBookKeep();
    if (BookKeepLink->GetErrMsgStatus()) {
        BookKeepLink->SetFocuse2MsgForm();
        return false;
    }
    // An index is refused without a word: the order data store is asked without its own box.
    if (BookKeepLink->bIsIndexSymbol(symbol, 0))
        return false;
    if (ComboBoxAccount->ItemIndex() < 0 || ComboBoxAccount->ItemCount() == 0)
        return false;
    TSymbol quote(symbol);
    const std::string caption = kCaptions[captionChoice == 1 ? 1 : 0];
    if (quote.GetListingState() == 2) {
        ShowOrderMessage(Format("商品(%s)過期,無交易商品！", plat::Cp950ToUtf8(quote.GetText(fields::NAME).bytes)),
                         kNoSymbolCaption);
        return false;
    }
    const std::uint32_t type = quote.GetTypeCode();
    if (type == 243 || type == 244) {
        SetPriceFromQuote(symbol);
        return false;
    }
    PreviousSymbol = CurrentSymbol;
    records::TSymbolKey key = symbol->Key;
    const std::string code = records::FieldString(symbol->Key.sno);
    if (key.exc == 1) {
        key.sexc = static_cast<std::uint16_t>(kAnySub);
    } else if (key.exc == 16) {
        key.sexc = static_cast<std::uint16_t>(kAnySub);
        records::PutField(key.sno, code.empty() ? "" : code.substr(1).c_str());
    }
    records::SymbolRecord* orderSymbol = FindOrder(key);
    if (!orderSymbol) {
        ShowOrderMessage("無交易商品！", caption);
        return false;
    }
    int accountIndex = ComboBoxAccount->ItemIndex();
    auto* selected = static_cast<records::AccountPairRecord*>(ComboBoxAccount->SelectedObject());
    const bool keep = selected && BookKeepLink->bCheckAcctPairValid(selected, static_cast<std::int16_t>(key.exc)) == 1;
    if (!keep && !FindAccountForExchange(static_cast<std::int16_t>(key.exc), accountIndex)) {
        Edit002->SetText(std::string());
        ShowOrderMessage(key.exc == 1 ? "無證券交易帳號" : IsFutures(key) ? "無期貨交易帳號" : "無國外期貨交易帳號", caption);
        return false;
    }
    ClearSymbolEntry(orderSymbol);
    ComboBoxAccount->SetItemIndex(accountIndex);
    ComboBoxAccount->SetTag(reinterpret_cast<std::intptr_t>(ComboBoxAccount->SelectedObject()));
    if (ChildStatus == 4)
        ShowTabsOfAccount(orderSymbol, false, false);
    ActivateSelectedAccount(orderSymbol, true);
    ShowPagePanel(this);
    FillPanelFromQuote(symbol);
    return true;
}

void TOrderAlertForm::ClearSymbolEntry(records::SymbolRecord* symbol)
{
    if (!symbol)
        return;
    const auto subKind = static_cast<std::int16_t>(symbol->Key.sexc);
    if (symbol->Key.exc == 1)
        ComboBox004->SetText(std::string());
    else if (IsFutures(symbol->Key) && !FutLayoutB() &&
             (subKind == 2 || subKind == 5 || subKind == 6 || subKind == 7))
        ComboBox102->SetText(std::string());
}

void TOrderAlertForm::SetPriceFromQuote(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    const records::TSymbolKey& key = symbol->Key;
    if (key.exc == 1) {
        Edit002->SetText(std::string());
    } else if (IsFutures(key) && SubKindOf(symbol) == 3) {
        (RadioButtonSimple->Checked() ? Edit202 : Edit502)->SetText(std::string());
    } else if (IsFutures(key)) {
        if (FutPriceEdit)
            FutPriceEdit->SetText(std::string());
    } else {
        for (TEdit* edit : {Edit303, Edit304, Edit305, Edit306})
            edit->SetText(std::string());
    }
}

int TOrderAlertForm::SelectOrderSymbolIn(TComboBox* combo, records::SymbolRecord* orderSymbol,
                                         records::TQuoteSymbolRecord* record, const std::string& text)
{
    int index = combo->IndexOfObject(orderSymbol);
    if (index < 0) {
        RegisterQuote(record);
        index = combo->AddItem(text, orderSymbol);
    }
    combo->SetItemIndex(index);
    return index;
}

void TOrderAlertForm::FillPanelFromQuote(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    EnsureConfigCovers();
    TSymbol quote(symbol);
    records::TSymbolKey key = OrderKeyOf(symbol->Key);
    if (key.exc == 12)
        key.exc = 2;
    records::SymbolRecord* orderSymbol = FindOrder(key);
    if (!orderSymbol && key.sexc != static_cast<std::uint16_t>(kAnySub)) {
        // The quote store and the order link may file a symbol under different sub-kinds.
        records::TSymbolKey any = key;
        any.sexc = static_cast<std::uint16_t>(kAnySub);
        orderSymbol = FindOrder(any);
    }
    const std::string code = plat::Cp950ToUtf8(records::FieldString(symbol->Key.sno));
    const std::string name = plat::Cp950ToUtf8(quote.GetText(fields::NAME).bytes);
    const std::int16_t subKind = SubKindOf(symbol);

    if (symbol->Key.exc == 0)
        return;
    if (symbol->Key.exc == 1) {
        const std::string text = Format("%s %s", code, name);
        SelectOrderSymbolIn(ComboBox004, orderSymbol, symbol, text);
        ComboBox004->SetText(text);
        RefreshStockHint();
        if (!(StockSessionCode() == 'F' && Edit002->Text() == "定盤價"))
            Edit002->SetText(std::string());
        if (PanelStock->Enabled() && Visible() && CfgCover->GetHintType() != 4)
            Edit001->SetFocus();
        ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(orderSymbol));
        CurrentSymbol = symbol;
        NotifyOwnerCaption(0);
        return;
    }
    if (IsFutures(symbol->Key)) {
        if (subKind == 3) {
            FillOptionFromQuote(symbol, orderSymbol);
            return;
        }
        const bool single = subKind == 2 || subKind == 6;
        const bool spread = subKind == 5 || subKind == 7;
        if (!single && !spread)
            return;
        if (!FillFuturesFromQuote(symbol, orderSymbol, single, code, name))
            return;
        CurrentSymbol = symbol;
        FuturesSymbolApplied = true;
        FutPriceEdit->SetText(std::string());
        if (FutPanel->Enabled() && Visible())
            FutQtyEdit->SetFocus();
        NotifyOwnerCaption(2);
        return;
    }
    FillForeignFromQuote(symbol, orderSymbol);
}

bool TOrderAlertForm::FillFuturesFromQuote(records::TQuoteSymbolRecord* symbol, records::SymbolRecord* orderSymbol,
                                           bool single, const std::string& code, const std::string& name)
{
    TSymbol quote(symbol);
    if (!FutLayoutB()) {
        std::string text = code + " " + name;
        if (single && Trimmed(quote.GetText(fields::SETMON).bytes) == "0")
            text = name;
        if (single) {
            if (ComboBox105->ItemIndex() > 0) {
                ComboBox105->SetItemIndex(0);
                ComboBox105Change(ComboBox105);
            } else {
                *FutProducts = ComboItems(ComboBox102);
                SwitchFuturesProductGroup();
            }
        } else {
            if (ComboBox105->ItemIndex() == 1)
                *FutSpreadProducts = ComboItems(ComboBox102);
            else if (ComboBox105->ItemCount() > 1)
                ComboBox105->SetItemIndex(1);
            ComboBox105Change(ComboBox105);
        }
        SelectOrderSymbolIn(ComboBox102, orderSymbol, symbol, text);
        ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(orderSymbol));
        if (!single && ComboBox105->ItemCount() > 1)
            ComboBox105->SetItemIndex(1);
        return true;
    }
    if (single) {
        if (ComboBox105B->ItemIndex() > 0) {
            ComboBox105B->SetItemIndex(0);
            ComboBox105BChangeEx(ComboBox105B);
        }
    } else {
        if (ComboBox105B->ItemIndex() != 1 && ComboBox105B->ItemCount() > 1)
            ComboBox105B->SetItemIndex(1);
        ComboBox105BChangeEx(ComboBox105B);
    }
    records::ProductRecord* product = orderSymbol ? TOrdSym(orderSymbol).GetAdvSymInfoRecord() : nullptr;
    if (!product) {
        records::TSymbolKey productKey{};
        if (KeyWithShorterCode(OrderKeyOf(symbol->Key), single ? 2 : 5, productKey))
            product = FindProduct(productKey);
    }
    const int productIndex = product ? ComboBox102B->IndexOfObject(product) : -1;
    if (productIndex < 0)
        return false;
    ComboBox102B->SetItemIndex(productIndex);
    FillContractMonths(product, ComboBox103, false);
    const int contract = ComboBox103->IndexOfObject(orderSymbol);
    if (contract < 0)
        return false;
    ComboBox103->SetItemIndex(contract);
    RegisterQuote(symbol);
    if (!single && ComboBox105B->ItemCount() > 1)
        ComboBox105B->SetItemIndex(1);
    ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(orderSymbol));
    return true;
}

void TOrderAlertForm::FillOptionFromQuote(records::TQuoteSymbolRecord* symbol, records::SymbolRecord* orderSymbol)
{
    TSymbol quote(symbol);
    records::ProductRecord* product = orderSymbol ? TOrdSym(orderSymbol).GetAdvSymInfoRecord() : nullptr;
    const std::string code = records::FieldString(symbol->Key.sno);
    if (!product) {
        records::TSymbolKey productKey{};
        productKey.exc = 2;
        productKey.sexc = symbol->Key.sexc;
        std::string productCode = code.substr(0, 3);
        const std::string commodity = Trimmed(quote.GetCommodityCode().bytes);
        if (code.rfind("TX", 0) == 0 && !commodity.empty())
            productCode = commodity.substr(0, 3);
        records::PutField(productKey.sno, productCode.c_str());
        product = FindProduct(productKey);
    }
    const int productIndex = ComboBox200->IndexOfObject(product);
    if (!product || productIndex < 0)
        return;
    ComboBox200->SetItemIndex(productIndex);
    FOptionPanel->ComboBox200Change(ComboBox200);
    // The call or put letter stands second to last in the code.
    const char letter = code.size() >= 2 ? code[code.size() - 2] : 'A';
    PressOptionSideButton(letter, OptionSide, true);
    const int month = ComboBox212->IndexOf(plat::Cp950ToUtf8(Trimmed(quote.GetText(fields::SETMON).bytes)));
    if (month >= 0)
        ComboBox212->SetItemIndex(month);
    ComboBox212Change(ComboBox212);
    const TOptSym option(symbol);
    const int strike = ComboBox213->IndexOf(plat::Cp950ToUtf8(Trimmed(option.GetStrikeText().bytes)));
    if (strike >= 0)
        ComboBox213->SetItemIndex(strike);
    CurrentSymbol = symbol;
    Edit202->SetText(std::string());
    if (Visible() && PanelOption->Enabled())
        Edit201->SetFocus();
    NotifyOwnerCaption(3);
}

void TOrderAlertForm::FillForeignFromQuote(records::TQuoteSymbolRecord* symbol, records::SymbolRecord* orderSymbol)
{
    const int market = symbol->Key.exc;
    const int exchange = FForeignPanel->FindForeignExchangeIndex(market);
    if (ComboBox300->ItemCount() > 0)
        ComboBox300->SetItemIndex(exchange >= 0 ? exchange : 0);
    FForeignPanel->ComboBox300Change(ComboBox300);
    const int listed = ComboBox303->IndexOfObject(symbol);
    if (listed >= 0) {
        ComboBox303->SetItemIndex(listed);
    } else if (!FForeignPanel->SelectForeignContract(market, orderSymbol, ComboBox303, ComboBox302)) {
        // Back to the symbol shown before: its quantity, prices and contract.
        EnsureBookKeep();
        const int lots = static_cast<int>(StrToIntDef(Trim(BookKeepLink->GetOrderSetupValues(0, "S")), 0));
        Edit301->SetText(std::to_string(lots > 0 ? lots : 1));
        Edit303->SetText(std::string());
        Edit304->SetText(std::string());
        CurrentSymbol = PreviousSymbol;
        records::SymbolRecord* previous = nullptr;
        if (PreviousSymbol) {
            records::TSymbolKey key = OrderKeyOf(PreviousSymbol->Key);
            previous = FindOrder(key);
        }
        ComboBox300->SetTag(reinterpret_cast<std::intptr_t>(previous));
        ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(previous));
        return;
    }
    RegisterQuote(symbol);
    ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(orderSymbol));
    Edit304->SetText(std::string());
    SetupFractionEdits(orderSymbol, false);
    UpdateCurrentExchange();
    if (PanelIntFut->Enabled() && Visible())
        Edit303->SetFocus();
    NotifyOwnerCaption(4);
}
