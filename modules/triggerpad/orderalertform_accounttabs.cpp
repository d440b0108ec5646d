// The product tabs an account may trade, the account search of the account strip (F10) and the
// first futures layout's order kind, which switches its products between single futures and
// calendar spreads.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertfuturespanel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/vkeys.h"

#include <string>

namespace {

// The text is also the lookup key: AddDayTrade and RemoveDayTrade find the item by this label, so
// it has to stay equal to the name in the row below.
constexpr const char* kDayTrade = "當沖";
// The day-trade item's object: its position code.
const TOpenCloseRow kDayTradeRow = {"Y", "當沖"};
// SearchAccount puts this into the search box after a failed search and selects it, so that the
// next typing replaces it.
constexpr const char* kSearchHint = "/* 帳號搜尋(F10)，按 Esc 關閉。*/";

// The item must be an account pair record, since the combo hands it over untyped. A null item
// gives '\0', which KindSuitsTab and ShowTabsOfKind both refuse.
char PairKind(void* item)
{
    return item ? TAcctPair(static_cast<records::AccountPairRecord*>(item)).GetAccountType() : '\0';
}

// Whether an account kind trades on the tab of a sheet's Tag.
bool KindSuitsTab(char kind, std::intptr_t tag)
{
    // 'M' covers what 'T' and 'F' cover together. With tag 2, 'F' and 'M' suit and 'T' does not; a
    // tag outside 0, 2, 3 and 4 suits no kind.
    switch (kind) {
    case 'T':
        return tag == 0;
    case 'M':
        return tag == 0 || tag == 2 || tag == 3;
    case 'F':
        return tag == 2 || tag == 3;
    case 'S':
        return tag == 4;
    default:
        return false;
    }
}

// The callers use -1 for an empty list as well, so neither case matches a product group and no
// list is saved from it.
int SymbolKind(void* item)
{
    return item ? static_cast<const records::SymbolRecord*>(item)->Key.sexc : -1;
}

} // namespace

// Colours the sheet's tab, then makes sure the selected account can trade on it: a suitable
// selection stays, otherwise the first suitable account of the list is selected. When none suits,
// the selection is left alone.
void TOrderAlertForm::ActivateAccountTab(TTabSheetes* sheet)
{
    if (!sheet || ComboBoxAccount->ItemCount() == 0 || ComboBoxAccount->ItemIndex() < 0)
        return;
    sheet->SetTabColor(ActiveTabColor);
    // The comparison keeps a sheet that is already the remembered one from losing the colour it
    // was just given.
    if (RememberedTab && RememberedTab != sheet)
        RememberedTab->SetTabColor(clBtnFace);
    const std::intptr_t tag = sheet->Tag();
    // An 'M' account on tag 3 stays selected, while an 'F' account on tag 0 goes on to the search
    // below.
    if (KindSuitsTab(PairKind(ComboBoxAccount->SelectedObject()), tag))
        return;
    for (int i = 0; i < ComboBoxAccount->ItemCount(); ++i) {
        void* item = ComboBoxAccount->ItemObject(i);
        if (!item)
            continue;
        const char kind = PairKind(item);
        // A null item is passed over, but a kind outside these four ends the search with the
        // selection unchanged.
        if (kind != 'T' && kind != 'F' && kind != 'M' && kind != 'S')
            return;
        if (!KindSuitsTab(kind, tag))
            continue;
        auto* pair = static_cast<records::AccountPairRecord*>(item);
        const TAcctPair acctPair(pair);
        // The order link looks the account up by branch, number and kind; the other header fields
        // stay zero.
        records::AccountHeader header{};
        records::PutField(header.BranchCode, acctPair.GetBranchCode().bytes.c_str());
        records::PutField(header.AccountNo, acctPair.GetAccountNo().bytes.c_str());
        header.AccountType = kind;
        records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&header) : nullptr;
        ComboBoxAccount->SetItemIndex(i);
        // The tag carries the pair's address as an integer. It owns nothing, so it is good only
        // while the record lives.
        ComboBoxAccount->SetTag(reinterpret_cast<std::intptr_t>(pair));
        EnsureBookKeep();
        // The buffer starts zeroed and its last byte is set to zero again after the call, so the
        // conversion from code page 950 gets a terminated string even if all 128 bytes were
        // written.
        char authority[128] = {};
        BookKeepLink->AccountAuthorityString(account, authority);
        authority[sizeof authority - 1] = '\0';
        ComboBoxAccount->SetHint(plat::Cp950ToUtf8(authority));
        return;
    }
}

