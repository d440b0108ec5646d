// The product tabs an account, or the accounts of the list, may trade; the step to the next
// visible tab; and the small services an applied symbol runs (the option side button and the
// price edits emptied for a symbol).
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/optionlegs.h"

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
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr TColor kActiveTabColor = static_cast<TColor>(0x8C8C8C); // red, green and blue 140

char KindOf(void* object)
{
    return object ? TAcctPair(static_cast<records::AccountPairRecord*>(object)).GetAccountType() : '\0';
}

using optionlegs::LegText;
using optionlegs::ReadLeg;

bool SelectText(TComboBox* box, const std::string& text)
{
    const int index = text.empty() ? -1 : box->IndexOf(text);
    if (index >= 0)
        box->SetItemIndex(index);
    return index >= 0;
}

} // namespace

bool TTAccountForm::ShowTabsOfAccount(records::SymbolRecord* symbol, bool refresh, bool select)
{
    if (ComboBox1->ItemIndex() < 0 || !ComboBox1->SelectedObject())
        return false;
    TTabSheetes* const sheets[] = {TabSheet1, TabSheet5, TabSheet2, TabSheet3, TabSheet4, TabSheet6, TabSheet7};
    for (TTabSheetes* sheet : sheets) {
        sheet->SetTabVisible(false);
        sheet->SetTabColor(clBtnFace);
    }
    const bool emerging = CfgCover->GetNTCMode() != 0;
    const bool foreign = CfgCover->GetAdmitInt();
    const char kind = KindOf(ComboBox1->SelectedObject());
    switch (kind) {
    case 'T':
        TabSheet1->SetTabVisible(true);
        TabSheet5->SetTabVisible(emerging);
        TabSheet7->SetTabVisible(true);
        break;
    case 'F':
        TabSheet2->SetTabVisible(true);
        TabSheet3->SetTabVisible(CfgCover->GetCanOrderOption());
        TabSheet4->SetTabVisible(foreign);
        TabSheet6->SetTabVisible(foreign);
        break;
    case 'M':
        TabSheet1->SetTabVisible(true);
        TabSheet2->SetTabVisible(true);
        TabSheet3->SetTabVisible(true);
        TabSheet5->SetTabVisible(emerging);
        TabSheet4->SetTabVisible(foreign);
        TabSheet6->SetTabVisible(foreign);
        TabSheet7->SetTabVisible(true);
        break;
    case 'S':
        TabSheet4->SetTabVisible(true);
        TabSheet6->SetTabVisible(true);
        break;
    default:
        return false;
    }
    FitTabWidths();
    if (ComboBox1->ItemCount() == 0)
        return false;
    auto* pair = static_cast<records::AccountPairRecord*>(
        ComboBox1->ItemObject(ComboBox1->ItemIndex() >= 0 ? ComboBox1->ItemIndex() : 0));
    if (kind == 'T') {
        switch (CfgCover->GetHintType()) {
        case 1:
            ShowRiskControlHint();
            break;
        case 3:
            if (ChildStatus == 4)
                ShowRiskControlDetail();
            [[fallthrough]];
        case 2:
            ShowReferencePriceLine(ComboBox004->Tag());
            ShowEmergingQuoteLine(cbbName1->Tag());
            break;
        case 4:
            ShowStockRiskNotes();
            break;
        default:
            break;
        }
    }
    if (select) {
        SelectTabForSymbol(pair, symbol, 0, false);
        ShowPagePanel(this);
    }
    if (refresh)
        NotifyOwnerCaption(ActivePageNumber());
    return true;
}

