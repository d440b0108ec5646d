// The stock panel of the alert-order dialog, and the default quantities and price keyword texts
// that every panel uses.
#include "order/triggerlist/formtriggerlist.h"

#include "order/triggerlist/triggersettings.h"
#include "order/triggerlist/triggertables.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/riskcontrol.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtCore/QTimer>

#include <cstdlib>
#include <iterator>
#include <span>
#include <string>

namespace {

// This and SlotFixed are passed to BackColor in ComboBox002Change to pick the input controls'
// colour for the chosen session.
constexpr int SlotComboBoxEdit = 3;
constexpr int SlotFixed = 9;

// The cast is unchecked, so this fits only combos whose items carry TTriggerCodeRow pointers.
// ComboBox004 stores symbol records and must not be passed here. Callers have to handle a null
// result.
const TTriggerCodeRow* RowOf(TComboBox* combo)
{
    return combo ? static_cast<const TTriggerCodeRow*>(combo->SelectedObject()) : nullptr;
}

// Fills a combo with rows and selects the one whose code is `code`, else the first.
void FillRows(TComboBox* combo, std::span<const TTriggerCodeRow> rows, char code)
{
    combo->Clear();
    int selected = 0;
    for (const TTriggerCodeRow& row : rows) {
        // The item keeps the address of the row itself, so the rows must outlive the combo; a
        // temporary array would leave RowOf with dangling pointers.
        const int index = combo->AddItem(row.Name, const_cast<TTriggerCodeRow*>(&row));
        // Only one-character codes can match. A zero byte means no preference and keeps the first
        // row, while the character '0' is an ordinary code that is looked up.
        if (code && row.Code[0] == code && row.Code[1] == 0)
            selected = index;
    }
    combo->SetItemIndex(combo->ItemCount() > 0 ? selected : -1);
}

} // namespace

// The order of the steps matters. The session goes first, because its change handler rewrites
// price, trade kind and possibly quantity, which the later steps then fill in. The items and the
// tag keep the symbol pointer, so the record must stay alive as long as they are used.
void TFormTriggerList::InitStockPanel(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    // A kept order to change fills the panel with its values.
    const bool prefill = FOrder.Exchange != 0;
    // The sessions the settings allow, the kept order's selected.
    const std::int32_t sessions = triggersettings::StkTradeType();
    ComboBox002->Clear();
    int session = 0;
    for (std::size_t i = 0; i < std::size(StockSessionRows); ++i) {
        // Bit i allows row i of StockSessionRows: 1 offers the first row, 2 the second, 3 both.
        if (!(sessions & (1 << i)))
            continue;
        // The position in the combo can differ from i: with a setting of 2, row 1 lands at index
        // 0.
        const int index =
            ComboBox002->AddItem(StockSessionRows[i].Name, const_cast<TTriggerCodeRow*>(&StockSessionRows[i]));
        if (prefill && StockSessionRows[i].Code[0] == FOrder.ProductClass)
            session = index;
    }
    ComboBox002->SetItemIndex(ComboBox002->ItemCount() > 0 ? session : -1);
    // This must precede the prefill below, since it empties or fixes Edit002 and may put a default
    // into Edit001.
    ComboBox002Change();
    // Buy or sell, and the trade kinds (with odd-lot and close-price kinds where the settings have them).
    FillRows(ComboBox001, SideRows, prefill ? FOrder.Side : 0);
    const bool octp = FCfgCover && FCfgCover->GetStockOCTP();
    if (octp)
        FillRows(ComboBox003, StockTradeKindRowsOCTP, prefill ? static_cast<char>(FOrder.TradeType) : 0);
    else
        FillRows(ComboBox003, StockTradeKindRows, prefill ? static_cast<char>(FOrder.TradeType) : 0);
    // The stock, fixed to the launching symbol.
    TSymbol quote(symbol);
    const std::string item =
        plat::Cp950ToUtf8(records::FieldString(symbol->Key.sno)) + " " + plat::Cp950ToUtf8(quote.GetText(0).bytes);
    ComboBox004->Clear();
    ComboBox004->AddItem(item, symbol);
    ComboBox004->SetItemIndex(0);
    ComboBox004->SetEnabled(false);
    // ShowRiskControlHint finds its symbol through this tag, so it is set before the call at the
    // end.
    ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    ComboBox005->SetItemIndex(0);
    // The kept order's price, as the price box shows it.
    const TTriggerCodeRow* sessionRow = RowOf(ComboBox002);
    if (prefill) {
        const std::string price = records::FieldString(FOrder.Price);
        std::string text;
        if (price == "S0" && records::FieldString(FOrder.PriceType) == "LMT")
            text = "0";
        else if (sessionRow && sessionRow->Code[0] == 'F')
            text = "定盤價";
        else if (bookkeep::FormatOrdPrice) {
            // The zeroed buffer gives an empty text if the formatter returns null and writes
            // nothing.
            char buffer[64] = {};
            const char* formatted = bookkeep::FormatOrdPrice(price.c_str(), buffer, nullptr, 0);
            text = plat::Cp950ToUtf8(formatted ? formatted : buffer);
        }
        // A formatted text containing "--" counts as no price and leaves the box empty.
        Edit002->SetText(text.find("--") != std::string::npos ? std::string() : PriceKeywordToText(text));
    }
    // The quantity: the kept order's (in board lots for a lot session), else the default.
    if (prefill) {
        const std::uint32_t unit = symbol->unit;
        // With a unit of 1000, an order of 3000 shows as 3. A zero ProductClass shows the quantity
        // undivided, and the unit test also prevents a division by zero.
        const bool divide = FOrder.ProductClass != 0 && unit > 0;
        Edit001->SetText(std::to_string(divide ? FOrder.OrderQty / unit : FOrder.OrderQty));
    } else {
        SetDefaultQuantity();
    }
    // The side's colours and the risk hint.
    ComboBox001Change();
    ShowRiskControlHint();
}

