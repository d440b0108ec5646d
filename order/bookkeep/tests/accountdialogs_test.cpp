// The account dialogs over the real BrokerLink logged in to the loopback test order server: the
// batch account dialog (adding, the stored file, stored statuses, moves and saves), the
// appointed-account dialog (labels, masked passwords kept in the "_SRV" file, "全部登入") and the
// account order dialog (its SetAct file read back with configparser). Each window's picture is
// saved beside the tests.
#include "order/bookkeep/accountdialogs.h"
#include "order/bookkeep/accountfiles.h"
#include "order/bookkeep/formappointacct.h"
#include "order/bookkeep/formbatchaccount.h"
#include "order/bookkeep/formsetaccount.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/orders/orderacct.h"
#include "components/forms/formbuilder.h"
#include "platform/core/datetime.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "testsupport/orderlinkfixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace accountdialogs_test {

using plat::test::MessageBoxRecorder;
using plat::test::OrderServer;
using plat::test::PumpEvents;
using plat::test::PumpUntil;

namespace {

std::filesystem::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

void Shot(QWidget* w, const char* file)
{
    PumpEvents();
    w->grab().save(QString::fromStdString((TestsFolder() / file).string()));
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

records::AccountHeader Key(const char* branch, const char* account, char type)
{
    records::AccountHeader header{};
    std::strcpy(header.BranchCode, branch);
    std::strcpy(header.AccountNo, account);
    header.AccountType = type;
    return header;
}

} // namespace

class AccountDialogs : public ::testing::Test, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(Root));
        ASSERT_NO_FATAL_FAILURE(LogInAccount('F', "1111111"));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        PushList(2, 10,
                 {{{69, "1"}, {48, "T"}, {4, "9A95"}, {61, plat::Utf8ToCp950("總公司")}, {67, "1"}},
                  {{69, "2"}, {48, "F"}, {4, "F002"}, {61, plat::Utf8ToCp950("期貨")}, {67, "1"}}});
        receiver = std::make_unique<TOrderMsgReceiver>(nullptr);
        dialogs = std::make_unique<TAccountDialogs>(receiver.get());
        receiver->SetDialogs(dialogs.get());
    }
    void TearDown() override
    {
        if (receiver)
            receiver->SetDialogs(nullptr);
        dialogs.reset();
        receiver.reset();
        CloseOrderLink();
    }

    // A log-in the server accepts for a further account of branch 9A95.
    void Accept(char kind, const char* number, const char* password, const char* name = "")
    {
        OrderServer::Account account = AccountOf(kind, number);
        account.name = plat::Utf8ToCp950(name);
        server_.AcceptLogin({kind, "9A95", number, "", password, {account}, 0, ""});
    }

    TFormBatchAccount* Batch()
    {
        auto* form = static_cast<TFormBatchAccount*>(dialogs->BatchAccountCreate(nullptr));
        // Every control's handler is written.
        EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
        form->LoadBranches();
        return form;
    }

    std::string BatchFolder() const { return plat::AppRoot() + "Order/Config/Batch/"; }

    plat::test::TempAppRoot Root;
    std::unique_ptr<TOrderMsgReceiver> receiver;
    std::unique_ptr<TAccountDialogs> dialogs;
};

