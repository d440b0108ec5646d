// The options panel of the alert-order dialog: the request's one option as product, month,
// strike and call or put, all locked; a single order ("一般單式") with side, open/close,
// condition, quantity and price.
#include "order/triggerlist/formtriggerlist.h"

#include "order/triggerlist/triggerrows.h"
#include "order/triggerlist/triggertables.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

char TFormTriggerList::CallPutLetterOfCode(const std::string& code)
{
    if (code.size() < 2)
        return 'C';
    const int place = static_cast<unsigned char>(code[code.size() - 2]) - 64;
    return place > 12 ? 'P' : 'C';
}

std::string TFormTriggerList::StrikeTextOfCode(const std::string& code, int decimals)
{
    // A code too short for the five strike digits gives no strike: the symbol check refuses it.
    if (code.size() < 8)
        return std::string();
    const std::string digits = code.substr(3, 5);
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::string();
    if (decimals < 0 || decimals > 9)
        decimals = 0;
    const double strike = std::atof(digits.c_str()) / std::pow(10.0, decimals);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, strike);
    return text;
}

void TFormTriggerList::InitOptionPanel(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    TOptSym option(symbol);
    const std::uint32_t type = option.GetTypeCode();
    if (type == 243 || type == 244)
        return;
    const bool prefill = FOrder.Exchange != 0;
    // The option, fixed to the launching symbol.
    ComboBox200->Clear();
    ComboBox200->AddItem(plat::Cp950ToUtf8(option.GetText(0).bytes), symbol);
    ComboBox200->SetItemIndex(0);
    ComboBox200->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    ComboBox200->SetEnabled(false);
    // Buy or sell, the kept order's when there is one.
    ComboBox211->Clear();
    for (const TTriggerCodeRow& row : SideRows)
        triggerrows::AddRow(ComboBox211, row);
    ComboBox211->SetItemIndex(0);
    if (prefill)
        triggerrows::SelectCode(ComboBox211, std::string(1, FOrder.Side));
    // The settlement month.
    ComboBox212->Clear();
    ComboBox212->AddItem(TrimBlanks(plat::Cp950ToUtf8(records::FieldString(symbol->SetmText))), symbol);
    ComboBox212->SetItemIndex(0);
    ComboBox212->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    ComboBox212->SetEnabled(false);
    // The strategy: single legs only.
    ComboBox201->Clear();
    for (const TTriggerCodeRow& row : OptionStrategyRows)
        triggerrows::AddRow(ComboBox201, row);
    ComboBox201->SetItemIndex(0);
    ComboBox201->SetEnabled(false);
    // The strike, from the symbol or from its code.
    const std::string code = records::FieldString(symbol->Key.sno);
    std::string strike = option.GetStrikeText().bytes;
    if (strike.empty()) {
        records::TSymbolKey key{};
        key.exc = symbol->Key.exc;
        key.sexc = symbol->Key.sexc;
        std::memcpy(key.sno, code.data(), std::min<std::size_t>(code.size(), 3));
        records::ProductRecord* product = brokerlink::FindRelativeInfo ? brokerlink::FindRelativeInfo(&key) : nullptr;
        strike = StrikeTextOfCode(code, product ? TAdvSymInfo(product).GetDecimalPoint() : 0);
    }
    ComboBox213->Clear();
    ComboBox213->AddItem(strike, symbol);
    ComboBox213->SetItemIndex(0);
    ComboBox213->SetEnabled(false);
    // Call or put, from the code.
    ComboBox214->Clear();
    for (const TTriggerCodeRow& row : CallPutRows)
        triggerrows::AddRow(ComboBox214, row);
    ComboBox214->SetItemIndex(CallPutLetterOfCode(code) == 'P' ? 1 : 0);
    ComboBox214->SetEnabled(false);
    // Open or close, as the settings allow.
    ComboBox202->Clear();
    for (std::size_t i = 0; i < std::size(OptionOpenCloseRows); ++i)
        if (!FCfgCover || FCfgCover->TestOptStoreType(static_cast<int>(i)))
            triggerrows::AddRow(ComboBox202, OptionOpenCloseRows[i]);
    ComboBox202->SetItemIndex(ComboBox202->ItemCount() > 0 ? 0 : -1);
    if (prefill)
        triggerrows::SelectCode(ComboBox202, std::string(1, static_cast<char>(FOrder.TradeType)));
    ComboBox202->SetEnabled(true);
    // No multi-leg inputs for a single option.
    PanelOptionMultiple->SetVisible(false);
    // The side's default price, now that month and strike are in place.
    ComboBox211Change();
    // The kept order's price.
    if (prefill)
        PrefillContractPrice(Edit202, true);
    // The quantity: the kept order's, else the default.
    if (prefill)
        Edit201->SetText(std::to_string(FOrder.OrderQty));
    else
        SetDefaultQuantity();
    // The time-in-force conditions.
    FillConditionRows(ComboBox203, true);
    ComboBox203->SetEnabled(true);
}

void TFormTriggerList::ComboBox211Change()
{
    const int side = ComboBox211->ItemIndex() == 1 ? 1 : 0;
    const TColor color = GetSideColor(side);
    PanelOption->SetColor(color);
    PanelMain->SetColor(color);
    if (ComboBox201->ItemIndex() <= 0 && ComboBox212->ItemCount() > 0 && ComboBox213->ItemCount() > 0) {
        ShowPriceTable(2, false, false);
        auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox212->Tag());
        Edit202->SetText(GetDefaultOrderPrice(symbol, side == 1 ? 'S' : 'B'));
    }
    PanelOption->update();
    PanelMain->update();
}

void TFormTriggerList::Edit202Change()
{
    MarketPriceSelectsIOC(Edit202, ComboBox203);
}

void TFormTriggerList::ComboBox203KeyPress(TComponent*, WORD& key, TShiftState)
{
    // Typed letters and digits would jump to another condition: the choice is the mouse's and
    // the arrow keys'.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 0x60 && key <= 0x6F))
        key = 0;
}
