// The single-account dialog as a real widget under the offscreen platform, its login types from
// the real TicketPrefs loaded the way modules load it (through DeskApi and a test host), its
// branches and the added key from BrokerLink's entry points answered by the test.
#include "common/forms/formsingleacct.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"

#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QInputMethodEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace formsingleacct_test {

namespace fs = std::filesystem;

namespace {

// Pictures are written beside the test program, whatever the working directory is.
std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

// The record starts zeroed because the name is copied without a terminator; the zeros after it end
// the text. Names are stored in code page 950, two bytes for each Chinese character, so 期貨一 takes
// 6 bytes.
records::BranchRecord Branch(char type, const char* code, const char* name)
{
    records::BranchRecord r{};
    r.AccountType = type;
    std::strcpy(r.BranchCode, code);
    const std::string cp950 = plat::Utf8ToCp950(name);
    std::memcpy(r.BranchName, cp950.data(), cp950.size());
    r.Valid = '1';
    return r;
}

// These are globals because the entry points are plain function pointers, which cannot carry the
// fixture. SetUp resets all three, so no test sees another's leftovers.
std::vector<records::BranchRecord> g_branches;
std::vector<records::AccountHeader> g_inserted;
std::int32_t g_insertResult = 0;

// Chinese text arrives as an input method's committed string.
void TypeComposed(QWidget* widget, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// Each record is passed by address with the caller's data pointer handed back unchanged. The order
// of g_branches is the order in which the dialog receives them.
bool FakeListBranchTable(TItemCallback callback, void* data)
{
    for (records::BranchRecord& b : g_branches)
        callback(&b, data);
    return true;
}

std::int32_t FakeInsertAccount(const records::AccountHeader* key)
{
    // The key is copied here, so the tests can still compare it after the dialog has gone.
    g_inserted.push_back(*key);
    return g_insertResult;
}

// The setup goes from the host outwards: the libraries are copied into a temporary root, a message
// target plays the host, DeskApi is told of it, and then the platform object and TicketPrefs are
// brought up. TearDown runs even when an assertion ends SetUp early, so it has to cope with
// members that were never set.
class SingleAcctDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/TicketPrefs.so"));
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) { return Answer(msg, l); });
        DeskApi = LoadLibrary((Root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, DeskApi);
        RegisterDeskHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(DeskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, RegisterDeskHost);
        // The host has to be known to DeskApi before the platform object is made on the next line.
        RegisterDeskHost(Host);
        Platform = std::make_unique<TVantoroPlatform>();
        Prefs = LoadLibrary((Root.Path() + "CommonLib/TicketPrefs.so").c_str());
        ASSERT_NE(0u, Prefs);
        // Taken from the loaded TicketPrefs itself, so Store writes to the real tables rather than
        // to a stand-alone copy.
        TableOf = reinterpret_cast<std::int32_t (*)(BYTE, TSectionTable**)>(GetProcAddress(Prefs, "GetIniFileListPtr"));
        SetText = reinterpret_cast<std::int32_t (*)(const char*, const char*, const char*, TSectionTable*)>(
            GetProcAddress(Prefs, "SetKeyValueA"));
        ASSERT_TRUE(TableOf && SetText);

        // Two futures branches and one of each other type, with the foreign one between the two
        // futures ones. A list that was grouped by type instead of kept in table order would fail
        // the comparisons below.
        g_branches = {Branch('T', "9A00", "總公司"), Branch('F', "F001", "期貨一"), Branch('S', "S001", "國外期"),
                      Branch('F', "F002", "期貨二"), Branch('M', "M001", "證期")};
        g_inserted.clear();
        g_insertResult = 0;
        brokerlink::ListBranchTable = FakeListBranchTable;
        brokerlink::InsertAccount = FakeInsertAccount;
    }

    void TearDown() override
    {
        // The dialog goes first, while the libraries and entry points it may use are still in
        // place. Form is null if the dialog has already deleted itself, and deleting null does
        // nothing.
        delete Form.data();
        brokerlink::ListBranchTable = nullptr;
        brokerlink::InsertAccount = nullptr;
        FreeLibrary(Prefs);
        Platform.reset();
        // Null when SetUp stopped before the lookup; otherwise the host is withdrawn before
        // DeskApi is unloaded and its window destroyed.
        if (RegisterDeskHost)
            RegisterDeskHost(0);
        FreeLibrary(DeskApi);
        DestroyWindow(Host);
    }

    LRESULT Answer(UINT msg, LPARAM l)
    {
        if (msg == deskapi::VNTR_FOLDER) {
            // The answer is a bare pointer, so the text is kept in a member that outlives this
            // call; the next folder request overwrites it. The last character is dropped, which
            // takes off the trailing separator.
            Folder = plat::AppFolder(static_cast<int>(l));
            if (!Folder.empty())
                Folder.pop_back();
            return reinterpret_cast<LRESULT>(Folder.c_str());
        }
        if (msg == deskapi::VNTR_LOADLIBRARY)
            return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
        return 0;
    }

    // A value written into a table of the repository, as the configuration dialog writes it.
    void Store(std::int32_t type, const char* section, const char* key, const char* value)
    {
        TSectionTable* table = nullptr;
        TableOf(static_cast<BYTE>(type), &table);
        SetText(section, key, value, table);
    }

    // The order configuration's login types (a bit a row) and the preferred row.
    void Offer(int rows, int preferred)
    {
        // The bits are stored as decimal text: rows 0b010110 is written as "22" and preferred
        // 0b000100 as "4". Bit 0 is the identity row, bit 1 securities, bit 2 futures, bit 3
        // securities with futures, bit 4 foreign futures and bit 5 營業員.
        Store(1, "Property", "AccountType", std::to_string(rows).c_str());
        Store(1, "Property", "DefaultAccountType", std::to_string(preferred).c_str());
    }

    // A dialog filled and shown, active, with its results recorded.
    TFormSingleAcct* Open(bool branchEnabled, const std::string& prefix)
    {
        // The configuration and g_branches must be set before this call, because the dialog is
        // filled here. The result handler is attached before anything is shown, so no result is
        // missed.
        Form = CreateForm<TFormSingleAcct>(nullptr);
        Form->OnResult = [this](TFormSingleAcct*, int result) { Results.push_back(result); };
        Form->InitInput(branchEnabled, prefix);
        Form->Show();
        QApplication::setActiveWindow(Form);
        // Focus checks and key presses need an active window, so the events are pumped until the
        // dialog is one. Form is tested too, in case the dialog goes away meanwhile.
        EXPECT_TRUE(plat::test::PumpUntil([&] { return Form && Form->isActiveWindow(); }));
        return Form;
    }

    std::vector<QString> LoginRows() const
    {
        std::vector<QString> rows;
        for (int i = 0; i < Form->ComboBoxLoginType->count(); ++i)
            rows.push_back(Form->ComboBoxLoginType->itemText(i));
        return rows;
    }
    std::vector<QString> BranchRows() const
    {
        std::vector<QString> rows;
        for (int i = 0; i < Form->ComboBoxBHNO->count(); ++i)
            rows.push_back(Form->ComboBoxBHNO->itemText(i));
        return rows;
    }

    // Joins the three fields into one text, such as "F001|0000567|F", so that a mismatch shows the
    // whole key at once.
    static std::string KeyText(const records::AccountHeader& key)
    {
        return std::string(key.BranchCode) + "|" + key.AccountNo + "|" + key.AccountType;
    }

    bool Closed()
    {
        // Waits until the dialog object is deleted, not merely hidden: Form is a QPointer and
        // turns null by itself. The events have to be pumped for a deferred deletion to happen.
        return plat::test::PumpUntil([&] { return !Form; });
    }

    plat::test::TempAppRoot Root;
    plat::test::MessageBoxRecorder Boxes;
    HWND Host = 0;
    HMODULE DeskApi = 0;
    HMODULE Prefs = 0;
    HWND (*RegisterDeskHost)(HWND) = nullptr;
    std::unique_ptr<TVantoroPlatform> Platform;
    std::string Folder;
    std::int32_t (*TableOf)(BYTE, TSectionTable**) = nullptr;
    std::int32_t (*SetText)(const char*, const char*, const char*, TSectionTable*) = nullptr;
    QPointer<TFormSingleAcct> Form;
    // Codes in the order they were given; comparing the whole vector also proves that a result
    // came exactly once.
    std::vector<int> Results;
};

