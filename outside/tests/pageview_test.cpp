// PageView's window placed from the catalogue: the page its saved state names, else the page of
// System/PageView.ini (a web address, else a page file of the application root, never one outside
// it); the web address it shows is kept in its state. The web view records what it is asked for.
#include "outside/pageview/formbrowser.h"

#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/web/webview.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pageview_test {

namespace {

struct PageViewPlaced : ::testing::Test {
    void SetUp() override { plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Recording); }
    void TearDown() override { plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Auto); }

    // A window restored from this state, as the host restores a placed one; the addresses its
    // view was asked for.
    std::vector<std::string> Restored(const std::string& state)
    {
        auto* form = new pageview::TFormBrowser(nullptr);
        TMemoryStream stream;
        if (!state.empty())
            stream.WriteBuffer(state.data(), static_cast<int>(state.size()));
        form->ImportParam(&stream);
        std::vector<std::string> asked = form->WebBrowser1->Recorded();
        TMemoryStream out;
        form->ExportParam(&out);
        saved = std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
        delete form;
        return asked;
    }

    plat::test::TempAppRoot root;
    std::string saved;
};

TEST_F(PageViewPlaced, ShowsItsSavedPageElseTheInstallationsPageInsideTheRoot)
{
    const std::string page = root.Write("Help/PageView/index.html", "<html><body>網頁</body></html>");
    root.Write("System/PageView.ini", "[Page]\nAddress=\nLocalPage=Help/PageView/index.html\n");
    root.Write("secret.html", "x");

    // Nothing saved: the page file the settings name; a page file is not kept as the state.
    std::vector<std::string> asked = Restored("");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "file://" + page);
    EXPECT_EQ(saved, "");

    // The broker's address in the settings comes first.
    root.Write("System/PageView.ini",
               "[Page]\nAddress=https://broker.example/home\nLocalPage=Help/PageView/index.html\n");
    EXPECT_EQ(Restored(""), (std::vector<std::string>{"https://broker.example/home"}));

    // A saved address is shown again and kept.
    EXPECT_EQ(Restored("[PageView]\nAddress=https://broker.example/news\n"),
              (std::vector<std::string>{"https://broker.example/news"}));
    TMemIniFile state("");
    TMemoryStream stream;
    stream.WriteBuffer(saved.data(), static_cast<int>(saved.size()));
    stream.SetPosition(0);
    state.LoadFromStream(&stream);
    EXPECT_EQ(state.ReadString("PageView", "Address", ""), "https://broker.example/news");

    // Neither a script address nor a file outside the root is opened.
    for (const char* local : {"../", "../../etc/passwd", "javascript:alert(1)", "Help/none.html"}) {
        root.Write("System/PageView.ini", std::string("[Page]\nAddress=javascript:x\nLocalPage=") + local + "\n");
        for (const std::string& asked : Restored(""))
            EXPECT_EQ(asked.rfind("refused:", 0), 0u) << local << ": " << asked;
    }
    root.Write("System/PageView.ini", "[Page]\nLocalPage=secret.html\n");
    EXPECT_EQ(Restored("[PageView]\nAddress=file:///etc/passwd\n").size(), 1u) << "a page of the root itself";
}

// A page the settings name outside the root is refused, and the window says so instead of
// staying blank; the page of the root shown after it replaces the refusal.
using HostileSettingsPaths = PageViewPlaced;

TEST_F(HostileSettingsPaths, PageViewPagesOutsideTheRootAreRefusedAndSaid)
{
    root.Write("Help/index.html", "<p>help</p>");
    for (const char* local : {"../outside.html", "../../etc/passwd"}) {
        root.Write("System/PageView.ini", std::string("[Page]\nLocalPage=") + local + "\n");
        auto* form = new pageview::TFormBrowser(nullptr);
        TMemoryStream stream;
        form->ImportParam(&stream);
        EXPECT_EQ(form->WebBrowser1->Recorded(), std::vector<std::string>{std::string("refused:") + local});
        EXPECT_NE(form->WebBrowser1->RefusalShown().find("不在應用程式資料夾"), std::string::npos)
            << form->WebBrowser1->RefusalShown();
        EXPECT_EQ(form->WebBrowser1->LocalRoot(), plat::AppRoot());
        delete form;
    }
    root.Write("System/PageView.ini", "[Page]\nAddress=../outside.html\nLocalPage=Help/index.html\n");
    auto* form = new pageview::TFormBrowser(nullptr);
    TMemoryStream stream;
    form->ImportParam(&stream);
    EXPECT_EQ(form->WebBrowser1->Recorded().back(), "file://" + root.Path() + "Help/index.html");
    EXPECT_EQ(form->WebBrowser1->RefusalShown(), "");
    delete form;
}

// Placed from the catalogue the window is titled as its entry there (its title bar was blank);
// launched, a broker page, it takes the name its launch list gives.
TEST_F(PageViewPlaced, TitledAsItsEntryUnlessItsLaunchNamesIt)
{
    root.Write("System/PageView.ini", "[Page]\nAddress=https://broker.example/home\n");
    auto* placed = new pageview::TFormBrowser(nullptr);
    TMemoryStream stream;
    placed->ImportParam(&stream);
    EXPECT_EQ(placed->Caption(), "網頁");
    EXPECT_EQ(placed->windowTitle().toStdString(), "網頁");
    delete placed;

    auto* launched = new pageview::TFormBrowser(nullptr);
    TStringList list;
    list.Add("CL_NAME=推薦券商");
    list.Add("CL_WIDTH=800");
    launched->ApplyLaunchParams(&list, "WB_URL=https://broker.example/pick");
    EXPECT_EQ(launched->Caption(), "推薦券商");
    delete launched;
}

} // namespace

} // namespace pageview_test
