/*
 * Drives the help window through ShowHelpPage and checks captions, addresses, the choice between
 * shipped and site pages, and the position. Mostly the web view runs with the Recording engine,
 * whose list of visited addresses shows what the window asked for. Engine, settings and window are
 * shared by the whole process, so the fixture sets the first two up before each test and resets
 * all three afterwards.
 */
#include "common/web/formbrowser.h"
#include "platform/ui/screen.h"
#include "platform/web/webview.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formbrowser_test {

namespace {

class HelpBrowser : public ::testing::Test {
protected:
    HelpBrowser()
    {
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Recording);
        // The site's pages unless a test ships its own.
        helppages::TBrowserSettings settings;
        // The default names a folder of shipped pages; emptied, it makes LocalPageFile return
        // nothing, so PageAddress decides.
        settings.LocalPages.clear();
        helppages::SetBrowserSettings(settings);
    }
    ~HelpBrowser() override
    {
        // Deleting null is allowed, so tests that closed or deleted their window need nothing
        // special. The form's destructor clears the pointer.
        delete helppages::FormBrowser;
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Auto);
        helppages::SetBrowserSettings(helppages::TBrowserSettings{});
    }
};

TEST_F(HelpBrowser, PagesReplaceEachOtherInOneWindowUntilItCloses)
{
    helppages::TFormBrowser* first = helppages::ShowHelpPage(nullptr, 0);
    ASSERT_EQ(first, helppages::FormBrowser);
    EXPECT_EQ(first->Caption(), "使用說明");
    EXPECT_TRUE(first->isVisible());
    helppages::ShowHelpPage(nullptr, 2);
    EXPECT_EQ(helppages::FormBrowser, first); // the same window, its page replaced
    EXPECT_EQ(first->Caption(), "風險預告");
    // The blank page comes from the constructor and appears once, which also shows that the second
    // request made no new window.
    EXPECT_EQ(first->PageView->Recorded(),
              (std::vector<std::string>{"about:blank", helppages::PageAddress(0), helppages::PageAddress(2)}));

    QTest::mouseClick(first->ButtonClose, Qt::LeftButton);
    // The window need not be gone as soon as the click returns, so events are handled until the
    // pointer clears.
    ASSERT_TRUE(plat::test::PumpUntil([] { return helppages::FormBrowser == nullptr; }));

    // 9 is outside the table, so caption and address fall back to the company name and home page.
    // The record starting again at the blank page proves a new window; comparing addresses would
    // not, since freed memory can be reused.
    helppages::TFormBrowser* second = helppages::ShowHelpPage(nullptr, 9);
    EXPECT_EQ(second->Caption(), helppages::BrowserSettings().CompanyName);
    EXPECT_EQ(second->PageView->Recorded(),
              (std::vector<std::string>{"about:blank", helppages::BrowserSettings().HomePage}));
}

TEST_F(HelpBrowser, AddressesCarryTheEncodedCompanyId)
{
    helppages::TBrowserSettings settings;
    settings.HelpSite = "https://help.example";
    // Holds three characters that need encoding: "&" becomes %26, the space %20 and "#" %23.
    settings.CompanyId = "A&B #1";
    settings.HomePage = "https://home.example/";
    settings.LocalPages.clear();
    helppages::SetBrowserSettings(settings);
    // Covers both kinds of page, and the first number past either end of the table, 6 and -1.
    const struct {
        int page;
        const char* caption;
        const char* address;
    } pages[] = {
        {0, "使用說明",
         "https://help.example/ap/help/document.phtml?str=compid=A%26B%20%231,softn=vexal,page=datasheet"},
        {1, "免責聲明",
         "https://help.example/ap/help/document.phtml?str=compid=A%26B%20%231,softn=vexal,page=disclaimer"},
        {3, "特別註記", "https://help.example/ap/help/document.phtml?str=compid=A%26B%20%231,softn=vexal,page=memo"},
        {4, "期貨搶價策略說明", "https://help.example/ap/announce/ann_2019100202"},
        {5, "證券搶價策略說明", "https://help.example/ap/announce/ann_2019100201"},
        {6, "凡泰資訊", "https://home.example/"},
        {-1, "凡泰資訊", "https://home.example/"},
    };
    for (const auto& p : pages) {
        EXPECT_EQ(helppages::PageCaption(p.page), p.caption) << p.page;
        EXPECT_EQ(helppages::PageAddress(p.page), p.address) << p.page;
    }
    // A help site that is not a web address loads nothing: the window stays on its blank page.
    settings.HelpSite = "file:///etc";
    helppages::SetBrowserSettings(settings);
    helppages::ShowHelpPage(nullptr, 1);
    // Only the constructor's blank page is recorded. LocalPages is still empty here, so the
    // request did go by way of PageAddress.
    EXPECT_EQ(helppages::FormBrowser->PageView->Recorded(), std::vector<std::string>{"about:blank"});
}

