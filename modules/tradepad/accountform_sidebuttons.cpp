// Side, market-price and range-market buttons.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/stocktab.h"
#include "modules/tradepad/optiontab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "components/colorbutton.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <string>

namespace {

// The pressed side's face: red, green and blue 140 each.
constexpr TColor PressedSideFace = 0x8C8C8C;
constexpr const char* MarketWord = "市價";
constexpr const char* RangeMarketWord = "範圍市價";

// The library's entry point is a function pointer that may be unbound; an unbound one counts as
// off line, so the side and fast-order handlers stop quietly instead of calling through null.
bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The pressed side's button grey, the other plain.
void MarkSideFaces(CBITBTNCOLORHOOK* buy, CBITBTNCOLORHOOK* sell, bool sellPressed)
{
    // Each hook is tested on its own, so a missing one never keeps the other button from being
    // recoloured.
    if (sell)
        sell->SetColor(sellPressed ? PressedSideFace : clBtnFace);
    if (buy)
        buy->SetColor(sellPressed ? clBtnFace : PressedSideFace);
}

// Zero gives 'B' and any other value 'S', a negative one included; RadioButton9Click returns on a
// negative side before it gets here.
char SideLetter(std::int32_t side)
{
    return side != 0 ? 'S' : 'B';
}

// The combo's Tag carries the address of the chosen symbol's record as an integer; a Tag of 0
// comes back as a null pointer. The record is only borrowed.
records::SymbolRecord* TagSymbol(const TComboBox* combo)
{
    return reinterpret_cast<records::SymbolRecord*>(combo->Tag());
}

} // namespace

// Works from the active page and UnselectBuySellOn alone, so it can be repeated after a change of
// either. One cover panel serves the stock and emerging tabs and is reparented to whichever is
// showing.
void TTAccountForm::PlaceSideButtons()
{
    // While no side may be preset, the cover hides the panel's side controls.
    const auto layOutColourButtons = [this] {
        // Needs the cover's final size, so it runs after SetBounds. Each button is centred in its
        // half, with the buy button's size used for both: on a cover of 60 by 100 with buttons of
        // 40 by 30, buy goes to (10, 10) and sell to (10, 60).
        const int width = PanelUnselectBuySell->Width();
        const int height = PanelUnselectBuySell->Height();
        const int buyLeft = (width - ColorButtonBuy->width()) / 2;
        const int buyTop = (height / 2 - ColorButtonBuy->height()) / 2;
        ColorButtonBuy->move(buyLeft, buyTop);
        ColorButtonSell->move(buyLeft, height / 2 + buyTop);
    };
    // Parks the hidden cover on Panel4, so that it no longer belongs to the panel whose side
    // controls are in use.
    const auto uncover = [this] {
        PanelUnselectBuySell->SetParent(Panel4);
        PanelUnselectBuySell->SetVisible(false);
    };
    switch (ActivePageNumber()) {
    case 0:
    case 6:
        if (UnselectBuySellOn) {
            PanelUnselectBuySell->SetParent(PanelStock);
            // The height is counted from the panel's top, not from the cover's. With
            // KVSpeedButton3 at top 5 and KVSpeedButton4 at top 40 and 30 high, the cover starts
            // at 3, is 72 high and ends at 75, past the lower button's edge at 70.
            PanelUnselectBuySell->SetBounds(KVSpeedButton3->Left() - 2, KVSpeedButton3->Top() - 2,
                                            KVSpeedButton3->Width() + 4,
                                            KVSpeedButton4->Top() + KVSpeedButton4->Height() + 2);
            PanelUnselectBuySell->SetVisible(true);
            PanelUnselectBuySell->raise();
            layOutColourButtons();
        } else {
            uncover();
        }
        // Covering hides the buttons from the mouse only; disabling them also keeps the keyboard
        // focus off them.
        KVSpeedButton3->SetEnabled(!UnselectBuySellOn);
        KVSpeedButton4->SetEnabled(!UnselectBuySellOn);
        break;
    case 1:
        if (UnselectBuySellOn) {
            PanelUnselectBuySell->SetParent(PanelNtcStk);
            // Leaves about the same margin below as above: with the side box at top 6 on a panel
            // 80 high, the cover runs from 5 to 73.
            PanelUnselectBuySell->SetBounds(cbbBS1->Left() - 1, cbbBS1->Top() - 1, cbbBS1->Width() + 2,
                                            PanelNtcStk->Height() - 2 * cbbBS1->Top());
            PanelUnselectBuySell->SetVisible(true);
            PanelUnselectBuySell->raise();
            layOutColourButtons();
        } else {
            uncover();
        }
        cbbBS1->SetEnabled(!UnselectBuySellOn);
        break;
    default:
        break;
    }
}

