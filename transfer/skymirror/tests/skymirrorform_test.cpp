// The cloud watch-list window against a stub of the cloud service (Python's http.server on
// loopback, keeping each user's groups): request lines compared byte for byte; the six groups
// the TileBank stand-in lists go up, and after the local groups are cleared a download brings
// them back through six SaveBoardToFile(6, ...) and one ResetAllSonBoard(6); a backup the
// service refuses blocks the download; an anonymous user and an unset service disable the
// actions. The picture goes beside the test programs (build/tests/skymirror-window.png).
#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/records/quoterecords.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "testsupport/testkit.h"
#include "transfer/skymirror/skymirrorform.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

namespace skymirrorform_test {

namespace {

namespace fs = std::filesystem;

// VANTORO_TEST_LIBS names the library folder, and its parent is where the pictures go. When it is
// unset, the parent of "libs" is an empty path, so a picture named against it lands in the working
// directory.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

// The cloud service: the five query forms, each user's groups and backup kept for the run; every
// request line logged. With "fail-backup" a backup upload gets a 500.
const char* const kCloudStub = R"py(
import http.server, sys, urllib.parse
log = open(sys.argv[1], 'a', buffering=1)
fail_backup = len(sys.argv) > 2 and sys.argv[2] == 'fail-backup'
no_dataset = len(sys.argv) > 2 and sys.argv[2] == 'no-dataset'
groups, backup = {}, {}
def fields(param):
    out = {}
    for part in param.split('&'):
        k, _, v = part.partition('=')
        out[k] = v
    return out
def dataset(store):
    xml = '<?xml version="1.0" encoding="UTF-8"?><result><message></message>'
    xml += '<dataset group_count="%d" datatime="20261219093005">' % len(store)
    for no in sorted(store):
        name, products = store[no]
        xml += '<group group_no="%d" group_name="%s">' % (no, name)
        for i, p in enumerate(x for x in products.split('^') if x):
            kind = p[3]
            xml += '<product product_no="%d" product_type="%s"><id>%s</id><trade>%s</trade>' % (
                i + 1, kind, p[4:12].strip(), p[12])
            if kind == 'F':
                xml += '<mth>%s</mth>' % p[13:31].strip()
            xml += '</product>'
        xml += '</group>'
    return xml + '</dataset></result>'
class Cloud(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        log.write(self.requestline + '\n')
        q = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        kind = q.get('Type', [''])[0]
        f = fields(q.get('Param', [''])[0])
        user = f.get('EACCOUNT', '')
        status, body = 200, ''
        if kind in ('set_group', 'set_group2', 'set_group_bak'):
            if kind == 'set_group_bak' and fail_backup:
                status = 500
            else:
                store = backup if kind == 'set_group_bak' else groups
                store.setdefault(user, {})[int(f['GROUP_NO'])] = (f.get('GROUP_NAME', ''), f.get('PRODUCTS', ''))
                body = '<result><message></message><dataset group_count="1" datatime="20261219093000"><g/></dataset></result>'
        elif kind == 'query_eaccount':
            body = dataset(groups.get(user, {}))
        elif kind == 'query_eaccount_bak':
            body = dataset(backup.get(user, {}))
        if no_dataset:
            body = '' if kind.startswith('set_group') else '<result><message></message></result>'
        data = body.encode()
        self.send_response(status)
        self.send_header('Content-Type', 'text/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Cloud)
print(server.server_address[1], flush=True)
server.serve_forever()
)py";

// One line a board, in board order: the caption, a tab, then the symbol keys joined by ";". The
// first caption holds a blank so that its encoding as "+" is seen, and boards three and five are
// empty so that a group without products is covered too.
const char* const Groups = "科技 股\t1,0,2330;1,0,2317\n"
                           "自選二\t1,0,2330\n"
                           "自選三\t\n"
                           "自選四\t1,0,2317\n"
                           "自選五\t\n"
                           "自選六\t1,0,2330\n";

class SkyMirrorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/TileBank.so"));
        root_.Write("Temp/PriceGateInfo.ini", "[Common]\nUsername=demo\n");
        root_.Write("Temp/TileBankSonBoards.txt", Groups);
        // Stands in for the desk's main window: it answers the root folder, a numbered folder and
        // library loading, and returns 0 for every other message.
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == deskapi::VNTR_ROOTFOLDER)
                return reinterpret_cast<LRESULT>(root_.Path().c_str());
            if (msg == deskapi::VNTR_FOLDER) {
                // The answer is a bare pointer, so the text is kept in a member that outlives the
                // call. It holds until the next folder request overwrites it.
                folder_ = plat::AppFolder(static_cast<int>(l));
                return reinterpret_cast<LRESULT>(folder_.c_str());
            }
            if (msg == deskapi::VNTR_LOADLIBRARY)
                return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
            return 0;
        });
        desk_ = LoadLibrary((root_.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, desk_);
        register_ = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(desk_, "RegisterDeskHost"));
        // The host is registered before moduleframe::Attach and before TileBank is loaded, so that
        // folder and library requests made from then on have a window to answer them.
        register_(host_);
        moduleframe::Attach();
        tileBank_ = LoadLibrary((root_.Path() + "CommonLib/TileBank.so").c_str());
        noticeLog_ = reinterpret_cast<const char* (*)(bool)>(GetProcAddress(tileBank_, "TileBankNoticeLog"));
        ASSERT_NE(nullptr, noticeLog_);
        // Passing true empties the log, so a later reading with false shows just the calls made
        // since.
        noticeLog_(true);
        // Symbols() hands out one source shared by all windows. The copy taken here is put back in
        // TearDown, otherwise the next user would call a lambda that holds a destroyed fixture.
        previous_ = TSkyMirrorForm::Symbols();
        // The quote store: stocks by key.
        TSkyMirrorForm::Symbols().find = [this](const records::TSymbolKey& key) -> records::TQuoteSymbolRecord* {
            if (key.exc != 1 || key.sexc != 0)
                return nullptr;
            // A deque keeps the addresses of its elements when it grows at the end, so records
            // handed out earlier stay valid while more are looked up. Every call appends a record,
            // even for a key asked for before.
            records::TQuoteSymbolRecord& r = store_.emplace_back();
            std::memset(&r, 0, sizeof r);
            r.Key = key;
            return &r;
        };
        TSkyMirrorForm::Symbols().listed = [] { return std::vector<records::TQuoteSymbolRecord*>{}; };
    }
    // The window goes first, while the symbol source, TileBank and the host it was opened with
    // still exist. The host window is destroyed after it has been unregistered and the desk
    // library released.
    void TearDown() override
    {
        // Tests that close the window themselves set the pointer to null, which keeps it from
        // being deleted twice.
        if (window_)
            delete window_;
        TSkyMirrorForm::Symbols() = previous_;
        FreeLibrary(tileBank_);
        moduleframe::Detach();
        register_(0);
        FreeLibrary(desk_);
        DestroyWindow(host_);
        // The stub serves for ever and has to be killed; waiting up to five seconds lets the
        // process end before its QProcess is destroyed.
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
    // Starts the stub and writes the ini that points at it, so it belongs before Open. An extra
    // argument selects the stub's failure mode. A failed ASSERT leaves just this helper, which is
    // why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void StartCloud(const QStringList& extra = {})
    {
        log_ = root_.Path() + "requests.log";
        server_.start("python3", QStringList{"-c", kCloudStub, QString::fromStdString(log_)} + extra);
        ASSERT_TRUE(server_.waitForStarted(30000));
        QElapsedTimer clock;
        clock.start();
        // The stub binds port 0, takes whatever port the system gives and prints it as its first
        // line. Waiting for a whole line avoids reading half a number.
        while (!server_.canReadLine() && clock.elapsed() < 30000)
            server_.waitForReadyRead(1000);
        // If the 30 seconds pass without a line, the empty text converts to 0 and the next check
        // fails the start.
        port_ = QString(server_.readLine()).trimmed().toInt();
        ASSERT_GT(port_, 0);
        const std::string base = "http://127.0.0.1:" + std::to_string(port_);
        // This replaces any SkyMirror.ini a test wrote earlier. The user "demo" does not begin
        // with the broker code 592, so the window shows and sends "DEMO".
        root_.Write("CustomLib/SkyMirror.ini",
                    "[Service]\nEndpoint1=" + base + "/quote_product_service.jsp\nEndpoint2=" + base +
                        "/quote_product_service2.jsp\nBrokerCode=592\n");
    }
    // The fixture owns the window. A test that opens a second one has to delete the first, since
    // the pointer is simply overwritten.
    TSkyMirrorForm* Open()
    {
        window_ = new TSkyMirrorForm(nullptr);
        window_->Show();
        plat::test::PumpEvents();
        return window_;
    }
    // A run goes on through the event loop after the click has returned, so results may be checked
    // only once this has pumped events until the window is idle. False means the wait gave up.
    bool Settle()
    {
        return plat::test::PumpUntil([this] { return !window_->Busy(); });
    }
    // The stub logs each request line, line-buffered, before it answers, so once a run has settled
    // all its requests can be read here.
    std::string Requests() const { return root_.Read("requests.log"); }
    std::string Log() const { return noticeLog_(false); }

    plat::test::TempAppRoot root_;
    HWND host_ = 0;
    HMODULE desk_ = 0;
    HMODULE tileBank_ = 0;
    HWND (*register_)(HWND) = nullptr;
    const char* (*noticeLog_)(bool) = nullptr;
    std::string folder_;
    std::string log_;
    int port_ = 0;
    QProcess server_;
    // Owns the records the lookup hands out; it must not be cleared while a window or a board list
    // may still point into it.
    std::deque<records::TQuoteSymbolRecord> store_;
    TSkyMirrorForm::SymbolSource previous_;
    TSkyMirrorForm* window_ = nullptr;
};

