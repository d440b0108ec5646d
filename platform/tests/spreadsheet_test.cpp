#include "platform/net/spreadsheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace spreadsheet_test {

namespace fs = std::filesystem;

namespace {

// Debian's Python, which holds the python3-openpyxl, -xlwt and -xlrd modules, ahead of any
// other on the path.
std::string PythonProgram()
{
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

class SpreadsheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/plat-sheet-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs a Python script with the folder as its argument and returns what it printed.
    std::string Python(const std::string& script)
    {
        const std::string path = dir_ + "/script.py";
        std::ofstream(path) << script;
        std::string out;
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
        std::string out;
        for (int r = 1; r <= sheet.Rows; ++r)
            for (int c = 1; c <= sheet.Cols; ++c)
                if (!sheet.Text(r, c).empty())
                    out += std::to_string(r) + "," + std::to_string(c) + "=" + sheet.Text(r, c) + "\n";
        return out;
    }

    std::string dir_;
};

// The cells as Python prints them: numbers by "%.15g", as Excel's value reads them.
const char* const PyText = "def text(v):\n"
                           "  if isinstance(v, bool): return 'True' if v else 'False'\n"
                           "  if isinstance(v, (int, float)): return '%.15g' % v\n"
                           "  return str(v)\n";

TEST_F(SpreadsheetTest, ReadsTheTextsOpenpyxlReadsFromTheNamedSheetOrTheFirst)
{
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
    EXPECT_EQ(7, sheet.Rows);
    EXPECT_EQ(11, sheet.Cols);
    EXPECT_EQ("2330", sheet.Text(2, 3));
    EXPECT_EQ("12.5", sheet.Text(4, 7));
    EXPECT_EQ("0.3", sheet.Text(4, 8));
    EXPECT_EQ("True", sheet.Text(4, 9));

    // No sheet of that name: the first one.
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/t.xlsx", "Missing", &sheet));
    EXPECT_EQ("Other", sheet.Name);
    EXPECT_EQ("first sheet", sheet.Text(1, 1));
    EXPECT_EQ(1, sheet.Rows);
}

TEST_F(SpreadsheetTest, ReadsTheTextsXlrdReadsFromAnXlsWorkbook)
{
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
    EXPECT_EQ(6, sheet.Rows);
    EXPECT_EQ(10, sheet.Cols);
    ASSERT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/t.xls", "", &sheet));
    EXPECT_EQ("first", sheet.Text(1, 1));
}

// The parts of an .xlsx written by hand, for what openpyxl does not write: rich-text runs with a
// phonetic reading, inline strings, formulas' cached values, errors and rows without numbers.
std::string HandWorkbook(const std::string& sheetXml, const std::string& sharedXml, const std::string& extra = "")
{
    return "import zipfile,sys\n"
           "z=zipfile.ZipFile(sys.argv[1]+'/h.xlsx','w',zipfile.ZIP_DEFLATED)\n"
           "z.writestr('[Content_Types].xml','<Types "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>')\n"
           "z.writestr('xl/workbook.xml','<workbook "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
           "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
           "z.writestr('xl/_rels/workbook.xml.rels','<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
           "Target=\"/xl/worksheets/../worksheets/s.xml\"/>"
           "<Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
           "Target=\"sharedStrings.xml\"/>"
           "</Relationships>')\n"
           "z.writestr('xl/sharedStrings.xml','''" +
        sharedXml +
        "''')\n"
        "z.writestr('xl/worksheets/s.xml','''" +
        sheetXml + "''')\n" + extra + "z.close()\n";
}

const char* const SharedStrings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                  "<si><t>plain</t></si>"
                                  "<si><r><t>漲</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">停 </t></r>"
                                  "<rPh sb=\"0\" eb=\"1\"><t>ㄓㄤˇ</t></rPh></si></sst>";

TEST_F(SpreadsheetTest, JoinsRunsReadsInlineStringsAndCachedFormulaValues)
{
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
    EXPECT_EQ("1,1=漲停 \n1,3=in\n2,1=plain\n2,2=2\n2,3=txt\n2,4=False\n2,5=#N/A\n2,6=0.0015\n", Dump(sheet));
    // The empty cell of row 4 holds no value: the used range ends at row 2.
    EXPECT_EQ(2, sheet.Rows);
    EXPECT_EQ(6, sheet.Cols);
}

TEST_F(SpreadsheetTest, RefusesBrokenAndOversizedWorkbooksWholeWithoutCrashing)
{
    const std::string sheetHead =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const std::string sheetTail = "</sheetData></worksheet>";
    struct Case {
        const char* what;
        std::string sheet;
        spreadsheet::TReadResult result;
    };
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
        sheet.Put(1, 1, "left over");
        EXPECT_EQ(c.result, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet)) << c.what;
        EXPECT_EQ(0u, sheet.CellCount()) << c.what;
    }

    // A part that unpacks past the budget (a zip bomb in small) and more cells than allowed.
    const std::string big = sheetHead +
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c>"
        "<c r=\"C1\"><v>3</v></c></row>" +
        sheetTail;
    ASSERT_EQ("", Python(HandWorkbook(big, SharedStrings, "z.writestr('xl/pad.xml', ' '*4000000)\n")));
    spreadsheet::TSheet sheet;
    spreadsheet::Limits limits;
    limits.maxCells = 2;
    EXPECT_EQ(spreadsheet::TReadResult::TooLarge, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet, limits));
    limits = {};
    limits.maxUnpackedBytes = 600;
    EXPECT_EQ(spreadsheet::TReadResult::TooLarge, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet, limits));
    // The padding is never unpacked: the sheet reads within the normal budget.
    EXPECT_EQ(spreadsheet::TReadResult::Ok, spreadsheet::ReadSheet(dir_ + "/h.xlsx", "S", &sheet));

    // Not a workbook at all, a cut archive, a missing file.
    std::ofstream(dir_ + "/text.xlsx") << "分公司別,帳號\n";
    EXPECT_EQ(spreadsheet::TReadResult::NotAWorkbook, spreadsheet::ReadSheet(dir_ + "/text.xlsx", "S", &sheet));
    {
        std::ifstream in(dir_ + "/h.xlsx", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(dir_ + "/cut.xlsx", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        std::ofstream(dir_ + "/cut.xls", std::ios::binary) << ole << bytes.substr(0, 600);
    }
    EXPECT_EQ(spreadsheet::TReadResult::Malformed, spreadsheet::ReadSheet(dir_ + "/cut.xlsx", "S", &sheet));
    EXPECT_EQ(spreadsheet::TReadResult::Malformed, spreadsheet::ReadSheet(dir_ + "/cut.xls", "S", &sheet));
    EXPECT_EQ(spreadsheet::TReadResult::NotFound, spreadsheet::ReadSheet(dir_ + "/none.xlsx", "S", &sheet));
}

TEST_F(SpreadsheetTest, NumberTextsAreExcelsShortestFifteenDigitForms)
{
    const std::map<double, std::string> cases = {{2330, "2330"},     {12.5, "12.5"},
                                                 {0.1 + 0.2, "0.3"}, {-0.0, "0"},
                                                 {1e20, "1E+20"},    {123456789012345678.0, "1.23456789012346E+17"},
                                                 {499000, "499000"}, {-3.25, "-3.25"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(text, spreadsheet::NumberText(value)) << value;
}

TEST_F(SpreadsheetTest, WrittenWorkbooksReadBackInOpenpyxlAndHere)
{
    const std::vector<std::vector<std::string>> rows = {
        {"股票代碼", "價格", "<b>&amp;"}, {"2330", "1,100", ""}, {"", "", "末"}};
    ASSERT_TRUE(spreadsheet::WriteXlsx(dir_ + "/w.xlsx", "回報[1]", rows));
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
    EXPECT_FALSE(spreadsheet::WriteXlsx(dir_ + "/no/such/folder/w.xlsx", "S", rows));
}

} // namespace

} // namespace spreadsheet_test
