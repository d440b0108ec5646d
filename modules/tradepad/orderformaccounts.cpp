// Account selection: the account combo's change (the account applied, its reports asked for once,
// the product tab that suits the account or a symbol, marked in grey), the tabs after the account
// lists were reloaded and the tab strip's width in UI style 1; the log-in user, group and account
// combos of the account panel, the account search, the colour of the active tab with the account
// that suits it, the refresh button, the single-account dialog and the account chosen by the
// hosting window.
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/coderow.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/accounttabs.h"
#include "modules/tradepad/shared/orderaccounts.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/formsingleacct.h"
#include "common/orders/favoraccount.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/debugoutput.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"
#include "modules/tradepad/shared/optiontab.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <string>

namespace {

// The favourites group: its entry's object is this text itself, recognised by its address.
const char FavouritesGroup[] = "常用帳號";

// ComboBox3Change must test for this pointer before it casts an entry's object to a group record,
// because the marker points to text and not to a record. The const_cast only suits the combo's
// void* objects.
void* FavouritesMarker()
{
    return const_cast<char*>(FavouritesGroup);
}

// Takes spaces and tabs off both ends and leaves those inside: " 12 34 " becomes "12 34", and a
// text of blanks alone becomes empty.
std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

using orderaccounts::OrderAccountOfPair;

// Applies the account first and tells the others afterwards, so that the broadcasts, the stock tab
// and the scale order bar work with the new account and tab. ComboBox3Change also calls this
// itself once it has refilled the account list.
void TOrderFormAccounts::ComboBox1Change(TComponent* sender)
{
    ComboBox1ChangeEx(sender);
    // For those who follow the trace: the account and the tab it took the form to.
    if (plat::DebugOutputEnabled()) {
        const TCustomTabSheetes* page = form_.PageControl1->ActivePage();
        ::OutputDebugString(("[TTAccountForm] account " + form_.ComboBox1->Text() + " on the tab " +
                             (page ? TrimBlanks(page->Caption()) : std::string()))
                                .c_str());
    }
    form_.FSync->BroadcastOrderData(false);
    form_.FSync->BroadcastOrderState();
    form_.FStockTab->ComboBox002ChangeEx(form_.PanelStock);
    form_.FScaleOrderBar->ScaleAccountChanged();
}

// Runs in a fixed order: note the active tab, show the tabs that belong to the account
// (ChildStatus 4 only), apply the account, then ask for its reports and fill the stock trade
// types.
void TOrderFormAccounts::ComboBox1ChangeEx(TComponent*)
{
    // Taken before tabs are shown or hidden below, so that it holds the page that was active when
    // the change began. ApplySelectedAccount moves it on when a futures account starts on the
    // options tab.
    FAccountTabIndex = form_.PageControl1->ActivePageIndex();
    if (form_.ChildStatus == 4) {
        if (form_.CfgCover->GetShowExchTabByAcctList())
            Tabs.ShowTabsOfAccountList();
        else
            Tabs.ShowTabsOfAccount(nullptr, true, false);
    }
    AccountChanged(nullptr, false);
    FStarAccount = false;
    auto* pair = form_.ComboBox1->ItemIndex() >= 0
        ? static_cast<records::AccountPairRecord*>(form_.ComboBox1->SelectedObject())
        : nullptr;
    if (pair) {
        records::AccountRecord* account = OrderAccountOfPair(pair);
        // The reports are asked for once an account: choosing it again changes nothing more.
        if (account && account == FReportAccount)
            return;
        if (account) {
            const TOrderAcct wrapper(account);
            FStarAccount = wrapper.HasStarMark();
            if (wrapper.NeedsReportRequest() && brokerlink::RequestReport) {
                brokerlink::RequestReport(account, false);
                // Remembered only when a request has really gone out. An account that needs no
                // report, or one chosen while RequestReport is not set, is therefore looked at
                // again the next time it is chosen.
                FReportAccount = account;
            }
        }
    }
    // Also reached with a null pair, when the combo has no chosen row.
    form_.FStockTab->FillStockTradeTypes(pair);
}

// Without a chosen account only the risk label is hidden, and the panel and its defaults stay as
// they are. Otherwise the panel is shown after the account is applied, since that step may have
// changed the active tab.
void TOrderFormAccounts::AccountChanged(records::SymbolRecord* symbol, bool quiet)
{
    if (!ApplySelectedAccount(symbol, quiet, 0)) {
        if (form_.RiskLabel)
            form_.RiskLabel->SetVisible(false);
        return;
    }
    form_.ShowPagePanel();
    form_.ApplyPanelDefaults(true);
}

// Answers false only when no account row is chosen; true does not promise that a tab was found for
// the account. The combo's Tag carries the applied pair as a pointer, with 0 for none, and the
// other overload and BtnRefreshClick rely on it. A letter of 0 means that no letter decides the
// tab.
bool TOrderFormAccounts::ApplySelectedAccount(records::SymbolRecord* symbol, bool quiet, char letter)
{
    if (form_.ComboBox1->ItemCount() == 0 || form_.ComboBox1->ItemIndex() < 0) {
        form_.ComboBox1->SetHint(std::string());
        form_.ComboBox1->SetTag(0);
        return false;
    }
    auto* pair = static_cast<records::AccountPairRecord*>(form_.ComboBox1->SelectedObject());
    records::AccountRecord* account = OrderAccountOfPair(pair);
    form_.ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(pair));
    form_.EnsureBookKeep();
    // Zeroed first, so the hint comes out empty if the link writes nothing into it.
    char text[256] = {};
    form_.BookKeepLink->AccountAuthorityString(account, text);
    form_.ComboBox1->SetHint(plat::Cp950ToUtf8(text));
    // The order data store hears of the current account.
    form_.FSync->PostAccountNotice();
    // The page from before any switch. It is kept as PreviousSheet and compared at the end to see
    // whether the tab really changed.
    auto* remembered = dynamic_cast<TTabSheetes*>(form_.PageControl1->ActivePage());
    form_.PreviousSheet = remembered;
    // A futures account may start on the options tab, unless a symbol is being applied or a
    // futures symbol was just filled in. The tab choice below starts from the account change's
    // tab, so the options tab becomes that starting point too.
    if (pair && TAcctPair(pair).GetAccountType() == 'F' && form_.CfgCover->GetOptionFixed() &&
        form_.TabSheet3->TabVisible() && !FFutureSymbolApplied && !quiet) {
        form_.PageControl1->SetActivePage(form_.TabSheet3);
        FAccountTabIndex = form_.PageControl1->ActivePageIndex();
    }
    // The mark holds off the jump to the options tab for one account change only. Left set, it
    // would also hold it off for the next futures account chosen by hand.
    FFutureSymbolApplied = false;
    Tabs.SelectTabForSymbol(pair, symbol, true, letter);
    // The side buttons are placed again only when the page differs from the remembered one.
    if (form_.PageControl1->ActivePage() != remembered)
        form_.PlaceSideButtons();
    return true;
}