// The window's texts: the restore button and its line say 回復 (restore), not 回覆 (reply), and
// no text ends in a stray mark.
TEST_F(SkyMirrorWindow, TheTextsSayRestoreAndEndWithoutAStrayMark)
{
    // No service is started: the texts are there whatever the window's state.
    Open();
    EXPECT_EQ("回復前次群組商品", window_->BtnDLBK->text().toStdString());
    for (const TLabel* label : window_->findChildren<TLabel*>()) {
        const std::string text = label->Caption();
        SCOPED_TRACE(text);
        EXPECT_EQ(std::string::npos, text.find("回覆："));
        EXPECT_TRUE(text.empty() || text.back() != '/');
    }
}

TEST_F(SkyMirrorWindow, UploadsTheSixGroupsAndDownloadsThemBackAfterALocalLoss)
{
    ASSERT_NO_FATAL_FAILURE(StartCloud());
    Open();
    EXPECT_EQ("DEMO", window_->UserId());
    EXPECT_TRUE(window_->GBMain->isEnabled());
    // BtnULClick serves both buttons and takes the sender to tell them apart: BtnUL uploads, BtnDL
    // further down downloads.
    window_->BtnULClick(window_->BtnUL);
    ASSERT_TRUE(Settle());
    EXPECT_EQ("上傳成功", window_->LabelUL->Caption());
    // The separators inside Param are themselves encoded (%26 for &, %3D for =), so the whole list
    // stays one query value. In the products, "001" is the running number, "S" a stock, "2330" is
    // filled to eight places with "+", and "T" is the trade.
    const std::string first =
        "GET "
        "/quote_product_service.jsp?Source=NET&Type=set_group&Param=EACCOUNT%3DDEMO%26GROUP_NO%3D1%26GROUP%5FNAME%3D" +
        std::string("%E7%A7%91%E6%8A%80+%E8%82%A1") + "%26PRODUCTS%3D001S2330++++T%5E002S2317++++T HTTP/1.1\n";
    const std::string requests = Requests();
    // Position 0 also proves that group 1 is the first request sent, with nothing before it.
    EXPECT_EQ(0u, requests.find(first)) << requests;
    EXPECT_NE(
        std::string::npos,
        requests.find("GROUP_NO%3D6%26GROUP%5FNAME%3D%E8%87%AA%E9%81%B8%E5%85%AD%26PRODUCTS%3D001S2330++++T HTTP/1.1"))
        << requests;
    // An empty group is sent all the same, with nothing after PRODUCTS%3D; leaving it out would
    // let old products stay in the cloud.
    EXPECT_NE(std::string::npos,
              requests.find("GROUP_NO%3D3%26GROUP%5FNAME%3D%E8%87%AA%E9%81%B8%E4%B8%89%26PRODUCTS%3D HTTP"))
        << requests;

    // The local groups are lost; the download backs up what is left, then brings the cloud's.
    root_.Write("Temp/TileBankSonBoards.txt", "");
    // Drops the calls the upload made, so the comparison below covers the download alone.
    noticeLog_(true);
    window_->BtnULClick(window_->BtnDL);
    ASSERT_TRUE(Settle());
    // The protocol version follows the user id directly: a download carries no group part.
    EXPECT_NE(std::string::npos, Requests().find("Type=query_eaccount&Param=EACCOUNT%3DDEMO HTTP/1.1"));
    const std::string log = Log();
    // The whole log is compared, so order and number count: the inquiry for the backup, six saves
    // in board order, then a single reset. The fields are section, caption, kind, board number and
    // symbols. Empty boards are saved as well.
    EXPECT_EQ("InquirySonBoard(6)\n"
              "SaveBoardToFile(6, FreeBoard_0|科技 股|PROFILE|0|1,0,2330;1,0,2317)\n"
              "SaveBoardToFile(6, FreeBoard_1|自選二|PROFILE|1|1,0,2330)\n"
              "SaveBoardToFile(6, FreeBoard_2|自選三|PROFILE|2|)\n"
              "SaveBoardToFile(6, FreeBoard_3|自選四|PROFILE|3|1,0,2317)\n"
              "SaveBoardToFile(6, FreeBoard_4|自選五|PROFILE|4|)\n"
              "SaveBoardToFile(6, FreeBoard_5|自選六|PROFILE|5|1,0,2330)\n"
              "ResetAllSonBoard(6)\n",
              log);
    EXPECT_EQ("下載成功", window_->LabelDL->Caption()) << "nothing was left to back up";
    EXPECT_TRUE(fs::exists(root_.Path() + "Config/SkyMirror-DEMO.XML"));
    const fs::path shot = TestsFolder() / "skymirror-window.png";
    EXPECT_TRUE(window_->grab().save(QString::fromStdString(shot.string()))) << shot;
    // The stored time is read after the window is gone. The stub's stamp 20261219093005 becomes
    // 2026/12/19, two blanks, 09:30:05.
    delete window_;
    window_ = nullptr;
    EXPECT_NE(std::string::npos,
              root_.Read("Config/SkyMirror-DEMO.ini").find("DownloadTime=最後下載時間 2026/12/19  09:30:05"));
}

