// The equity window against the real order link: BrokerLink bound from the test's root as the
// module binds it, logged in to the loopback test order server with futures and other accounts.
// The page goes to the recording web view, which keeps every address asked for.
#include "modules/livepledge/formcommitment.h"

#include "common/base/urlscrambler.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/orders/orderacct.h"
#include "components/forms/formbuilder.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/combobox.h"
#include "platform/web/webview.h"
#include "testsupport/modulewindows.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/pythonini.h"

#include "platform/ui/label.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace formcommitment_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

const std::string kHolder = "王大明";

// A text as a page's query carries it: its bytes in the server's code page, each one that is not
// a letter or a digit percent-encoded.
std::string QueryBytes(const std::string& utf8)
{
    std::string query;
    for (unsigned char c : plat::Utf8ToCp950(utf8)) {
        if (std::isalnum(c)) {
            query += static_cast<char>(c);
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        query += hex;
    }
    return query;
}

class EquityWindow : public plat::test::OrderRootFixture, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Recording);
        ASSERT_NO_FATAL_FAILURE(
            OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/BrokerLink.so", "CommonLib/TongueBox.so"}));
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(Root));
        futures_ = AccountOf('F', "0098765");
        std::vector<OrderServer::Account> accounts{AccountOf('T', "0012345"), futures_, AccountOf('M', "0011111"),
                                                   AccountOf('F', "0098766")};
        server_.AcceptLogin({'F', "9A95", "0098765", "", "pw1", accounts, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "0098765");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'F';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        // The holder's name comes with the account update after the log-in.
        ASSERT_TRUE(server_.PushAccountUpdate(futures_, {{29, plat::Utf8ToCp950(kHolder)}}));
        // Read once the link has announced the update's end, as a window reads it.
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 1), -1) > 0; }));
        ASSERT_FALSE(TOrderAcct(Account("0098765", 'F')).GetHolderName().empty());
    }

    void TearDown() override
    {
        delete form_;
        form_ = nullptr;
        CloseOrderLink();
        CloseDeskHost();
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Auto);
    }

    static records::AccountRecord* Account(const char* number, char type)
    {
        records::AccountHeader key{};
        std::strcpy(key.BranchCode, "9A95");
        std::strcpy(key.AccountNo, number);
        key.AccountType = type;
        return brokerlink::OrderAccount ? brokerlink::OrderAccount(&key) : nullptr;
    }

    void Settings(const std::string& text) { Root.Write("System/LivePledge.ini", text); }

    TFormCommitment* Open()
    {
        form_ = CreateForm<TFormCommitment>(Application);
        form_->Show();
        return form_;
    }

    const std::vector<std::string>& Pages() const { return form_->WebBrowser1->Recorded(); }
    std::string LastPage() const { return Pages().empty() ? std::string() : Pages().back(); }

    static std::string Items(const TComboBox* combo)
    {
        std::string text;
        for (int i = 0; i < combo->ItemCount(); ++i)
            text += combo->ItemText(i) + "|";
        return text;
    }

    OrderServer::Account futures_;
    TFormCommitment* form_ = nullptr;
};

TEST_F(EquityWindow, ListsOnlyFuturesAccountsWithTheHoldersNameAndOpensTheFirstsPage)
{
    Settings("[Future]\nurl=https://equity.example/q.asp\n[Stock]\nurl=https://stock.example/\n");
    TFormCommitment* form = Open();
    // In the order link's order, which puts the later account first.
    EXPECT_EQ(Items(form->ComboBoxAccount), "(期貨)9A95-0098766|(期貨)9A95-0098765 " + kHolder + "|");
    EXPECT_EQ(form->ComboBoxAccount->ItemIndex(), 0);
    EXPECT_EQ(form->CurrentAccount(), Account("0098766", 'F'));
    // A section with only the address opens exactly it.
    EXPECT_EQ(Pages(), std::vector<std::string>{"https://equity.example/q.asp"});
    EXPECT_EQ(form->Caption(), "即時權益");
    EXPECT_EQ(form->Width(), 433);
    EXPECT_TRUE(formbuilder::UnboundHandlers(form).empty());
    modulewindows::Shot(form, "livepledge_window.png");
}

