// "報價轉檔", the DDE name and the link sheet of the board grid form, with an INDUSTRY board that
// the real PriceLink fills from the loopback test quote server: the whole board of 300 symbols
// goes to the file, then the page comes back; over the limit the question's Cancel saves nothing;
// each file kind reads back in Python (csv, openpyxl, html.parser) and gnumeric's ssconvert; a
// failed write leaves the previous file; the DDE link formulas and the link workbook's formula
// cells; the dragged text of a T board's strike column.
#include "modules/tickerwall/tests/boardgridfixture.h"
#include "testsupport/quotelink.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/boardexport.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace formcatedataexport_test {

using boardgrid::GridForm;
using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

// Saves a board of 300 symbols to each file kind and reads the files back with independent
// programs, so a file is judged by what others see in it. ExportFixture logs in to a loopback
// quote server, sends the symbols and groups, and answers the save dialog from `answer`.
// ShowIndustry then builds the board and sends its contents once the client has asked for them, so
// each test calls it first. After that the tests click menu items and look at the files, the
// recorded boxes and the DDE state.
const std::string g_appRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

constexpr int kBoardSize = 300;

// Runs from 2001 for 1 to 2300 for 300, so the extra code 2999 cannot clash with a listed one.
std::string Code(int i)
{
    return std::to_string(2000 + i);
}

// The save dialog answered by the test: the file and filter it names, or a cancel.
struct DialogAnswer {
    // May be given without an extension; the form adds the one of the chosen kind.
    std::string file;
    // Counted from 1: in the tests below 1 gives the csv file, 2 the workbook, 3 the .doc and 4
    // the .htm, the last two both being read as HTML.
    int filter = 1;
    // Counts each time the dialog is reached, a cancelled one included, so 0 shows that the form
    // stopped before it.
    int shown = 0;
    bool cancel = false;
};