void TFormTriggerList::SetStockControlsColor(TColor color)
{
    for (TComboBox* combo : {ComboBox001, ComboBox002, ComboBox003, ComboBox004, ComboBox005})
        combo->SetColor(color);
    Edit001->SetColor(color);
    Edit002->SetColor(color);
}

// With no session selected the row is null and the panel behaves as for a normal session. Either
// way the entered price is replaced, so callers that want to keep one must set it afterwards.
void TFormTriggerList::ComboBox002Change()
{
    const TTriggerCodeRow* row = RowOf(ComboBox002);
    const bool fixed = row && row->Code[0] == 'F';
    SetStockControlsColor(BackColor(fixed ? SlotFixed : SlotComboBoxEdit));
    if (fixed) {
        Edit002->SetText("定盤價");
        Edit002->SetReadOnly(true);
        // The fixed-price session also puts the trade kind back to its first row.
        ComboBox003->SetItemIndex(ComboBox003->ItemCount() > 0 ? 0 : -1);
        ComboBox003->SetEnabled(true);
        ComboBox005->SetEnabled(false);
    } else {
        Edit002->SetText(std::string());
        Edit002->SetReadOnly(false);
        ComboBox003->SetEnabled(true);
        ComboBox005->SetEnabled(true);
    }
    Label17->SetCaption("數量");
    // The keys are decimal character codes: "70" is F and "67" is C. An empty, non-numeric or
    // below 1 setting leaves the quantity as it was.
    const std::string value = FBookKeep ? FBookKeep->GetOrderSetupValues(0, fixed ? "70" : "67") : std::string();
    if (std::atoi(value.c_str()) >= 1)
        Edit001->SetText(std::to_string(std::atoi(value.c_str())));
}

void TFormTriggerList::ComboBox001Change()
{
    // Only index 1 gives the sell colour; no selection (-1) is painted as buy.
    const TColor color = GetSideColor(ComboBox001->ItemIndex() == 1 ? 1 : 0);
    PanelStock->SetColor(color);
    PanelMain->SetColor(color);
    PanelStock->update();
    PanelMain->update();
}

void TFormTriggerList::ComboBox001DblClick()
{
    if (ComboBox001->ItemCount() < 2)
        return;
    ComboBox001->SetItemIndex(ComboBox001->ItemIndex() == 0 ? 1 : 0);
    ComboBox001Change();
}

// It only reports a missing side and returns nothing, so a caller cannot learn the outcome from
// it.
void TFormTriggerList::BuySellCorrect()
{
    TComboBox* combo = ComboBox001;
    if (combo->ItemIndex() >= 0)
        return;
    ShowBox("買賣別錯誤！", "下單訊息");
    if (isVisible())
        combo->SetFocus();
}

void TFormTriggerList::ComboBox003Change()
{
    ShowRiskControlHint();
}

void TFormTriggerList::ComboBox004Change()
{
    if (ComboBox004->Text().empty()) {
        // Clearing the tag makes ShowRiskControlHint and ComboBox004Exit treat the box as having
        // no symbol.
        ComboBox004->SetTag(0);
        LabelRiskControl->SetCaption(std::string());
        return;
    }
    if (auto* symbol = static_cast<records::TQuoteSymbolRecord*>(ComboBox004->SelectedObject()))
        FSymbol = symbol;
}

