// The cloud profile form on the real browser engine, on a virtual display: a page that Python's
// http.server serves on loopback as the configured cloud host sends app-commands through its
// links, and the same page from another origin sends nothing. The program runs itself again on
// the display with the child test, which drives the page and saves a picture of the form
// (build/tests/tickerwall-cloudprofile-engine.png).
#include "modules/tickerwall/boardwebpage.h"
#include "modules/tickerwall/cloudprofileform.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"
#include "platform/web/webview.h"
#include "testsupport/testkit.h"
#include "testsupport/virtualdesktop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace webpagesengine_test {

namespace {

// The cloud page for every path of two servers (the second is "another origin"); each prints
// its port.
const char* const kPages = R"py(
import http.server, sys, threading
page = '''<!DOCTYPE html><html><head><meta charset="utf-8"><title>雲端自選</title></head>
<body style="background:#eef6ff;font-family:'Noto Sans CJK TC','AR PL UMing TW',sans-serif;margin:24px">
<h2>雲端自選設定</h2><p>自選群組：自選一、自選二</p>
<input id="items" value="買進:B|說明|賣出:S:1"> <input id="syms" value="2330|2317">
<p><a id="notice" href="drovak.appcmd:run=notice&datachanged=cloudprofile">儲存</a>
<a id="caps" href="DROVAK.APPCMD:run=notice&datachanged=cloudprofile">caps</a>
<a id="blank" href="drovak.appcmd:run=notice&datachanged=cloud profile">blank</a>
<a id="rsv13" href="drovak.appcmd:run=rsvclose&acct=1234567890123&sno=AB123456&bs=S&tran=1&otype=0&qty=2&prc=10">r13</a>
<a id="rsvnoqty" href="drovak.appcmd:run=rsvclose&acct=12345678901234&sno=AB123456&bs=S&tran=1&otype=0&prc=10">rq</a>
<a id="rsv" href="drovak.appcmd:run=rsvclose&acct=12345678901234&sno=AB123456&bs=S&tran=1&otype=0&qty=2&prc=10">r</a>
<a id="blockcaps" href="drovak.appcmd:run=contextmenu&block=TRUE&custommenuitem=items">bc</a>
<a id="block" href="drovak.appcmd:run=contextmenu&block=true&custommenuitem=items">b</a>
<a id="symreg" href="drovak.appcmd:run=symreg&callback=cb&field=NAME&list=syms">s</a>
<a id="rel" href="next.html?at=09:00">rel</a></p>
</body></html>'''.encode('utf-8')
class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(page)))
        self.end_headers()
        self.wfile.write(page)
    def log_message(self, *args):
        pass
servers = [http.server.HTTPServer(('127.0.0.1', 0), Page) for _ in range(2)]
for s in servers:
    print(s.server_address[1], flush=True)
    threading.Thread(target=s.serve_forever, daemon=True).start()
threading.Event().wait()
)py";