// The letter decides before the symbol, and the symbol before the account; pair is read only when
// there is neither. An unknown letter does not fall back to the symbol but ends with no tab. The
// numbers are the pages' Tags, not their positions. The result is null when nothing suits or the
// page is hidden.
TTabSheetes* TOrderFormAccounts::TabForAccountOrSymbol(records::AccountPairRecord* pair, records::SymbolRecord* symbol,
                                                       char letter)
{
    const int current = form_.ActivePageNumber();
    // Stays on the current tab if the account can use it, else takes the given one. For type 'M',
    // tab 3 is kept, while from tab 4 the form goes to tab 0.
    const auto keepOr = [current](std::initializer_list<int> kept, int otherwise) {
        for (int tab : kept)
            if (tab == current)
                return current;
        return otherwise;
    };
    int tab = -1;
    if (letter) {
        switch (letter) {
        case 'C':
        case 'F':
            tab = 0;
            break;
        case 'D':
        case 'L':
            tab = 6;
            break;
        case 'E':
            tab = 1;
            break;
        case 'T':
            tab = 2;
            break;
        case 'O':
            tab = 3;
            break;
        case 'S':
            tab = 4;
            break;
        default:
            break;
        }
    } else if (symbol) {
        // Kind 3 on exchanges 2 and 12 leads to tab 3 only while this button is checked. Otherwise
        // tab stays -1 and the method returns null.
        const bool simple = form_.RadioButtonSimple->Checked();
        // Exchanges other than 1, 2 and 12 are told apart by the strike alone: a symbol without a
        // strike text goes to tab 4, one with it to tab 5.
        const std::uint16_t exchange = symbol->Key.exc;
        const std::uint16_t kind = symbol->Key.sexc;
        if (exchange == 1)
            tab = kind == 4 ? 1 : 0;
        else if (exchange == 2)
            tab = kind == 2 || kind == 5 || kind == 6 || kind == 7 ? 2 : kind == 3 && simple ? 3 : -1;
        else if (exchange == 12)
            tab = kind == 3 ? (simple ? 3 : -1) : 2;
        else
            tab = TOrdSym(symbol).GetStrikeText().bytes.empty() ? 4 : 5;
    } else {
        switch (TAcctPair(pair).GetAccountType()) {
        case 'F':
            tab = keepOr({2, 3}, 2);
            break;
        case 'M':
            tab = keepOr({0, 2, 3, 6}, 0);
            break;
        case 'S':
            tab = 4;
            break;
        case 'T':
            tab = keepOr({0, 6}, 0);
            break;
        default:
            tab = 0;
            break;
        }
    }
    // A tab the form does not show is never made active.
    if (tab >= 0)
        for (int i = 0; i < form_.PageControl1->PageCount(); ++i)
            if (form_.PageControl1->Pages(i)->Tag() == tab && form_.PageControl1->Pages(i)->TabVisible())
                return dynamic_cast<TTabSheetes*>(form_.PageControl1->Pages(i));
    // Reached for tab -1 as well as for a tab whose page is missing or hidden.
    return nullptr;
}

