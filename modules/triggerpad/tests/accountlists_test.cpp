// The alert-order form's account lists: the pairs' fixed order, the lists as the logged-in order
// link gives them, and what the order link's account and connection notices clear.
#include "modules/triggerpad/alertaccounts.h"
#include "modules/triggerpad/tests/triggerpadhost.h"

#include "common/contracts/ordernotices.h"
#include "components/controls/pages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"
#include "modules/triggerpad/alertmessages.h"

namespace accountlists_test {

namespace {

// The record comes back by value, so a caller that keeps pointers to it, as the sorting test does,
// must first hold it in a named local.
records::AccountPairRecord Pair(const char* group, const char* branch, const char* account, char type)
{
    // The braces zero every field, so fields not set below compare equal between two records.
    records::AccountPairRecord p{};
    records::PutField(p.GroupId, group);
    records::PutField(p.BranchCode, branch);
    records::PutField(p.AccountNo, account);
    p.AccountType = type;
    return p;
}

TEST(AlertFormAccountPairs, GroupIdsCompareRightAlignedThenBranchAccountAndType)
{
    // Compared as plain text, "10" would come before "9", because '1' is less than '9'.
    // Right-aligned, " 9" comes before "10", because a space is less than '1'.
    records::AccountPairRecord nine = Pair("9", "9A95", "2222222", 'T');
    records::AccountPairRecord ten = Pair("10", "9A95", "1111111", 'T');
    records::AccountPairRecord tenF = Pair("10", "9A95", "1111111", 'F');
    records::AccountPairRecord tenLater = Pair("10", "9A95", "3333333", 'T');
    // The pointers start out of order. The expected list further down holds the same addresses, so
    // it checks which record stands where and not just equal contents.
    std::vector<void*> pairs = {&tenLater, &ten, &nine, &tenF};
    EXPECT_LT(triggerpad::TAlertAccounts::CompareAccountPairs(&nine, &ten), 0);
    EXPECT_EQ(0, triggerpad::TAlertAccounts::CompareAccountPairs(&ten, &ten));
    // The three-way result becomes "less than" through < 0. With <= 0 a record would count as less
    // than itself, which std::stable_sort does not allow.
    std::stable_sort(pairs.begin(), pairs.end(), [](void* a, void* b) {
        return triggerpad::TAlertAccounts::CompareAccountPairs(static_cast<records::AccountPairRecord*>(a),
                                                               static_cast<records::AccountPairRecord*>(b)) < 0;
    });
    // Group 9 leads. Within group 10, account 1111111 comes before 3333333, and its two records
    // differ only in type, where 'F' is less than 'T'.
    EXPECT_EQ((std::vector<void*>{&nine, &tenF, &ten, &tenLater}), pairs);
}

using AlertFormAccounts = triggerpadtest::TriggerPadHost;

TEST_F(AlertFormAccounts, TheListsFollowTheOrderLinkAndItsNotices)
{
    records::TQuoteSymbolRecord symbol = triggerpadtest::QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request = StockRequest();
    ASSERT_TRUE(Prepare(&symbol, request, [](TOrderAlertForm* form) {
        ASSERT_FALSE(form->FAccounts->AccountList.empty());
        ASSERT_FALSE(form->FAccounts->PairList.empty());
        // The list holds untyped pointers, so the entry is cast back to its record type. The check
        // above that the list is not empty must come first, since front() on an empty vector is
        // undefined.
        const auto* pair = static_cast<records::AccountPairRecord*>(form->FAccounts->PairList.front());
        EXPECT_EQ("2222222", records::FieldString(pair->AccountNo));
        // The strip is shown exactly when there are leaders, so this line holds with or without
        // log-in users.
        EXPECT_EQ(!form->FAccounts->LeaderList.empty(), form->PanelAccountGroup->Visible());

        // A failed log-in while the form has order accounts clears nothing; a 1001 notice of
        // function 1 neither; function 2 (the link is gone) clears the lists and the strip.
        form->Perform(WM_ORDERNOTICE, NoticeKind(9, 2), 1);
        EXPECT_FALSE(form->FAccounts->PairList.empty());
        form->Perform(WM_ORDERNOTICE, NoticeKind(1001, 1), 0);
        EXPECT_FALSE(form->FAccounts->PairList.empty());
        // The extra item makes sure the box is not empty before the notice, so the count of 0
        // below can only come from clearing it.
        form->ComboBoxAccount->AddItem("x");
        form->Perform(WM_ORDERNOTICE, NoticeKind(1001, 2), 0);
        EXPECT_TRUE(form->FAccounts->PairList.empty());
        EXPECT_TRUE(form->FAccounts->AccountList.empty());
        EXPECT_EQ(0, form->ComboBoxAccount->ItemCount());
        EXPECT_EQ(-1, form->FMessages->ReportedTab);
        EXPECT_FALSE(form->TabSheet4->TabVisible());
        // Function 11 loads them again.
        form->Perform(WM_ORDERNOTICE, NoticeKind(9, 11), 0);
        // No event loop runs between the notice and this check, so the lists must be loaded again
        // before Perform returns.
        EXPECT_FALSE(form->FAccounts->PairList.empty());
        form->Close();
    }));
}

} // namespace

} // namespace accountlists_test