// The outer half: it starts the two page servers and the virtual display, runs this same program
// there with the child test and judges the result by exit code and output. Whatever the machine
// lacks leads to a skip, not a failure.
TEST(CloudProfileEngine, ThePagesLinksReachTheHookOnARealDisplay)
{
    if (!plat::TWebView::EngineBuilt())
        GTEST_SKIP() << "built without the browser engine (WITH_WEBENGINE off)";
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0 || std::system("python3 -c '' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or python3 is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess server;
    server.start("python3", {"-c", kPages});
    ASSERT_TRUE(server.waitForStarted(30000));
    std::vector<int> ports;
    QElapsedTimer clock;
    clock.start();
    // Collects the two ports, one to a line. Both lines can arrive in one piece, so the inner loop
    // empties the buffer before waiting again; otherwise the wait would be for data that has
    // already come. The first port becomes the cloud host, the second the other origin.
    while (ports.size() < 2 && clock.elapsed() < 30000) {
        if (!server.canReadLine())
            server.waitForReadyRead(1000);
        while (server.canReadLine())
            ports.push_back(QString(server.readLine()).trimmed().toInt());
    }
    ASSERT_EQ(2u, ports.size());

    plat::test::VirtualDesktop desktop;
    ASSERT_TRUE(desktop.Start(folder.path().toStdString() + "/", false));
    QProcessEnvironment env = desktop.Environment();
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    // The picture goes beside the libs directory: /b/tests/libs gives
    // /b/tests/tickerwall-cloudprofile-engine.png. Without the variable the parent of "libs" is
    // empty and the file lands in the working directory.
    const std::string shot =
        (std::filesystem::path(libs ? libs : "libs").parent_path() / "tickerwall-cloudprofile-engine.png").string();
    env.insert("QT_QPA_PLATFORM", "xcb");
    // These two variables carry the child's input and also switch it on: without them the child
    // test skips itself, as it does in a normal run of the whole program.
    env.insert("VANTORO_CLOUD_CHILD_PORTS", QString("%1 %2").arg(ports[0]).arg(ports[1]));
    env.insert("VANTORO_CLOUD_CHILD_SHOT", QString::fromStdString(shot));
    QProcess child;
    child.setProcessEnvironment(env);
    // Standard error is merged in, so the failure messages below show everything the child
    // printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter matches only the child's suite, so the child does not start this outer test
    // again.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CloudProfileEngineChild.*"});
    ASSERT_TRUE(child.waitForStarted(30000));
    const bool ended = child.waitForFinished(240000);
    const std::string output = child.readAll().toStdString();
    // The server is needed only while the child runs, and it is stopped before an assertion can
    // leave the test.
    server.kill();
    server.waitForFinished(10000);
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(0, child.exitCode()) << output;
    // The exit code is also 0 when the child test was skipped or the filter matched nothing. Only
    // the summary line with one passed test proves that it ran.
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
}

// Handed out by address through the binding below, so it has to outlive the form that reads it.
records::TQuoteLoginRecord g_account{};

// The inner half, on the virtual display. It replaces the hook's handlers with ones that write a
// line into calls, while addresses the hook does not take go into previous; the checks compare
// these two lists after each step.
TEST(CloudProfileEngineChild, DrivesThePage)
{
    const char* portsText = std::getenv("VANTORO_CLOUD_CHILD_PORTS");
    const char* shot = std::getenv("VANTORO_CLOUD_CHILD_SHOT");
    if (!portsText || !shot)
        GTEST_SKIP() << "run by CloudProfileEngine on a virtual display";
    int port = 0, otherPort = 0;
    ASSERT_EQ(2, std::sscanf(portsText, "%d %d", &port, &otherPort));
    // Asserted rather than skipped, because the outer test has already established that the engine
    // is built in.
    ASSERT_TRUE(plat::TWebView::EngineAvailable());
    std::strcpy(g_account.UserId, "A123456789");
    std::strcpy(g_account.Software, "VTR");
    std::strcpy(g_account.Company, "9A95");
    // The login state and account must be in place before ShowCloudProfile, which leaves the page
    // blank when off line.
    pricelink::OnLine = []() -> BYTE { return 1; };
    pricelink::QuoteAccountInfo = []() -> records::TQuoteLoginRecord* { return &g_account; };

    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    auto* form = CreateForm<TFormCloudProfileSetup>(nullptr, host);
    plat::TWebView* view = form->CppPageView1;
    // On a different engine the clicks below would not go through a real page.
    ASSERT_EQ(plat::TWebView::Engine::Chromium, view->ActiveEngine());
    TWebBrowserHook& hook = *form->Hook;
    // The browser's own handler before the hook: it sees what is no app-command.
    std::vector<std::string> previous, calls;
    // The order matters: the hook comes off, the plain handler is set, and the hook goes back on
    // over it. It then passes on to that handler the addresses that it does not take itself.
    hook.SetBrowser(nullptr);
    view->OnBeforeNavigate = [&](const std::string& url, bool&) { previous.push_back(url); };
    hook.SetBrowser(view);
    // This takes the place of the form's own notice handler, so it has to call CloudNoticeHandler
    // itself; otherwise done would never count.
    hook.OnNotice = [&](const std::string& n, const std::string& v) {
        calls.push_back("notice " + n + "=" + v);
        form->CloudNoticeHandler(n, v);
    };
    hook.OnReserveClose = [&](const std::string& a, const std::string&, const std::string&, int, int, int q,
                              const std::string&) { calls.push_back("rsvclose " + a + " " + std::to_string(q)); };
    hook.OnConnStat = [&] { calls.push_back("connstat " + hook.ConnStatCallback()); };
    hook.OnSymbolRegister = [&](const std::vector<std::string>& f, const std::vector<std::string>& s) {
        calls.push_back("symreg " + std::to_string(f.size()) + " " + (s.empty() ? "" : s[0] + "," + s.back()));
    };
    hook.OnCustomContextMenu = [&](int, int, const std::vector<std::string>& items) {
        std::string line = "menu";
        for (const std::string& i : items)
            line += " " + i;
        calls.push_back(line);
    };
    bool loaded = false;
    // Once set, loaded stays true until the test resets it, so a later failed load cannot undo a
    // good one.
    view->OnDocumentComplete = [&](const std::string&, bool ok) { loaded = loaded || ok; };
    int done = 0;
    form->ShowCloudProfile([&](TFormCloudProfileSetup*) { ++done; });
    ASSERT_TRUE(plat::test::PumpUntil([&] { return loaded; }, 120000));
    const std::string page = view->LocationURL();
    // Comparing the whole list also shows that the load caused exactly one navigation.
    EXPECT_EQ(std::vector<std::string>{page}, previous) << "the page's own address is no app-command";
    previous.clear();
    EXPECT_EQ(0u, page.rfind(host + "/optstock/", 0)) << page;

    // Each link clicked as the user would. The page's messages arrive in order after the
    // script's end, so a link that calls nothing is followed by one that does before the checks.
    auto click = [&](const char* id) {
        // The script ends in 'ok' so that it yields a plain value to the callback. ran means only
        // that the script has finished; the command sent by the click may arrive later, so callers
        // wait for its effect separately.
        bool ran = false;
        view->RunPageScript(std::string("document.getElementById('") + id + "').click(); 'ok'",
                            [&](const std::string&) { ran = true; });
        EXPECT_TRUE(plat::test::PumpUntil([&] { return ran; }, 20000)) << id;
    };
    // The capitals link reaches the browser's own handler: the mark that all before it arrived.
    auto settle = [&] {
        // The count is taken before the click, so entries that are already in the list cannot end
        // the wait early. Each call leaves one more address in previous, which matters wherever
        // that list is compared.
        const std::size_t seen = previous.size();
        click("caps");
        EXPECT_TRUE(plat::test::PumpUntil([&] { return previous.size() > seen; }, 20000));
    };
    // Dispatches a right click at a client point; true when the page's default (the browser's
    // menu) was suppressed.
    auto rightClick = [&](int x, int y) {
        // dispatchEvent returns false when a listener has called preventDefault on a cancelable
        // event, and that becomes "suppressed". The string is empty until the callback has run, so
        // it also serves as the sign to stop waiting.
        std::string result;
        view->RunPageScript(
            "(function(){var e=new MouseEvent('contextmenu',{bubbles:true,cancelable:true,clientX:" +
                std::to_string(x) + ",clientY:" + std::to_string(y) +
                ",screenX:300,screenY:400});return document.body.dispatchEvent(e)?'shown':'suppressed';})()",
            [&](const std::string& r) { result = r; });
        EXPECT_TRUE(plat::test::PumpUntil([&] { return !result.empty(); }, 20000));
        return result == "suppressed";
    };

    click("notice");
    EXPECT_TRUE(plat::test::PumpUntil([&] { return done == 1; }, 20000));
    EXPECT_EQ(std::vector<std::string>{"notice datachanged=cloudprofile"}, calls);
    settle();
    // The list was cleared after loading, so its single entry is the mark from settle; the notice
    // link itself never got to this handler.
    EXPECT_EQ(std::vector<std::string>{"DROVAK.APPCMD:run=notice&datachanged=cloudprofile"}, previous);
    // Five clicks add three calls to the one already there. The blank cuts the first value to
    // "cloud"; the account of 13 digits and the order without qty give nothing, while the one with
    // 14 digits and qty=2 gets through. symreg comes last, so its call shows that the earlier
    // links are done; its list names the input whose value 2330|2317 becomes two symbols.
    for (const char* id : {"blank", "rsv13", "rsvnoqty", "rsv", "symreg"})
        click(id);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return calls.size() >= 4; }, 20000));
    EXPECT_EQ((std::vector<std::string>{"notice datachanged=cloudprofile", "notice datachanged=cloud",
                                        "rsvclose 12345678901234 2", "symreg 1 2330,2317"}),
              calls);
    calls.clear();
    // A script's navigation to an app-command reaches the hook as well.
    view->RunPageScript("window.location.href = 'drovak.appcmd:run=connstat&callback=onConn'; 'ok'");
    EXPECT_TRUE(plat::test::PumpUntil([&] { return !calls.empty(); }, 20000));
    EXPECT_EQ(std::vector<std::string>{"connstat onConn"}, calls);
    calls.clear();
    // block=TRUE in capitals is not accepted. As nothing happens that could be waited for, settle
    // marks the point where the link has been dealt with.
    click("blockcaps");
    settle();
    EXPECT_FALSE(hook.Block());
    EXPECT_FALSE(rightClick(40, 50)) << "the browser keeps its own menu";
    click("block");
    // The items are read from the page's input and arrive after the click, so the right click has
    // to wait for them.
    EXPECT_TRUE(plat::test::PumpUntil([&] { return !hook.CustomMenuItems().empty(); }, 20000));
    EXPECT_TRUE(rightClick(40, 50));
    EXPECT_TRUE(plat::test::PumpUntil([&] { return !calls.empty(); }, 20000));
    // The input's entries are split at the bars and then at their first colon, so 賣出:S:1 keeps S:1
    // as its value. 說明 has no colon and is left out.
    EXPECT_EQ(std::vector<std::string>{"menu 買進=B 賣出=S:1"}, calls);
    calls.clear();
    EXPECT_FALSE(rightClick(3, 3)) << "the page's corner keeps the browser's menu";
    settle();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(page, view->LocationURL()) << "the page stays";

    // The picture of the form on its page, once the page's ground shows.
    QImage picture;
    // Painting can lag behind the end of loading, so the form is grabbed again until a point 20
    // pixels in from the lower right corner has the page's background colour, #eef6ff.
    EXPECT_TRUE(plat::test::PumpUntil(
        [&] {
            picture = form->grab().toImage();
            return picture.pixelColor(picture.width() - 20, picture.height() - 20) == QColor(0xee, 0xf6, 0xff);
        },
        60000));
    EXPECT_TRUE(picture.save(QString::fromUtf8(shot)));

    // The same page from another origin sends nothing.
    loaded = false;
    // Path and content are the same as before; only the port differs, and that is enough to make
    // it another origin.
    ASSERT_TRUE(view->Navigate("http://127.0.0.1:" + std::to_string(otherPort) + "/optstock/"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return loaded; }, 60000));
    calls.clear();
    previous.clear();
    // These four links worked on the first server, so their silence here comes from the origin
    // alone.
    for (const char* id : {"notice", "rsv", "symreg", "block"})
        click(id);
    settle();
    EXPECT_TRUE(calls.empty());
    // Still the one call from the first notice; the value "cloud" did not count as a change
    // either.
    EXPECT_EQ(1, done);
    // A relative link stays an ordinary link, whatever its query holds.
    previous.clear();
    click("rel");
    // next.html is resolved against /optstock/, and the colon in 09:00 must not make the address
    // look like a command.
    EXPECT_TRUE(plat::test::PumpUntil(
        [&] { return !previous.empty() && previous.back().find("/optstock/next.html?at=09:00") != std::string::npos; },
        20000));
    // The handlers refer to local variables of this test, so the form has to go before they do.
    delete form;
    pricelink::OnLine = nullptr;
    pricelink::QuoteAccountInfo = nullptr;
}

} // namespace

} // namespace webpagesengine_test
