/*
 * Tests the workbook reader and writer by comparing them with what other programs read from or
 * wrote to the same files. Workbooks come from Python scripts using openpyxl or xlwt, from XML
 * parts zipped by hand, and from fixtures stored beside the source. Many reading tests flatten a
 * sheet with Dump into "row,col=text" lines and compare these with the other reader's output or a
 * fixed text. Damaged or oversized files have to give a particular TReadResult, and several checks
 * also require the sheet to be left without cells. Some .xls files are read in a forked child, so
 * that a crash is noticed and peak memory can be measured.
 */
#include "platform/net/spreadsheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace spreadsheet_test {

namespace fs = std::filesystem;

namespace {

// Debian's Python, which holds the python3-openpyxl, -xlwt and -xlrd modules, ahead of any
// other on the path.
std::string PythonProgram()
{
    // Without an executable at the fixed path the bare name is returned, which the shell then
    // looks up on the path.
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// Whether Debian's Python has the module (python3-openpyxl, -xlwt, -xlrd); the tests that need
// one at run time skip without it.
bool PythonHas(const std::string& module)
{
    // The name goes into the import statement as it is, so "xlwt,xlrd" asks for both modules and
    // succeeds only if both load. A missing interpreter gives a non-zero status too, and so also
    // counts as not having the module.
    return std::system((PythonProgram() + " -c 'import " + module + "' >/dev/null 2>&1").c_str()) == 0;
}

// Gives each test a new folder, so tests can reuse file names such as h.xlsx or w.xlsx without
// seeing each other's files.
class SpreadsheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/plat-sheet-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs a Python script with the folder as its argument and returns what it printed.
    std::string Python(const std::string& script)
    {
        const std::string path = dir_ + "/script.py";
        // The temporary stream is closed at the end of this statement, so the script is completely
        // written before Python starts.
        std::ofstream(path) << script;
        std::string out;
        // Error output is joined to normal output, so a script that fails returns its traceback.
        // The comparison in the calling test then fails and shows the reason.
        if (FILE* pipe = popen((PythonProgram() + " '" + path + "' '" + dir_ + "' 2>&1").c_str(), "r")) {
            char buffer[512];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
                out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }

    // "row,col=text" lines of every cell the reader kept, in row and column order.
    static std::string Dump(const spreadsheet::TSheet& sheet)
    {
        // Rows and columns count from 1. Cells with an empty text are left out, so a cell without
        // text and a cell that does not exist look the same here; tests that care check Rows, Cols
        // or CellCount as well.
        std::string out;
        for (int r = 1; r <= sheet.Rows; ++r)
            for (int c = 1; c <= sheet.Cols; ++c)
                if (!sheet.Text(r, c).empty())
                    out += std::to_string(r) + "," + std::to_string(c) + "=" + sheet.Text(r, c) + "\n";
        return out;
    }

    // Path of the temporary folder without a slash at the end; callers add "/name".
    std::string dir_;
};

// The workbooks other tools wrote (openpyxl, LibreOffice) and the texts their own readers read,
// beside this source (made by make_workbooks.py there); __FILE__ is absolute, or relative to the
// build folder, the parent of the test program's folder.
fs::path Fixtures()
{
    fs::path source(__FILE__);
    // For a program /b/tests/t and a source path ../p/x.cpp, two parent steps give /b and the
    // result is /b/../p/x.cpp. The current folder plays no part, so the tests can be started from
    // anywhere.
    if (source.is_relative())
        source = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / source;
    return source.parent_path() / "fixtures" / "spreadsheet";
}

std::string FileText(const fs::path& path)
{
    // A file that cannot be opened gives an empty text and no error, so callers have to check the
    // content before relying on it. Binary mode keeps each byte as it is in the file.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The cells as Python prints them: numbers by "%.15g", as Excel's value reads them.
const char* const PyText = "def text(v):\n"
                           "  if isinstance(v, bool): return 'True' if v else 'False'\n"
                           "  if isinstance(v, (int, float)): return '%.15g' % v\n"
                           "  return str(v)\n";

TEST_F(SpreadsheetTest, ReadsTheTextsOpenpyxlReadsFromTheNamedSheetOrTheFirst)
{
    if (!PythonHas("openpyxl"))
        GTEST_SKIP() << "Python has no openpyxl";
    // The script saves the workbook, loads it again and prints its cells in the format of Dump, so
    // openpyxl's own reading is the expected value. The wanted sheet is the second one, which
    // shows that it is found by name and not by position.
    const std::string written =
        Python(std::string("import openpyxl,sys\n") + PyText +
               "wb=openpyxl.Workbook()\n"
               "ws=wb.active; ws.title='Other'; ws['A1']='first sheet'\n"
               "b=wb.create_sheet('Palvenor Bulk Ticket')\n"
               "rows=[['分公司別','帳號','股票代碼','盤別','方式','買賣別','數量','價格','批次匣'],\n"
               "      ['9A95','0012345',2330,'普通','現股','買',1000,'漲停','a'],\n"
               "      [None,None,None,None,None,None,None,None,None],\n"
               "      ['9A95','0012345','2317','零股',1,'賣',12.5,0.1+0.2,True]]\n"
               "for r in rows: b.append(r)\n"
               "b['K7']=-1234567.891\n"
               "wb.save(sys.argv[1]+'/t.xlsx')\n"
               "r=openpyxl.load_workbook(sys.argv[1]+'/t.xlsx',data_only=True)['Palvenor Bulk Ticket']\n"
               "for row in r.iter_rows():\n"
               "  for c in row:\n"
               "    if c.value is not None and text(c.value)!='':\n"
               "      print('%d,%d=%s' % (c.row,c.column,text(c.value)))\n");
    spreadsheet::TSheet sheet;
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/t.xlsx", "Palvenor Bulk Ticket", &sheet));
    EXPECT_EQ(written, Dump(sheet));
    EXPECT_EQ("Palvenor Bulk Ticket", sheet.Name);
    // The table fills rows 1 to 4, its third row being empty but still counted. K7 alone extends
    // the used range to row 7 and column 11.
    EXPECT_EQ(7, sheet.Rows);
    EXPECT_EQ(11, sheet.Cols);
    EXPECT_EQ("2330", sheet.Text(2, 3));
    EXPECT_EQ("12.5", sheet.Text(4, 7));
    // The stored sum is 0.30000000000000004; with 15 significant digits it reads 0.3.
    EXPECT_EQ("0.3", sheet.Text(4, 8));
    EXPECT_EQ("True", sheet.Text(4, 9));

    // No sheet of that name: the first one.
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/t.xlsx", "Missing", &sheet));
    // The same TSheet was filled with seven rows before. A row count of 1 shows that a new read
    // replaces the old content and does not add to it.
    EXPECT_EQ("Other", sheet.Name);
    EXPECT_EQ("first sheet", sheet.Text(1, 1));
    EXPECT_EQ(1, sheet.Rows);
}

TEST_F(SpreadsheetTest, ReadsTheTextsXlrdReadsFromAnXlsWorkbook)
{
    if (!PythonHas("xlwt,xlrd"))
        GTEST_SKIP() << "Python has no xlwt,xlrd";
    // xlwt and xlrd count rows and columns from 0 while TSheet counts from 1, so the script adds 1
    // to both when it prints.
    const std::string written =
        Python(std::string("import xlwt,xlrd,sys\n") + PyText +
               "wb=xlwt.Workbook(encoding='utf-8')\n"
               "o=wb.add_sheet('Other'); o.write(0,0,'first')\n"
               "s=wb.add_sheet('Palvenor Bulk Ticket')\n"
               "rows=[['分公司別','帳號','股票代碼'],['9A95','0012345',2330],[],['9A95','0076543',12.5]]\n"
               "for i,r in enumerate(rows):\n"
               "  for j,v in enumerate(r): s.write(i,j,v)\n"
               "s.write(5,9,'定盤價')\n"
               "wb.save(sys.argv[1]+'/t.xls')\n"
               "r=xlrd.open_workbook(sys.argv[1]+'/t.xls').sheet_by_name('Palvenor Bulk Ticket')\n"
               "for i in range(r.nrows):\n"
               "  for j in range(r.ncols):\n"
               "    v=r.cell_value(i,j)\n"
               "    if v!='': print('%d,%d=%s' % (i+1,j+1,text(v)))\n");
    spreadsheet::TSheet sheet;
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/t.xls", "Palvenor Bulk Ticket", &sheet));
    EXPECT_EQ(written, Dump(sheet));
    EXPECT_EQ("2330", sheet.Text(2, 3));
    // The write to (5,9) is row 6, column 10 here, and that single cell sets both ends of the used
    // range.
    EXPECT_EQ(6, sheet.Rows);
    EXPECT_EQ(10, sheet.Cols);
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/t.xls", "", &sheet));
    EXPECT_EQ("first", sheet.Text(1, 1));
}

// The parts of an .xlsx written by hand, for what openpyxl does not write: rich-text runs with a
// phonetic reading, inline strings, formulas' cached values, errors and rows without numbers.
std::string HandWorkbook(const std::string& sheetXml, const std::string& sharedXml, const std::string& extra = "",
                         const std::string& workbookPr = "")
{
    // Returns a Python script, not a workbook; running it through Python() writes h.xlsx. The
    // sheet's target is an absolute path with ".." in it and the shared strings' target is
    // relative, so the reader has to resolve both forms. The styles relation is always listed, but
    // its part exists only if extra writes one. extra is Python code and runs before the archive
    // is closed. The larger parts sit in Python string literals, so a backslash meant for the XML
    // is doubled for Python and again for C++.
    return "import zipfile,sys\n"
           "z=zipfile.ZipFile(sys.argv[1]+'/h.xlsx','w',zipfile.ZIP_DEFLATED)\n"
           "z.writestr('[Content_Types].xml','<Types "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>')\n"
           "z.writestr('xl/workbook.xml','<workbook "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
        workbookPr +
        "<sheets>"
        "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
        "z.writestr('xl/_rels/workbook.xml.rels','<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"/xl/worksheets/../worksheets/s.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId3\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "</Relationships>')\n"
        "z.writestr('xl/sharedStrings.xml','''" +
        sharedXml +
        "''')\n"
        "z.writestr('xl/worksheets/s.xml','''" +
        sheetXml + "''')\n" + extra + "z.close()\n";
}

// Two entries, so 0 and 1 are the valid indexes. Entry 1 joins its two runs to "漲停 ", keeping the
// last space because of xml:space, while the phonetic text in rPh must not appear.
const char* const SharedStrings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                  "<si><t>plain</t></si>"
                                  "<si><r><t>漲</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">停 </t></r>"
                                  "<rPh sb=\"0\" eb=\"1\"><t>ㄓㄤˇ</t></rPh></si></sst>";

TEST_F(SpreadsheetTest, JoinsRunsReadsInlineStringsAndCachedFormulaValues)
{
    // The second row and its cells carry no references, so their places follow from order: the row
    // after 1 is 2, and its cells take columns 1 to 6. In row 1 the references jump from A1 to C1,
    // leaving column 2 empty.
    const std::string sheetXml =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>in</t></is></c></row>"
        "<row><c t=\"s\"><v>0</v></c><c><f>1+1</f><v>2</v></c><c t=\"str\"><f>A1</f><v>txt</v></c>"
        "<c t=\"b\"><v>0</v></c><c t=\"e\"><v>#N/A</v></c><c><v>1.5E-3</v></c></row>"
        "<row r=\"4\"><c r=\"B4\"/></row>"
        "</sheetData></worksheet>";
    ASSERT_EQ("", Python(HandWorkbook(sheetXml, SharedStrings)));
    spreadsheet::TSheet sheet;
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet));
    // A1 keeps the space before its line end. The Boolean 0 reads False, the error cell gives its
    // own text, and 1.5E-3 is written out as 0.0015.
    EXPECT_EQ("1,1=漲停 \n1,3=in\n2,1=plain\n2,2=2\n2,3=txt\n2,4=False\n2,5=#N/A\n2,6=0.0015\n", Dump(sheet));
    // The empty cell of row 4 holds no value: the used range ends at row 2.
    EXPECT_EQ(2, sheet.Rows);
    // The six cells of the second row set the width; the first row reaches only column 3.
    EXPECT_EQ(6, sheet.Cols);
}

TEST_F(SpreadsheetTest, EmptyCachedValuesReadEmptyAndDateFormatsReadAsDates)
{
    // Styles: 0 general, 1 a built-in date (14), 2 a built-in time (21), 3 a workbook's own
    // date and time format, 4 a format whose letters are all quoted or escaped, 5 an elapsed
    // time in hours and minutes, 6 the Taiwanese era date.
    const std::string styles =
        "z.writestr('xl/styles.xml','''<styleSheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"4\">"
        "<numFmt numFmtId=\"164\" formatCode=\"yyyy/mm/dd\\\\ hh:mm\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"&quot;day&quot;\\\\d0.00\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"[Red][h]:mm\"/>"
        "<numFmt numFmtId=\"167\" formatCode=\"[$-404]e/m/d\"/></numFmts>"
        "<cellXfs count=\"7\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"21\"/>"
        "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/>"
        "</cellXfs></styleSheet>''')\n";
    // Row 1 holds formulas and a shared-text cell whose values are present but empty, with D1 as
    // the one that has a value. Row 2 pairs numbers with the styles above. J2 names style 9
    // although only 0 to 6 exist, and K2 and L2 hold ISO date texts in place of day numbers.
    const std::string sheetXml =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
        "<c r=\"A1\"><f>1+2</f><v></v></c><c r=\"B1\" t=\"str\"><f>A1</f><v/></c>"
        "<c r=\"C1\" t=\"b\"><f>TRUE()</f><v></v></c><c r=\"D1\"><f>1+2</f><v>3</v></c>"
        "<c r=\"E1\" t=\"s\"><v></v></c></row><row r=\"2\">"
        "<c r=\"A2\" s=\"1\"><v>45296</v></c><c r=\"B2\" s=\"2\"><v>0.5729166666666666</v></c>"
        "<c r=\"C2\" s=\"3\"><v>45296.75</v></c><c r=\"D2\" s=\"4\"><v>45296</v></c>"
        "<c r=\"E2\" s=\"5\"><v>0.25</v></c><c r=\"F2\" s=\"6\"><v>45296</v></c><c r=\"G2\" s=\"1\"><v>60</v></c>"
        "<c r=\"H2\" s=\"1\"><v>1</v></c><c r=\"I2\" s=\"1\"><v>-1</v></c><c r=\"J2\" s=\"9\"><v>7</v></c>"
        "<c r=\"K2\" t=\"d\" s=\"1\"><v>2024-01-05T00:00:00Z</v></c><c r=\"L2\" t=\"d\"><v>2024-01-05T13:45:00</v></c>"
        "</row></sheetData></worksheet>";
    ASSERT_EQ("", Python(HandWorkbook(sheetXml, SharedStrings, styles)));
    spreadsheet::TSheet sheet;
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet));
    // Day 45296 is 2024-01-05; the fraction .75 is 18 hours and 0.5729166666666666 is 13:45. Day
    // 60 gives 1900-02-29, a day that Excel counts though the calendar has none. The quoted format
    // in D2, the negative number in I2 and the unknown style in J2 leave plain numbers.
    EXPECT_EQ("1,4=3\n2,1=2024-01-05\n2,2=13:45:00\n2,3=2024-01-05 18:00:00\n2,4=45296\n2,5=06:00:00\n"
              "2,6=2024-01-05\n2,7=1900-02-29\n2,8=1900-01-01\n2,9=-1\n2,10=7\n2,11=2024-01-05\n"
              "2,12=2024-01-05 13:45:00\n",
              Dump(sheet));

    // Dates counted from 1904.
    ASSERT_EQ("", Python(HandWorkbook(sheetXml, SharedStrings, styles, "<workbookPr date1904=\"1\"/>")));
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet));
    // The 1904 count starts 1,462 days later, so the same 45296 moves from 2024-01-05 to
    // 2028-01-06.
    EXPECT_EQ("2028-01-06", sheet.Text(2, 1));

    // A broken styles part still refuses the file.
    ASSERT_EQ("",
              Python(HandWorkbook(sheetXml, SharedStrings,
                                  "z.writestr('xl/styles.xml','<styleSheet><cellXfs><xf numFmtId=\"14\">')\n")));
    EXPECT_EQ(spreadsheet::TReadResult::Malformed, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet));
    // The sheet still held the cells of the read before, so a count of 0 shows that a refused file
    // also empties its target.
    EXPECT_EQ(0u, sheet.CellCount());
}

