// The product tabs an account, or the accounts of the list, may trade; the step to the next
// visible tab; and the small services an applied symbol runs (the option side button and the
// price edits emptied for a symbol).
#include "modules/tradepad/accountform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

namespace {

constexpr TColor kActiveTabColor = static_cast<TColor>(0x8C8C8C); // red, green and blue 140

// A null object gives '\0', which matches no case label in the switches below and so falls to
// their default branch.
char KindOf(void* object)
{
    return object ? TAcctPair(static_cast<records::AccountPairRecord*>(object)).GetAccountType() : '\0';
}

} // namespace

// Sets the tabs for the selected account alone and returns false when nothing is selected, before
// a tab is touched. An unknown account kind also returns false, but by then all seven sheets are
// hidden. The two flags are independent: select picks the tab that suits the symbol, refresh
// reports the active page to the owner.
bool TTAccountForm::ShowTabsOfAccount(records::SymbolRecord* symbol, bool refresh, bool select)
{
    if (ComboBox1->ItemIndex() < 0 || !ComboBox1->SelectedObject())
        return false;
    TTabSheetes* const sheets[] = {TabSheet1, TabSheet5, TabSheet2, TabSheet3, TabSheet4, TabSheet6, TabSheet7};
    // Everything is hidden first, so a sheet of the previously selected account cannot linger; the
    // face colour also removes the highlight SelectNextTab leaves on a tab.
    for (TTabSheetes* sheet : sheets) {
        sheet->SetTabVisible(false);
        sheet->SetTabColor(clBtnFace);
    }
    const bool emerging = CfgCover->GetNTCMode() != 0;
    const bool foreign = CfgCover->GetAdmitInt();
    const char kind = KindOf(ComboBox1->SelectedObject());
    // Example: with the emerging and foreign flags both on, 'T' gets sheets 1, 5 and 7, as it
    // never asks for foreign; 'F' without the option right gets 2, 4 and 6. 'M' shows TabSheet3
    // without asking for the option right, and 'S' shows sheets 4 and 6 whatever the foreign flag
    // says.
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
    // The hints belong to 'T' accounts. Type 3 is type 2 with the detail drawn first when
    // ChildStatus is 4; with another status it acts exactly as type 2. HandleQuoteNotice redraws
    // types 1 to 3 in the same order.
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
    // Comes after the selection, so the number reported is that of the tab just chosen.
    if (refresh)
        NotifyOwnerCaption(ActivePageNumber());
    return true;
}

// Shows the union of what the listed accounts may trade: a sheet appears once one item allows it.
// Example: a 'T' and an 'F' item, with the option right but neither emerging nor foreign, give
// sheets 1, 2 and 3. Items without an object are skipped; an unknown kind ends the walk with
// false, before a tab is selected.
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
            // Flags only add sheets inside this loop. Passing the flag itself to SetTabVisible
            // would hide the sheet again after an 'M' item had shown it; sheets 4 and 6 have the
            // same relation to an 'S' item.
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
    // The tabs come from the whole list, but the one to open is chosen for the selected account,
    // with no symbol given.
    auto* pair = static_cast<records::AccountPairRecord*>(
        ComboBox1->ItemObject(ComboBox1->ItemIndex() >= 0 ? ComboBox1->ItemIndex() : 0));
    SelectTabForSymbol(pair, nullptr, 0, false);
    ShowPagePanel(this);
    return true;
}

// Moves to the next visible page to the right and wraps round to the first visible one. Example:
// with pages 0, 2 and 3 visible, 2 leads to 3 and 3 leads back to 0. If no page is visible the
// fallback is page 0; without pages nothing happens.
void TTAccountForm::SelectNextTab()
{
    // Kept before the switch, since ActivePage gives the new page afterwards and the old tab's
    // colour must still be reset.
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
    // With a single visible tab the target is the previous sheet itself; resetting it would wipe
    // the highlight set just above.
    if (PreviousSheet && PreviousSheet != target)
        PreviousSheet->SetTabColor(clBtnFace);
}

// Letters up to 'L' count as call, later ones as put. With sideIndex, sides 0 and 1 both mean buy;
// without it only 0 does. Example: 'C' with side 1 presses SpeedButton16 when sideIndex is true
// and SpeedButton18 when it is false.
void TTAccountForm::PressOptionSideButton(char letter, std::int32_t side, bool sideIndex)
{
    const bool buy = sideIndex ? side == 0 || side == 1 : side == 0;
    const bool call = letter <= 'L';
    TBitBtn* button = buy ? (call ? SpeedButton16 : SpeedButton17) : (call ? SpeedButton18 : SpeedButton19);
    // Stored before the click handler is called, so the handler already finds the new index.
    OptionSideIndex = static_cast<std::int32_t>(button->Tag());
    SpeedButton16Click(button);
}

// Empties the price edits of the tab the symbol's exchange belongs to; a null quote leaves them
// all as they are. For exc 2 and 12, sexc 3 goes to the option edit that RadioButtonSimple
// selects, and other values go to the futures edit if one is set.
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

void TTAccountForm::ApplyComplexStrategyLegs(void*) { }
void TTAccountForm::ApplySimpleStrategyLeg(void*) { }
