// The stock tab's handlers: its sessions and trade methods, the trade-method quick buttons, the
// trading unit, the price-type buttons, the drawing of its rows and the stock symbol's choice from
// its list.
#include "modules/tradepad/stocktab.h"
#include "modules/tradepad/panelclear.h"
#include "modules/tradepad/ordersymbolresolver.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/checkbox.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "modules/tradepad/savedstate.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QLineEdit>

#include <cstdio>
#include <string>
#include <utility>

namespace {

// Serves both as the fallback when the language library has no text and as the mark the stock
// panel is given for this session.
constexpr const char* FixedSessionWord = "定盤";
constexpr const char* OddShareMark = "零";

// The first character of the selected row's code, or 0 without a combo, a selection or a row. No
// session letter is 0, so callers fall through to their default.
char SelectedCode(const TComboBox* combo)
{
    if (!combo || combo->ItemIndex() < 0)
        return 0;
    const auto* row = static_cast<const TCodeRow*>(combo->SelectedObject());
    return row ? row->Code[0] : 0;
}

// An empty word is refused explicitly, as find would report it at position 0 of every text.
bool Contains(const std::string& text, const std::string& word)
{
    return !word.empty() && text.find(word) != std::string::npos;
}

// The text of a language number, or the form's own word when the language library has none.
std::string TextOr(const std::string& text, const char* fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

// The price buttons' marks in the form's language.
orderpanels::TPriceMarks PriceMarks(TStockTabLinks& f)
{
    orderpanels::TPriceMarks marks;
    marks.LimitUp = TextOr(f.LanguageText(30238), "漲");
    marks.Last = TextOr(f.LanguageText(30239), "現");
    marks.LimitDown = TextOr(f.LanguageText(34309), "跌");
    return marks;
}

} // namespace

// Static, so one flag is shared by all stock tabs of the process.
bool TStockTab::OddLotNoticeShown = false;

TStockTab::TStockTab(TStockTabLinks links) : form_(std::move(links)) { }

// ---- sessions and trade methods ----

void TStockTab::ComboBox002Change(TComponent*)
{
    // Off line neither the button faces nor the row are touched; ComboBox002ChangeEx has no such
    // check and can therefore be applied before the link is up.
    TStockTabLinks& f = form_;
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const std::string session = f.ComboBox002->Text();
    // The faces are chosen by the session's displayed text, while ComboBox002ChangeEx goes by its
    // code letter.
    if (Contains(session, TextOr(f.LanguageText(3372), FixedSessionWord)))
        DrawStockButtons();
    else
        DrawStockButtonsEx();
    f.FQuantities->SetQuantityLimits();
    ComboBox002ChangeEx(f.ComboBox002);
}

namespace {

// Slots of the order configuration's colour table the stock panel's sessions paint with.
constexpr int kComboBoxEditSlot = 3;
constexpr int kFixedSlot = 9;
constexpr int kBitsSlot = 11;
constexpr int kRealTimeBitsSlot = 13;
// The order set-up item of the default quantity.
constexpr BYTE kDefLotItem = 0;

// Left of a control placed right after another, with a gap.
template <typename A, typename B>
void PlaceAfter(A* control, const B* before, int gap)
{
    control->SetLeft(before->Left() + before->Width() + gap);
}

} // namespace

// Applies the selected session in three passes that build on each other: settings and visibility,
// then positions from left to right, then the default quantity. It serves pages 0 and 6 and the
// letters C, F, D and L; with any other it stops early, having at most set the scale-order panel's
// visibility.
void TStockTab::ComboBox002ChangeEx(TComponent*)
{
    TStockTabLinks& f = form_;
    const int page = f.ActivePageNumber();
    if (f.ComboBox002->ItemIndex() < 0 || (page != 0 && page != 6))
        return;
    // A first answer only: sessions other than 'C' hide the panel again further down.
    f.PanelScaleOrder->SetVisible(f.FScaleOrderBar->ScaleOrderApplicable());
    const char session = SelectedCode(f.ComboBox002);
    if (session != 'C' && session != 'F' && session != 'D' && session != 'L')
        return;
    const bool regular = session == 'C';
    const bool fixed = session == 'F';
    const bool oddShares = session == 'D' || session == 'L';
    // A session change while the panel is being cleared leaves what the clear keeps.
    const bool keepEntries = f.FPanelClear->FKeepQuantityOnce;

    // 1. The per-session settings.
    if (regular)
        f.ComboBox002->SetItemIndex(0);
    else if (fixed && f.ComboBox002->ItemCount() > 1)
        f.ComboBox002->SetItemIndex(1);
    // Each session paints with its own slot: 'C' 3, 'F' 9, 'D' 11 and 'L' 13. Without a colour
    // table the boxes keep their colours.
    const int slot = regular ? kComboBoxEditSlot : fixed ? kFixedSlot : session == 'D' ? kBitsSlot : kRealTimeBitsSlot;
    if (const KMWCOLOR* colors = f.OrderConfig ? f.OrderConfig->GetKMWCOLORPtr() : nullptr) {
        const TColor back = static_cast<TColor>(colors->Slots[slot]);
        f.ComboBox002->SetColor(back);
        f.ComboBox003->SetColor(back);
        f.ComboBox004->SetColor(back);
        f.Edit001->SetColor(back);
        f.Edit002->SetColor(back);
    }
    // Clear raises this flag before it resets the session, because its own mask decides whether
    // price and quantity go.
    if (!keepEntries) {
        if (fixed)
            f.Edit002->SetText(TextOr(f.LanguageText(3373), "定盤價"));
        else
            f.Edit002->Clear();
    }
    // Set even when the entries are kept, since whether the price can be typed depends on the
    // session alone.
    f.Edit002->SetReadOnly(fixed);
    auto* pair = f.ComboBox1->ItemIndex() >= 0 ? static_cast<records::AccountPairRecord*>(f.ComboBox1->SelectedObject())
                                               : nullptr;
    // The fixed session fills the trade types without an account pair; the others use the selected
    // account's, or null when none is selected.
    f.FillStockTradeTypes(fixed ? nullptr : pair);
    // Comes after the refill, which decides what row 0 is; the change handler then brings the
    // hints in line with it.
    if (oddShares && f.ComboBox003->ItemCount() > 0) {
        f.ComboBox003->SetItemIndex(0);
        ComboBox003Change(f.ComboBox003);
    }
    // 'D' always locks the trade type, and 'L' opens it only when there is more than one to choose
    // from.
    f.ComboBox003->SetEnabled(!oddShares || (session == 'L' && f.ComboBox003->ItemCount() > 1));
    const bool stockFunctions = f.CfgCover->GetEnableStockFunction20200323();
    const bool ceilFloor = f.CfgCover->GetCeilFloorButton();
    const bool openClose = f.CfgCover->GetStkOpenCloseButton();
    f.ComboBox005->SetVisible(regular);
    if (regular)
        f.ComboBox005->SetEnabled(stockFunctions);
    // The fast-order button shows only in the regular session, with stock functions enabled and
    // the limit-price buttons switched off.
    f.BtnOrderFast->SetVisible(regular && stockFunctions && !ceilFloor);
    if (!regular)
        f.PanelScaleOrder->SetVisible(false);
    // Odd sessions count in shares, the others in lots of the board unit.
    f.Label17->SetCaption(oddShares ? TextOr(f.LanguageText(3388), "股") : TextOr(f.LanguageText(30196), "張"));

    // 2. The row, left to right from the symbol picker.
    QWidget* anchor = nullptr;
    // With KVSpeedButton10 at left 200 and 20 wide, ComboBox005 starts at 220; if that is 60 wide,
    // Label17 starts at 293. Each control is placed from the one before it, so the order of these
    // calls matters.
    if (regular && !f.OrderSetup.CondMode2On) {
        PlaceAfter(f.ComboBox005, f.KVSpeedButton10, 0);
        PlaceAfter(f.Label17, f.ComboBox005, 13);
        PlaceAfter(f.Edit001, f.Label17, 1);
        PlaceAfter(f.UpDown001, f.Edit001, 0);
        anchor = f.UpDown001;
    } else if (regular || fixed) {
        // The condition box is left out of this row: the fixed session hides it, and with
        // CondMode2On it is placed behind the price later.
        PlaceAfter(f.Label17, f.KVSpeedButton10, 13);
        PlaceAfter(f.Edit001, f.Label17, 1);
        PlaceAfter(f.UpDown001, f.Edit001, 0);
        anchor = f.UpDown001;
    } else {
        // In odd sessions the unit label follows the quantity instead of leading it, so the label
        // becomes the anchor for what comes next.
        PlaceAfter(f.Edit001, f.KVSpeedButton10, 13);
        PlaceAfter(f.UpDown001, f.Edit001, 0);
        PlaceAfter(f.Label17, f.UpDown001, 0);
        anchor = f.Label17;
    }
    // Read when called, so it gives the anchor's right edge as just placed.
    const auto anchorLeft = [&] { return anchor->x() + anchor->width(); };
    TSpeedButton* const flat[] = {f.SpeedButton5, f.SpeedButton6, f.SpeedButton7, f.SpeedButton20};
    TSpeedButton* const methods[] = {f.SpeedButton8, f.SpeedButton9, f.SpeedButton10};
    const auto onQuantityRow = [&](TSpeedButton* button) {
        button->SetTop(f.Edit001->Top());
        button->SetHeight(f.Edit001->Height());
    };
    // Lines the four buttons up from the anchor: starting at 300 with widths of 20 they stand at
    // 300, 320, 340 and 360. They are placed in every session, because the price box is positioned
    // from the last one, but shown here only in the regular session.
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
            if (f.SpeedButton5->icon().isNull())
                DrawStockButtonsEx();
            for (TSpeedButton* button : flat)
                button->SetVisible(true);
            // Must follow the loop, which has just shown all four; this one depends on the stock
            // functions as well.
            f.SpeedButton20->SetVisible(stockFunctions);
        }
    };
    bool pricePlaced = true;
    // With both button groups on, the trade methods form a second row under the first three price
    // buttons. A quantity box at top 10 and 22 high puts that row at 33.
    if (ceilFloor && openClose) {
        placeFlat();
        for (int i = 0; i < 3; ++i) {
            methods[i]->SetLeft(flat[i]->Left());
            methods[i]->SetTop(f.Edit001->Top() + f.Edit001->Height() + 1);
            methods[i]->SetHeight(f.Edit001->Height());
            if (regular)
                methods[i]->SetVisible(true);
        }
        PlaceAfter(f.Edit002, f.SpeedButton20, 0);
    } else if (ceilFloor) {
        placeFlat();
        for (TSpeedButton* button : methods)
            button->SetVisible(false);
        PlaceAfter(f.Edit002, f.SpeedButton20, 0);
    } else if (openClose) {
        // Only the trade methods are wanted, so they take the place of the price buttons on the
        // quantity row.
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
        PlaceAfter(f.Edit002, f.SpeedButton10, 0);
    } else {
        for (TSpeedButton* button : flat)
            button->SetVisible(false);
        for (TSpeedButton* button : methods)
            button->SetVisible(false);
        // Without either button group only the regular session moves the price box; in the others
        // the price, SpeedButton2 and Label6 keep their places.
        pricePlaced = regular;
        if (regular)
            f.Edit002->SetLeft(anchorLeft() + 1);
    }
    if (pricePlaced) {
        PlaceAfter(f.SpeedButton2, f.Edit002, 0);
        PlaceAfter(f.Label6, f.SpeedButton2, 0);
    }
    if (regular) {
        // The tab order after the symbol box: the condition box behind the price when the
        // condition is asked for last, before the quantity otherwise.
        if (f.OrderSetup.CondMode2On) {
            // Possible only now, as Label6 has just got its final place.
            PlaceAfter(f.ComboBox005, f.Label6, 0);
            // Qt links tab stops in pairs, so each call has to start with the widget the previous
            // call ended on.
            QWidget::setTabOrder(f.ComboBox004, f.Edit001);
            QWidget::setTabOrder(f.Edit001, f.UpDown001);
            QWidget::setTabOrder(f.UpDown001, f.Edit002);
            QWidget::setTabOrder(f.Edit002, f.ComboBox005);
        } else {
            QWidget::setTabOrder(f.ComboBox004, f.ComboBox005);
            QWidget::setTabOrder(f.ComboBox005, f.Edit001);
            QWidget::setTabOrder(f.Edit001, f.UpDown001);
            QWidget::setTabOrder(f.UpDown001, f.Edit002);
        }
    }

    // 3. The session's default quantity.
    const std::string letter(1, regular ? 'C' : fixed ? 'F' : 'D');
    // Both odd sessions read the setting under 'D'. Text that is empty or no number counts as 0.
    const int lots = StrToIntDef(Trim(f.FQuantities->OrderSetupValue(kDefLotItem, letter.c_str())), 0);
    if (!keepEntries) {
        // A default of 5 is written as "5". A default of 0 empties the box in the regular session
        // only; the fixed and odd sessions keep what is there.
        if (lots >= 1)
            f.Edit001->SetText(std::to_string(lots));
        else if (lots == 0 && regular)
            f.Edit001->Clear();
    }
    // Told last, when the session, trade types, price and quantity have all settled.
    f.FSync->SymbolChanged();
}

