// The steps of the tab change and of the active tab's panel, and the exchange record of a tab.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformbatch.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/ordersetupcfgcover.h"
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
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/foreigntabs.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/tabpages.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The account kinds that may trade on a tab.
const char* TabAccountKinds(int tab)
{
    // The result is a set of account type letters that SyncAccountWithTab searches with strchr, so
    // the order of the letters has no meaning. M stands in two sets: an M account passes on tabs
    // 0, 1, 2, 3 and 6, but not on 4 or 5.
    switch (tab) {
    case 0:
    case 1:
    case 6:
        return "TM";
    case 2:
    case 3:
        return "FM";
    case 4:
    case 5:
        return "S";
    default:
        return "";
    }
}

// The first character of the session code of the stock panel's selected row, C without one.
char StockSessionLetter(const TComboBox* sessions)
{
    const auto* row = static_cast<const TCodeRow*>(sessions->SelectedObject());
    // No selected row and a row with an empty code both give 'C', so the stock tabs never pass 0
    // on as their market letter.
    return row && row->Code[0] ? row->Code[0] : 'C';
}

records::SymbolRecord* TagSymbol(const TComboBox* combo)
{
    // The combo's Tag carries the record's address as an integer. A Tag of 0 becomes a null
    // symbol, which callers must expect.
    return reinterpret_cast<records::SymbolRecord*>(combo->Tag());
}

// The exchange record of a foreign category for a product code, with the category's own code or
// the one given.
records::ExchangeInfoRecord* CategoryExchange(records::TExchCateData* category, std::uint8_t product,
                                              const std::string& code)
{
    // Callers pass a combo's selected object straight in, so null is a normal input here and means
    // that there is no record.
    if (!category)
        return nullptr;
    return brokerlink::FindExchangeInfo(static_cast<std::uint16_t>(category->Exchange),
                                        static_cast<std::uint16_t>(category->SubExchange), product, code);
}

std::string CategoryCode(records::TExchCateData* category)
{
    return category ? TExchCate(category).GetCode().bytes : std::string();
}

} // namespace