bool TTAccountForm::ShowTabsOfAccountList()
{
    if (ComboBox1->ItemIndex() < 0 || !ComboBox1->SelectedObject())
        return false;
    // The odd-share tab keeps whatever it shows: the list never decides it.
    TTabSheetes* const sheets[] = {TabSheet1, TabSheet5, TabSheet2, TabSheet3, TabSheet4, TabSheet6};
    for (TTabSheetes* sheet : sheets) {
        sheet->SetTabVisible(false);
        sheet->SetTabColor(clBtnFace);
    }
    const bool emerging = CfgCover->GetNTCMode() != 0;
    const bool foreign = CfgCover->GetAdmitInt();
    for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
        void* object = ComboBox1->ItemObject(i);
        if (!object)
            continue;
        switch (KindOf(object)) {
        case 'M':
            TabSheet1->SetTabVisible(true);
            if (emerging)
                TabSheet5->SetTabVisible(true);
            TabSheet2->SetTabVisible(true);
            TabSheet3->SetTabVisible(true);
            if (foreign) {
                TabSheet4->SetTabVisible(true);
                TabSheet6->SetTabVisible(true);
            }
            break;
        case 'T':
            TabSheet1->SetTabVisible(true);
            if (emerging)
                TabSheet5->SetTabVisible(true);
            break;
        case 'F':
            TabSheet2->SetTabVisible(true);
            if (CfgCover->GetCanOrderOption())
                TabSheet3->SetTabVisible(true);
            if (foreign) {
                TabSheet4->SetTabVisible(true);
                TabSheet6->SetTabVisible(true);
            }
            break;
        case 'S':
            TabSheet4->SetTabVisible(true);
            TabSheet6->SetTabVisible(true);
            break;
        default:
            return false;
        }
    }
    auto* pair = static_cast<records::AccountPairRecord*>(
        ComboBox1->ItemObject(ComboBox1->ItemIndex() >= 0 ? ComboBox1->ItemIndex() : 0));
    SelectTabForSymbol(pair, nullptr, 0, false);
    ShowPagePanel(this);
    return true;
}

void TTAccountForm::SelectNextTab()
{
    PreviousSheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
    TCustomTabSheetes* fallback = PageControl1->PageCount() > 0 ? PageControl1->Pages(0) : nullptr;
    for (int i = 0; i < PageControl1->PageCount(); ++i)
        if (PageControl1->Pages(i)->TabVisible()) {
            fallback = PageControl1->Pages(i);
            break;
        }
    TCustomTabSheetes* target = nullptr;
    bool after = false;
    for (int i = 0; i < PageControl1->PageCount() && !target; ++i) {
        TCustomTabSheetes* page = PageControl1->Pages(i);
        if (page == PreviousSheet)
            after = true;
        else if (after && page->TabVisible())
            target = page;
    }
    if (!target)
        target = fallback;
    if (!target)
        return;
    PageControl1->SetActivePage(target);
    PageControl1Change(PageControl1);
    target->SetTabColor(kActiveTabColor);
    if (PreviousSheet && PreviousSheet != target)
        PreviousSheet->SetTabColor(clBtnFace);
}

void TTAccountForm::PressOptionSideButton(char letter, std::int32_t side, bool sideIndex)
{
    const bool buy = sideIndex ? side == 0 || side == 1 : side == 0;
    const bool call = letter <= 'L';
    TBitBtn* button = buy ? (call ? SpeedButton16 : SpeedButton17) : (call ? SpeedButton18 : SpeedButton19);
    OptionSideIndex = static_cast<std::int32_t>(button->Tag());
    SpeedButton16Click(button);
}

void TTAccountForm::ClearPriceForSymbol(records::TQuoteSymbolRecord* quote)
{
    if (!quote)
        return;
    const records::TSymbolKey& key = quote->Key;
    if (key.exc == 1) {
        Edit002->Clear();
    } else if (key.exc == 2 || key.exc == 12) {
        if (key.sexc == 3)
            (RadioButtonSimple->Checked() ? Edit202 : Edit502)->Clear();
        else if (FutPriceEdit)
            FutPriceEdit->Clear();
    } else {
        for (TEdit* edit : {Edit303, Edit304, Edit305, Edit306})
            edit->Clear();
    }
}

int TTAccountForm::FuturesAccountIndex() const
{
    // Futures and options (exchange 2) are traded by futures and combined accounts.
    for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
        const char kind = KindOf(ComboBox1->ItemObject(i));
        if (kind == 'F' || kind == 'M')
            return i;
    }
    return -1;
}

bool TTAccountForm::ChooseStrategyAccount()
{
    // One such box across the process: while another is open the account stays as it is.
    if (bookkeep::GetErrMsgStatus && bookkeep::GetErrMsgStatus())
        return true;
    const int index = FuturesAccountIndex();
    if (index < 0) {
        ShowOrderBox(LanguageText(30216), LanguageText(169), MB_OK, true);
        return false;
    }
    if (index != ComboBox1->ItemIndex()) {
        ComboBox1->SetItemIndex(index);
        ComboBox1ChangeEx(ComboBox1);
    }
    return true;
}