TEST_F(AccountDialogs, AddingAnAccountLogsItInAsSevenDigitsAndSavesIt)
{
    MessageBoxRecorder boxes(IDOK);
    Accept('T', "0000012", "pw12");
    TFormBatchAccount* form = Batch();
    form->Show();
    ASSERT_EQ(form->ComboBoxLoginType->ItemText(1), "證券帳號");
    form->ComboBoxLoginType->SetItemIndex(1);
    form->ComboBoxLoginTypeChange();
    EXPECT_EQ(form->ComboBoxBHNO->Text(), "9A95 總公司");
    form->EditCSEQ->SetText("12");
    form->EditPASSWD->SetText("pw12");
    const int before = server_.LoginsAccepted();
    form->ButtonAddAccount->Click();
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == before + 1; }));
    const records::AccountHeader key = Key("9A95", "0000012", 'T');
    ASSERT_TRUE(PumpUntil([&] { return brokerlink::OrderAccount(&key) != nullptr; }));
    EXPECT_EQ(form->EditCSEQ->Text(), "");
    EXPECT_EQ(form->EditPASSWD->Text(), "");
    form->UpdateAccount(brokerlink::OrderAccount(&key));
    EXPECT_EQ(form->AdvColumnGrid1->Cells(4, 1), "登入成功");
    EXPECT_EQ(form->AdvColumnGrid1->Cells(3, 1), "已輸入");

    // The same account again: told so, and the edits are still emptied.
    form->EditCSEQ->SetText("0012");
    form->EditPASSWD->SetText("pw12");
    form->ButtonAddAccount->Click();
    EXPECT_TRUE(boxes.Saw("該帳號已加入！"));
    EXPECT_EQ(form->EditCSEQ->Text(), "");
    EXPECT_EQ(form->AdvColumnGrid1->RowCount(), 2);
    EXPECT_TRUE(form->Modified());

    // Two saves in one second leave one time-stamped copy beside the file.
    plat::SetFixedNow(EncodeDateTime(2024, 1, 2, 9, 30, 15, 0));
    form->ButtonSave->Click();
    form->ButtonSave->Click();
    plat::ClearFixedNow();
    EXPECT_TRUE(boxes.Saw("儲存完畢。"));
    EXPECT_TRUE(FileExists(BatchFolder() + "9A951111111.dat"));
    const std::vector<std::string> copies = plat::ListFiles(BatchFolder(), "9A951111111_*.dat");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ExtractFileName(copies[0]), "9A951111111_20240102-093015.dat");
    const auto stored = accountfiles::LoadBatchAccounts(BatchFolder() + "9A951111111.dat", "9A951111111");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_STREQ(stored[0].Login.AccountNo, "0000012");
    EXPECT_STREQ(stored[0].Login.Password, "pw12");
    EXPECT_EQ(stored[0].Status, 1);
    Shot(form, "batchaccount.png");

    // GetBatchLoginAcctList lists the stored accounts the kernel knows.
    TList list;
    list.Add(nullptr);
    receiver->GetBatchLoginAcctList(&list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), brokerlink::OrderAccount(&key));

    // Deleting the only row leaves one empty data row and logs the account out.
    form->GridButtonClick(0, 1);
    EXPECT_EQ(form->AdvColumnGrid1->RowCount(), 2);
    EXPECT_EQ(form->RowEntry(1), nullptr);
    EXPECT_EQ(form->AdvColumnGrid1->Cells(1, 1), "");
    EXPECT_EQ(form->AcctList()->Count(), 0);
}

TEST_F(AccountDialogs, FuturesKnownOnlyAsForeignFuturesIsStoredWithS)
{
    MessageBoxRecorder boxes(IDOK);
    OrderServer::Account foreign = AccountOf('S', "0000034");
    foreign.branch = "F002";
    server_.AcceptLogin({'S', "F002", "0000034", "", "pw34", {foreign}, 0, ""});
    records::TOrderLoginRecord login{};
    std::strcpy(login.CompanyCode, "F002");
    std::strcpy(login.AccountNo, "0000034");
    std::strcpy(login.Password, "pw34");
    login.LoginKind = 'S';
    ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
    const records::AccountHeader key = Key("F002", "0000034", 'S');
    ASSERT_TRUE(PumpUntil([&] { return brokerlink::OrderAccount(&key) != nullptr; }));

    TFormBatchAccount* form = Batch();
    form->Show();
    form->ComboBoxLoginType->SetItemIndex(2); // 期貨帳號
    form->ComboBoxLoginTypeChange();
    EXPECT_EQ(form->ComboBoxBHNO->Text(), "F002 期貨");
    form->EditCSEQ->SetText("34");
    form->EditPASSWD->SetText("pw34");
    form->ButtonAddAccount->Click();
    ASSERT_NE(form->RowEntry(1), nullptr);
    EXPECT_EQ(form->RowEntry(1)->Login.LoginKind, 'S');
    EXPECT_EQ(form->RowEntry(1)->Account, brokerlink::OrderAccount(&key));
    form->SaveAccounts();
    const auto stored = accountfiles::LoadBatchAccounts(BatchFolder() + "9A951111111.dat", "9A951111111");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Login.LoginKind, 'S');
}