namespace {

// Shows the tabs of one account kind; false for a kind that trades on none.
bool ShowTabsOfKind(TOrderAlertForm& form, char kind, bool options)
{
    // Tabs are only switched on here, so callers hide them all first and may then call this for
    // several kinds: 'T' followed by 'F' leaves TabSheet1, TabSheet7 and TabSheet2 showing, plus
    // TabSheet3 if options is set. Only 'F' consults options.
    switch (kind) {
    case 'T':
        form.TabSheet1->SetTabVisible(true);
        form.TabSheet7->SetTabVisible(true);
        return true;
    case 'F':
        form.TabSheet2->SetTabVisible(true);
        if (options)
            form.TabSheet3->SetTabVisible(true);
        return true;
    case 'M':
        for (TTabSheetes* sheet : {form.TabSheet1, form.TabSheet2, form.TabSheet3, form.TabSheet7})
            sheet->SetTabVisible(true);
        return true;
    case 'S':
        form.TabSheet4->SetTabVisible(true);
        return true;
    default:
        return false;
    }
}

// The colour is reset too, so a highlight given by ActivateAccountTab does not outlast the change
// of tabs.
void HideAllTabs(TPageControles* pages)
{
    for (int i = 0; i < pages->PageCount(); ++i) {
        pages->Pages(i)->SetTabVisible(false);
        pages->Pages(i)->SetTabColor(clBtnFace);
    }
}

} // namespace

// Returns false without touching the tabs when no account is selected. For a kind without tabs it
// also returns false, but by then all the tabs are hidden.
bool TOrderAlertForm::ShowTabsOfAccount(records::SymbolRecord* orderSymbol, bool notify, bool select)
{
    if (!ComboBoxAccount->SelectedObject())
        return false;
    EnsureConfigCovers();
    HideAllTabs(PageControl1);
    if (!ShowTabsOfKind(*this, PairKind(ComboBoxAccount->SelectedObject()), CfgCover->GetCanOrderOption()))
        return false;
    FitTabWidths();
    if (ComboBoxAccount->ItemCount() == 0)
        return false;
    const int index = ComboBoxAccount->ItemIndex() >= 0 ? ComboBoxAccount->ItemIndex() : 0;
    auto* pair = static_cast<records::AccountPairRecord*>(ComboBoxAccount->ItemObject(index));
    if (PairKind(pair) == 'T')
        RefreshStockHint(false);
    if (select) {
        SelectTabForSymbol(pair, orderSymbol, true);
        ShowPagePanel(this);
    }
    if (notify)
        NotifyOwnerCaption(PageControl1->ActivePageIndex());
    return true;
}

// Shows the union of the tabs of all listed accounts, where ShowTabsOfAccount goes by the selected
// one. A null item is skipped; a kind without tabs ends the call with false, before any tab is
// selected.
bool TOrderAlertForm::ShowTabsOfAccountList()
{
    if (!ComboBoxAccount->SelectedObject())
        return false;
    EnsureConfigCovers();
    HideAllTabs(PageControl1);
    const bool options = CfgCover->GetCanOrderOption();
    for (int i = 0; i < ComboBoxAccount->ItemCount(); ++i) {
        void* item = ComboBoxAccount->ItemObject(i);
        if (item && !ShowTabsOfKind(*this, PairKind(item), options))
            return false;
    }
    const int index = ComboBoxAccount->ItemIndex() >= 0 ? ComboBoxAccount->ItemIndex() : 0;
    SelectTabForSymbol(static_cast<records::AccountPairRecord*>(ComboBoxAccount->ItemObject(index)), nullptr, true);
    ShowPagePanel(this);
    return true;
}

namespace {

// A null list just leaves the combo empty. The objects go back in as the same pointers that
// ComboItems took out.
void ShowItems(TComboBox* combo, const std::vector<TOrderAlertForm::TComboItem>* items)
{
    combo->Clear();
    if (items)
        for (const auto& item : *items)
            combo->AddItem(item.Text, item.Object);
}

// The check makes repeated calls harmless. The cast is needed because the combo takes untyped,
// non-const objects; the row is static, so the pointer stays valid.
void AddDayTrade(TComboBox* positions)
{
    if (positions->IndexOf(kDayTrade) < 0)
        positions->AddItem(kDayTrade, const_cast<TOpenCloseRow*>(&kDayTradeRow));
}

void RemoveDayTrade(TComboBox* positions)
{
    const int index = positions->IndexOf(kDayTrade);
    if (index >= 0)
        positions->DeleteItem(index);
}

} // namespace