// With ChildStatus 4, mode 1 passes on the result of showing the account's own tabs. Other modes
// answer true, even when the setting is off and no tab was touched. With any other ChildStatus the
// mode is ignored and the whole account list decides.
bool TOrderFormAccounts::ShowRefreshedTabs(std::int32_t mode)
{
    if (form_.ChildStatus == 4) {
        if (mode == 1)
            return Tabs.ShowTabsOfAccount(nullptr, true, true);
        if (form_.CfgCover->GetShowExchTabByAcctList())
            Tabs.ShowTabsOfAccountList();
        return true;
    }
    return Tabs.ShowTabsOfAccountList();
}

void TOrderFormAccounts::FitTabWidths()
{
    // The namespace must be written out: inside the class the plain name finds this method itself
    // and not the shared function.
    orderaccounts::FitTabWidths(form_.CfgCover.get(), form_.PageControl1, form_.ComboBox1);
}

// Chooses no account, unlike the overload with three arguments. It refreshes the tabs and then
// reads the Tag which that overload left on the combo.
void TOrderFormAccounts::ApplySelectedAccount(bool flag)
{
    Tabs.RefreshAccountTabs(flag ? 1 : 0);
    // The product panels take input once an account is chosen.
    const bool chosen = form_.ComboBox1->Tag() != 0;
    for (TPanel* panel :
         {form_.Panel4, form_.PanelStock, form_.PanelNtcStk, form_.PanelFutureA, form_.PanelFutureB, form_.PanelOption,
          form_.PanelOptComplex, form_.PanelIntFut, form_.pnlINTOPT, form_.pnlINTOPTComplex})
        panel->SetEnabled(chosen);
}