TEST_F(SpreadsheetTest, RefusesBrokenAndOversizedWorkbooksWholeWithoutCrashing)
{
    // Head and tail are kept apart so that each case supplies only its rows, and so that the last
    // case can leave out the closing tags.
    const std::string sheetHead =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const std::string sheetTail = "</sheetData></worksheet>";
    struct Case {
        const char* what;
        std::string sheet;
        spreadsheet::TReadResult result;
    };
    // Each of the first four cases is just outside what is allowed: SharedStrings has indexes 0
    // and 1, the last column XFD is number 16384 so XFE is 16385, and the last row is 1048576.
    const Case cases[] = {
        {"shared index past the list", sheetHead + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>2</v></c></row>" + sheetTail,
         spreadsheet::TReadResult::Malformed},
        {"negative shared index", sheetHead + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row>" + sheetTail,
         spreadsheet::TReadResult::Malformed},
        {"column past XFD", sheetHead + "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>" + sheetTail,
         spreadsheet::TReadResult::Malformed},
        {"row past the sheet", sheetHead + "<row r=\"1048577\"><c><v>1</v></c></row>" + sheetTail,
         spreadsheet::TReadResult::Malformed},
        {"number that is none", sheetHead + "<row r=\"1\"><c r=\"A1\"><v>1x</v></c></row>" + sheetTail,
         spreadsheet::TReadResult::Malformed},
        {"unclosed XML", sheetHead + "<row r=\"1\"><c r=\"A1\"><v>1</v>", spreadsheet::TReadResult::Malformed},
    };
    for (const Case& c : cases) {
        ASSERT_EQ("", Python(HandWorkbook(c.sheet, SharedStrings))) << c.what;
        spreadsheet::TSheet sheet;
        // Put in beforehand so that the count of 0 below has something to prove: a refused file
        // must not leave older cells behind.
        sheet.Put(1, 1, "left over");
        EXPECT_EQ(c.result, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet)) << c.what;
        EXPECT_EQ(0u, sheet.CellCount()) << c.what;
    }

    // A part that unpacks past the budget (a zip bomb in small) and more cells than allowed.
    const std::string big = sheetHead +
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c>"
        "<c r=\"C1\"><v>3</v></c></row>" +
        sheetTail;
    // The padding is four million spaces that pack to very little. No relation points to it, so it
    // matters only if the reader unpacks parts it does not need.
    ASSERT_EQ("", Python(HandWorkbook(big, SharedStrings, "z.writestr('xl/pad.xml', ' '*4000000)\n")));
    spreadsheet::TSheet sheet;
    spreadsheet::Limits limits;
    // The sheet holds three cells, one more than this allows.
    limits.maxCells = 2;
    EXPECT_EQ(spreadsheet::TReadResult::TooLarge, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet, limits));
    // Back to the defaults, so that the next refusal can come only from the byte budget and not
    // from the cell limit still set above.
    limits = {};
    // The workbook, relation, shared-text and sheet parts together are longer than 600 bytes, so
    // the budget runs out without the padding being touched.
    limits.maxUnpackedBytes = 600;
    EXPECT_EQ(spreadsheet::TReadResult::TooLarge, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet, limits));
    // The padding is never unpacked: the sheet reads within the normal budget.
    EXPECT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet));

    // Not a workbook at all, a cut archive, a missing file.
    std::ofstream(dir_ + "/text.xlsx") << "分公司別,帳號\n";
    EXPECT_EQ(spreadsheet::TReadResult::NotAWorkbook, spreadsheet::ReadSheet(dir_ + "/text.xlsx", "S", &sheet));
    {
        std::ifstream in(dir_ + "/h.xlsx", std::ios::binary);
        // The extra parentheses round the first iterator are needed: without them this line would
        // declare a function and not a string.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A zip archive keeps its directory at the end, so the first half still begins like an
        // archive but has lost the list of its parts.
        std::ofstream(dir_ + "/cut.xlsx", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        // The length is passed so that exactly these eight bytes are taken. They make the file
        // look like an .xls container, and the zip data after them gives its header no usable
        // structure.
        std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        std::ofstream(dir_ + "/cut.xls", std::ios::binary) << ole << bytes.substr(0, 600);
    }
    // A file that begins like a workbook but breaks off is Malformed, while the plain text above
    // was NotAWorkbook. Callers can tell damage from a wrong kind of file.
    EXPECT_EQ(spreadsheet::TReadResult::Malformed, spreadsheet::ReadSheet(dir_ + "/cut.xlsx", "S", &sheet));
    EXPECT_EQ(spreadsheet::TReadResult::Malformed, spreadsheet::ReadSheet(dir_ + "/cut.xls", "S", &sheet));
    EXPECT_EQ(spreadsheet::TReadResult::NotFound, spreadsheet::ReadSheet(dir_ + "/none.xlsx", "S", &sheet));
}

