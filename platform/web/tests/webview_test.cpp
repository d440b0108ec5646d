#include "platform/web/webview.h"

#include "platform/ui/desktopstate.h"
#include "testsupport/testkit.h"
#include "testsupport/virtualdesktop.h"

#include <QCoreApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace webview_test {

namespace {

TEST(WebView, LoadsOnlyWebAddressesAndReportsThem)
{
    plat::TWebView view(nullptr, plat::TWebView::Engine::Recording);
    std::vector<std::string> reached, completed;
    view.OnLocationChange = [&](const std::string& url) { reached.push_back(url); };
    view.OnDocumentComplete = [&](const std::string& url, bool ok) {
        if (ok)
            completed.push_back(url);
    };
    const struct {
        const char* url;
        bool loaded;
    } cases[] = {
        {"about:blank", true},
        {"https://help.example/ap/help/document.phtml?str=compid=A,page=risk", true},
        {"http://127.0.0.1:8080/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://files.example/a", false},
        {"https://", false},
        {"", false},
    };
    std::vector<std::string> loaded;
    for (const auto& c : cases) {
        EXPECT_EQ(view.Navigate(c.url), c.loaded) << c.url;
        if (c.loaded)
            loaded.push_back(c.url);
    }
    EXPECT_EQ(view.Recorded(), loaded);
    EXPECT_EQ(reached, loaded);
    EXPECT_EQ(completed, loaded);
    EXPECT_EQ(view.LocationURL(), "http://127.0.0.1:8080/x"); // a refused address changes nothing
}

TEST(WebView, LoadsAPageFileOfItsOwnButNoFolderOrMissingFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string page = folder.path().toStdString() + "/help page.html";
    std::ofstream(page) << "<p>help</p>";
    plat::TWebView view(nullptr, plat::TWebView::Engine::Recording);
    view.SetLocalRoot(folder.path().toStdString());
    EXPECT_FALSE(view.NavigateLocal(folder.path().toStdString()));
    EXPECT_FALSE(view.NavigateLocal(page + ".missing"));
    EXPECT_FALSE(view.NavigateLocal(""));
    ASSERT_TRUE(view.NavigateLocal(page));
    EXPECT_EQ(view.Recorded(), std::vector<std::string>{"file://" + folder.path().toStdString() + "/help page.html"});
    EXPECT_EQ(view.LocationURL(), view.Recorded().back());

    // Without the engine the page's path is shown; the desktop's browser takes no local file.
    plat::TWebView fallback(nullptr, plat::TWebView::Engine::Fallback);
    fallback.SetLocalRoot(folder.path().toStdString());
    ASSERT_TRUE(fallback.NavigateLocal(page));
    EXPECT_EQ(fallback.findChild<QLabel*>("WebAddress")->text().toStdString(), page);
    EXPECT_FALSE(fallback.findChild<QPushButton*>("WebOpenInBrowser")->isEnabled());
}

// Local pages lie inside the view's root (the application's unless set): a page file outside it,
// or reached through a link out of it, is refused and the view says so instead of staying blank.
TEST(HostileSettingsPaths, LocalPagesOutsideTheRootAreRefusedAndSaid)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString();
    std::filesystem::create_directories(base + "/root");
    std::ofstream(base + "/root/page.html") << "<p>inside</p>";
    std::ofstream(base + "/outside.html") << "<p>outside</p>";
    std::filesystem::create_symlink(base + "/outside.html", base + "/root/link.html");
    for (const auto engine : {plat::TWebView::Engine::Recording, plat::TWebView::Engine::Fallback}) {
        plat::TWebView view(nullptr, engine);
        view.SetLocalRoot(base + "/root");
        EXPECT_TRUE(view.NavigateLocal(base + "/root/page.html"));
        EXPECT_EQ("", view.RefusalShown());
        for (const std::string& path :
             {base + "/outside.html", base + "/root/../outside.html", base + "/root/link.html"}) {
            EXPECT_FALSE(view.NavigateLocal(path)) << path;
            EXPECT_NE(view.RefusalShown().find("不在應用程式資料夾 " + base + "/root 之內"), std::string::npos)
                << view.RefusalShown();
        }
        if (engine == plat::TWebView::Engine::Fallback)
            EXPECT_EQ(view.findChild<QLabel*>("WebAddress")->text().toStdString(), view.RefusalShown());
        else
            EXPECT_EQ(view.Recorded().back(), "refused:" + base + "/root/link.html");
    }
    plat::TWebView view(nullptr, plat::TWebView::Engine::Recording);
    view.SetLocalRoot(base + "/root");
    EXPECT_TRUE(view.LocalFileAllowed(QUrl::fromLocalFile(QString::fromStdString(base + "/root/page.html"))));
    EXPECT_FALSE(view.LocalFileAllowed(QUrl("file:///etc/hostname")));
    EXPECT_FALSE(view.LocalFileAllowed(QUrl("file://elsewhere" + QString::fromStdString(base) + "/root/page.html")));
    EXPECT_TRUE(view.LocalFileAllowed(QUrl("https://help.example/x")));
}

