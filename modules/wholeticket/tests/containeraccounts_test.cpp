// The container's account selector against the loopback test order server, with the real
// BrokerLink and BookKeep: the visible pairs, the sort by kind, the appointed accounts of the
// user's file (a line with value 0 hides that account from every module), the one accounts-
// changed notice per container, the account links to the hosted forms and the preselected pair.
#include "modules/wholeticket/tests/containerhost.h"

#include "modules/wholeticket/formexchinfo.h"

#include "common/bindings/orderinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"

#include <QtGui/QAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace containeraccounts_test {

namespace {

using plat::test::PumpEvents;
using plat::test::PumpUntil;
using Account = plat::test::OrderServer::Account;

class ContainerAccounts : public wholetickettest::ContainerHost, protected plat::test::OrderLinkFixture {
protected:
    // Does not call the base SetUp but repeats its steps with more libraries, which is why the
    // module frame is attached here too.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so",
                          "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(Root));
        std::vector<Account> accounts;
        // The link lists the pairs in this order, and the expected "FSTM" further down depends on
        // it.
        for (const auto& [kind, number] : std::vector<std::pair<char, const char*>>{
                 {'F', "1111111"}, {'S', "3333333"}, {'T', "2222222"}, {'M', "4444444"}})
            accounts.push_back(AccountOf(kind, number));
        server_.AcceptLogin({'F', "9A95", "1111111", "", "pw1", accounts, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'F';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        // The account list arrives through events after the login call returns. A container shown
        // earlier could fill its selector from an incomplete list.
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        moduleframe::Attach();
    }
    void TearDown() override
    {
        // Containers go before the link closes, since they hold pointers to its records. The
        // vector is then cleared so that the base TearDown does not free them again.
        for (TFromOrdContainer* c : containers_)
            if (c)
                c->Free();
        containers_.clear();
        PumpEvents();
        CloseOrderLink();
        ContainerHost::TearDown();
    }

    TFromOrdContainer* Shown(const char* data = nullptr)
    {
        TFromOrdContainer* c = NewContainer();
        c->ShowWithData(data);
        // Delivers the messages that the showing only posted, so that the checks see their
        // effects.
        PumpEvents();
        return c;
    }
    // Gives one letter per pair in selector order, so a whole ordering can be compared as a short
    // string.
    static std::string Kinds(const TFromOrdContainer* c)
    {
        std::string kinds;
        for (const records::AccountPairRecord* pair : c->AccountPairs())
            kinds += pair->AccountType;
        return kinds;
    }
    // The login in SetUp has already caused at least one notice, so tests compare against a count
    // taken beforehand.
    int AccountListNotices() const { return Count(NoticeKind(9, 1), -1); }
    static std::vector<std::string> Listed()
    {
        std::vector<std::string> numbers;
        // The lambda captures nothing, as a plain function pointer requires, and so receives the
        // vector through the second argument.
        brokerlink::ListOrderAccount(
            [](void* item, void* list) {
                static_cast<std::vector<std::string>*>(list)->push_back(
                    records::FieldString(static_cast<records::AccountRecord*>(item)->AccountNo));
            },
            &numbers);
        return numbers;
    }
};

TEST_F(ContainerAccounts, SortingType1OrdersTheSelectorByKindAndTheSelectionReachesTheHostedForms)
{
    Store("VenderProperty", "HKAPMode", "1");
    Store("Property", "AccountSortingType", "1");
    TFromOrdContainer* c = Shown();
    // The same four pairs arrive from the link as "FSTM", so this order can only come from the
    // sort.
    EXPECT_EQ("MTFS", Kinds(c));
    ASSERT_EQ(4, c->cbbAcct->ItemCount());
    EXPECT_EQ(0, c->cbbAcct->ItemIndex());
    EXPECT_NE(std::string::npos, c->cbbAcct->Text().find("4444444")) << c->cbbAcct->Text();
    // The selection and its end, as account links, to both hosted forms; BookKeep hears of it.
    const std::string log = LogOf("TTAccountForm");
    int links = 0;
    // One choice makes two links: the first from SelectAccount, the second from SelectionDone.
    for (std::size_t at = log.find("Link;"); at != std::string::npos; at = log.find("Link;", at + 1))
        ++links;
    EXPECT_EQ(2, links) << log;
    EXPECT_NE(std::string::npos, LogOf("TTReportForm").find("Link;"));
    // The order form reads no account link: it is handed the pair as an account choice, on the
    // tab of the pair's market (stocks for M, futures for F, foreign futures for S).
    EXPECT_NE(std::string::npos, log.find("Msg(1049,0,1);Tab(0);")) << log;
    const auto choose = [&](char kind) {
        const std::string kinds = Kinds(c);
        // Rows are added in the order of the pairs, so a letter's position is also its row. In
        // "MTFS", 'F' is row 2.
        c->cbbAcct->SetItemIndex(static_cast<int>(kinds.find(kind)));
        c->cbbAcctChange(c->cbbAcct);
        PumpEvents();
        const std::string now = LogOf("TTAccountForm");
        // The log still holds the earlier choices, so the last match is the one just made.
        return now.substr(now.rfind("Msg(1049"));
    };
    // 21 characters cover exactly "Msg(1049,0,1);" (14) and "Tab(2);" (7), leaving out whatever
    // the form logged afterwards.
    EXPECT_EQ("Msg(1049,0,1);Tab(2);", choose('F').substr(0, 21));
    EXPECT_EQ("Msg(1049,0,1);Tab(4);", choose('S').substr(0, 21));
    EXPECT_EQ("Msg(1049,0,1);Tab(0);", choose('T').substr(0, 21));
    EXPECT_EQ(std::string::npos, LogOf("TTReportForm").find("Msg(1049")) << "the report form has the link";
}

TEST_F(ContainerAccounts, WithoutTheAppointedFileEveryPairStaysAndThePartiesAreToldOnce)
{
    Store("VenderProperty", "HKAPMode", "1");
    Store("Property", "AccountSortingType", "2");
    // Taken before the container is shown, because the showing itself sends the notice.
    const int before = AccountListNotices();
    TFromOrdContainer* c = Shown();
    EXPECT_EQ("FSTM", Kinds(c)) << "as the link lists them";
    // The parties hear of it as the account list's reload.
    ASSERT_TRUE(PumpUntil([&] { return AccountListNotices() == before + 1; }));
    // A second fill in the same mode must find the flag set and stay silent.
    c->FillAccounts();
    // A notice that should not come cannot be waited for, so several rounds of events give a wrong
    // one time to arrive.
    for (int i = 0; i < 5; ++i)
        PumpEvents();
    EXPECT_EQ(before + 1, AccountListNotices()) << "once per container, though its own refill follows the notice";
    EXPECT_TRUE(c->AccountsChanged());
}

TEST_F(ContainerAccounts, TheAppointedAccountsReplaceTheListAndALineWithZeroHidesItsAccountEverywhere)
{
    Store("VenderProperty", "HKAPMode", "1");
    Store("Property", "AccountSortingType", "2");
    // The lines with 1 for 1111111 and 4444444 give the expected "FM". The line with 0 hides
    // 2222222, 3333333 has no line at all, and the overlong number must add no row.
    Root.Write("CommonLib/OrderInitialSetup/9A95-1111111_SetAct.ini",
               "[G1]\n9A95_1111111_70=1\n9A95_2222222_84=0\n9A95_4444444_77=1\n9A95_12345678901234567_70=1\n");
    const int before = AccountListNotices();
    TFromOrdContainer* c = Shown();
    EXPECT_EQ("FM", Kinds(c));
    EXPECT_EQ(2, c->cbbAcct->ItemCount());
    const std::vector<std::string> listed = Listed();
    EXPECT_EQ(listed.end(), std::find(listed.begin(), listed.end(), "2222222")) << "hidden for every module";
    // 3333333 drops out of the selector, which takes only appointed accounts, yet remains in the
    // link's own list because nothing changed its visibility.
    EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), "3333333")) << "a line names it or it stays";
    ASSERT_TRUE(PumpUntil([&] { return AccountListNotices() == before + 1; }));
}