// Builds the set of callbacks through which the tab page code drives this form; apart from filling
// in the values, nothing happens until one of them is called. The lambdas capture the form itself,
// so the links must not be used after the form is gone.
orderpanels::TTabPagesLinks TTAccountForm::TabPagesLinks()
{
    // The step of each tab: it shows its panel and its buttons and names the panel.
    struct TPageStep {
        int Tab;
        // The table is static and shared by all forms, and its entries are plain function
        // pointers. A step therefore cannot capture anything: the form, the settings and the two
        // condition helpers come in as arguments.
        TPanel* (*Step)(TTAccountForm& form, bool marketPrice, bool marketToLimit, bool marginQuery,
                        const std::function<void()>& conditionBox, const std::function<void()>& hideCondition);
    };
    // Tabs 0 and 6 have no entry because ShowTab handles them before it searches this table. A
    // step must set BtnOrderFast and BtnMktToLmt both ways, since the Hidden list does not cover
    // them and they would otherwise keep the state of the previous tab.
    static const TPageStep steps[] = {
        {1,
         [](TTAccountForm& f, bool, bool, bool, const std::function<void()>&, const std::function<void()>&) {
             f.PanelNtcStk->SetVisible(true);
             f.BtnOrderFast->SetVisible(false);
             f.BtnMktToLmt->SetVisible(false);
             f.LabelTradeUnit->SetVisible(true);
             f.PaintPanelsBySide(f.PanelNtcStk, f.FEmergingTab->Side);
             return f.PanelNtcStk;
         }},
        {2,
         [](TTAccountForm& f, bool market, bool toLimit, bool margin, const std::function<void()>& cond,
            const std::function<void()>&) {
             f.FutPanel->SetVisible(true);
             f.PanelMargin->SetVisible(margin);
             f.BtnOrderFast->SetVisible(market);
             f.BtnMktToLmt->SetVisible(toLimit);
             f.FSideButtons->PaintSideColors(f.FutPanel, f.FSideButtons->GetSideColor(f.FFuturesTab->Side, false));
             // Has to run before the visibility test below, because it decides whether the
             // condition box is shown on this tab.
             cond();
             // Places the box to the right of BtnOrderFast, with the same gap that lies between
             // BtnRefresh and BtnOrderFast. With BtnRefresh at 4 and 60 wide, and BtnOrderFast at
             // 70 and 50 wide, the result is 140 + 50 - 4 - 60 = 126: the right edge 120 plus the
             // gap of 6.
             if (f.CheckBoxCond->Visible())
                 f.CheckBoxCond->SetLeft(2 * f.BtnOrderFast->Left() + f.BtnOrderFast->Width() - f.BtnRefresh->Left() -
                                         f.BtnRefresh->Width());
             // Replays the click on the button of the side already held, so the tab goes through
             // the same handler as a user's choice. Side 0 is buy; any other value takes the sell
             // button.
             f.FFuturesTab->KVSpeedButton7Click(f.FFuturesTab->Side == 0 ? f.FutBuyButton : f.FutSellButton);
             f.FSideButtons->OwnerCaption.NotifyOwnerCaption(2);
             return f.FutPanel;
         }},
        {3,
         [](TTAccountForm& f, bool market, bool toLimit, bool margin, const std::function<void()>& cond,
            const std::function<void()>&) {
             f.Panel3->SetVisible(true);
             TPanel* panel = nullptr;
             // The simple and the complex mode have separate panels. The chosen one is what this
             // step returns, not Panel3, so the order buttons are placed by the width of the panel
             // in use.
             if (f.RadioButtonSimple->Checked()) {
                 panel = f.PanelOption;
                 panel->SetVisible(true);
                 panel->raise();
                 f.FSideButtons->PaintSideColors(panel, f.FSideButtons->GetSideColor(f.FOptionTab->Side, true));
                 TBitBtn* const sides[] = {f.SpeedButton16, f.SpeedButton17, f.SpeedButton18, f.SpeedButton19};
                 // Side is the index into the array above, so the order of the buttons there must
                 // match the side values. A side outside 0 to 3 clicks nothing.
                 if (f.FOptionTab->Side >= 0 && f.FOptionTab->Side < 4)
                     sides[f.FOptionTab->Side]->Click();
                 f.FOptionTab->ComboBox200Change(f.ComboBox200);
             } else {
                 panel = f.PanelOptComplex;
                 panel->SetVisible(true);
                 panel->raise();
                 f.PanelButton->SetColor(panel->Color());
                 // Runs the change handlers by hand from the product lists down to the month, as
                 // if each box had just been changed. The month and strike of the first leg can
                 // move here; the function returned by Switching puts them back.
                 f.FOptionTab->FComplexOptionPanel->ProductListsChanged(f.ComboBox500);
                 f.FOptionTab->FComplexOptionPanel->KindChanged(f.ComboBox501);
                 f.FOptionTab->FComplexOptionPanel->LegChanged(f.ComboBox511);
                 f.FOptionTab->FComplexOptionPanel->MonthChanged(f.ComboBox512);
                 const std::string lots = f.BookKeepLink ? f.BookKeepLink->GetOrderSetupValues(0, "O") : "";
                 // The lot count falls back to 1 when there is no BookKeepLink or the setting is
                 // not a number: " 5 " gives 5, "abc" gives 1.
                 f.Edit501->SetText(std::to_string(StrToIntDef(Trim(lots), 1)));
             }
             f.Panel3->raise();
             f.BtnOrderFast->SetVisible(market);
             f.BtnMktToLmt->SetVisible(toLimit);
             f.PanelMargin->SetVisible(margin);
             cond();
             return panel;
         }},
        {4,
         [](TTAccountForm& f, bool, bool, bool, const std::function<void()>&, const std::function<void()>& hide) {
             f.PanelIntFut->SetVisible(true);
             f.BtnOrderFast->SetVisible(false);
             f.BtnMktToLmt->SetVisible(false);
             f.TabSheet4->raise();
             // Passes whichever radio button is in force to the shared handler; if RadioButton9 is
             // not checked, RadioButton10 is taken.
             f.FForeignFuturesTab->RadioButton9Click(f.RadioButton9->Checked() ? f.RadioButton9 : f.RadioButton10);
             f.FForeignFuturesTab->ComboBox304Change(f.ComboBox304);
             f.CheckBoxCond->SetVisible(false);
             // The product text is saved before ComboBox300Change runs below, while the box still
             // shows the user's product. An empty box leaves the last remembered text alone.
             if (!f.ComboBox302->Text().empty())
                 f.FForeignFuturesTab->LastForeignProductText = f.ComboBox302->Text();
             f.FForeignFuturesTab->ComboBox300Change(f.ComboBox300);
             f.PanelButton->SetColor(f.PanelIntFut->Color());
             // This tab takes no condition orders, so besides hiding the box it also clears the
             // tick and closes the condition panel.
             hide();
             return f.PanelIntFut;
         }},
        {5,
         [](TTAccountForm& f, bool market, bool, bool, const std::function<void()>& cond,
            const std::function<void()>&) {
             f.pnlINTOPT->SetVisible(true);
             f.pnlINTOPT->raise();
             f.FSideButtons->PaintSideColors(f.pnlINTOPT,
                                             f.FSideButtons->GetSideColor(f.FForeignOptionTab->Side, true));
             TBitBtn* const sides[] = {f.spbtnBC, f.spbtnBP, f.spbtnSC, f.spbtnSP};
             if (f.FForeignOptionTab->Side >= 0 && f.FForeignOptionTab->Side < 4)
                 sides[f.FForeignOptionTab->Side]->Click();
             // Entering this tab puts both lists back on their first row, so an earlier pick is
             // not kept. An empty list is skipped, and ExchangeChanged then works from the new
             // selection.
             for (TComboBox* combo : {f.cbx620, f.cbx600})
                 if (combo->ItemCount() > 0)
                     combo->SetItemIndex(0);
             f.ForeignOptionPanel().ExchangeChanged(f.cbx620);
             f.BtnOrderFast->SetVisible(market);
             f.BtnMktToLmt->SetVisible(false);
             cond();
             return f.pnlINTOPT;
         }},
    };

    // Designated initializers must follow the order in which TTabPagesLinks declares its members,
    // so a new link has to be added at its declared place.
    return {
        .Pages = PageControl1,
        .Panel3 = Panel3,
        .OrderRow = Panel4,
        .CurrentPanel = ActivePanel,
        .ActiveTab = [this] { return ActivePageNumber(); },
        .Previous = [this] { return PreviousSheet; },
        .Picked = [this] { FSideButtons->PlaceSideButtons(); },
        .Refused =
            [this](int tab) {
                // SyncAccountWithTab returns true when the account may not trade on the tab, so
                // true here refuses the change. With the setting off, the accounts are not looked
                // at and no tab is refused.
                if (!CfgCover->GetB2BNoSwitchAcct() || !SyncAccountWithTab(tab))
                    return false;
                TCustomTabSheetes* page = PageControl1->ActivePage();
                const std::string caption = page ? page->Caption() : std::string();
                ShowOrderBox("此帳號無\"" + caption + "\"交易權限!", LanguageText(3078), MB_OK, false);
                return true;
            },
        // The complex panel's first leg keeps its month and strike over the switch to the
        // options tab; the foreign option tab shows no option mode.
        .Switching = [this](int tab) -> std::function<void()> {
            if (tab == 5)
                Panel3->SetVisible(false);
            // An empty function tells the caller that there is nothing to restore after the
            // switch, so it must be tested before it is called.
            if (tab != 3)
                return nullptr;
            // The texts are copied now, before the switch, and the returned function looks them up
            // again in the lists as they stand afterwards. Texts are kept rather than row numbers
            // because a refilled list can hold the same month or strike at another row.
            return [this, legMonth = ComboBox512->Text(), legStrike = ComboBox513->Text()] {
                const int month = ComboBox512->IndexOf(legMonth);
                ComboBox512->SetItemIndex(month >= 0 ? month : 0);
                const int strike = ComboBox513->IndexOf(legStrike);
                // A strike that is no longer listed falls back to the middle of the list, row 10
                // of 21 for example, whereas a lost month falls back to the first row.
                ComboBox513->SetItemIndex(strike >= 0 ? strike : ComboBox513->ItemCount() / 2);
            };
        },
        .Switched =
            [this](int tab) {
                FSync->BroadcastOrderData(false);
                FSync->BroadcastOrderState();
                if (tab == 0 || tab == 6)
                    FTexts->StockHints.RefreshStockHint(FStockTab->StockHintFlag);
                else if (tab == 1)
                    FTexts->RefreshEmergingHint(FStockTab->StockHintFlag);
                FStockTab->ComboBox002ChangeEx(PanelStock);
            },
        .ChangeDepth = [this] { return &FSync->SyncDepth; },
        .ActivateAccountTab = [this] { FAccounts->Tabs.ActivateAccountTab(); },
        .ApplyDefaults =
            [this] {
                ApplyPanelDefaults(this, false);
                // The stock panel serves the stock and odd-lot tabs with one symbol: its unit is
                // the tab's (lots of shares on the one, single shares on the other).
                const int tab = ActivePageNumber();
                // Tab 1 is included because its step shows the same LabelTradeUnit as the stock
                // tabs.
                if (tab == 0 || tab == 1 || tab == 6)
                    FStockTab->ShowTradeUnit();
            },
        .Blocked = {},
        .Hidden =
            [this] {
                // Everything a tab's step may turn on and leave to others to turn off belongs in
                // this list. A new panel that is missing here would stay visible after a change to
                // another tab.
                return std::vector<QWidget*>{
                    Panel3,      PanelOption, pnlINTOPT, PanelOptComplex, pnlINTOPTComplex, FutPanel,   PanelStock,
                    PanelIntFut, PanelNtcStk, RiskLabel, PanelScaleOrder, LabelTradeUnit,   PanelMargin};
            },
        .ShowTab = [this](int tab) -> TPanel* {
            PanelButton->SetVisible(true);
            // The batch button needs all four conditions. SetupCover can be null and is tested
            // before its use.
            BtnBatchAdvOption->SetVisible(BatchChipOn() && FBatch->BatchOptionAllowed() && SetupCover &&
                                          SetupCover->GetTabSheetShow(3));
            const bool marketPrice = CfgCover->GetMarketPrice();
            const bool marketToLimit = CfgCover->GetEnabledMarketToLimit();
            const bool marginQuery = CfgCover->GetEnabledMarginQuery();
            // Condition orders are offered only when the form is embedded, which is ChildStatus 4,
            // and the setting allows them.
            const bool condition = ChildStatus == 4 && CfgCover->GetConditionEnabled();
            const auto hideCondition = [this] {
                CheckBoxCond->SetVisible(false);
                PanelCndOrder->SetVisible(false);
                CheckBoxCond->SetChecked(false);
            };
            const auto conditionBox = [this, condition] {
                CheckBoxCond->SetVisible(condition);
                // A ticked box keeps its condition panel open across the tab change; the panel is
                // closed only when the tick is gone. hideCondition, in contrast, removes the tick
                // as well.
                if (!CheckBoxCond->Checked() && PanelCndOrder->Visible())
                    PanelCndOrder->SetVisible(false);
            };
            if (tab == 0 || tab == 6) {
                PanelStock->SetVisible(true);
                // Only the regular session (row 0 of the stock tab's list) has the market button;
                // the odd-lot tab's first row is an odd-lot session.
                const auto* session = static_cast<const TCodeRow*>(ComboBox002->SelectedObject());
                // Row 0 alone is not enough: if it carries a code, that must begin with 'C'. A
                // first row without a row object still counts as the regular session.
                const bool regular = ComboBox002->ItemIndex() == 0 && (!session || session->Code[0] == 'C');
                BtnOrderFast->SetVisible(regular && CfgCover->GetEnableStockFunction20200323() &&
                                         !CfgCover->GetCeilFloorButton());
                BtnMktToLmt->SetVisible(false);
                // Replays the click for the side already held, as on the futures tab: side 0 takes
                // KVSpeedButton3, any other side KVSpeedButton4.
                FStockTab->KVSpeedButton3Click(FStockTab->Side != 0 ? KVSpeedButton4 : KVSpeedButton3);
                PanelButton->SetColor(PanelStock->Color());
                hideCondition();
                LabelTradeUnit->SetVisible(true);
                // RiskLabel is in the Hidden list, so it has to be shown again here. Its Tag
                // serves as the flag that it has something to show, with 1 meaning yes.
                if (RiskLabel && RiskLabel->Tag() == 1)
                    RiskLabel->SetVisible(true);
                return PanelStock;
            }
            for (const TPageStep& step : steps)
                if (step.Tab == tab)
                    return step.Step(*this, marketPrice, marketToLimit, marginQuery, conditionBox, hideCondition);
            // A tab without a step has no panel. PlaceButtons reads the position of its panel
            // directly, so it must be given a real one.
            return nullptr;
        },
        // One row: the margin box after the panel and the order buttons after both, so that no
        // panel lies over the buttons.
        .PlaceButtons =
            [this](TPanel* panel) {
                PanelScaleOrder->SetVisible(FScaleOrderBar->ScaleOrderApplicable());
                // Running left edge of the row. A panel at 0 with a width of 600 puts the margin
                // box at 600; if that is 120 wide, the buttons start at 720, and without it they
                // start at 600.
                int buttonsLeft = panel->Left() + panel->Width();
                if (PanelMargin->Visible()) {
                    PanelMargin->SetTop(panel->Top());
                    PanelMargin->SetLeft(buttonsLeft);
                    LabelMargin->SetCaption("--");
                    buttonsLeft += PanelMargin->Width();
                }
                PanelButton->SetLeft(buttonsLeft);
                // The minimum is set before width() is read below, because Qt enlarges a window
                // that is narrower than its new minimum. The buttons then take the rest of the
                // row, but never less than OrderButtonsExtent.
                setMinimumWidth(buttonsLeft + OrderButtonsExtent);
                PanelButton->SetWidth(std::max(OrderButtonsExtent, width() - buttonsLeft));
            },
        .MarketLetter = [this](int tab) -> char {
            switch (tab) {
            case 0:
            case 6:
                return StockSessionLetter(ComboBox002);
            case 2:
                return 'T';
            case 3:
                return 'O';
            case 4:
                // Without a chosen foreign product there is no market yet, so the letter is 0. Tab
                // 1 also ends at 0 through the default, and ExchangeForLetter supplies 'E' for it
                // by itself.
                return FForeignFuturesTab->ForeignProductIndex < 0 ? 0 : 'S';
            case 5:
                return 'S';
            default:
                return 0;
            }
        },
        .TabContract = [this](int tab) -> records::SymbolRecord* {
            // The visible panel decides which box holds the contract, so this gives the right
            // answer only after the tab's panels have been shown. Stock and foreign tabs have no
            // contract here and give null.
            if (tab == 2) {
                if (PanelFutureA->Visible())
                    return TagSymbol(ComboBox102);
                if (PanelFutureB->Visible())
                    return TagSymbol(ComboBox103);
            } else if (tab == 3) {
                if (PanelOption->Visible())
                    return TagSymbol(ComboBox212);
                if (PanelOptComplex->Visible())
                    return TagSymbol(ComboBox512);
            }
            return nullptr;
        },
        .Exchange = [this](char letter,
                           records::SymbolRecord* contract) { return ExchangeForLetter(letter, contract); },
        .KeepExchange =
            [this](records::SymbolRecord* contract, records::ExchangeInfoRecord* exchange) {
                // The contract is attached to the existing symbol object, if there is one. The
                // exchange is stored in either case, and may be null when no record was found.
                if (CurrentOrdSym)
                    CurrentOrdSym->Attach(contract);
                CurrentExchange = exchange;
            },
    };
}