// A futures account without a page address opens nothing and the window says why; once the
// settings give one, the next choice opens it and the notice goes.
TEST_F(EquityWindow, WithoutAnAddressTheWindowSaysWhyNoPageShows)
{
    Settings("[Future]\nurl=\n[Stock]\nurl=https://stock.example/\n");
    TFormCommitment* form = Open();
    EXPECT_TRUE(Pages().empty());
    EXPECT_TRUE(form->LabelNoPage->isVisibleTo(form));
    EXPECT_EQ(form->LabelNoPage->Caption(), "此帳號類別未設定權益網頁（System/LivePledge.ini [Future] url）");
    Settings("[Future]\nurl=https://equity.example/q.asp\n");
    form->ComboBoxAccountChange(nullptr);
    EXPECT_EQ(LastPage(), "https://equity.example/q.asp");
    EXPECT_FALSE(form->LabelNoPage->isVisibleTo(form));
}

TEST_F(EquityWindow, TheQueryTakesTheSectionsLinesInOrder)
{
    TFormCommitment* form = Open();
    records::AccountRecord* account = Account("0098765", 'F');
    EXPECT_EQ(form->ScrambleKey(), DefaultScrambleKey);
    auto scrambled = [](std::string text, const std::string& key) {
        text.push_back('\0');
        ScrambleIdText(key.c_str(), text.data());
        return std::string(text.c_str());
    };
    auto byteSum = [](const std::string& text) {
        int sum = 0;
        for (char c : text)
            sum += static_cast<signed char>(c);
        return sum;
    };
    const std::string holderQuery = QueryBytes(kHolder);
    struct Case {
        const char* section;
        std::string expected;
    };
    const std::string sumKvt = std::to_string(byteSum("9A95") + byteSum("0098765"));
    const Case cases[] = {
        // Plain values: the account fields as they are, the sum 0 named by the last line.
        {"url=https://e.example/p\nEncode=NONE\nbr=$4\nac=$5\nchksum=1\n",
         "https://e.example/p?br=9A95&ac=0098765&chksum=0"},
        {"url=https://e.example/p\nchksum=1\nbr=$4\nlast=x\n", "https://e.example/p?br=9A95&last=x&last=0"},
        // Scrambled values and the sum of the plain texts; the key still travels.
        {"url=https://e.example/p\nEncode=KVT\nkey=AB12CD34EF\nbr=$4\nac=$5\nchksum=y\n",
         "https://e.example/p?key=AB12CD34EF&br=" + scrambled("9A95", "AB12CD34EF") +
             "&ac=" + scrambled("0098765", "AB12CD34EF") + "&chksum=" + sumKvt},
        // A field number without a field is left out; a plain value passes.
        {"url=https://e.example/p\nno=$7\nname=abc\nnobody=$x\n", "https://e.example/p?name=abc"},
        // A value holding "&", "=" or "#" stays one parameter; the holder's name keeps its bytes.
        {"url=https://e.example/p\nco=A&B=C#D\nwho=$29\n", "https://e.example/p?co=A%26B%3DC%23D&who=" + holderQuery},
        // Only web addresses open.
        {"url=file:///etc/passwd\nac=$5\n", ""},
        {"url=\nac=$5\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        Settings(std::string("[Future]\n") + c.section);
        form->ReadSection(account);
        EXPECT_EQ(form->PageAddress(account), c.expected);
    }
    // The page's own reading: one parameter a value however it is written, and a check sum that
    // is the sum of the plain texts' bytes (signed), whatever the scrambler made of them.
    Settings("[Future]\nurl=https://e.example/p\nEncode=KVT\nkey=Q9\nco=A&B=C#D\nbr=$4\nac=$5\nchksum=y\n");
    form->ReadSection(account);
    const std::vector<std::string> checked = plat::test::RunPythonScript(
        Root.Path(),
        "import sys, urllib.parse\n"
        "q = urllib.parse.parse_qsl(urllib.parse.urlsplit(sys.argv[1]).query, strict_parsing=True)\n"
        "for k, v in q:\n"
        "    print(k + '=' + v)\n"
        "plain = ''.join(sys.argv[2:]).encode('cp950')\n"
        "print('sum ok' if int(dict(q)['chksum']) == sum(b - 256 if b > 127 else b for b in plain) else 'sum wrong')\n",
        {form->PageAddress(account), "9A95", "0098765"});
    EXPECT_EQ(checked,
              (std::vector<std::string>{"key=Q9", "co=A&B=C#D", "br=" + scrambled("9A95", "Q9"),
                                        "ac=" + scrambled("0098765", "Q9"), "chksum=" + sumKvt, "sum ok"}));

    // Without a settings file the page stays as it was.
    const auto before = Pages();
    std::remove((Root.Path() + "System/LivePledge.ini").c_str());
    form->ComboBoxAccountChange(nullptr);
    EXPECT_EQ(Pages(), before);
}

TEST_F(EquityWindow, TheFieldsAreScrambledWithTheOrderSettingsKey)
{
    ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/TicketPrefs.so"));
    ASSERT_NO_FATAL_FAILURE(LoadPrefs());
    Store("VenderProperty", "URLParamKey", "M3K8Q1Z7T2");
    Settings("[Future]\nurl=https://e.example/p\nEncode=KVT\nkey=AB\nac=$5\n");
    TFormCommitment* form = Open();
    EXPECT_EQ(form->ScrambleKey(), "M3K8Q1Z7T2");
    std::string expected = "0098766";
    ScrambleIdText("AB", expected.data(), "M3K8Q1Z7T2");
    EXPECT_EQ(LastPage(), "https://e.example/p?key=AB&ac=" + expected);
}

TEST_F(EquityWindow, AUserChangeOpensThePageAndLinksTheAccountAProgramChangeDoesNot)
{
    Settings("[Future]\nurl=https://e.example/p\nac=$5\n");
    TFormCommitment* form = Open();
    EXPECT_EQ(LastPage(), "https://e.example/p?ac=0098766");
    EXPECT_EQ(form->LinkControl()->List()->Count(), 0);
    form->ComboBoxAccount->SetItemIndex(1);
    form->ComboBoxAccountChange(form->ComboBoxAccount);
    EXPECT_EQ(LastPage(), "https://e.example/p?ac=0098765");
    ASSERT_EQ(form->LinkControl()->List()->Count(), 1);
    const TSyncItem* item = form->LinkControl()->List()->GetItem(0);
    EXPECT_EQ(item->Id, SyncItemId(2, 4));
    const auto* link = static_cast<const TLadderAccountLink*>(item->Data);
    EXPECT_EQ(link->Account, Account("0098765", 'F'));
    EXPECT_EQ(link->AccountPair, nullptr);
    EXPECT_EQ(link->Reserved1 | link->Reserved2, 0);
}

TEST_F(EquityWindow, ALinkRecordSelectsAListedAccountAndIgnoresAnyOther)
{
    Settings("[Future]\nurl=https://e.example/p\nac=$5\n");
    TFormCommitment* form = Open();
    const std::size_t pages = Pages().size();
    auto send = [&](std::int32_t id, records::AccountRecord* account) {
        TLadderAccountLink link{0, 0, nullptr, account};
        TSyncItem item{id, static_cast<std::int32_t>(sizeof link), &link};
        form->SyncAccount(&item);
    };
    send(SyncItemId(2, 4), Account("0012345", 'T'));
    send(SyncItemId(2, 3), Account("0098765", 'F'));
    send(SyncItemId(2, 4), nullptr);
    EXPECT_EQ(form->ComboBoxAccount->ItemIndex(), 0);
    EXPECT_EQ(Pages().size(), pages);
    send(SyncItemId(2, 4), Account("0098765", 'F'));
    EXPECT_EQ(form->ComboBoxAccount->ItemIndex(), 1);
    EXPECT_EQ(LastPage(), "https://e.example/p?ac=0098765");
    // Nothing goes back to the other windows.
    EXPECT_EQ(form->LinkControl()->List()->Count(), 0);
}

TEST_F(EquityWindow, TheParamStreamKeepsTheAccountAndIgnoresAnotherClassOrVersion)
{
    Settings("[Future]\nurl=https://e.example/p\nac=$5\n");
    TFormCommitment* form = Open();
    form->ComboBoxAccount->SetItemIndex(1);
    form->ComboBoxAccountChange(form->ComboBoxAccount);
    TMemoryStream saved;
    form->ExportParam(&saved);
    const std::string text(static_cast<const char*>(saved.Memory()), static_cast<std::size_t>(saved.Size()));
    EXPECT_NE(text.find("ClassName=FormCommitment"), std::string::npos);
    EXPECT_NE(text.find("Version=20130619"), std::string::npos);
    EXPECT_NE(text.find("Account=0098765"), std::string::npos);
    EXPECT_NE(text.find("AcctType=70"), std::string::npos);
    delete form_;
    form_ = nullptr;

    auto streamOf = [](const std::string& body) {
        auto stream = std::make_unique<TMemoryStream>();
        stream->Write(body.data(), static_cast<std::int64_t>(body.size()));
        return stream;
    };
    const std::string last = "[LastAccount]\nBranchNo=9A95\nAccount=0098765\nAcctType=70\n";
    for (const char* head : {"[HeadInfo]\nClassName=FormOther\nVersion=20130619\n",
                             "[HeadInfo]\nClassName=FormCommitment\nVersion=20130620\n"}) {
        SCOPED_TRACE(head);
        form = Open();
        form->ImportParam(streamOf(head + last).get());
        EXPECT_EQ(form->ComboBoxAccount->ItemIndex(), 0);
        delete form_;
        form_ = nullptr;
    }
    form = Open();
    form->ImportParam(&saved);
    EXPECT_EQ(form->ComboBoxAccount->ItemIndex(), 1);
    EXPECT_EQ(form->CurrentAccount(), Account("0098765", 'F'));
    EXPECT_EQ(LastPage(), "https://e.example/p?ac=0098765");
}

TEST_F(EquityWindow, TheModuleEntryPointsMakeAndNameTheWindow)
{
    Settings("[Future]\nurl=https://e.example/p\n");
    ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/LivePledge.so"));
    HMODULE library = LoadLibrary((Root.Path() + "ChildForms/LivePledge.so").c_str());
    ASSERT_NE(library, HMODULE(0));
    auto execute =
        reinterpret_cast<TForm* (*)(TComponent*, void*, const char*, const char*)>(GetProcAddress(library, "Execute"));
    auto shared = reinterpret_cast<TForm**>(GetProcAddress(library, "FormCommitment"));
    ASSERT_TRUE(execute && shared);
    TForm* first = execute(Application, nullptr, "", "CL_NAME=我的權益&");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*shared, first);
    EXPECT_EQ(first->Caption(), "我的權益");
    EXPECT_EQ(execute(Application, nullptr, "", ""), first);
    EXPECT_EQ(first->Caption(), "我的權益");
    TForm* second = execute(Application, nullptr, "", "CL_NEWWINDOW=1&");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Caption(), "即時權益");
    delete second;
    delete first;
    EXPECT_EQ(*shared, nullptr);
    FreeLibrary(library);
}