TEST(WebView, FallbackOffersTheAddressToTheDesktopBrowser)
{
    std::vector<std::string> opened;
    plat::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    {
        plat::TWebView view(nullptr, plat::TWebView::Engine::Fallback);
        auto* address = view.findChild<QLabel*>("WebAddress");
        auto* open = view.findChild<QPushButton*>("WebOpenInBrowser");
        auto* notice = view.findChild<QLabel*>("WebUnavailable");
        ASSERT_TRUE(address && open && notice);
        // It says that pages cannot show here, and why.
        EXPECT_EQ(notice->text().toStdString(),
                  plat::TWebView::EngineBuilt() ? "網頁無法在此顯示（網頁元件無法啟動）。"
                                                : "網頁無法在此顯示（此版本未含網頁元件）。");
        EXPECT_FALSE(open->isEnabled()); // nothing to open yet
        view.Navigate("https://help.example/ann");
        EXPECT_EQ(address->text().toStdString(), "https://help.example/ann");
        ASSERT_TRUE(open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
        view.Navigate("about:blank");
        EXPECT_FALSE(open->isEnabled());
    }
    plat::SetUrlOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://help.example/ann"});
    // The offscreen platform has no display for the engine: an automatic view falls back.
    EXPECT_FALSE(plat::TWebView::EngineAvailable());
    EXPECT_EQ(plat::TWebView(nullptr).ActiveEngine(), plat::TWebView::Engine::Fallback);
}

// A page server on loopback that logs every request line to a file and prints its port.
const char* const kPageServer = R"py(
import http.server, sys
log = open(sys.argv[1], 'a', buffering=1)
class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        log.write(self.requestline + '\n')
        body = ('<html><body style="background:#ffffe0"><h1>Help page</h1><p>%s</p>'
                '<p><a id="cmd" href="drovak.appcmd:run=real">cmd</a></p></body></html>'
                % self.path).encode()
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Page)
print(server.server_address[1], flush=True)
server.serve_forever()
)py";