TEST_F(SingleAcctDialog, LoginTypesAndBranchesFollowTheConfiguration)
{
    Offer(0b010110, 0b000100); // 證券, 期貨 (preferred), 國外期貨
    Open(true, "F002");
    EXPECT_EQ((std::vector<QString>{"證券帳號", "期貨帳號", "國外期貨"}), LoginRows());
    EXPECT_EQ("期貨帳號", Form->ComboBoxLoginType->currentText());
    EXPECT_TRUE(Form->ComboBoxLoginType->isEnabled());
    // Futures branches serve foreign futures logins and the other way round.
    EXPECT_EQ((std::vector<QString>{"F001 期貨一", "S001 國外期", "F002 期貨二"}), BranchRows());
    // The prefix picks the third row, so this cannot pass by the list simply standing on its first
    // one.
    EXPECT_EQ("F002 期貨二", Form->ComboBoxBHNO->currentText());
    EXPECT_TRUE(Form->Panel1->isVisible());
    EXPECT_EQ(198, Form->height());
    EXPECT_EQ(FormSingleAcct, Form.data());

    QTest::keyClicks(Form->Edit1, "567");
    ASSERT_TRUE(Form->grab().save(QString::fromStdString(ShotPath("singleacct.png"))));
}

TEST_F(SingleAcctDialog, RowsPreferredAndAlone)
{
    // One row of the table: the offered and preferred bits, then the text, state and height
    // expected. The login panel accounts for 50 pixels, 198 with it and 148 without.
    struct Case {
        int rows;
        int preferred;
        const char* selected;
        bool enabled;
        int height;
    };
    const Case cases[] = {
        {0b111111, 0b100010, "營 業 員", true, 198}, // the last preferred row wins
        {0b001010, 0, "證券帳號", true, 198}, // none preferred: the first
        {0b001000, 0b001000, "證期帳號", false, 198}, // a single row cannot be changed
        {0, 0, "", false, 148}, // none offered: the login panel goes
    };
    for (const Case& c : cases) {
        Offer(c.rows, c.preferred);
        Open(false, "");
        EXPECT_EQ(c.selected, Form->ComboBoxLoginType->currentText().toStdString()) << c.rows;
        EXPECT_EQ(c.enabled, Form->ComboBoxLoginType->isEnabled()) << c.rows;
        EXPECT_EQ(c.height, Form->height()) << c.rows;
        EXPECT_EQ(c.height == 198, Form->Panel1->isVisible()) << c.rows;
        EXPECT_FALSE(Form->ComboBoxBHNO->isEnabled());
        // Each round needs a dialog of its own, since the configuration is read when one is
        // filled.
        delete Form.data();
    }
    // A login of both kinds lists securities and futures branches.
    Offer(0b001000, 0);
    // Securities, futures and combined branches are listed, still in table order; only the foreign
    // S001 is left out.
    Open(true, "");
    EXPECT_EQ((std::vector<QString>{"9A00 總公司", "F001 期貨一", "F002 期貨二", "M001 證期"}), BranchRows());
}