// A page the application ships is shown in place of the site's: in the web view where it draws
// pages, as text where it cannot; a page it does not ship still comes from the site.
TEST_F(HelpBrowser, ShippedPagesShowInPlaceOfTheSitesAlsoWithoutAWebEngine)
{
    plat::test::TempAppRoot root;
    root.Write("Help/LadderPro/memo.html", "<html><body><h1>特別註記</h1><p>每日首次開啟時顯示。</p></body></html>");
    helppages::TBrowserSettings settings;
    // Brings back the default LocalPages, which the fixture had emptied; the file above is written
    // to that folder.
    helppages::SetBrowserSettings(settings);
    // Page 0 would need datasheet.html, which was not written, while page 3 finds memo.html.
    EXPECT_EQ(helppages::LocalPageFile(0), "");
    ASSERT_NE(helppages::LocalPageFile(3), "");

    helppages::TFormBrowser* form = helppages::ShowHelpPage(nullptr, 3);
    // The engine is Recording, not Fallback, so the shipped file goes to the web view and the text
    // view stays hidden.
    EXPECT_EQ(form->PageView->Recorded(),
              (std::vector<std::string>{"about:blank", "file://" + helppages::LocalPageFile(3)}));
    EXPECT_TRUE(form->PageView->isVisible());
    EXPECT_FALSE(form->PageText->isVisible());
    helppages::ShowHelpPage(nullptr, 0);
    EXPECT_EQ(form->PageView->Recorded().back(), helppages::PageAddress(0));
    delete helppages::FormBrowser;

    plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Fallback);
    // The old pointer became invalid with the delete, so form has to be taken again from the new
    // window.
    form = helppages::ShowHelpPage(nullptr, 3);
    EXPECT_FALSE(form->PageView->isVisible());
    ASSERT_TRUE(form->PageText->isVisible());
    // Looks for the paragraph's text, which shows that the file was loaded and not just that the
    // view is visible.
    EXPECT_NE(form->PageText->toPlainText().toStdString().find("每日首次開啟時顯示。"), std::string::npos);
    // The site's page again: the web view with its notice and address.
    helppages::ShowHelpPage(nullptr, 2);
    EXPECT_TRUE(form->PageView->isVisible());
    EXPECT_FALSE(form->PageText->isVisible());
    modulewindows::Shot(form, "formbrowser-shipped.png");
    delete helppages::FormBrowser;
}

TEST_F(HelpBrowser, CentredOnTheOwnersMonitor)
{
    plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Fallback);
    TForm owner;
    owner.SetBounds(100, 100, 300, 200);
    owner.Show();
    // The owner only decides the monitor. The help window belongs to the application, so it
    // outlives this local form and is deleted by the fixture.
    helppages::TFormBrowser* form = helppages::ShowHelpPage(&owner, 4);
    const TRect monitor = Screen->MonitorFromWindow(&owner).BoundsRect;
    EXPECT_EQ(form->Width(), 800);
    EXPECT_EQ(form->Height(), 640);
    // Uses the same integer division as ShowPage, so odd differences round alike.
    EXPECT_EQ(form->Left(), monitor.Left + (monitor.Width() - 800) / 2);
    EXPECT_EQ(form->Top(), monitor.Top + (monitor.Height() - 640) / 2);
    EXPECT_EQ(form->minimumSize(), QSize(400, 400));
    modulewindows::Shot(form, "formbrowser.png");
}

} // namespace

} // namespace formbrowser_test
