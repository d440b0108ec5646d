// Account selection: the log-in user, group and account combos of the account panel, the account
// search, the colour of the active tab with the account that suits it, the refresh button, the
// single-account dialog and the account chosen by the hosting window.
#include "modules/tradepad/accountform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/formsingleacct.h"
#include "common/orders/favoraccount.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <string>

namespace {

// The favourites group: its entry's object is this text itself, recognised by its address.
const char FavouritesGroup[] = "常用帳號";
// Put into the search field after a failed search and selected there, so the next typed character
// replaces it.
constexpr const char* SearchPrompt = "/* 帳號搜尋(F10)，按 Esc 關閉。*/";

// The cast only fits the address into an item object. It points to text, not to a group record, so
// it must be compared before a selected object is cast to AccountGroupRecord.
void* FavouritesMarker()
{
    return const_cast<char*>(FavouritesGroup);
}

// Text of blanks alone gives an empty string. For " 12 " first is 1 and last is 2, so two
// characters are kept.
std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

records::AccountRecord* OrderAccountOfPair(records::AccountPairRecord* pair)
{
    if (!pair || !brokerlink::OrderAccount)
        return nullptr;
    const TAcctPair wrapper(pair);
    return brokerlink::OrderAccount(&wrapper.GetAccountKey());
}

} // namespace

// BtnRefreshClick reads the account from this Tag and not from the selection, so code that changes
// the entry has to bring the Tag along.
void TTAccountForm::ComboBox1Change(TComponent*)
{
    // The Tag holds the chosen account pair, 0 without one.
    ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(ComboBox1->SelectedObject()));
    ScaleAccountChanged();
}

// Rebuilds the group list for the chosen log-in user and ends in ComboBox3Change, which rebuilds
// the accounts and in turn runs ComboBox1Change. A change here therefore runs through all three
// combos.
void TTAccountForm::ComboBox2Change(TComponent*)
{
    EnsureBookKeep();
    // Cleared first, so that without a selected user no earlier record or hint stays behind.
    ComboBox2->SetTag(0);
    ComboBox2->SetHint(std::string());
    if (auto* leader = static_cast<records::AccountRecord*>(ComboBox2->SelectedObject())) {
        ComboBox2->SetTag(reinterpret_cast<std::intptr_t>(leader));
        char text[128] = {};
        BookKeepLink->AccountAuthorityString(leader, text);
        ComboBox2->SetHint(plat::Cp950ToUtf8(text));
        Button99->SetVisible(BookKeepLink->CanOrderOtherAccount(leader) && CfgCover->GetCanOrderOtherAccount());
    }

    ComboBox3->Clear();
    bool favourites = false;
    for (void* item : AccountGroups) {
        auto* group = static_cast<records::AccountGroupRecord*>(item);
        // The id decides the entry: empty is the user's own group, "-1" gets a fixed caption, and
        // other ids serve as their own caption. Both special groups are inserted at 0, so
        // whichever comes later in AccountGroups ends up on top.
        const std::string id = TAcctGroup(group).GetGroupId().bytes;
        if (id.empty()) {
            // The log-in user's own group; a lone group is listed whatever the setting.
            if (CfgCover->GetShowLoginGroup() || AccountGroups.size() == 1)
                ComboBox3->InsertItem(0, LanguageText(3624), group);
            // Favourites are added while an own group is being handled, even if that group itself
            // is not listed. The flag keeps a second group with an empty id from adding the entry
            // again.
            if (CfgCover->GetEnableFavorGroup() && FavorAccounts) {
                FavorAccounts->Load();
                if (FavorAccounts->GetCount() > 0 && !favourites) {
                    ComboBox3->AddItem(FavouritesGroup, FavouritesMarker());
                    favourites = true;
                }
            }
        } else if (id == "-1") {
            ComboBox3->InsertItem(0, LanguageText(3574), group);
        } else {
            ComboBox3->AddItem(plat::Cp950ToUtf8(id), group);
        }
    }
    if (ComboBox3->ItemCount() == 0)
        return;
    int chosen = 0;
    // With this setting the favourites win over the group captioned "999999", and the first entry
    // is the last resort: favourites at 2 and "999999" at 1 choose 2.
    if (CfgCover->GetB2BNoSwitchAcct()) {
        const int favouritesEntry = ComboBox3->IndexOfObject(FavouritesMarker());
        const int b2b = ComboBox3->IndexOf("999999");
        chosen = favouritesEntry >= 0 ? favouritesEntry : b2b >= 0 ? b2b : 0;
    }
    ComboBox3->SetItemIndex(chosen);
    ComboBox3Change(ComboBox3);
}