struct ExportFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    QuoteServer server;
    // Held by pointer so that it can be made just before the form and dropped right after it; the
    // form's whole life then runs on the driven clock.
    std::unique_ptr<plat::test::DrivenClock> clock;
    GridForm grid;
    TFormCateData* form = nullptr;
    DialogAnswer answer;
    TFormCateData::TSaveDialogRunner savedRunner;
    std::string savedPath;

    void SetUp() override
    {
        ASSERT_FALSE(g_appRoot.empty());
        // Keeps settings under the temporary folder, away from the configuration of the user who
        // runs the test.
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        // Debian's python3 first: the readers (openpyxl) are Debian's packages.
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", ("/usr/bin:" + savedPath).c_str(), 1);
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        QuoteLoginScript script;
        script.exchanges = {1};
        // The same day as the time stamps in the frames below.
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        // An ASSERT that fails inside a called function returns from that function alone; this
        // wrapper makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_appRoot, server));
        std::string frames;
        // One frame for each symbol. A frame with cnt=-1 and the time follows the last entry of
        // the table.
        for (int i = 1; i <= kBoardSize; ++i)
            frames += QuoteServer::TextFrame(1, "0", 9, 16,
                                             "cnt=1,exc=1,sexc=1,sno=" + Code(i) + ",flag=1,name=N" + Code(i) + ",");
        // Flag 0 sets this symbol apart from the 300 with flag 1; it takes a place on the board
        // but is left out of the saved files.
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=1,sno=2999,flag=0,name=OFF,");
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080000,");
        frames += QuoteServer::TextFrame(1, "0", 9, 14,
                                         "cnt=1,exc=1,grptp=5,sgrp=0,grpid=-1,qtetp=1,seq=9,sset=MURZO_GRP|,cn=ELEC,");
        // Group 3 is the one ShowIndustry fills, so its grptp, sgrp and grpid have to match those
        // in the content frames there.
        frames += QuoteServer::TextFrame(1, "0", 9, 14,
                                         "cnt=1,exc=1,grptp=5,sgrp=0,grpid=3,qtetp=1,seq=13,sset=MURZO_GRP|,cn=SEMI,");
        frames += QuoteServer::TextFrame(1, "0", 9, 14,
                                         "cnt=1,exc=1,grptp=5,sgrp=0,grpid=4,qtetp=1,seq=14,sset=MURZO_GRP|,cn=PC,");
        frames += QuoteServer::TextFrame(1, "0", 9, 14, "cnt=-1,xtime=20260310,");
        ASSERT_TRUE(server.Send(frames));
        // This is the last code sent, so the 299 before it have arrived too.
        ASSERT_TRUE(PumpUntil([&] { return Symbol(Code(kBoardSize)) != nullptr; }));
        // Drops what the login recorded, so that a request found later was made by the board.
        server.ClearFrames();
        clock = std::make_unique<plat::test::DrivenClock>();
        form = grid.Create(700, 260);
        savedRunner = TFormCateData::SaveDialogRunner();
        // Takes the place of the real dialog: file and filter are handed back through the
        // references, and false means cancelled.
        TFormCateData::SaveDialogRunner() = [this](TFormCateData&, int, std::string& file, int& filter) {
            ++answer.shown;
            file = answer.file;
            filter = answer.filter;
            return !answer.cancel;
        };
    }
    void TearDown() override
    {
        // The form goes before the link is closed, because its rows point at the link's symbol
        // records. The dialog runner is shared by all forms, so the old one is put back.
        TFormCateData::SaveDialogRunner() = savedRunner;
        grid.Reset();
        clock.reset();
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
        setenv("PATH", savedPath.c_str(), 1);
    }
    // Gives the quote library's own record, or null until the symbol's frame has been handled,
    // which is what SetUp waits on.
    static records::TQuoteSymbolRecord* Symbol(const std::string& code)
    {
        records::TSymbolKey key{1, 1, {}};
        std::strcpy(key.sno, code.c_str());
        return pricelink::FindSymbol(&key);
    }
    // The record hangs on the row's first cell. A row without one gives an empty text, so the
    // function can be polled while the board is still filling.
    std::string RowCode(int row) const
    {
        auto* record = static_cast<records::TQuoteSymbolRecord*>(form->AdvColumnGrid1->Objects(0, row));
        return record ? std::string(record->Key.sno) : std::string();
    }
    // The INDUSTRY board with its one category of 300 symbols and one that is not listed.
    void ShowIndustry()
    {
        TBoardTitle* title = grid.AddTitle("INDUSTRY", "INDUSTRY", 4);
        grid.Build(title);
        // The contents go out after the board's request has been seen; they answer it with the
        // same format 12 and subtype 14.
        ASSERT_TRUE(server.WaitUntil([&] {
            const std::vector<QuoteClientFrame> frames = server.Frames();
            return std::any_of(frames.begin(), frames.end(), [](const QuoteClientFrame& f) {
                return f.kind == QuoteClientFrame::Request && f.format == 12 && f.subtype == 14;
            });
        }));
        // The contents in frames of 20 codes (a text frame holds at most 255 bytes); the last carries
        // the time.
        std::vector<std::string> codes;
        for (int i = 1; i <= kBoardSize; ++i) {
            codes.push_back(Code(i));
            // The unlisted code goes in after the 150th, in the middle of the list, so leaving it
            // out must not disturb the first or last row.
            if (i == kBoardSize / 2)
                codes.push_back("2999");
        }
        // 301 codes make 16 frames, the last with a single code. Twenty codes of 8 characters with
        // 19 bars are 179 bytes, which leaves room for the other fields within the limit.
        for (std::size_t at = 0; at < codes.size(); at += 20) {
            std::string list;
            for (std::size_t i = at; i < std::min(codes.size(), at + 20); ++i)
                list += (list.empty() ? "" : "|") + std::string("1:1:") + codes[i];
            const bool last = at + 20 >= codes.size();
            // The first frame has cnt=1 and the later ones cnt=2. The time goes with the last
            // frame alone, so it must not be sent before all the codes are out.
            ASSERT_TRUE(server.Send(QuoteServer::TextFrame(1, "0", 12, 14,
                                                           std::string("cnt=") + (at == 0 ? "1" : "2") +
                                                               ",grptp=5,sgrp=0,grpid=3,sno=" + list + "," +
                                                               (last ? "xtime=20260310090000," : ""))));
        }
        // The first row alone would be right after one frame, so the count is awaited too: 301
        // items, the unlisted symbol among them.
        const bool shown =
            PumpUntil([&] { return RowCode(1) == Code(1) && form->RowItems.size() == std::size_t(kBoardSize + 1); });
        ASSERT_TRUE(shown) << RowCode(1) << " " << form->RowItems.size() << " " << form->ComboBox2->ItemCount();
    }
    std::string Python(const std::string& script, const std::string& file)
    {
        return plat::test::RunPythonText(root.Path(), script, {file});
    }
};

