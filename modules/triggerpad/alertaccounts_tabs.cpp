// The product tabs an account may trade, the account search of the account strip (F10) and the
// first futures layout's order kind, which switches its products between single futures and
// calendar spreads.
#include "modules/triggerpad/alertaccounts.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertmessages.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertinput.h"
#include "modules/tradepad/shared/accounttabs.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/orderaccounts.h"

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

namespace triggerpad {

namespace {

// Account kinds are matched to tabs in both directions: which tabs a kind opens, and which account
// can serve a tab the user picked. The shared Tabs object decides when each step runs and reaches
// this code through the links set up in AlertFormTabLinks. A kind is a single letter, and an entry
// without a pair counts as '\0', which suits no tab. A new kind has to be added to KindSuitsTab,
// ShowTabsOfKind, the check in AccountForSheet and TabOfSymbolOrKind, or these will disagree.
char PairKind(void* item)
{
    return item ? TAcctPair(static_cast<records::AccountPairRecord*>(item)).GetAccountType() : '\0';
}

// Whether an account kind trades on the tab of a sheet's Tag.
bool KindSuitsTab(char kind, std::intptr_t tag)
{
    // The tag is the sheet's own number, not its page index. A tag listed for no kind, such as 1,
    // leads AccountForSheet to -1.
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

} // namespace

void TAlertAccounts::ActivateAccountTab(TTabSheetes* sheet)
{
    Tabs.ActivateAccountTab(sheet);
}

int TAlertAccounts::AccountForSheet(records::AccountPairRecord* selected, TTabSheetes* sheet)
{
    const std::intptr_t tag = sheet->Tag();
    // An account that already suits the tab is kept, even if an earlier entry would suit it too:
    // with an 'M' account selected, tag 3 changes nothing.
    if (KindSuitsTab(PairKind(selected), tag))
        return -1;
    for (int i = 0; i < form_.ComboBoxAccount->ItemCount(); ++i) {
        void* item = form_.ComboBoxAccount->ItemObject(i);
        // Skipped before its kind is asked, as the '\0' of an empty entry would end the walk
        // below.
        if (!item)
            continue;
        const char kind = PairKind(item);
        // An account of another kind ends the walk without a change.
        if (kind != 'T' && kind != 'F' && kind != 'M' && kind != 'S')
            return -1;
        // The first suitable entry in the box's order wins. With kinds T, F, F and tag 2 the
        // result is 1; with T, X, F it is -1, since X ends the walk before F is reached.
        if (KindSuitsTab(kind, tag))
            return i;
    }
    return -1;
}

namespace {

// Shows the tabs of one account kind; false for a kind that trades on none.
bool ShowTabsOfKind(TOrderAlertForm& form, char kind, bool options)
{
    // Tabs are only switched on here, never off, so calls for several accounts add up: 'T' and
    // then 'F' leaves the tabs of both showing. Hiding what no longer fits is up to the caller.
    switch (kind) {
    case 'T':
        form.TabSheet1->SetTabVisible(true);
        form.TabSheet7->SetTabVisible(true);
        return true;
    case 'F':
        form.TabSheet2->SetTabVisible(true);
        // The options setting decides on TabSheet3 for this kind alone; 'M' shows it either way.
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

} // namespace

// This runs while Tabs is being built, before form_ is bound. The controls are therefore taken
// from the parameter, and form_ appears only inside callbacks that run later.
orderaccounts::TAccountTabLinks TAlertAccounts::AlertFormTabLinks(TOrderAlertForm& form)
{
    return {
        .Accounts = form.ComboBoxAccount,
        .Pages = form.PageControl1,
        .Remembered = rememberedTab_,
        .VisibleTabs = visibleTabs_,
        .BookKeep =
            [this] {
                // The link is fetched at each call, after EnsureBookKeep; the caller gets a bare
                // pointer and the form keeps the object.
                form_.EnsureBookKeep();
                return form_.BookKeepLink.get();
            },
        .ShowTabsOfKind =
            [this](char kind, bool) {
                // The flag passed in by the shared tabs is ignored; the configuration says whether
                // options may be ordered.
                form_.EnsureConfigCovers();
                return ShowTabsOfKind(form_, kind, form_.CfgCover->GetCanOrderOption());
            },
        .FitTabWidths =
            [this] {
                form_.EnsureConfigCovers();
                orderaccounts::FitTabWidths(form_.CfgCover.get(), form_.PageControl1, form_.ComboBoxAccount);
            },
        .SecuritiesTabsShown = [this] { form_.FHints->StockHints.RefreshStockHint(false); },
        .ShowPagePanel = [this] { form_.FTabPages->ShowPagePanel(); },
        .NotifyOwnerCaption =
            [this] { form_.FMessages->OwnerCaption.NotifyOwnerCaption(form_.PageControl1->ActivePageIndex()); },
        .BeforeTabChoice = {},
        .ChooseTab = [this](records::AccountPairRecord* pair, records::SymbolRecord* symbol,
                            char) { return TabOfSymbolOrKind(pair, symbol); },
        .TabChosen = {},
        .AccountForTab = [this](records::AccountPairRecord* selected,
                                TTabSheetes* sheet) { return AccountForSheet(selected, sheet); },
        .AdmitForeign = {},
        // The embedded window asks nothing here.
        .RefreshTabsShown = [this](std::int32_t) { return form_.ChildStatus == 4 || Tabs.ShowTabsOfAccountList(); },
        .TabsRefreshed =
            [this] {
                // The broadcast comes last, after the tab has been entered and its defaults and
                // widths are set.
                form_.FInput->TabEnter.PageControl1Enter(form_.PageControl1);
                form_.ApplyTabDefaults(true);
                form_.EnsureConfigCovers();
                orderaccounts::FitTabWidths(form_.CfgCover.get(), form_.PageControl1, form_.ComboBoxAccount);
                form_.BroadcastAccountSync(false);
            },
        .AccountChosen = [this] { ComboBoxAccountChange(form_.ComboBoxAccount); },
        .WalkGroups = {},
        .PageOfChoice = [](int tab) { return TAlertMessages::TabIndexForKind(tab); },
        .PageChanged = [this] { form_.FTabPages->PageControl1Change(form_.PageControl1); },
    };
}

void* TAlertAccounts::PairOfSearch(const std::string& text)
{
    // The account numbers are the order link's text; the typed text is compared in its code page.
    const std::string wanted = plat::Utf8ToCp950(text);
    auto* group = form_.ComboBoxGroup->ItemIndex() >= 0
        ? static_cast<records::AccountGroupRecord*>(form_.ComboBoxGroup->SelectedObject())
        : nullptr;
    // With no group chosen the id is empty, and the first pass then accepts only pairs whose own
    // group id is empty.
    const std::string groupId = group ? TAcctGroup(group).GetGroupId().bytes : std::string();
    // The text may stand anywhere in the number: "345" finds "1234567". An empty text matches
    // every account.
    const auto matches = [&](void* item) {
        return TAcctPair(static_cast<records::AccountPairRecord*>(item)).GetAccountNo().bytes.find(wanted) !=
            std::string::npos;
    };
    // A hit in the chosen group is returned at once, and the group box stays as it is.
    for (void* item : PairList)
        if (matches(item) && TAcctPair(static_cast<records::AccountPairRecord*>(item)).GetGroupId().bytes == groupId)
            return item;
    void* found = nullptr;
    // The second pass ignores groups and takes the first match in PairList's order.
    for (void* item : PairList)
        if (matches(item)) {
            found = item;
            break;
        }
    if (found) {
        const std::string id = TAcctPair(static_cast<records::AccountPairRecord*>(found)).GetGroupId().bytes;
        // The account box lists the chosen group's pairs only, so the group has to follow the hit
        // before the account can be selected there. If the group box does not list the hit's
        // group, the strip stays unchanged and the pair is returned all the same.
        for (int i = 0; i < form_.ComboBoxGroup->ItemCount(); ++i) {
            auto* record = static_cast<records::AccountGroupRecord*>(form_.ComboBoxGroup->ItemObject(i));
            if (record && TAcctGroup(record).GetGroupId().bytes == id) {
                form_.ComboBoxGroup->SetItemIndex(i);
                // This refills the account box and activates an account, broadcasts included,
                // before the hit is returned. It leaves the group box's entries and PairList
                // alone, so both the walk and the found pointer stay valid.
                ComboBoxGroupChange(form_.ComboBoxGroup);
                break;
            }
        }
    }
    return found;
}

} // namespace triggerpad