// The active page, not the letter, selects the way of searching; tabs 1 and 5 ignore the letter
// altogether. Null is a regular result and means that no exchange record applies.
records::ExchangeInfoRecord* TTAccountForm::ExchangeForLetter(char letter, records::SymbolRecord* symbol)
{
    // Comes first because the lookups below go through bookkeep function pointers, which are
    // tested for null before each call.
    EnsureBookKeep();
    const auto orderExchange = [](char market, records::SymbolRecord* orderSymbol) {
        return bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx(market, orderSymbol) : nullptr;
    };
    switch (ActivePageNumber()) {
    case 1:
        return orderExchange('E', symbol);
    case 0:
    case 2:
    case 3:
    case 6:
        return orderExchange(letter, symbol);
    case 4: {
        if (FForeignFuturesTab->ForeignProducts.empty() || ComboBox302->ItemCount() == 0)
            return nullptr;
        // The lookup needs a row, so the first product is selected when none is. This changes the
        // visible box, not just a local value.
        if (ComboBox302->ItemIndex() < 0)
            ComboBox302->SetItemIndex(0);
        // A rebuilt box can list more rows than the product list holds: no record past it.
        const int index = ComboBox302->ItemIndex();
        if (index < 0 || static_cast<std::size_t>(index) >= FForeignFuturesTab->ForeignProducts.size())
            return nullptr;
        // The letter is turned into the numeric product code that the exchange records are
        // searched by; it is 0 when the conversion function is not available.
        const std::uint8_t product = bookkeep::TranTypeCToL ? bookkeep::TranTypeCToL(letter) : 0;
        auto* category =
            static_cast<records::TExchCateData*>(FForeignFuturesTab->ForeignProducts[static_cast<std::size_t>(index)]);
        std::string code = CategoryCode(category);
        records::ExchangeInfoRecord* record = CategoryExchange(category, product, code);
        // The search widens in steps: first the product's own category and code, then the exchange
        // selected in ComboBox300 with its code, and last the same exchange with "ALL". The last
        // step is skipped if "ALL" was the code just tried.
        if (!record && ComboBox300->ItemIndex() >= 0) {
            auto* exchange = static_cast<records::TExchCateData*>(ComboBox300->SelectedObject());
            code = CategoryCode(exchange);
            record = CategoryExchange(exchange, product, code);
            if (!record && code != "ALL")
                record = CategoryExchange(exchange, product, "ALL");
        }
        return record;
    }
    case 5:
        if (cbx600->ItemIndex() < 0)
            return nullptr;
        {
            // The selected object may be null; both helpers accept that, and the result is then
            // null. Unlike tab 4, this tab has no wider search after a miss.
            auto* category = static_cast<records::TExchCateData*>(cbx600->SelectedObject());
            return CategoryExchange(category, 16, CategoryCode(category));
        }
    default:
        return nullptr;
    }
}

