// The alert-order form's stock tab: the order form's stock panel under this form's rules, with its
// symbol entry and recent list, its sessions and trade methods, its side buttons and the hint lines
// under it (quote, risk control and the detailed risk line).
#include "modules/triggerpad/alertstockpanel.h"
#include "modules/triggerpad/alertoptionpanel.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertinput.h"
#include "modules/triggerpad/alertpanels.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"

#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/riskcontrol.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cstdio>
#include <string>

namespace triggerpad {

namespace {

constexpr char kEmergingRefused[] = "警示下單不支援委託興櫃商品（%s %s）。";
constexpr char kSymbolErrorCaption[] = "下單訊息 - 商品錯誤";
// Hint lines are built in a buffer of this many bytes, as the label's text once was.
constexpr std::size_t kHintBytes = 260;
// Hooks of the form's side-button hooks: stock buy and sell.
constexpr std::size_t kStockBuyHook = 0;
// Entries of the order configuration's colour table that paint a session's entry controls.
constexpr int kRegularSlot = 3;
constexpr int kFixedSlot = 9;
constexpr int kAfterHoursOddSlot = 11;
constexpr int kIntradayOddSlot = 13;
// Both day-trade methods carry this row code, so the code alone cannot tell sell-first from plain;
// StockDayTradeMode does that.
constexpr char kDayTradeCode[] = "7";

// A text of at most kHintBytes - 1 bytes, cut on a character of the code page.
std::string Bounded(const std::string& cp950)
{
    // Code page 950 characters take one or two bytes, so a cut at a fixed byte could leave half a
    // character. The limit is 259 bytes, one less than the buffer, for the closing zero.
    return plat::Cp950CutToWidth(cp950, kHintBytes - 1);
}

// Puts a control to the right of another: with before at 100, 40 wide, and a gap of 13, the
// control goes to 153. It reads the neighbour's present position, so a row must be placed from
// left to right.
template <typename A, typename B>
void PlaceAfter(A* control, const B* before, int gap)
{
    control->SetLeft(before->Left() + before->Width() + gap);
}

// The day-trade method chosen is the sell-first one ("現沖賣"); a plain day trade ("現沖", the same
// code) takes either side.
bool SellFirst(const TOrderAlertForm& f)
{
    // The row index is tested first, so a code is compared only when a row is chosen.
    return f.ComboBox003->ItemIndex() >= 0 && TOrderAlertForm::SelectedRowCode(f.ComboBox003) == kDayTradeCode &&
        f.FStockPanel->StockDayTradeMode == 1;
}

orderpanels::TStockControls StockControls(const TOrderAlertForm& f)
{
    // The pointers are copied as the form holds them at the time of the call, so the form's
    // controls must exist before the panel is constructed.
    orderpanels::TStockControls controls;
    controls.Session = f.ComboBox002;
    controls.TradeType = f.ComboBox003;
    controls.Symbol = f.ComboBox004;
    controls.Condition = f.ComboBox005;
    controls.Quantity = f.Edit001;
    controls.Price = f.Edit002;
    controls.LimitUp = f.SpeedButton4;
    controls.Last = f.SpeedButton5;
    controls.LimitDown = f.SpeedButton6;
    controls.Market = f.SpeedButton7;
    return controls;
}

} // namespace

TAlertStockPanel::TAlertStockPanel(TOrderAlertForm& form)
    : TStockPanel(StockControls(form), orderpanels::AlertFormStockStyle(StockControls(form))), form_(form)
{
    // A symbol typed but not yet resolved is resolved before a price word.
    SetSymbolResolver([this] {
        // The exit handler does the whole check of a typed symbol and ignores its sender, so null
        // will do. A refused symbol is emptied there with its tag.
        if (!form_.ComboBox004->Text().empty())
            ComboBox004Exit(nullptr);
    });
    // FHints is read when the clearer runs, not when it is set.
    SetHintClearer([this](bool force) { return form_.FHints->StockHints.ClearStockHints(force); });
}

void TAlertStockPanel::PutLimitUp()
{
    PutLimitWord("漲停");
}

void TAlertStockPanel::PutLimitDown()
{
    PutLimitWord("跌停");
}

// Takes a symbol picked from the list. The combo's tag holds the address of the current order
// symbol, and the hint lines, the default price and the exit handler read it from there.
void TAlertStockPanel::ComboBox004Select(TComponent*)
{
    auto* chosen = form_.ComboBox004->ItemIndex() >= 0
        ? static_cast<records::SymbolRecord*>(form_.ComboBox004->SelectedObject())
        : nullptr;
    if (chosen) {
        // The key is copied so that the record can be looked up again by key after the query; the
        // tag gets the record found, not the list's object. If none is found the tag becomes 0,
        // which means no symbol.
        records::TSymbolKey key = chosen->Key;
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(chosen);
        records::SymbolRecord* symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        form_.ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        form_.FMessages->NotifyOwnerCaption(0);
        form_.FHints->RefreshStockHint();
    }
    // ClearingItems keeps ComboBox002ChangeEx from rewriting price and quantity. It is set here
    // even when no row was chosen.
    if (form_.ClearUsed)
        form_.ClearingItems = true;
}

void TAlertStockPanel::Edit001MouseUp(TComponent*, TMouseButton, TShiftState, int, int)
{
    orderpanels::SelectAllOnce(form_.Edit001, &Edit001Mark);
}

// Clears the mark that Edit001MouseUp passes to SelectAllOnce, so the next visit to the field
// starts afresh.
void TAlertStockPanel::Edit001Exit(TComponent*)
{
    orderpanels::ClearSelectMark(form_.Edit001, &Edit001Mark);
}

void TAlertStockPanel::RefreshQuoteLine()
{
    ShowReferencePriceLine(TagSymbol(form_.ComboBox004));
}

// Off line the label keeps its last text. With no symbol or no quote it shows dashes, so prices of
// an earlier symbol do not stay on screen.
void TAlertStockPanel::ShowReferencePriceLine(records::SymbolRecord* symbol)
{
    if (!OrderLinkOnLine())
        return;
    records::TQuoteSymbolRecord* quote = nullptr;
    if (symbol && pricelink::FindSymbol) {
        // The key is a copy, so widening the sub-kind does not touch the symbol's own record.
        records::TSymbolKey key = symbol->Key;
        key.sexc = 0xFFFF; // any sub-kind
        quote = pricelink::FindSymbol(&key);
    }
    if (!quote) {
        form_.LabelReferencePrice->SetCaption(" 買價:--  賣價:--  成交價:--  時間:--:--:--");
        return;
    }
    // The field numbers follow the labels: 6 is the bid, 7 the ask, 4 the last price and 15 the
    // time. Fields come as code page bytes, so the labels are converted to match and the finished,
    // bounded line is turned into UTF-8 once.
    TSymbol fields(quote);
    std::string line = plat::Utf8ToCp950(" 買價:") + fields.GetText(6).bytes + plat::Utf8ToCp950("  賣價:") +
        fields.GetText(7).bytes + plat::Utf8ToCp950("  成交價:") + fields.GetText(4).bytes +
        plat::Utf8ToCp950("  時間:") + fields.GetTimeText(15, 0).bytes;
    form_.LabelReferencePrice->SetCaption(plat::Cp950ToUtf8(Bounded(line)));
    form_.LabelReferencePrice->SetVisible(true);
    form_.LabelReferencePrice->raise();
}

void TAlertStockPanel::RefreshRiskLine(bool detailed)
{
    detailed ? ShowRiskControlDetail() : ShowRiskControlHint();
}

// Shared start of both risk lines; it also hands back the method's row code. Null tells the caller
// to stop, but the label differs by case: off line or without a label nothing is touched, while a
// missing symbol, a missing method or a page other than 0 and 6 empties the line.
records::RiskHintRecord* TAlertStockPanel::RiskHintForStock(std::string& method)
{
    if (!OrderLinkOnLine() || !form_.HintLabel)
        return nullptr;
    auto* symbol = TagSymbol(form_.ComboBox004);
    const int page = form_.PageControl1->ActivePageIndex();
    method = TOrderAlertForm::SelectedRowCode(form_.ComboBox003);
    if (!symbol || form_.ComboBox003->ItemIndex() < 0 || (page != 0 && page != 6)) {
        form_.HintLabel->SetCaption(std::string());
        ShowRiskLabel();
        return nullptr;
    }
    // Without a hint record for the stock the line stays as it is.
    return brokerlink::FindRiskControlHint ? brokerlink::FindRiskControlHint(&symbol->Key) : nullptr;
}

// The label is shown on pages 0 and 6 only. Raising it keeps sibling controls from covering it.
void TAlertStockPanel::ShowRiskLabel()
{
    const int page = form_.PageControl1->ActivePageIndex();
    if (page != 0 && page != 6) {
        form_.HintLabel->SetVisible(false);
        return;
    }
    form_.HintLabel->SetVisible(true);
    form_.HintLabel->raise();
    form_.HintLabel->SetTag(1);
}

void TAlertStockPanel::ShowRiskControlHint()
{
    std::string method;
    records::RiskHintRecord* record = RiskHintForStock(method);
    if (!record)
        return;
    const TRiskControl risk(record);
    // An empty code becomes a blank, which matches no method below.
    const char code = method.empty() ? ' ' : method[0];
    char buffer[kHintBytes] = {};
    if (code == '0') {
        const std::string a = risk.GetCashHint1().bytes, b = risk.GetCashHint2().bytes, c = risk.GetCashHint3().bytes;
        // When all the hints are empty the buffer stays empty, and the caption is cleared further
        // down rather than showing bare headings.
        if (!a.empty() || !b.empty() || !c.empty())
            std::snprintf(buffer, sizeof buffer, plat::Utf8ToCp950("警示：%-8s  預收款項：%-8s  風控：%s").c_str(),
                          a.c_str(), b.c_str(), c.c_str());
    } else if (code >= '1' && code <= '4') {
        const std::string m1 = risk.GetMarginHint1().bytes, m2 = risk.GetMarginHint2().bytes;
        // The line has two margin and short pairs: the first hints, with the third short hint
        // joined to the first, then the second hints. The widths pad by bytes, which is why the
        // format is converted before use: four Chinese characters fill 8 bytes in the code page
        // but would take 12 in UTF-8.
        const std::string s1 = risk.GetShortHint1().bytes, s2 = risk.GetShortHint2().bytes,
                          s3 = risk.GetShortHint3().bytes;
        if (!m1.empty() || !m2.empty() || !s1.empty() || !s2.empty() || !s3.empty())
            std::snprintf(buffer, sizeof buffer,
                          plat::Utf8ToCp950("融資：%-8s  融券：%-8s  融資：%-4s  融券：%s").c_str(), m1.c_str(),
                          (s1 + s3).c_str(), m2.c_str(), s2.c_str());
    } else {
        return; // any other method leaves the line as it was
    }
    form_.HintLabel->SetCaption(plat::Cp950ToUtf8(Bounded(buffer)));
    ShowRiskLabel();
}

// Builds the line from trimmed hints with gaps instead of fixed columns. Codes 2 and 4 show the
// short side and 1 and 3 the margin side. Unlike ShowRiskControlHint, a method outside these codes
// does not keep the old line: its text is empty and replaces the caption.
void TAlertStockPanel::ShowRiskControlDetail()
{
    std::string method;
    records::RiskHintRecord* record = RiskHintForStock(method);
    if (!record)
        return;
    const TRiskControl risk(record);
    const char code = method.empty() ? ' ' : method[0];
    const std::string gap = "  ";
    const auto hint = [](const records::CodePageText& text) { return TrimBlanks(text.bytes); };
    std::string text;
    if (code == '0') {
        const std::string h1 = hint(risk.GetCashHint1()), h2 = hint(risk.GetCashHint2()),
                          h3 = hint(risk.GetCashHint3());
        if (!h1.empty())
            text += h1 + gap;
        if (!h2.empty())
            text += h2 + gap + gap;
        if (!h3.empty())
            text += h3 + gap;
    } else if (code == '2' || code == '4') {
        if (!hint(risk.GetShortHint1()).empty() || !hint(risk.GetShortHint2()).empty())
            text += hint(risk.GetShortHint1()) + gap;
    } else if (code == '1' || code == '3') {
        if (!hint(risk.GetMarginHint1()).empty() || !hint(risk.GetMarginHint2()).empty())
            text += hint(risk.GetMarginHint1()) + gap;
    }
    std::string line;
    // The title leads the line only on this label and only for a clerk account; an unset
    // IsClerkAccount counts as no.
    if (form_.HintLabel == form_.LabelRiskControlB) {
        form_.HintLabel->SetCaption(std::string());
        if (bookkeep::IsClerkAccount && bookkeep::IsClerkAccount(nullptr))
            line = hint(risk.GetTitle()) + gap;
    }
    line += text;
    form_.HintLabel->SetCaption(plat::Cp950ToUtf8(Bounded(line)));
    ShowRiskLabel();
}

// Resolves the typed symbol, then rejects emerging stocks and index codes, and only then adds it
// to the recent list and refreshes hints and caption. Each rejection ends in refuse, which also
// zeroes the tag so that no later step works on the rejected symbol.
void TAlertStockPanel::ComboBox004Exit(TComponent*)
{
    if (form_.ComboBox004->Text().empty())
        return;
    // BookKeepLink is used by the index check further down, so it must exist before that.
    form_.EnsureBookKeep();
    const auto refuse = [this] {
        form_.FHints->StockHints.ClearStockHints(true);
        form_.ComboBox004->SetText(std::string());
        form_.ComboBox004->SetTag(0);
        // Focus comes back for another try. The text is empty by then, so leaving the box again
        // passes the first test and does not hold the user there.
        form_.ComboBox004->SetFocus();
    };
    std::string code;
    if (!form_.FSymbols->ResolveStockSymbol(form_.ComboBox004, 'C', code)) {
        refuse();
        return;
    }
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(form_.ComboBox004->Tag());
    if (!symbol) {
        refuse();
        return;
    }
    const records::TSymbolKey key = symbol->Key;
    TOrdSym orderSymbol(symbol);
    const std::string symbolCode = plat::Cp950ToUtf8(records::FieldString(key.sno));
    // Exchange 1 with sub-kind 4 is the emerging market. The message is shown before refuse, so
    // the focus is set after the box has been dealt with.
    if (key.exc == 1 && key.sexc == 4) {
        form_.ShowOrderMessage(Format(kEmergingRefused, symbolCode, plat::Cp950ToUtf8(orderSymbol.GetName().bytes)),
                               kSymbolErrorCaption);
        refuse();
        return;
    }
    if (brokerlink::QueryOrderSymbol)
        brokerlink::QueryOrderSymbol(symbol);
    // The quote may be null; the index check is then skipped and the recent entry is built from
    // the order symbol's own code and name.
    records::TQuoteSymbolRecord* quote = form_.FPrices->FindQuoteForOrderSymbol(symbol);
    // An index code is emptied without a word (the order data store's own box stays shut).
    if (quote && form_.BookKeepLink->bIsIndexSymbol(quote, 0)) {
        refuse();
        return;
    }
    std::string text;
    if (quote) {
        TSymbol quoteSymbol(quote);
        text = Format("%s %s", plat::Cp950ToUtf8(records::FieldString(quote->Key.sno)),
                      plat::Cp950ToUtf8(quoteSymbol.GetText(fields::NAME).bytes));
    } else {
        text = Format("%s %s", symbolCode, plat::Cp950ToUtf8(orderSymbol.GetName().bytes));
    }
    orderpanels::AddRecentSymbol(form_.ComboBox004, text);
    form_.FHints->RefreshStockHint();
    form_.FMessages->NotifyOwnerCaption(0);
}

// Sets the side from the button's tag, 0 for buy and 1 for sell, and repaints in its colour. Other
// code calls it directly as well, so the rules at the top hold for linked windows and for Clear
// too. A sender that is no TBitBtn keeps the present side and only repaints.
void TAlertStockPanel::KVSpeedButton3Click(TComponent* sender)
{
    if (!OrderLinkOnLine())
        return;
    // Day-trade sell first takes no buy side.
    if (sender == form_.KVSpeedButton3 && (form_.ComboBox003->ItemIndex() < 0 || SellFirst(form_)))
        return;
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        form_.FSides->PressSideHooks(kStockBuyHook, button->Tag());
        Side = static_cast<int>(button->Tag());
    }
    form_.PanelStock->SetColor(form_.FSides->GetSideColor(Side, false));
    // The surrounding panels take the colour read back from PanelStock, so they match the stock
    // panel itself.
    form_.FSides->PaintAroundPanel(form_.PanelStock->Color());
    // A default price goes in only when the field is empty; a price already there survives a
    // change of side.
    if (form_.ComboBox004->ItemCount() > 0 && form_.Edit002->Text().empty())
        form_.Edit002->SetText(form_.FPrices->GetDefaultOrderPrice(
            reinterpret_cast<records::SymbolRecord*>(form_.ComboBox004->Tag()), Side == 1 ? 'S' : 'B'));
    form_.PageControl1->repaint();
}

