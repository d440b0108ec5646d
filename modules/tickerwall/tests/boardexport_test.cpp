// The export writers of the quote board: a grid's cells as CSV (Python's csv reads them), as a
// workbook (openpyxl and gnumeric's ssconvert read it), as a web page and a document
// (html.parser reads both), every text kept as it stands; the link formulas and the workbook's
// formula cells read back byte for byte; a failed write leaves the previous file whole.
#include "modules/tickerwall/boardexport.h"

#include "platform/ui/advstringgrid.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace boardexport_test {

namespace {

// Prints the rows in the layout that Joined builds on the C++ side; the two must change together
// or every comparison fails.
constexpr const char* kDump = "for r in rows: print('|'.join(r))\n";

// Cells are separated by '|' and rows end with a newline. The separator is not escaped, so test
// cells should not contain it.
std::string Joined(const boardexport::TTexts& rows)
{
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            out += (c ? "|" : "") + row[c];
        out += "\n";
    }
    return out;
}

// The reader fragment must leave its result in a variable named rows, as lists of strings. sys is
// imported ahead of it because the readers take the file name from sys.argv.
std::string Script(const std::string& reader)
{
    return "import sys\n" + reader + kDump;
}

// Debian's python3 first: the readers (openpyxl) are Debian's packages.
struct DebianPythonFirst {
    // Initialised before the constructor body runs, so it holds the PATH from before the change. A
    // PATH that was not set comes back as an empty one.
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    DebianPythonFirst() { setenv("PATH", ("/usr/bin:" + saved).c_str(), 1); }
    ~DebianPythonFirst() { setenv("PATH", saved.c_str(), 1); }
};

} // namespace