TEST_F(SingleAcctDialog, F11SwitchesBetweenFuturesAndForeignFutures)
{
    // Bits 2 and 4: both futures kinds are offered and the domestic one is selected, so the first
    // F11 goes to the foreign row and the second comes back.
    Offer(0b010100, 0b000100);
    Open(true, "");
    QTest::keyClick(Form->Edit1, Qt::Key_F11);
    EXPECT_EQ("國外期貨", Form->ComboBoxLoginType->currentText());
    QTest::keyClick(Form->Edit1, Qt::Key_F11);
    EXPECT_EQ("期貨帳號", Form->ComboBoxLoginType->currentText());
    delete Form.data();

    // Without foreign futures on offer F11 changes nothing, not even the branch chosen.
    Offer(0b000110, 0b000100);
    // F002 is not the first futures branch, so a list that was needlessly refilled and put back on
    // its first row would be noticed.
    Open(true, "F002");
    QTest::keyClick(Form->Edit1, Qt::Key_F11);
    EXPECT_EQ("期貨帳號", Form->ComboBoxLoginType->currentText());
    EXPECT_EQ("F002 期貨二", Form->ComboBoxBHNO->currentText());
}

TEST_F(SingleAcctDialog, EightCharactersWithoutABranchBoxSplitOnePlusSeven)
{
    Offer(0b000010, 0b000010);
    g_branches.clear(); // nothing to choose from: the branch comes from the account text
    Open(false, "");
    EXPECT_EQ(-1, Form->ComboBoxBHNO->currentIndex());
    EXPECT_EQ(Form->Edit1, Form->focusWidget());
    // With no branch selected, the first character becomes the branch and the other seven the
    // account: 12345678 gives 1 and 2345678.
    QTest::keyClicks(Form->Edit1, "12345678");
    QTest::keyClick(Form->Edit1, Qt::Key_Return);
    ASSERT_EQ(1u, g_inserted.size());
    EXPECT_EQ("1|2345678|T", KeyText(g_inserted[0]));
    EXPECT_EQ(std::vector<int>{TFormSingleAcct::ResultAdded}, Results);
    EXPECT_TRUE(Closed());
    // The module's pointer to the dialog is cleared as well, so nobody is left holding the deleted
    // form.
    EXPECT_EQ(nullptr, FormSingleAcct);
}

