// The alert-order form's product tabs: the input panel of the active tab with its buttons and
// colours, the defaults a tab's controls take, the market letter and exchange information of
// the active tab, and the window-link records that tell linked windows about the form's account,
// tab and exchange.
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertaccounts.h"
#include "modules/tradepad/shared/ordersync.h"
#include "modules/tradepad/shared/tabpages.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Session rows of the stock and odd-lot tabs; a list ends at a row with an empty code.
const TOpenCloseRow StockSessions[] = {{"C", "普通"}, {"F", "定盤"}, {"", ""}};
// The two-row list goes into ComboBox002 on tab 6 when GetStkTradeMode() is 1, and any other mode
// gets the single 'D' row below. The first row is therefore either 'L' or 'D', and
// ApplyTabDefaults accepts both as a sign that the odd-lot list is already in place.
const TOpenCloseRow OddLotSessions[] = {{"L", "盤中零股"}, {"D", "盤後零股"}, {"", ""}};
const TOpenCloseRow OddLotSession[] = {{"D", "零股"}, {"", ""}};

// Gives the first letter of the code behind an item. It returns 0 for a null combo, an index out
// of range (including -1 for no selection) or an item without a row, so callers can treat 0 as "no
// code" and put in their own default.
char RowCode(const TComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->ItemCount())
        return 0;
    // The cast holds only for combos whose item objects are TOpenCloseRow pointers, as
    // RefillSessions adds them.
    const auto* row = static_cast<const TOpenCloseRow*>(combo->ItemObject(index));
    return row ? row->Code[0] : 0;
}

// The combo keeps the address of each row, not a copy, so the rows must live as long as the items
// do; the tables above have static storage. The const_cast is there for AddItem's parameter, and
// the rows are only read back. Both callers run ComboBox002Change themselves after the refill.
void RefillSessions(TComboBox* combo, const TOpenCloseRow* rows)
{
    combo->Clear();
    for (int i = 0; rows[i].Code[0] != '\0'; ++i)
        combo->AddItem(rows[i].Name, const_cast<TOpenCloseRow*>(&rows[i]));
    combo->SetItemIndex(0);
}

// A default quantity of the order set-up as a whole number; 0 when it is none.
int SetupQuantity(TBookKeepInterface* bookKeep, const char* letter)
{
    // Without the BookKeep link the answer is 0, which callers read as "no default set".
    if (!bookKeep)
        return 0;
    return static_cast<int>(StrToIntDef(Trim(bookKeep->GetOrderSetupValues(0, letter)), 0));
}

