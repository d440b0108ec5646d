// The broker's pages of the order data store: the page table from UrlSet.ini, the page addresses
// of an account (built by the receiver's parameter rules), the order browser window and the
// floating page. Pages go to the recording web view, which keeps every address asked for.
#include "order/bookkeep/floatbrowserform.h"
#include "order/bookkeep/formbrowser.h"
#include "order/bookkeep/pagedialogs.h"
#include "order/bookkeep/tests/reportfixture.h"
#include "order/bookkeep/urlset.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"
#include "common/contracts/ordernotices.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "platform/core/library.h"
#include "platform/core/textcodec.h"
#include "platform/web/webview.h"
#include "testsupport/modulewindows.h"

#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace brokerpages_test {

namespace {

const char* const kUrlSet = "[FirstLogin]\nurl=https://broker.example/first\nac=$5\nt=$48\n"
                            "[ChangePasswd]\nurl=https://broker.example/pw\nt=$48\nbr=$4\n"
                            "[GroupSetup]\nurl=https://broker.example/group\nname=我的群組\nid=$28\n"
                            "[InfaAmount]\nurl=https://broker.example/quota?x=1\nkind=margin\nac=$5\nwho=$29\n";

class BrokerPages : public reporttest::ReportTexts {
protected:
    void SetUp() override
    {
        ReportTexts::SetUp();
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Recording);
        std::strcpy(account.BranchCode, "9A95");
        std::strcpy(account.AccountNo, "0098765");
        std::strcpy(account.UserId, "A123456789");
        std::strcpy(account.Text29, plat::Utf8ToCp950("王大明").c_str());
        account.AccountType = 'F';
        UrlSet(kUrlSet);
    }
    void TearDown() override
    {
        receiver->SetDialogs(nullptr);
        dialogs.reset();
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Auto);
        ReportTexts::TearDown();
    }
    void UrlSet(const std::string& text) { store.root.Write("CommonLib/OrderInitialSetup/UrlSet.ini", text); }
    orderpages::TPageTable Table()
    {
        orderpages::TPageTable table;
        table.Load();
        return table;
    }
    TPageDialogs* Dialogs()
    {
        if (!dialogs)
            dialogs = std::make_unique<TPageDialogs>(receiver.get());
        return dialogs.get();
    }

    records::AccountRecord account{};
    std::unique_ptr<TPageDialogs> dialogs;
};

