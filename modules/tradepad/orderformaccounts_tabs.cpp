// The product tabs an account, or the accounts of the list, may trade; the step to the next
// visible tab; and an option strategy from a linked window, applied on the option tab with an
// account that trades options.
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/coderow.h"
#include "platform/ui/form.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/accounttabs.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/options/optstrategy.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr TColor kActiveTabColor = static_cast<TColor>(0x8C8C8C); // red, green and blue 140

char KindOf(void* object)
{
    return object ? TAcctPair(static_cast<records::AccountPairRecord*>(object)).GetAccountType() : '\0';
}

// Shows the product tabs an account of the kind may trade, the odd-lot tab too when asked (it
// hides none); false for a kind that trades on none.
bool ShowTabsOfKind(TOrderFormAccountLinks& f, char kind, bool oddLot)
{
    const bool emerging = f.CfgCover->GetNTCMode() != 0;
    const bool foreign = f.CfgCover->GetAdmitInt();
    const auto show = [](TTabSheetes* sheet, bool shown) {
        if (shown)
            sheet->SetTabVisible(true);
    };
    switch (kind) {
    case 'T':
        show(f.TabSheet1, true);
        show(f.TabSheet5, emerging);
        show(f.TabSheet7, oddLot);
        return true;
    case 'F':
        show(f.TabSheet2, true);
        show(f.TabSheet3, f.CfgCover->GetCanOrderOption());
        show(f.TabSheet4, foreign);
        show(f.TabSheet6, foreign);
        return true;
    case 'M':
        show(f.TabSheet1, true);
        show(f.TabSheet2, true);
        show(f.TabSheet3, true);
        show(f.TabSheet5, emerging);
        show(f.TabSheet4, foreign);
        show(f.TabSheet6, foreign);
        show(f.TabSheet7, oddLot);
        return true;
    case 'S':
        show(f.TabSheet4, true);
        show(f.TabSheet6, true);
        return true;
    default:
        return false;
    }
}

} // namespace

orderaccounts::TAccountTabLinks TOrderFormAccounts::OrderFormTabLinks(TOrderFormAccountLinks& links)
{
    return {
        .Accounts = links.ComboBox1,
        .Pages = links.PageControl1,
        .Remembered = links.PreviousSheet,
        .VisibleTabs = VisibleTabCount,
        .BookKeep =
            [this] {
                form_.EnsureBookKeep();
                return form_.BookKeepLink.get();
            },
        .ShowTabsOfKind = [this](char kind, bool list) { return ShowTabsOfKind(form_, kind, !list); },
        .FitTabWidths = [this] { FitTabWidths(); },
        .SecuritiesTabsShown = [this] { ShowStockHintsOfSetup(); },
        .ShowPagePanel = [this] { form_.ShowPagePanel(); },
        .NotifyOwnerCaption = [this] { form_.NotifyOwnerCaption(form_.ActivePageNumber()); },
        // The tab choice starts from the account change's tab.
        .BeforeTabChoice =
            [this] {
                if (FAccountTabIndex >= 0 && FAccountTabIndex < form_.PageControl1->PageCount())
                    form_.PageControl1->SetActivePageIndex(FAccountTabIndex);
            },
        .ChooseTab = [this](records::AccountPairRecord* pair, records::SymbolRecord* symbol,
                            char letter) { return TabForAccountOrSymbol(pair, symbol, letter); },
        .TabChosen = [this] { form_.PageControl1Change(form_.PageControl1); },
        .AccountForTab = [this](records::AccountPairRecord* selected,
                                TTabSheetes*) { return form_.FindAccountForActiveTab(selected); },
        .AdmitForeign = [this] { return form_.CfgCover && form_.CfgCover->GetAdmitInt(); },
        .RefreshTabsShown = [this](std::int32_t mode) { return ShowRefreshedTabs(mode); },
        .TabsRefreshed =
            [this] {
                form_.PageControl1Enter(form_.PageControl1);
                form_.ApplyPanelDefaults(true);
                FitTabWidths();
                form_.FSync->BroadcastOrderData(false);
            },
        .AccountChosen = [this] { ComboBox1Change(form_.ComboBox1); },
        // With the account panel shown the pair may be in any group: each is tried in turn.
        .WalkGroups =
            [this](const std::function<bool()>& select) {
                if (!form_.PanelAccount->Visible()) {
                    select();
                    return;
                }
                for (int i = 0; i < form_.ComboBox3->ItemCount(); ++i) {
                    form_.ComboBox3->SetItemIndex(i);
                    ComboBox3Change(form_.ComboBox3);
                    if (select())
                        break;
                }
            },
        .PageOfChoice = [this](int tab) { return tab < form_.PageControl1->PageCount() ? tab : -1; },
        .PageChanged = [this] { form_.PageControl1Change(form_.PageControl1); },
    };
}

