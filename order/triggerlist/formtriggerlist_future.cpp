// The futures panel of the alert-order dialog: the request's one contract, side with its default
// price, open/close and condition rows as the order settings allow them, and the quantity
// limit; the condition combos' painting, shared with the options panel.
#include "order/triggerlist/formtriggerlist.h"

#include "order/triggerlist/triggerrows.h"
#include "order/triggerlist/triggertables.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

std::string TFormTriggerList::TypedFuturesCode(const std::string& utf8)
{
    std::string code = plat::Utf8ToCp950(utf8.substr(0, utf8.find(' ')));
    for (std::size_t i = 0; i < code.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (c >= 0x81) {
            ++i; // the trail byte stays as it is
            continue;
        }
        code[i] = static_cast<char>(std::toupper(c));
    }
    return plat::Cp950CutToWidth(code, 19);
}

std::string TFormTriggerList::FuturesSymbolText(records::TQuoteSymbolRecord* symbol)
{
    TSymbol quote(symbol);
    const std::string name = plat::Cp950ToUtf8(quote.GetText(0).bytes);
    const std::string month = TrimBlanks(plat::Cp950ToUtf8(records::FieldString(symbol->SetmText)));
    return month == "0" || month.empty() ? name : month + " " + name;
}

void TFormTriggerList::InitFuturesPanel(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    const std::uint32_t type = TSymbol(symbol).GetTypeCode();
    if (type == 243 || type == 244)
        return;
    const bool prefill = FOrder.Exchange != 0;
    // The contract, fixed to the launching symbol.
    ComboBox102->Clear();
    ComboBox102->AddItem(FuturesSymbolText(symbol), symbol);
    ComboBox102->SetItemIndex(0);
    ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    ComboBox102->SetEnabled(false);
    // Buy or sell, the kept order's when there is one.
    ComboBox101->Clear();
    for (const TTriggerCodeRow& row : SideRows)
        triggerrows::AddRow(ComboBox101, row);
    ComboBox101->SetItemIndex(0);
    if (prefill)
        triggerrows::SelectCode(ComboBox101, std::string(1, FOrder.Side));
    // The day-trade byte stands for the open/close choice "當沖".
    char openClose = prefill ? static_cast<char>(FOrder.TradeType) : 0;
    if (FOrder.TradeTypeMark == 'Y')
        openClose = 'Y';
    // Open or close as the settings allow: the kept order's choice, else the default one.
    ComboBox104->Clear();
    for (std::size_t i = 0; i < std::size(FutureOpenCloseRows); ++i)
        if (!FCfgCover || FCfgCover->TestFutStoreType(static_cast<int>(i)))
            triggerrows::AddRow(ComboBox104, FutureOpenCloseRows[i]);
    ComboBox104->SetItemIndex(ComboBox104->ItemCount() > 0 ? 0 : -1);
    if (!(openClose && triggerrows::SelectCode(ComboBox104, std::string(1, openClose)))) {
        const TOpenCloseRow* fallback = FCfgCover ? FCfgCover->GetDefaultFutStoreType() : nullptr;
        const int index = fallback ? ComboBox104->IndexOf(records::FieldString(fallback->Name)) : -1;
        if (index >= 0)
            ComboBox104->SetItemIndex(index);
    }
    // The side's default price.
    ComboBox101Change();
    // The kept order's price.
    if (prefill)
        PrefillContractPrice(Edit102, false);
    // The quantity: the kept order's, else the default.
    if (prefill)
        Edit101->SetText(std::to_string(FOrder.OrderQty));
    else
        SetDefaultQuantity();
    // The time-in-force conditions.
    FillConditionRows(ComboBox103, false);
    // The most lots an order may carry, from the order settings.
    int most = FBookKeep ? std::atoi(FBookKeep->GetOrderSetupValues(1, "84").c_str()) : 0;
    if (most < 1 && FCfgCover)
        most = FCfgCover->GetFMaxSize();
    if (most >= 1)
        UpDown101->SetMax(most);
}

// The request's price in a futures or option price edit: a market order shows "市價"; a price
// BookKeep prints as no price leaves the edit empty.
void TFormTriggerList::PrefillContractPrice(TEdit* edit, bool optionRule)
{
    const std::string price = records::FieldString(FOrder.Price);
    const std::string priceType = records::FieldString(FOrder.PriceType);
    std::string text;
    if (!optionRule && priceType == "MKT") {
        text = "市價";
    } else if (optionRule && price == "S0" && priceType == "LMT") {
        text = "0";
    } else if (bookkeep::FormatOrdPrice) {
        char buffer[64] = {};
        const char* formatted = bookkeep::FormatOrdPrice(price.c_str(), buffer, nullptr, 0);
        text = plat::Cp950ToUtf8(formatted ? formatted : buffer);
        if (!optionRule && text == "市價")
            text = "0";
    }
    edit->SetText(text.find("--") != std::string::npos ? std::string() : PriceKeywordToText(text));
}

void TFormTriggerList::FillConditionRows(TComboBox* combo, bool option)
{
    combo->Clear();
    for (std::size_t i = 0; i < std::size(ConditionRows); ++i) {
        const int bit = static_cast<int>(i);
        const bool allowed =
            !FCfgCover || (option ? FCfgCover->TestOptOrdConditionMode(bit) : FCfgCover->TestFutOrdConditionMode(bit));
        if (allowed)
            triggerrows::AddRow(combo, ConditionRows[i]);
    }
    combo->SetItemIndex(combo->ItemCount() > 0 ? 0 : -1);
    if (FOrder.Exchange != 0)
        triggerrows::SelectCode(combo, records::FieldString(FOrder.TimeInForce));
}