// Prints four lines: the number of rows, then the header, the first and the last row joined by
// bars. The other readers print the same four, so their results can be compared as they are. The
// utf-8-sig codec drops a leading byte order mark, which would otherwise stick to the first
// caption.
constexpr const char* kReadCsv = "import csv,sys\n"
                                 "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline='')))\n"
                                 "print(len(rows)); print('|'.join(rows[0])); print('|'.join(rows[1]));"
                                 " print('|'.join(rows[-1]))\n";
// Text is collected only while a td or th is open; cell is None elsewhere, so line breaks between
// tags do not get into the rows.
constexpr const char* kReadHtml = "import html.parser,sys\n"
                                  "class P(html.parser.HTMLParser):\n"
                                  "  def __init__(s): super().__init__(); s.rows=[]; s.cell=None\n"
                                  "  def handle_starttag(s,t,a):\n"
                                  "    if t=='tr': s.rows.append([])\n"
                                  "    if t in('td','th'): s.cell=''\n"
                                  "  def handle_endtag(s,t):\n"
                                  "    if t in('td','th'): s.rows[-1].append(s.cell); s.cell=None\n"
                                  "  def handle_data(s,d):\n"
                                  "    if s.cell is not None: s.cell+=d\n"
                                  "p=P(); p.feed(open(sys.argv[1],encoding='utf-8').read()); rows=p.rows\n"
                                  "print(len(rows)); print('|'.join(rows[0])); print('|'.join(rows[1]));"
                                  " print('|'.join(rows[-1]))\n";

} // namespace

using BoardExport = ExportFixture;

// Takes the csv result as the measure for the other kinds: the .doc, the .htm, the workbook and
// gnumeric's copy of it must all give the same count, header, first and last row.
TEST_F(BoardExport, TheWholeBoardGoesToEachFileKindThenThePageComesBack)
{
    ASSERT_NO_FATAL_FAILURE(ShowIndustry());
    TAdvColumnGrid* g = form->AdvColumnGrid1;
    const int pageRows = g->RowCount();
    // The grid shows fewer rows than the board has, so a file of 301 rows cannot have been copied
    // from the visible page.
    ASSERT_LT(pageRows, 301);
    ASSERT_EQ(301, form->ScrollHelper.ItemCount);
    const std::string header = g->Cells(0, 0) + "|" + g->Cells(1, 0);
    const std::string dir = root.Path() + "out/";
    std::filesystem::create_directories(dir);

    answer.file = dir + "board"; // the extension comes from the kind chosen
    form->MISaveClick();
    ASSERT_EQ(1, answer.shown);
    EXPECT_EQ(pageRows, g->RowCount()) << "the page is shown again";
    EXPECT_EQ(Code(1), RowCode(1));
    ASSERT_TRUE(boxes.Saw("轉檔成功！"));
    // The box names the full path with the extension added, not the name as the dialog gave it.
    EXPECT_EQ(dir + "board.csv", boxes.Last().text);
    const std::vector<std::string> csv = plat::test::RunPythonScript(root.Path(), kReadCsv, {dir + "board.csv"});
    ASSERT_EQ(4u, csv.size());
    EXPECT_EQ("301", csv[0]) << "the header and 300 listed symbols; the unlisted one is left out";
    // Position 0 means that the header line begins with the grid's first caption.
    EXPECT_EQ(0u, csv[1].find(g->Cells(0, 0)));
    EXPECT_EQ("N2001", csv[2].substr(0, 5));
    EXPECT_EQ("N2300", csv[3].substr(0, 5));

    for (int filter : {3, 4}) {
        answer.filter = filter;
        answer.file = dir + (filter == 3 ? "board.doc" : "board.htm");
        form->MISaveClick();
        const std::vector<std::string> html = plat::test::RunPythonScript(root.Path(), kReadHtml, {answer.file});
        ASSERT_EQ(4u, html.size()) << answer.file;
        EXPECT_EQ("301", html[0]);
        EXPECT_EQ(csv[1], html[1]);
        EXPECT_EQ(csv[2], html[2]);
        EXPECT_EQ(csv[3], html[3]);
    }
    answer.filter = 2;
    answer.file = dir + "board.xlsx";
    form->MISaveClick();
    // An empty cell reads as None in openpyxl and is turned into an empty text, as csv has it;
    // otherwise the two could not be compared.
    const std::vector<std::string> book = plat::test::RunPythonScript(
        root.Path(),
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "rows=[['' if c.value is None else str(c.value) for c in r] for r in ws.iter_rows()]\n"
        "print(len(rows)); print('|'.join(rows[0])); print('|'.join(rows[1])); print('|'.join(rows[-1]))\n",
        {answer.file});
    ASSERT_EQ(4u, book.size());
    EXPECT_EQ(csv, book);
    // gnumeric reads the same workbook.
    QProcess convert;
    convert.start("ssconvert", {QString::fromStdString(answer.file), QString::fromStdString(dir + "again.csv")});
    // False also when ssconvert cannot be started, so a machine without it fails here and not on
    // the comparison.
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(0, convert.exitCode()) << convert.readAllStandardError().toStdString();
    const std::vector<std::string> again = plat::test::RunPythonScript(root.Path(), kReadCsv, {dir + "again.csv"});
    EXPECT_EQ(csv, again);
    EXPECT_NE(std::string::npos, header.find(g->Cells(0, 0)));

    // Row frames ("整列框線"): a frame round every cell. Screenshot: build/tests/board-row-frames.png.
    form->PickFieldCue(5);
    EXPECT_TRUE(g->showGrid());
    EXPECT_TRUE(
        grid.frame->grab().save(QString::fromStdString((boardgrid::TestsFolder() / "board-row-frames.png").string())));
}