// Refills the account combo from the favourites or from the pairs of the chosen group, then
// settles whether the account panel shows and how tall the form is. SearchAccount and
// SelectAccountFromMessage call it after moving ComboBox3, since ComboBox1 lists one group at a
// time.
void TTAccountForm::ComboBox3Change(TComponent*)
{
    EnsureBookKeep();
    // Read before Clear, which drops the selection; -1 for no selection becomes 0.
    const int position = std::max(ComboBox1->ItemIndex(), 0);
    ComboBox1->Clear();
    char text[BookKeepTextCapacity];
    void* selected = ComboBox3->ItemIndex() >= 0 ? ComboBox3->SelectedObject() : nullptr;
    // Compared by address before the object is treated as a group record, because the marker is
    // not one.
    if (selected == FavouritesMarker()) {
        for (int i = 0; FavorAccounts && i < FavorAccounts->GetCount(); ++i) {
            const TFavorAccountItem* favourite = FavorAccounts->GetItem(i);
            if (!favourite || !favourite->Account)
                continue;
            const TOrderAcct account(favourite->Account);
            const records::AccountHeader& key = account.GetAccountKey();
            // A favourite stores an order account, while the combo's objects are account pairs, so
            // the pair is looked up by key. Favourites without a pair are left out.
            records::AccountPairRecord* pair =
                brokerlink::OrderAcctPair ? brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&key)) : nullptr;
            if (!pair)
                continue;
            // The buffer serves every entry; emptying it keeps the previous account's text from
            // showing again if nothing is written.
            text[0] = 0;
            BookKeepLink->AccountPairFormatString(pair, text);
            ComboBox1->AddItem(plat::Cp950ToUtf8(text), pair);
        }
    } else if (selected) {
        // The sorted order is written back to AccountPairs itself, so it lasts beyond this group
        // and also sets the order in which SearchAccount meets its matches. Only pointers move;
        // the records stay where they are.
        if (CfgCover->GetAccountSortingType() == 2) {
            TList list;
            for (void* pair : AccountPairs)
                list.Add(pair);
            BookKeepLink->SortBySetAccount(&list);
            AccountPairs.clear();
            for (int i = 0; i < list.Count(); ++i)
                AccountPairs.push_back(list.Items(i));
        }
        const std::string id = TAcctGroup(static_cast<records::AccountGroupRecord*>(selected)).GetGroupId().bytes;
        for (void* item : AccountPairs) {
            auto* pair = static_cast<records::AccountPairRecord*>(item);
            if (TAcctPair(pair).GetGroupId().bytes != id)
                continue;
            text[0] = 0;
            BookKeepLink->AccountPairFormatString(pair, text);
            ComboBox1->AddItem(TrimBlanks(plat::Cp950ToUtf8(text)), pair);
        }
    }
    // The position is kept, not the account: position 5 in a new list of 3 entries becomes min(5,
    // 2) = 2.
    if (ComboBox1->ItemCount() > 0)
        ComboBox1->SetItemIndex(std::min(position, ComboBox1->ItemCount() - 1));

    // The account panel: wanted with log-in users, or for an account that may order for others.
    bool wanted = ComboBox2->ItemCount() > 0;
    // Without log-in users the selected account decides alone, and the button's visibility is
    // settled here; with them it is left as ComboBox2Change set it.
    if (!wanted && ComboBox1->ItemCount() > 0) {
        records::AccountRecord* account =
            OrderAccountOfPair(static_cast<records::AccountPairRecord*>(ComboBox1->SelectedObject()));
        wanted = account && BookKeepLink->CanOrderOtherAccount(account);
        Button99->SetVisible(wanted && CfgCover->GetCanOrderOtherAccount());
    }
    // The height moves only when the visibility flips, so repeated calls do not add up: with a
    // panel of 30, a form of 400 grows to 430 once and returns to 400 when the panel hides.
    const bool shown = ChildStatus == 4 && (wanted || Button99->Visible());
    if (shown != PanelAccount->Visible()) {
        PanelAccount->SetVisible(shown);
        SetHeight(Height() + (shown ? PanelAccount->Height() : -PanelAccount->Height()));
    }
    // Comes last so that the Tag follows the entry selected in the rebuilt list.
    if (ComboBox1->ItemCount() > 0)
        ComboBox1Change(ComboBox1);
}

void TTAccountForm::Edit1KeyDown(TComponent*, WORD& key, TShiftState)
{
    switch (key) {
    case VK_RETURN:
        SearchAccount(Edit1->Text());
        break;
    case VK_ESCAPE:
        CloseAccountSearch();
        break;
    case VK_F10:
        Edit1->Clear();
        Edit1->SelectAll();
        Edit1->SetFocus();
        break;
    default:
        break;
    }
}