TEST_F(BrokerPages, TheTableGivesEachPageItsTitleAddressAndParameters)
{
    const orderpages::TPageTable table = Table();
    struct Case {
        int kind;
        bool withAccount;
        const char* title;
        std::string address;
    };
    const Case cases[] = {
        {0, true, "第一次登入", "https://broker.example/first?ac=0098765&t=F"},
        // Without an account the fields are empty; the first log-in page has no type letter.
        {0, false, "第一次登入", "https://broker.example/first?ac=&t="},
        // The password page without an account sends a space for the type letter.
        {1, false, "密碼變更", "https://broker.example/pw?t=%20&br="},
        // The group page's name is its title and is not sent.
        {3, true, "我的群組", "https://broker.example/group?id=A123456789"},
        {4, true, "資券配額", "https://broker.example/quota?x=1?kind=margin&ac=0098765&who=%A4%FD%A4j%A9%FA"},
        // Certificate renewal never has a page.
        {2, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(table.Page(c.kind), nullptr);
        EXPECT_EQ(table.Page(c.kind)->Title, c.title);
        EXPECT_EQ(table.Address(receiver.get(), c.withAccount ? &account : nullptr, c.kind), c.address);
    }
    EXPECT_EQ(table.Page(5), nullptr);
    EXPECT_EQ(table.Page(-1), nullptr);
}

TEST_F(BrokerPages, AddressesThatAreNoWebPagesOrTooLongNeverOpen)
{
    const std::string longValue(30, 'v');
    UrlSet("[FirstLogin]\nurl=file:///etc/passwd\nac=$5\n[ChangePasswd]\nurl=https://b.example/" +
           std::string(240, 'p') + "\n[GroupSetup]\nurl=https://b.example/g\nlong=" + longValue +
           "\nok=1\n[InfaAmount]\nurl=https://b.example/" + std::string(260, 'q') + "\n");
    const orderpages::TPageTable table = Table();
    EXPECT_EQ(table.Address(receiver.get(), &account, 0), "");
    // An address that fits but whose query would not is refused rather than cut.
    UrlSet("[ChangePasswd]\nurl=https://b.example/" + std::string(240, 'p') + "\nbr=$4\nac=$5\n");
    EXPECT_EQ(Table().Address(receiver.get(), &account, 1), "");
    // A parameter longer than its field is left out.
    EXPECT_EQ(table.Address(receiver.get(), &account, 3), "https://b.example/g?ok=1");
    EXPECT_EQ(table.Page(4)->Address, "");
    // No file: every page is empty.
    std::remove((store.root.Path() + "CommonLib/OrderInitialSetup/UrlSet.ini").c_str());
    for (int kind = 0; kind < orderpages::kPageKinds; ++kind)
        EXPECT_EQ(Table().Page(kind)->Address, "");
}

TEST_F(BrokerPages, TheBrowserShowsThePageOnTopUntilMinimisedAndRefusesContextMenus)
{
    ASSERT_TRUE(Dialogs()->OpenBrowser(nullptr, nullptr, &account, nullptr, 1, 4));
    orderpages::TFormBrowser* form = Dialogs()->BrowserForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "FormBrowser");
    EXPECT_EQ(form->Caption(), "密碼變更");
    EXPECT_EQ(form->WebBrowser1->Recorded(), std::vector<std::string>{"https://broker.example/pw?t=F&br=9A95"});
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    ASSERT_TRUE(form->WebBrowser1->OnContextMenu);
    EXPECT_TRUE(form->WebBrowser1->OnContextMenu(QPoint(10, 10)));
    form->WebBrowser1->OnDocumentComplete("https://broker.example/pw", true);
    EXPECT_TRUE(form->WebBrowser1->OnContextMenu(QPoint(10, 10)));
    modulewindows::Shot(form, "bookkeep_brokerpage.png");
    // The same window takes the next page.
    ASSERT_TRUE(Dialogs()->OpenBrowser(nullptr, nullptr, &account, nullptr, 0, 4));
    EXPECT_EQ(Dialogs()->BrowserForm(), form);
    EXPECT_TRUE(form->Sizeable());
    EXPECT_EQ(form->WebBrowser1->Recorded().back(), "https://broker.example/first?ac=0098765&t=F");
    form->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(form->Timer1->isActive());
    // Closing frees it; the next request makes it again.
    form->Close();
    EXPECT_TRUE(plat::test::PumpUntil([&] { return Dialogs()->BrowserForm() == nullptr; }));
    EXPECT_FALSE(Dialogs()->OpenBrowser(nullptr, nullptr, nullptr, nullptr, 0, 4));
    ASSERT_TRUE(Dialogs()->OpenBrowser(nullptr, nullptr, &account, nullptr, 3, 4));
    ASSERT_NE(Dialogs()->BrowserForm(), nullptr);
    Dialogs()->RemoveBrowser();
    EXPECT_EQ(Dialogs()->BrowserForm(), nullptr);
}

TEST_F(BrokerPages, TheBrowserFillsTheCallersControl)
{
    QWidget container;
    container.resize(700, 500);
    ASSERT_TRUE(Dialogs()->OpenBrowser(nullptr, nullptr, &account, reinterpret_cast<TWinControl*>(&container), 4, 0));
    orderpages::TFormBrowser* form = Dialogs()->BrowserForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), &container);
    EXPECT_FALSE(form->Sizeable());
    EXPECT_EQ(form->WebBrowser1->Recorded().size(), 1u);
    Dialogs()->RemoveBrowser();
}