TEST_F(SingleAcctDialog, AddedKeysAndTheClientsAnswer)
{
    struct Case {
        int rows;
        bool branchEnabled;
        const char* prefix;
        const char* typed;
        std::int32_t insertResult;
        const char* key;
        int result;
    };
    // Short accounts are filled with zeros on the left to seven characters, 567 becoming 0000567.
    // With an empty prefix the first fitting branch, F001, is used. Of the client's answers, 0
    // counts as added while 2 and 3 do not, yet the dialog closes in each case.
    const Case cases[] = {
        {0b000100, true, "", "567", 0, "F001|0000567|F", TFormSingleAcct::ResultAdded},
        {0b000100, true, "F002", "1234567", 0, "F002|1234567|F", TFormSingleAcct::ResultAdded},
        // A branch chosen from the list keeps all eight characters as the account.
        {0b000100, false, "", "98765432", 2, "F001|98765432|F", TFormSingleAcct::ResultNotAdded},
        // The identity row has no letter (nor branches) of its own: the key is a securities one.
        {0b000001, false, "", "42", 3, "|0000042|T", TFormSingleAcct::ResultNotAdded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Offer(c.rows, c.rows);
        // Emptied every round, because the checks below expect exactly one key and one result.
        g_inserted.clear();
        Results.clear();
        g_insertResult = c.insertResult;
        Open(c.branchEnabled, c.prefix);
        QTest::keyClicks(Form->Edit1, c.typed);
        QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
        ASSERT_EQ(1u, g_inserted.size());
        EXPECT_EQ(c.key, KeyText(g_inserted[0]));
        EXPECT_EQ(std::vector<int>{c.result}, Results);
        EXPECT_TRUE(Closed());
    }
}

TEST_F(SingleAcctDialog, RefusedEntriesStayForCorrection)
{
    // With no login type offered, the missing type is reported first, although an account has been
    // typed.
    Offer(0, 0);
    Open(true, "");
    QTest::keyClicks(Form->Edit1, "567");
    QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(Boxes.Saw("請選擇登入帳號類別！"));
    EXPECT_EQ("下單訊息 - 無法新增帳號", Boxes.Last().caption);
    EXPECT_EQ(MB_OK | MB_TOPMOST, Boxes.Last().flags);
    delete Form.data();

    Offer(0b000100, 0b000100);
    g_branches.clear();
    Open(true, "");
    QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ("請輸入公司別代碼！", Boxes.Last().text);

    // A branch typed by hand that does not fit its 16-byte field is refused, never cut.
    QTest::keyClicks(Form->ComboBoxBHNO->lineEdit(), "1234567890123456");
    QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
    // The empty account is reported before the overlong branch, so the length message appears only
    // after 567 has been typed. Sixteen characters fill the 16-byte field and leave no room for
    // the terminator.
    EXPECT_EQ("請輸入帳號！", Boxes.Last().text);
    EXPECT_EQ(Form->Edit1, Form->focusWidget());
    QTest::keyClicks(Form->Edit1, "567");
    QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ("公司別代碼過長！", Boxes.Last().text);

    // So is an account whose code page 950 text is longer than 15 bytes.
    Form->ComboBoxBHNO->setEditText("9A01");
    Form->Edit1->clear();
    // Ten Chinese characters make 20 bytes in code page 950, over the limit of 15 although the
    // character count is below it.
    TypeComposed(Form->Edit1, QString::fromUtf8("帳號帳號帳號帳號帳號"));
    QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ("帳號過長！", Boxes.Last().text);

    // Nothing reached the client, no result was given and the typed texts are all there.
    EXPECT_TRUE(g_inserted.empty());
    EXPECT_TRUE(Results.empty());
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(QString::fromUtf8("帳號帳號帳號帳號帳號"), Form->Edit1->text());

    // A hand-typed branch that fits is used as typed.
    Form->Edit1->clear();
    QTest::keyClicks(Form->Edit1, "567");
    QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(1u, g_inserted.size());
    // 9A01 comes from no list, as the branches were cleared; the letter F comes from the login
    // type, not from the branch.
    EXPECT_EQ("9A01|0000567|F", KeyText(g_inserted[0]));
}

TEST_F(SingleAcctDialog, KeysMoveOnCancelAndTypeAhead)
{
    Offer(0b000100, 0b000100);
    Open(true, "");
    // Focus in an editable combo box may be reported on the box or on its inner line edit, so
    // either is accepted.
    EXPECT_TRUE(Form->focusWidget() == Form->ComboBoxBHNO || Form->focusWidget() == Form->ComboBoxBHNO->lineEdit());

    // Typing more than three characters picks the first branch that begins with them.
    Form->ComboBoxBHNO->lineEdit()->clear();
    // Three characters stay as typed; the fourth makes F002, which selects row 2 of F001, S001,
    // F002 and completes the text.
    QTest::keyClicks(Form->ComboBoxBHNO->lineEdit(), "F00");
    EXPECT_EQ("F00", Form->ComboBoxBHNO->currentText());
    QTest::keyClicks(Form->ComboBoxBHNO->lineEdit(), "2");
    EXPECT_EQ("F002 期貨二", Form->ComboBoxBHNO->currentText());
    EXPECT_EQ(2, Form->ComboBoxBHNO->currentIndex());

    QTest::keyClick(Form->ComboBoxBHNO->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Form->Edit1, Form->focusWidget());

    QTest::mouseClick(Form->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(std::vector<int>{TFormSingleAcct::ResultCancelled}, Results);
    EXPECT_TRUE(Closed());

    Results.clear();
    Open(true, "");
    QTest::keyClick(Form->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(Closed());
    // Escape closes without calling the handler, unlike the cancel button, which reports
    // ResultCancelled. An owner cannot count on a result for every dialog.
    EXPECT_TRUE(Results.empty());
    EXPECT_TRUE(g_inserted.empty());
}

TEST_F(SingleAcctDialog, AHandlerThatThrowsStillClosesTheDialog)
{
    Offer(0b000100, 0b000100);
    Open(true, "");
    // Replaces the recording handler of Open, so Results stays empty here and only the closing is
    // checked. The exception must not escape from the click, nor keep the dialog open.
    Form->OnResult = [](TFormSingleAcct*, int) { throw std::runtime_error("owner failed"); };
    QTest::keyClicks(Form->Edit1, "567");
    QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(Closed());
}

} // namespace

} // namespace formsingleacct_test
