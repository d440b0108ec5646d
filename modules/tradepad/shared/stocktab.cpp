/*
 * Runs the stock tab on top of the panel's buttons, lists and order rules: it applies a chosen
 * session, lays out the entry row, tracks the side and the trade method, and turns a typed code
 * into an order symbol. A session change drives most of it: the colours, price, methods,
 * condition, row layout and default quantity follow in that order, since later steps read what
 * earlier ones set. The symbol box's Tag carries the resolved symbol between handlers, and
 * StockDayTradeMode links the filled method list to the side buttons. Setting a list row raises no
 * change event, so handlers are called by hand. Windows join in through optional hooks, mostly
 * tested before use.
 */
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/ordersymbols.h"
#include "modules/tradepad/shared/orderwindowlinks.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/debugoutput.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QIcon>

#include <string>
#include <utility>

namespace orderpanels {

namespace {

constexpr const char* kOddShareMark = "零";

// Slots of the order configuration's colour table the stock sessions paint with.
constexpr int kRegularSessionSlot = 3;
constexpr int kFixedSessionSlot = 9;
constexpr int kAfterHoursOddSessionSlot = 11;
constexpr int kIntradayOddSessionSlot = 13;
// The order set-up item of the default quantity.
constexpr BYTE kStockDefLotItem = 0;
constexpr char kStockDayTradeCode[] = "7";

// A link function that was not bound counts as off line, so the handlers that ask here do nothing
// until it is there.
bool StockLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// An empty word matches nothing. Without that test find would return 0 for it, and every session
// text would seem to hold the mark.
bool HasWord(const std::string& text, const std::string& word)
{
    return !word.empty() && text.find(word) != std::string::npos;
}

// The Tag holds the record's address as an integer; a Tag of 0 comes back as null, which is how
// the box says it has no symbol.
records::SymbolRecord* EntrySymbol(const TComboBox* combo)
{
    return reinterpret_cast<records::SymbolRecord*>(combo->Tag());
}

// Left of a control placed right after another, with a gap.
template <typename A, typename B>
void PlaceRightOf(A* control, const B* before, int gap)
{
    // Reads where the earlier control stands now, so a row must be placed from left to right:
    // moving a control later does not move those already placed after it.
    control->SetLeft(before->Left() + before->Width() + gap);
}

// The set-up's key of a session's default quantity: the odd lots share the after-close one's.
const char* DefaultLotKey(char session)
{
    // Any other letter, including the 0 of a tab with no session chosen, gives null, which
    // PutDefaultQuantity takes as no default quantity.
    switch (session) {
    case 'C':
        return "C";
    case 'D':
    case 'L':
        return "D";
    case 'F':
        return "F";
    default:
        return nullptr;
    }
}

} // namespace

// One flag shared by all the tabs of the module, not one per window.
bool TStockTab::OddLotNoticeShown = false;

// The alert-order form's stock tab, where it differs from the order form's beyond the panel
// (AlertFormStockStyle): its covers made on first use, the session rows left as chosen, the
// condition box coloured, "單位" for lots, the odd lots' first method not applied again, the
// condition box kept with its first row outside the regular session, its own row layout, the
// quantity kept without a default, the price buttons pressed in the fixed-price session, the
// market button left alone, the sell-first day trade on every page, no cash on a day-trade buy,
// order symbols in the symbol list, a symbol resolved for the regular session without one, the
// trade methods listed traced, a typed symbol resolved on the session's market alone, its boxes
// without icons, a cancelled code emptied from any box; and leaving the entry, a refused code
// emptied, an index code refused without the data store's box, the quote looked for under any
// sub-exchange and the recent list moved without the entry's change.
TStockTabStyle AlertFormStockTabStyle(const TStockControls& controls)
{
    TStockTabStyle style;
    style.Panel = AlertFormStockStyle(controls);
    style.MakesItsLinks = true;
    style.ReselectSessionRow = false;
    style.ColoursCondition = true;
    style.LotWord = "單位";
    style.OddLotRechangesMethod = false;
    style.ConditionHiddenOutsideRegular = false;
    style.RowLayout = TStockRowLayout::AlertForm;
    style.ClearsQuantityWithoutDefault = false;
    style.PressPriceButtonsWhenFixed = true;
    style.MarketButtonByStockFunctions = false;
    style.SellFirstOnStockPageOnly = false;
    style.DayTradeBuyTurnsCash = false;
    style.ListHoldsQuotes = false;
    // Compose falls back to this letter when the order has no session letter, so the symbol is
    // still looked up on the regular market.
    style.ResolveWithoutSession = 'C';
    style.TradeTypesTrace = "[TOrderAlertForm]";
    style.AcceptsEmerging = false;
    style.SymbolBoxIcons = false;
    style.CancelClearsOnlyVisible = false;
    style.ExitRefusalEmptiesEntry = true;
    style.IndexSymbolShowsBox = false;
    style.QuoteUnderAnySubExchange = true;
    style.RecentListRunsChange = false;
    return style;
}

// The base is built first and copies its part of the style, so moving the whole style into style_
// afterwards takes nothing from it.
TStockTab::TStockTab(const TStockTabControls& controls, TStockTabStyle style, TStockTabLinks links)
    : TStockPanel(controls.Panel, style.Panel), tab_(controls), style_(std::move(style)), links_(std::move(links))
{
}

// A missing text hook and an empty text both give the fallback, so a caption or a mark is not left
// blank by an untranslated number.
std::string TStockTab::TextOr(std::int32_t number, const char* fallback) const
{
    std::string text = links_.Text ? links_.Text(number) : std::string();
    return text.empty() ? std::string(fallback) : text;
}

// The market mark has no text number here and keeps the default of TPriceMarks.
TPriceMarks TStockTab::PriceMarks() const
{
    TPriceMarks marks;
    marks.LimitUp = TextOr(30238, "漲");
    marks.Last = TextOr(30239, "現");
    marks.LimitDown = TextOr(34309, "跌");
    return marks;
}

// ---- sessions and trade methods ----

void TStockTab::ComboBox002Change(TComponent*)
{
    // Off line nothing is painted or applied, although the list already shows the new row;
    // PlaceOrderFormRow allows for faces that were not drawn because of this.
    if (!StockLinkOnLine())
        return;
    const TStockControls& c = Controls();
    // This test goes by the session's text, while ComboBox002ChangeEx goes by its code. The
    // translated word is looked for first, the style's mark only where there is no translation.
    const bool fixed = HasWord(c.Session->Text(), TextOr(3372, Style().FixedMark.c_str()));
    if (fixed)
        DrawStockButtons();
    else
        DrawStockButtonsEx();
    if (style_.PressPriceButtonsWhenFixed)
        for (TSpeedButton* button : {c.LimitUp, c.Last, c.LimitDown, c.Market})
            button->SetDown(fixed);
    if (links_.SessionLimits)
        links_.SessionLimits();
    // The limits hook has run by now and the changed hook follows, so the latter sees the tab with
    // the session fully applied.
    ComboBox002ChangeEx(c.Session);
    if (links_.SessionChanged)
        links_.SessionChanged();
}

// Applies the session row already selected. The start hook may stop it, and a code other than C,
// F, D or L is ignored before anything on the tab is touched.
void TStockTab::ComboBox002ChangeEx(TComponent*)
{
    const TStockControls& c = Controls();
    if (c.Session->ItemIndex() < 0 || (links_.SessionStart && !links_.SessionStart()))
        return;
    const char session = SessionCode();
    if (session != 'C' && session != 'F' && session != 'D' && session != 'L')
        return;
    TOrderWindowLinks& bindings = links_.Bindings;
    if (style_.MakesItsLinks) {
        bindings.EnsureConfigCovers();
        bindings.EnsureBookKeep();
    }
    // The cover is used without a test: either the style had it made just above, or the window
    // must have made it before a session is applied.
    const COrderCfgTypeCover& config = *bindings.CfgCover;
    const bool regular = session == 'C';
    const bool fixed = session == 'F';
    const bool oddShares = session == 'D' || session == 'L';
    // A session change while the panel is being cleared leaves what the clear keeps.
    const bool keepEntries = links_.ClearInProgress && links_.ClearInProgress();

    // The per-session settings.
    if (style_.ReselectSessionRow) {
        // The regular session is moved to row 0 and the fixed-price one to row 1; an odd-lot
        // session keeps the row chosen. Selecting by program raises no change event, so this does
        // not start the handler again.
        if (regular)
            c.Session->SetItemIndex(0);
        else if (fixed && c.Session->ItemCount() > 1)
            c.Session->SetItemIndex(1);
    }
    const int slot = regular ? kRegularSessionSlot
        : fixed              ? kFixedSessionSlot
        : session == 'D'     ? kAfterHoursOddSessionSlot
                             : kIntradayOddSessionSlot;
    // Without an order configuration or its colour table the boxes keep the colours they had.
    if (const KMWCOLOR* colors = bindings.OrderConfig ? bindings.OrderConfig->GetKMWCOLORPtr() : nullptr) {
        const auto back = static_cast<TColor>(colors->Slots[slot]);
        c.Session->SetColor(back);
        c.TradeType->SetColor(back);
        c.Symbol->SetColor(back);
        if (style_.ColoursCondition)
            c.Condition->SetColor(back);
        c.Quantity->SetColor(back);
        c.Price->SetColor(back);
    }
    // The price is reset before the session's other settings; during a clear that keeps entries
    // neither it nor the quantity further down is touched. The read-only state follows the session
    // in both cases.
    if (!keepEntries) {
        if (fixed)
            c.Price->SetText(TextOr(3373, "定盤價"));
        else
            c.Price->Clear();
    }
    c.Price->SetReadOnly(fixed);
    // The fill depends on the session selected above: the fixed-price session passes no account,
    // which rules out day trade, and an odd-lot session lists cash only, plus a day-trade row
    // where one applies.
    FillStockTradeTypes(SessionAccountPair());
    // The fill may have kept the method shown before, so an odd-lot session goes back to the first
    // row. The fill has already run the method's change once; the second run is for the row
    // selected here.
    if (oddShares && c.TradeType->ItemCount() > 0) {
        c.TradeType->SetItemIndex(0);
        if (style_.OddLotRechangesMethod)
            ComboBox003Change(c.TradeType);
    }
    // Session D locks the method. Session L unlocks it only when there is a choice: one row, cash
    // alone, stays locked, while cash and a day-trade row make two and open the list.
    c.TradeType->SetEnabled(!oddShares || (session == 'L' && c.TradeType->ItemCount() > 1));
    const bool stockFunctions = config.GetEnableStockFunction20200323();
    const bool ceilFloor = config.GetCeilFloorButton();
    if (style_.ConditionHiddenOutsideRegular) {
        c.Condition->SetVisible(regular);
        if (regular)
            c.Condition->SetEnabled(stockFunctions);
    } else if (regular) {
        c.Condition->SetEnabled(stockFunctions);
    } else {
        // Where the condition box stays on screen, it is put back to its first row and locked, so
        // a condition chosen in the regular session does not linger in another one. An empty list
        // gets -1, no selection.
        c.Condition->SetItemIndex(c.Condition->ItemCount() > 0 ? 0 : -1);
        c.Condition->SetEnabled(false);
    }
    if (tab_.BtnOrderFast)
        tab_.BtnOrderFast->SetVisible(regular && stockFunctions && !ceilFloor);
    if (!regular && tab_.PanelScaleOrder)
        tab_.PanelScaleOrder->SetVisible(false);
    tab_.Label17->SetCaption(oddShares ? TextOr(3388, "股") : TextOr(30196, style_.LotWord.c_str()));

    if (style_.RowLayout == TStockRowLayout::OrderForm)
        PlaceOrderFormRow(session);
    else
        PlaceAlertFormRow();

    // The session's default quantity.
    const std::string letter(1, regular ? 'C' : fixed ? 'F' : 'D');
    // Asked for here again because only a style that makes its own links has done it above. If
    // there is still no link, the value is empty and counts as 0.
    bindings.EnsureBookKeep();
    const std::string value = bindings.BookKeepLink
        ? bindings.BookKeepLink->GetOrderSetupValues(kStockDefLotItem, letter.c_str())
        : std::string();
    // Blank and unreadable texts give 0, the same as a set-up of 0. So "5" puts 5 in the edit; an
    // empty value clears it in the regular session if the style says so, and leaves it alone in
    // the others. A negative number changes nothing.
    const int lots = StrToIntDef(Trim(value), 0);
    if (!keepEntries) {
        if (lots >= 1)
            c.Quantity->SetText(std::to_string(lots));
        else if (lots == 0 && regular && style_.ClearsQuantityWithoutDefault)
            c.Quantity->Clear();
    }
    if (links_.SessionApplied)
        links_.SessionApplied();
}

// Lays the row out from the KVSpeedButton10 edge rightwards, each control set from the one before
// it. The anchor is the last control of the quantity group; price and method buttons start at its
// right edge.
void TStockTab::PlaceOrderFormRow(char session)
{
    const TStockControls& c = Controls();
    const COrderCfgTypeCover& config = *links_.Bindings.CfgCover;
    const bool regular = session == 'C';
    const bool fixed = session == 'F';
    const bool conditionLast = links_.ConditionLast && links_.ConditionLast();
    const bool stockFunctions = config.GetEnableStockFunction20200323();
    const bool ceilFloor = config.GetCeilFloorButton();
    const bool openClose = config.GetStkOpenCloseButton();
    TLabel* unit = tab_.Label17;
    TUpDown* spin = tab_.UpDown001;
    QWidget* anchor = nullptr;
    // The condition box takes a place in front of the quantity only here. When it is asked for
    // last it is placed at the end of the row instead, after Label6 has found its place.
    if (regular && !conditionLast) {
        PlaceRightOf(c.Condition, tab_.KVSpeedButton10, 0);
        PlaceRightOf(unit, c.Condition, 13);
        PlaceRightOf(c.Quantity, unit, 1);
        PlaceRightOf(spin, c.Quantity, 0);
        anchor = spin;
    } else if (regular || fixed) {
        // With KVSpeedButton10 at left 100 and 20 wide, the unit label goes to 100 + 20 + 13 =
        // 133, and the quantity edit 1 past the label's right edge.
        PlaceRightOf(unit, tab_.KVSpeedButton10, 13);
        PlaceRightOf(c.Quantity, unit, 1);
        PlaceRightOf(spin, c.Quantity, 0);
        anchor = spin;
    } else {
        // In an odd-lot session the unit label follows the spin buttons instead of leading the
        // quantity, so the label becomes the anchor.
        PlaceRightOf(c.Quantity, tab_.KVSpeedButton10, 13);
        PlaceRightOf(spin, c.Quantity, 0);
        PlaceRightOf(unit, spin, 0);
        anchor = unit;
    }
    const auto anchorLeft = [&] { return anchor->x() + anchor->width(); };
    TSpeedButton* const flat[] = {c.LimitUp, c.Last, c.LimitDown, c.Market};
    const std::array<TSpeedButton*, 3>& methods = tab_.MethodButtons;
    const auto onQuantityRow = [&](TSpeedButton* button) {
        button->SetTop(c.Quantity->Top());
        button->SetHeight(c.Quantity->Height());
    };
    // Sets the four price buttons side by side in any session but shows them only in the regular
    // one; in the others they keep the visibility they had.
    const auto placeFlat = [&] {
        int left = anchorLeft();
        for (TSpeedButton* button : flat) {
            button->SetLeft(left);
            onQuantityRow(button);
            left += button->Width();
        }
        if (regular) {
            // A session applied while the order link was still off line drew no faces: a
            // button is never shown blank.
            if (c.LimitUp->icon().isNull())
                DrawStockButtonsEx();
            for (TSpeedButton* button : flat)
                button->SetVisible(true);
            // Comes after the loop that shows all four, so the market button is hidden again when
            // the stock functions are off.
            c.Market->SetVisible(stockFunctions);
        }
    };
    bool pricePlaced = true;
    // The two settings give four layouts. With both on, the method buttons go on a second row,
    // under limit up, last and limit down.
    if (ceilFloor && openClose) {
        placeFlat();
        for (int i = 0; i < 3; ++i) {
            methods[i]->SetLeft(flat[i]->Left());
            methods[i]->SetTop(c.Quantity->Top() + c.Quantity->Height() + 1);
            methods[i]->SetHeight(c.Quantity->Height());
            if (regular)
                methods[i]->SetVisible(true);
        }
        // The price is placed after the market button even when that button is hidden, so its room
        // stays free in the row.
        PlaceRightOf(c.Price, c.Market, 0);
    } else if (ceilFloor) {
        placeFlat();
        for (TSpeedButton* button : methods)
            button->SetVisible(false);
        PlaceRightOf(c.Price, c.Market, 0);
    } else if (openClose) {
        for (TSpeedButton* button : flat)
            button->SetVisible(false);
        int left = anchorLeft();
        for (TSpeedButton* button : methods) {
            button->SetLeft(left);
            onQuantityRow(button);
            left += button->Width();
            if (regular)
                button->SetVisible(true);
        }
        PlaceRightOf(c.Price, methods[2], 0);
    } else {
        for (TSpeedButton* button : flat)
            button->SetVisible(false);
        for (TSpeedButton* button : methods)
            button->SetVisible(false);
        // With neither kind of button, the price moves only in the regular session. In the others
        // it stays put, and SpeedButton2 and Label6, which hang on it, stay too.
        pricePlaced = regular;
        if (regular)
            c.Price->SetLeft(anchorLeft() + 1);
    }
    if (pricePlaced) {
        PlaceRightOf(tab_.SpeedButton2, c.Price, 0);
        PlaceRightOf(tab_.Label6, tab_.SpeedButton2, 0);
    }
    if (regular) {
        // The tab order after the symbol box: the condition box behind the price when the
        // condition is asked for last, before the quantity otherwise.
        if (conditionLast) {
            // Needs Label6 in its final place, so this cannot move above the price placement.
            PlaceRightOf(c.Condition, tab_.Label6, 0);
            // Each call puts its second widget right after its first, so the pairs must be chained
            // in walking order. The other sessions leave the tab order as it was.
            QWidget::setTabOrder(c.Symbol, c.Quantity);
            QWidget::setTabOrder(c.Quantity, spin);
            QWidget::setTabOrder(spin, c.Price);
            QWidget::setTabOrder(c.Price, c.Condition);
        } else {
            QWidget::setTabOrder(c.Symbol, c.Condition);
            QWidget::setTabOrder(c.Condition, c.Quantity);
            QWidget::setTabOrder(c.Quantity, spin);
            QWidget::setTabOrder(spin, c.Price);
        }
    }
}

// Starts from the condition box, which this form keeps on screen and which is not moved here;
// everything after it is set from left to right.
void TStockTab::PlaceAlertFormRow()
{
    const TStockControls& c = Controls();
    PlaceRightOf(tab_.Label17, c.Condition, 13);
    PlaceRightOf(c.Quantity, tab_.Label17, 1);
    PlaceRightOf(tab_.UpDown001, c.Quantity, 0);
    TSpeedButton* const priceButtons[] = {c.LimitUp, c.Last, c.LimitDown, c.Market};
    if (links_.Bindings.CfgCover->GetCeilFloorButton()) {
        // Held as a plain widget because the first neighbour is the spin control and the following
        // ones are buttons.
        QWidget* before = tab_.UpDown001;
        for (TSpeedButton* button : priceButtons) {
            button->SetLeft(before->x() + before->width());
            button->SetTop(c.Quantity->Top());
            button->SetHeight(c.Quantity->Height());
            button->SetVisible(true);
            before = button;
        }
        PlaceRightOf(c.Price, c.Market, 0);
        PlaceRightOf(tab_.SpeedButton2, c.Price, 0);
        PlaceRightOf(tab_.Label6, tab_.SpeedButton2, 0);
    } else {
        // With the buttons hidden, the price, SpeedButton2 and Label6 are not moved.
        for (TSpeedButton* button : priceButtons)
            button->SetVisible(false);
    }
}

void TStockTab::ComboBox003Change(TComponent*)
{
    const TStockControls& c = Controls();
    // With the style's page rule on, a method change made while another page is in front does not
    // switch the side.
    const bool onStockPage = !style_.SellFirstOnStockPageOnly || tab_.PageControl1->ActivePage() == tab_.TabSheet1;
    // Code 7 alone does not tell sell first from plain day trade, so StockDayTradeMode, kept by
    // the last fill, decides: 1 presses the sell button, which sets Side and repaints as a real
    // click would.
    if (c.TradeType->ItemIndex() >= 0 && onStockPage && SelectedListCode(c.TradeType, false) == kStockDayTradeCode &&
        StockDayTradeMode == 1)
        KVSpeedButton3Click(tab_.KVSpeedButton4);
    if (links_.RefreshHint)
        links_.RefreshHint();
}

// Null stands for no account and makes the fill leave day trade out. The fixed-price session gives
// null even with an account selected.
records::AccountPairRecord* TStockTab::SessionAccountPair() const
{
    TComboBox* account = tab_.Account;
    if (SessionCode() == 'F' || !account || account->ItemIndex() < 0)
        return nullptr;
    return static_cast<records::AccountPairRecord*>(account->SelectedObject());
}

void TStockTab::FillStockTradeTypes(records::AccountPairRecord* pair)
{
    TOrderWindowLinks& bindings = links_.Bindings;
    if (style_.MakesItsLinks)
        bindings.EnsureConfigCovers();
    // The mode goes in by reference. Where day trade does not apply it keeps its earlier value, so
    // it is meaningful only together with a day-trade row, which is why its readers test for code
    // 7 as well.
    FillTradeTypes(pair, TradeTypeRule(*bindings.CfgCover), StockDayTradeMode);
    if (!style_.TradeTypesTrace.empty()) {
        // For those who follow the trace: the session, the methods it lists and the one chosen.
        TComboBox* methods = Controls().TradeType;
        std::string listed = style_.TradeTypesTrace + " trade methods of " + Controls().Session->Text() + ":";
        for (int i = 0; i < methods->ItemCount(); ++i)
            listed += " " + methods->ItemText(i);
        ::OutputDebugString((listed + " | " + methods->Text()).c_str());
    }
    // The fill selects a row without raising a change event, so the method's effects, such as the
    // sell side and the hint, are applied here.
    ComboBox003Change(Controls().TradeType);
}

// Looks the method up by the name shown, not by position, since the list may come from another
// table. With the agency table and its default names, row 1 (融資) is not listed, so the first
// method is chosen; an empty list changes nothing.
void TStockTab::SelectTradeMethod(int row)
{
    TComboBox* methods = Controls().TradeType;
    // The names as the language left them in the table, which the trade-method list shows.
    const std::string name =
        row >= 0 && row < 3 ? records::FieldString(TradeTypeRows().Plain[row].Name) : std::string();
    int index = name.empty() ? -1 : methods->IndexOf(name);
    if (index < 0)
        index = methods->ItemCount() > 0 ? 0 : -1;
    if (index < 0)
        return;
    methods->SetItemIndex(index);
    ComboBox003Change(methods);
}

void TStockTab::SpeedButton8Click(TComponent*)
{
    SelectTradeMethod(0);
}

void TStockTab::SpeedButton9Click(TComponent*)
{
    SelectTradeMethod(1);
}

void TStockTab::SpeedButton10Click(TComponent*)
{
    SelectTradeMethod(2);
}

// Unlike SelectTradeMethod this neither falls back to the first row nor runs the method's change:
// a name not listed leaves the selection alone.
bool TStockTab::PresetStockMethod(std::int32_t side)
{
    TComboBox* methods = Controls().TradeType;
    const std::string mode = links_.SideConvertMode ? Trim(links_.SideConvertMode()) : std::string();
    const auto select = [methods](int row) {
        const int index = methods->IndexOf(records::FieldString(TradeTypeRows().Plain[row].Name));
        if (index >= 0)
            methods->SetItemIndex(index);
    };
    // Mode 1 picks cash whatever the side. Mode 2 goes by the side: 1 takes row 1 (融資), 2 takes
    // row 2 (融券), 0 changes nothing, and an odd-lot session takes cash in every case. Other modes
    // leave the method as it is.
    if (mode == "1") {
        select(0);
    } else if (mode == "2") {
        if (OddLotSession())
            select(0);
        else if (side == 1)
            select(1);
        else if (side != 0)
            select(2);
    }
    return true;
}

// Selects a row only; the caller has to run ComboBox002Change afterwards, as ApplyLinkedSide does,
// for the session to take effect.
void TStockTab::SelectDefaultStockSession()
{
    TOrderWindowLinks& bindings = links_.Bindings;
    TComboBox* sessions = Controls().Session;
    bindings.EnsureBookKeep();
    bool oddSharesOpen = false;
    // Row 1 needs all of these: trade mode 1, a bookkeeping link, an exchange record for D and its
    // session state at 1. If one fails, row 0 is taken.
    if (bindings.CfgCover->GetStkTradeMode() == 1 && bindings.BookKeepLink) {
        records::ExchangeInfoRecord* exchange = bindings.BookKeepLink->GetOrdExchangeEx('D', nullptr);
        oddSharesOpen = exchange && TOrderExch(exchange).GetSessionState() == 1;
    }
    const int index = oddSharesOpen ? 1 : 0;
    // A list too short for the row keeps its present selection.
    if (index < sessions->ItemCount())
        sessions->SetItemIndex(index);
}

void TStockTab::ShowTradeUnit()
{
    if (!tab_.LabelTradeUnit)
        return;
    records::SymbolRecord* symbol = nullptr;
    std::int32_t unit = 0;
    // Pages other than these leave the symbol null and so show the dashes.
    switch (links_.ActivePageNumber()) {
    case 0:
        symbol = EntrySymbol(Controls().Symbol);
        unit = TOrdSym(symbol).GetTradeUnit();
        break;
    case 1:
        symbol = EntrySymbol(tab_.cbbName1);
        // The unit list's first item counts in trading units; any other state of the list, no
        // selection included, counts single shares and shows 1.
        unit = tab_.cbbShare1->ItemIndex() != 0 ? 1 : TOrdSym(symbol).GetTradeUnit();
        break;
    case 6:
        symbol = EntrySymbol(Controls().Symbol);
        unit = 1;
        break;
    default:
        break;
    }
    std::string text = "交易單位：--";
    // The unit is shown only with a symbol; without one the number worked out above is dropped.
    // The unit's name comes in code page 950 and has to be converted before it joins the UTF-8
    // text.
    if (symbol) {
        const std::string unitName = plat::Cp950ToUtf8(TOrdSym(symbol).GetUnitText().bytes);
        text = "交易單位：" + std::to_string(unit) + unitName;
    }
    tab_.LabelTradeUnit->SetCaption(text);
}

// ---- the price-type buttons ----

void TStockTab::ShowMarketButton()
{
    // Without the configuration cover, or with the style's rule off, the button's visibility is
    // left alone.
    if (style_.MarketButtonByStockFunctions && links_.Bindings.CfgCover)
        Controls().Market->SetVisible(links_.Bindings.CfgCover->GetEnableStockFunction20200323());
}

void TStockTab::DrawStockButtonsEx()
{
    PaintPriceButtons(true, PriceMarks(), TextOr(3703, kOddShareMark));
    ShowMarketButton();
    // An empty first slot means the window has no method buttons, so the whole group is skipped; a
    // window that has them must fill all three.
    if (!tab_.MethodButtons[0])
        return;
    for (TSpeedButton* button : tab_.MethodButtons)
        button->SetHeight(Controls().Quantity->Height());
    tab_.MethodButtons[0]->SetCaption(TextOr(30239, "現"));
    tab_.MethodButtons[1]->SetCaption(TextOr(33685, "資"));
    tab_.MethodButtons[2]->SetCaption(TextOr(32997, "券"));
}

void TStockTab::DrawStockButtons()
{
    // The grey faces are for the fixed-price session, which takes no typed price. The marks are
    // the same as on the live ones, so only the colour changes.
    PaintPriceButtons(false, PriceMarks());
    ShowMarketButton();
}

void TStockTab::PutLimitUp()
{
    PutLimitWord(TextOr(343, "漲停"));
}

void TStockTab::PutLimitDown()
{
    PutLimitWord(TextOr(344, "跌停"));
}

void TStockTab::Edit001MouseUp(TComponent*, TMouseButton, TShiftState, int, int)
{
    // Shares Edit001Mark with Edit001Exit, so both must pass the same mark for the same edit.
    SelectAllOnce(Controls().Quantity, &Edit001Mark);
}

void TStockTab::Edit001Exit(TComponent*)
{
    ClearSelectMark(Controls().Quantity, &Edit001Mark);
}

// ---- the symbol chosen from its list and the sides ----

void TStockTab::ComboBox004Select(TComponent*)
{
    TComboBox* box = Controls().Symbol;
    records::SymbolRecord* symbol = nullptr;
    bool chosen = false;
    // The list's objects are of one of two types and the cast trusts the style: quote records
    // here, order symbols below. A list filled with the other type would be read as the wrong
    // record.
    if (style_.ListHoldsQuotes) {
        auto* quote = static_cast<records::TQuoteSymbolRecord*>(box->SelectedObject());
        if (quote && pricelink::SymbolKey && brokerlink::FindOrderSymbol) {
            records::TSymbolKey key{};
            pricelink::SymbolKey(&key, quote);
            symbol = brokerlink::FindOrderSymbol(&key);
            // Set even when the lookup found nothing: the Tag then becomes 0 and the hook gets
            // null, so the symbol of the earlier choice does not stay behind.
            chosen = true;
        }
    } else if (auto* item =
                   box->ItemIndex() >= 0 ? static_cast<records::SymbolRecord*>(box->SelectedObject()) : nullptr) {
        // The key is copied before the query, so the lookup after it does not depend on what
        // happens to the item meanwhile.
        records::TSymbolKey key = item->Key;
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(item);
        symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        chosen = true;
    }
    if (chosen) {
        box->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        if (links_.SymbolChosen)
            links_.SymbolChosen(symbol);
    }
    // Runs after every selection, also one that named no symbol, unlike the hook above.
    if (links_.SymbolChoiceDone)
        links_.SymbolChoiceDone();
}

// Handles both side buttons, and is also called from code with the button passed as sender. Only
// KVSpeedButton3, the buy side, is held back by the trade method.
void TStockTab::KVSpeedButton3Click(TComponent* sender)
{
    if (!StockLinkOnLine())
        return;
    const TStockControls& c = Controls();
    if (sender == tab_.KVSpeedButton3) {
        if (c.TradeType->ItemIndex() < 0)
            return;
        if (SelectedListCode(c.TradeType, false) == kStockDayTradeCode) {
            // With this setting the method turns to cash and the buy goes on. Otherwise a
            // sell-first day trade ends here with Side unchanged, while a plain day trade, mode 2,
            // carries on.
            if (style_.DayTradeBuyTurnsCash && links_.Bindings.CfgCover->GetOrderFormQMRX())
                SelectTradeMethod(0);
            else if (StockDayTradeMode == 1)
                return; // the sell-first day trade takes no buy side
        }
    }
    // A sender that is not such a button leaves Side as it was, and only the painting and the
    // price below are done.
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        if (links_.MarkSideButtons)
            links_.MarkSideButtons(button);
        Side = static_cast<std::int32_t>(button->Tag());
    }
    if (links_.PaintSide)
        links_.PaintSide(Side);
    // Fills an empty price only, so what the user typed stays when the side changes. A Side of 0
    // asks for the buy price, any other for the sell price.
    if (c.Symbol->ItemCount() > 0 && c.Price->Text().empty() && links_.DefaultOrderPrice)
        c.Price->SetText(links_.DefaultOrderPrice(EntrySymbol(c.Symbol), Side != 0 ? 'S' : 'B'));
    tab_.PageControl1->repaint();
}