// Brings the side and the hints in line with the chosen trade type. It is also called directly
// after the code selects a row, so it must not count on a user's click.
void TStockTab::ComboBox003Change(TComponent*)
{
    TStockTabLinks& f = form_;
    // Type "7" in this day-trade mode presses KVSpeedButton4, the button ApplyLinkedSide uses for
    // side 2, and does so only while the stock sheet is active.
    if (f.ComboBox003->ItemIndex() >= 0 && f.PageControl1->ActivePage() == f.TabSheet1 &&
        orderpanels::SelectedListCode(f.ComboBox003, false) == "7" && StockDayTradeMode == 1)
        f.FSideButtons->KVSpeedButton4Click(f.KVSpeedButton4);
    // One setting picks the hint: 1 and 4 show one text each, 2 the reference price line, 3 that
    // line preceded by the risk detail when ChildStatus is 4. Other values show nothing.
    switch (f.CfgCover->GetHintType()) {
    case 1:
        f.FTexts->ShowRiskControlHint();
        break;
    case 2:
        f.FTexts->ShowReferencePriceLine(f.ComboBox004->Tag());
        break;
    case 3:
        if (f.ChildStatus == 4)
            f.FTexts->ShowRiskControlDetail();
        f.FTexts->ShowReferencePriceLine(f.ComboBox004->Tag());
        break;
    case 4:
        f.FTexts->ShowStockRiskNotes();
        break;
    default:
        break;
    }
}