// Handles a change of session: the price buttons first, then the fields through
// ComboBox002ChangeEx, then the market button and the account sync.
void TAlertStockPanel::ComboBox002Change(TComponent*)
{
    if (!OrderLinkOnLine())
        return;
    const bool fixed = form_.ComboBox002->Text().find("定") != std::string::npos;
    // The price-type buttons are drawn for the session; in the fixed-price session all four
    // stay pressed.
    PaintPriceButtons(!fixed);
    for (TSpeedButton* button : {form_.SpeedButton5, form_.SpeedButton6, form_.SpeedButton4, form_.SpeedButton7})
        button->SetDown(fixed);
    ComboBox002ChangeEx(form_.ComboBox002);
    // ComboBox002ChangeEx returns early for an unknown session, before it ensures the
    // configuration, so this call is needed for the CfgCover read below.
    form_.EnsureConfigCovers();
    form_.BtnMarket->SetVisible(form_.ComboBox002->ItemIndex() == 0 && !form_.CfgCover->GetCeilFloorButton());
    form_.BroadcastAccountSync(false);
}

// Fits the entry fields to the session: C regular, F fixed price, D after-hours odd lot, L
// intraday odd lot. Any other code leaves everything as it was.
void TAlertStockPanel::ComboBox002ChangeEx(TComponent*)
{
    const char session = form_.StockSessionCode();
    if (session != 'C' && session != 'F' && session != 'D' && session != 'L')
        return;
    form_.EnsureConfigCovers();
    form_.EnsureBookKeep();
    const bool fixed = session == 'F';
    const bool oddLot = session == 'D' || session == 'L';
    const int slot = session == 'C' ? kRegularSlot
        : fixed                     ? kFixedSlot
        : session == 'D'            ? kAfterHoursOddSlot
                                    : kIntradayOddSlot;
    // Without a colour table the controls keep their colours, and the rest of the setup still
    // runs.
    if (const KMWCOLOR* colors = form_.OrderConfig ? form_.OrderConfig->GetKMWCOLORPtr() : nullptr) {
        const auto back = static_cast<TColor>(colors->Slots[slot]);
        for (TComboBox* combo : {form_.ComboBox002, form_.ComboBox003, form_.ComboBox004, form_.ComboBox005})
            combo->SetColor(back);
        form_.Edit001->SetColor(back);
        form_.Edit002->SetColor(back);
    }
    // While ClearingItems is set the price text is left alone; the read-only state below follows
    // the session regardless.
    if (!form_.ClearingItems) {
        if (fixed)
            form_.Edit002->SetText("定盤價");
        else
            form_.Edit002->SetText(std::string());
    }
    form_.Edit002->SetReadOnly(fixed);
    // The trade types are refilled before a row is picked or counted below, so those steps work on
    // this session's list.
    form_.FillStockTradeTypes();
    if (oddLot) {
        if (form_.ComboBox003->ItemCount() > 0)
            form_.ComboBox003->SetItemIndex(0);
        // An odd lot starts on the first method. It can be changed only in the intraday session,
        // and only if there is more than one to choose from.
        form_.ComboBox003->SetEnabled(session == 'L' && form_.ComboBox003->ItemCount() > 1);
        // An empty list gets -1, no selection, since row 0 would not exist.
        form_.ComboBox005->SetItemIndex(form_.ComboBox005->ItemCount() > 0 ? 0 : -1);
        form_.ComboBox005->SetEnabled(false);
    } else if (fixed) {
        form_.ComboBox003->SetEnabled(true);
        form_.ComboBox005->SetItemIndex(form_.ComboBox005->ItemCount() > 0 ? 0 : -1);
        form_.ComboBox005->SetEnabled(false);
    } else {
        form_.ComboBox003->SetEnabled(true);
        form_.ComboBox005->SetEnabled(form_.CfgCover->GetEnableStockFunction20200323());
    }
    form_.Label17->SetCaption(oddLot ? "股" : "單位");

    // Each control is placed from the one before it, after the caption is set, so a change in the
    // label's width moves the quantity field and its arrows along.
    PlaceAfter(form_.Label17, form_.ComboBox005, 13);
    PlaceAfter(form_.Edit001, form_.Label17, 1);
    PlaceAfter(form_.UpDown001, form_.Edit001, 0);
    TSpeedButton* const priceButtons[] = {form_.SpeedButton4, form_.SpeedButton5, form_.SpeedButton6,
                                          form_.SpeedButton7};
    // With the limit buttons configured, the four sit edge to edge between the arrows and the
    // price field, in the order limit up, last, limit down, market. If the arrows start at 200 and
    // are 16 wide, the first button goes to 216. Otherwise the buttons are hidden and the price
    // field is not moved.
    if (form_.CfgCover->GetCeilFloorButton()) {
        QWidget* before = form_.UpDown001;
        for (TSpeedButton* button : priceButtons) {
            button->SetLeft(before->x() + before->width());
            button->SetTop(form_.Edit001->Top());
            button->SetHeight(form_.Edit001->Height());
            button->SetVisible(true);
            before = button;
        }
        PlaceAfter(form_.Edit002, form_.SpeedButton7, 0);
        PlaceAfter(form_.SpeedButton2, form_.Edit002, 0);
        PlaceAfter(form_.Label6, form_.SpeedButton2, 0);
    } else {
        for (TSpeedButton* button : priceButtons)
            button->SetVisible(false);
    }
    // Both odd-lot sessions ask for their default quantity under the letter D.
    const char letter[2] = {session == 'C' ? 'C' : fixed ? 'F' : 'D', '\0'};
    // Blank or non-numeric setup text gives 0, and 0 leaves the quantity as it is.
    const int lots = static_cast<int>(StrToIntDef(Trim(form_.BookKeepLink->GetOrderSetupValues(0, letter)), 0));
    if (lots > 0 && !form_.ClearingItems)
        form_.Edit001->SetText(std::to_string(lots));
    form_.UpdateCurrentExchange();
}

