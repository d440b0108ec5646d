// The stock panel: its sessions and trade methods, the trade-method quick buttons, the trading
// unit, the price-type buttons and the stock symbol's choice from its list.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformsync.h"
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
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QLineEdit>

#include <cstdio>
#include <string>

namespace {

constexpr const char* FixedSessionWord = "定盤";
constexpr const char* OddShareMark = "零";

// Only the first character of the row's code counts. No box, no selection or a row without an
// object gives 0, which matches none of the session letters.
char SelectedCode(const TComboBox* combo)
{
    if (!combo || combo->ItemIndex() < 0)
        return 0;
    const auto* row = static_cast<const TCodeRow*>(combo->SelectedObject());
    return row ? row->Code[0] : 0;
}

bool Contains(const std::string& text, const std::string& word)
{
    // An empty word must be ruled out, since find would report it at position 0 of every text.
    return !word.empty() && text.find(word) != std::string::npos;
}

// The text of a language number, or the form's own word when the language library has none.
std::string TextOr(const std::string& text, const char* fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

} // namespace

// ---- sessions and trade methods ----

void TTAccountForm::ComboBox002Change(TComponent*)
{
    // Off line nothing is drawn or moved; ComboBox002ChangeEx makes up for missing button faces
    // when it next shows them.
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const std::string session = ComboBox002->Text();
    // The fixed session is recognised here by the word in the row's text, not by its code, so the
    // language text 3372 has to occur in that row's caption.
    if (Contains(session, TextOr(LanguageText(3372), FixedSessionWord)))
        DrawStockButtons();
    else
        DrawStockButtonsEx();
    SetQuantityLimits();
    ComboBox002ChangeEx(ComboBox002);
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
    // Reads the neighbour's present position, so a row must be placed from left to right. A
    // neighbour at 100 that is 40 wide, with a gap of 13, puts the control at 153.
    control->SetLeft(before->Left() + before->Width() + gap);
}

} // namespace