TEST_F(SpreadsheetTest, ReadsWorkbooksOtherToolsWroteAsTheirOwnReadersDo)
{
    // common.xlsx: openpyxl saves formulas without a computed value; lo.xlsx and common.xls:
    // LibreOffice computed them; common95.xls: Gnumeric's Excel 5/95 (code page 1252, where the
    // Chinese characters became "?"); big5-95.xls: Excel 5/95 with Big5 texts. Every sheet, in the
    // "sheet|row,col=text" lines of the .expected, read by name.
    for (const char* name : {"common.xlsx", "lo.xlsx", "common.xls", "common95.xls", "big5-95.xls"}) {
        const fs::path file = Fixtures() / name;
        const std::string expected = FileText(file.string() + ".expected");
        // Without this, a missing .expected file would give an empty text and no sheet names, and
        // the comparison at the end would pass with nothing read.
        ASSERT_FALSE(expected.empty()) << name;
        std::vector<std::string> sheetNames;
        std::istringstream lines(expected);
        for (std::string line; std::getline(lines, line);) {
            const std::string sheetName = line.substr(0, line.find('|'));
            // Only the previous name is compared, so the lines of one sheet have to stand together
            // in the .expected file. A sheet that came back later would be read twice, and the
            // texts would differ.
            if (sheetNames.empty() || sheetNames.back() != sheetName)
                sheetNames.push_back(sheetName);
        }
        // With at least two sheets in each file, always reading the first one could not pass.
        ASSERT_GE(sheetNames.size(), 2u) << name;
        std::string got;
        for (const std::string& sheetName : sheetNames) {
            spreadsheet::TSheet sheet;
            ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(file.string(), sheetName, &sheet)) << name;
            EXPECT_EQ(sheetName, sheet.Name) << name;
            // Each line gets its sheet's name in front, so "2,3=2330" becomes "name|2,3=2330" as
            // in the .expected file. The sheets are read in the order in which that file lists
            // them.
            std::istringstream cells(Dump(sheet));
            for (std::string line; std::getline(cells, line);)
                got += sheetName + "|" + line + "\n";
        }
        EXPECT_EQ(expected, got) << name;
    }

    // The cases the lines hold, as the batch import sees them.
    spreadsheet::TSheet xlsx, xls;
    ASSERT_EQ(spreadsheet::TReadResult::Ok,
              spreadsheet::ReadSheet((Fixtures() / "common.xlsx").string(), "Palvenor Bulk Ticket", &xlsx));
    ASSERT_EQ(spreadsheet::TReadResult::Ok,
              spreadsheet::ReadSheet((Fixtures() / "common.xls").string(), "Palvenor Bulk Ticket", &xls));
    // Both formats have to give the same texts for the cells with plain values, so one list of
    // checks serves the .xlsx and the .xls.
    for (const spreadsheet::TSheet* s : {&xlsx, &xls}) {
        EXPECT_EQ(5, s->Rows);
        EXPECT_EQ("2330", s->Text(2, 3));
        EXPECT_EQ("", s->Text(3, 1)); // the empty row
        EXPECT_EQ("", s->Text(2, 10)); // the empty column
        EXPECT_EQ("0.3", s->Text(4, 8));
        EXPECT_EQ("True", s->Text(4, 9));
        EXPECT_EQ("False", s->Text(5, 2));
        // The number has more than 15 significant digits, so it is rounded and shown with an
        // exponent.
        EXPECT_EQ("1.23456789012346E+17", s->Text(5, 5));
        EXPECT_EQ("2024-01-05", s->Text(2, 11));
        EXPECT_EQ("2024-01-05 13:45:30", s->Text(4, 11));
        EXPECT_EQ("09:30:00", s->Text(5, 11));
    }
    EXPECT_EQ(11, xlsx.Cols); // formulas without a value hold none
    EXPECT_EQ("", xlsx.Text(2, 12));
    // Columns 12 and 13 hold formulas. Here their computed values are stored, so the used range is
    // 13 wide, against 11 in the .xlsx, where the same cells read empty.
    EXPECT_EQ(13, xls.Cols);
    EXPECT_EQ("3", xls.Text(2, 12));
    EXPECT_EQ("9A95號", xls.Text(4, 12));
    EXPECT_EQ("True", xls.Text(5, 12));
    EXPECT_EQ("#DIV/0!", xls.Text(2, 13));
    EXPECT_EQ("2000", xls.Text(4, 13));
    EXPECT_EQ("2024-01-06", xls.Text(5, 13));
}