// Fills a grid, takes its texts once and writes them in four formats; an independent reader then
// has to give back the same cells for each format.
TEST(BoardExportWriters, EachFileKindReadsBackWithTheGridsCells)
{
    DebianPythonFirst python;
    plat::test::TempAppRoot root;
    TAdvStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    // The cells cover what each format could spoil: Chinese text and symbols, a comma with quotes
    // for CSV, tags and a ready-made entity for HTML, number-like texts, and an empty first cell
    // that must not shift its row.
    const boardexport::TTexts cells = {
        {"商品", "成交", "漲跌"}, {"台積電", "605", "▲5"}, {"a,b \"q\"", "<b>&amp;</b>", "▼0.5"}, {"", "--", "x"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetCells(c, r, cells[std::size_t(r)][std::size_t(c)]);
    const boardexport::TTexts texts = boardexport::GridTexts(grid);
    // An assertion and not an expectation, since every later comparison assumes that the grid
    // handed back these cells.
    ASSERT_EQ(cells, texts);
    const std::string expected = Joined(cells);
    // File names are appended directly, so the path has to end with a separator.
    const std::string dir = root.Path();

    ASSERT_TRUE(boardexport::WriteFile(dir + "b.csv", boardexport::Csv, texts));
    // utf-8-sig drops a byte order mark, which would otherwise stick to the first cell, and
    // newline='' leaves line ends inside quotes to the csv module.
    EXPECT_EQ(expected,
              plat::test::RunPythonText(dir,
                                        Script("import csv\nrows=list(csv.reader(open(sys.argv[1],"
                                               "encoding='utf-8-sig',newline='')))\n"),
                                        {dir + "b.csv"}));
    // Text counts only between a cell's start and end tag, so white space around the tags is
    // ignored. It is appended because the parser may deliver one cell in several pieces, and the
    // parser itself resolves the entities.
    const std::string html = "import html.parser\n"
                             "class P(html.parser.HTMLParser):\n"
                             "  def __init__(s): super().__init__(); s.rows=[]; s.cell=None\n"
                             "  def handle_starttag(s,t,a):\n"
                             "    if t=='tr': s.rows.append([])\n"
                             "    if t in('td','th'): s.cell=''\n"
                             "  def handle_endtag(s,t):\n"
                             "    if t in('td','th'): s.rows[-1].append(s.cell); s.cell=None\n"
                             "  def handle_data(s,d):\n"
                             "    if s.cell is not None: s.cell+=d\n"
                             "p=P(); p.feed(open(sys.argv[1],encoding='utf-8').read()); rows=p.rows\n";
    // The web page and the document go through the same reader, so both must hold their cells in
    // table rows.
    for (auto [name, kind] : {std::pair{"b.htm", boardexport::WebPage}, std::pair{"b.doc", boardexport::Document}}) {
        ASSERT_TRUE(boardexport::WriteFile(dir + name, kind, texts));
        EXPECT_EQ(expected, plat::test::RunPythonText(dir, Script(html), {dir + name})) << name;
    }
    ASSERT_TRUE(boardexport::WriteFile(dir + "b.xlsx", boardexport::Workbook, texts));
    // openpyxl returns None for an empty cell and may return numbers, so both are brought back to
    // text before joining.
    const std::string openpyxl =
        "import openpyxl\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "rows=[['' if c.value is None else str(c.value) for c in r] for r in ws.iter_rows()]\n";
    EXPECT_EQ(expected, plat::test::RunPythonText(dir, Script(openpyxl), {dir + "b.xlsx"}));
    QProcess convert;
    // A second reader for the same workbook: gnumeric converts it to CSV, which is then read like
    // the first file.
    convert.start("ssconvert", {QString::fromStdString(dir + "b.xlsx"), QString::fromStdString(dir + "again.csv")});
    // Also false when the program cannot be started, so a missing ssconvert fails the test here.
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(0, convert.exitCode()) << convert.readAllStandardError().toStdString();
    EXPECT_EQ(expected,
              plat::test::RunPythonText(dir,
                                        Script("import csv\nrows=list(csv.reader(open(sys.argv[1],"
                                               "encoding='utf-8-sig',newline='')))\n"),
                                        {dir + "again.csv"}));
}

// Checks the formula text first, with its refusals, then whether a workbook stores such texts as
// real formulas.
TEST(BoardExportWriters, LinkFormulasAndTheLinkWorkbooksFormulaCells)
{
    // The two numbers and the code are joined by underscores inside the quoted item: 1, 4 and 2330
    // give '1_4_2330'.
    EXPECT_EQ("=ABC123|LAST!'1_4_2330'", boardexport::DdeFormula("ABC123", "LAST", 1, 4, "2330"));
    EXPECT_EQ("=X1|BID!'2_3_TXO20000C6'", boardexport::DdeFormula("X1", "BID", 2, 3, "TXO20000C6"));
    // What could end the quoted item or the topic writes no formula.
    for (const char* code : {"23'0", "2330|X", "a b", "", "123456789012345678901"})
        EXPECT_EQ("", boardexport::DdeFormula("ABC123", "LAST", 1, 4, code)) << code;
    // The service name and the field name are checked as well as the code: a hyphen, an empty name
    // and an exclamation mark are each refused.
    EXPECT_EQ("", boardexport::DdeFormula("ABC-123", "LAST", 1, 4, "2330"));
    EXPECT_EQ("", boardexport::DdeFormula("", "LAST", 1, 4, "2330"));
    EXPECT_EQ("", boardexport::DdeFormula("ABC123", "LA!ST", 1, 4, "2330"));

    DebianPythonFirst python;
    plat::test::TempAppRoot root;
    const boardexport::TTexts rows = {{"=NAME", "成交"},
                                      {boardexport::DdeFormula("ABC123", "NAME", 1, 1, "2330"),
                                       boardexport::DdeFormula("ABC123", "LAST", 1, 1, "2330")}};
    // With 1 as the last argument the first row stays text, even though "=NAME" begins like a
    // formula.
    ASSERT_TRUE(boardexport::WriteWorkbook(root.Path() + "links.xlsx", rows, 1));
    // openpyxl returns the formula's text here, not a computed value, so the comparison is byte
    // for byte. The data types tell the two rows apart: 's' is a string and 'f' a formula.
    EXPECT_EQ("=NAME|成交\n=ABC123|NAME!'1_1_2330'|=ABC123|LAST!'1_1_2330'\n",
              plat::test::RunPythonText(root.Path(),
                                        "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                        "print('|'.join(str(c.value) for c in ws[1]))\n"
                                        "print('|'.join(str(c.value) for c in ws[2]))\n"
                                        "assert ws['A1'].data_type=='s' and ws['A2'].data_type=='f'\n",
                                        {root.Path() + "links.xlsx"}))
        << "the header row stays text, the link rows are formulas";
}

// Covers a write that cannot succeed, then one that replaces an existing file, and at the end
// counts what both left in the folder.
TEST(BoardExportWriters, AFailedWriteLeavesThePreviousFile)
{
    plat::test::TempAppRoot root;
    const std::string dir = root.Path();
    const boardexport::TTexts rows = {{"a"}, {"b"}};
    // A folder where the file should go cannot be replaced by a file.
    std::filesystem::create_directories(dir + "taken.csv/inside");
    // Every format has to report the failure, not just the first one.
    for (auto kind : {boardexport::Csv, boardexport::Workbook, boardexport::Document, boardexport::WebPage})
        EXPECT_FALSE(boardexport::WriteFile(dir + "taken.csv", kind, rows));
    // The inner folder is the witness that no attempt cleared the target before failing.
    EXPECT_TRUE(std::filesystem::is_directory(dir + "taken.csv/inside"));
    // A file that exists is replaced whole, and nothing is left beside it.
    std::ofstream(dir + "old.xlsx") << "old";
    ASSERT_TRUE(boardexport::WriteFile(dir + "old.xlsx", boardexport::Workbook, rows));
    // Only the replacement is checked here; whether the workbook can be read is the first test's
    // task.
    EXPECT_NE("old", root.Read("old.xlsx"));
    int files = 0;
    // taken.csv is a folder and is not counted, so old.xlsx must be the only regular file; a
    // temporary file left by any of the writes would raise the count.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files += entry.is_regular_file();
    EXPECT_EQ(1, files);
    // An empty path must be reported as a failure too.
    EXPECT_FALSE(boardexport::WriteFile("", boardexport::Csv, rows));
}

} // namespace boardexport_test