// Selects the method by its name, because the rows of the list change with session and account. A
// method that is missing falls back to row 0; an empty list changes nothing.
void TStockTab::SelectTradeMethod(int row)
{
    TStockTabLinks& f = form_;
    const std::string name = f.TradeMethodName(row);
    int index = name.empty() ? -1 : f.ComboBox003->IndexOf(name);
    if (index < 0)
        index = f.ComboBox003->ItemCount() > 0 ? 0 : -1;
    if (index < 0)
        return;
    f.ComboBox003->SetItemIndex(index);
    ComboBox003Change(f.ComboBox003);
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

// Presets the trade method by the BSConvertPrice setting. "1" takes method 0 for either side; "2"
// takes method 0 in odd sessions, otherwise method 1 for side 1, method 2 for another non-zero
// side, and none for side 0. Unlike SelectTradeMethod, a missing method leaves the selection alone
// and ComboBox003Change is not run.
bool TStockTab::PresetStockMethod(std::int32_t side)
{
    TStockTabLinks& f = form_;
    const std::string mode = Trim(f.OrderSetup.BSConvertPrice);
    const auto select = [&f](int row) {
        const int index = f.ComboBox003->IndexOf(f.TradeMethodName(row));
        if (index >= 0)
            f.ComboBox003->SetItemIndex(index);
    };
    if (mode == "1") {
        select(0);
    } else if (mode == "2") {
        const char session = SelectedCode(f.ComboBox002);
        if (session == 'D' || session == 'L')
            select(0);
        else if (side == 1)
            select(1);
        else if (side != 0)
            select(2);
    }
    return true;
}

// Selects row 1 when the trade mode is 1 and the 'D' exchange record reports session state 1,
// otherwise row 0. It only selects: ApplyLinkedSide calls ComboBox002Change afterwards to apply
// the session.
void TStockTab::SelectDefaultStockSession()
{
    TStockTabLinks& f = form_;
    // Comes before BookKeepLink is tested below, so that the link can be there when the exchange
    // record is asked for.
    f.EnsureBookKeep();
    bool oddSharesOpen = false;
    if (f.CfgCover->GetStkTradeMode() == 1 && f.BookKeepLink) {
        records::ExchangeInfoRecord* exchange = f.BookKeepLink->GetOrdExchangeEx('D', nullptr);
        oddSharesOpen = exchange && TOrderExch(exchange).GetSessionState() == 1;
    }
    const int index = oddSharesOpen ? 1 : 0;
    // A list too short for the wanted row keeps its present selection.
    if (index < f.ComboBox002->ItemCount())
        f.ComboBox002->SetItemIndex(index);
}

void TStockTab::ShowTradeUnit()
{
    TStockTabLinks& f = form_;
    records::SymbolRecord* symbol = nullptr;
    std::int32_t unit = 0;
    // Page 0 shows the symbol's own unit and page 6 always 1. Page 1 shows the symbol's unit at
    // row 0 of cbbShare1 and 1 at any other. On other pages no symbol is set, so the label shows
    // dashes.
    switch (f.ActivePageNumber()) {
    case 0:
        symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox004->Tag());
        unit = TOrdSym(symbol).GetTradeUnit();
        break;
    case 1:
        symbol = reinterpret_cast<records::SymbolRecord*>(f.cbbName1->Tag());
        unit = f.cbbShare1->ItemIndex() != 0 ? 1 : TOrdSym(symbol).GetTradeUnit();
        break;
    case 6:
        symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox004->Tag());
        unit = 1;
        break;
    default:
        break;
    }
    std::string text = "交易單位：--";
    if (symbol) {
        // The unit's name comes in code page 950 and the caption is UTF-8. A unit of 1000 named 股
        // reads "交易單位：1000股".
        const std::string unitName = plat::Cp950ToUtf8(TOrdSym(symbol).GetUnitText().bytes);
        text = "交易單位：" + std::to_string(unit) + unitName;
    }
    f.LabelTradeUnit->SetCaption(text);
}

