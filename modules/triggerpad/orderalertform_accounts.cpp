// The alert-order form's account strip: the leader, group and account lists rebuilt top-down,
// the activated account (ComboBoxAccount's Tag and Hint), the product tab that fits it and the
// request's account selected when the form opens.
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QFontMetrics>

#include <string>

// Starts a top-down cascade: the group list is refilled here, ComboBoxGroupChange then refills the
// accounts, and its own last call activates the account. The handlers are called directly, so each
// level is rebuilt even when its selection ends up the same. The old text is read before Clear so
// that the choice can be found again.
void TOrderAlertForm::ComboBoxLeaderChange(TComponent*)
{
    EnsureConfigCovers();
    const std::string kept = ComboBoxGroup->Text();
    ComboBoxGroup->Clear();
    const bool showLoginGroup = !CfgCover || CfgCover->GetShowLoginGroup();
    for (void* item : GroupList) {
        const TAcctGroup group(static_cast<records::AccountGroupRecord*>(item));
        const std::string id = group.GetGroupId().bytes;
        // An empty id marks the login group, put at the top wherever it stands in GroupList, and
        // "-1" is left out. Ids "A", "", "-1", "B" give 登入帳號, A, B. Without a configuration cover
        // the login group is shown.
        if (id.empty()) {
            if (showLoginGroup)
                ComboBoxGroup->InsertItem(0, "登入帳號", item);
        } else if (id != "-1") {
            ComboBoxGroup->AddItem(plat::Cp950ToUtf8(id), item);
        }
    }
    ComboBoxGroup->SetEnabled(ComboBoxGroup->ItemCount() > 1);
    const int index = ComboBoxGroup->IndexOf(kept);
    ComboBoxGroup->SetItemIndex(index >= 0 ? index : 0);
    ComboBoxGroupChange(ComboBoxGroup);
}

void TOrderAlertForm::ComboBoxGroupChange(TComponent*)
{
    EnsureBookKeep();
    const std::string kept = ComboBoxAccount->Text();
    ComboBoxAccount->Clear();
    // A null record means no filter, so every pair is listed. The login group does filter: its
    // empty id matches only pairs whose group id is empty.
    auto* groupRecord = ComboBoxGroup->ItemIndex() >= 0
                            ? static_cast<records::AccountGroupRecord*>(ComboBoxGroup->SelectedObject())
                            : nullptr;
    const std::string groupId = groupRecord ? TAcctGroup(groupRecord).GetGroupId().bytes : std::string();
    for (void* item : PairList) {
        auto* pair = static_cast<records::AccountPairRecord*>(item);
        if (groupRecord && TAcctPair(pair).GetGroupId().bytes != groupId)
            continue;
        char text[BookKeepTextCapacity] = {};
        BookKeepLink->AccountPairFormatString(pair, text);
        ComboBoxAccount->AddItem(plat::Cp950ToUtf8(text), pair);
    }
    const int index = ComboBoxAccount->IndexOf(kept);
    if (index >= 0)
        ComboBoxAccount->SetItemIndex(index);
    else if (ComboBoxAccount->ItemCount() > 0)
        ComboBoxAccount->SetItemIndex(0);
    // Runs for an empty list too, so that the Tag and Hint of the account shown before are
    // cleared.
    ComboBoxAccountChange(ComboBoxAccount);
}

// The notices go out last, once the account's Tag and the active tab are settled.
void TOrderAlertForm::ComboBoxAccountChange(TComponent* sender)
{
    ComboBoxAccountChangeEx(sender);
    BroadcastAccountSync(false);
    BroadcastTabChange();
}

void TOrderAlertForm::ComboBoxAccountChangeEx(TComponent*)
{
    // When embedded, the shown tabs are settled first, because ActivateSelectedAccount tests
    // whether TabSheet3 is visible.
    if (ChildStatus == 4)
        ShowTabsOfAccount(nullptr, false, false);
    ApplyAccountChoice(nullptr, false);
    if (ComboBoxAccount->ItemIndex() >= 0 && ComboBoxAccount->ItemCount() > 0)
        FillStockTradeTypes();
}

