// The account box and the product tabs it drives, over bare controls (no form) in both windows'
// styles: the tabs the account list shows (the order form keeps its odd-lot tab), the tab choice
// with its colours, the account for a tab, the account for a foreign market and the account and tab
// a hosting window chooses.
#include "modules/tradepad/shared/accounttabs.h"

#include "common/contracts/linkmessages.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/combobox.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace accounttabs_test {

namespace {

using orderaccounts::TAccountTabStyle;

constexpr TColor kMarked = 0x8C8C8C;

// Value initialisation zeroes the other fields, so two pairs of one kind hold equal contents and
// can be told apart only by address.
records::AccountPairRecord Pair(char kind)
{
    records::AccountPairRecord pair{};
    pair.AccountType = kind;
    return pair;
}

// One parameter set. Name becomes the suffix of the test name, and OrderForm selects the style
// flags in SetUp and the expectations that differ between the windows.
struct Style {
    const char* Name;
    bool OrderForm;
};

// The callbacks given to TAccountTabs capture this fixture. A test sets chosen, accountForTab or
// admitForeign before a call to script the answers, then reads steps, remembered and visibleTabs
// for the effects.
class AccountTabs : public ::testing::TestWithParam<Style> {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        pages = new TPageControles(nullptr, window.get());
        // A sheet's index equals its Tag, so tab number n is sheets[n] throughout; PageOfChoice
        // accepts the same numbers, below 7.
        for (int i = 0; i < 7; ++i) {
            auto* sheet = new TTabSheetes(nullptr);
            sheet->SetPageControl(pages);
            sheet->SetTag(i);
            sheets.push_back(sheet);
        }
        oddLot = sheets[6];
        accounts = new TComboBox(nullptr, window.get());
        // The combo items carry the addresses of the fixture's own pairs. Those addresses are the
        // identity by which an account is found and which the box's Tag later holds.
        accounts->AddItem("stock", &stock);
        accounts->AddItem("futures", &futures);
        accounts->AddItem("mixed", &mixed);
        // Stock is the selection each test starts from. The activation and refresh tests rely on
        // it without setting it again.
        accounts->SetItemIndex(0);
        const bool orderForm = GetParam().OrderForm;
        TAccountTabStyle style;
        // The two windows take opposite values for these flags, so a behaviour that depends on one
        // of them must be expected per parameter, as with the remembered tab after a host's
        // choice.
        style.RememberShownTab = !orderForm;
        style.SuitsOnlyAtOne = !orderForm;
        style.RememberTabOfChoice = orderForm;
        // A pointer to the oddLot member, not to the sheet, so the member must live as long as
        // tabs does. Null means that no tab outlasts the list's own choice.
        style.ListKeepsTab = orderForm ? &oddLot : nullptr;
        tabs = std::make_unique<orderaccounts::TAccountTabs>(
            orderaccounts::TAccountTabLinks{
                .Accounts = accounts,
                .Pages = pages,
                .Remembered = remembered,
                .VisibleTabs = visibleTabs,
                .BookKeep = [] { return nullptr; },
                // Stock 0 and odd lot 6, futures 2 and options 3, mixed all three markets.
                .ShowTabsOfKind =
                    [this](char kind, bool) {
                        // This only shows tabs. Hiding the others is left to TAccountTabs, which
                        // is why a tab missing from the answer can be expected hidden.
                        const std::vector<int> shown = kind == 'T' ? std::vector<int>{0, 6}
                            : kind == 'F'                          ? std::vector<int>{2, 3}
                            : kind == 'M'                          ? std::vector<int>{0, 2, 3}
                                                                   : std::vector<int>{};
                        for (int tab : shown)
                            sheets[tab]->SetTabVisible(true);
                        // False for a kind without tabs, such as 'X'. This result is what makes
                        // the calling method report that nothing is shown.
                        return !shown.empty();
                    },
                .FitTabWidths = [] {},
                .SecuritiesTabsShown = [this] { steps.push_back("stock hints"); },
                .ShowPagePanel = [this] { steps.push_back("panel"); },
                .NotifyOwnerCaption = [this] { steps.push_back("caption"); },
                .BeforeTabChoice = {},
                .ChooseTab = [this](records::AccountPairRecord*, records::SymbolRecord*, char) { return chosen; },
                .TabChosen = {},
                .AccountForTab = [this](records::AccountPairRecord*, TTabSheetes*) { return accountForTab; },
                .AdmitForeign = [this] { return admitForeign; },
                .RefreshTabsShown = [](std::int32_t) { return true; },
                .TabsRefreshed = [this] { steps.push_back("refreshed"); },
                .AccountChosen = [this] { steps.push_back("chosen " + accounts->Text()); },
                .WalkGroups = {},
                .PageOfChoice = [](int tab) { return tab < 7 ? tab : -1; },
                .PageChanged = [this] { steps.push_back("page changed"); },
            },
            style);
    }