// ---- the price-type buttons ----

std::unique_ptr<orderpanels::TStockPanel> TStockTab::MakePanel()
{
    // Builds the shared stock panel over this tab's controls and hands ownership to the caller.
    TStockTabLinks& f = form_;
    orderpanels::TStockControls controls;
    controls.Session = f.ComboBox002;
    controls.TradeType = f.ComboBox003;
    controls.Symbol = f.ComboBox004;
    controls.Condition = f.ComboBox005;
    controls.Quantity = f.Edit001;
    controls.Price = f.Edit002;
    controls.LimitUp = f.SpeedButton5;
    controls.Last = f.SpeedButton6;
    controls.LimitDown = f.SpeedButton7;
    controls.Market = f.SpeedButton20;
    orderpanels::TStockPanelStyle style;
    style.FixedMark = FixedSessionWord;
    style.OddLotMark = OddShareMark;
    auto panel = std::make_unique<orderpanels::TStockPanel>(controls, style);
    // The panel keeps this function, which reaches into form_ by reference, so the panel must not
    // outlive the tab.
    panel->SetHintClearer([&f](bool force) { return f.FTexts->StockHints.ClearStockHints(force); });
    return panel;
}

// Both drawing methods call this after painting the price buttons, so the market button's
// visibility follows the setting again. Without a configuration it stays as it is.
void TStockTab::ShowMarketButton()
{
    TStockTabLinks& f = form_;
    if (f.CfgCover)
        f.SpeedButton20->SetVisible(f.CfgCover->GetEnableStockFunction20200323());
}