TEST_F(AccountDialogs, StoredStatusesAndTheFileReadBeforeAnEarlySave)
{
    MessageBoxRecorder boxes(IDOK);
    // Stored: 0000021 status 1 (unknown to the kernel), 0000022 status 3 (wrong password).
    accountfiles::TStoredBatchAccount first;
    std::strcpy(first.Login.CompanyCode, "9A95");
    std::strcpy(first.Login.AccountNo, "0000021");
    std::strcpy(first.Login.Password, "pw21");
    first.Login.LoginKind = 'T';
    first.Status = 1;
    accountfiles::TStoredBatchAccount second = first;
    std::strcpy(second.Login.AccountNo, "0000022");
    second.Status = 3;
    ForceDirectories(BatchFolder());
    ASSERT_TRUE(accountfiles::SaveBatchAccounts(BatchFolder() + "9A951111111.dat", "9A951111111", {first, second}));

    // The next start logs in only the account whose stored status was 0 or 1.
    Accept('T', "0000021", "pw21");
    Accept('T', "0000022", "pw22");
    const int before = server_.LoginsAccepted() + server_.LoginsRefused();
    dialogs->BatchLoginSaved();
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() + server_.LoginsRefused() == before + 1; }));
    const records::AccountHeader logged = Key("9A95", "0000021", 'T');
    ASSERT_TRUE(PumpUntil([&] { return brokerlink::OrderAccount(&logged) != nullptr; }));
    const records::AccountHeader wrong = Key("9A95", "0000022", 'T');
    EXPECT_EQ(brokerlink::OrderAccount(&wrong), nullptr);

    // A dialog made now, hidden, saves on a failed log-in: the stored accounts stay.
    TFormBatchAccount* form = Batch();
    dialogs->BatchAcctUpdateAndSave(brokerlink::OrderAccount(&logged));
    const auto kept = accountfiles::LoadBatchAccounts(BatchFolder() + "9A951111111.dat", "9A951111111");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].Status, 3);

    // Shown: the wrong password keeps its text; a stored 1 for an account the kernel does not know
    // shows "未登入".
    std::strcpy(first.Login.AccountNo, "0000023");
    ASSERT_TRUE(accountfiles::SaveBatchAccounts(BatchFolder() + "9A951111111.dat", "9A951111111", {first, second}));
    form->ClearAccounts();
    form->LoadAccounts();
    form->Show();
    ASSERT_EQ(form->AdvColumnGrid1->RowCount(), 3);
    EXPECT_EQ(form->AdvColumnGrid1->Cells(4, 1), "未登入");
    EXPECT_EQ(form->AdvColumnGrid1->Cells(1, 1), "(證券)9A95-0000023");
    EXPECT_EQ(form->AdvColumnGrid1->Cells(4, 2), "密碼錯誤");

    // Neither row leads: they move; moving down from the last row does nothing.
    form->SelectRow(2);
    form->ButtonMoveUpClick();
    EXPECT_EQ(form->AdvColumnGrid1->Cells(4, 1), "密碼錯誤");
    EXPECT_EQ(form->SelectedRow(), 1);
    form->SelectRow(2);
    form->ButtonMoveDownClick();
    EXPECT_EQ(form->AdvColumnGrid1->Cells(4, 2), "未登入");
}

