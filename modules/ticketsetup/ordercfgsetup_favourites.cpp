// TOrderCfgSetup, page 14 ("常用帳號"): the user's favourite accounts, at most fifty, chosen group
// by group from the log-in's account pairs and kept in FavorGroup.ini, which the order forms
// read to offer those accounts first.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "modules/ticketsetup/setuppages.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/favoraccount.h"
#include "common/orders/orderacct.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"

#include <cstdio>

using namespace ticketsetup;

namespace {

// Shown for a group whose id is empty, so that its row in the combo box is not blank.
constexpr const char* LoginGroup = "登入者";

std::string AccountText(TBookKeepInterface* bookKeep, records::AccountRecord* account)
{
    // Zeroed, so a missing BookKeep or account gives an empty text. AccountFormatString writes
    // CP950, which is converted for the controls.
    char text[256] = {};
    if (bookKeep && account)
        bookKeep->AccountFormatString(account, text);
    return plat::Cp950ToUtf8(text);
}

// A group is named by its id, as the order form names it; the log-in's own group has none.
std::string GroupText(void* group)
{
    const std::string name =
        plat::Cp950ToUtf8(TAcctGroup(static_cast<records::AccountGroupRecord*>(group)).GetGroupId().bytes);
    return name.empty() ? LoginGroup : name;
}

} // namespace

// Builds the controls once. A set ListBoxFavorList marks the page as built, and FillFavourites
// relies on the same mark before it uses the controls and favorList_, so favorList_ has to be
// created in this method too.
void TOrderCfgSetup::BuildFavouritesPage()
{
    if (ListBoxFavorList)
        return;
    QWidget* page = TabSheet15;
    auto label = [this, page](const char* caption, int left, int top, int width) {
        auto* l = new TLabel(this, page);
        l->SetCaption(caption);
        l->setGeometry(left, top, width, 22);
    };
    label("登入者", 12, 12, 60);
    ComboBoxLeadAcct = new TComboBox(this, page);
    ComboBoxLeadAcct->setGeometry(76, 10, 220, 24);
    ComboBoxLeadAcct->SetStyle(csDropDownList);
    label("群組別", 310, 12, 60);
    ComboBoxAcctGroup = new TComboBox(this, page);
    ComboBoxAcctGroup->setGeometry(374, 10, 220, 24);
    ComboBoxAcctGroup->SetStyle(csDropDownList);
    label("帳號清單", 12, 44, 120);
    ListBoxAcctList = new TListBox(this, page);
    ListBoxAcctList->setGeometry(12, 66, 250, 304);
    label("常用帳號", 344, 44, 120);
    ListBoxFavorList = new TListBox(this, page);
    ListBoxFavorList->setGeometry(344, 66, 250, 304);
    for (TListBox* list : {ListBoxAcctList, ListBoxFavorList})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto button = [this, page](const char* caption, int top) {
        auto* b = new TBitBtn(this, page);
        b->SetCaption(caption);
        b->setGeometry(272, top, 62, 28);
        return b;
    };
    ButtonAddToFavor = button(">>", 110);
    ButtonRemoveFromFavor = button("<<", 150);
    ButtonMoveUpFavorAcct = button("上移", 230);
    ButtonMoveDownFavorAcct = button("下移", 270);
    ComboBoxLeadAcct->OnChange = [this](TComponent*) { ComboBoxLeadAcctChange(); };
    ComboBoxAcctGroup->OnChange = [this](TComponent*) { ComboBoxAcctGroupChange(); };
    ButtonAddToFavor->OnClick = [this](TComponent*) { ButtonAddToFavorClick(); };
    ButtonRemoveFromFavor->OnClick = [this](TComponent*) { ButtonRemoveFromFavorClick(); };
    ButtonMoveUpFavorAcct->OnClick = [this](TComponent*) { ButtonMoveUpFavorAcctClick(); };
    ButtonMoveDownFavorAcct->OnClick = [this](TComponent*) { ButtonMoveDownFavorAcctClick(); };
    QObject::connect(ListBoxAcctList, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem*) { ListBoxAcctListDblClick(); });
    QObject::connect(ListBoxFavorList, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem*) { ListBoxFavorListDblClick(); });
    favorList_ = std::make_unique<TFavorAccountList>();
}