// Applies the chosen session to the whole panel: colours, price, trade methods, layout, tab order
// and default quantity. It also runs on each resize, so the row is measured from KVSpeedButton10,
// which is never moved here.
void TTAccountForm::ComboBox002ChangeEx(TComponent*)
{
    const int page = ActivePageNumber();
    if (ComboBox002->ItemIndex() < 0 || (page != 0 && page != 6))
        return;
    PanelScaleOrder->SetVisible(ScaleOrderApplicable());
    const char session = SelectedCode(ComboBox002);
    // Any other code leaves the panel as it is, apart from the scale-order panel set just above.
    if (session != 'C' && session != 'F' && session != 'D' && session != 'L')
        return;
    const bool regular = session == 'C';
    const bool fixed = session == 'F';
    const bool oddShares = session == 'D' || session == 'L';
    // A session change while the panel is being cleared leaves what the clear keeps.
    const bool keepEntries = FKeepQuantityOnce;

    // 1. The per-session settings.
    if (regular)
        ComboBox002->SetItemIndex(0);
    else if (fixed && ComboBox002->ItemCount() > 1)
        ComboBox002->SetItemIndex(1);
    // The codes 'D' and 'L' are both odd-share sessions and share one layout, but each has its own
    // colour slot. Without a configuration the boxes keep their colours.
    const int slot = regular ? kComboBoxEditSlot : fixed ? kFixedSlot : session == 'D' ? kBitsSlot : kRealTimeBitsSlot;
    if (const KMWCOLOR* colors = OrderConfig ? OrderConfig->GetKMWCOLORPtr() : nullptr) {
        const TColor back = static_cast<TColor>(colors->Slots[slot]);
        ComboBox002->SetColor(back);
        ComboBox003->SetColor(back);
        ComboBox004->SetColor(back);
        Edit001->SetColor(back);
        Edit002->SetColor(back);
    }
    // The fixed session has a set price, so its box shows a word in place of a number; the other
    // sessions start with an empty price.
    if (!keepEntries) {
        if (fixed)
            Edit002->SetText(TextOr(LanguageText(3373), "定盤價"));
        else
            Edit002->Clear();
    }
    // Set even when the entries are kept, so that leaving the fixed session makes the box writable
    // again.
    Edit002->SetReadOnly(fixed);
    auto* pair =
        ComboBox1->ItemIndex() >= 0 ? static_cast<records::AccountPairRecord*>(ComboBox1->SelectedObject()) : nullptr;
    // The list is refilled before a row is chosen below, because that choice has to refer to the
    // new rows. The fixed session is filled without an account.
    FillStockTradeTypes(fixed ? nullptr : pair);
    if (oddShares && ComboBox003->ItemCount() > 0) {
        ComboBox003->SetItemIndex(0);
        ComboBox003Change(ComboBox003);
    }
    // Session 'D' stays locked on the first method; 'L' lets the user choose when there is more
    // than one. The regular and fixed sessions are open.
    ComboBox003->SetEnabled(!oddShares || (session == 'L' && ComboBox003->ItemCount() > 1));
    const bool stockFunctions = CfgCover->GetEnableStockFunction20200323();
    const bool ceilFloor = CfgCover->GetCeilFloorButton();
    const bool openClose = CfgCover->GetStkOpenCloseButton();
    ComboBox005->SetVisible(regular);
    if (regular)
        ComboBox005->SetEnabled(stockFunctions);
    // The fast market button appears only where the price-type buttons are switched off.
    BtnOrderFast->SetVisible(regular && stockFunctions && !ceilFloor);
    // Overrides the visibility set at the top, which does not look at the session.
    if (!regular)
        PanelScaleOrder->SetVisible(false);
    // The quantity is counted in single shares in the odd-share sessions and in lots otherwise.
    Label17->SetCaption(oddShares ? TextOr(LanguageText(3388), "股") : TextOr(LanguageText(30196), "張"));

    // 2. The row, left to right from the symbol picker.
    QWidget* anchor = nullptr;
    // Three row orders: the condition box before the quantity; no condition box at this point,
    // because the session has none or it goes to the end of the row; and, for odd shares, the unit
    // behind the quantity. The anchor is the last control placed, and the buttons start at its
    // right edge.
    if (regular && !CondMode2On) {
        PlaceAfter(ComboBox005, KVSpeedButton10, 0);
        PlaceAfter(Label17, ComboBox005, 13);
        PlaceAfter(Edit001, Label17, 1);
        PlaceAfter(UpDown001, Edit001, 0);
        anchor = UpDown001;
    } else if (regular || fixed) {
        PlaceAfter(Label17, KVSpeedButton10, 13);
        PlaceAfter(Edit001, Label17, 1);
        PlaceAfter(UpDown001, Edit001, 0);
        anchor = UpDown001;
    } else {
        PlaceAfter(Edit001, KVSpeedButton10, 13);
        PlaceAfter(UpDown001, Edit001, 0);
        PlaceAfter(Label17, UpDown001, 0);
        anchor = Label17;
    }
    const auto anchorLeft = [&] { return anchor->x() + anchor->width(); };
    TSpeedButton* const flat[] = {SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton20};
    TSpeedButton* const methods[] = {SpeedButton8, SpeedButton9, SpeedButton10};
    const auto onQuantityRow = [&](TSpeedButton* button) {
        button->SetTop(Edit001->Top());
        button->SetHeight(Edit001->Height());
    };
    // Every session moves the four price-type buttons, but only the regular one shows them; the
    // others leave their visibility as it was.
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
            if (SpeedButton5->icon().isNull())
                DrawStockButtonsEx();
            for (TSpeedButton* button : flat)
                button->SetVisible(true);
            // Comes after the loop that shows all four, so that the setting has the last word on
            // the market button.
            SpeedButton20->SetVisible(stockFunctions);
        }
    };
    bool pricePlaced = true;
    // The two settings give four layouts: price-type buttons with the trade methods beneath them,
    // price-type buttons alone, trade methods alone, or neither.
    if (ceilFloor && openClose) {
        placeFlat();
        for (int i = 0; i < 3; ++i) {
            // Each method sits under the price-type button of the same number, one pixel below the
            // quantity box: with the box at top 10 and 24 high, the second row starts at 35.
            methods[i]->SetLeft(flat[i]->Left());
            methods[i]->SetTop(Edit001->Top() + Edit001->Height() + 1);
            methods[i]->SetHeight(Edit001->Height());
            if (regular)
                methods[i]->SetVisible(true);
        }
        // SpeedButton20's width counts even while it is hidden, so the price box does not shift
        // with the market-button setting.
        PlaceAfter(Edit002, SpeedButton20, 0);
    } else if (ceilFloor) {
        placeFlat();
        for (TSpeedButton* button : methods)
            button->SetVisible(false);
        PlaceAfter(Edit002, SpeedButton20, 0);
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
        PlaceAfter(Edit002, SpeedButton10, 0);
    } else {
        for (TSpeedButton* button : flat)
            button->SetVisible(false);
        for (TSpeedButton* button : methods)
            button->SetVisible(false);
        // With no buttons at all, only the regular session moves the price; in the others the
        // price box, SpeedButton2 and Label6 stay where they are.
        pricePlaced = regular;
        if (regular)
            Edit002->SetLeft(anchorLeft() + 1);
    }
    if (pricePlaced) {
        PlaceAfter(SpeedButton2, Edit002, 0);
        PlaceAfter(Label6, SpeedButton2, 0);
    }
    if (regular) {
        // The tab order after the symbol box: the condition box behind the price when the
        // condition is asked for last, before the quantity otherwise.
        if (CondMode2On) {
            // Label6 has been placed by now, since the regular session always places the price.
            PlaceAfter(ComboBox005, Label6, 0);
            // Each call puts its second control right after its first, so the chain has to be
            // built from the front.
            QWidget::setTabOrder(ComboBox004, Edit001);
            QWidget::setTabOrder(Edit001, UpDown001);
            QWidget::setTabOrder(UpDown001, Edit002);
            QWidget::setTabOrder(Edit002, ComboBox005);
        } else {
            QWidget::setTabOrder(ComboBox004, ComboBox005);
            QWidget::setTabOrder(ComboBox005, Edit001);
            QWidget::setTabOrder(Edit001, UpDown001);
            QWidget::setTabOrder(UpDown001, Edit002);
        }
    }

    // 3. The session's default quantity.
    const std::string letter(1, regular ? 'C' : fixed ? 'F' : 'D');
    // A missing or non-numeric setting reads as 0. A set-up value of 5 puts 5 in the box; 0
    // empties it in the regular session only, and a negative value changes nothing. Both odd-share
    // sessions use the setting of 'D'.
    const int lots = StrToIntDef(Trim(OrderSetupValue(kDefLotItem, letter.c_str())), 0);
    if (!keepEntries) {
        if (lots >= 1)
            Edit001->SetText(std::to_string(lots));
        else if (lots == 0 && regular)
            Edit001->Clear();
    }
    // Told last, when the session's price, trade method and quantity are settled.
    FSync->SymbolChanged();
}