// Choosing the sell-first method presses the sell button at once, since that method accepts no buy
// side.
void TAlertStockPanel::ComboBox003Change(TComponent*)
{
    if (SellFirst(form_))
        KVSpeedButton3Click(form_.KVSpeedButton4);
    // The hint line as a quote relay refreshes it; the risk-management hints come with the method.
    form_.EnsureConfigCovers();
    // Hint type 4 shows the risk notes here; every other type goes through the quote relay's
    // refresh.
    if (form_.CfgCover->GetHintType() == 4)
        form_.FHints->ShowStockRiskNotes();
    else
        form_.FInput->HandleQuoteRelay();
}

// Passes the side and two checks to the shared Order, which writes the record. The checks are
// callbacks that read the form's fields when they run, and an empty session code is resolved as
// regular, C.
bool TAlertStockPanel::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TOrderAlertForm& f = form_;
    orderpanels::TStockOrderInputs inputs;
    inputs.Side = Side;
    inputs.ResolveSymbol = [&f](char session, std::string& code) {
        return f.FSymbols->ResolveStockSymbol(f.ComboBox004, session ? session : 'C', code);
    };
    inputs.AmountWithinLimit = [&f] {
        return f.FPrices->CheckOrderAmount(f.ComboBox002, f.ComboBox004, f.Edit002, f.Edit001);
    };
    return Order(window, inputs, r);
}