TEST_F(BrokerPages, TheFloatingPageTurnsEveryQuestionMarkAndKeepsTheTitleOutOfTheLaunchList)
{
    TForm caller(nullptr);
    // Without the page module nothing shows, and the request is still good.
    ASSERT_TRUE(Dialogs()->OpenFloatBrowser(nullptr, &caller, nullptr, &account, 4, 4));
    ASSERT_NE(Dialogs()->FloatPage(), nullptr);
    EXPECT_EQ(Dialogs()->FloatPage()->LaunchedAddress(),
              "https://broker.example/quota&x=1&kind=margin&ac=0098765&who=%A4%FD%A4j%A9%FA");
    EXPECT_EQ(Dialogs()->FloatPage()->Title(), "資券配額");
    // Neither record: refused.
    EXPECT_FALSE(Dialogs()->OpenFloatBrowser(nullptr, &caller, nullptr, &account, 4, 3));
    Dialogs()->RemoveFloatBrowser();
    EXPECT_EQ(Dialogs()->FloatPage(), nullptr);

    EXPECT_EQ(orderpages::FLOATBROWSERFORM::DataText("https://b.example/p&a=1"), "WB_URL=https://b.example/p&a=1");
    EXPECT_EQ(orderpages::FLOATBROWSERFORM::LaunchList("A&CL_FILE=x", 10, 20),
              "CL_NAME=ACL_FILEx&CL_NEWWINDOW=0&CL_FILE=ChildForms\\PageView.dll&CL_WIDTH=764&CL_HEIGHT=572&CL_TOP=20"
              "&CL_LEFT=10&CL_RECVKEY=1&CL_ALWAYSONTOP=1&");
}

TEST_F(BrokerPages, TheLogInRepliesOpenTheFirstLogInAndThePasswordPages)
{
    receiver->SetDialogs(Dialogs());
    auto recorded = [&]() -> std::string {
        orderpages::TFormBrowser* form = Dialogs()->BrowserForm();
        return form && !form->WebBrowser1->Recorded().empty() ? form->WebBrowser1->Recorded().back() : std::string();
    };
    ASSERT_TRUE(
        PostMessage(receiver->GetHandle(), WM_ORDERNOTICE, NoticeKind(9, 4), reinterpret_cast<LPARAM>(&account)));
    EXPECT_TRUE(plat::test::PumpUntil([&] { return recorded() == "https://broker.example/first?ac=0098765&t=F"; }))
        << recorded();
    EXPECT_EQ(Dialogs()->BrowserForm()->Caption(), "第一次登入");
    ASSERT_TRUE(
        PostMessage(receiver->GetHandle(), WM_ORDERNOTICE, NoticeKind(9, 16), reinterpret_cast<LPARAM>(&account)));
    EXPECT_TRUE(plat::test::PumpUntil([&] { return recorded() == "https://broker.example/pw?t=F&br=9A95"; }))
        << recorded();
    EXPECT_EQ(Dialogs()->BrowserForm()->Caption(), "密碼變更");
}

TLibInfo* gPageView = nullptr;
TLibInfo* PageViewInfo(const char* className)
{
    return className && std::strcmp(className, "TFormBrowser") == 0 ? gPageView : nullptr;
}

TEST_F(BrokerPages, TheFloatingPageShowsInThePageModuleWithItsAddressWhole)
{
    ASSERT_TRUE(store.root.CopyFromBuildRoot("ChildForms/PageView.so"));
    HMODULE library = LoadLibrary((store.root.Path() + "ChildForms/PageView.so").c_str());
    ASSERT_NE(library, HMODULE(0));
    TLibInfo info;
    info.Functions.Execute = reinterpret_cast<TExecuteProc>(GetProcAddress(library, "Execute"));
    ASSERT_NE(info.Functions.Execute, nullptr);
    gPageView = &info;
    const auto saved = deskapi::GetLibraryInfo;
    deskapi::GetLibraryInfo = &PageViewInfo;
    TForm caller(nullptr);
    caller.SetTag(-1);
    EXPECT_TRUE(Dialogs()->OpenFloatBrowser(nullptr, &caller, nullptr, &account, 4, 4));
    TForm* shown = modulewindows::FindForm("FormPageView");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Caption(), "資券配額");
    EXPECT_EQ(shown->Width(), orderpages::kFloatPageWidth);
    EXPECT_EQ(shown->Height(), orderpages::kFloatPageHeight);
    EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
    auto* view = shown->findChild<plat::TWebView*>("WebBrowser1");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Recorded(),
              std::vector<std::string>{"https://broker.example/quota?x=1&kind=margin&ac=0098765&who="
                                       "%A4%FD%A4j%A9%FA"});
    delete shown;
    Dialogs()->RemoveFloatBrowser();
    deskapi::GetLibraryInfo = saved;
    gPageView = nullptr;
    FreeLibrary(library);
}

} // namespace

} // namespace brokerpages_test