// Returns true when the tab must be refused and false when a suitable account exists; it changes
// no selection. If the chosen account is of type T and tab 2 is asked for, a listed entry of type
// F with the same branch and account number gives false, so the change may go ahead.
bool TTAccountForm::SyncAccountWithTab(int tab)
{
    const auto* pair = reinterpret_cast<const records::AccountPairRecord*>(ComboBox1->Tag());
    // Without a chosen account no tab may trade.
    if (!pair)
        return true;
    const char* kinds = TabAccountKinds(tab);
    for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
        const auto* entry = static_cast<const records::AccountPairRecord*>(ComboBox1->ItemObject(i));
        // The test for a nonzero type is needed because strchr also finds the terminating zero, so
        // an entry without a type would match on any tab. The comparisons are limited to the field
        // sizes, so a field filled to its last character is not read past its end.
        if (entry && entry->AccountType && std::strchr(kinds, entry->AccountType) &&
            std::strncmp(entry->BranchCode, pair->BranchCode, sizeof pair->BranchCode) == 0 &&
            std::strncmp(entry->AccountNo, pair->AccountNo, sizeof pair->AccountNo) == 0)
            return false;
    }
    return true;
}

void TTAccountForm::PaintPanelsBySide(TPanel* panel, std::int32_t side)
{
    FSideButtons->PaintSideColors(panel, FSideButtons->GetSideColor(side, false));
}