// The side is stored in the button's Tag: 0 buys, anything else sells.
void TTAccountForm::SetSideFromButton(TComponent* button, std::int32_t& side)
{
    side = static_cast<std::int32_t>(button->Tag());
}

void TTAccountForm::PaintSideColors(TPanel* panel, TColor color)
{
    panel->SetColor(color);
    Panel4->SetColor(color);
    Panel3->SetColor(color);
    PanelButton->SetColor(color);
    if (CfgCover->GetTradePadUIStyle() != 1)
        Panel5->SetColor(color);
    // Must follow the style test: in style 1 Panel5 keeps its own colour, and the account strip
    // takes that colour instead of the side's.
    PanelAccount->SetColor(Panel5->Color());
    panel->Repaint();
    PageControl1->repaint();
}

// Serves both buttons of the pair. A sender that is no TBitBtn leaves the side as it was and only
// repaints the panel and fills an empty price.
void TTAccountForm::KVSpeedButton3Click(TComponent* sender)
{
    if (!OrderLinkOnLine())
        return;
    if (sender == KVSpeedButton3) {
        // Only a buy needs a chosen trade method; the sell button skips this whole block.
        if (ComboBox003->ItemIndex() < 0)
            return;
        // Code 7 is the day-trade method. Depending on the configuration the buy first goes
        // through SpeedButton8's handler, or, in day-trade mode 1, is refused. ComboBox003Change
        // presses the sell button in that same mode.
        if (SelectedRowCode(ComboBox003) == "7") {
            if (CfgCover->GetOrderFormQMRX())
                FStockTab->SpeedButton8Click(SpeedButton8);
            else if (StockDayTradeMode == 1)
                return;
        }
    }
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        MarkSideFaces(SideButtonHooks[0].get(), SideButtonHooks[1].get(), button->Tag() != 0);
        SetSideFromButton(button, StockSide);
    }
    if (ActivePageNumber() == 1) {
        // On the emerging tab the press has already changed StockSide, and EmergingSide copies it,
        // so both hold the same side afterwards.
        EmergingSide = StockSide;
        PaintSideColors(PanelNtcStk, GetSideColor(EmergingSide, false));
    } else {
        PaintSideColors(PanelStock, GetSideColor(StockSide, false));
    }
    // Only an empty box is filled, so a price already entered survives a change of side.
    if (ComboBox004->ItemCount() > 0 && Edit002->Text().empty())
        Edit002->SetText(GetDefaultOrderPrice(TagSymbol(ComboBox004), SideLetter(StockSide)));
    PageControl1->repaint();
}

void TTAccountForm::KVSpeedButton7Click(TComponent* sender)
{
    if (!OrderLinkOnLine())
        return;
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        // Hooks 2 and 3 belong to the futures pair, 0 and 1 to the stock pair.
        MarkSideFaces(SideButtonHooks[2].get(), SideButtonHooks[3].get(), button->Tag() != 0);
        SetSideFromButton(button, FuturesSide);
    }
    PaintSideColors(FutPanel, GetSideColor(FuturesSide, false));
    // The price box of the layout in use takes the default price of its contract when empty.
    TComboBox* contract = ComboBox102;
    // Layout B names its contract by two boxes, so both need rows before a contract can be
    // composed; layout A needs only ComboBox102.
    if (FutLayoutB()) {
        if (ComboBox102B->ItemCount() == 0 || ComboBox103->ItemCount() == 0)
            return;
        // The product and month boxes name the contract: it is composed (and tagged) quietly,
        // so that the default price is that of the contract the boxes show.
        ShowPriceTable(FutRefPriceButton ? FutRefPriceButton->Tag() : 1, false, false);
        contract = ComboBox102B;
    } else if (ComboBox102->ItemCount() == 0) {
        return;
    }
    if (FutPriceEdit->Text().empty())
        FutPriceEdit->SetText(GetDefaultOrderPrice(TagSymbol(contract), SideLetter(FuturesSide)));
}

// The stock sell button: the stock side handler tells buy from sell by the pressed button.
void TTAccountForm::KVSpeedButton4Click(TComponent* sender)
{
    KVSpeedButton3Click(sender);
}

void TTAccountForm::KVSpeedButton8Click(TComponent* sender)
{
    // The sender is passed on unchanged, because the handler reads the side from its Tag.
    KVSpeedButton7Click(sender);
}