// The engine itself, once, on a virtual display: this program runs again there with the child
// test below, which loads the page and saves a picture of it.
TEST(WebViewEngine, LoadsALoopbackPageOnARealDisplay)
{
    if (!plat::TWebView::EngineBuilt())
        GTEST_SKIP() << "built without the browser engine (WITH_WEBENGINE off)";
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string log = folder.filePath("requests.log").toStdString();
    QProcess server;
    server.start("python3", {"-c", kPageServer, QString::fromStdString(log)});
    ASSERT_TRUE(server.waitForStarted(30000));
    QElapsedTimer clock;
    clock.start();
    while (!server.canReadLine() && clock.elapsed() < 30000)
        server.waitForReadyRead(1000);
    const int port = QString(server.readLine()).trimmed().toInt();
    ASSERT_GT(port, 0);

    plat::test::VirtualDesktop desktop;
    ASSERT_TRUE(desktop.Start(folder.path().toStdString() + "/", false));
    QProcessEnvironment env = desktop.Environment();
    const std::string url =
        "http://127.0.0.1:" + std::to_string(port) + "/ap/help/document.phtml?str=compid=A%26B,softn=vexal,page=risk";
    const std::string shot =
        (std::filesystem::path(std::getenv("VANTORO_TEST_LIBS") ? std::getenv("VANTORO_TEST_LIBS") : "libs")
             .parent_path() /
         "webview-engine.png")
            .string();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("VANTORO_WEB_CHILD_URL", QString::fromStdString(url));
    env.insert("VANTORO_WEB_CHILD_SHOT", QString::fromStdString(shot));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WebViewEngineChild.*"});
    ASSERT_TRUE(child.waitForStarted(30000));
    const bool ended = child.waitForFinished(180000);
    const std::string output = child.readAll().toStdString();
    server.kill();
    server.waitForFinished(10000);
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 4 tests"), std::string::npos) << output;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("GET /ap/help/document.phtml?str=compid=A%26B,softn=vexal,page=risk HTTP/1.1"),
              std::string::npos)
        << text.str();
}

TEST(WebViewEngineChild, LoadsAndShoots)
{
    const char* url = std::getenv("VANTORO_WEB_CHILD_URL");
    const char* shot = std::getenv("VANTORO_WEB_CHILD_SHOT");
    if (!url || !shot)
        GTEST_SKIP() << "run by WebViewEngine on a virtual display";
    // Run as whoever runs the tests, with no switch set by the caller: as root the engine's
    // sandbox is switched off by the view itself, for root only.
    ::unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    ASSERT_TRUE(plat::TWebView::EngineAvailable());
    plat::TWebView view(nullptr);
    ASSERT_EQ(view.ActiveEngine(), plat::TWebView::Engine::Chromium);
    EXPECT_EQ(std::getenv("QTWEBENGINE_DISABLE_SANDBOX") != nullptr, ::geteuid() == 0);
    bool done = false, ok = false;
    view.OnDocumentComplete = [&](const std::string&, bool loaded) {
        done = true;
        ok = loaded;
    };
    view.resize(640, 400);
    view.show();
    const WId shown = view.winId();
    ASSERT_TRUE(view.Navigate(url));
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    ASSERT_TRUE(done);
    EXPECT_TRUE(ok);
    // The page is drawn once its light yellow background shows in a picture of the view.
    QImage picture;
    clock.restart();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        picture = view.grab().toImage();
    } while (picture.pixelColor(20, 300) != QColor(0xff, 0xff, 0xe0) && clock.elapsed() < 60000);
    EXPECT_EQ(picture.pixelColor(20, 300), QColor(0xff, 0xff, 0xe0));
    EXPECT_TRUE(picture.save(QString::fromUtf8(shot)));
    EXPECT_EQ(view.LocationURL(), url);
    // A window built with its view is made for the page's drawing from its first showing.
    EXPECT_EQ(view.winId(), shown);
}

// A window that shows already when a view enters it (a frame whose saved desk brings the view
// in) is made anew for the page's drawing at once, while the view is built, and not later when
// the page's first frame comes: by then a dialog of the window's may be being typed into, and a
// window made anew takes the keyboard focus from it.
TEST(WebViewEngineChild, AWindowShowingAlreadyIsMadeReadyAsTheViewEntersIt)
{
    const char* url = std::getenv("VANTORO_WEB_CHILD_URL");
    if (!url)
        GTEST_SKIP() << "run by WebViewEngine on a virtual display";
    QWidget window;
    window.resize(640, 400);
    window.show();
    ASSERT_TRUE(
        plat::test::PumpUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 20000));
    auto* view = new plat::TWebView(&window);
    ASSERT_EQ(view->ActiveEngine(), plat::TWebView::Engine::Chromium);
    const WId ready = window.winId();
    bool loaded = false;
    view->OnDocumentComplete = [&](const std::string&, bool ok) { loaded = loaded || ok; };
    view->setGeometry(0, 0, 640, 400);
    view->show();
    ASSERT_TRUE(view->Navigate(url));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return loaded; }, 120000));
    ASSERT_TRUE(plat::test::PumpUntil(
        [&] { return window.grab().toImage().pixelColor(20, 300) == QColor(0xff, 0xff, 0xe0); }, 60000));
    EXPECT_EQ(window.winId(), ready);
}