// Draws the faces for the sessions other than the fixed one, and for a row laid out before any
// faces existed. It also gives the trade-method buttons their captions and the quantity box's
// height, which DrawStockButtons leaves alone.
void TStockTab::DrawStockButtonsEx()
{
    TStockTabLinks& f = form_;
    FStockPanel->PaintPriceButtons(true, PriceMarks(f), TextOr(f.LanguageText(3703), OddShareMark));
    ShowMarketButton();
    for (TSpeedButton* button : {f.SpeedButton8, f.SpeedButton9, f.SpeedButton10})
        button->SetHeight(f.Edit001->Height());
    f.SpeedButton8->SetCaption(TextOr(f.LanguageText(30239), "現"));
    f.SpeedButton9->SetCaption(TextOr(f.LanguageText(33685), "資"));
    f.SpeedButton10->SetCaption(TextOr(f.LanguageText(32997), "券"));
}

void TStockTab::DrawStockButtons()
{
    TStockTabLinks& f = form_;
    FStockPanel->PaintPriceButtons(false, PriceMarks(f));
    ShowMarketButton();
}

void TStockTab::SpeedButton5Click(TComponent*)
{
    // The language library's word for limit up goes into the panel, with 漲停 standing in when it
    // has none.
    TStockTabLinks& f = form_;
    FStockPanel->PutLimitWord(TextOr(f.LanguageText(343), "漲停"));
}