// Goes through the ways a save can end without a new file: the question refused, the dialog
// cancelled, and a target that cannot be replaced.
TEST_F(BoardExport, OverTheLimitTheQuestionsCancelSavesNothingAndAFailedWriteKeepsTheOldFile)
{
    ASSERT_NO_FATAL_FAILURE(ShowIndustry());
    const std::string dir = root.Path() + "out/";
    std::filesystem::create_directories(dir);
    // 301 items are over 100, so the form asks before it saves.
    form->MaxRegSymCount = 100;
    answer.file = dir + "page.csv";
    // Answers the next box alone; the second click below gets the recorder's usual answer, which
    // lets the save go on.
    boxes.AnswerNext({IDCANCEL});
    form->MISaveClick();
    // The question comes before the dialog, so a refusal never asks for a file name.
    EXPECT_EQ(0, answer.shown);
    EXPECT_FALSE(std::filesystem::exists(answer.file));
    ASSERT_TRUE(boxes.Saw("因商品筆數超過100筆,將只轉目前頁面資料！"));
    EXPECT_EQ("報價轉檔", boxes.Last().caption);

    // OK saves the page shown only.
    form->MISaveClick();
    const std::vector<std::string> csv = plat::test::RunPythonScript(root.Path(), kReadCsv, {answer.file});
    ASSERT_EQ(4u, csv.size());
    // The count includes the header row, as the grid's own does. The unlisted code stands behind
    // 150 others, so it takes no row from this page.
    EXPECT_EQ(std::to_string(form->AdvColumnGrid1->RowCount()), csv[0]);

    // A cancelled dialog writes nothing; a file that cannot be replaced stays whole.
    answer.cancel = true;
    // The save before has just made this file; it has to go first, or its presence would say
    // nothing about the cancelled one.
    std::filesystem::remove(answer.file);
    form->MISaveClick();
    EXPECT_FALSE(std::filesystem::exists(answer.file));
    answer.cancel = false;
    // Above the 301 items, so the question does not come up again and the writing itself is
    // tested.
    form->MaxRegSymCount = 500;
    const std::string locked = dir + "locked/";
    std::filesystem::create_directories(locked);
    std::ofstream(locked + "old.csv") << "old";
    // The folder loses its write permission but the old file keeps its own. Opening the file in
    // place would therefore work and wipe it, so the test tells that from writing a new file and
    // swapping it in.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    answer.file = locked + "old.csv";
    boxes.Clear();
    form->MISaveClick();
    // Given back before the checks, so that the temporary folder can be removed whatever they
    // find.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    // Root is not held back by the folder's permissions, so these two checks make sense for other
    // users alone.
    if (::geteuid() != 0) {
        EXPECT_EQ("old", root.Read("out/locked/old.csv"));
        EXPECT_TRUE(boxes.Saw("無法寫入"));
    }
    // A target that is a folder cannot be replaced by a file, even for root.
    std::filesystem::create_directories(dir + "folder.csv/inside");
    answer.file = dir + "folder.csv";
    // Cleared so that the success box of an earlier save cannot be taken for one of this save.
    boxes.Clear();
    form->MISaveClick();
    EXPECT_TRUE(std::filesystem::is_directory(dir + "folder.csv/inside"));
    EXPECT_TRUE(boxes.Saw("無法寫入"));
    EXPECT_FALSE(boxes.Saw("轉檔成功！"));
}

