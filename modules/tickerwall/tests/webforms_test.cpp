// The stock-selection and cloud profile forms on the web view's recording back end, against a
// selection service that Python's http.server stands in for on loopback: what a selection link
// fetches (and what it never fetches), how the answer becomes the form's result, failures that
// leave the result as it was, and the cloud page's address, checksum and change notice.
#include "modules/tickerwall/cloudprofileform.h"
#include "modules/tickerwall/tickerwallmodule.h"
#include "modules/tickerwall/webselectform.h"

#include "common/base/urlscrambler.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"
#include "platform/net/nmhttp.h"
#include "platform/web/webview.h"
#include "testsupport/testkit.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace webforms_test {

namespace {

// The selection service: checks the request's Accept and User-Agent headers, logs each request
// line and answers by path.
const char* const kService = R"py(
import http.server, sys
log = open(sys.argv[1], 'a', buffering=1)
answers = {
  '/VMQ_selection/week': 'run=VMQ_kchart&type=W&sno=2330:2317&filter=K1 2&filterc=%AC%F5%BA%F1%AA%D1',
  '/VMQ_selection/odd': 'run=VMQ_kchart&type=Q&sno=1101&filter=F&filterc=A%2FB',
  '/VMQ_selection/other': 'run=elsewhere&type=M&sno=9999',
}
class Service(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        log.write(self.requestline + '\n')
        path = self.path.split('?')[0]
        if (self.headers.get('Accept') != 'text/html, */*' or
                self.headers.get('User-Agent') != 'Mozilla/3.0 (compatible; Indy Library)'):
            self.send_response(400); self.end_headers(); return
        if path == '/VMQ_selection/redirect':
            self.send_response(302)
            self.send_header('Location', 'http://127.0.0.2:%d/VMQ_selection/week' % self.server.server_address[1])
            self.end_headers(); return
        body = answers.get(path)
        if body is None:
            self.send_response(404); self.end_headers(); return
        body = body.encode('ascii')
        self.send_response(200)
        self.send_header('Content-Type', 'text/html')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Service)
print(server.server_address[1], flush=True)
server.serve_forever()
)py";