// The view's page script runs in a world of its own and reports over a channel that only that
// world is given: the page's own scripts can neither reach it nor speak through the console.
TEST(WebViewEngineChild, APagesOwnScriptCannotSpeakForTheView)
{
    const char* url = std::getenv("VANTORO_WEB_CHILD_URL");
    if (!url)
        GTEST_SKIP() << "run by WebViewEngine on a virtual display";
    plat::TWebView view(nullptr);
    ASSERT_EQ(view.ActiveEngine(), plat::TWebView::Engine::Chromium);
    std::vector<std::string> links;
    std::vector<std::string> events;
    bool loaded = false;
    view.OnDocumentComplete = [&](const std::string&, bool ok) { loaded = loaded || ok; };
    view.OnBeforeNavigate = [&](const std::string& to, bool& cancel) {
        if (to.rfind("drovak.appcmd:", 0) == 0) {
            links.push_back(to);
            cancel = true;
        }
    };
    view.OnDomEvent = [&](plat::TWebView::DomEvent& e) {
        events.push_back(e.Type + " " + std::to_string(e.ClientX) + "," + std::to_string(e.ClientY));
        e.ReturnValue = false;
    };
    view.resize(640, 400);
    view.show();
    ASSERT_TRUE(view.Navigate(url));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return loaded; }, 120000));
    auto run = [&](const std::string& code) {
        std::string result;
        bool done = false;
        view.RunPageScript(code, [&](const std::string& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(plat::test::PumpUntil([&] { return done; }, 20000)) << code;
        return result;
    };
    const std::string menu = "(function(){var e=new MouseEvent('contextmenu',{bubbles:true,cancelable:true,"
                             "clientX:40,clientY:50});return document.body.dispatchEvent(e)?'shown':'suppressed';})()";
    // The page looks for the channel and the view's switches, forges reports on its console and
    // turns every switch on as the view would.
    EXPECT_EQ("undefined|undefined|undefined|",
              run("(function(){var own=Object.getOwnPropertyNames(window).filter(function(k){"
                  "return /^(__vw|vantoro|qt$)/i.test(k);});"
                  "console.log('{\"t\":\"link\",\"href\":\"drovak.appcmd:run=forged\"}');"
                  "console.log('vw0123456789abcdef:{\"t\":\"link\",\"href\":\"drovak.appcmd:run=forged\"}');"
                  "own.forEach(function(k){console.log(k.replace(/^__vw_/,'')+"
                  "JSON.stringify({t:'link',href:'drovak.appcmd:run=forged'}));});"
                  "console.log('{\"t\":\"event\",\"type\":\"contextmenu\",\"cx\":1,\"cy\":2}');"
                  "try{window.vantoroWatch(true,true,true);}catch(e){}"
                  "return [typeof qt, typeof QWebChannel, typeof window.vantoroWatch, own.join(',')].join('|');})()"));
    EXPECT_EQ("shown", run(menu)) << "the page cannot turn the view's menu watch on";
    // The view's own switch, and a link the page's script follows (as a page may): both arrive,
    // and nothing the page forged before them.
    view.WatchContextMenu(true);
    EXPECT_EQ("suppressed", run(menu));
    run("document.getElementById('cmd').click(); 'ok'");
    // A script's navigation to the application's scheme reaches the handler: the scheme was
    // registered as the library loaded, though nothing of this program asked for it.
    run("window.location.href = 'drovak.appcmd:run=script'; 'ok'");
    EXPECT_TRUE(plat::test::PumpUntil([&] { return links.size() >= 2 && !events.empty(); }, 20000));
    EXPECT_EQ((std::vector<std::string>{"drovak.appcmd:run=real", "drovak.appcmd:run=script"}), links);
    EXPECT_EQ(std::vector<std::string>{"contextmenu 40,50"}, events);
    // Mouse events once the view asks for them, over the same channel.
    events.clear();
    view.WatchMouseEvents();
    run("document.body.dispatchEvent(new MouseEvent('mousedown',{bubbles:true,clientX:12,clientY:34,button:2})); 'ok'");
    EXPECT_TRUE(plat::test::PumpUntil([&] { return !events.empty(); }, 20000));
    EXPECT_EQ(std::vector<std::string>{"mousedown 12,34"}, events);
}

// A local page of the root asks, from its script, for files outside the root and one inside; it
// frames one outside, and then navigates to one: the outside ones are refused, the refused page
// says so, and the inside one is read.
TEST(WebViewEngineChild, ALocalPageReadsNoFileOutsideTheRoot)
{
    if (!std::getenv("VANTORO_WEB_CHILD_URL"))
        GTEST_SKIP() << "run by WebViewEngine on a virtual display";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString();
    std::filesystem::create_directories(base + "/root");
    std::ofstream(base + "/secret.txt") << "secret";
    std::ofstream(base + "/root/own.txt") << "own";
    std::ofstream(base + "/root/page.html")
        << "<html><body><iframe id=\"f\" src=\"file://" << base << "/secret.txt\"></iframe><script>\n"
        << "window.results = {};\n"
        << "function get(name, url) { try { var x = new XMLHttpRequest(); x.open('GET', url, false); x.send();\n"
        << "  window.results[name] = x.status + ':' + x.responseText; } catch (e) { window.results[name] = 'refused'; "
           "} }\n"
        << "get('hostname', 'file:///etc/hostname'); get('secret', 'file://" << base << "/secret.txt');\n"
        << "get('own', 'own.txt');\n"
        << "</script></body></html>";
    plat::TWebView view(nullptr);
    ASSERT_EQ(view.ActiveEngine(), plat::TWebView::Engine::Chromium);
    view.SetLocalRoot(base + "/root");
    bool loaded = false;
    view.OnDocumentComplete = [&](const std::string&, bool ok) { loaded = loaded || ok; };
    view.resize(640, 400);
    view.show();
    ASSERT_TRUE(view.NavigateLocal(base + "/root/page.html"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return loaded; }, 120000));
    auto run = [&](const std::string& code) {
        std::string result;
        bool done = false;
        view.RunPageScript(code, [&](const std::string& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(plat::test::PumpUntil([&] { return done; }, 20000)) << code;
        return result;
    };
    const std::string results = run("JSON.stringify(window.results)");
    EXPECT_EQ(results.find(":secret"), std::string::npos) << results;
    EXPECT_NE(results.find("\"own\":\"200:own\""), std::string::npos) << results;
    EXPECT_EQ(results.find("\"hostname\":\"200"), std::string::npos) << results;
    std::string framed;
    for (int i = 0; i < 3; ++i) // the frame's load may end after the page's
        framed = run("(function(){try{var d=document.getElementById('f').contentDocument;"
                     "return d&&d.body?d.body.innerText:'';}catch(e){return 'cross';}})()");
    EXPECT_EQ(framed.find("secret"), std::string::npos) << framed;

    run("window.location.href = 'file://" + base + "/secret.txt'; 'ok'");
    std::string said;
    EXPECT_TRUE(plat::test::PumpUntil(
        [&] {
            said = run("(function(){var e=document.getElementById('refused');return e?e.textContent:'';})()");
            return !said.empty();
        },
        60000));
    EXPECT_NE(said.find("不在應用程式資料夾"), std::string::npos) << said;
    EXPECT_EQ(said, view.RefusalShown());
}

} // namespace

} // namespace webview_test