std::string TFormTriggerList::GetDefaultOrderPrice(records::TQuoteSymbolRecord* symbol, char side)
{
    if (!symbol || !FBookKeep)
        return std::string();
    const int choice =
        std::atoi(FBookKeep->GetOrderSetupValues(2, std::to_string(static_cast<int>(side)).c_str()).c_str());
    const int field = choice == 14 ? 4 : choice == 18 ? 6 : choice == 19 ? 7 : -1;
    if (field < 0)
        return std::string();
    TSymbol quote(symbol);
    const double value = quote.GetValue(field);
    if (!(value > 0))
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(quote.GetDecimalPoint()), value);
    return text;
}

void TFormTriggerList::ComboBox101Change()
{
    const int side = ComboBox101->ItemIndex() == 1 ? 1 : 0;
    const TColor color = GetSideColor(side);
    PanelFuture->SetColor(color);
    PanelMain->SetColor(color);
    if (ComboBox102->ItemCount() > 0) {
        ShowPriceTable(1, false, false);
        auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox102->Tag());
        Edit102->SetText(GetDefaultOrderPrice(symbol, side == 1 ? 'S' : 'B'));
    }
    PanelFuture->update();
    PanelMain->update();
}

void TFormTriggerList::ComboBox101DblClick()
{
    if (ComboBox101->ItemCount() < 2)
        return;
    ComboBox101->SetItemIndex(ComboBox101->ItemIndex() == 0 ? 1 : 0);
    ComboBox101Change();
}

void TFormTriggerList::ComboBox102Change()
{
    auto* symbol = static_cast<records::TQuoteSymbolRecord*>(ComboBox102->SelectedObject());
    ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    if (symbol)
        FSymbol = symbol;
}

void TFormTriggerList::ComboBox102Exit()
{
    const std::string text = TrimBlanks(ComboBox102->Text());
    if (text.empty())
        return;
    const std::string code = TypedFuturesCode(text);
    records::TSymbolKey key{};
    key.exc = 2;
    key.sexc = 0xFFFF;
    std::memcpy(key.sno, code.data(), code.size());
    records::TQuoteSymbolRecord* found = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    if (!found) {
        for (int i = 0; i < ComboBox102->ItemCount(); ++i) {
            auto* listed = static_cast<records::TQuoteSymbolRecord*>(ComboBox102->ItemObject(i));
            if (listed && FuturesSymbolText(listed) == ComboBox102->Text())
                return;
        }
        if (ShowBox("按\"確定\"繼續下單\n按\"取消\"更換商品", "下單訊息(M) - 查無此商品！", MB_OKCANCEL) == IDCANCEL)
            ComboBox102->Clear();
        ComboBox102->SetFocus();
        return;
    }
    int index = ComboBox102->IndexOfObject(found);
    if (index < 0) {
        ReplaceRegistration(found);
        index = ComboBox102->AddItem(FuturesSymbolText(found), found);
    }
    ComboBox102->SetItemIndex(index);
    ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(found));
    FSymbol = found;
}

void TFormTriggerList::Edit101Click()
{
    QTimer::singleShot(0, Edit101, [edit = Edit101] { edit->SelectAll(); });
}

void TFormTriggerList::MarketPriceSelectsIOC(TEdit* edit, TComboBox* condition)
{
    if (edit->Text().find("市價") == std::string::npos)
        return;
    if (!triggerrows::SelectCode(condition, "IOC"))
        condition->SetItemIndex(condition->ItemCount() > 0 ? 0 : -1);
}

void TFormTriggerList::Edit102Change()
{
    MarketPriceSelectsIOC(Edit102, ComboBox103);
}

void TFormTriggerList::DrawConditionItem(TComboBox* combo, QPainter& canvas, int index, const QRect& rect,
                                         unsigned state)
{
    const auto* row = index >= 0 ? static_cast<const TTriggerCodeRow*>(combo->ItemObject(index)) : nullptr;
    const bool selected = (state & odSelected) != 0;
    const bool marked = row && (std::strcmp(row->Code, "IOC") == 0 || std::strcmp(row->Code, "FOK") == 0);
    if (selected) {
        canvas.fillRect(rect, combo->palette().color(QPalette::Highlight));
        canvas.setPen(Qt::white);
    } else {
        // IOC and FOK may leave the order unfilled: their rows stand out.
        canvas.fillRect(rect, marked ? QColor(255, 255, 128) : combo->palette().color(QPalette::Base));
        canvas.setPen(Qt::black);
    }
    canvas.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    QString::fromStdString(combo->ItemText(index)));
}

void TFormTriggerList::ComboBox103DrawItem(TComponent*, QPainter& canvas, int index, const QRect& rect, unsigned state)
{
    DrawConditionItem(ComboBox103, canvas, index, rect, state);
}

void TFormTriggerList::ComboBox203DrawItem(TComponent*, QPainter& canvas, int index, const QRect& rect, unsigned state)
{
    DrawConditionItem(ComboBox203, canvas, index, rect, state);
}
