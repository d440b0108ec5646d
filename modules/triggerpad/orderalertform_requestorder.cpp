// The request's prepared order on the product panels: when the form opens for a request, the
// order record the caller prepared (side, session or position, trade method, condition or order
// type, price and quantity) is copied into the panel of the symbol's market, so the user sees the
// alert order as the caller left it. Every text of the record is read only within its fixed
// field.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertoptionpanel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/triggerorder.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The first character of an item's code: every choice-table item carries its row.
char ItemCode(TComboBox* combo, int index)
{
    const auto* row = static_cast<const TOpenCloseRow*>(combo->ItemObject(index));
    return row ? row->Code[0] : '\0';
}

std::string ItemCodeText(TComboBox* combo, int index)
{
    const auto* row = static_cast<const TOpenCloseRow*>(combo->ItemObject(index));
    return row ? records::FieldString(row->Code) : std::string();
}

int FindByCode(TComboBox* combo, char code)
{
    for (int i = 0; i < combo->ItemCount(); ++i)
        if (ItemCode(combo, i) == code)
            return i;
    return -1;
}

// The first item carrying code, else the first item of a list that is not empty.
void SelectByCode(TComboBox* combo, char code)
{
    const int index = FindByCode(combo, code);
    if (index >= 0)
        combo->SetItemIndex(index);
    else if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

// The first item whose text is the condition, else item 0. A condition list whose items show
// the code with its explanation ("IOC立刻成交否則取消") is matched by its rows' codes as well.
void SelectCondition(TComboBox* combo, const std::string& condition, bool byRowCode)
{
    int chosen = combo->IndexOf(condition);
    for (int i = 0; chosen < 0 && byRowCode && i < combo->ItemCount(); ++i)
        if (!condition.empty() && ItemCodeText(combo, i) == condition)
            chosen = i;
    if (combo->ItemCount() > 0)
        combo->SetItemIndex(chosen >= 0 ? chosen : 0);
}

// A whole text that is a finite number.
bool ReadNumber(const std::string& text, double& value)
{
    const std::string t = Trim(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

bool IsEmptySession(char code)
{
    return code == '\0' || code == ' ';
}

} // namespace

std::string TOrderAlertForm::RequestPriceText(const std::string& text)
{
    return Trim(text);
}

bool TOrderAlertForm::MarketCodeToWord(const std::string& text, std::string& out) const
{
    const std::string code = Trim(text);
    const bool market = records::FieldString(Order.PriceType) == "MKT";
    for (int i = 0; records::PriceWordTable[i].Code[0] != '\0'; ++i) {
        if (code != records::PriceWordTable[i].Code)
            continue;
        if (i == 0 || i == 7) {
            out = market ? std::string(records::PriceWordTable[i].Word) : text;
            return true;
        }
        if (i == 4) {
            if (!market)
                continue;
            out = records::PriceWordTable[i].Word;
            return true;
        }
        return false;
    }
    return false;
}

void TOrderAlertForm::ShowRequestPrice(TEdit* edit, const std::string& text, bool trim)
{
    if (!edit)
        return;
    if (text.find("--") != std::string::npos)
        edit->SetText(std::string());
    else
        edit->SetText(trim ? RequestPriceText(text) : text);
}

std::string TOrderAlertForm::FormattedRequestPrice(records::SymbolRecord* orderSymbol)
{
    EnsureBookKeep();
    char buffer[BookKeepTextCapacity] = {};
    const std::string price = records::FieldString(Order.Price);
    const char* text = BookKeepLink->FormatOrdPrice(price.c_str(), buffer, orderSymbol, 0);
    return plat::Cp950ToUtf8(text ? text : "");
}

records::SymbolRecord* TOrderAlertForm::RequestOrderSymbol(records::TQuoteSymbolRecord* symbol, TComboBox* holder)
{
    if (holder && holder->Tag() != 0)
        return reinterpret_cast<records::SymbolRecord*>(holder->Tag());
    if (!symbol || !brokerlink::FindOrderSymbol)
        return nullptr;
    records::TSymbolKey key = symbol->Key;
    std::string code = records::FieldString(symbol->Key.sno);
    if (key.exc > 2 && key.exc != 12) {
        // Foreign contracts: any sub-kind, and market 16 without the quote store's leading "2".
        key.sexc = 0xFFFF;
        if (key.exc == 16 && !code.empty())
            code.erase(0, 1);
    }
    if (!records::CopyFixedText(key.sno, code.data(), code.size()))
        return nullptr;
    return brokerlink::FindOrderSymbol(&key);
}

void TOrderAlertForm::ApplyRequestOrder(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    switch (symbol->Key.exc) {
    case 1:
        ApplyRequestStockOrder(symbol);
        break;
    case 2:
    case 12:
        if (symbol->Key.sexc == 3)
            ApplyRequestOptionOrder(symbol);
        else
            ApplyRequestFuturesOrder(symbol);
        break;
    default:
        ApplyRequestForeignOrder(symbol);
        break;
    }
}

void TOrderAlertForm::ApplyRequestStockOrder(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    const char session = Order.ProductClass;
    SelectByCode(ComboBox002, session);
    FStockPanel->ComboBox002Change(ComboBox002);
    if (Order.Side == 'S')
        FStockPanel->KVSpeedButton3Click(KVSpeedButton4);
    else
        FStockPanel->KVSpeedButton3Click(KVSpeedButton3);
    SelectByCode(ComboBox003, static_cast<char>(Order.TradeType & 0xFF));
    SelectCondition(ComboBox005, records::FieldString(Order.TimeInForce), false);

    const std::string price = RequestPriceText(records::FieldString(Order.Price));
    std::string shown;
    if (price == "S0" && records::FieldString(Order.PriceType) == "LMT")
        shown = "0";
    else if (ComboBox002->ItemIndex() > 0 && ItemCode(ComboBox002, ComboBox002->ItemIndex()) == 'F')
        shown = "定盤價";
    else
        shown = FormattedRequestPrice(RequestOrderSymbol(symbol, ComboBox004));
    ShowRequestPrice(Edit002, shown, true);

    if (Order.Exchange != 0) {
        std::uint32_t quantity = Order.OrderQty;
        // The edit counts lots in a session; a symbol without a trading unit shows shares.
        const std::uint32_t unit = TSymbol(symbol).GetTradeUnit();
        if (!IsEmptySession(session) && unit > 0)
            quantity /= unit;
        Edit001->SetText(std::to_string(quantity));
    } else {
        ApplyTabDefaults(false);
    }
    FHints->StockHints.ShowRiskControlHint();
}

void TOrderAlertForm::ApplyRequestFuturesOrder(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    EnsureConfigCovers();
    const std::int32_t mode = CfgCover->GetFutPanelShowMode();
    if (mode != 0) {
        if (Order.Side == 'S')
            FFuturesPanel->KVSpeedButton7Click(KVSpeedButton8B);
        else
            FFuturesPanel->KVSpeedButton7Click(KVSpeedButton7B);
    } else if (Order.Side == 'S') {
        FFuturesPanel->KVSpeedButton7Click(FutSellButton);
    } else {
        FFuturesPanel->KVSpeedButton7Click(FutBuyButton);
    }

    const char position = Order.TradeTypeMark == 'Y' ? 'Y' : static_cast<char>(Order.TradeType & 0xFF);
    if (FutPositionCombo) {
        int index = FindByCode(FutPositionCombo, position);
        if (index < 0)
            if (const TOpenCloseRow* row = CfgCover->GetDefaultFutStoreType())
                index = FutPositionCombo->IndexOf(records::FieldString(row->Name));
        if (index >= 0)
            FutPositionCombo->SetItemIndex(index);
        else if (FutPositionCombo->ItemCount() > 0)
            FutPositionCombo->SetItemIndex(0);
    }

    const std::string type = records::FieldString(Order.PriceType);
    if (type == "MKT") {
        ShowRequestPrice(FutPriceEdit, "市價", true);
    } else if (type == "MTL") {
        ShowRequestPrice(FutPriceEdit, "範圍市價", false);
    } else {
        std::string shown = FormattedRequestPrice(RequestOrderSymbol(symbol, nullptr));
        if (shown == "市價")
            shown = "0";
        ShowRequestPrice(FutPriceEdit, shown, true);
    }

    if (Order.Exchange != 0) {
        if (FutQtyEdit)
            FutQtyEdit->SetText(std::to_string(Order.OrderQty));
    } else {
        ApplyTabDefaults(false);
    }
    if (mode < 3 && FutConditionCombo)
        SelectCondition(FutConditionCombo, records::FieldString(Order.TimeInForce), true);
}

void TOrderAlertForm::ApplyRequestOptionOrder(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    const std::string code = records::FieldString(symbol->Key.sno);
    const bool put = code.size() >= 2 && code[code.size() - 2] > 'L';
    const bool buy = Order.Side == 'B' || Order.Side == '\0';
    FOptionPanel->Side = (buy ? 0 : 2) + (put ? 1 : 0);
    FOptionPanel->PressSideButton(FOptionPanel->Side);
    SelectByCode(ComboBox202, static_cast<char>(Order.TradeType & 0xFF));

    const std::string price = RequestPriceText(records::FieldString(Order.Price));
    if (price == "S0" && records::FieldString(Order.PriceType) == "LMT")
        ShowRequestPrice(Edit202, "0", true);
    else
        ShowRequestPrice(Edit202, FormattedRequestPrice(RequestOrderSymbol(symbol, nullptr)), true);

    if (Order.Exchange != 0)
        Edit201->SetText(std::to_string(Order.OrderQty));
    else
        ApplyTabDefaults(false);
    SelectCondition(ComboBox203, records::FieldString(Order.TimeInForce), true);
}

bool TOrderAlertForm::SplitRequestPrice(const std::string& text, records::SymbolRecord* orderSymbol, std::string& whole,
                                        std::string& fraction)
{
    whole.clear();
    fraction.clear();
    const std::string price = text.empty() ? std::string("0") : text;
    double value = 0;
    if (ReadNumber(price, value)) {
        EnsureBookKeep();
        if (orderSymbol)
            BookKeepLink->TransformOrderFraction(orderSymbol, value, &whole, &fraction);
        return true;
    }
    std::string word;
    if (!MarketCodeToWord(price, word))
        return false;
    whole = word;
    return true;
}

void TOrderAlertForm::ApplyRequestForeignOrder(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    FForeignFuturesTab->Side = 0;
    ProductChoice = 0;
    if (Order.Side != 'B' && Order.Side != '\0') {
        RadioButton10->SetChecked(true);
        FForeignFuturesTab->RadioButton9Click(RadioButton10);
    } else {
        RadioButton9->SetChecked(true);
        FForeignFuturesTab->RadioButton9Click(RadioButton9);
    }
    const bool prepared = Order.Exchange != 0;
    if (prepared) {
        const char method = static_cast<char>(Order.TradeType & 0xFF);
        const int methodIndex = FindByCode(ComboBox306, method);
        if (methodIndex >= 0)
            ComboBox306->SetItemIndex(methodIndex);
        const std::string condition = records::FieldString(Order.TimeInForce);
        for (int i = 0; i < ComboBox304->ItemCount(); ++i)
            if (!condition.empty() && ItemCodeText(ComboBox304, i) == condition) {
                ComboBox304->SetItemIndex(i);
                break;
            }
        FForeignFuturesTab->ComboBox304Change(ComboBox304);
        if (ComboBox305->Visible() && ComboBox305->ItemCount() > 0) {
            const std::string number = std::to_string(Order.StopType);
            for (int i = 0; i < ComboBox305->ItemCount(); ++i)
                if (ItemCodeText(ComboBox305, i) == number) {
                    ComboBox305->SetItemIndex(i);
                    break;
                }
        }
    }
    records::SymbolRecord* orderSymbol = RequestOrderSymbol(symbol, nullptr);
    FForeignFuturesTab->Fractions.SetupFractionEdits(orderSymbol, false);

    std::string whole, fraction;
    if (prepared) {
        Edit301->SetText(std::to_string(Order.OrderQty));
        const std::string price = plat::Cp950ToUtf8(records::FieldString(Order.Price));
        if (!SplitRequestPrice(price, orderSymbol, whole, fraction)) {
            FormBox("帶入價格格式錯誤！", "下單訊息(M) - 國外警示下單初始失敗", MB_OK);
            Perform(WM_CLOSE, 0, 0);
            return;
        }
    } else {
        ApplyTabDefaults(false);
    }
    Edit303->SetText(whole);
    if (Edit305->Visible())
        Edit305->SetText(fraction);
    if (!prepared)
        return;
    const std::string touch = plat::Cp950ToUtf8(records::FieldString(Order.StopPrice));
    if (!SplitRequestPrice(touch, orderSymbol, whole, fraction)) {
        FormBox("觸價價格格式錯誤！", "下單訊息 - 國外警示下單初始失敗", MB_OK);
        Perform(WM_CLOSE, 0, 0);
        return;
    }
    Edit304->SetText(whole);
    if (Edit306->Visible())
        Edit306->SetText(fraction);
}