// Starts a chain: the log-in user fills the groups, the chosen group fills the accounts in
// ComboBox3Change, and the chosen account is applied in ComboBox1Change. If no group is listed the
// chain stops here and the account combo keeps its rows.
void TOrderFormAccounts::ComboBox2Change(TComponent*)
{
    form_.EnsureBookKeep();
    // Cleared before the look-up, so that no pointer or hint of the former user remains when the
    // chosen row has no object.
    form_.ComboBox2->SetTag(0);
    form_.ComboBox2->SetHint(std::string());
    if (auto* leader = static_cast<records::AccountRecord*>(form_.ComboBox2->SelectedObject())) {
        form_.ComboBox2->SetTag(reinterpret_cast<std::intptr_t>(leader));
        char text[128] = {};
        form_.BookKeepLink->AccountAuthorityString(leader, text);
        form_.ComboBox2->SetHint(plat::Cp950ToUtf8(text));
        // Both are needed: the user's right to order for other accounts and the setting that
        // allows it.
        form_.Button99->SetVisible(form_.BookKeepLink->CanOrderOtherAccount(leader) &&
                                   form_.CfgCover->GetCanOrderOtherAccount());
    }

    form_.ComboBox3->Clear();
    // Several groups may have an empty id; this keeps the favourites entry from being added once
    // for each of them.
    bool favourites = false;
    for (void* item : AccountGroups) {
        auto* group = static_cast<records::AccountGroupRecord*>(item);
        // The id decides the place as well as the text. Groups with the ids "", "-1" and "A", met
        // in that order with the log-in group and filled favourites shown, are listed as "-1",
        // log-in group, favourites, "A", because the first two kinds are inserted at the top and
        // the rest appended.
        const std::string id = TAcctGroup(group).GetGroupId().bytes;
        if (id.empty()) {
            // The log-in user's own group; a lone group is listed whatever the setting.
            if (form_.CfgCover->GetShowLoginGroup() || AccountGroups.size() == 1)
                form_.ComboBox3->InsertItem(0, form_.LanguageText(3624), group);
            // Does not depend on ShowLoginGroup: the favourites may be listed while the log-in
            // user's own group is left out.
            if (form_.CfgCover->GetEnableFavorGroup() && FavorAccounts) {
                FavorAccounts->Load();
                if (FavorAccounts->GetCount() > 0 && !favourites) {
                    form_.ComboBox3->AddItem(FavouritesGroup, FavouritesMarker());
                    favourites = true;
                }
            }
        } else if (id == "-1") {
            form_.ComboBox3->InsertItem(0, form_.LanguageText(3574), group);
        } else {
            form_.ComboBox3->AddItem(plat::Cp950ToUtf8(id), group);
        }
    }
    if (form_.ComboBox3->ItemCount() == 0)
        return;
    int chosen = 0;
    // With this setting the favourites entry comes first, then the group "999999", then the top
    // row. IndexOf answers below zero for an entry that is absent. Without the setting the top row
    // is taken.
    if (form_.CfgCover->GetB2BNoSwitchAcct()) {
        const int favouritesEntry = form_.ComboBox3->IndexOfObject(FavouritesMarker());
        const int b2b = form_.ComboBox3->IndexOf("999999");
        chosen = favouritesEntry >= 0 ? favouritesEntry : b2b >= 0 ? b2b : 0;
    }
    form_.ComboBox3->SetItemIndex(chosen);
    ComboBox3Change(form_.ComboBox3);
}