// Swaps the product list between single futures and spreads. The combo's present items are saved
// to their own group before ShowItems clears them, as the combo may hold the only current copy.
void TOrderAlertForm::ComboBox105Change(TComponent*)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    EnsureConfigCovers();
    TComboBox* positions = FutPositionCombo ? FutPositionCombo : ComboBox104A;
    ComboBox102->SetText(std::string());
    const auto* kind = ComboBox105->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(ComboBox105->SelectedObject())
                                                     : nullptr;
    // Code "2" alone means spreads; with nothing selected the form takes single futures.
    const bool spread = kind && records::FieldString(kind->Code) == "2";
    Label1->SetCaption(spread ? "差/和" : "價位");
    // The first item's kind tells which group the combo holds now: 6 or 2 for single futures, 7 or
    // 5 for spreads.
    const int first = ComboBox102->ItemCount() > 0 ? SymbolKind(ComboBox102->ItemObject(0)) : -1;
    if (spread) {
        // The test guards the saved list: if the combo already shows spreads, say with first kind
        // 5, nothing is saved and FutProducts is not overwritten with them.
        if (first == 6 || first == 2)
            *FutProducts = ComboItems(ComboBox102);
        ShowItems(ComboBox102, FutSpreadProducts.get());
        if (CfgCover->GetFCMPSShowDT())
            AddDayTrade(positions);
        else
            RemoveDayTrade(positions);
        // This comes after the day-trade item is added or removed, because that changes which
        // names can be found. A default that is unset or not in the list falls back to the first
        // item.
        if (CfgCover->GetUseFutDefaultType()) {
            const TOpenCloseRow* row = CfgCover->GetDefaultFutStoreType();
            const int index = row ? positions->IndexOf(records::FieldString(row->Name)) : -1;
            if (index >= 0)
                positions->SetItemIndex(index);
            else if (positions->ItemCount() > 0)
                positions->SetItemIndex(0);
        }
    } else {
        if (first == 7 || first == 5)
            *FutSpreadProducts = ComboItems(ComboBox102);
        ShowItems(ComboBox102, FutProducts.get());
        if (CfgCover->TestFutStoreType(3))
            AddDayTrade(positions);
    }
}

// Makes the same swap as ComboBox105Change, but decides by position: index -1 or 0 shows single
// futures, 1 and up shows spreads.
void TOrderAlertForm::SwitchFuturesProductGroup()
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    TComboBox* positions = FutPositionCombo ? FutPositionCombo : ComboBox104A;
    ComboBox102->SetText(std::string());
    const int first = ComboBox102->ItemCount() > 0 ? SymbolKind(ComboBox102->ItemObject(0)) : -1;
    if (ComboBox105->ItemIndex() < 1) {
        if (first == 7 || first == 5)
            *FutSpreadProducts = ComboItems(ComboBox102);
        ShowItems(ComboBox102, FutProducts.get());
    } else {
        if (first == 6 || first == 2)
            *FutProducts = ComboItems(ComboBox102);
        ShowItems(ComboBox102, FutSpreadProducts.get());
        if (positions->IndexOf(kDayTrade) >= 0)
            RemoveDayTrade(positions);
        else
            AddDayTrade(positions);
    }
}

void TOrderAlertForm::ComboBox102Change(TComponent*)
{
    // Typed text that selects no item leaves the index below 0, and the tag then keeps the product
    // chosen last.
    if (ComboBox102->ItemIndex() >= 0)
        ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(ComboBox102->SelectedObject()));
    FFuturesPanel->Edit101AChange(FutQtyEdit);
}

// A price text containing "市價" moves the condition to IOC; other texts leave the condition as it
// is.
void TOrderAlertForm::Edit102Change(TComponent*)
{
    if (!FutPriceEdit || !FutConditionCombo || FutPriceEdit->Text().find("市價") == std::string::npos)
        return;
    int chosen = -1;
    // The loop ends at the first IOC row. If the list has none, chosen stays -1 and the first item
    // is taken.
    for (int i = 0; i < FutConditionCombo->ItemCount() && chosen < 0; ++i)
        if (const auto* row = static_cast<const TOpenCloseRow*>(FutConditionCombo->ItemObject(i)))
            if (records::FieldString(row->Code) == "IOC")
                chosen = i;
    if (FutConditionCombo->ItemCount() > 0)
        FutConditionCombo->SetItemIndex(chosen >= 0 ? chosen : 0);
}