// A damaged batch file is named on screen and kept aside as "<file>.damaged"; no save overwrites
// it unless the user says so at 儲存, and a save that wrote nothing never says "儲存完畢。".
TEST_F(AccountDialogs, ADamagedBatchFileIsToldKeptAndNotOverwrittenSilently)
{
    MessageBoxRecorder boxes(IDOK);
    ForceDirectories(BatchFolder());
    const std::string file = BatchFolder() + "9A951111111.dat";
    const std::string damaged = "&\x20not a container at all";
    {
        std::ofstream(file, std::ios::binary) << damaged;
    }
    Accept('T', "0000021", "pw21");
    TFormBatchAccount* form = Batch();
    EXPECT_EQ(form->DamagedFile(), file);
    EXPECT_EQ(ReadAll(file + ".damaged"), damaged);
    form->Show();
    EXPECT_TRUE(boxes.Saw("下單帳號檔 " + file + " 已損壞，無法讀取（損壞的檔案另存為 " + file + ".damaged）"));

    // A save on a log-in result leaves the file as it was.
    const records::AccountHeader main = Key("9A95", "1111111", 'F');
    dialogs->BatchAcctUpdateAndSave(brokerlink::OrderAccount(&main));
    EXPECT_EQ(ReadAll(file), damaged);

    // 儲存 asks; No writes nothing and says so.
    form->ComboBoxLoginType->SetItemIndex(1);
    form->ComboBoxLoginTypeChange();
    form->EditCSEQ->SetText("21");
    form->EditPASSWD->SetText("pw21");
    form->ButtonAddAccount->Click();
    ASSERT_TRUE(PumpUntil([&] { return form->AdvColumnGrid1->RowCount() >= 2 && form->RowEntry(1); }));
    boxes.Clear();
    boxes.AnswerNext({IDNO});
    form->ButtonSave->Click();
    EXPECT_TRUE(boxes.Saw("是否以目前的清單覆寫？"));
    EXPECT_TRUE(boxes.Saw("下單帳號清單未儲存。"));
    EXPECT_FALSE(boxes.Saw("儲存完畢。"));
    EXPECT_EQ(ReadAll(file), damaged);

    // Yes overwrites; the damaged copy stays.
    boxes.Clear();
    boxes.AnswerNext({IDYES});
    form->ButtonSave->Click();
    EXPECT_TRUE(boxes.Saw("儲存完畢。"));
    EXPECT_EQ(form->DamagedFile(), "");
    const auto stored = accountfiles::LoadBatchAccounts(file, "9A951111111");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(ReadAll(file + ".damaged"), damaged);
}

// A save that cannot make the batch folder says why and keeps the changes unsaved.
TEST_F(AccountDialogs, ASaveThatWroteNothingSaysWhyInsteadOfSaved)
{
    MessageBoxRecorder boxes(IDOK);
    ForceDirectories(plat::AppRoot() + "Order/Config");
    {
        // A file where the batch folder should be.
        std::ofstream(plat::AppRoot() + "Order/Config/Batch") << "x";
    }
    TFormBatchAccount* form = Batch();
    form->Show();
    boxes.Clear();
    form->ButtonSave->Click();
    EXPECT_FALSE(boxes.Saw("儲存完畢。"));
    EXPECT_TRUE(boxes.Saw("無法建立資料夾 " + plat::AppRoot() + "Order/Config/Batch，下單帳號清單未儲存。"))
        << boxes.Last().text;
}

TEST_F(AccountDialogs, LeadingRowsCannotMoveAndNothingMovesAboveThem)
{
    MessageBoxRecorder boxes(IDOK);
    // Stored after a further account, the main account still stands first.
    accountfiles::TStoredBatchAccount further;
    std::strcpy(further.Login.CompanyCode, "9A95");
    std::strcpy(further.Login.AccountNo, "0000021");
    further.Login.LoginKind = 'T';
    accountfiles::TStoredBatchAccount main;
    std::strcpy(main.Login.CompanyCode, "9A95");
    std::strcpy(main.Login.AccountNo, "1111111");
    main.Login.LoginKind = 'F';
    ForceDirectories(BatchFolder());
    ASSERT_TRUE(accountfiles::SaveBatchAccounts(BatchFolder() + "9A951111111.dat", "9A951111111", {further, main}));
    TFormBatchAccount* form = Batch();
    form->Show();
    ASSERT_EQ(form->AdvColumnGrid1->RowCount(), 3);
    EXPECT_TRUE(form->IsLeadingAccount(form->RowEntry(1)));
    EXPECT_FALSE(form->IsLeadingAccount(form->RowEntry(2)));
    EXPECT_FALSE(form->AdvColumnGrid1->HasButton(2, 1));
    form->SelectRow(2);
    form->ButtonMoveUpClick();
    EXPECT_TRUE(boxes.Saw("\"主帳號\"或\"營業員之群組帳號\"，登入後必定排在前端"));
    EXPECT_TRUE(form->IsLeadingAccount(form->RowEntry(1)));
    boxes.Clear();
    form->SelectRow(1);
    form->ButtonMoveDownClick();
    EXPECT_TRUE(boxes.Saw("該帳號為\"主帳號\"或\"營業員之群組帳號\"，登入後必定排在前端"));
    EXPECT_TRUE(form->IsLeadingAccount(form->RowEntry(1)));
}