// Reads each workbook in a child process and gives its results and the child's peak memory.
std::vector<spreadsheet::TReadResult> ReadInChild(const std::vector<fs::path>& files, long& peakKb)
{
    // The child sends one byte per file through this pipe, as the two processes share no memory
    // after the fork. If the pipe cannot be made the result is empty, and the callers' check of
    // the count fails.
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        for (const fs::path& f : files) {
            spreadsheet::TSheet sheet;
            // The result travels as a single byte, so the values of TReadResult have to stay below
            // 256.
            const auto r = static_cast<unsigned char>(spreadsheet::ReadSheet(f.string(), "", &sheet));
            if (write(out[1], &r, 1) != 1)
                _exit(2);
        }
        // _exit leaves at once, without exit handlers and without writing out buffers copied from
        // the parent, which could otherwise print test output twice.
        _exit(0);
    }
    // The parent has to close its copy of the writing end; otherwise the read loop below would
    // never see the end of the data and would hang after the child is gone.
    close(out[1]);
    std::vector<spreadsheet::TReadResult> results;
    unsigned char r;
    // Reading ends when the child exits, whether normally or by a crash. A child that dies early
    // leaves fewer results than files, which is how the callers notice it.
    while (read(out[0], &r, 1) == 1)
        results.push_back(static_cast<spreadsheet::TReadResult>(r));
    close(out[0]);
    int status = 0;
    struct rusage usage { };
    // wait4 collects the child and gives the resource use of just this process. It comes after the
    // reading, so the child cannot be stuck on a full pipe while the parent waits for it.
    wait4(pid, &status, 0, &usage);
    // Linux gives this figure in kilobytes. It is the highest value over all files the child read,
    // not one per file.
    peakKb = usage.ru_maxrss;
    return results;
}