void TStockTab::SpeedButton7Click(TComponent*)
{
    // The counterpart for limit down, with 跌停 as the fallback word.
    TStockTabLinks& f = form_;
    FStockPanel->PutLimitWord(TextOr(f.LanguageText(344), "跌停"));
}

// ---- the trade-method and condition rows ----

void TStockTab::ComboBox005DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state)
{
    FStockPanel->ComboBox005DrawItem(sender, canvas, index, rect, state);
}

// ---- the stock symbol chosen from its list ----

void TStockTab::ComboBox004Select(TComponent*)
{
    TStockTabLinks& f = form_;
    auto* quote = static_cast<records::TQuoteSymbolRecord*>(f.ComboBox004->SelectedObject());
    // Turning a quote into an order symbol takes both bindings; if either is unset the Tag keeps
    // its earlier value.
    if (quote && pricelink::SymbolKey && brokerlink::FindOrderSymbol) {
        records::TSymbolKey key{};
        pricelink::SymbolKey(&key, quote);
        records::SymbolRecord* symbol = brokerlink::FindOrderSymbol(&key);
        // Written even when the lookup finds nothing, so the Tag does not go on naming the
        // previous symbol.
        f.ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        // The quote side is told only of a symbol that was found, with syncing on, a link present
        // and ChildStatus other than 4. The old data is cleared first, so the message carries this
        // one key.
        if (symbol && f.CfgCover->GetSyncToQuote() && f.ChildStatus != 4 && f.FSync->SyncIn) {
            f.FSync->SyncIn->ClearData();
            f.FSync->SyncIn->AddData(0, sizeof symbol->Key, &symbol->Key);
            f.FSync->SyncIn->Broadcast();
        }
    }
    // Runs even when no quote was selected, and before the default quantity is put in, so that a
    // running clear can hold on to the quantity.
    f.FQuantities->KeepQuantityWhileClearing();
    f.FQuantities->SetDefaultQuantity(f.Edit001);
}

// Hands the shared panel the side and two callbacks and lets it build the record. The panel passes
// the session letter back when it needs the symbol resolved, and the amount check reads the boxes
// at the moment it is called.
bool TStockTab::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TStockTabLinks& f = form_;
    orderpanels::TStockOrderInputs inputs;
    inputs.Side = Side;
    inputs.ResolveSymbol = [&f](char session, std::string& code) {
        return f.FSymbolResolver->ResolveStockSymbol(f.ComboBox004, session, code);
    };
    inputs.AmountWithinLimit = [&f] { return f.CheckPriceEntry(f.ComboBox002, f.ComboBox004, f.Edit002, f.Edit001); };
    return FStockPanel->Order(window, inputs, r);
}

