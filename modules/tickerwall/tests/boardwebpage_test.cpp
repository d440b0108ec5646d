// The board pages' app-command hook on the web view's recording back end: which links become
// calls of the owner's handlers, what the page's parameters read as, the context-menu and
// mouse sinks, and that only the configured service origin may send commands. The same hook on
// the real engine is in webforms_test.cpp.
#include "modules/tickerwall/appcommand.h"
#include "modules/tickerwall/boardwebpage.h"

#include "platform/web/webview.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace boardwebpage_test {

namespace {

using plat::TWebView;

// Drives the app-command hook without a browser engine: the fixture shows a service page on the
// recording view, installs the hook and lets its handlers write each call as one line of text in
// calls. A test feeds in a link through Follow or an event through RecordDomEvent and compares
// those lines. The view's own navigation handler is set before the hook is made, so that the hook
// can pass addresses on to it and give it back at the end. Members are destroyed in reverse order,
// so the hook goes before the view it works on. The closing test needs no fixture and checks the
// text functions for selection links.
struct HookedPage : ::testing::Test {
    TWebView view{nullptr, TWebView::Engine::Recording};
    std::vector<std::string> previous; // addresses the browser's own handler saw
    std::vector<std::string> calls;
    std::unique_ptr<TWebBrowserHook> hook;