TEST_F(SpreadsheetTest, XlsFilesClaimingHugeGridsAreRefusedInLittleMemory)
{
    // hostile-many-sheets: twenty sheets that claim 65,536 x 256 cells each (the sum is over the
    // limit, though each alone is not); hostile-shared-texts: a shared-text table that claims
    // four billion texts; claims-within-limit: 7.5 million claimed, three cells held.
    long peakKb = 0;
    const auto results = ReadInChild({Fixtures() / "hostile-many-sheets.xls", Fixtures() / "hostile-shared-texts.xls",
                                      Fixtures() / "claims-within-limit.xls", Fixtures() / "common.xls"},
                                     peakKb);
    // Checked first because the lines below index the results; a child that died would have sent
    // fewer than four.
    ASSERT_EQ(4u, results.size());
    EXPECT_EQ(spreadsheet::TReadResult::TooLarge, results[0]);
    EXPECT_EQ(spreadsheet::TReadResult::Malformed, results[1]);
    EXPECT_EQ(spreadsheet::TReadResult::Ok, results[2]);
    EXPECT_EQ(spreadsheet::TReadResult::Ok, results[3]);
    // The figure is in kilobytes, so this bound is 256 megabytes for the four files together.
    EXPECT_LT(peakKb, 256 * 1024);

    // Each sheet of the many is small enough alone: the limit counts them together.
    spreadsheet::TSheet sheet;
    spreadsheet::Limits limits;
    // One sheet claims 65536 x 256 = 16,777,216 positions and twenty claim 335,544,320. The limit
    // is set to exactly that sum, which is still accepted.
    limits.maxGridPositions = 65536ull * 256 * 20;
    ASSERT_EQ(spreadsheet::TReadResult::Ok,
              spreadsheet::ReadSheet((Fixtures() / "hostile-many-sheets.xls").string(), "S7", &sheet, limits));
    EXPECT_EQ("7", sheet.Text(1, 1));
    // One position less than the sum is refused, although only S7 is asked for: the claims of the
    // other sheets count too.
    limits.maxGridPositions -= 1;
    EXPECT_EQ(spreadsheet::TReadResult::TooLarge,
              spreadsheet::ReadSheet((Fixtures() / "hostile-many-sheets.xls").string(), "S7", &sheet, limits));
    EXPECT_EQ(0u, sheet.CellCount());
    ASSERT_EQ(spreadsheet::TReadResult::Ok,
              spreadsheet::ReadSheet((Fixtures() / "claims-within-limit.xls").string(), "A", &sheet));
    EXPECT_EQ("2", sheet.Text(10000, 250));
    // A cell at row 10000, column 250 does not make the positions before it count: CellCount gives
    // the two cells that hold something.
    EXPECT_EQ(2u, sheet.CellCount());
}