// A null or empty combo is left as it is, so callers need not check first.
void SelectFirst(TComboBox* combo)
{
    if (combo && combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

// The item named by a configured row, else the first.
void SelectRowByName(TComboBox* combo, const TOpenCloseRow* row)
{
    // The match is by displayed name, not by code. A null row or a name missing from the list both
    // give -1 and end at the first item.
    const int index = row ? combo->IndexOf(row->Name) : -1;
    if (index >= 0)
        combo->SetItemIndex(index);
    else
        SelectFirst(combo);
}

// Looks up an exchange record by the category's exchange and sub-exchange numbers, the trade type
// and a code. A null category gives null, which lets GetExchangeInfo go on to its next fallback
// without a check of its own.
records::ExchangeInfoRecord* CategoryExchange(const records::TExchCateData* category, std::uint8_t tradeType,
                                              const std::string& code)
{
    if (!category)
        return nullptr;
    return brokerlink::FindExchangeInfo(static_cast<std::uint16_t>(category->Exchange),
                                        static_cast<std::uint16_t>(category->SubExchange), tradeType, code);
}

} // namespace

// Returns the whole code of the selected row, where RowCode gives just its first letter. No
// selection, or an item without a row, gives an empty string.
std::string TOrderAlertForm::SelectedRowCode(const TComboBox* combo)
{
    if (!combo || combo->ItemIndex() < 0)
        return std::string();
    const auto* row = static_cast<const TOpenCloseRow*>(combo->SelectedObject());
    return row ? records::FieldString(row->Code) : std::string();
}

// Returns 0 when nothing is selected; ActiveMarketLetter then falls back to the tab's own letter.
char TOrderAlertForm::StockSessionCode() const
{
    return RowCode(ComboBox002, ComboBox002->ItemIndex());
}

// Wires the shared tab-page code to this form through callbacks. The lambdas capture the form's
// pointer, so the links must not be used after the form is gone. Control and set-up states are
// read when a callback runs, not when the links are built.
orderpanels::TTabPagesLinks TOrderAlertForm::AlertFormTabPagesLinks()
{
    // The risk label the set-up shows: below the panels embedded with hint type 3, else beside.
    const auto riskLabel = [this] {
        // Both conditions are needed for the lower label: hint type 3 in a form whose ChildStatus
        // is not 4 still uses LabelRiskControlA.
        return CfgCover->GetHintType() == 3 && ChildStatus == 4 ? LabelRiskControlB : LabelRiskControlA;
    };
    return {
        .Pages = PageControl1,
        .Panel3 = Panel3,
        .OrderRow = PanelOrder,
        .CurrentPanel = CurrentPanel,
        .ActiveTab = [this] { return PageControl1->ActivePageIndex(); },
        // No tab is refused, none keeps anything over the switch.
        .Previous = {},
        .Picked = {},
        .Refused = {},
        .Switching = {},
        .Switched =
            [this](int) {
                // The account record goes out before the tab notice. With no account chosen the
                // first call sends nothing, but the tab notice is still sent.
                BroadcastAccountSync(false);
                BroadcastTabChange();
            },
        .ChangeDepth = {},
        .ActivateAccountTab =
            [this] { FAccounts->ActivateAccountTab(static_cast<TTabSheetes*>(PageControl1->ActivePage())); },
        .ApplyDefaults = [this] { ApplyTabDefaults(true); },
        .Blocked =
            [this] {
                // True stops the switch, and the consent block is then already showing.
                if (!NeedsRiskConsent())
                    return false;
                ShowRiskConsentBlock();
                return true;
            },
        // The foreign panel goes too: a narrower panel shown in its place would leave it showing.
        .Hidden =
            [this, riskLabel] {
                // riskLabel() reads CfgCover, so the covers must exist before the list is built.
                EnsureConfigCovers();
                return std::vector<QWidget*>{Panel3,      PanelOption,      PanelOptComplex, FutPanel,  PanelStock,
                                             PanelIntFut, StopLostBefPanel, riskLabel(),     BtnMarket, BtnMktToLmt};
            },
        .ShowTab = [this, riskLabel](int tab) -> TPanel* {
            TPanel* panel = nullptr;
            switch (tab) {
            case 0:
            case 6:
                panel = PanelStock;
                PanelStock->SetVisible(true);
                // The test goes by position, not by code: with the stock rows, index 0 is the 'C'
                // session, so choosing 'F' hides the market button.
                BtnMarket->SetVisible(ComboBox002->ItemIndex() == 0 && !CfgCover->GetCeilFloorButton());
                // Runs the side button's handler directly to put the panel's present side back:
                // Side 1 presses KVSpeedButton4, any other value KVSpeedButton3. PanelButton takes
                // its colour afterwards, so a colour the handler gives PanelStock is carried over.
                FStockPanel->KVSpeedButton3Click(FStockPanel->Side == 1 ? KVSpeedButton4 : KVSpeedButton3);
                PanelButton->SetColor(PanelStock->Color());
                if (CfgCover->GetHintType() == 3)
                    StopLostBefPanel->SetVisible(true);
                riskLabel()->SetVisible(true);
                break;
            case 2:
                panel = FutPanel;
                FutPanel->SetVisible(true);
                BtnMarket->SetVisible(true);
                BtnMktToLmt->SetVisible(true);
                // The panel is coloured first because the next line passes that colour on to the
                // order panels.
                FutPanel->SetColor(FSides->GetSideColor(FFuturesPanel->Side, false));
                FSides->PaintOrderPanels(FutPanel->Color());
                FutPanel->repaint();
                PageControl1->repaint();
                // Side 1 is the sell side, and any other value presses the buy button.
                FFuturesPanel->KVSpeedButton7Click(FFuturesPanel->Side == 1 ? FutSellButton : FutBuyButton);
                FMessages->OwnerCaption.NotifyOwnerCaption(2);
                break;
            case 3: {
                // A checked but hidden complex button does not count; the simple option panel is
                // shown then. The break inside this block keeps the two panels from both being
                // shown.
                if (RadioButtonComplex->Visible() && RadioButtonComplex->Checked()) {
                    // Complex mode shows the complex panel (the mode's radio buttons come here to switch).
                    panel = PanelOptComplex;
                    PanelOptComplex->SetVisible(true);
                    BtnMarket->SetVisible(true);
                    BtnMktToLmt->SetVisible(true);
                    PanelOptComplex->raise();
                    // The complex panel object may not exist, so its colours are painted only when
                    // it does.
                    if (ComplexPanel())
                        ComplexPanel()->PaintLegColors();
                    PageControl1->repaint();
                    break;
                }
                panel = PanelOption;
                PanelOption->SetVisible(true);
                BtnMarket->SetVisible(true);
                BtnMktToLmt->SetVisible(true);
                PanelOption->raise();
                PanelOption->SetColor(FSides->GetSideColor(FOptionPanel->Side, true));
                FSides->PaintOrderPanels(PanelOption->Color());
                PanelOption->repaint();
                PageControl1->repaint();
                // The side and the product handler are run again after the panel is visible, so
                // the panel's state matches its stored side and the current ComboBox200 choice.
                FOptionPanel->PressSideButton(FOptionPanel->Side);
                FOptionPanel->ComboBox200Change(ComboBox200);
                break;
            }
            case 4:
                panel = PanelIntFut;
                PanelIntFut->SetVisible(true);
                TabSheet4->raise();
                // If RadioButton9 is not checked, RadioButton10's handler runs, even when neither
                // is checked.
                FForeignFuturesTab->RadioButton9Click(RadioButton9->Checked() ? RadioButton9 : RadioButton10);
                FForeignFuturesTab->ComboBox304Change(ComboBox304);
                FForeignFuturesTab->ComboBox300Change(ComboBox300);
                PanelButton->SetColor(PanelIntFut->Color());
                break;
            default:
                // The hidden tabs have no panel: every panel stays hidden, the current one is kept.
                return nullptr;
            }

            return panel;
        },
        .PlaceButtons =
            [this](TPanel* panel) {
                int buttons = PanelOrder->Width() - Panel5->Width() - panel->Width();
                if (Panel3->Visible())
                    buttons -= Panel3->Width();
                PanelButton->SetWidth(buttons);
                PanelButton->SetLeft(panel->Left() + panel->Width());
                PanelButton->SetWidth(width() - panel->Width());
            },
        .MarketLetter = [this](int) { return ActiveMarketLetter(); },
        // The exchange goes by the market alone.
        .TabContract = {},
        .Exchange = [this](char letter, records::SymbolRecord* symbol) { return GetExchangeInfo(letter, symbol); },
        .KeepExchange = [this](records::SymbolRecord*,
                               records::ExchangeInfoRecord* exchange) { CurrentExchange = exchange; },
    };
}

// Works in three stages. Default quantities are written on every call; with full set, the active
// tab's session list, month list or focus follows; and while PageControl1's Tag is 0, the first
// entries of the form's lists are chosen as well. A set-up notice calls it with false to renew the
// quantities alone.
void TOrderAlertForm::ApplyTabDefaults(bool full)
{
    EnsureBookKeep();
    EnsureConfigCovers();
    TBookKeepInterface* bookKeep = BookKeepLink.get();
    // A default of 0 or less leaves the box as it is, so a missing setting does not wipe what the
    // user typed.
    if (const int lots = SetupQuantity(bookKeep, "C"); lots > 0)
        Edit001->SetText(std::to_string(lots));
    if (const int lots = SetupQuantity(bookKeep, "T"); lots > 0 && FutQtyEdit)
        FutQtyEdit->SetText(std::to_string(lots));
    // One option default serves both the simple and the complex quantity box.
    if (const int lots = SetupQuantity(bookKeep, "O"); lots > 0) {
        Edit201->SetText(std::to_string(lots));
        Edit501->SetText(std::to_string(lots));
    }
    // Unlike the others, the foreign quantity is always written: an unreadable or missing setting
    // gives 0, which becomes "1", while a setting of 5 gives "5".
    const int foreignLots = SetupQuantity(bookKeep, "S");
    Edit301->SetText(std::to_string(foreignLots < 1 ? 1 : foreignLots));
    if (!full)
        return;

    switch (PageControl1->ActivePageIndex()) {
    case 0:
        // The list is replaced only when it is not the stock one. Coming from tab 6 the first row
        // is 'L' or 'D', so it is refilled; when it already starts with 'C', the user's session
        // choice survives.
        if (ComboBox002->ItemCount() == 0 || RowCode(ComboBox002, 0) != 'C') {
            RefillSessions(ComboBox002, StockSessions);
            FStockPanel->ComboBox002Change(ComboBox002);
        }
        break;
    case 2:
        // Run only while ComboBox103 is still empty, so a list that is already filled is not
        // disturbed.
        if (CfgCover->GetFutPanelShowMode() != 0 && ComboBox103->ItemCount() == 0)
            FMessages->ComboBox105BChange(ComboBox105B);
        break;
    case 3:
        // Focus is moved only on a visible form.
        if (!Visible())
            break;
        // The later SetFocus wins: in simple mode ComboBox200 ends up with the focus when it is
        // enabled, otherwise the control chosen before it keeps it. In complex mode ComboBox501
        // wins over ComboBox500 in the same way.
        if (RadioButtonSimple->Checked()) {
            if (ComboBox212->Enabled())
                ComboBox212->SetFocus();
            else if (Panel3->Visible())
                RadioButtonSimple->SetFocus();
            if (ComboBox200->Enabled())
                ComboBox200->SetFocus();
        } else {
            for (TComboBox* combo : {ComboBox500, ComboBox501})
                if (combo->Enabled())
                    combo->SetFocus();
        }
        break;
    case 6: {
        // Coming from the stock tab the first row is 'C', so the list is swapped for the odd-lot
        // rows that the trade mode asks for.
        const char first = RowCode(ComboBox002, 0);
        if (ComboBox002->ItemCount() == 0 || (first != 'D' && first != 'L')) {
            RefillSessions(ComboBox002, CfgCover->GetStkTradeMode() == 1 ? OddLotSessions : OddLotSession);
            FStockPanel->ComboBox002Change(ComboBox002);
        }
        break;
    }
    default:
        break;
    }

    // The first full reset of the form picks the first entries; later tab changes keep the
    // user's choices.
    if (PageControl1->Tag() != 0)
        return;
    SelectFirst(ComboBox002);
    SelectFirst(ComboBox003);
    // An empty list gets -1, no selection.
    ComboBox005->SetItemIndex(ComboBox005->ItemCount() > 0 ? 0 : -1);
    if (FutLayoutB()) {
        SelectFirst(ComboBox102B);
        SelectFirst(ComboBox103);
        // The Tag carries the selected ComboBox103 row as a pointer in integer form, 0 when there
        // is none. It has to be set after ComboBox103 has its selection.
        ComboBox102B->SetTag(
            reinterpret_cast<std::intptr_t>(ComboBox103->ItemIndex() >= 0 ? ComboBox103->SelectedObject() : nullptr));
    } else {
        SelectFirst(ComboBox102);
    }
    if (FutPositionCombo)
        SelectRowByName(FutPositionCombo, CfgCover->GetDefaultFutStoreType());
    // The change handlers of ComboBox200 and ComboBox500 are called directly after the selection,
    // before the position types and the default month are chosen.
    SelectFirst(ComboBox200);
    FOptionPanel->ComboBox200Change(ComboBox200);
    SelectFirst(ComboBox500);
    FMessages->ComboBox500Change(ComboBox500);
    SelectRowByName(ComboBox202, CfgCover->GetDefaultOptStoreType());
    SelectRowByName(ComboBox502, CfgCover->GetDefaultOptCxStoreType());
    SelectFirst(ComboBox203);
    SelectDefaultMonth(ComboBox212);
    for (TComboBox* combo : {ComboBox213, ComboBox302, ComboBox304, ComboBox305})
        SelectFirst(combo);
    PageControl1->SetTag(1);
}

// Gives the market letter that exchange lookups and sync records use, or 0 when the tab has none.
// On the stock tab the session's own letter is the answer: 'F' when that session is chosen, 'C'
// when no session is selected. The foreign tab answers 'S' only once an exchange index is set.
char TOrderAlertForm::ActiveMarketLetter() const
{
    switch (PageControl1->ActivePageIndex()) {
    case 0: {
        const char code = StockSessionCode();
        return code ? code : 'C';
    }
    case 2:
        return 'T';
    case 3:
        return 'O';
    case 4:
        return FForeignFuturesTab->ForeignExchangeIndex >= 0 ? 'S' : 0;
    case 6: {
        const char code = StockSessionCode();
        return code ? code : 'D';
    }
    default:
        return 0;
    }
}

// Finds the exchange record for the active tab, or null. The stock, futures, option and odd-lot
// tabs ask BookKeep by letter and symbol; the foreign tab ignores the symbol and goes by its
// product and exchange boxes.
records::ExchangeInfoRecord* TOrderAlertForm::GetExchangeInfo(char letter, records::SymbolRecord* symbol)
{
    EnsureBookKeep();
    switch (PageControl1->ActivePageIndex()) {
    case 0:
    case 2:
    case 3:
    case 6:
        // The BookKeep entry points are function pointers that may be unset, so each is tested
        // before the call.
        return bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx(letter, symbol) : nullptr;
    case 4: {
        const std::uint8_t tradeType = bookkeep::TranTypeCToL ? bookkeep::TranTypeCToL(letter) : 0;
        records::ExchangeInfoRecord* record = nullptr;
        // The lookup also changes the form: with products listed but none selected, the first
        // becomes the selection.
        if (ComboBox302->ItemCount() > 0 && ComboBox302->ItemIndex() < 0)
            ComboBox302->SetItemIndex(0);
        // The product list runs beside the product box, one category per item.
        const int product = ComboBox302->ItemIndex();
        const std::vector<void*>& products = FForeignFuturesTab->ForeignProducts;
        // The bounds are checked against the product vector itself, since the box and the vector
        // are separate lists that could differ in length.
        if (product >= 0 && static_cast<std::size_t>(product) < products.size()) {
            const auto* category = static_cast<const records::TExchCateData*>(products[product]);
            record = CategoryExchange(
                category, tradeType,
                category ? TExchCate(const_cast<records::TExchCateData*>(category)).GetCode().bytes : "");
        }
        // When the product gives no record, the selected exchange is tried under its own code and
        // then under "ALL". If its code is already "ALL", the second lookup would repeat the first
        // and is skipped.
        if (!record && ComboBox300->ItemIndex() >= 0) {
            auto* exchange = static_cast<records::TExchCateData*>(ComboBox300->SelectedObject());
            const std::string code = exchange ? TExchCate(exchange).GetCode().bytes : std::string();
            record = CategoryExchange(exchange, tradeType, code);
            if (!record && code != "ALL")
                record = CategoryExchange(exchange, tradeType, "ALL");
        }
        return record;
    }
    default:
        return nullptr;
    }
}

// Sends a record of kind 5 with every other field zero, so it says that the tab changed without
// saying to which one; the tab index travels in the account record.
void TOrderAlertForm::BroadcastTabChange()
{
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    data.OrderKind = 5;
    FWindowSync->SendRecord(VNTR_SYNCACCOUNTRECORD, data);
}

// Tells linked windows the account, exchange, tab and market letter, then shows or hides the order
// buttons by the risk consent. An account Tag of 0 means no account: nothing is sent and the
// buttons stay as they are.
void TOrderAlertForm::BroadcastAccountSync(bool afterSymbolChange)
{
    if (ComboBoxAccount->Tag() == 0)
        return;
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    // Kind 7 marks a broadcast that follows an applied symbol or strategy, kind 4 any other
    // account sync.
    data.OrderKind = afterSymbolChange ? 7 : 4;
    data.AccountSlot = ComboBoxAccount->Tag();
    // The pointer itself is sent, taken from the record that the KeepExchange link last stored.
    data.Exchange = static_cast<records::ExchangeInfoRecord*>(CurrentExchange);
    data.TabIndex = PageControl1->ActivePageIndex();
    data.MarketLetter = ActiveMarketLetter();
    FWindowSync->SendRecord(VNTR_SYNCACCOUNTRECORD, data);
    FWindowSync->PostAccountNotice();
    // Checked on each broadcast, so the button panel comes back and the disabled label goes once
    // consent is no longer needed.
    if (NeedsRiskConsent()) {
        PanelButton->SetVisible(false);
        ShowRiskConsentBlock();
    } else {
        PanelButton->SetVisible(true);
        LabelDisabledOrder->SetVisible(false);
    }
}

void TOrderAlertForm::BroadcastSymbol()
{
    // Run where an incoming symbol or strategy has just been applied.
    BroadcastAccountSync(true);
}