void TOrderAlertForm::ApplyAccountChoice(records::SymbolRecord* orderSymbol, bool keepTab)
{
    if (!ActivateSelectedAccount(orderSymbol, keepTab)) {
        if (HintLabel)
            HintLabel->SetVisible(false);
        return;
    }
    ShowPagePanel(this);
    ApplyTabDefaults(true);
}

// False only when no account is selected; the caller then leaves panels and defaults alone. A pair
// without an order account still counts as activated, with a null account passed on for the
// authority text.
bool TOrderAlertForm::ActivateSelectedAccount(records::SymbolRecord* orderSymbol, bool keepTab)
{
    if (ComboBoxAccount->ItemIndex() < 0 || ComboBoxAccount->ItemCount() == 0) {
        ComboBoxAccount->SetHint(std::string());
        ComboBoxAccount->SetTag(0);
        return false;
    }
    EnsureBookKeep();
    EnsureConfigCovers();
    auto* pair = static_cast<records::AccountPairRecord*>(ComboBoxAccount->SelectedObject());
    records::AccountRecord* account = nullptr;
    if (pair && brokerlink::OrderAccount) {
        const TAcctPair acctPair(pair);
        records::AccountHeader header{};
        records::PutField(header.BranchCode, acctPair.GetBranchCode().bytes.c_str());
        records::PutField(header.AccountNo, acctPair.GetAccountNo().bytes.c_str());
        header.AccountType = acctPair.GetAccountType();
        account = brokerlink::OrderAccount(&header);
    }
    // The Tag holds the pair's pointer, not an index; SelectedPair reads it back.
    ComboBoxAccount->SetTag(reinterpret_cast<std::intptr_t>(pair));
    char authority[128] = {};
    BookKeepLink->AccountAuthorityString(account, authority);
    authority[sizeof authority - 1] = '\0';
    ComboBoxAccount->SetHint(plat::Cp950ToUtf8(authority));
    RememberedTab = static_cast<TTabSheetes*>(PageControl1->ActivePage());
    // One account change after a futures symbol keeps the futures tab.
    if (pair && TAcctPair(pair).GetAccountType() == 'F' && CfgCover->GetOptionFixed() && TabSheet3->TabVisible() &&
        !FuturesSymbolApplied && !keepTab)
        PageControl1->SetActivePage(TabSheet3);
    // Used up by this activation whether or not it held back the jump, so the next futures account
    // may move to TabSheet3 again.
    FuturesSymbolApplied = false;
    SelectTabForSymbol(pair, orderSymbol, true);
    return true;
}

// Picks the tab by the order symbol when there is one, else by the account type, and moves the
// active colour with it. A null pair changes nothing.
void TOrderAlertForm::SelectTabForSymbol(records::AccountPairRecord* pair, records::SymbolRecord* orderSymbol,
                                         bool remember)
{
    if (!pair)
        return;
    // Must precede the new mark: if the caller has just moved from TabSheet1 to TabSheet3, the
    // mark still names TabSheet1, and overwriting it first would lose the tab to repaint.
    if (RememberedTab && RememberedTab != PageControl1->ActivePage())
        RememberedTab->SetTabColor(clBtnFace);
    if (remember)
        RememberedTab = static_cast<TTabSheetes*>(PageControl1->ActivePage());
    const int active = PageControl1->ActivePageIndex();
    TTabSheetes* chosen = nullptr;
    if (orderSymbol) {
        // exc 12 with sexc 5 gives TabSheet2, and exc 7 gives TabSheet4. With exc 2 or 12, a sexc
        // not tested here leaves the tab as it is.
        const records::TSymbolKey& key = orderSymbol->Key;
        if (key.exc == 1) {
            chosen = TabSheet1;
        } else if (key.exc == 2 || key.exc == 12) {
            if (key.sexc == 2 || key.sexc == 5 || key.sexc == 6 || key.sexc == 7) {
                chosen = TabSheet2;
            } else if (key.sexc == 3) {
                chosen = TabSheet3;
                RadioButtonSimple->SetChecked(true);
            }
        } else {
            chosen = TabSheet4;
        }
    } else {
        // 'F' keeps the active tab, including a TabSheet3 just chosen by the caller. 'M' keeps
        // pages 0, 2 and 3; from page 1, for example, it goes to TabSheet1.
        switch (TAcctPair(pair).GetAccountType()) {
        case 'F':
            break;
        case 'S':
            chosen = TabSheet4;
            break;
        case 'M':
            if (active != 0 && active != 2 && active != 3)
                chosen = TabSheet1;
            break;
        default:
            chosen = TabSheet1;
            break;
        }
    }
    if (chosen)
        PageControl1->SetActivePage(chosen);
    if (auto* now = PageControl1->ActivePage())
        now->SetTabColor(ActiveTabColor);
    // Second pass, for the tab left by the switch just made.
    if (RememberedTab && RememberedTab != PageControl1->ActivePage())
        RememberedTab->SetTabColor(clBtnFace);
}