TEST_F(AccountDialogs, AppointedAccountsKeepTheirPasswordsMasked)
{
    MessageBoxRecorder boxes(IDOK);
    OrderServer::Account a = AccountOf('T', "12");
    a.name = plat::Utf8ToCp950("王小明");
    OrderServer::Account b = AccountOf('Q', "34");
    b.name = plat::Utf8ToCp950("李四");
    const int ends = Count(NoticeKind(9, 14), -1);
    ASSERT_TRUE(server_.PushAccountItems({a, b}));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 14), -1) > ends; }));

    // The receiver hears the list's end and opens the dialog.
    ASSERT_TRUE(PumpUntil([&] { return dialogs->AppointForm() != nullptr; }));
    TFormAppointAcct* form = dialogs->AppointForm();
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(form->AdvColumnGrid1->RowCount(), 3);
    EXPECT_EQ(form->AdvColumnGrid1->Cells(1, 1), "(證券)9A95-0000012 王小明");
    EXPECT_EQ(form->AdvColumnGrid1->Cells(1, 2), "( -- )9A95-0000034(李四)");
    EXPECT_EQ(form->AdvColumnGrid1->Cells(4, 1), "未登入");
    EXPECT_EQ(form->LabelAccount->Caption(), "9A95-1111111");

    // Logging in without a password is refused with a message.
    form->GridButtonClick(0, 1);
    EXPECT_TRUE(boxes.Saw("請先輸入密碼"));

    Accept('T', "12", "abcdef");
    form->AskPassword = [](std::string& typed) {
        typed = "abcdef";
        return true;
    };
    const int before = server_.LoginsAccepted();
    form->GridButtonClick(3, 1);
    EXPECT_EQ(form->AdvColumnGrid1->Cells(2, 1), "******");
    EXPECT_TRUE(form->PasswordEdited());
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == before + 1; }));
    form->ButtonSavePassword->click();
    const std::string file = plat::AppFolder(12) + "OrderInitialSetup/Batch/9A951111111_SRV.dat";
    ASSERT_TRUE(FileExists(file));
    EXPECT_EQ(ReadAll(file).find("abcdef"), std::string::npos);
    Shot(form, "appointacct.png");

    // A reload with an account that is no appointed account only shows the dialog.
    form->Hide();
    const records::AccountHeader main = Key("9A95", "1111111", 'F');
    dialogs->AppointAccount(2, brokerlink::OrderAccount(&main));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->AdvColumnGrid1->Cells(2, 1), "******");

    // Logged out by its row; the next start reads the password back and "全部登入" logs in the
    // rows with a password.
    ASSERT_TRUE(PumpUntil(
        [&] { return form->AdvColumnGrid1->Cells(0, 1).empty() && form->AdvColumnGrid1->Cells(4, 1) == "登入成功"; }));
    form->GridButtonClick(0, 1);
    auto* item = static_cast<records::AccountItemRecord*>(form->AdvColumnGrid1->Objects(0, 1));
    ASSERT_TRUE(PumpUntil([&] { return TAcctItem(item).GetLinkedEntry() == nullptr; }));
    dialogs->DestroyAll();
    dialogs->AppointAccount(2, nullptr);
    form = dialogs->AppointForm();
    EXPECT_EQ(form->AdvColumnGrid1->Cells(2, 1), "******");
    EXPECT_EQ(form->AdvColumnGrid1->Cells(2, 2), "");
    const int again = server_.LoginsAccepted();
    form->ButtonLoginAll->Click();
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == again + 1; }));

    // Removing every password deletes the file.
    form->AskPassword = [](std::string& typed) {
        typed.clear();
        return true;
    };
    form->GridButtonClick(3, 1);
    form->SavePasswords();
    EXPECT_FALSE(FileExists(file));
}