void TTAccountForm::ComboBox003Change(TComponent*)
{
    // In day-trade mode 1 the day-trade method can only sell, so choosing it presses the sell
    // button. The sell path skips the trade-method test in KVSpeedButton3Click, so the two
    // handlers do not call each other in a circle.
    if (ComboBox003->ItemIndex() >= 0 && PageControl1->ActivePage() == TabSheet1 &&
        SelectedRowCode(ComboBox003) == "7" && StockDayTradeMode == 1)
        KVSpeedButton4Click(KVSpeedButton4);
    // The setting picks what is shown: 3 combines the reference price line with the risk detail,
    // the latter only in child status 4, and an unlisted value shows nothing. ComboBox004's Tag is
    // the symbol record.
    switch (CfgCover->GetHintType()) {
    case 1:
        ShowRiskControlHint();
        break;
    case 2:
        ShowReferencePriceLine(ComboBox004->Tag());
        break;
    case 3:
        if (ChildStatus == 4)
            ShowRiskControlDetail();
        ShowReferencePriceLine(ComboBox004->Tag());
        break;
    case 4:
        ShowStockRiskNotes();
        break;
    default:
        break;
    }
}

// Looks the method up by name because its position changes with the session and account that
// filled the list. For a name not in the list the first row is taken; an empty list is left alone.
// The change handler is called directly, so the hint and the side follow the new method.
void TTAccountForm::SelectTradeMethod(int row)
{
    const std::string name = TradeMethodName(row);
    int index = name.empty() ? -1 : ComboBox003->IndexOf(name);
    if (index < 0)
        index = ComboBox003->ItemCount() > 0 ? 0 : -1;
    if (index < 0)
        return;
    ComboBox003->SetItemIndex(index);
    ComboBox003Change(ComboBox003);
}