TEST_F(SpreadsheetTest, DamagedXlsRecordsAreRefusedInLittleMemory)
{
    // Each holds a record whose stated length runs past what the file has: the shared texts'
    // CONTINUE past the end of the stream (a reader that keeps adding the record before it never
    // ends), a formula's text with such a CONTINUE, a shared text longer than its table, and an
    // Excel 5/95 cell text whose CONTINUE is cut.
    const char* const damaged[] = {"damaged-sst-continue.xls", "damaged-string-continue.xls", "damaged-sst-short.xls",
                                   "damaged-label95-continue.xls"};
    std::vector<fs::path> files;
    for (const char* name : damaged)
        files.push_back(Fixtures() / name);
    // A good file comes last, so the test also shows that a reader which has refused four damaged
    // files still works in the same process.
    files.push_back(Fixtures() / "common.xls");
    long peakKb = 0;
    const auto results = ReadInChild(files, peakKb);
    // A crash or kill while reading shows as a short list here and stops the test before the
    // results are indexed.
    ASSERT_EQ(files.size(), results.size()) << "the reading child died";
    // The loop stops before the last entry, which is the good file; up to there files and damaged
    // run in step, so damaged[i] names the failing one.
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
        EXPECT_EQ(spreadsheet::TReadResult::Malformed, results[i]) << damaged[i];
    EXPECT_EQ(spreadsheet::TReadResult::Ok, results.back());
    EXPECT_LT(peakKb, 256 * 1024);

    // A workbook saved with a password (its CODEPAGE record turned into FILEPASS) says so.
    std::string bytes = FileText(Fixtures() / "claims-within-limit.xls");
    // The four bytes are a record header: type 0x0042 and length 2, low byte first. The length 4
    // has to be given because the text holds zero bytes, and a plain literal would end at the
    // first of them.
    const auto codePage = bytes.find(std::string("\x42\x00\x02\x00", 4));
    ASSERT_NE(std::string::npos, codePage);
    // Only the low byte of the type changes, from 0x0042 to 0x002F. The record keeps its length,
    // so the records after it stay where they were.
    bytes[codePage] = 0x2F;
    spreadsheet::TSheet sheet;
    // The changed bytes go straight to the reader, without a file in between.
    EXPECT_EQ(spreadsheet::TReadResult::Encrypted,
              spreadsheet::ReadXlsBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "A", &sheet));
}