// The order link drops and comes back: the principal who was logged in is logged in again with
// the password the dialog keeps, the one who was not stays out, and the dialog the trader had
// closed does not open again.
TEST_F(AccountDialogs, PrincipalsLogInAgainAfterADroppedLinkWithoutTheDialog)
{
    MessageBoxRecorder boxes(IDOK);
    OrderServer::Account a = AccountOf('T', "12");
    a.name = plat::Utf8ToCp950("王小明");
    OrderServer::Account b = AccountOf('T', "34");
    b.name = plat::Utf8ToCp950("李四");
    ASSERT_TRUE(server_.PushAccountItems({a, b}));
    ASSERT_TRUE(PumpUntil([&] { return dialogs->AppointForm() != nullptr; }));
    TFormAppointAcct* form = dialogs->AppointForm();
    ASSERT_EQ(form->AdvColumnGrid1->RowCount(), 3);
    Accept('T', "12", "abcdef");
    Accept('T', "34", "ghijkl");
    form->AskPassword = [](std::string& typed) {
        typed = "abcdef";
        return true;
    };
    auto* first = static_cast<records::AccountItemRecord*>(form->AdvColumnGrid1->Objects(0, 1));
    auto* second = static_cast<records::AccountItemRecord*>(form->AdvColumnGrid1->Objects(0, 2));
    const int logins = server_.LoginsAccepted();
    form->GridButtonClick(3, 1);
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == logins + 1 && TAcctItem(first).GetLinkedEntry(); }));
    // The second has a password but was logged out by hand.
    form->AskPassword = [](std::string& typed) {
        typed = "ghijkl";
        return true;
    };
    form->GridButtonClick(3, 2);
    ASSERT_TRUE(
        PumpUntil([&] { return server_.LoginsAccepted() == logins + 2 && TAcctItem(second).GetLinkedEntry(); }));
    form->GridButtonClick(0, 2);
    ASSERT_TRUE(PumpUntil([&] { return TAcctItem(second).GetLinkedEntry() == nullptr; }));
    form->Hide();

    // The server drops the link; it is connected and logged in again, and lists the principals.
    const int drops = Count(NoticeKind(1001, 2), 0);
    server_.Drop();
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 2), 0) > drops; }));
    const int connects = Count(NoticeKind(1001, 1), 0);
    brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > connects && server_.ClientConnected(); }));
    const int lists = Count(NoticeKind(9, 1), -1);
    ASSERT_NO_FATAL_FAILURE(LogInAccount('F', "1111111"));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > lists; }));
    const int again = server_.LoginsAccepted();
    ASSERT_TRUE(server_.PushAccountItems({a, b}));
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == again + 1; }));
    auto* back = static_cast<records::AccountItemRecord*>(form->AdvColumnGrid1->Objects(0, 1));
    ASSERT_TRUE(PumpUntil([&] { return back && TAcctItem(back).GetLinkedEntry(); }));
    for (int i = 0; i < 20; ++i)
        PumpEvents();
    EXPECT_EQ(server_.LoginsAccepted(), again + 1) << "the principal logged out by hand stays out";
    auto* out = static_cast<records::AccountItemRecord*>(form->AdvColumnGrid1->Objects(0, 2));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Account, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;

    // A log-in by the trader's own hand after the user's own disconnect is a new start: its list
    // opens the dialog as the first did, also when a drop was still waiting for its list.
    dialogs->LinkDropped(0);
    dialogs->LinkDropped(-1);
    dialogs->AppointAccount(2, nullptr);
    EXPECT_TRUE(form->isVisible());
}