void TOrderCfgSetup::RefreshFavorites()
{
    FillFavourites();
}

// Reads everything again in a fixed order: account pairs, leaders, groups, then the stored
// favourites. The group's account list is built from the pairs, so these must come first.
// Favourites edited but not yet applied are replaced by the stored ones.
void TOrderCfgSetup::FillFavourites()
{
    if (!tabVisible_[PageFavorites] || !ListBoxFavorList)
        return;
    // Kept as a member because ComboBoxAcctGroupChange searches the pairs at each change of group,
    // long after this method has returned.
    favPairs_.clear();
    if (brokerlink::ListAccountPair)
        brokerlink::ListAccountPair(&AddItem, &favPairs_);

    // The choice is remembered by its text, as the row may have moved after the refill; if the
    // text is gone, the first row is taken.
    const std::string leaderText = ComboBoxLeadAcct->Text();
    ComboBoxLeadAcct->Clear();
    std::vector<void*> leaders;
    if (brokerlink::ListAccountLeader)
        brokerlink::ListAccountLeader(&AddItem, &leaders);
    for (void* leader : leaders)
        ComboBoxLeadAcct->AddItem(AccountText(bookKeep_.get(), static_cast<records::AccountRecord*>(leader)), leader);
    const int leaderAt = ComboBoxLeadAcct->IndexOf(leaderText);
    ComboBoxLeadAcct->SetItemIndex(leaderAt >= 0 ? leaderAt : 0);
    ComboBoxLeadAcctChange();
    ComboBoxLeadAcct->SetEnabled(ComboBoxLeadAcct->ItemCount() > 1);

    const std::string groupText = ComboBoxAcctGroup->Text();
    ComboBoxAcctGroup->Clear();
    if (!leaders.empty()) {
        std::vector<void*> groups;
        if (brokerlink::ListAccountGroup)
            brokerlink::ListAccountGroup(&AddItem, &groups);
        for (void* group : groups)
            ComboBoxAcctGroup->AddItem(GroupText(group), group);
        const int groupAt = ComboBoxAcctGroup->IndexOf(groupText);
        ComboBoxAcctGroup->SetItemIndex(groupAt >= 0 ? groupAt : 0);
    }
    // Called even when no group was added: it then just empties the account list, which would
    // otherwise keep rows from the previous fill.
    ComboBoxAcctGroupChange();
    ComboBoxAcctGroup->SetEnabled(ComboBoxAcctGroup->ItemCount() > 1);

    favorList_->Load();
    ListBoxFavorList->Clear();
    // Without leaders the favourites are not listed. ApplyFavorites refuses to store in the same
    // case, so this empty list does not overwrite the saved one.
    if (leaders.empty())
        return;
    for (int i = 0; i < favorList_->GetCount(); ++i) {
        const TFavorAccountItem* item = favorList_->GetItem(i);
        std::string text;
        if (item->Account) {
            text = AccountText(bookKeep_.get(), item->Account);
        } else {
            // A stored favourite with no account record is shown from its parts: type S, branch
            // 1234 and number 567 give "(S)1234-567". Its row carries a null object.
            text = "(" + std::string(1, item->AccountType) + ")" + item->BranchCode + "-" + item->AccountNo;
        }
        ListBoxFavorList->AddItem(text, item->Account);
    }
}

void TOrderCfgSetup::ComboBoxLeadAcctChange() { }

void TOrderCfgSetup::ComboBoxAcctGroupChange()
{
    ListBoxAcctList->Clear();
    const int row = ComboBoxAcctGroup->ItemIndex();
    if (row < 0)
        return;
    // Taken from the record and not from the shown text, because GroupText converts the id and
    // replaces an empty one by LoginGroup. With the raw id, an empty group still matches the pairs
    // whose id is empty.
    const std::string id =
        TAcctGroup(static_cast<records::AccountGroupRecord*>(ComboBoxAcctGroup->ItemObject(row))).GetGroupId().bytes;
    for (void* item : favPairs_) {
        auto* pair = static_cast<records::AccountPairRecord*>(item);
        if (records::FieldString(pair->GroupId) != id)
            continue;
        records::AccountRecord* account = pair->OwnAccount;
        if (!account)
            continue;
        ListBoxAcctList->AddItem(AccountText(bookKeep_.get(), account), account);
    }
}