// Refills the account combo from the chosen group, keeps the row position as far as it can, fits
// the account panel to the result and then applies the selected account. With no group chosen the
// list stays empty.
void TOrderFormAccounts::ComboBox3Change(TComponent*)
{
    form_.EnsureBookKeep();
    // Read before the list is cleared; no selection counts as row 0.
    const int position = std::max(form_.ComboBox1->ItemIndex(), 0);
    form_.ComboBox1->Clear();
    char text[BookKeepTextCapacity];
    void* selected = form_.ComboBox3->ItemIndex() >= 0 ? form_.ComboBox3->SelectedObject() : nullptr;
    if (selected == FavouritesMarker()) {
        for (int i = 0; FavorAccounts && i < FavorAccounts->GetCount(); ++i) {
            const TFavorAccountItem* favourite = FavorAccounts->GetItem(i);
            if (!favourite || !favourite->Account)
                continue;
            const TOrderAcct account(favourite->Account);
            const records::AccountHeader& key = account.GetAccountKey();
            // A favourite holds an account, but the combo's objects must be pairs, so the pair is
            // looked up by the account's key record passed as raw bytes. While OrderAcctPair is
            // not set, no favourite is listed.
            records::AccountPairRecord* pair =
                brokerlink::OrderAcctPair ? brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&key)) : nullptr;
            if (!pair)
                continue;
            // Emptied for each account, so that the text of the one before cannot show up again if
            // the link writes nothing.
            text[0] = 0;
            form_.BookKeepLink->AccountPairFormatString(pair, text);
            form_.ComboBox1->AddItem(plat::Cp950ToUtf8(text), pair);
        }
    } else if (selected) {
        // Must come before the loop, which lists the pairs in the order they have in AccountPairs.
        if (form_.CfgCover->GetAccountSortingType() == 2)
            orderaccounts::SortBySetAccount(*form_.BookKeepLink, AccountPairs);
        const std::string id = TAcctGroup(static_cast<records::AccountGroupRecord*>(selected)).GetGroupId().bytes;
        for (void* item : AccountPairs) {
            auto* pair = static_cast<records::AccountPairRecord*>(item);
            // Compared by id and not by record, so the log-in user's group, whose id is empty,
            // lists the pairs that have an empty group id.
            if (TAcctPair(pair).GetGroupId().bytes != id)
                continue;
            text[0] = 0;
            form_.BookKeepLink->AccountPairFormatString(pair, text);
            form_.ComboBox1->AddItem(TrimBlanks(plat::Cp950ToUtf8(text)), pair);
        }
    }
    // Holds the row within the new list: from position 4 in a group of three accounts, row 2 is
    // selected.
    if (form_.ComboBox1->ItemCount() > 0)
        form_.ComboBox1->SetItemIndex(std::min(position, form_.ComboBox1->ItemCount() - 1));
    if (plat::DebugOutputEnabled()) {
        std::string line = "[TTAccountForm] group " + form_.ComboBox3->Text() + " of " +
            std::to_string(form_.ComboBox3->ItemCount()) + ", accounts:";
        for (int i = 0; i < form_.ComboBox1->ItemCount(); ++i)
            line += " " + form_.ComboBox1->ItemText(i);
        ::OutputDebugString(line.c_str());
    }

    // The account panel: wanted with log-in users, or for an account that may order for others.
    bool wanted = form_.ComboBox2->ItemCount() > 0;
    // Asked after the refill, because it concerns the account selected now. Button99 is set here
    // only when no log-in users are listed; with users, ComboBox2Change sets it.
    if (!wanted && form_.ComboBox1->ItemCount() > 0) {
        records::AccountRecord* account =
            OrderAccountOfPair(static_cast<records::AccountPairRecord*>(form_.ComboBox1->SelectedObject()));
        wanted = account && form_.BookKeepLink->CanOrderOtherAccount(account);
        form_.Button99->SetVisible(wanted && form_.CfgCover->GetCanOrderOtherAccount());
    }
    const bool shown = form_.ChildStatus == 4 && (wanted || form_.Button99->Visible());
    // The window's height changes only when the panel's visibility does. Without this test each
    // group change would add or take off the height again. With a panel 30 high, a window of 400
    // goes to 430 and later back to 400.
    if (shown != form_.PanelAccount->Visible()) {
        form_.PanelAccount->SetVisible(shown);
        form_.Window->SetHeight(form_.Window->Height() +
                                (shown ? form_.PanelAccount->Height() : -form_.PanelAccount->Height()));
    }
    // Comes last, since it applies the row selected above.
    if (form_.ComboBox1->ItemCount() > 0)
        ComboBox1Change(form_.ComboBox1);
}