void TTAccountForm::Edit1Exit(TComponent*)
{
    CloseAccountSearch();
}

void TTAccountForm::CloseAccountSearch()
{
    Edit1->Clear();
    Edit1->SetVisible(false);
    ComboBox1->SetVisible(true);
}

// Looks through all of AccountPairs, not just the listed group, for numbers that contain the typed
// text: "123" finds "0012345". The match is then made visible by switching group before its entry
// is selected.
void TTAccountForm::SearchAccount(const std::string& typed)
{
    const std::string wanted = TrimBlanks(typed);
    std::vector<records::AccountPairRecord*> matches;
    // Empty text has to be kept out, since find with an empty string succeeds at 0 and every
    // account would match.
    if (!wanted.empty())
        for (void* item : AccountPairs) {
            auto* pair = static_cast<records::AccountPairRecord*>(item);
            if (plat::Cp950ToUtf8(TAcctPair(pair).GetAccountNo().bytes).find(wanted) != std::string::npos)
                matches.push_back(pair);
        }
    records::AccountPairRecord* taken = nullptr;
    // A lone match is taken whatever its kind; the active tab matters only when there are several.
    if (matches.size() == 1) {
        taken = matches.front();
    } else if (!matches.empty()) {
        // Of several, the first whose kind trades on the active tab.
        const char* kinds = nullptr;
        switch (ActivePageNumber()) {
        case 0:
        case 1:
            kinds = "TM";
            break;
        case 2:
        case 3:
            kinds = "FM";
            break;
        case 4:
            kinds = "S";
            break;
        default:
            break;
        }
        // Stays the choice when the page has no list of kinds or none of the matches fits it.
        taken = matches.front();
        if (kinds)
            for (records::AccountPairRecord* pair : matches) {
                const char type = TAcctPair(pair).GetAccountType();
                if (type && std::string(kinds).find(type) != std::string::npos) {
                    taken = pair;
                    break;
                }
            }
    }
    // An account hidden in the account set-up is never found.
    if (taken) {
        // A pair without an order account is dropped in the same way as a hidden one.
        records::AccountRecord* account = OrderAccountOfPair(taken);
        if (!account || !TOrderAcct(account).IsVisible())
            taken = nullptr;
    }
    if (taken) {
        // The group must change first: ComboBox3Change refills ComboBox1, and only then can
        // IndexOfObject find a pair from another group.
        const std::string group = TAcctPair(taken).GetGroupId().bytes;
        for (void* item : AccountGroups) {
            if (TAcctGroup(static_cast<records::AccountGroupRecord*>(item)).GetGroupId().bytes != group)
                continue;
            const int entry = ComboBox3->IndexOfObject(item);
            if (entry >= 0) {
                ComboBox3->SetItemIndex(entry);
                ComboBox3Change(ComboBox3);
            }
            break;
        }
        const int entry = ComboBox1->IndexOfObject(taken);
        if (entry >= 0) {
            ComboBox1->SetItemIndex(entry);
            ComboBox1Change(ComboBox1);
            Edit1->SetVisible(false);
            ComboBox1->SetVisible(true);
            ComboBox1->SetFocus();
            return;
        }
    }
    // Reached for empty text, no match, a dropped match and a pair missing from the refilled list
    // alike.
    ShowOrderBox(LanguageText(30227), LanguageText(30228), MB_OK, false);
    Edit1->SetText(SearchPrompt);
    Edit1->SelectAll();
    Edit1->SetFocus();
}

// Expects PreviousSheet to name the tab that was left, and does nothing until an account is
// selected. It may move the selection to an account that suits the new tab, then renews the Tag
// and hint to fit.
void TTAccountForm::ActivateAccountTab()
{
    if (ComboBox1->ItemCount() == 0 || ComboBox1->ItemIndex() < 0)
        return;
    auto* sheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
    if (sheet)
        sheet->SetTabColor(0x8C8C8C);
    // The tab that was left goes back to the plain face.
    if (PreviousSheet && PreviousSheet != sheet)
        PreviousSheet->SetTabColor(clBtnFace);
    // The list is not empty here, so even the fallback result 0 is a valid entry.
    const int entry = FindAccountForActiveTab(static_cast<records::AccountPairRecord*>(ComboBox1->SelectedObject()));
    ComboBox1->SetItemIndex(entry);
    auto* pair = static_cast<records::AccountPairRecord*>(ComboBox1->SelectedObject());
    ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(pair));
    EnsureBookKeep();
    // Starts empty, so an entry without an order account clears the old hint.
    char text[256] = {};
    if (records::AccountRecord* account = OrderAccountOfPair(pair))
        BookKeepLink->AccountAuthorityString(account, text);
    ComboBox1->SetHint(plat::Cp950ToUtf8(text));
    // The order data store hears of the account in use from the records the tab change sends.
}