    std::unique_ptr<QWidget> window;
    TPageControles* pages = nullptr;
    std::vector<TTabSheetes*> sheets;
    TTabSheetes* oddLot = nullptr;
    TComboBox* accounts = nullptr;
    records::AccountPairRecord stock = Pair('T'), futures = Pair('F'), mixed = Pair('M');
    TTabSheetes* remembered = nullptr;
    std::int32_t visibleTabs = 0;
    TTabSheetes* chosen = nullptr;
    // -1 stands for no account trading on the tab; other values are item indexes of the account
    // box.
    int accountForTab = -1;
    bool admitForeign = false;
    // Callbacks append here in the order they run, so comparing the whole vector checks both the
    // order and that no other recording callback ran. FitTabWidths leaves no entry.
    std::vector<std::string> steps;
    // Declared last and so destroyed first, while the controls and members its links refer to
    // still exist.
    std::unique_ptr<orderaccounts::TAccountTabs> tabs;
};

TEST_P(AccountTabs, TheAccountListShowsItsKindsTabsAndOnlyTheOrderFormKeepsItsOddLotTab)
{
    // A futures account alone: the odd-lot tab shows only because it did before.
    accounts->Clear();
    // Kind 'F' answers with tabs 2 and 3 only, so nothing in this list shows tab 6; on the order
    // form it can stay only through ListKeepsTab.
    accounts->AddItem("futures", &futures);
    accounts->SetItemIndex(0);
    ASSERT_TRUE(tabs->ShowTabsOfAccountList());
    EXPECT_TRUE(sheets[2]->TabVisible());
    EXPECT_TRUE(sheets[3]->TabVisible());
    EXPECT_FALSE(sheets[0]->TabVisible());
    EXPECT_EQ(oddLot->TabVisible(), GetParam().OrderForm);
    EXPECT_EQ(steps, std::vector<std::string>{"panel"});

    // One account's tabs hide every other tab, the odd-lot one too.
    steps.clear();
    // A null pair makes the call use the account selected in the box, here the futures one. The
    // "caption" step appears with this true flag and is absent when both flags are false.
    ASSERT_TRUE(tabs->ShowTabsOfAccount(nullptr, true, false));
    EXPECT_FALSE(oddLot->TabVisible());
    EXPECT_EQ(steps, std::vector<std::string>{"caption"});

    // A kind that trades on no tab, or no selection, shows nothing.
    records::AccountPairRecord unknown = Pair('X');
    accounts->AddItem("unknown", &unknown);
    // The futures pair is still listed at index 0, yet the list call below answers false too: one
    // listed kind with tabs is not enough.
    accounts->SetItemIndex(1);
    EXPECT_FALSE(tabs->ShowTabsOfAccount(nullptr, false, false));
    EXPECT_FALSE(tabs->ShowTabsOfAccountList());
    accounts->SetItemIndex(-1);
    EXPECT_FALSE(tabs->ShowTabsOfAccount(nullptr, false, false));
}