// The mask's bits depend on the cause. After an order 1 is the symbol, 2 the quantity and 4 the
// price; otherwise 1 is the side, 2 the session, 4 the trade type, 8 the symbol, 16 the quantity
// and 32 the price. A mask of 5 thus empties symbol and price after an order, but resets side and
// trade type in the other case.
void TStockTab::Clear(TClearCause cause, int mask)
{
    TStockTabLinks& f = form_;
    TPanelClear& kit = *f.FPanelClear;
    if (cause == TClearCause::AfterOrder) {
        if (mask & 1) {
            f.ComboBox004->SetText(std::string());
            f.ComboBox004->SetTag(0);
            f.FTexts->StockHints.ClearStockHints(false);
        }
        if (mask & 2)
            kit.PutClearQuantity(f.Edit001, f.UpDown001, TPanelClear::SessionLotKey(f.ComboBox002));
        if (mask & 4) {
            f.Edit002->SetText(std::string());
            // The fixed session has no typed price, so its word goes back in after the box is
            // emptied.
            if (TPanelClear::RowLetter(f.ComboBox002) == 'F')
                f.Edit002->SetText(f.LanguageText(3373));
        }
        return;
    }

    if (mask & 2) {
        // Raised before the session changes, so that ComboBox002ChangeEx leaves quantity and price
        // to bits 16 and 32.
        f.FPanelClear->FKeepQuantityOnce = true;
        if (f.ComboBox002->ItemCount() > 0)
            f.ComboBox002->SetItemIndex(0);
        ComboBox002Change(f.ComboBox002);
    }
    // Follows the session step, because changing the session refills the trade types and would
    // undo an earlier choice.
    if (mask & 4) {
        if (f.ComboBox003->ItemCount() > 0)
            f.ComboBox003->SetItemIndex(0);
        ComboBox003Change(f.ComboBox003);
    }
    // The day-trade sell method trades one side only: its side stays.
    if ((mask & 1) && f.ComboBox003->Text() != f.LanguageText(171))
        f.FSideButtons->KVSpeedButton3Click(f.KVSpeedButton3);
    if (mask & 8) {
        f.ComboBox004->SetText(std::string());
        f.ComboBox004->SetTag(0);
        f.FTexts->StockHints.ClearStockHints(false);
    }
    // The lot key is read after the session may have gone back to row 0, so the quantity fits the
    // session now selected.
    if (mask & 16)
        kit.PutClearQuantity(f.Edit001, f.UpDown001, TPanelClear::SessionLotKey(f.ComboBox002));
    if (mask & 32) {
        f.Edit002->SetText(std::string());
        if (f.ComboBox002->ItemCount() > 0 && TPanelClear::RowLetter(f.ComboBox002) == 'F')
            f.Edit002->SetText(f.LanguageText(3373));
    }
}

// Appends one "name=value" line for each entry and hands back the symbol from the Tag, which is
// null when none was chosen. The text before each equals sign is the stored key, so changing it
// cuts off states already saved.
bool TStockTab::WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol)
{
    TStockTabLinks& f = form_;
    lines.push_back("BSTYPE=" + std::to_string(Side));
    lines.push_back("StkTradeType=" + savedstate::FirstCharText(savedstate::SelectedCode(f.ComboBox002)));
    lines.push_back("StkOpenCloseV1=" + savedstate::FirstCharText(savedstate::SelectedCode(f.ComboBox003)));
    lines.push_back("Count=" + f.Edit001->Text());
    lines.push_back("Price=" + f.Edit002->Text());
    symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox004->Tag());
    return true;
}

orderpanels::TProductTab::TLinkedPriceEntry
TStockTab::ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key, const std::string&)
{
    // Session, method, side and focus are set in that order, each step relying on the one before.
    TStockTabLinks& f = form_;
    // An odd-lot link takes the odd row only while that session is open; otherwise
    // SelectDefaultStockSession chooses row 0.
    if (session == 'D')
        SelectDefaultStockSession();
    else if (f.ComboBox002->ItemCount() > 0)
        f.ComboBox002->SetItemIndex(0);
    // Has to come before the method is preset, as it refills the list PresetStockMethod searches
    // and resets the type in odd sessions.
    ComboBox002Change(f.ComboBox002);
    PresetStockMethod(side);
    if (side == 1)
        f.FSideButtons->KVSpeedButton3Click(f.KVSpeedButton3);
    else if (side == 2)
        f.FSideButtons->KVSpeedButton4Click(f.KVSpeedButton4);
    // Raised before the focus moves to the quantity, so it already holds if that move makes the
    // symbol box run its exit step.
    f.FSymbolResolver->FSkipSymbolExit = true;
    f.Edit001->SetFocus();
    f.Edit001->SelectAll();
    // The fixed-price session of the regular markets shows its price word.
    const bool fixedSession = (key.sexc == 0 || key.sexc == 1) && f.ComboBox002->ItemIndex() == 1;
    // Tells the caller which box takes the linked price, and whether the fixed session's word
    // stands there instead.
    return {f.Edit002, nullptr, fixedSession};
}