void TFormTriggerList::ComboBox004Exit()
{
    if (TrimBlanks(ComboBox004->Text()).empty())
        return;
    std::string code;
    if (!ResolveStockSymbol(ComboBox004, 'C', code)) {
        ComboBox004->SetTag(0);
        LabelRiskControl->SetCaption(std::string());
        return;
    }
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox004->Tag());
    if (!symbol || (FBookKeep && FBookKeep->bIsIndexSymbol(symbol, 1)))
        return;
    TSymbol quote(symbol);
    // The text has the same form as the item InitStockPanel adds, so a symbol already listed is
    // found again and not added twice.
    AddRecentSymbol(ComboBox004,
                    plat::Cp950ToUtf8(records::FieldString(symbol->Key.sno)) + " " +
                        plat::Cp950ToUtf8(quote.GetText(0).bytes));
    const std::int32_t hint = FCfgCover ? FCfgCover->GetHintType() : 0;
    if (hint == 1 || hint == 3)
        ShowRiskControlHint();
}

// Edit001 is also the timer's context object: if it is destroyed first, Qt drops the call and the
// captured pointer is not used.
void TFormTriggerList::Edit001Click()
{
    // After the click has placed the cursor.
    QTimer::singleShot(0, Edit001, [edit = Edit001] { edit->SelectAll(); });
}

void TFormTriggerList::ShowRiskControlHint()
{
    // Without a connection the present caption stays.
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox004->Tag());
    const TTriggerCodeRow* kind = RowOf(ComboBox003);
    if (!symbol || !kind) {
        LabelRiskControl->SetCaption(std::string());
        return;
    }
    records::RiskHintRecord* record =
        brokerlink::FindRiskControlHint ? brokerlink::FindRiskControlHint(&symbol->Key) : nullptr;
    if (!record)
        return;
    const TRiskControl hints(record);
    std::string line;
    // A blank hint adds neither text nor gap, so a missing middle hint leaves no double spacing.
    const auto add = [&line](const records::CodePageText& text, const char* gap) {
        const std::string t = TrimBlanks(plat::Cp950ToUtf8(text.bytes));
        if (!t.empty())
            line += t + gap;
    };
    // The trade kind picks the hints: '0' cash, '1' and '3' margin, '2' and '4' short. Another
    // code leaves the line empty, which clears the caption.
    switch (kind->Code[0]) {
    case '0':
        add(hints.GetCashHint1(), "  ");
        add(hints.GetCashHint2(), "    ");
        add(hints.GetCashHint3(), "");
        break;
    case '2':
    case '4':
        add(hints.GetShortHint1(), "  ");
        add(hints.GetShortHint2(), "");
        break;
    case '1':
    case '3':
        add(hints.GetMarginHint1(), "  ");
        add(hints.GetMarginHint2(), "  ");
        break;
    default:
        break;
    }
    LabelRiskControl->SetCaption(line);
}

void TFormTriggerList::AddRecentSymbol(TComboBox* combo, const std::string& text)
{
    int index = combo->IndexOf(text);
    if (index < 0) {
        // The new item takes the combo's current tag as its object, so the tag must already point
        // to the symbol that the text names.
        combo->InsertItem(0, text, reinterpret_cast<void*>(combo->Tag()));
        index = 0;
    }
    combo->SetItemIndex(index);
    // A call inserts at most one item, so one deletion from the end restores the limit. The
    // selected new item at index 0 is not affected.
    if (combo->ItemCount() > MaxRecentSymbols)
        combo->DeleteItem(combo->ItemCount() - 1);
}

void TFormTriggerList::SetDefaultQuantity()
{
    // Key texts: the decimal character codes of the market letters C, T, O and S.
    struct TDefault {
        const char* Key;
        TEdit* Edit;
        const char* Otherwise;
    };
    const TDefault defaults[] = {
        {"67", Edit001, nullptr}, {"84", Edit101, nullptr}, {"79", Edit201, nullptr}, {"83", Edit301, "1"}};
    for (const TDefault& d : defaults) {
        if (!d.Edit)
            continue;
        // All the panels' quantity boxes are handled in one pass, whichever panel is in use. A
        // stored "5" is written as 5; without a usable value only Edit301 gets a fallback, and the
        // others keep their text.
        const int value = FBookKeep ? std::atoi(FBookKeep->GetOrderSetupValues(0, d.Key).c_str()) : 0;
        if (value >= 1)
            d.Edit->SetText(std::to_string(value));
        else if (d.Otherwise)
            d.Edit->SetText(d.Otherwise);
    }
}

std::string TFormTriggerList::PriceKeywordToText(const std::string& text)
{
    std::size_t first = std::string::npos;
    for (const TTriggerCodeRow& row : PriceKeywordRows) {
        const std::size_t at = text.find(row.Name);
        // npos is the largest size_t, so a keyword that is not found never passes this test, and
        // the earliest one found wins.
        if (at < first)
            first = at;
    }
    // Text before the earliest keyword is dropped; a plain number has no keyword and is only
    // trimmed.
    return TrimBlanks(first == std::string::npos ? text : text.substr(first));
}