TEST_F(EquityWindow, TheOrderLinksAccountNoticesListTheAccountsAgain)
{
    Settings("[Future]\nurl=https://e.example/p\n");
    TFormCommitment* form = Open();
    form->ComboBoxAccount->Clear();
    struct Case {
        int category, function;
        LPARAM value;
        bool lists;
    };
    for (const Case& c : {Case{9, 1, 5, false}, Case{9, 1, -1, true}, Case{9, 9, 0, true}, Case{9, 11, 0, true},
                          Case{1001, 2, 0, true}, Case{1001, 1, 0, false}, Case{1, 1, -1, false}}) {
        SCOPED_TRACE(std::to_string(c.category) + "-" + std::to_string(c.function));
        form->ComboBoxAccount->Clear();
        form->AccountNotice(NoticeKind(c.category, c.function), c.value);
        EXPECT_EQ(form->ComboBoxAccount->ItemCount(), c.lists ? 2 : 0);
    }
    // A holder's name that comes after the list shows without opening the page again.
    ASSERT_NO_FATAL_FAILURE(form->AccountNotice(NoticeKind(9, 1), -1));
    const std::size_t pages = Pages().size();
    const int index = form->ComboBoxAccount->IndexOfObject(Account("0098766", 'F'));
    ASSERT_TRUE(server_.PushAccountUpdate(AccountOf('F', "0098766"), {{29, plat::Utf8ToCp950("李四")}}));
    ASSERT_TRUE(PumpUntil([&] { return form->ComboBoxAccount->ItemText(index) == "(期貨)9A95-0098766 李四"; }));
    EXPECT_EQ(Pages().size(), pages);
    // A new window handle keeps the notices coming.
    form->RecreateWnd();
    ASSERT_TRUE(server_.PushAccountUpdate(AccountOf('F', "0098766"), {{29, plat::Utf8ToCp950("李小四")}}));
    EXPECT_TRUE(PumpUntil([&] { return form->ComboBoxAccount->ItemText(index) == "(期貨)9A95-0098766 李小四"; }));
}