void TTAccountForm::SpeedButton8Click(TComponent*)
{
    SelectTradeMethod(0);
}

void TTAccountForm::SpeedButton9Click(TComponent*)
{
    SelectTradeMethod(1);
}

void TTAccountForm::SpeedButton10Click(TComponent*)
{
    SelectTradeMethod(2);
}

// Mode 1 always asks for the first method. Mode 2 goes by side: 1 takes the method of
// SpeedButton9, any other non-zero side that of SpeedButton10, and 0 keeps the present choice.
bool TTAccountForm::PresetStockMethod(std::int32_t side)
{
    const std::string mode = Trim(BSConvertPrice);
    const auto select = [this](int row) {
        const int index = ComboBox003->IndexOf(TradeMethodName(row));
        // Unlike SelectTradeMethod, a name not in the list leaves the selection alone, and the
        // change handler is not run.
        if (index >= 0)
            ComboBox003->SetItemIndex(index);
    };
    if (mode == "1") {
        select(0);
    } else if (mode == "2") {
        // In the odd-share sessions the side does not matter: the first method is asked for.
        const char session = SelectedCode(ComboBox002);
        if (session == 'D' || session == 'L')
            select(0);
        else if (side == 1)
            select(1);
        else if (side != 0)
            select(2);
    }
    return true;
}

void TTAccountForm::SelectDefaultStockSession()
{
    // Has to come before BookKeepLink is tested below. Without the link, the exchange record or a
    // session state of 1, the choice falls back to the first row.
    EnsureBookKeep();
    bool oddSharesOpen = false;
    if (CfgCover->GetStkTradeMode() == 1 && BookKeepLink) {
        records::ExchangeInfoRecord* exchange = BookKeepLink->GetOrdExchangeEx('D', nullptr);
        oddSharesOpen = exchange && TOrderExch(exchange).GetSessionState() == 1;
    }
    const int index = oddSharesOpen ? 1 : 0;
    // A list too short for the row keeps its selection.
    if (index < ComboBox002->ItemCount())
        ComboBox002->SetItemIndex(index);
}

void TTAccountForm::ShowTradeUnit()
{
    records::SymbolRecord* symbol = nullptr;
    std::int32_t unit = 0;
    switch (ActivePageNumber()) {
    case 0:
        symbol = reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag());
        unit = TOrdSym(symbol).GetTradeUnit();
        break;
    case 1:
        symbol = reinterpret_cast<records::SymbolRecord*>(cbbName1->Tag());
        // The first row of the share box trades in the symbol's own unit; any other row, or none
        // chosen, counts single shares.
        unit = cbbShare1->ItemIndex() != 0 ? 1 : TOrdSym(symbol).GetTradeUnit();
        break;
    case 6:
        symbol = reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag());
        unit = 1;
        break;
    default:
        break;
    }
    // Stays as the caption when no symbol is tagged or the tab has no trading unit.
    std::string text = "交易單位：--";
    if (symbol) {
        // The record holds the unit's name in code page 950, so it is converted before it joins
        // the UTF-8 caption. A unit of 1000 with the name 股 reads 交易單位：1000股.
        const std::string unitName = plat::Cp950ToUtf8(TOrdSym(symbol).GetUnitText().bytes);
        text = "交易單位：" + std::to_string(unit) + unitName;
    }
    LabelTradeUnit->SetCaption(text);
}