void TOrderFormAccounts::ShowStockHintsOfSetup()
{
    switch (form_.CfgCover->GetHintType()) {
    case 1:
        form_.FTexts->StockHints.ShowRiskControlHint();
        break;
    case 3:
        if (form_.ChildStatus == 4)
            form_.FTexts->StockHints.ShowRiskControlDetail();
        [[fallthrough]];
    case 2:
        form_.FTexts->StockHints.ShowReferencePriceLine(form_.FStockTab->ChosenStockSymbol());
        form_.FTexts->ShowEmergingQuoteLine(form_.EmergingSymbolRecord());
        break;
    case 4:
        form_.FTexts->StockHints.ShowStockRiskNotes();
        break;
    default:
        break;
    }
}

int TOrderFormAccounts::FuturesAccountIndex() const
{
    // Futures and options (exchange 2) are traded by futures and combined accounts.
    for (int i = 0; i < form_.ComboBox1->ItemCount(); ++i) {
        const char kind = KindOf(form_.ComboBox1->ItemObject(i));
        if (kind == 'F' || kind == 'M')
            return i;
    }
    return -1;
}

bool TOrderFormAccounts::ChooseStrategyAccount()
{
    // One such box across the process: while another is open the account stays as it is.
    if (bookkeep::GetErrMsgStatus && bookkeep::GetErrMsgStatus())
        return true;
    const int index = FuturesAccountIndex();
    if (index < 0) {
        form_.ShowOrderBox(form_.LanguageText(30216), form_.LanguageText(169), MB_OK, true);
        return false;
    }
    if (index != form_.ComboBox1->ItemIndex()) {
        form_.ComboBox1->SetItemIndex(index);
        ComboBox1ChangeEx(form_.ComboBox1);
    }
    return true;
}

void TOrderFormAccounts::ApplyOptionStrategy(void* block)
{
    auto* request = static_cast<TLinkedOptionStrategy*>(block);
    if (!request || !request->Strategy)
        return;
    const TStrategyTemplate* legs = request->Strategy->GetTemplate();
    const int count = legs ? legs->LegCount : 0;
    if (count <= 0)
        return;
    if (count >= 2 && !form_.RadioButtonComplex->Visible()) {
        form_.ShowOrderBox(form_.LanguageText(FuturesAccountIndex() >= 0 ? 30226 : 30216), form_.LanguageText(169),
                           MB_OK, true);
        return;
    }
    if (!ChooseStrategyAccount())
        return;
    TPanel* remembered = form_.ActivePanel;
    form_.PreviousSheet = dynamic_cast<TTabSheetes*>(form_.PageControl1->ActivePage());
    form_.TabSheet3->SetTabVisible(true);
    form_.PageControl1->SetActivePage(form_.TabSheet3);
    form_.PanelOption->SetVisible(false);
    form_.PanelStock->SetVisible(false);
    Tabs.ActivateAccountTab();
    TPanel* target = nullptr;
    if (count >= 2) {
        target = form_.PanelOptComplex;
        if (form_.FutPanel)
            form_.FutPanel->SetVisible(false);
        if (!form_.PanelOptComplex->Visible()) {
            form_.PanelButton->SetColor(form_.PanelOptComplex->Color());
            form_.PanelOptComplex->raise();
            form_.PanelOptComplex->SetVisible(true);
            form_.RadioButtonComplex->SetChecked(true);
            form_.UpdateCurrentExchange();
        }
    } else {
        target = form_.PanelOption;
        form_.PanelOptComplex->SetVisible(false);
        if (!form_.PanelOption->Visible()) {
            form_.PanelOption->raise();
            form_.PanelOption->SetColor(form_.GetSideColor(form_.FOptionTab->Side, true));
            form_.PanelOption->SetVisible(true);
        }
        const TColor color = form_.PanelOption->Color();
        form_.Panel3->SetColor(color);
        form_.Panel4->SetColor(color);
        if (form_.CfgCover->GetTradePadUIStyle() != 1)
            form_.Panel5->SetColor(color);
        form_.PanelAccount->SetColor(form_.Panel5->Color());
        form_.PanelButton->SetColor(color);
        form_.PanelOption->Repaint();
        form_.PageControl1->repaint();
        form_.FOptionTab->RefreshSimplePanelSide();
        form_.RadioButtonSimple->SetChecked(true);
        form_.UpdateCurrentExchange();
    }
    form_.Panel3->SetVisible(true);
    form_.Panel3->raise();
    form_.BtnOrderFast->SetVisible(form_.CfgCover->GetMarketPrice());
    if (target != remembered) {
        if (remembered)
            remembered->SetEnabled(false);
        target->SetEnabled(true);
        form_.ActivePanel = target;
        form_.Panel4->SetEnabled(true);
        form_.ShowPagePanel();
    }
    if (count >= 2)
        form_.FOptionTab->ApplyComplexStrategy(block);
    else
        form_.FOptionTab->ApplySimpleStrategy(block);
}