TEST_F(SpreadsheetTest, AnExcel95TextLongerThanItsRecordIsReadWhole)
{
    // Gnumeric writes a 3,000-character text as a full LABEL and a CONTINUE, and reads it back whole.
    spreadsheet::TSheet sheet;
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet((Fixtures() / "long95.xls").string(), "S", &sheet));
    // The different last letter shows that the end of the text arrived and that it was not merely
    // filled up to the right length.
    EXPECT_EQ(std::string(2999, 'x') + "z", sheet.Text(1, 1));
    // The next cell reads correctly only if the reader goes on at the right record after the
    // CONTINUE.
    EXPECT_EQ("short", sheet.Text(1, 2));
    EXPECT_EQ(2, sheet.Rows);
}

TEST_F(SpreadsheetTest, XlsCompoundDocumentsThatPointNowhereAreRefused)
{
    const std::string good = FileText(Fixtures() / "claims-within-limit.xls");
    // The changes below reach to byte 1275 and one search starts at byte 1536, so a missing or
    // short fixture has to stop the test here.
    ASSERT_GT(good.size(), 2048u);
    // Takes the bytes by value, so every case damages its own copy and good stays whole. The
    // number is written low byte first: 0xFFFFFF becomes FF FF FF 00.
    auto put32 = [](std::string bytes, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
        return bytes;
    };
    // The FAT of the file: sector 0 at byte 512; the stream's chain starts at sector 2.
    struct Case {
        // Sector n begins at byte 512 * (n + 1), and the FAT has four bytes per sector, so 512 + 4
        // * 3 is the entry of sector 3. Writing 2 there sends the chain from 3 back to its start,
        // which would never end if followed blindly; 4000 names a sector the file does not have.
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a chain that loops", put32(good, 512 + 4 * 3, 2)},
        {"a chain past the file", put32(good, 512 + 4 * 3, 4000)},
        {"a FAT claimed far bigger than the file", put32(good, 0x2C, 0x10000000)},
        {"a directory nowhere", put32(good, 0x30, 90000)},
        {"a stream bigger than the file", put32(good, 1024 + 128 + 0x78, 0x7FFFFFFF)},
        {"a sheet outside the stream", put32(good, good.find(std::string("\x85\x00\x09\x00", 4), 1536) + 4, 0xFFFFFF)},
        {"the file cut in half", good.substr(0, good.size() / 2)},
    };
    // The other offsets are header and directory fields: 0x2C is the number of FAT sectors, 0x30
    // the first directory sector, and 1024 + 128 + 0x78 the size in the second 128-byte directory
    // entry. The sheet case finds a record header and steps 4 bytes over it to the sheet's
    // position in the stream.
    for (const Case& c : cases) {
        std::ofstream(dir_ + "/bad.xls", std::ios::binary) << c.bytes;
        spreadsheet::TSheet sheet;
        EXPECT_EQ(spreadsheet::TReadResult::Malformed, spreadsheet::ReadSheet(dir_ + "/bad.xls", "A", &sheet))
            << c.what;
        EXPECT_EQ(0u, sheet.CellCount()) << c.what;
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        // The same bytes are read again from memory: reading by path and reading from bytes have
        // to refuse them alike.
        EXPECT_EQ(spreadsheet::TReadResult::Malformed, spreadsheet::ReadXlsBytes(bytes, "A", &sheet)) << c.what;
    }
}