    HookedPage()
    {
        // Commands are judged by the origin of the page shown, so the view must be on the
        // service's address, port included, before a test follows a link.
        view.Navigate("http://127.0.0.1:8123/cloud/page.html");
        view.OnBeforeNavigate = [this](const std::string& url, bool&) { previous.push_back(url); };
        hook = std::make_unique<TWebBrowserHook>(&view);
        hook->SetServiceOrigins({"http://127.0.0.1:8123"});
        hook->OnNotice = [this](const std::string& name, const std::string& value) {
            calls.push_back("notice " + name + "=" + value);
        };
        // Transaction, order type and quantity arrive as numbers, while the price stays text and
        // keeps its form, such as 101.5.
        hook->OnReserveClose = [this](const std::string& a, const std::string& s, const std::string& bs, int t, int o,
                                      int q, const std::string& p) {
            calls.push_back("rsvclose " + a + " " + s + " " + bs + " " + std::to_string(t) + " " + std::to_string(o) +
                            " " + std::to_string(q) + " " + p);
        };
        // The handler takes no arguments and asks the hook for the callback name, so the hook must
        // store the name before it calls. The symbol registration below relies on the same order.
        hook->OnConnStat = [this] { calls.push_back("connstat " + hook->ConnStatCallback()); };
        hook->OnSymbolRegister = [this](const std::vector<std::string>& f, const std::vector<std::string>& s) {
            std::string line = "symreg " + hook->SymRegCallback();
            for (const std::string& x : f)
                line += " f:" + x;
            for (const std::string& x : s)
                line += " s:" + x;
            calls.push_back(line);
        };
        hook->OnCustomContextMenu = [this](int x, int y, const std::vector<std::string>& items) {
            std::string line = "menu " + std::to_string(x) + "," + std::to_string(y);
            for (const std::string& item : items)
                line += " " + item;
            calls.push_back(line);
        };
    }
    // A link the page follows: true when the browser went on to it.
    bool Follow(const std::string& url) { return view.RecordPageNavigation(url); }
    // The screen position is moved by 100 and 200 from the client position, so a recorded line
    // shows which of the two a handler received.
    TWebView::DomEvent Event(const char* type, int x, int y, const char* tag = "BODY")
    {
        TWebView::DomEvent e;
        e.Type = type;
        e.ClientX = x;
        e.ClientY = y;
        e.ScreenX = x + 100;
        e.ScreenY = y + 200;
        e.TagName = tag;
        return e;
    }
};

TEST_F(HookedPage, CommandsReachTheirHandlersAndThePageStays)
{
    const std::string page = view.LocationURL();
    // The refused rsvclose rows each spoil one argument: a 13-digit account, no quantity, a
    // transaction that is no number, a 7-character sno, an empty bs, and a quantity of 0. A
    // refused command is still cancelled as a link.
    const struct {
        const char* url;
        const char* call; // "" for none
    } cases[] = {
        {"drovak.appcmd:run=notice&datachanged=cloudprofile", "notice datachanged=cloudprofile"},
        // Delimited text: an unquoted blank ends the value, a quoted one stays, "" is one quote.
        {"drovak.appcmd:run=notice&datachanged=cloud profile", "notice datachanged=cloud"},
        {"drovak.appcmd:run=notice&\"datachanged=cloud profile\"", "notice datachanged=cloud profile"},
        {"drovak.appcmd:run=notice&\"datachanged=say \"\"hi\"\"\"", "notice datachanged=say \"hi\""},
        // Values arrive undecoded.
        {"drovak.appcmd:run=notice&datachanged=a%20b", "notice datachanged=a%20b"},
        {"drovak.appcmd:run=rsvclose&acct=12345678901234&sno=AB123456&bs=S&tran=1&otype=0&qty=2&prc=101.5",
         "rsvclose 12345678901234 AB123456 S 1 0 2 101.5"},
        {"drovak.appcmd:run=rsvclose&acct=1234567890123&sno=AB123456&bs=S&tran=1&otype=0&qty=2&prc=1", ""},
        {"drovak.appcmd:run=rsvclose&acct=12345678901234&sno=AB123456&bs=S&tran=1&otype=0&prc=1", ""},
        {"drovak.appcmd:run=rsvclose&acct=12345678901234&sno=AB123456&bs=S&tran=x&otype=0&qty=2", ""},
        {"drovak.appcmd:run=rsvclose&acct=12345678901234&sno=AB12345&bs=S&tran=1&otype=0&qty=2", ""},
        {"drovak.appcmd:run=rsvclose&acct=12345678901234&sno=AB123456&bs=&tran=1&otype=0&qty=2", ""},
        {"drovak.appcmd:run=rsvclose&acct=12345678901234&sno=AB123456&bs=B&tran=1&otype=0&qty=0", ""},
        {"drovak.appcmd:run=connstat&callback=onConn", "connstat onConn"},
        {"drovak.appcmd:run=symreg&callback=cb&field=101|102&list=", "symreg cb f:101 f:102"},
        {"drovak.appcmd:run=unknown&x=1", ""},
        {"drovak.appcmd:", ""},
    };
    for (const auto& c : cases) {
        // The calls are cleared for each row, but previous is left to grow, so the one check after
        // the loop covers every row.
        calls.clear();
        EXPECT_FALSE(Follow(c.url)) << c.url << " is cancelled";
        // Comparing whole lists also catches a command that reaches its handler twice.
        EXPECT_EQ(c.call[0] ? std::vector<std::string>{c.call} : std::vector<std::string>{}, calls) << c.url;
    }
    EXPECT_EQ(page, view.LocationURL());
    EXPECT_EQ(std::vector<std::string>{page}, view.Recorded());
    EXPECT_TRUE(previous.empty()) << "app-commands never reach the browser's own handler";

    // The scheme in capitals (or anywhere but the start) is an ordinary address for the browser.
    calls.clear();
    EXPECT_TRUE(Follow("DROVAK.APPCMD:run=notice&datachanged=cloudprofile"));
    EXPECT_TRUE(Follow("http://127.0.0.1:8123/next?drovak.appcmd:run=notice"));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ((std::vector<std::string>{"DROVAK.APPCMD:run=notice&datachanged=cloudprofile",
                                        "http://127.0.0.1:8123/next?drovak.appcmd:run=notice"}),
              previous);
}

TEST_F(HookedPage, SymbolListsComeFromThePageInput)
{
    // The list parameter names an input of the page, not the symbols themselves, so its value must
    // be there before the link is followed. The value is split at the bars; an unknown input gives
    // no symbols, but the handler still runs.
    view.SetRecordedInputValue("syms", "2330|2317");
    Follow("drovak.appcmd:run=symreg&callback=reg&field=NAME&list=syms");
    Follow("drovak.appcmd:run=symreg&callback=two&list=missing");
    EXPECT_EQ((std::vector<std::string>{"symreg reg f:NAME s:2330 s:2317", "symreg two"}), calls);
    // The second command has no field parameter, so NAME would still be here if the lists were
    // carried over.
    EXPECT_TRUE(hook->FieldList().empty()) << "every symreg starts with empty lists";
}

TEST_F(HookedPage, ContextMenuIsReplacedOnlyWhenThePageBlocksIt)
{
    // Nothing watched yet: the browser's menu, no handler.
    EXPECT_TRUE(view.RecordDomEvent(Event("contextmenu", 50, 60)));
    // Each item is split at its first colon, so the last one gives the value S:1. The middle item
    // has no colon and is left out of the menu.
    view.SetRecordedInputValue("items", "買進:B|說明|賣出:S:1");
    // The value is compared exactly, so TRUE in capitals does not block. The command starts the
    // watching all the same: watching and blocking are separate states.
    Follow("drovak.appcmd:run=contextmenu&block=TRUE&custommenuitem=items");
    EXPECT_FALSE(hook->Block());
    EXPECT_TRUE(view.ContextMenuWatched());
    EXPECT_TRUE(view.RecordDomEvent(Event("contextmenu", 50, 60))) << "the browser keeps its own menu";
    EXPECT_TRUE(calls.empty());

    Follow("drovak.appcmd:run=contextmenu&block=true&custommenuitem=items");
    EXPECT_TRUE(hook->Block());
    // False means that the browser's own menu was suppressed. The handler gets the screen
    // position: client 50,60 arrives as 150,260.
    EXPECT_FALSE(view.RecordDomEvent(Event("contextmenu", 50, 60)));
    EXPECT_EQ(std::vector<std::string>{"menu 150,260 買進=B 賣出=S:1"}, calls);
    calls.clear();
    // Within 5 pixels of the top-left corner no handler runs and the browser's menu stays.
    EXPECT_TRUE(view.RecordDomEvent(Event("contextmenu", 3, 3)));
    EXPECT_TRUE(view.RecordDomEvent(Event("contextmenu", 4, 0)));
    // The corner takes in points with both coordinates below 5. At 3,5 the second one has reached
    // the limit, so the handler runs.
    EXPECT_FALSE(view.RecordDomEvent(Event("contextmenu", 3, 5)));
    EXPECT_EQ(std::vector<std::string>{"menu 103,205 買進=B 賣出=S:1"}, calls);

    // A new document has no sinks until it asks again.
    view.Navigate("http://127.0.0.1:8123/other.html");
    EXPECT_FALSE(view.ContextMenuWatched());
    calls.clear();
    EXPECT_TRUE(view.RecordDomEvent(Event("contextmenu", 50, 60)));
    EXPECT_TRUE(calls.empty());
}

TEST_F(HookedPage, MouseEventsAfterThePageAsks)
{
    std::vector<std::string> seen;
    // The sink belongs to the hook, so handlers set here outlast the navigation below. What the
    // new document lacks is the attachment, which the mouseevent command makes.
    TWebMouseEvent& mouse = hook->MouseSink();
    mouse.OnMouseDown = [&](int x, int y, int b) {
        seen.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(b));
    };
    mouse.OnMouseOver = [&](int x, int y) { seen.push_back("over " + std::to_string(x) + "," + std::to_string(y)); };
    mouse.OnMouseOut = [&](int, int) { seen.push_back("out"); };
    mouse.OnDblClick = [&](int, int) { seen.push_back("dblclick"); };
    // The sinks attach to the document shown when the hook comes; a new one has none.
    view.Navigate("http://127.0.0.1:8123/cloud/next.html");
    view.RecordDomEvent(Event("mousedown", 1, 2));
    EXPECT_TRUE(seen.empty());
    Follow("drovak.appcmd:run=mouseevent");
    auto down = Event("mousedown", 7, 8);
    down.Button = 2;
    view.RecordDomEvent(down);
    view.RecordDomEvent(Event("mouseover", 9, 9, "DIV")); // only the body's
    view.RecordDomEvent(Event("mouseover", 9, 10));
    view.RecordDomEvent(Event("mouseout", 9, 10, "TD"));
    view.RecordDomEvent(Event("dblclick", 1, 1));
    view.RecordDomEvent(Event("keydown", 1, 1));
    // Positions here are client ones, 7,8 and not 107,208, unlike those of the context menu. The
    // mouseout came from a TD and so leaves no line, and keydown has no handler.
    EXPECT_EQ((std::vector<std::string>{"down 7,8 2", "over 9,10", "dblclick"}), seen);
}