void TTAccountForm::BtnRefreshClick(TComponent*)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        ShowOrderBox(LanguageText(30207), LanguageText(31170), MB_OK, false);
        return;
    }
    // Inside the full order container the container's report page refreshes itself.
    if (ChildStatus == 4) {
        if (auto* owner = dynamic_cast<TForm*>(Owner()))
            ::SendMessage(owner->Handle(), WM_ORDERFORMREFRESHREPORT, 0, 0);
        return;
    }
    // A Tag of 0 becomes a null pair, for which OrderAccountOfPair gives null, and no report is
    // requested.
    if (records::AccountRecord* account =
            OrderAccountOfPair(reinterpret_cast<records::AccountPairRecord*>(ComboBox1->Tag())))
        if (brokerlink::RequestReport)
            brokerlink::RequestReport(account, true);
}

void TTAccountForm::Button99Click(TComponent*)
{
    TFormSingleAcct* dialog = FormSingleAcct;
    if (!dialog) {
        // One dialog a process; it frees itself when it closes.
        dialog = CreateForm<TFormSingleAcct>(this);
        dialog->OnResult = [this](TFormSingleAcct* sender, int result) { SingleAccountDone(sender, result); };
        dialog->InitInput(false, std::string());
        const QWidget* parent = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // Adding the area's left edge keeps the dialog on its own screen: for an area from
            // 1920 with width 1280 and a dialog of 400, left is 1920 + 440 = 2360.
            const QRect area = screen->availableGeometry();
            dialog->SetLeft(area.left() + (area.width() - dialog->Width()) / 2);
            dialog->SetTop(area.top() + (area.height() - dialog->Height()) / 2);
        }
    }
    dialog->SetFormStyle(fsStayOnTop);
    dialog->ShowModal();
}

void TTAccountForm::SingleAccountDone(TFormSingleAcct*, int result)
{
    if (result == TFormSingleAcct::ResultAdded) {
        // The flag covers exactly the reload; it is down again before LoadColors runs.
        SingleAcctApplying = true;
        ReloadAccountLists();
        SingleAcctApplying = false;
        LoadColors();
    } else if (result == TFormSingleAcct::ResultNotAdded) {
        ShowOrderBox(LanguageText(30407), LanguageText(30721), MB_OK, false);
    }
    if (Visible())
        setFocus(Qt::OtherFocusReason);
}

void TTAccountForm::SelectAccountFromMessage(WPARAM, LPARAM lParam)
{
    const auto* choice = reinterpret_cast<const TOrderFormAccountChoice*>(lParam);
    if (!choice)
        return;
    // Only a pair the form lists: the record comes from another window.
    const auto select = [this, choice] {
        // The pair is only compared as a pointer and never read before it is found in the list, so
        // a record unknown to this form is not touched.
        const int entry = choice->Pair ? ComboBox1->IndexOfObject(choice->Pair) : -1;
        if (entry < 0)
            return false;
        ComboBox1->SetItemIndex(entry);
        ComboBox1Change(ComboBox1);
        return true;
    };
    // ComboBox1 holds one group at a time, so each group is opened in turn until the pair turns
    // up; if none has it, the last group stays open. With the panel hidden only the current list
    // is searched.
    if (PanelAccount->Visible()) {
        for (int i = 0; i < ComboBox3->ItemCount(); ++i) {
            ComboBox3->SetItemIndex(i);
            ComboBox3Change(ComboBox3);
            if (select())
                break;
        }
    } else {
        select();
    }
    // Must be noted before the page changes, or ActivateAccountTab could not give the tab being
    // left its plain colour again.
    PreviousSheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
    // An index past the last page leaves the active tab alone, though the account choice above
    // still holds.
    if (choice->TabIndex < PageControl1->PageCount()) {
        PageControl1->SetActivePage(PageControl1->Pages(choice->TabIndex));
        PageControl1Change(PageControl1);
    }
}

void TTAccountForm::SwitchToOptionTab()
{
    if (!SwitchToOptionPending)
        return;
    // Cleared before the page changes, so one request switches once and a nested call returns at
    // the first test.
    SwitchToOptionPending = false;
    if (ActivePageNumber() == 3)
        return;
    PreviousSheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
    // The page is found by its Tag, so its position among the tabs does not matter; without such a
    // page the active tab stays.
    for (int i = 0; i < PageControl1->PageCount(); ++i)
        if (PageControl1->Pages(i)->Tag() == 3) {
            PageControl1->SetActivePage(PageControl1->Pages(i));
            PageControl1Change(PageControl1);
            break;
        }
}