void TOrderAlertForm::Edit1KeyDown(TComponent*, WORD& key, TShiftState)
{
    switch (key) {
    case VK_RETURN:
        SearchAccount(Edit1->Text());
        break;
    case VK_ESCAPE:
        Edit1->SetText(std::string());
        Edit1->SetVisible(false);
        ComboBoxAccount->SetVisible(true);
        break;
    case VK_F10:
        Edit1->SetText(std::string());
        Edit1->SelectAll();
        Edit1->SetFocus();
        break;
    default:
        break;
    }
}

void TOrderAlertForm::Edit1Exit(TComponent*)
{
    Edit1->SetVisible(false);
    ComboBoxAccount->SetVisible(true);
    ComboBoxAccount->SetFocus();
}

// Searches in two passes, first the selected group and then all pairs, taking the first match in
// PairList order. A match is any part of the number, so "123" finds "0012345", and an empty text
// matches every account.
void TOrderAlertForm::SearchAccount(const std::string& text)
{
    // The account numbers are the order link's text; the typed text is compared in its code page.
    const std::string wanted = plat::Utf8ToCp950(text);
    auto* group = ComboBoxGroup->ItemIndex() >= 0
                            ? static_cast<records::AccountGroupRecord*>(ComboBoxGroup->SelectedObject())
                            : nullptr;
    // With no group selected the id is empty, so the first pass accepts only pairs whose own group
    // id is empty.
    const std::string groupId = group ? TAcctGroup(group).GetGroupId().bytes : std::string();
    const auto matches = [&](void* item) {
        return TAcctPair(static_cast<records::AccountPairRecord*>(item)).GetAccountNo().bytes.find(wanted) !=
               std::string::npos;
    };
    void* found = nullptr;
    for (void* item : PairList)
        if (matches(item) && TAcctPair(static_cast<records::AccountPairRecord*>(item)).GetGroupId().bytes == groupId) {
            found = item;
            break;
        }
    if (!found) {
        for (void* item : PairList)
            if (matches(item)) {
                found = item;
                break;
            }
        // The account lies in another group, so that group is selected and its handler run first;
        // the lookup in ComboBoxAccount below then works on the list as the handler leaves it.
        if (found) {
            const std::string id = TAcctPair(static_cast<records::AccountPairRecord*>(found)).GetGroupId().bytes;
            for (int i = 0; i < ComboBoxGroup->ItemCount(); ++i) {
                auto* record = static_cast<records::AccountGroupRecord*>(ComboBoxGroup->ItemObject(i));
                if (record && TAcctGroup(record).GetGroupId().bytes == id) {
                    ComboBoxGroup->SetItemIndex(i);
                    ComboBoxGroupChange(ComboBoxGroup);
                    break;
                }
            }
        }
    }
    // An account found in PairList but absent from the combo counts as not found and ends in the
    // message.
    const int index = found ? ComboBoxAccount->IndexOfObject(found) : -1;
    if (index >= 0) {
        ComboBoxAccount->SetItemIndex(index);
        ComboBoxAccountChange(ComboBoxAccount);
        Edit1->SetVisible(false);
        ComboBoxAccount->SetVisible(true);
        ComboBoxAccount->SetFocus();
        // On tags 0 and 6 the focus moves on to ComboBox003; elsewhere, or with no active page
        // (-1), it stays on the account.
        const std::intptr_t tag = PageControl1->ActivePage() ? PageControl1->ActivePage()->Tag() : -1;
        if (tag == 0 || tag == 6)
            ComboBox003->SetFocus();
        return;
    }
    // The typed text is shown as it stands, never used as a format.
    FormBox("找不到符合的帳號。(" + text + ")", "下單訊息 - 帳號搜尋", MB_OK);
    Edit1->SetText(kSearchHint);
    Edit1->SelectAll();
    Edit1->SetFocus();
}

// Takes a copy of the texts, which survives clearing the combo; the objects are copied as pointers
// only.
std::vector<TOrderAlertForm::TComboItem> TOrderAlertForm::ComboItems(const TComboBox* combo)
{
    std::vector<TComboItem> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back({combo->ItemText(i), combo->ItemObject(i)});
    return items;
}