TEST_P(AccountTabs, TheChosenTabIsMarkedGreyAndTheRememberedOneGoesBackToTheFace)
{
    // The mixed account shows tabs 0, 2 and 3, so both tabs chosen below are visible and can
    // become active.
    accounts->SetItemIndex(2); // mixed: stock, futures and options
    ASSERT_TRUE(tabs->ShowTabsOfAccount(nullptr, false, false));
    pages->SetActivePage(sheets[0]);
    remembered = sheets[0];
    sheets[0]->SetTabColor(kMarked);

    struct Case {
        const char* Name;
        TTabSheetes* Chosen;
        bool Remember;
        int Active;
        TTabSheetes* Remembered;
    };
    // The cases run in order on shared state. The first moves from 0 to 2 and leaves 0 remembered;
    // the second moves to 3 and remembers 2, the tab just left; the third stays on 3 and remembers
    // 3.
    const Case cases[] = {
        {"the futures tab, the stock tab remembered before", sheets[2], false, 2, sheets[0]},
        {"the options tab, the futures tab now remembered", sheets[3], true, 3, sheets[2]},
        {"no tab: the active one stays", nullptr, true, 3, sheets[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        chosen = c.Chosen;
        tabs->SelectTabForSymbol(&mixed, nullptr, c.Remember);
        EXPECT_EQ(pages->ActivePageIndex(), c.Active);
        EXPECT_EQ(remembered, c.Remembered);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(sheets[i]->TabColor(), i == c.Active ? kMarked : clBtnFace) << "tab " << i;
    }
    // Without a pair nothing changes.
    chosen = sheets[0];
    // Tab 0 is on offer, so the page would move from 3 to 0 if the missing pair did not stop the
    // call first.
    tabs->SelectTabForSymbol(nullptr, nullptr, true);
    EXPECT_EQ(pages->ActivePageIndex(), 3);
}

TEST_P(AccountTabs, ActivatingATabChoosesTheAccountThatTradesOnItOrKeepsTheSelection)
{
    remembered = sheets[0];
    sheets[0]->SetTabColor(kMarked);
    accountForTab = -1;
    // No account is found, so stock stays selected, but the colours still move: the mark goes from
    // tab 0 to tab 2.
    tabs->ActivateAccountTab(sheets[2]);
    EXPECT_EQ(accounts->ItemIndex(), 0);
    EXPECT_EQ(sheets[2]->TabColor(), kMarked);
    EXPECT_EQ(sheets[0]->TabColor(), clBtnFace);

    accountForTab = 1;
    tabs->ActivateAccountTab(sheets[2]);
    EXPECT_EQ(accounts->ItemIndex(), 1);
    // The Tag follows the selection and holds the pair's address.
    EXPECT_EQ(accounts->Tag(), reinterpret_cast<std::intptr_t>(&futures));
    EXPECT_EQ(accounts->Hint(), "") << "no order account behind the pair";

    // No tab, or an empty box, changes nothing.
    accountForTab = 2;
    // The callback would now answer index 2, so a selection still at 1 proves that the null tab
    // ended the call.
    tabs->ActivateAccountTab(nullptr);
    EXPECT_EQ(accounts->ItemIndex(), 1);
}

TEST_P(AccountTabs, AForeignMarketTakesTheFirstFuturesOrMixedAccountOnlyWhereAdmitted)
{
    struct Case {
        const char* Name;
        bool Admit;
        std::int16_t Market;
        bool Found;
        int Index;
    };
    // The list runs stock, futures, mixed, so the first futures or mixed account has index 1. The
    // 99 lies outside the list and shows that a failed search leaves the caller's index alone.
    const Case cases[] = {
        {"admitted foreign market", true, 5, true, 1},
        {"admitted, but a domestic market", true, 2, false, 99},
        {"admitted, but market 12", true, 12, false, 99},
        {"not admitted", false, 5, false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        admitForeign = c.Admit;
        int index = 99;
        EXPECT_EQ(tabs->FindAccountForExchange(c.Market, index), c.Found);
        EXPECT_EQ(index, c.Index);
    }
}

TEST_P(AccountTabs, AHostsChoiceSelectsAListedPairThenItsTab)
{
    accounts->SetItemIndex(2);
    ASSERT_TRUE(tabs->ShowTabsOfAccount(nullptr, false, false));
    pages->SetActivePage(sheets[0]);

    // Tab 3 with the futures pair: the pair is found at index 1, and PageOfChoice maps 3 to page
    // 3, which the mixed account has made visible.
    TOrderFormAccountChoice choice{3, &futures};
    tabs->SelectAccountFromMessage(&choice);
    EXPECT_EQ(accounts->ItemIndex(), 1);
    EXPECT_EQ(pages->ActivePageIndex(), 3);
    // The account comes before the page, and the box already shows the new account's text when
    // AccountChosen runs.
    EXPECT_EQ(steps, (std::vector<std::string>{"chosen futures", "page changed"}));
    EXPECT_EQ(remembered, GetParam().OrderForm ? sheets[0] : nullptr);

    // A pair of another window's list is not chosen; a tab the window lacks changes no page.
    steps.clear();
    // Same contents as the listed futures pair but another address, so a match by contents would
    // wrongly select it.
    records::AccountPairRecord foreign = Pair('F');
    // PageOfChoice answers -1 for 9, which is not below 7.
    TOrderFormAccountChoice other{9, &foreign};
    tabs->SelectAccountFromMessage(&other);
    EXPECT_EQ(accounts->ItemIndex(), 1);
    EXPECT_EQ(pages->ActivePageIndex(), 3);
    EXPECT_TRUE(steps.empty());
    tabs->SelectAccountFromMessage(nullptr);
}

TEST_P(AccountTabs, TheRefreshCountsTheVisibleTabsOnlyWithASelectedAccount)
{
    ASSERT_TRUE(tabs->ShowTabsOfAccount(nullptr, false, false)); // stock: two tabs
    EXPECT_EQ(steps, std::vector<std::string>{"stock hints"});
    steps.clear();
    tabs->RefreshAccountTabs(0);
    // The stock account shows tabs 0 and 6 and the other five are hidden, hence 2.
    EXPECT_EQ(visibleTabs, 2);
    EXPECT_EQ(steps, std::vector<std::string>{"refreshed"});

    steps.clear();
    // Any non-zero value would do; it makes the reset to 0 visible once the selection is gone.
    accounts->SetTag(7);
    accounts->SetItemIndex(-1);
    tabs->RefreshAccountTabs(0);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(accounts->Tag(), 0);
}

// Runs each test once per style. The names must be unique and plain identifiers, since the test
// framework builds the full test name from them.
INSTANTIATE_TEST_SUITE_P(BothWindows, AccountTabs,
                         ::testing::Values(Style{"OrderForm", true}, Style{"AlertForm", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace accounttabs_test