TEST_F(HookedPage, OtherOriginsSendNothingAndAreLoggedOnce)
{
    plat::test::DebugCapture log;
    // Each page differs from the service's origin in one part: the host, the scheme or the port.
    // One differing part is enough to refuse its commands.
    for (const char* page : {"http://127.0.0.2:8123/cloud/page.html", "https://127.0.0.1:8123/cloud/page.html",
                             "http://127.0.0.1:8124/cloud/page.html"}) {
        view.Navigate(page);
        calls.clear();
        EXPECT_FALSE(Follow("drovak.appcmd:run=notice&datachanged=cloudprofile")) << page;
        // A second refused command on the same page must add no log line. Seven commands are
        // refused in this test, from four origins counting about:blank, hence the count of 4
        // below.
        EXPECT_FALSE(Follow("drovak.appcmd:run=rsvclose&acct=12345678901234&sno=AB123456&bs=S&tran=1&otype=0&qty=2"));
        EXPECT_TRUE(calls.empty()) << page;
    }
    view.Navigate("about:blank");
    EXPECT_FALSE(Follow("drovak.appcmd:run=notice&datachanged=cloudprofile"));
    EXPECT_TRUE(calls.empty());
    int logged = 0;
    for (const std::string& line : log.Lines())
        logged += line.find("app-command of a page outside the service") != std::string::npos;
    EXPECT_EQ(4, logged) << "once for each origin";
    // Back on the service's page, commands act again; the default port compares equal.
    hook->SetServiceOrigins({"https://cloud.example"});
    view.Navigate("https://cloud.example:443/p");
    Follow("drovak.appcmd:run=notice&datachanged=x");
    EXPECT_EQ(std::vector<std::string>{"notice datachanged=x"}, calls);
}