void TTAccountForm::ApplyOptionStrategy(void* block)
{
    auto* request = static_cast<TLinkedOptionStrategy*>(block);
    if (!request || !request->Strategy)
        return;
    const TStrategyTemplate* legs = request->Strategy->GetTemplate();
    const int count = legs ? legs->LegCount : 0;
    if (count <= 0)
        return;
    if (count >= 2 && !RadioButtonComplex->Visible()) {
        ShowOrderBox(LanguageText(FuturesAccountIndex() >= 0 ? 30226 : 30216), LanguageText(169), MB_OK, true);
        return;
    }
    if (!ChooseStrategyAccount())
        return;
    TPanel* remembered = ActivePanel;
    PreviousSheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
    TabSheet3->SetTabVisible(true);
    PageControl1->SetActivePage(TabSheet3);
    PanelOption->SetVisible(false);
    PanelStock->SetVisible(false);
    ActivateAccountTab();
    TPanel* target = nullptr;
    if (count >= 2) {
        target = PanelOptComplex;
        if (FutPanel)
            FutPanel->SetVisible(false);
        if (!PanelOptComplex->Visible()) {
            PanelButton->SetColor(PanelOptComplex->Color());
            PanelOptComplex->raise();
            PanelOptComplex->SetVisible(true);
            RadioButtonComplex->SetChecked(true);
            UpdateCurrentExchange();
        }
    } else {
        target = PanelOption;
        PanelOptComplex->SetVisible(false);
        if (!PanelOption->Visible()) {
            PanelOption->raise();
            PanelOption->SetColor(GetSideColor(OptionSideIndex, true));
            PanelOption->SetVisible(true);
        }
        const TColor color = PanelOption->Color();
        Panel3->SetColor(color);
        Panel4->SetColor(color);
        if (CfgCover->GetTradePadUIStyle() != 1)
            Panel5->SetColor(color);
        PanelAccount->SetColor(Panel5->Color());
        PanelButton->SetColor(color);
        PanelOption->Repaint();
        PageControl1->repaint();
        TBitBtn* const sides[] = {SpeedButton16, SpeedButton17, SpeedButton18, SpeedButton19};
        if (OptionSideIndex >= 0 && OptionSideIndex < 4)
            SpeedButton16Click(sides[OptionSideIndex]);
        ComboBox200Change(ComboBox200);
        RadioButtonSimple->SetChecked(true);
        UpdateCurrentExchange();
    }
    Panel3->SetVisible(true);
    Panel3->raise();
    BtnOrderFast->SetVisible(CfgCover->GetMarketPrice());
    if (target != remembered) {
        if (remembered)
            remembered->SetEnabled(false);
        target->SetEnabled(true);
        ActivePanel = target;
        Panel4->SetEnabled(true);
        ShowPagePanel(this);
    }
    if (count >= 2)
        ApplyComplexStrategyLegs(block);
    else
        ApplySimpleStrategyLeg(block);
}