// ---- the price-type buttons ----

orderpanels::TStockPanel& TTAccountForm::StockPanel()
{
    // Built on the first call and kept by the form. It is handed the control pointers as they are
    // at that moment, so the controls must exist before anything asks for the panel.
    if (!FStockPanel) {
        orderpanels::TStockControls controls;
        controls.Session = ComboBox002;
        controls.TradeType = ComboBox003;
        controls.Symbol = ComboBox004;
        controls.Condition = ComboBox005;
        controls.Quantity = Edit001;
        controls.Price = Edit002;
        controls.LimitUp = SpeedButton5;
        controls.Last = SpeedButton6;
        controls.LimitDown = SpeedButton7;
        controls.Market = SpeedButton20;
        orderpanels::TStockPanelStyle style;
        style.FixedMark = FixedSessionWord;
        style.OddLotMark = OddShareMark;
        FStockPanel = std::make_unique<orderpanels::TStockPanel>(controls, style);
    }
    return *FStockPanel;
}

void TTAccountForm::ShowMarketButton()
{
    // Called by both draw routines after painting, so the setting decides whether the market
    // button shows.
    if (CfgCover)
        SpeedButton20->SetVisible(CfgCover->GetEnableStockFunction20200323());
}

// The faces for every session but the fixed one. Besides the price-type buttons it sizes and
// labels the three trade-method buttons, which DrawStockButtons leaves alone.
void TTAccountForm::DrawStockButtonsEx()
{
    orderpanels::TPriceMarks marks;
    marks.LimitUp = TextOr(LanguageText(30238), "漲");
    marks.Last = TextOr(LanguageText(30239), "現");
    marks.LimitDown = TextOr(LanguageText(34309), "跌");
    StockPanel().PaintPriceButtons(true, marks, TextOr(LanguageText(3703), OddShareMark));
    ShowMarketButton();
    for (TSpeedButton* button : {SpeedButton8, SpeedButton9, SpeedButton10})
        button->SetHeight(Edit001->Height());
    // Language text 30239 serves twice: on the last-price button and on the first trade method.
    SpeedButton8->SetCaption(TextOr(LanguageText(30239), "現"));
    SpeedButton9->SetCaption(TextOr(LanguageText(33685), "資"));
    SpeedButton10->SetCaption(TextOr(LanguageText(32997), "券"));
}

// The fixed session's faces: the same marks, but painted with the flag off and without the
// odd-share mark.
void TTAccountForm::DrawStockButtons()
{
    orderpanels::TPriceMarks marks;
    marks.LimitUp = TextOr(LanguageText(30238), "漲");
    marks.Last = TextOr(LanguageText(30239), "現");
    marks.LimitDown = TextOr(LanguageText(34309), "跌");
    StockPanel().PaintPriceButtons(false, marks);
    ShowMarketButton();
}

void TTAccountForm::SpeedButton5Click(TComponent*)
{
    // The panel is given the word for the limit, not a computed price.
    StockPanel().PutLimitWord(TextOr(LanguageText(343), "漲停"));
}

void TTAccountForm::SpeedButton7Click(TComponent*)
{
    StockPanel().PutLimitWord(TextOr(LanguageText(344), "跌停"));
}

void TTAccountForm::SpeedButton6Click(TComponent*)
{
    StockPanel().PutLastPrice();
}

void TTAccountForm::SpeedButton20Click(TComponent*)
{
    StockPanel().PutMarketWord();
}

// ---- the trade-method and condition rows ----