TEST_F(SpreadsheetTest, NumberTextsAreExcelsShortestFifteenDigitForms)
{
    // Numbers of up to 15 digits are written out, longer ones are rounded to 15 and take an
    // exponent: 123456789012345678 becomes 1.23456789012346E+17. Negative zero loses its sign. The
    // values are map keys, and -0.0 equals 0.0, so a second zero could not be added as a case of
    // its own.
    const std::map<double, std::string> cases = {{2330, "2330"},     {12.5, "12.5"},
                                                 {0.1 + 0.2, "0.3"}, {-0.0, "0"},
                                                 {1e20, "1E+20"},    {123456789012345678.0, "1.23456789012346E+17"},
                                                 {499000, "499000"}, {-3.25, "-3.25"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(text, spreadsheet::NumberText(value)) << value;
}

TEST_F(SpreadsheetTest, WrittenTextsAndSheetNamesAreCutInCharactersNotBytes)
{
    if (!PythonHas("openpyxl"))
        GTEST_SKIP() << "Python has no openpyxl";
    std::string chinese20k, chinese40k, astralAtTheEdge;
    // Each of these characters takes three bytes in UTF-8 but one UTF-16 unit. The 20,000 make
    // 60,000 bytes and still fit into a cell of 32,767 units; the 40,000 below do not and are cut.
    for (int i = 0; i < 20000; ++i)
        chinese20k += "漲";
    for (int i = 0; i < 40000; ++i)
        chinese40k += "跌";
    // 32,766 units, then a character of two units that no longer fits, then more.
    astralAtTheEdge = std::string(32766, 'a') + "\xF0\x9F\x93\x88" + "bc";
    const std::vector<std::vector<std::string>> rows = {{chinese20k, chinese40k, astralAtTheEdge}};
    // "UTF-16 units,first character,last character" of each cell, as openpyxl reads them.
    const std::string readBack = "import openpyxl,sys\n"
                                 "ws=openpyxl.load_workbook(sys.argv[1]+'/w.xlsx').active\n"
                                 "print(ws.title)\n"
                                 "for c in ws[1]:\n"
                                 "  v=c.value; print('%d,%s,%s' % (len(v.encode('utf-16-le'))//2, v[0], v[-1]))\n";
    struct Case {
        // The name passed to the writer and the one expected back. A sheet name may have 31
        // characters; the first case has 14 in 42 bytes, so a limit counted in bytes would cut it.
        // In the third case no character is allowed in a sheet name, nothing is left, and the
        // writer falls back to "Sheet1".
        std::string name;
        std::string written;
    } cases[] = {
        {"委託回報成交回報與庫存明細表", "委託回報成交回報與庫存明細表"}, // 14 characters, 42 bytes
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五",
         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"}, // cut to 31
        {"[]:*?/\\", "Sheet1"},
    };
    for (const Case& c : cases) {
        // Every round writes to the same path, so this also needs WriteXlsx to replace a workbook
        // that is already there.
        ASSERT_TRUE(spreadsheet::WriteXlsx(dir_ + "/w.xlsx", c.name, rows)) << c.name;
        EXPECT_EQ(c.written + "\n20000,漲,漲\n32767,跌,跌\n32766,a,a\n", Python(readBack)) << c.name;
    }
    spreadsheet::TSheet sheet;
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/w.xlsx", "", &sheet));
    EXPECT_EQ(chinese20k, sheet.Text(1, 1));
    // size() counts bytes: 32,767 characters of three bytes each are 98,301.
    EXPECT_EQ(32767u * 3, sheet.Text(1, 2).size());
}

TEST_F(SpreadsheetTest, WrittenWorkbooksReadBackInOpenpyxlAndHere)
{
    if (!PythonHas("openpyxl"))
        GTEST_SKIP() << "Python has no openpyxl";
    // "<b>&amp;" checks the escaping: its "&" has to be escaped again on writing, or it would come
    // back as "<b>&". "1,100" has to stay a text with its comma.
    const std::vector<std::vector<std::string>> rows = {
        {"股票代碼", "價格", "<b>&amp;"}, {"2330", "1,100", ""}, {"", "", "末"}};
    ASSERT_TRUE(spreadsheet::WriteXlsx(dir_ + "/w.xlsx", "回報[1]", rows));
    // The brackets are not allowed in a sheet name and are taken out, so "回報[1]" becomes "回報1".
    // Entries without text give no line, and the last text stays in row 3, column 3 although the
    // cells before it are empty.
    EXPECT_EQ("回報1\n1,1=股票代碼\n1,2=價格\n1,3=<b>&amp;\n2,1=2330\n2,2=1,100\n3,3=末\n",
              Python("import openpyxl,sys\n"
                     "ws=openpyxl.load_workbook(sys.argv[1]+'/w.xlsx').active\n"
                     "print(ws.title)\n"
                     "for row in ws.iter_rows():\n"
                     "  for c in row:\n"
                     "    if c.value is not None: print('%d,%d=%s' % (c.row,c.column,c.value))\n"));
    spreadsheet::TSheet sheet;
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/w.xlsx", "", &sheet));
    EXPECT_EQ("2330", sheet.Text(2, 1));
    // The writer does not create folders; a path it cannot open gives false.
    EXPECT_FALSE(spreadsheet::WriteXlsx(dir_ + "/no/such/folder/w.xlsx", "S", rows));
}

} // namespace

} // namespace spreadsheet_test