void TTAccountForm::ApplyComplexStrategyLegs(void* block)
{
    auto* request = static_cast<TLinkedOptionStrategy*>(block);
    TOptStrategy* strategy = request ? request->Strategy : nullptr;
    const TStrategyTemplate* legs = strategy ? strategy->GetTemplate() : nullptr;
    // Another module's values: a type or sub-type out of range, or a leg without its record, ends
    // the step with what was set so far.
    if (!legs || !legs->Leg1Record || !legs->Leg2Record)
        return;
    const int type = strategy->StrategyType();
    const int family = strategy->Family();
    if (type < 0 || type > 16 || family < 0 || family > 6)
        return;
    const LegText first = ReadLeg(legs->Leg1Record);
    const LegText second = ReadLeg(legs->Leg2Record);
    TOptStrategy names(0);
    names.LoadNames();
    const int subType = family == 3 || family == 4 ? (first.strike == second.strike ? 3 : 4) : family;
    if (!SelectText(ComboBox501, names.GetSubName(subType)))
        return;
    ComboBox501Change(ComboBox501);
    if (!SelectText(ComboBox504, names.GetName(type)))
        return;
    ComboBox504Change(ComboBox504);
    int product = -1;
    for (int i = 0; i < ComboBox500->ItemCount() && product < 0; ++i) {
        const auto* record = static_cast<const records::ProductRecord*>(ComboBox500->ItemObject(i));
        if (!record)
            continue;
        const std::string code = records::FieldText(record->Key.sno).bytes;
        const bool sameStart = code.size() >= 3 && first.code.compare(0, 3, code, 0, 3) == 0;
        const bool weekly = code == "TXO" && first.code.size() >= 3 && first.code.compare(0, 2, "TX") == 0 &&
            first.code[2] >= '1' && first.code[2] <= '8';
        if (sameStart || weekly)
            product = i;
    }
    if (product < 0)
        return;
    ComboBox500->SetItemIndex(product);
    ComboBox500ChangeEx2(ComboBox500);
    if (!SelectText(ComboBox511, legs->Leg1Side == kLegBuy ? "買" : "賣") ||
        !SelectText(ComboBox521, legs->Leg2Side == kLegBuy ? "買" : "賣"))
        return;
    if (!SelectText(ComboBox512, first.month))
        return;
    ComboBox512->SetTag(0);
    ComboBox512Change(ComboBox512);
    if (ComboBox522->Visible() && !SelectText(ComboBox522, second.month))
        return;
    if (family == 1 && (type == 7 || type == 8)) {
        if (!SelectText(ComboBox513, first.strike))
            return;
        ComboBox513Change(ComboBox513);
        if (ComboBox523->Visible() && !SelectText(ComboBox523, second.strike))
            return;
    } else {
        if (ComboBox523->Visible() && !SelectText(ComboBox523, second.strike))
            return;
        ComboBox513Change(ComboBox523);
        if (!SelectText(ComboBox513, first.strike))
            return;
    }
    if (ComboBox514->ItemCount() > 1)
        ComboBox514->SetItemIndex(legs->Leg1CallPut == kLegCall ? 0 : 1);
    if (ComboBox524->ItemCount() > 1)
        ComboBox524->SetItemIndex(legs->Leg2CallPut == kLegCall ? 0 : 1);
    Edit502->SetText(optionlegs::StrategyPriceText(request->Price, legs->Leg1Record, true));
}

void TTAccountForm::ApplySimpleStrategyLeg(void* block)
{
    auto* request = static_cast<TLinkedOptionStrategy*>(block);
    TOptStrategy* strategy = request ? request->Strategy : nullptr;
    const TStrategyTemplate* legs = strategy ? strategy->GetTemplate() : nullptr;
    if (!legs || !legs->Leg1Record)
        return;
    const bool buy = legs->Leg1Side == kLegBuy;
    const bool call = legs->Leg1CallPut == kLegCall;
    TBitBtn* button = buy ? (call ? SpeedButton16 : SpeedButton17) : (call ? SpeedButton18 : SpeedButton19);
    OptionSideIndex = static_cast<std::int32_t>(button->Tag());
    PaintOptionSide();
    const LegText leg = ReadLeg(legs->Leg1Record);
    const std::string commodity =
        TOptSym(static_cast<records::TQuoteSymbolRecord*>(legs->Leg1Record)).GetCommodityCode().bytes;
    int product = -1;
    for (int i = 0; i < ComboBox200->ItemCount() && product < 0; ++i) {
        const auto* record = static_cast<const records::ProductRecord*>(ComboBox200->ItemObject(i));
        if (!record)
            continue;
        const std::string code = records::FieldText(record->Key.sno).bytes;
        if ((code.size() >= 3 && leg.code.compare(0, 3, code, 0, 3) == 0) || (!commodity.empty() && code == commodity))
            product = i;
    }
    if (product < 0)
        return;
    ComboBox200->SetItemIndex(product);
    ComboBox200Change(ComboBox200);
    if (!SelectText(ComboBox212, leg.month))
        return;
    ComboBox212Change(ComboBox212);
    if (!SelectText(ComboBox213, leg.strike))
        return;
    Edit202->SetText(optionlegs::StrategyPriceText(request->Price, legs->Leg1Record, true));
}