namespace {

// These three are globals because the DDE and account functions are plain pointers, whose lambdas
// cannot capture the test's locals.
bool g_ddeRunning = false;
std::string g_ddeName;
records::TQuoteLoginRecord g_login{};

} // namespace

// Takes DDE from no account texts, through a refused name, to a running service, and then checks
// the link formulas in the function, the workbook and a dragged cell. The stages share g_login and
// g_ddeRunning, so they cannot be reordered.
TEST_F(BoardExport, TheDdeNameTheLinkFormulasTheLinkWorkbookAndTheDraggedTexts)
{
    ASSERT_NO_FATAL_FAILURE(ShowIndustry());
    auto openAcct = pricelink::OpenAcctInfo;
    auto closeAcct = pricelink::CloseAcctInfo;
    auto accountInfo = pricelink::QuoteAccountInfo;
    pricelink::OpenAcctInfo = [](HWND) {};
    pricelink::CloseAcctInfo = [](HWND) {};
    pricelink::QuoteAccountInfo = []() -> records::TQuoteLoginRecord* { return &g_login; };
    // A global keeps its texts when the test is repeated, and the first stage needs both of them
    // empty.
    std::memset(&g_login, 0, sizeof g_login);
    g_ddeRunning = false;
    form->IsDDEStart = [] { return g_ddeRunning; };
    // Records the name and raises the flag that IsDDEStart reports, so the form sees the service
    // running the next time it asks.
    form->SetupDDE = [](const char* name, std::int32_t) {
        g_ddeName = name;
        g_ddeRunning = true;
        return true;
    };
    form->StopDDE = [] { g_ddeRunning = false; };

    // Without account texts DDE stays off, and the link sheet says so.
    auto probe = TFormCateData::WorkbookHandlerProbe();
    auto opener = TFormCateData::WorkbookOpener();
    std::vector<std::string> opened;
    TFormCateData::WorkbookHandlerProbe() = [] { return true; };
    TFormCateData::WorkbookOpener() = [&](const std::string& file) {
        opened.push_back(file);
        return true;
    };
    form->MIExcelClick();
    EXPECT_TRUE(boxes.Saw("無法啟動 DDE"));
    EXPECT_EQ(0, answer.shown);
    EXPECT_FALSE(g_ddeRunning);

    // The two texts upper-cased; a name that is not letters and digits keeps DDE off.
    std::strcpy(g_login.Software, "abc");
    // The bar separates service and field in a link formula, so a name that contains one would
    // split in the wrong place.
    std::strcpy(g_login.Company, "1|2");
    form->MIDDEClick(nullptr);
    EXPECT_STREQ("", form->DdeName);
    EXPECT_FALSE(g_ddeRunning);
    std::strcpy(g_login.Company, "123");
    form->MIDDEClick(nullptr);
    // "abc" and "123" are joined and upper-cased, and the service is started under that very name.
    EXPECT_STREQ("ABC123", form->DdeName);
    EXPECT_TRUE(g_ddeRunning);
    EXPECT_EQ("ABC123", g_ddeName);
    // The colour marks a running service, while the caption names what the next click will do,
    // here to stop it.
    EXPECT_EQ(clMaroon, form->DdeSelectionColor);
    EXPECT_EQ("停止DDE", form->MIDDE.Caption);
    form->MIDDEClick(nullptr);
    EXPECT_FALSE(g_ddeRunning) << "the item stops a running service";
    EXPECT_EQ(clNone, form->DdeSelectionColor);
    EXPECT_EQ("啟動DDE", form->MIDDE.Caption);

    // The name, a bar, the field, then exchange, sub-exchange and code in quotes: 1, 4 and "2330"
    // give '1_4_2330'. A quote inside the code would end that text early, so such a code gives no
    // formula at all.
    EXPECT_EQ("=ABC123|LAST!'1_4_2330'", boardexport::DdeFormula("ABC123", "LAST", 1, 4, "2330"));
    EXPECT_EQ("", boardexport::DdeFormula("ABC123", "LAST", 1, 4, "23'0")) << "a refused code writes no formula";
    EXPECT_EQ("", boardexport::DdeFormula("", "LAST", 1, 4, "2330"));

    // The link workbook: the headers, then one formula per listed symbol and defined column.
    answer.file = root.Path() + "links";
    // The filter is still 1, which means csv in a plain save, but a link sheet gets .xlsx. DDE was
    // stopped above, and this click has to start it again, as formulas need the service's name.
    form->MIExcelClick();
    ASSERT_EQ(1, answer.shown);
    ASSERT_EQ(std::vector<std::string>{root.Path() + "links.xlsx"}, opened);
    EXPECT_TRUE(g_ddeRunning);
    TAdvColumnGrid* g = form->AdvColumnGrid1;
    const std::vector<std::string> book = plat::test::RunPythonScript(
        root.Path(),
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "rows=[['' if c.value is None else str(c.value) for c in r] for r in ws.iter_rows()]\n"
        "print(len(rows)); print('|'.join(rows[0])); print('|'.join(rows[1])); print('|'.join(rows[-1]))\n",
        {root.Path() + "links.xlsx"});
    ASSERT_EQ(4u, book.size());
    EXPECT_EQ("301", book[0]);
    std::string headers, first, last;
    // The expected rows are built from the grid's own columns. A column with field LAST gives
    // "=ABC123|LAST!'1_1_2001'" in the first row, and a column without a definition gives an empty
    // cell.
    for (int c = 0; c < g->ColCount(); ++c) {
        headers += (c ? "|" : "") + g->Cells(c, 0);
        const auto* column = static_cast<const TBoardColumn*>(g->Objects(c, 0));
        const std::string key = column ? column->FieldKey : "";
        first += (c ? "|" : "") + (column ? "=ABC123|" + key + "!'1_1_2001'" : std::string());
        last += (c ? "|" : "") + (column ? "=ABC123|" + key + "!'1_1_2300'" : std::string());
    }
    EXPECT_EQ(headers, book[1]);
    EXPECT_EQ(first, book[2]) << "the formula cells read back byte for byte";
    EXPECT_EQ(last, book[3]);

    // A dragged cell hands over its link; the header row its own text.
    std::string text;
    // The second argument is the row and the last one the column: row 1 is symbol 2001, and row 0
    // is the header.
    form->AdvColumnGrid1ChangeTextWhenDrop(g, 1, text, 1);
    const auto* lastColumn = static_cast<const TBoardColumn*>(g->Objects(1, 0));
    ASSERT_NE(nullptr, lastColumn);
    EXPECT_EQ("=ABC123|" + std::string(lastColumn->FieldKey) + "!'1_1_2001'", text);
    form->AdvColumnGrid1ChangeTextWhenDrop(g, 0, text, 1);
    EXPECT_EQ(g->Cells(1, 0), text);

    // No program for workbooks: the box before any dialog.
    TFormCateData::WorkbookHandlerProbe() = [] { return false; };
    boxes.Clear();
    form->MIExcelClick();
    EXPECT_TRUE(boxes.Saw("未安裝 Excel , 無法轉檔"));
    EXPECT_EQ("無法轉存", boxes.Last().caption);
    // Still 1 from the link workbook above, so this click ended before the dialog.
    EXPECT_EQ(1, answer.shown);

    // The hooks and bindings reach beyond this test, so each gets back what it held at the start;
    // the form's own three DDE pointers are simply emptied.
    TFormCateData::WorkbookHandlerProbe() = probe;
    TFormCateData::WorkbookOpener() = opener;
    form->IsDDEStart = nullptr;
    form->SetupDDE = nullptr;
    form->StopDDE = nullptr;
    pricelink::OpenAcctInfo = openAcct;
    pricelink::CloseAcctInfo = closeAcct;
    pricelink::QuoteAccountInfo = accountInfo;
}

} // namespace formcatedataexport_test