// Without a test's fixture the groups are the self-edited boards' own (PROFIL.ini, as the boards'
// 設定 and 加入自選股 fill them): they go up, and a download writes them back over the same
// groups rather than beside them.
TEST_F(SkyMirrorWindow, TheBoardsOwnGroupsGoUpAndComeBackInPlace)
{
    // Without this file TileBank turns to the boards' own PROFIL.ini, which is the path this test
    // is about.
    fs::remove(root_.Path() + "Temp/TileBankSonBoards.txt");
    // Three levels: Head counts the boards and names their sections, a board's section names its
    // list section, and that one holds the items and their count. A cList of NULL marks a board
    // without symbols, here the second.
    const std::string file = root_.Write("ChildForms/TickerWall/AllBoard/PROFIL.ini",
                                         "[Head]\ncCount=2\ncName_0=FreeBoard_0\ncName_1=FreeBoard_1\n"
                                         "[FreeBoard_0]\ncName=自選一\ncList=SymList_0\n"
                                         "[FreeBoard_1]\ncName=自選二\ncList=NULL\n"
                                         "[SymList_0]\nItem_000=1,0,2330\nItem_001=1,0,2317\nsCount=2\n");
    ASSERT_NO_FATAL_FAILURE(StartCloud());
    Open();
    window_->BtnULClick(window_->BtnUL);
    ASSERT_TRUE(Settle());
    EXPECT_EQ("上傳成功", window_->LabelUL->Caption());
    const std::string requests = Requests();
    EXPECT_NE(std::string::npos,
              requests.find("GROUP_NO%3D1%26GROUP%5FNAME%3D%E8%87%AA%E9%81%B8%E4%B8%80%26PRODUCTS%3D001S2330++++T%"
                            "5E002S2317++++T HTTP/1.1"))
        << requests;
    EXPECT_NE(std::string::npos,
              requests.find("GROUP_NO%3D2%26GROUP%5FNAME%3D%E8%87%AA%E9%81%B8%E4%BA%8C%26PRODUCTS%3D HTTP"))
        << requests;

    window_->BtnULClick(window_->BtnDL);
    ASSERT_TRUE(Settle());
    // The word is searched for rather than compared whole, because this time there were local
    // groups to back up first and the label may say more.
    EXPECT_NE(std::string::npos, window_->LabelDL->Caption().find("下載成功")) << window_->LabelDL->Caption();
    const TMemIniFile groups(file);
    // The six groups the cloud holds, the first two the boards' own, each once.
    ASSERT_EQ(6, groups.ReadInteger("Head", "cCount", 0));
    // Six sections in order show that the download replaced the two existing boards; adding six
    // beside them would have given a count of eight.
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ("FreeBoard_" + std::to_string(n), groups.ReadString("Head", "cName_" + std::to_string(n), ""));
    EXPECT_EQ("自選一", groups.ReadString("FreeBoard_0", "cName", ""));
    // The list's section name is read back instead of assumed to be SymList_0, since what matters
    // is which items the board leads to.
    const std::string list = groups.ReadString("FreeBoard_0", "cList", "");
    EXPECT_EQ("1,0,2330", groups.ReadString(list, "Item_000", ""));
    EXPECT_EQ("1,0,2317", groups.ReadString(list, "Item_001", ""));
}