TEST_F(ContainerAccounts, AReservedPairSelectsItsPairAndPageInTheHostedForms)
{
    // HKAP mode is not stored here, so no selector choice sends message 1049 and a match can come
    // only from the reserved pair. The two values that must do nothing come first, because a
    // successful one would stay in the log and spoil their checks.
    TFromOrdContainer* c = Shown("CL_RESERVEHACTPAIR=9A95_1111111_F");
    EXPECT_EQ(std::string::npos, LogOf("TTAccountForm").find("Msg(1049")) << "fewer than three _: nothing";
    c->ShowWithData("CL_RESERVEHACTPAIR=9A95_9999999_F_1");
    EXPECT_EQ(std::string::npos, LogOf("TTAccountForm").find("Msg(1049")) << "no such pair";
    // The container is shown again with the forms it already has, so a reserved pair also works on
    // a later launch.
    c->ShowWithData("CL_RESERVEHACTPAIR=9A95_1111111_F_2");
    EXPECT_NE(std::string::npos, LogOf("TTAccountForm").find("Msg(1049,0,1);"));
    EXPECT_NE(std::string::npos, LogOf("TTReportForm").find("Msg(1049,0,1);"));
}

// "盤別資訊" (hidden in the menu as shipped) lists the link's exchange information in the one
// dialog of the module: the market's classes, each trading.
TEST_F(ContainerAccounts, TheExchangeInformationDialogListsTheLinksRecords)
{
    ASSERT_NO_FATAL_FAILURE(
        PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}}));
    ASSERT_NO_FATAL_FAILURE(
        PushExchangeInfo({{51, "2"}, {12, "F"}, {32, "7"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}}));
    std::vector<void*> records;
    brokerlink::ListOrderExchInfo(
        [](void* item, void* list) { static_cast<std::vector<void*>*>(list)->push_back(item); }, &records);
    // At least two, not exactly two: the grid is compared with the list the link really gives.
    ASSERT_GE(records.size(), 2u);
    TFromOrdContainer* c = Shown();
    EXPECT_FALSE(c->NTradeSectionInfo->isVisible());
    // Triggered directly, since the action is not visible in the menu.
    c->NTradeSectionInfo->trigger();
    ASSERT_NE(nullptr, _FormExchInfo);
    EXPECT_TRUE(_FormExchInfo->isVisible());
    TFormExchInfo* dialog = _FormExchInfo;
    // The extra row is the heading, which is why the loop below starts at 1.
    EXPECT_EQ(static_cast<int>(records.size()) + 1, dialog->AdvStringGrid1->RowCount());
    for (int row = 1; row < dialog->AdvStringGrid1->RowCount(); ++row) {
        TCellBrush brush;
        TCellFont font;
        dialog->AdvStringGrid1->CellColors(0, row, 0, brush, font);
        EXPECT_EQ(clLime, brush.Color) << "row " << row << " trades";
        EXPECT_EQ("2024/01/02", dialog->AdvStringGrid1->Cells(2, row));
    }
    // A second request reuses the dialog.
    c->NTradeSectionInfo->trigger();
    // The global must still point to the first dialog, which shows that no second one replaced it.
    EXPECT_EQ(dialog, _FormExchInfo);
    // Also clears the container's slot in the fixture's list, so TearDown will not free it again.
    // The local dialog pointer must not be used after this.
    FreeContainer(c);
    EXPECT_EQ(nullptr, _FormExchInfo) << "the dialog goes with its container";
}

} // namespace

} // namespace containeraccounts_test