namespace {

const QColor DayTradeRowBack(128, 255, 128);
const QColor TimeInForceRowBack(255, 255, 128);

// One row in the box's font, made smaller only where the row is lower than it (never larger: the
// box's font is the one fitted so that its codes show whole): white on the selection, black
// elsewhere, on the given background (none: the box's own).
void PaintChoiceRow(TComboBox* combo, QPainter& canvas, int index, const QRect& rect, unsigned state,
                    const QColor* back)
{
    const bool selected = (state & odSelected) != 0;
    const QPalette& palette = combo->palette();
    // The selection colour wins over a row's own background, so a marked row still shows when it
    // is selected.
    canvas.fillRect(rect, selected ? palette.color(QPalette::Highlight) : back ? *back : palette.color(QPalette::Base));
    QFont font = combo->font();
    // At least 1, because a font's pixel size must be above zero. A font 20 high in a row of 16 is
    // cut to 16 pixels; one that fits is left alone.
    const int rowHeight = rect.height() > 0 ? rect.height() : 1;
    if (QFontMetrics(font).height() > rowHeight)
        font.setPixelSize(rowHeight);
    canvas.setFont(font);
    canvas.setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    // The clip keeps long text inside its row, and restoring the painter keeps the next row from
    // being clipped to this one.
    canvas.save();
    canvas.setClipRect(rect);
    canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(combo->ItemText(index)));
    canvas.restore();
}

} // namespace

void TTAccountForm::ComboBox003DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect,
                                        unsigned state)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || index < 0)
        return;
    // The day-trade row is found by its code and not its position, since the list changes with the
    // account. A row without an object gets the plain background.
    const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(index));
    const bool dayTrade = row && row->Code[0] == '7';
    PaintChoiceRow(combo, canvas, index, rect, state, dayTrade ? &DayTradeRowBack : nullptr);
}

void TTAccountForm::ComboBox005DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect,
                                        unsigned state)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || index < 0)
        return;
    // These rows are marked by position, so the second and third entries of the condition list
    // must stay the ones to be highlighted.
    PaintChoiceRow(combo, canvas, index, rect, state, index == 1 || index == 2 ? &TimeInForceRowBack : nullptr);
}

// ---- the stock symbol chosen from its list ----

void TTAccountForm::ComboBox004Select(TComponent*)
{
    // The list holds quote symbols, while orders need the broker's record; the symbol key leads
    // from one to the other.
    auto* quote = static_cast<records::TQuoteSymbolRecord*>(ComboBox004->SelectedObject());
    if (quote && pricelink::SymbolKey && brokerlink::FindOrderSymbol) {
        records::TSymbolKey key{};
        pricelink::SymbolKey(&key, quote);
        records::SymbolRecord* symbol = brokerlink::FindOrderSymbol(&key);
        // Stored even when the lookup finds nothing: the Tag then becomes 0, and the previous
        // symbol cannot stay behind the new text.
        ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        if (symbol && CfgCover->GetSyncToQuote() && ChildStatus != 4 && SyncIn) {
            // The old data goes first, so that the broadcast carries this symbol's key alone.
            // Child status 4 does not broadcast.
            SyncIn->ClearData();
            SyncIn->AddData(0, sizeof symbol->Key, &symbol->Key);
            SyncIn->Broadcast();
        }
    }
    // These two steps run whether or not an order symbol was found.
    KeepQuantityWhileClearing();
    SetDefaultQuantity(Edit001);
}

void TTAccountForm::ComboBox004KeyUp(TComponent*, WORD&, TShiftState)
{
    const QLineEdit* edit = ComboBox004->lineEdit();
    // Selected text skips the test entirely. Otherwise, once the hints are cleared, the Tag is
    // dropped too, so that later reads of the price or unit do not use a symbol the text no longer
    // names.
    if ((!edit || !edit->hasSelectedText()) && ClearStockHints(false))
        ComboBox004->SetTag(0);
}

void TTAccountForm::PanelStockResize(TComponent* sender)
{
    // Repeats the whole session set-up, not only the placing; it returns at once when no session
    // is chosen or another tab is active.
    ComboBox002ChangeEx(sender);
}