TEST_F(SkyMirrorWindow, AFailedBackupBlocksTheDownload)
{
    // In this mode the stub answers set_group_bak with status 500. The fixture's groups are still
    // in place, so there is something to back up and the upload is really tried.
    ASSERT_NO_FATAL_FAILURE(StartCloud({"fail-backup"}));
    Open();
    window_->BtnULClick(window_->BtnDL);
    ASSERT_TRUE(Settle());
    EXPECT_NE(std::string::npos, Requests().find("Type=set_group_bak"));
    // The text is also the beginning of query_eaccount_bak, so this rules out both kinds of query.
    EXPECT_EQ(std::string::npos, Requests().find("Type=query_eaccount")) << Requests();
    EXPECT_EQ(std::string::npos, Log().find("SaveBoardToFile"));
    EXPECT_EQ("備份失敗，未下載", window_->LabelDL->Caption());
}

// Every action ends in a word beside its button: no groups to send, an empty answer to an
// upload, an answer without groups to a download or a restore, a click while a run is going.
TEST_F(SkyMirrorWindow, EveryActionSaysHowItEnded)
{
    // In this mode uploads get an empty body and queries a well-formed reply without a dataset,
    // two different failures the window has to tell apart.
    ASSERT_NO_FATAL_FAILURE(StartCloud({"no-dataset"}));
    root_.Write("Temp/TileBankSonBoards.txt", "");
    Open();
    window_->BtnULClick(window_->BtnUL);
    // With nothing to send the run ends within the click, so there is no Settle, and the empty
    // request log below confirms that the service was not called.
    EXPECT_FALSE(window_->Busy());
    EXPECT_EQ("上傳失敗", window_->LabelUL->Caption());
    EXPECT_EQ("沒有自選群組可上傳", window_->LabelMessage->Caption());
    EXPECT_EQ("", Requests());

    root_.Write("Temp/TileBankSonBoards.txt", Groups);
    window_->BtnULClick(window_->BtnUL);
    // No events are pumped between the two clicks, so the first run cannot finish in the meantime
    // and the second click surely meets a busy window.
    ASSERT_TRUE(window_->Busy());
    window_->BtnULClick(window_->BtnUL);
    EXPECT_EQ("雲端自選服務處理中，請稍候", window_->LabelMessage->Caption());
    ASSERT_TRUE(Settle());
    EXPECT_EQ("上傳失敗", window_->LabelUL->Caption());
    // An empty body is not well-formed XML, hence the message about the reply's format.
    EXPECT_EQ("雲端自選服務回覆格式錯誤", window_->LabelMessage->Caption());

    // With no local groups there is no backup upload to fail first, so the message below comes
    // from the answer to the download query itself.
    root_.Write("Temp/TileBankSonBoards.txt", "");
    noticeLog_(true);
    window_->BtnULClick(window_->BtnDL);
    ASSERT_TRUE(Settle());
    EXPECT_EQ("下載失敗", window_->LabelDL->Caption());
    EXPECT_EQ("雲端無自選群組資料", window_->LabelMessage->Caption());
    EXPECT_EQ(std::string::npos, Log().find("SaveBoardToFile")) << "the local groups stay";
    // The restore button has its own handler and reports in its own label, LabelBKDL.
    window_->BtnDLClick(window_->BtnDLBK);
    ASSERT_TRUE(Settle());
    EXPECT_EQ("下載失敗", window_->LabelBKDL->Caption());
    const fs::path shot = TestsFolder() / "skymirror-results.png";
    EXPECT_TRUE(window_->grab().save(QString::fromStdString(shot.string()))) << shot;
}