// ---- the typed symbol ----

namespace {

std::string TrimmedEntry(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The key of a code on an exchange; false for a code longer than a key holds, which names no
// symbol (it is never cut to a shorter one).
bool StockCodeKey(std::int16_t exchange, std::int16_t subExchange, const std::string& code, records::TSymbolKey& key)
{
    // A sub-exchange of -1 becomes 0xFFFF in the unsigned field, the value ComboBox004Exit tests
    // for. The key starts zeroed, so bytes after a short code are 0.
    key = records::TSymbolKey{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(subExchange);
    if (code.size() > ordersymbols::MaxCodeLength)
        return false;
    records::CopyFixedText(key.sno, code.data(), code.size());
    return true;
}

records::SymbolRecord* StockSymbolOn(char market, const std::string& code)
{
    // These defaults stand when no exchange lookup is bound: exchange 1, under sub-exchange -1.
    std::int16_t exchange = 1, subExchange = -1;
    if (bookkeep::GetExchangeByTran)
        bookkeep::GetExchangeByTran(market, &exchange, &subExchange, 0);
    records::TSymbolKey key{};
    if (!StockCodeKey(exchange, subExchange, code, key) || !brokerlink::FindOrderSymbol)
        return nullptr;
    return brokerlink::FindOrderSymbol(&key);
}

} // namespace

// Resolves the box's text for a session and puts the symbol in its Tag. True does not promise a
// symbol: a code found on the emerging market alone returns true with the Tag at 0, so callers
// must look at the Tag. From a non-blank entry on, code holds the typed code in code page 950
// bytes. A failed lookup does not touch the Tag.
bool TStockTab::ResolveStockSymbol(TComboBox* combo, char session, std::string& code)
{
    TOrderWindowLinks& bindings = links_.Bindings;
    bindings.EnsureBookKeep();
    if (!combo)
        return false;
    const auto box = [this](std::int32_t text, const char* ownText, std::int32_t caption, const char* ownCaption,
                            UINT flags) {
        // Without a box hook the answer is 0, which is neither IDOK nor IDCANCEL, so an unknown
        // code is refused with no further step.
        return links_.OrderBox ? links_.OrderBox(TextOr(text, ownText), TextOr(caption, ownCaption), flags, true) : 0;
    };
    const std::string text = TrimmedEntry(combo->Text());
    if (text.empty()) {
        box(30180, "請輸入股票代碼！", 30181, "下單訊息 - 查詢", MB_OK | (style_.SymbolBoxIcons ? MB_ICONWARNING : 0));
        combo->SetFocus();
        return false;
    }
    // The code ends at the first space, so an entry such as "1234 name", the form the recent list
    // shows, gives "1234"; without a space the whole text is the code.
    code = plat::Utf8ToCp950(text.substr(0, text.find(' ')));
    records::SymbolRecord* found = StockSymbolOn(session, code);
    records::SymbolRecord* emerging = style_.AcceptsEmerging ? StockSymbolOn('E', code) : nullptr;
    if (found || emerging) {
        std::int16_t exchange = 1, subExchange = -1;
        if (bookkeep::GetExchangeByTran)
            bookkeep::GetExchangeByTran(session, &exchange, &subExchange, 0);
        records::TSymbolKey key{};
        records::TQuoteSymbolRecord* quote = nullptr;
        // On exchange 16 the quote's code has a "2" in front, so "1234" is looked up as "21234".
        // The added character counts towards the length limit. A missing quote does not fail the
        // entry.
        if (StockCodeKey(exchange, subExchange, exchange == 16 ? "2" + code : code, key) && pricelink::FindSymbol)
            quote = pricelink::FindSymbol(&key);
        // The slot is a reference to the window's current quote, which the call may replace; it is
        // skipped when the quote is already the current one.
        if (quote && links_.QuoteSlot && quote != links_.QuoteSlot() && bookkeep::ActivateSymbol)
            bookkeep::ActivateSymbol(&links_.QuoteSlot(), quote, 0);
        combo->SetTag(reinterpret_cast<std::intptr_t>(found));
        return true;
    }
    const int answer = box(30182, "按\"確定\"繼續下單\n按\"取消\"更換商品", 30183, "下單訊息 - 查無此商品！",
                           MB_OKCANCEL | (style_.SymbolBoxIcons ? MB_ICONQUESTION : 0));
    if (answer == IDCANCEL) {
        // With the style's rule on, a hidden box is neither emptied nor given the focus.
        if (!style_.CancelClearsOnlyVisible || combo->Visible()) {
            combo->SetText(std::string());
            combo->SetFocus();
        }
    } else if (answer == IDOK) {
        TEdit* price = Controls().Price;
        // OK steps back one control, and only if the price edit has the focus at that moment.
        if (price && price == price->window()->focusWidget() && links_.NextControl)
            links_.NextControl(false);
    }
    return false;
}

// Works on code page 950 bytes and cuts between characters. After 62 single bytes a two-byte
// character would reach 64, past 63, so the text ends at 62 and no half character is left. A lead
// byte at the very end counts as one byte.
std::string SymbolDisplayText(const std::string& code, const std::string& name)
{
    // The display text's buffer holds 63 characters and its terminator.
    constexpr std::size_t kDisplayTextBytes = 63;
    const std::string text = code + " " + name;
    std::size_t end = 0;
    while (end < text.size()) {
        // A lead byte of 0x81 or more starts a two-byte character.
        const std::size_t length = static_cast<unsigned char>(text[end]) >= 0x81 && end + 1 < text.size() ? 2 : 1;
        if (end + length > kDisplayTextBytes)
            break;
        end += length;
    }
    return text.substr(0, end);
}

void TStockTab::ComboBox004Exit(TComponent*)
{
    TOrderWindowLinks& bindings = links_.Bindings;
    TComboBox* box = Controls().Symbol;
    // The box also loses the focus while the window is taken down, its settings already gone.
    if (box->Text().empty() || (!style_.MakesItsLinks && !bindings.CfgCover))
        return;
    // With the emptying style every refusal clears the entry and takes the focus back. Otherwise
    // an unknown code loses its Tag and hints but keeps its text, and a known but refused one is
    // left as it stands.
    const auto refuse = [&](bool unknown) {
        if (style_.ExitRefusalEmptiesEntry) {
            ClearHints(true);
            box->SetText(std::string());
            box->SetTag(0);
            box->SetFocus();
        } else if (unknown) {
            box->SetTag(0);
            ClearHints(true);
        }
    };
    std::string code;
    // A typed code is looked up for the regular session, whatever session is selected.
    if (!ResolveStockSymbol(box, 'C', code)) {
        refuse(true);
        return;
    }
    auto* symbol = EntrySymbol(box);
    // Found on the emerging market alone: the box keeps no symbol, but the code is the emerging
    // stock's, which goes the window's way below.
    if (!symbol && style_.AcceptsEmerging)
        symbol = StockSymbolOn('E', code);
    if (!symbol) {
        refuse(false);
        return;
    }
    // Copied before the query below, because the quote lookup and the hooks use the key after it.
    const records::TSymbolKey key = symbol->Key;
    const bool emerging = key.sexc == 4;
    if (emerging && !style_.AcceptsEmerging) {
        if (links_.RefuseEmerging)
            links_.RefuseEmerging(symbol);
        refuse(false);
        return;
    }
    if (brokerlink::QueryOrderSymbol)
        brokerlink::QueryOrderSymbol(symbol);
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    // A key that already carries 0xFFFF names no particular sub-exchange, so the wider search is
    // skipped for it.
    if (!quote && style_.QuoteUnderAnySubExchange && key.sexc != 0xFFFF)
        quote = AnySubExchangeQuote(symbol);
    bindings.EnsureBookKeep();
    if (quote && bindings.BookKeepLink && bindings.BookKeepLink->bIsIndexSymbol(quote, style_.IndexSymbolShowsBox)) {
        refuse(false);
        return;
    }
    // The text is cut while still in code page 950, since the cut counts those bytes, and
    // converted afterwards. The quote's name is preferred; the order symbol's serves when there is
    // no quote.
    const std::string display = plat::Cp950ToUtf8(
        quote ? SymbolDisplayText(records::FieldText(quote->Key.sno).bytes, TSymbol(quote).GetText(fields::NAME).bytes)
              : SymbolDisplayText(records::FieldText(key.sno).bytes, TOrdSym(symbol).GetName().bytes));
    if (emerging) {
        // An emerging stock ends here: it is handed to the window and neither reported as entered
        // nor added to this box's recent list.
        if (links_.TakeEmerging)
            links_.TakeEmerging(key, display);
        return;
    }
    if (links_.SymbolEntered)
        links_.SymbolEntered(key);
    // Selecting by program raises no change event: the box's own handler runs here.
    if (AddRecentSymbol(box, display) && style_.RecentListRunsChange && box->OnChange)
        box->OnChange(box);
    if (links_.EntryTaken)
        links_.EntryTaken();
}

// ---- the order, the clears, the saved state and a linked window's side ----

bool TStockTab::Compose(TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TStockOrderInputs inputs;
    inputs.Side = Side;
    inputs.ResolveSymbol = [this](char session, std::string& code) {
        // Order may ask without a session letter; the style then says which market to search.
        return ResolveStockSymbol(Controls().Symbol, session ? session : style_.ResolveWithoutSession, code);
    };
    inputs.AmountWithinLimit = links_.AmountWithinLimit;
    return Order(window, inputs, r);
}

void TStockTab::PutDefaultQuantity(const char* key)
{
    TOrderWindowLinks& bindings = links_.Bindings;
    bindings.EnsureBookKeep();
    const int quantity = key && bindings.BookKeepLink
        ? StrToIntDef(Trim(bindings.BookKeepLink->GetOrderSetupValues(kStockDefLotItem, key)), 0)
        : 0;
    // The spin goes first and the text last, so a quantity of 0 ends as an empty edit whatever
    // moving the spin wrote there.
    if (tab_.UpDown001)
        tab_.UpDown001->SetPosition(static_cast<std::int16_t>(quantity));
    Controls().Quantity->SetText(quantity == 0 ? std::string() : std::to_string(quantity));
}

// The same bits mean different things by cause. After an order, mask 5 empties the symbol (1) and
// resets the price (4); for the other causes 5 resets the side (1) and the trade method (4).
void TStockTab::Clear(TClearCause cause, int mask)
{
    const TStockControls& c = Controls();
    // The text goes before the hints: the unforced clear keeps them while a symbol is still typed.
    const auto emptySymbol = [&] {
        c.Symbol->SetText(std::string());
        c.Symbol->SetTag(0);
        ClearHints(false);
    };
    // The price a session starts with: the fixed-price session's word, else none.
    const auto resetPrice = [&] {
        c.Price->SetText(std::string());
        if (c.Session->ItemCount() > 0 && SessionCode() == 'F')
            c.Price->SetText(TextOr(3373, "定盤價"));
    };
    if (cause == TClearCause::AfterOrder) {
        if (mask & 1)
            emptySymbol();
        if (mask & 2)
            PutDefaultQuantity(DefaultLotKey(SessionCode()));
        if (mask & 4)
            resetPrice();
        return;
    }

    if (mask & 2) {
        // Comes before the session change, whose handler asks whether a clear is in progress and
        // then keeps the price and quantity.
        if (links_.StartClear)
            links_.StartClear();
        // The session is reset first because it refills the methods and decides the default
        // quantity and the price word set further down.
        if (c.Session->ItemCount() > 0)
            c.Session->SetItemIndex(0);
        ComboBox002Change(c.Session);
    }
    if (mask & 4) {
        if (c.TradeType->ItemCount() > 0)
            c.TradeType->SetItemIndex(0);
        ComboBox003Change(c.TradeType);
    }
    // The day-trade sell method trades one side only: its side stays.
    if ((mask & 1) && c.TradeType->Text() != TextOr(171, "現沖賣"))
        KVSpeedButton3Click(tab_.KVSpeedButton3);
    if (mask & 8)
        emptySymbol();
    if (mask & 16)
        PutDefaultQuantity(DefaultLotKey(SessionCode()));
    if (mask & 32)
        resetPrice();
}

// Saves the session and the method by the first character of their codes, empty without a code;
// the symbol goes out through the reference, null when the box has none.
bool TStockTab::WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol)
{
    const TStockControls& c = Controls();
    const auto firstChar = [](TComboBox* combo) { return SelectedListCode(combo, false).substr(0, 1); };
    lines.push_back("BSTYPE=" + std::to_string(Side));
    lines.push_back("StkTradeType=" + firstChar(c.Session));
    lines.push_back("StkOpenCloseV1=" + firstChar(c.TradeType));
    lines.push_back("Count=" + c.Quantity->Text());
    lines.push_back("Price=" + c.Price->Text());
    symbol = EntrySymbol(c.Symbol);
    return true;
}

TProductTab::TLinkedPriceEntry TStockTab::ApplyLinkedSide(std::int16_t side, char session,
                                                          const records::TSymbolKey& key, const std::string&)
{
    const TStockControls& c = Controls();
    if (session == 'D')
        SelectDefaultStockSession();
    else if (c.Session->ItemCount() > 0)
        c.Session->SetItemIndex(0);
    // Applied before the method is preset, because the session change refills the method list and
    // would undo an earlier choice.
    ComboBox002Change(c.Session);
    PresetStockMethod(side);
    // The linked side counts 1 as buy and 2 as sell, unlike Side, where 0 is buy. Any other value
    // leaves the side as it is.
    if (side == 1)
        KVSpeedButton3Click(tab_.KVSpeedButton3);
    else if (side == 2)
        KVSpeedButton3Click(tab_.KVSpeedButton4);
    // Called ahead of the focus move, since taking the focus from the symbol box can run its exit
    // handler.
    if (links_.SkipSymbolExit)
        links_.SkipSymbolExit();
    c.Quantity->SetFocus();
    c.Quantity->SelectAll();
    // The fixed-price session of the regular markets shows its price word.
    const bool fixedSession = (key.sexc == 0 || key.sexc == 1) && c.Session->ItemIndex() == 1;
    // The flag needs both a sub-exchange of 0 or 1 and row 1 selected; it goes back with the price
    // edit.
    return {c.Price, nullptr, fixedSession};
}

} // namespace orderpanels