void TTAccountForm::RadioButton9Click(TComponent* sender)
{
    if (!OrderLinkOnLine() || !sender)
        return;
    // Stored before the checks below, so the side and the panel's colour change even when there is
    // no contract to price.
    ForeignFuturesSide = static_cast<std::int32_t>(sender->Tag());
    if (sender == RadioButton9 && !RadioButton9->Checked())
        RadioButton9->SetChecked(true);
    PaintSideColors(PanelIntFut, GetSideColor(ForeignFuturesSide, false));
    if (ComboBox302->ItemCount() == 0 || ForeignFuturesSide < 0)
        return;
    // The contract the boxes show is resolved (and tagged) quietly before its price is read.
    ShowPriceTable(SBtnRefPriceI301->Tag(), false, false);
    // The whole-number box alone decides: when it holds something, neither it nor the fraction box
    // is touched.
    if (!Edit303->Text().empty())
        return;
    records::SymbolRecord* symbol = TagSymbol(ComboBox303);
    const std::string text = GetDefaultOrderPrice(symbol, SideLetter(ForeignFuturesSide));
    if (text.empty())
        return;
    // A 32nds price is split into its whole part and its fraction.
    double price = 0;
    std::string whole;
    std::string fraction;
    EnsureBookKeep();
    // Three cases end with both boxes empty: a default that is a word and not a number, a library
    // without the conversion, and a conversion that fails. Clearing both strings also drops
    // whatever a failed call had half written.
    if (!TryStrToFloat(text, price) || !bookkeep::TransformOrderFraction ||
        !bookkeep::TransformOrderFraction(symbol, price, &whole, &fraction)) {
        whole.clear();
        fraction.clear();
    }
    Edit303->SetText(whole);
    Edit305->SetText(fraction);
}

void TTAccountForm::RadioButton10Click(TComponent* sender)
{
    RadioButton9Click(sender);
}

// The order type decides the word, and the row number in ComboBox304 is used directly as the index
// into ForeignOrderTypes, so the two lists must keep the same order. Without a valid row the box
// is left alone.
void TTAccountForm::SetMarketPriceText(TEdit* edit)
{
    if (!ForeignOrderTypes || !edit || ComboBox304->ItemCount() == 0 || ComboBox304->ItemIndex() < 0)
        return;
    const auto index = static_cast<std::size_t>(ComboBox304->ItemIndex());
    if (index >= ForeignOrderTypes->size())
        return;
    const TTrustType type(static_cast<records::TTrustTypeData*>((*ForeignOrderTypes)[index]));
    edit->SetText(Trim(type.GetModeText().bytes) == "T0" ? RangeMarketWord : MarketWord);
}

// The market word into the active tab's price box; false when the tab takes none or the option
// panel has no product.
bool TTAccountForm::PutMarketWord(int tab, const char* word)
{
    switch (tab) {
    case 0:
    case 6:
        Edit002->SetText(word);
        return true;
    case 2:
        FutPriceEdit->SetText(word);
        // As typing it would: a market price trades at once or not at all.
        Edit102Change(FutPriceEdit);
        return true;
    case 3:
        // The option panel has separate products and price boxes for simple and complex orders.
        // The product is tested before the box is written, so a false result leaves the old price
        // standing.
        if (RadioButtonComplex->Checked()) {
            if (!ComboBox500->SelectedObject())
                return false;
            Edit502->SetText(word);
            FOptionTab->Edit202Change(Edit502);
        } else {
            if (!ComboBox200->SelectedObject())
                return false;
            Edit202->SetText(word);
            // As typing it would: the panel's condition goes to IOC.
            FOptionTab->Edit202Change(Edit202);
        }
        return true;
    // On the foreign tabs the word passed in is not used: SetMarketPriceText picks between the two
    // words by the chosen order type.
    case 4:
        SetMarketPriceText(Edit303);
        return true;
    case 5:
        SetMarketPriceText(edt602);
        return true;
    default:
        return false;
    }
}

// Tabs without a box here, such as the emerging tab, leave the focus where it is.
void TTAccountForm::FocusPriceBox(int tab)
{
    TEdit* edit = nullptr;
    if (tab == 0 || tab == 6)
        edit = Edit002;
    else if (tab == 2)
        edit = FutPriceEdit;
    else if (tab == 3)
        edit = RadioButtonSimple->Checked() ? Edit202 : Edit502;
    else if (tab == 4)
        edit = Edit304;
    if (edit)
        edit->SetFocus();
}

void TTAccountForm::BtnOrderFastClick(TComponent*)
{
    if (!OrderLinkOnLine())
        return;
    const int tab = ActivePageNumber();
    // The word has to be in the price box before the order is sent; a tab that takes no word sends
    // nothing.
    if (!PutMarketWord(tab, MarketWord))
        return;
    BtnOrderClick(this);
    FocusPriceBox(tab);
}

void TTAccountForm::BtnMktToLmtClick(TComponent*)
{
    const int tab = ActivePageNumber();
    // The tab test stands before PutMarketWord, which would otherwise write the range word into
    // the stock price box on tabs 0 and 6.
    if ((tab != 2 && tab != 3) || !PutMarketWord(tab, RangeMarketWord))
        return;
    BtnOrderClick(BtnOrder);
    FocusPriceBox(tab);
}
