/*
 * Keeps an account box and a strip of product tabs in step, in both directions. From account to
 * tabs, the strip is cleared, the tabs of the account's kind are shown, and one is chosen and
 * marked. From tab to account, the sheet is marked, an entry that suits it is selected, and the
 * box's Tag and Hint follow. Both directions share the window's Remembered tab, the one whose grey
 * mark is taken back when another tab is marked.
 */
#include "modules/tradepad/shared/accounttabs.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderacct.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

#include <string>

namespace orderaccounts {

namespace {

// The tab chosen for the account or the symbol stays marked in this grey while another is active.
constexpr TColor kMarkedTabColor = 0x8C8C8C; // red, green and blue 140

bool ForeignMarket(std::int32_t market)
{
    // Numbers up to 2, zero and negatives included, and 12 are not foreign, while 3, 11 and 13
    // are.
    return market > 2 && market != 12;
}

} // namespace

char PairKind(const void* pair)
{
    // The '\0' for a missing pair matches none of the letters tested here ('T', 'F', 'M').
    return pair ? TAcctPair(static_cast<records::AccountPairRecord*>(const_cast<void*>(pair))).GetAccountType() : '\0';
}

records::AccountRecord* OrderAccountOfPair(records::AccountPairRecord* pair)
{
    // OrderAccount is a bound function that may be null, so an unbound link gives the same null as
    // a missing pair.
    if (!pair || !brokerlink::OrderAccount)
        return nullptr;
    const TAcctPair wrapper(pair);
    return brokerlink::OrderAccount(&wrapper.GetAccountKey());
}

TAccountTabs::TAccountTabs(TAccountTabLinks links, TAccountTabStyle style) : links_(std::move(links)), style_(style) { }

void TAccountTabs::HideTabs(bool list)
{
    // ListKeepsTab points at the window's own pointer, so the sheet is read at each call. A null
    // result matches no sheet and nothing is spared.
    TTabSheetes* kept = list && style_.ListKeepsTab ? *style_.ListKeepsTab : nullptr;
    TPageControles* pages = links_.Pages;
    for (int i = 0; i < pages->PageCount(); ++i) {
        TCustomTabSheetes* sheet = pages->Pages(i);
        if (sheet == kept)
            continue;
        sheet->SetTabVisible(false);
        // The colour is reset with the visibility, so a tab shown again later does not come back
        // with an old grey mark.
        sheet->SetTabColor(clBtnFace);
    }
}

bool TAccountTabs::ShowTabsOfAccount(records::SymbolRecord* symbol, bool notify, bool select)
{
    TComboBox* accounts = links_.Accounts;
    if (accounts->ItemIndex() < 0 || !accounts->SelectedObject())
        return false;
    // The strip is cleared before the kind is asked, so a kind without tabs returns false with the
    // former tabs already gone.
    HideTabs(false);
    const char kind = PairKind(accounts->SelectedObject());
    if (!links_.ShowTabsOfKind(kind, false))
        return false;
    links_.FitTabWidths();
    if (accounts->ItemCount() == 0)
        return false;
    auto* pair = static_cast<records::AccountPairRecord*>(
        accounts->ItemObject(accounts->ItemIndex() >= 0 ? accounts->ItemIndex() : 0));
    if (kind == 'T')
        links_.SecuritiesTabsShown();
    if (select) {
        SelectTabForSymbol(pair, symbol, style_.RememberShownTab);
        links_.ShowPagePanel();
    }
    if (notify)
        links_.NotifyOwnerCaption();
    return true;
}

bool TAccountTabs::ShowTabsOfAccountList()
{
    TComboBox* accounts = links_.Accounts;
    if (accounts->ItemIndex() < 0 || !accounts->SelectedObject())
        return false;
    HideTabs(true);
    // Tabs add up over the entries: a box with an 'F' and a 'T' pair asks for both sets. Entries
    // without a pair are passed over, and the first kind refused ends the walk with the tabs shown
    // so far.
    for (int i = 0; i < accounts->ItemCount(); ++i) {
        void* object = accounts->ItemObject(i);
        if (object && !links_.ShowTabsOfKind(PairKind(object), true))
            return false;
    }
    auto* pair = static_cast<records::AccountPairRecord*>(
        accounts->ItemObject(accounts->ItemIndex() >= 0 ? accounts->ItemIndex() : 0));
    SelectTabForSymbol(pair, nullptr, style_.RememberShownTab);
    links_.ShowPagePanel();
    return true;
}

void TAccountTabs::SelectTabForSymbol(records::AccountPairRecord* pair, records::SymbolRecord* symbol, bool remember,
                                      char letter)
{
    if (!pair)
        return;
    if (links_.BeforeTabChoice)
        links_.BeforeTabChoice();
    TPageControles* pages = links_.Pages;
    // A reference to the window's pointer, so writing it here changes what the next call unpaints.
    TTabSheetes*& remembered = links_.Remembered;
    auto* active = dynamic_cast<TTabSheetes*>(pages->ActivePage());
    if (remembered && remembered != active)
        remembered->SetTabColor(clBtnFace);
    // Stored before the page changes, while the active page is still the one being left. With B
    // active and C chosen, B is stored here, C is painted below and the last test unpaints B.
    if (remember)
        remembered = active;
    if (TTabSheetes* chosen = links_.ChooseTab(pair, symbol, letter))
        pages->SetActivePage(chosen);
    if (links_.TabChosen)
        links_.TabChosen();
    // Read again because the choice above may have moved the page, and the mark belongs to the
    // page that is active now.
    active = dynamic_cast<TTabSheetes*>(pages->ActivePage());
    if (active)
        active->SetTabColor(kMarkedTabColor);
    if (remembered && remembered != active)
        remembered->SetTabColor(clBtnFace);
}

void TAccountTabs::ActivateAccountTab(TTabSheetes* sheet)
{
    TComboBox* accounts = links_.Accounts;
    if (!sheet || accounts->ItemCount() == 0 || accounts->ItemIndex() < 0)
        return;
    // The mark comes before the account lookup, so the sheet stays marked even when no entry suits
    // it and the selection is kept.
    sheet->SetTabColor(kMarkedTabColor);
    // The tab that was left goes back to the plain face.
    if (links_.Remembered && links_.Remembered != sheet)
        links_.Remembered->SetTabColor(clBtnFace);
    const int entry = links_.AccountForTab(static_cast<records::AccountPairRecord*>(accounts->SelectedObject()), sheet);
    if (entry < 0)
        return;
    accounts->SetItemIndex(entry);
    ShowSelectedAccount();
}

void TAccountTabs::ActivateAccountTab()
{
    ActivateAccountTab(dynamic_cast<TTabSheetes*>(links_.Pages->ActivePage()));
}

// Without a pair the Tag becomes 0. Without an account or an order data store the text stays
// zeroed, which gives an empty Hint.
void TAccountTabs::ShowSelectedAccount()
{
    TComboBox* accounts = links_.Accounts;
    auto* pair = static_cast<records::AccountPairRecord*>(accounts->SelectedObject());
    accounts->SetTag(reinterpret_cast<std::intptr_t>(pair));
    char text[256] = {};
    if (records::AccountRecord* account = OrderAccountOfPair(pair))
        if (TBookKeepInterface* bookKeep = links_.BookKeep())
            bookKeep->AccountAuthorityString(account, text);
    // Ends the text inside the buffer even if all 256 bytes were filled.
    text[sizeof text - 1] = '\0';
    accounts->SetHint(plat::Cp950ToUtf8(text));
}

// Takes the first entry that suits. When the foreign walk is not admitted, a miss leaves index
// untouched; when that walk runs and finds nothing, index becomes -1.
bool TAccountTabs::FindAccountForExchange(std::int16_t market, int& index)
{
    TComboBox* accounts = links_.Accounts;
    TBookKeepInterface* bookKeep = links_.BookKeep();
    for (int i = 0; bookKeep && i < accounts->ItemCount(); ++i) {
        auto* pair = static_cast<records::AccountPairRecord*>(accounts->ItemObject(i));
        const std::int32_t answer = pair ? bookKeep->bCheckAcctPairValid(pair, market) : 0;
        // An answer of 2 suits a window that takes any answer but 0 and fails one that insists on
        // 1.
        if (style_.SuitsOnlyAtOne ? answer == 1 : answer != 0) {
            index = i;
            return true;
        }
    }
    if (!links_.AdmitForeign || !links_.AdmitForeign() || !ForeignMarket(market))
        return false;
    // Foreign markets admitted for every futures or mixed account.
    for (int i = 0; i < accounts->ItemCount(); ++i) {
        const char kind = PairKind(accounts->ItemObject(i));
        if (kind == 'F' || kind == 'M') {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

void TAccountTabs::RefreshAccountTabs(std::int32_t mode)
{
    TComboBox* accounts = links_.Accounts;
    if (accounts->ItemCount() == 0 || accounts->ItemIndex() < 0) {
        // Without a selection the Tag and Hint of the former account are dropped, and the visible
        // count stays as it was.
        accounts->SetHint(std::string());
        accounts->SetTag(0);
        return;
    }
    if (!links_.RefreshTabsShown(mode))
        return;
    links_.VisibleTabs = 0;
    for (int i = 0; i < links_.Pages->PageCount(); ++i)
        links_.VisibleTabs += links_.Pages->Pages(i)->TabVisible() ? 1 : 0;
    links_.TabsRefreshed();
}

void TAccountTabs::SelectAccountFromMessage(const TOrderFormAccountChoice* choice)
{
    if (!choice)
        return;
    // Only a pair the window lists: the record comes from another window.
    const auto select = [this, choice] {
        // The pair is looked up by its address and not read here, since the record may belong to
        // another window.
        const int entry = choice->Pair ? links_.Accounts->IndexOfObject(choice->Pair) : -1;
        if (entry < 0)
            return false;
        links_.Accounts->SetItemIndex(entry);
        links_.AccountChosen();
        return true;
    };
    if (links_.WalkGroups)
        links_.WalkGroups(select);
    else
        select();
    if (style_.RememberTabOfChoice)
        links_.Remembered = dynamic_cast<TTabSheetes*>(links_.Pages->ActivePage());
    // The tab part runs even when no listed pair matched, so a choice can change the page alone.
    const int page = links_.PageOfChoice(choice->TabIndex);
    if (page < 0)
        return;
    links_.Pages->SetActivePageIndex(page);
    links_.PageChanged();
}

} // namespace orderaccounts