void TOrderAlertForm::RefreshAccountTabs()
{
    if (ComboBoxAccount->ItemIndex() < 0 || ComboBoxAccount->ItemCount() == 0) {
        ComboBoxAccount->SetHint(std::string());
        ComboBoxAccount->SetTag(0);
        return;
    }
    // An embedded form skips the call altogether; otherwise a false answer ends the refresh before
    // any default or notice.
    if (ChildStatus != 4 && !ShowTabsOfAccountList())
        return;
    VisibleTabs = orderpanels::VisibleTabCount(PageControl1);
    PageControl1Enter(PageControl1);
    ApplyTabDefaults(true);
    FitTabWidths();
    BroadcastAccountSync(false);
}

void TOrderAlertForm::FitTabWidths()
{
    EnsureConfigCovers();
    if (CfgCover->GetTradePadUIStyle() != 1)
        return;
    const QFontMetrics metrics(PageControl1->font());
    const int pad = metrics.horizontalAdvance(QStringLiteral("00"));
    int sum = 0;
    int last = 0;
    for (int i = 0; i < PageControl1->PageCount(); ++i) {
        TCustomTabSheetes* page = PageControl1->Pages(i);
        if (!page->TabVisible())
            continue;
        last = metrics.horizontalAdvance(QString::fromStdString(page->Caption())) + pad;
        sum += last;
    }
    // A strip without a visible tab keeps its width.
    if (sum == 0)
        return;
    // The last visible tab's width is added once more as spare room: tabs of 54 and 64 pixels give
    // 118 + 64 = 182. Resizing comes first, since the account combo is placed at the strip's new
    // right edge.
    PageControl1->resize(sum + last, PageControl1->height());
    ComboBoxAccount->move(PageControl1->x() + PageControl1->width(), ComboBoxAccount->y());
}

// Finds the first account valid for the market without selecting it; index is left untouched when
// none fits.
bool TOrderAlertForm::FindAccountForExchange(std::int16_t market, int& index)
{
    EnsureBookKeep();
    for (int i = 0; i < ComboBoxAccount->ItemCount(); ++i) {
        auto* pair = static_cast<records::AccountPairRecord*>(ComboBoxAccount->ItemObject(i));
        if (pair && BookKeepLink->bCheckAcctPairValid(pair, market) == 1) {
            index = i;
            return true;
        }
    }
    return false;
}

void TOrderAlertForm::SelectRequestAccount()
{
    auto* pair = brokerlink::OrderAcctPair ? brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&Header)) : nullptr;
    // Item 0 is the fallback when the header's pair is unknown or not in the current list.
    int index = 0;
    for (int i = 0; pair && i < ComboBoxAccount->ItemCount(); ++i)
        if (ComboBoxAccount->ItemObject(i) == pair)
            index = i;
    if (ComboBoxAccount->ItemCount() > 0)
        ComboBoxAccount->SetItemIndex(index);
    ComboBoxAccountChange(ComboBoxAccount);
}