// Each bit resets one part: 0x01 side, 0x02 session, 0x04 method, 0x08 symbol, 0x10 quantity, 0x20
// price. The order matters: the method is reset before the side because the buy button refuses a
// sell-first method, and the price comes last because the side click may fill an empty price
// field.
void TAlertStockPanel::Clear(TClearCause, int bits)
{
    TOrderAlertForm& f = form_;
    if (bits & 0x02) {
        // Set before the session handler runs, so that handler leaves price and quantity to their
        // own bits.
        f.ClearingItems = true;
        if (f.ComboBox002->ItemCount() > 0)
            f.ComboBox002->SetItemIndex(0);
        f.FStockPanel->ComboBox002Change(f.ComboBox002);
    }
    if (bits & 0x04) {
        if (f.ComboBox003->ItemCount() > 0)
            f.ComboBox003->SetItemIndex(0);
        f.FStockPanel->ComboBox003Change(f.ComboBox003);
    }
    // A day-trade sell keeps its side.
    if ((bits & 0x01) && f.ComboBox003->Text() != "現沖賣")
        f.FStockPanel->KVSpeedButton3Click(f.KVSpeedButton3);
    if (bits & 0x08) {
        f.ComboBox004->SetText(std::string());
        // The tag goes with the text; otherwise the hint lines and the default price would still
        // use the old symbol.
        f.ComboBox004->SetTag(0);
        f.FHints->StockHints.ClearStockHints(false);
    }
    // Read after the session reset, so with bit 0x02 the quantity and price below follow the first
    // session.
    const int session = f.ComboBox002->ItemIndex();
    if (bits & 0x10) {
        // Rows 0 to 3 map to C, F, D and D; with no row chosen the market is 0.
        const char market = session == 0 ? 'C' : session == 1 ? 'F' : session == 2 || session == 3 ? 'D' : 0;
        f.PutDefaultQuantity(market, f.Edit001, f.UpDown001);
    }
    if (bits & 0x20) {
        // The fixed-price session shows its word instead of an empty field. An index outside 0 to
        // 3 leaves the price untouched.
        if (session == 1)
            f.Edit002->SetText("定盤價");
        else if (session == 0 || session == 2 || session == 3)
            f.Edit002->SetText(std::string());
    }
}

} // namespace triggerpad