// The trader keeps the dialog open and works in another window; the link drops, comes back,
// and drops again before its list of principals came (the market started and stopped again),
// then comes back for good: the principal logged in before is logged in again, and the dialog
// is refilled where it stands without taking the focus from the trader's window.
TEST_F(AccountDialogs, PrincipalsComeBackAfterALinkThatEndedBeforeThemAndTheOpenDialogKeepsItsPlace)
{
    MessageBoxRecorder boxes(IDOK);
    OrderServer::Account a = AccountOf('T', "12");
    a.name = plat::Utf8ToCp950("王小明");
    ASSERT_TRUE(server_.PushAccountItems({a}));
    ASSERT_TRUE(PumpUntil([&] { return dialogs->AppointForm() != nullptr; }));
    TFormAppointAcct* form = dialogs->AppointForm();
    Accept('T', "12", "abcdef");
    form->AskPassword = [](std::string& typed) {
        typed = "abcdef";
        return true;
    };
    const int logins = server_.LoginsAccepted();
    form->GridButtonClick(3, 1);
    auto* item = static_cast<records::AccountItemRecord*>(form->AdvColumnGrid1->Objects(0, 1));
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == logins + 1 && TAcctItem(item).GetLinkedEntry(); }));
    ASSERT_TRUE(form->isVisible());
    QWidget trader;
    trader.resize(200, 100);
    trader.show();
    trader.activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &trader; }));

    const auto dropAndLogIn = [&] {
        const int drops = Count(NoticeKind(1001, 2), 0);
        server_.Drop();
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 2), 0) > drops; }));
        const int connects = Count(NoticeKind(1001, 1), 0);
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > connects && server_.ClientConnected(); }));
        const int lists = Count(NoticeKind(9, 1), -1);
        ASSERT_NO_FATAL_FAILURE(LogInAccount('F', "1111111"));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > lists; }));
    };
    ASSERT_NO_FATAL_FAILURE(dropAndLogIn());
    // This link ends before it lists the principals.
    ASSERT_NO_FATAL_FAILURE(dropAndLogIn());
    const int again = server_.LoginsAccepted();
    ASSERT_TRUE(server_.PushAccountItems({a}));
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == again + 1; }));
    auto* back = static_cast<records::AccountItemRecord*>(form->AdvColumnGrid1->Objects(0, 1));
    ASSERT_TRUE(PumpUntil([&] { return back && TAcctItem(back).GetLinkedEntry(); }));
    // The row is refilled when the log-in's answer has reached the window, a moment after the
    // server counted the log-in.
    PumpUntil([&] { return form->AdvColumnGrid1->Cells(4, 1) == "登入成功"; });
    for (int i = 0; i < 20; ++i)
        PumpEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &trader);
    EXPECT_EQ(form->AdvColumnGrid1->Cells(4, 1), "登入成功");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
}

TEST_F(AccountDialogs, AccountOrderWritesItsSectionsAndSendsTheMarks)
{
    auto* form = static_cast<TFormSetAccount*>(dialogs->SetupAccountCreate(nullptr));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
    EXPECT_EQ(form->edtMainAct->Text(), "(期貨)9A95-1111111");
    EXPECT_FALSE(form->cbbActGroup->isVisibleTo(form));
    ASSERT_GE(form->AdvColumnGrid1->RowCount(), 2);
    const std::string path = plat::AppFolder(12) + "OrderInitialSetup/9A95-1111111_SetAct.ini";
    ASSERT_TRUE(FileExists(path));
    Shot(form, "setaccount.png");

    bool shown = true;
    form->AdvColumnGrid1->SetCheckBoxState(1, 1, false);
    form->AdvColumnGrid1CheckBoxClick();
    EXPECT_TRUE(form->BtnSave->isEnabled());
    form->BtnSaveClick();
    EXPECT_FALSE(form->BtnSave->isEnabled());
    ASSERT_TRUE(form->AdvColumnGrid1->GetCheckBoxState(1, 1, shown));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(TOrderAcct(form->RowAccount(1)).IsVisible());
    const auto lines = plat::test::RunPythonScript(Root.Path(), R"(
import configparser, sys
c = configparser.ConfigParser()
c.optionxform = str
c.read(sys.argv[1], encoding='utf-8')
for s in c.sections():
    for k, v in c.items(s):
        print(s, k, v)
)",
                                                   {path});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "G1 9A95_1111111_70 0"), lines.end());
}

} // namespace accountdialogs_test