TEST_F(HookedPage, TheHookGivesTheBrowserItsHandlerBack)
{
    // Destroying the hook puts the earlier handler back in the view. The command link is then a
    // plain address: the browser goes on to it and previous records it.
    hook.reset();
    ASSERT_TRUE(view.OnBeforeNavigate);
    EXPECT_TRUE(Follow("drovak.appcmd:run=notice"));
    EXPECT_EQ(std::vector<std::string>{"drovak.appcmd:run=notice"}, previous);
    EXPECT_TRUE(calls.empty());
}

TEST(AppCommandTexts, SelectionLinksFetchOnlyTheService)
{
    const std::string page = "https://vmq.example/VMQ_selection/A00002.phtml";
    // Leading marks are taken off, even two in a row, and the rest must have the page's origin; an
    // empty fetch means refused. Port 443 counts as the https default, yet the returned text keeps
    // it. The host must match as a whole: vmq.example.evil merely begins like the page's host.
    const struct {
        const char* url;
        const char* fetch;
    } cases[] = {
        {"palvenor.appcmd:https://vmq.example/VMQ_selection/q.phtml?a=1",
         "https://vmq.example/VMQ_selection/q.phtml?a=1"},
        {"drovak.appcmd:https://vmq.example/q", "https://vmq.example/q"},
        {"drovak.appcmd:palvenor.appcmd:https://vmq.example:443/q", "https://vmq.example:443/q"},
        {"https://vmq.example/q?drovak.appcmd:x", ""},
        {"drovak.appcmd:file:///etc/passwd", ""},
        {"palvenor.appcmd:http://vmq.example/q", ""}, // another scheme is another origin
        {"palvenor.appcmd:https://vmq.example.evil/q", ""},
        {"palvenor.appcmd:https://evil@vmq.example.evil/q", ""},
        {"palvenor.appcmd:https://vmq.example/q r", ""},
        {"PALVENOR.APPCMD:https://vmq.example/q", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fetch, appcmd::SelectionFetchUrl(c.url, page)) << c.url;
    EXPECT_FALSE(appcmd::IsSelectionLink("https://vmq.example/q?drovak.appcmd:x"));
    // This test looks at the start of the link alone. The same file address gives no fetch URL
    // above, so a caller needs SelectionFetchUrl to decide what may be loaded.
    EXPECT_TRUE(appcmd::IsSelectionLink("drovak.appcmd:file:///etc/passwd"));

    const appcmd::TSelectionAnswer a =
        appcmd::ReadSelectionAnswer("run=VMQ_kchart&type=30m&sno=2330:2317&filter=K%201&filterc=%AC%F5%BA%F1");
    // The filter is kept as sent, with its %20, while the caption is decoded: its four escaped
    // bytes make two characters. The type 30m becomes period 8.
    EXPECT_TRUE(a.Selected);
    EXPECT_EQ(8, a.Period);
    EXPECT_EQ("2330:2317", a.Symbols);
    EXPECT_EQ("K%201", a.Filter);
    EXPECT_EQ("紅綠", a.FilterCaption);
    // A type and symbols are not enough: without the expected run value the answer does not count
    // as a selection.
    EXPECT_FALSE(appcmd::ReadSelectionAnswer("type=W&sno=2330").Selected);
    EXPECT_FALSE(appcmd::ReadSelectionAnswer("run=other&type=W").Selected);
    // Unknown types fall back to 10, the code of D. Case matters, so w gives 10 where W gives 11.
    for (const auto& [type, code] : std::vector<std::pair<std::string, int>>{
             {"D", 10}, {"W", 11}, {"M", 12}, {"5m", 4}, {"10m", 5}, {"30m", 8}, {"60m", 9}, {"w", 10}, {"", 10}})
        EXPECT_EQ(code, appcmd::PeriodOfType(type)) << type;
    // Broken escapes stay as they are: G is no hex digit, and %4 is one digit short. A plus sign
    // is not turned into a blank.
    EXPECT_EQ("%G1%4", appcmd::PercentDecode("%G1%4"));
    EXPECT_EQ("a+b c", appcmd::PercentDecode("a+b%20c"));
}

} // namespace

} // namespace boardwebpage_test