// Finds an account by part of its number and brings its group into the group combo. That refills
// the account combo and applies the row at the old position, which need not be the found pair; the
// pair is only returned, not selected here. Null means no match or a hidden account.
void* TOrderFormAccounts::FindSearchedPair(const std::string& typed)
{
    const std::string wanted = TrimBlanks(typed);
    std::vector<records::AccountPairRecord*> matches;
    // An empty text is contained in every number and would match all accounts.
    if (!wanted.empty())
        for (void* item : AccountPairs) {
            auto* pair = static_cast<records::AccountPairRecord*>(item);
            if (plat::Cp950ToUtf8(TAcctPair(pair).GetAccountNo().bytes).find(wanted) != std::string::npos)
                matches.push_back(pair);
        }
    records::AccountPairRecord* taken = nullptr;
    if (matches.size() == 1) {
        taken = matches.front();
    } else if (!matches.empty()) {
        // Of several, the first whose kind trades on the active tab.
        const char* kinds = nullptr;
        switch (form_.ActivePageNumber()) {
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
        // Stays the answer if no match has a fitting kind or the active tab names none. With tab 2
        // active and matches of types 'T' and 'F', the loop replaces the first by the 'F' account.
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
        records::AccountRecord* account = OrderAccountOfPair(taken);
        if (!account || !TOrderAcct(account).IsVisible())
            taken = nullptr;
    }
    if (!taken)
        return nullptr;
    const std::string group = TAcctPair(taken).GetGroupId().bytes;
    for (void* item : AccountGroups) {
        if (TAcctGroup(static_cast<records::AccountGroupRecord*>(item)).GetGroupId().bytes != group)
            continue;
        // The group may be absent from the combo, as the log-in user's group is when its setting
        // is off; both combos then stay as they are and the pair is still returned.
        const int entry = form_.ComboBox3->IndexOfObject(item);
        if (entry >= 0) {
            form_.ComboBox3->SetItemIndex(entry);
            ComboBox3Change(form_.ComboBox3);
        }
        break;
    }
    return taken;
}

// Offline the user gets a message box. With ChildStatus 4 the request goes to the owner window,
// and otherwise the report is asked for here.
void TOrderFormAccounts::BtnRefreshClick(TComponent*)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        form_.ShowOrderBox(form_.LanguageText(30207), form_.LanguageText(31170), MB_OK, false);
        return;
    }
    // Inside the full order container the container's report page refreshes itself.
    if (form_.ChildStatus == 4) {
        // When the owner is not a form nothing is sent, and the method still ends without a
        // request of its own.
        if (auto* owner = dynamic_cast<TForm*>(form_.Window->Owner()))
            ::SendMessage(owner->Handle(), WM_ORDERFORMREFRESHREPORT, 0, 0);
        return;
    }
    // Uses the pair in the Tag, which is the account last applied. Neither FReportAccount nor
    // NeedsReportRequest is looked at, so each click sends a request.
    if (records::AccountRecord* account =
            OrderAccountOfPair(reinterpret_cast<records::AccountPairRecord*>(form_.ComboBox1->Tag())))
        if (brokerlink::RequestReport)
            brokerlink::RequestReport(account, true);
}

void TOrderFormAccounts::Button99Click(TComponent*)
{
    // A dialog that already exists is shown again with the input, result handler and position it
    // has; these are set only when one is created.
    TFormSingleAcct* dialog = FormSingleAcct;
    if (!dialog) {
        // One dialog a process; it frees itself when it closes.
        dialog = CreateForm<TFormSingleAcct>(form_.Window);
        dialog->OnResult = [this](TFormSingleAcct* sender, int result) { SingleAccountDone(sender, result); };
        dialog->InitInput(false, std::string());
        const QWidget* parent = form_.Window->parentWidget() ? form_.Window->parentWidget()->window() : nullptr;
        // Centres on the screen that holds the parent's window, or on the primary one without a
        // parent. The area's own left and top count on a second screen: left 1920, width 1920 and
        // a dialog 400 wide give 1920 + 760 = 2680.
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            dialog->SetLeft(area.left() + (area.width() - dialog->Width()) / 2);
            dialog->SetTop(area.top() + (area.height() - dialog->Height()) / 2);
        }
    }
    dialog->SetFormStyle(fsStayOnTop);
    dialog->ShowModal();
}

// Receives the dialog's result through OnResult. Results other than these two change nothing and
// only hand the focus back.
void TOrderFormAccounts::SingleAccountDone(TFormSingleAcct*, int result)
{
    if (result == TFormSingleAcct::ResultAdded) {
        // Raised just for the reload, so that code running inside it can tell this reload from
        // others.
        SingleAcctApplying = true;
        ReloadAccountLists();
        SingleAcctApplying = false;
        form_.LoadColors();
    } else if (result == TFormSingleAcct::ResultNotAdded) {
        form_.ShowOrderBox(form_.LanguageText(30407), form_.LanguageText(30721), MB_OK, false);
    }
    // A hidden window is not given the focus.
    if (form_.Window->Visible())
        form_.Window->setFocus(Qt::OtherFocusReason);
}