// Under load the log-in's list can reach the window before the update that brings the holder's
// name: the page opened without the name opens again, once, when the name comes; a name that
// comes for an account not shown only changes its text.
TEST_F(EquityWindow, ANameThatComesAfterThePageOpenedOpensThePageAgainWithIt)
{
    Settings("[Future]\nurl=https://e.example/p\nac=$5\nwho=$29\n");
    TFormCommitment* form = Open();
    const int shown = form->ComboBoxAccount->IndexOfObject(Account("0098766", 'F'));
    const int other = form->ComboBoxAccount->IndexOfObject(Account("0098765", 'F'));
    ASSERT_GE(shown, 0);
    ASSERT_GE(other, 0);
    form->ComboBoxAccount->SetItemIndex(shown);
    form->ComboBoxAccountChange(nullptr);
    ASSERT_EQ(LastPage(), "https://e.example/p?ac=0098766&who=");
    const std::size_t pages = Pages().size();
    ASSERT_TRUE(server_.PushAccountUpdate(AccountOf('F', "0098766"), {{29, plat::Utf8ToCp950("李四")}}));
    ASSERT_TRUE(PumpUntil([&] { return form->ComboBoxAccount->ItemText(shown) == "(期貨)9A95-0098766 李四"; }));
    EXPECT_EQ(Pages().size(), pages + 1);
    EXPECT_EQ(LastPage(), "https://e.example/p?ac=0098766&who=" + QueryBytes("李四"));
    ASSERT_TRUE(server_.PushAccountUpdate(futures_, {{29, plat::Utf8ToCp950("王小明")}}));
    ASSERT_TRUE(PumpUntil([&] { return form->ComboBoxAccount->ItemText(other) == "(期貨)9A95-0098765 王小明"; }));
    EXPECT_EQ(Pages().size(), pages + 1);
}

} // namespace

} // namespace formcommitment_test