// Returns false only when the list is full, which tells the caller to stop; an account already
// listed counts as success and is not added again.
bool TOrderCfgSetup::AddFavourite(const std::string& text, void* record)
{
    if (ListBoxFavorList->Count() >= FavouriteLimit) {
        char message[96];
        std::snprintf(message, sizeof message, "常用帳號群組上限 %d 組帳號！", FavouriteLimit);
        MessageBox(Handle(), message, "下單訊息 - 常用帳號設定", MB_OK | MB_TOPMOST);
        return false;
    }
    // Duplicates are found by record pointer, not by text. Rows of the account list always have a
    // record, so a favourite with a null object never matches one.
    for (int i = 0; i < ListBoxFavorList->Count(); ++i)
        if (ListBoxFavorList->ItemObject(i) == record)
            return true;
    ListBoxFavorList->AddItem(text, record);
    return true;
}

void TOrderCfgSetup::AddAddedFavourites(bool markChanged)
{
    // Stops at the first refusal, so the limit message appears once. With a limit of 50 and 48
    // favourites, three new selected accounts give two additions and one message.
    for (int i = 0; i < ListBoxAcctList->Count(); ++i)
        if (ListBoxAcctList->item(i)->isSelected() &&
            !AddFavourite(ListBoxAcctList->Item(i), ListBoxAcctList->ItemObject(i)))
            break;
    if (markChanged)
        SetModified(true);
}

void TOrderCfgSetup::ListBoxAcctListDblClick()
{
    AddAddedFavourites(false);
}

void TOrderCfgSetup::ButtonAddToFavorClick()
{
    AddAddedFavourites(true);
}

void TOrderCfgSetup::DeleteSelectedFavourites()
{
    // Goes from the end so that removing a row does not shift those still to be checked. takeItem
    // hands the row over to the caller, hence the delete.
    for (int i = ListBoxFavorList->Count() - 1; i >= 0; --i)
        if (ListBoxFavorList->item(i)->isSelected())
            delete ListBoxFavorList->takeItem(i);
    SetModified(true);
}

void TOrderCfgSetup::ListBoxFavorListDblClick()
{
    DeleteSelectedFavourites();
}

void TOrderCfgSetup::ButtonRemoveFromFavorClick()
{
    DeleteSelectedFavourites();
}

void TOrderCfgSetup::ButtonMoveUpFavorAcctClick()
{
    // Starts at 1 because the first row can't rise. Going downwards moves neighbours as a block: A
    // B C with B and C selected becomes B A C, then B C A.
    for (int i = 1; i < ListBoxFavorList->Count(); ++i) {
        if (!ListBoxFavorList->item(i)->isSelected())
            continue;
        QListWidgetItem* row = ListBoxFavorList->takeItem(i);
        ListBoxFavorList->insertItem(i - 1, row);
        // A row loses its selection when it is taken out; setting it again lets the user press the
        // button repeatedly.
        row->setSelected(true);
    }
    SetModified(true);
}

void TOrderCfgSetup::ButtonMoveDownFavorAcctClick()
{
    // Starts above the last row and goes upwards, so a moved row lands at i + 1, which has been
    // passed already, and moves one place per click.
    for (int i = ListBoxFavorList->Count() - 2; i >= 0; --i) {
        if (!ListBoxFavorList->item(i)->isSelected())
            continue;
        QListWidgetItem* row = ListBoxFavorList->takeItem(i);
        ListBoxFavorList->insertItem(i + 1, row);
        row->setSelected(true);
    }
    SetModified(true);
}

void TOrderCfgSetup::StoreFavourites()
{
    // Emptied first, as it still holds the favourites from the last Load, and adding to them would
    // store accounts twice. The order of the rows becomes the stored order.
    favorList_->Clear();
    // A favourite whose account is not present now has no record and is dropped.
    for (int i = 0; i < ListBoxFavorList->Count(); ++i)
        favorList_->AddAccount(static_cast<records::AccountRecord*>(ListBoxFavorList->ItemObject(i)));
    favorList_->Save();
}

bool TOrderCfgSetup::ApplyFavorites()
{
    // Only a page that lists leader accounts has favourites to write.
    if (ComboBoxLeadAcct->ItemCount() == 0)
        return false;
    StoreFavourites();
    return true;
}