// Runs the code through python3 -c with arg as sys.argv[1] and returns its trimmed standard
// output, which gives a test an expected value computed outside the C++ code. A run that has not
// finished after 30 seconds returns "timeout", so the comparison fails and does not hang.
std::string Python(const std::string& code, const std::string& arg = "")
{
    QProcess p;
    p.start("python3", {"-c", QString::fromStdString(code), QString::fromStdString(arg)});
    if (!p.waitForFinished(30000))
        return "timeout";
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

// Starts the Python service for each test and holds what the tests share: its port, its request
// log and the recorder of message boxes. The folder is declared before the server, so it is
// destroyed after it and the log's directory outlives the process that writes there.
struct SelectionService : ::testing::Test {
    QTemporaryDir folder;
    QProcess server;
    int port = 0;
    std::string log;
    plat::test::MessageBoxRecorder boxes;

    void SetUp() override
    {
        // A skip here also skips the test body, but TearDown still runs; killing a process that
        // was never started does nothing.
        if (std::system("python3 -c 'import http.server' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "python3 is not installed";
        // The default engine is shared by the whole program, so it is set before a test builds its
        // form and put back in TearDown.
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Recording);
        log = folder.filePath("requests.log").toStdString();
        server.start("python3", {"-c", kService, QString::fromStdString(log)});
        ASSERT_TRUE(server.waitForStarted(30000));
        QElapsedTimer clock;
        clock.start();
        // The script binds port 0, lets the system choose a free port and prints it as its first
        // line. The loop waits in slices of a second for that full line; if none comes, toInt
        // gives 0 and the next assertion stops the test.
        while (!server.canReadLine() && clock.elapsed() < 30000)
            server.waitForReadyRead(1000);
        port = QString(server.readLine()).trimmed().toInt();
        ASSERT_GT(port, 0);
    }
    void TearDown() override
    {
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Auto);
        // Waiting after the kill lets the process end before its QProcess is destroyed.
        server.kill();
        server.waitForFinished(10000);
    }
    // There is no slash at the end, since the paths added to it begin with one.
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Reads the log afresh at each call. The service writes a request's line, line-buffered,
    // before it answers, so the line is in the file by the time the transfer has ended.
    std::string Requests() const
    {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Follows a selection link and waits for its transfer to end.
    bool Follow(TWebSelectForm& form, const std::string& url)
    {
        // The result is false when the form takes the link as a command and true when the view may
        // go to the address. The transfer runs on the event loop, so it ends only while events are
        // pumped; the extra pump afterwards delivers what its end has queued.
        const bool went = form.CppPageView->RecordPageNavigation(url);
        EXPECT_TRUE(plat::test::PumpUntil([&] { return !form.IdHTTP1->Busy(); }));
        plat::test::PumpEvents();
        return went;
    }
};

TEST_F(SelectionService, TheServicesAnswerBecomesTheSelection)
{
    const std::string page = Base() + "/VMQ_selection/A00002.phtml";
    TWebSelectForm form(nullptr, page);
    form.AfterConstruction();
    EXPECT_EQ("選股", form.Caption());
    EXPECT_EQ(std::vector<std::string>{page}, form.CppPageView->Recorded());
    // 2 is the outcome of a form without a selection; a successful answer turns it into 1.
    EXPECT_EQ(2, form.Outcome);

    form.show();
    // The service looks up its answer by the path before the question mark but logs the full
    // request line, which lets the check below see that the query, with %41 still escaped, was
    // passed on unchanged.
    EXPECT_FALSE(Follow(form, "palvenor.appcmd:" + Base() + "/VMQ_selection/week?cond=1&x=%41"));
    EXPECT_FALSE(form.isVisible()) << "a selection closes the form";
    EXPECT_EQ(1, form.Outcome);
    // The answer's type=W becomes period 11.
    EXPECT_EQ(11, form.Period);
    EXPECT_EQ("2330:2317", form.Symbols);
    EXPECT_EQ("K1", form.Filter) << "an unquoted blank ends the value";
    // The caption arrives as percent-escaped cp950 bytes. Python's own decoder supplies the
    // expected text, so the form's conversion is not checked against itself.
    EXPECT_EQ(Python("from urllib.parse import unquote_to_bytes\nprint(unquote_to_bytes('%AC%F5%BA%F1%AA%D1')"
                     ".decode('cp950'))"),
              form.FilterCaption);
    EXPECT_NE(std::string::npos, Requests().find("GET /VMQ_selection/week?cond=1&x=%41 HTTP/1.1")) << Requests();

    // The other scheme fetches the same way; a type outside the table is the daily period.
    form.show();
    EXPECT_FALSE(Follow(form, "drovak.appcmd:" + Base() + "/VMQ_selection/odd"));
    EXPECT_EQ(10, form.Period);
    EXPECT_EQ("1101", form.Symbols);
    // The escaped %2F in the answer comes out as a slash in the caption.
    EXPECT_EQ("A/B", form.FilterCaption);
    // Another verb closes the form and keeps the result.
    form.show();
    EXPECT_FALSE(Follow(form, "drovak.appcmd:" + Base() + "/VMQ_selection/other"));
    EXPECT_FALSE(form.isVisible());
    // The 1 is left from the selections above. The answer's sno=9999 and type=M are not taken
    // over, because its run value is not VMQ_kchart.
    EXPECT_EQ(1, form.Outcome);
    EXPECT_EQ("1101", form.Symbols);
    // Covers all three links: not even the answer with the unknown verb shows a box.
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(SelectionService, FailuresAndForeignLinksKeepTheFormAndItsResult)
{
    TWebSelectForm form(nullptr, Base() + "/VMQ_selection/A00002.phtml");
    form.AfterConstruction();
    form.show();
    // An unknown page (404) and a redirect (to another host) fail with a box; the form stays.
    for (const char* path : {"/VMQ_selection/none", "/VMQ_selection/redirect"}) {
        // Clearing in each round makes the count of 1 belong to this path alone.
        boxes.Clear();
        EXPECT_FALSE(Follow(form, "palvenor.appcmd:" + Base() + path));
        EXPECT_EQ(1, boxes.Count()) << path;
        EXPECT_TRUE(boxes.Saw("選股資料讀取失敗")) << path;
        EXPECT_TRUE(form.isVisible()) << path;
        EXPECT_EQ(2, form.Outcome) << path;
    }
    // Links that name anything but the service fetch nothing: a scheme inside an ordinary
    // address, a file, another host or port, another scheme.
    const std::string before = Requests();
    boxes.Clear();
    // The app-command here is part of the query of an ordinary address, so the navigation goes
    // ahead and returns true. The recording view loads nothing itself, so the log stays as it was.
    EXPECT_TRUE(
        form.CppPageView->RecordPageNavigation(Base() + "/page?go=drovak.appcmd:" + Base() + "/VMQ_selection/week"));
    // The last link names the right service and path but ends in a line break, and that alone is
    // enough for it to be refused.
    for (const std::string& link : {std::string("drovak.appcmd:file:///etc/passwd"),
                                    "palvenor.appcmd:http://127.0.0.2:" + std::to_string(port) + "/VMQ_selection/week",
                                    "palvenor.appcmd:https://127.0.0.1:" + std::to_string(port) + "/VMQ_selection/week",
                                    "drovak.appcmd:" + Base() + "/VMQ_selection/week\n"}) {
        EXPECT_FALSE(form.CppPageView->RecordPageNavigation(link)) << link;
        // Checked before events are pumped, while a transfer that had been started would still be
        // under way.
        EXPECT_FALSE(form.IdHTTP1->Busy()) << link;
    }
    plat::test::PumpEvents();
    EXPECT_EQ(before, Requests());
    EXPECT_EQ(0, boxes.Count());
    EXPECT_EQ(2, form.Outcome);
    // Escape closes the form without a selection.
    ASSERT_TRUE(form.isVisible());
    // The form must still be open to receive the key, hence the assertion before it.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return !form.isVisible(); }));
    EXPECT_EQ(2, form.Outcome);
}

TEST_F(SelectionService, ARefusedConnectionShowsABox)
{
    // A loopback port that was free a moment ago and has no listener.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    // The zeroed address leaves the port at 0, so bind picks a free one and getsockname reads it
    // back. The socket never listens, so after the close a connection to that port is refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(0, ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length));
    ::close(probe);
    // The port is stored in network byte order and needs ntohs before it can be written as text.
    const std::string closed = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    // The form's own page lies on the closed port as well. The link therefore counts as one to its
    // service and gets as far as connecting; a link to a different host would be dropped without a
    // box, as the test above shows.
    TWebSelectForm form(nullptr, closed + "/VMQ_selection/A00002.phtml");
    form.AfterConstruction();
    form.show();
    EXPECT_FALSE(Follow(form, "palvenor.appcmd:" + closed + "/VMQ_selection/week"));
    EXPECT_EQ(1, boxes.Count());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(2, form.Outcome);
}

TEST(WebPageSettings, AddressesComeFromTheBoardSettingsElseTheServicesHttpsAddresses)
{
    plat::test::TempAppRoot root;
    // The new root has no TickerWall.ini yet, so both addresses are the defaults.
    EXPECT_EQ(webpages::kDefaultSelectionPage, webpages::SelectionPage(root.Path()));
    EXPECT_EQ(webpages::kDefaultCloudProfileHost, webpages::CloudProfileHost(root.Path()));
    // rfind with position 0 can match only at the start, which makes it a test for the prefix.
    EXPECT_EQ(0u, std::string(webpages::kDefaultSelectionPage).rfind("https://", 0));
    EXPECT_EQ(0u, std::string(webpages::kDefaultCloudProfileHost).rfind("https://", 0));
    root.Write("System/TickerWall.ini",
               "[WebPages]\nSelectionPage=http://127.0.0.1:8000/VMQ_selection/A00002.phtml\n"
               "CloudProfileHost=\n");
    // The same root gives another answer once the file exists, so the settings are read at the
    // call and not kept from the first one.
    EXPECT_EQ("http://127.0.0.1:8000/VMQ_selection/A00002.phtml", webpages::SelectionPage(root.Path()));
    EXPECT_EQ(webpages::kDefaultCloudProfileHost, webpages::CloudProfileHost(root.Path())) << "an empty value";
}

// ---- the cloud profile form ----

records::TQuoteLoginRecord g_account{};
// The functions installed by the fixture answer from this flag and the account record, so a test
// changes what the form sees by assigning to them, even between two calls on the same form.
bool g_online = false;

// Replaces the quote interface's login state and account with local ones. Both bindings are
// global, so TearDown sets them back to null and later tests do not reach this fixture's data.
struct CloudForm : ::testing::Test {
    void SetUp() override
    {
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Recording);
        g_online = false;
        std::memset(&g_account, 0, sizeof g_account);
        pricelink::OnLine = []() -> BYTE { return g_online ? 1 : 0; };
        pricelink::QuoteAccountInfo = []() -> records::TQuoteLoginRecord* { return &g_account; };
    }
    void TearDown() override
    {
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Auto);
        pricelink::OnLine = nullptr;
        pricelink::QuoteAccountInfo = nullptr;
    }
};

TEST_F(CloudForm, CheckSumCountsBytesAsSigned)
{
    if (std::system("python3 -c 'import struct' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    // The struct format 'b' reads a byte as signed: 80 FF 7F 01 gives -128 - 1 + 127 + 1 = -1,
    // where unsigned bytes would give 511. The text travels as hex because bytes that are not
    // valid UTF-8 would not survive the conversion to QString.
    const char* const code = "import struct,sys\ns=bytes.fromhex(sys.argv[1])\nprint(sum(struct.unpack('b'*len(s),s)))";
    // The second literal is split after \xEA because a hex escape takes all hex digits that follow
    // and would swallow 9A95.
    for (const std::string& text : {std::string("A123456789"),
                                    std::string("\xA4\xA4\xB0\xEA"
                                                "9A95"),
                                    std::string("\x80\xFF\x7F\x01"), std::string()}) {
        std::string hex;
        // Unsigned matters for the format: a negative char would be widened to eight hex digits
        // and no longer fit the two that b has room for.
        for (unsigned char c : text) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", c);
            hex += b;
        }
        EXPECT_EQ(Python(code, hex), std::to_string(TextCheckSum(text.c_str()))) << hex;
    }
}

TEST_F(CloudForm, TheAddressFollowsTheQuoteAccountAndANoticeCallsTheDoneHandler)
{
    auto* form = CreateForm<TFormCloudProfileSetup>(nullptr, "http://127.0.0.1:8123");
    // The test sets the exported pointer itself, so that the check after the delete can show that
    // the form's destruction clears it.
    _FormCloudProfileSetup = form;
    EXPECT_EQ("雲端自選設定", form->Caption());
    EXPECT_EQ(std::vector<std::string>{"about:blank"}, form->CppPageView1->Recorded());
    // The comparison binds tighter than +=, so a handler adds 1 only when it is passed this very
    // form.
    int done = 0;
    // Off line the page stays empty.
    form->ShowCloudProfile([&](TFormCloudProfileSetup* f) { done += f == form; });
    EXPECT_EQ("about:blank", form->CppPageView1->LocationURL());
    EXPECT_TRUE(form->isVisible());
    // The size is set even though there is no address to show.
    EXPECT_EQ(1240, form->width());
    EXPECT_EQ(788, form->height());

    g_online = true;
    std::strcpy(g_account.UserId, "A123456789");
    std::strcpy(g_account.Software, "VTR");
    std::strcpy(g_account.Company, "9A95");
    form->ShowCloudProfile([&](TFormCloudProfileSetup* f) { done += f == form; });
    // With these values the sum is 252 + 232 + 542 + 332 = 1358. The terms are the plain field
    // texts, without the parameter names or separators of the address.
    const int check = TextCheckSum("VTR") + TextCheckSum("9A95") + TextCheckSum("A123456789") + TextCheckSum("1.0.0.1");
    EXPECT_EQ("http://127.0.0.1:8123/optstock/#/OptStock?compid=9A95&userid=A123456789&soft=VTR&ver=1.0.0.1&chksum=" +
                  std::to_string(check),
              form->CppPageView1->LocationURL());

    // The page's change notice; the value in another case is no change of the profile.
    EXPECT_FALSE(form->CppPageView1->RecordPageNavigation("drovak.appcmd:run=notice&datachanged=CloudProfile"));
    // The link is still taken as a command, so the view does not navigate, but the handler is not
    // called.
    EXPECT_EQ(0, done);
    EXPECT_FALSE(form->CppPageView1->RecordPageNavigation("drovak.appcmd:run=notice&datachanged=cloudprofile"));
    // Exactly 1 although ShowCloudProfile was given a handler twice: the second replaces the
    // first.
    EXPECT_EQ(1, done);
    EXPECT_TRUE(form->isVisible()) << "the page stays";

    // Losing the focus closes the form; freeing it clears the exported pointer.
    form->FormDeactivate();
    EXPECT_FALSE(form->isVisible());
    // Closing has only hidden the form; the test still owns it and must delete it.
    delete form;
    EXPECT_EQ(nullptr, _FormCloudProfileSetup);
}

} // namespace

} // namespace webforms_test