TEST_F(SkyMirrorWindow, AnAnonymousUserOrAnUnsetServiceDisablesTheActions)
{
    root_.Write("CustomLib/SkyMirror.ini", "[Service]\n");
    Open();
    EXPECT_FALSE(window_->GBMain->isEnabled());
    EXPECT_EQ("雲端自選服務尚未設定", window_->LabelMessage->Caption());
    // The window is closed and a new one opened for the second case, so that it starts from the
    // new settings.
    delete window_;
    window_ = nullptr;
    // The service is now set, which leaves the anonymous user as the one reason for the disabled
    // actions.
    ASSERT_NO_FATAL_FAILURE(StartCloud());
    root_.Write("Temp/PriceGateInfo.ini", "[Common]\nUsername=Anonymous\n");
    Open();
    EXPECT_FALSE(window_->GBMain->isEnabled());
    EXPECT_FALSE(window_->GBBackup->isEnabled());
    // The quote log-in's acceptance brings the user; a lost link stops the actions again.
    root_.Write("Temp/PriceGateInfo.ini", "[Common]\nUsername=demo\n");
    // SendMessage returns after the window has handled the notice, so no pumping is needed. The
    // notice carries a result but no name: DEMO can come only from the file rewritten just before.
    SendMessage(window_->Handle(), WM_QUOTEUPDATE, 0,
                QuoteNotice(quotenotice::LoginResult, quotenotice::LoginAccepted));
    EXPECT_EQ("DEMO", window_->UserId());
    EXPECT_TRUE(window_->GBMain->isEnabled());
    SendMessage(window_->Handle(), WM_QUOTEUPDATE, 0, QuoteNotice(quotenotice::Connection, quotenotice::Disconnected));
    EXPECT_FALSE(window_->GBMain->isEnabled());
}

TEST_F(SkyMirrorWindow, EachShowingFollowsTheQuoteLink)
{
    ASSERT_NO_FATAL_FAILURE(StartCloud());
    // Static, because OnLine is a plain function pointer and a lambda with a capture would not
    // convert to one.
    static bool online = true;
    // Takes the link function away again on every way out, including the early return of a failed
    // ASSERT, so later tests do not see this one's link.
    struct Restore {
        ~Restore() { pricelink::OnLine = nullptr; }
    } restore;
    pricelink::OnLine = []() -> BYTE { return online ? 1 : 0; };
    Open();
    EXPECT_TRUE(window_->GBMain->isEnabled());
    // The link went down while the window was hidden: shown again, it offers no action.
    window_->hide();
    // The flag changes without any notice being sent, so the window can learn of it only by asking
    // again when it is shown.
    online = false;
    window_->Show();
    plat::test::PumpEvents();
    EXPECT_FALSE(window_->GBMain->isEnabled());
    window_->hide();
    online = true;
    window_->Show();
    plat::test::PumpEvents();
    EXPECT_TRUE(window_->GBMain->isEnabled());
}

} // namespace

} // namespace skymirrorform_test
