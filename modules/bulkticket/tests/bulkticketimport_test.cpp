// The batch window's spreadsheet import over the real BrokerLink and BookKeep, logged in to the
// loopback test order server: workbooks written at test time by Python's openpyxl, read through
// "匯入" and the workbook dialog "匯入檔案設定", each column's rule and message, the error boxes of
// ten lines, the quantity cap, the conversion's limits and the summary; and the grid's editors,
// colours, font request and "回報轉檔" export read back by openpyxl, unrtf and html.parser.
#include "modules/bulkticket/tests/bulkticketwindow.h"

#include "modules/bulkticket/gridexport.h"
#include "modules/bulkticket/importexcel.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderconfigcover.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/orderinforecord.h"
#include "common/records/quoterecords.h"
#include "platform/core/library.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>

#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

namespace bulkticketimport_test {

namespace {

using namespace bulkticketwindow;

std::string PythonProgram()
{
    // Debian's Python holds python3-openpyxl; another one first on the path may not.
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

const char* const Header = "['分公司別','帳號','股票代碼','盤別','方式','買賣別','數量','價格','批次匣']";

class BulkTicketImport : public BulkTicketWindow {
protected:
    void SetUp() override
    {
        BulkTicketWindow::SetUp();
        previous_ = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& box) {
            shown_.push_back(box.caption + "|" + box.text);
            return answer_ ? answer_(box) : IDOK;
        });
        // The exchanges of the regular, fixed-price and odd-lot boards, the regular one trading.
        PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}});
        PushExchangeInfo({{51, "1"}, {12, "F"}, {32, "2"}, {42, "1"}, {21, "20240102"}});
        PushExchangeInfo({{51, "1"}, {12, "D"}, {32, "4"}, {42, "3"}, {21, "20240102"}});
        char pattern[] = "/tmp/bt-import-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir_ = pattern;
    }
    void TearDown() override
    {
        plat::SetMessageBoxAnswerer(previous_);
        BulkTicketWindow::TearDown();
        fs::remove_all(dir_);
    }

    // Writes the rows (Python list literals) as the sheet "Palvenor Bulk Ticket" of a workbook.
    std::string Workbook(const std::vector<std::string>& rows, const std::string& name = "t.xlsx",
                         const std::string& extra = "")
    {
        std::string script = "import openpyxl,sys\nwb=openpyxl.Workbook()\nws=wb.active\n"
                             "ws.title='Palvenor Bulk Ticket'\n";
        for (const std::string& r : rows)
            script += "ws.append(" + r + ")\n";
        script += extra + "wb.save(sys.argv[1])\n";
        const std::string path = dir_ + "/" + name;
        std::ofstream(dir_ + "/w.py") << script;
        EXPECT_EQ("", Shell(PythonProgram() + " '" + dir_ + "/w.py' '" + path + "' 2>&1"));
        return path;
    }
    std::vector<std::string> Shown(const std::string& captionPart) const
    {
        std::vector<std::string> out;
        for (const std::string& s : shown_)
            if (s.find(captionPart) != std::string::npos)
                out.push_back(s.substr(s.find('|') + 1));
        return out;
    }
    std::string Python(const std::string& script, const std::string& arg)
    {
        std::ofstream(dir_ + "/r.py") << script;
        return Shell(PythonProgram() + " '" + dir_ + "/r.py' '" + arg + "' 2>&1");
    }

    plat::MessageBoxAnswerer previous_;
    std::function<int(const plat::MessageBoxInfo&)> answer_;
    std::vector<std::string> shown_;
    std::string dir_;
};

std::string Good(const char* code = "2330", const char* side = "買", const char* qty = "1000",
                 const char* price = "600", const char* box = "A")
{
    return std::string("['9A95','1111111','") + code + "','普通','現股','" + side + "'," + qty + ",'" + price + "','" +
        box + "']";
}

// Each column's rule, in order, with the row labels counted from the header; a blank row in the
// middle takes no label, and only the first failing column of a row is told.
TEST_F(BulkTicketImport, EachColumnsRuleNamesItsRowAndOnlyGoodRowsReachTheBoxes)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        std::string row;
        const char* message;
    };
    const Case cases[] = {
        {"['  ','1111111','2330','普通','現股','買',1000,'600','A']", "分公司別格式(長度)錯誤!"},
        {"['9A95','12345678901234567890','2330','普通','現股','買',1000,'600','A']", "帳號格式(長度)錯誤!"},
        {"['9A95','9999999','2330','普通','現股','買',1000,'600','A']", "分公司別或帳號錯誤!"},
        {"['9A95','1111111','9999','普通','現股','買',1000,'600','A']", "匯入股票代碼無法判斷或非證券商品,請再確認!!"},
        {"['9A95','1111111','2330','盤後','現股','買',1000,'600','A']", "盤別錯誤!"},
        {"['9A95','1111111','2330','普通','現金股票','買',1000,'600','A']", "方式錯誤!"},
        {"['9A95','1111111','2330','普通',3,'買',1000,'600','A']", "方式錯誤!"},
        {"['9A95','1111111','2330','普通','現股','X',1000,'600','A']", "買賣別錯誤!"},
        {"['9A95','1111111','2330','普通','現股','買','abc','600','A']", "數量數值格式錯誤!"},
        {"['9A95','1111111','2330','普通','現股','買',-5,'600','A']", "數量數值格式錯誤!"},
        {"['9A95','1111111','2330','普通','現股','買',1000,'定盤價','A']", "盤別非定盤請勿輸入定盤價!"},
        {"['9A95','1111111','2330','普通','現股','買',1000,0,'A']", "價位數值需大於0"},
        {"['9A95','1111111','2330','普通','現股','買',1000,'六百','A']", "價格數值格式錯誤!"},
        {"['9A95','1111111','2330','定盤','現股','買',1000,'600','A']", "定盤只允許輸入定盤價!"},
        {"['9A95','1111111','2330','普通','現股','買',1000,'600','AB']", "批次匣字元長度錯誤!"},
        {"['9A95','1111111','2330','普通','現股','買',1000,'600','1']", "批次匣字元格式錯誤!"},
    };
    std::vector<std::string> rows = {Header, Good(), "[None]*9"};
    std::string expected;
    int label = 3; // the good row is 1, the blank row 2 takes none of its own but counts
    for (const Case& c : cases) {
        rows.push_back(c.row);
        expected += std::to_string(label++) + "列 " + c.message + "\n";
    }
    rows.push_back(Good("2317", "賣", "2000", "610", "b"));
    form_->ImportFile(1, Workbook(rows));

    const std::vector<std::string> boxes = Shown("檔案匯入");
    ASSERT_EQ(3u, boxes.size()) << ::testing::PrintToString(shown_);
    EXPECT_EQ(expected, boxes[0] + boxes[1]);
    EXPECT_EQ(std::count(boxes[0].begin(), boxes[0].end(), '\n'), 10);
    EXPECT_EQ("匯入筆數18，成功 2 筆，失敗 16 筆", boxes[2]);
    EXPECT_EQ("匯入筆數18，成功 2 筆，失敗 16 筆", form_->LastImportSummary());
    EXPECT_EQ(std::vector<std::string>{"2330B"}, Symbols(form_->Box('A')));
    // Box "b" is box B.
    EXPECT_EQ(std::vector<std::string>{"2317S"}, Symbols(form_->Box('B')));
    EXPECT_TRUE(form_->Dirty());
}

// Without a header row the first sheet row is row 1 and read as data; 23 bad rows make boxes of
// 10, 10 and 3 lines; a sheet of ten columns reads nothing and says so once; one with the header
// only shows that message and no summary.
TEST_F(BulkTicketImport, ErrorBoxesHoldTenLinesAndOddSheetsSayTheFileIsEmpty)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    std::vector<std::string> bad;
    for (int i = 0; i < 23; ++i)
        bad.push_back("['9A95','1111111','2330','普通','現股','X',1000,'600','A']");
    form_->ImportFile(1, Workbook(bad));
    std::vector<std::string> boxes = Shown("檔案匯入");
    ASSERT_EQ(4u, boxes.size());
    EXPECT_EQ(10, std::count(boxes[0].begin(), boxes[0].end(), '\n'));
    EXPECT_EQ(10, std::count(boxes[1].begin(), boxes[1].end(), '\n'));
    EXPECT_EQ("21列 買賣別錯誤!\n22列 買賣別錯誤!\n23列 買賣別錯誤!\n", boxes[2]);
    EXPECT_EQ(0u, boxes[0].find("1列 買賣別錯誤!\n"));
    EXPECT_EQ("匯入筆數23，成功 0 筆，失敗 23 筆", boxes[3]);

    shown_.clear();
    form_->ImportFile(1, Workbook({Header, Good()}, "ten.xlsx", "ws['J5']='x'\n"));
    EXPECT_EQ(std::vector<std::string>{kImportEmptyText}, Shown("檔案匯入"));
    EXPECT_EQ(1, form_->Box('A')->Count() == 0 ? 1 : 0);

    shown_.clear();
    form_->ImportFile(1, Workbook({Header}, "header.xlsx"));
    EXPECT_EQ(std::vector<std::string>{kImportEmptyText}, Shown("檔案匯入"));
    EXPECT_EQ("", form_->LastImportSummary());

    // Any mode but 1 does nothing.
    shown_.clear();
    form_->ImportFile(2, dir_ + "/t.xlsx");
    EXPECT_TRUE(shown_.empty());
}

// A workbook the reader refuses (not one at all, damaged, a CONTINUE past its end, missing)
// gets the empty-file message with the reason under it, no summary, and the rows an earlier
// import put in the boxes stay as they were.
TEST_F(BulkTicketImport, ARefusedWorkbookSaysWhyAndLeavesTheBoxesAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    form_->ImportFile(1, Workbook({Header, Good(), Good("2330", "賣")}));
    ASSERT_EQ(2, form_->Box('A')->Count());
    const std::string before = form_->LastImportSummary();

    // The spreadsheet reader's damaged workbooks; __FILE__ is absolute, or relative to the build
    // folder, the parent of the test program's folder.
    fs::path source(__FILE__);
    if (source.is_relative())
        source = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / source;
    const fs::path fixtures =
        source.parent_path().parent_path().parent_path().parent_path() / "platform/tests/fixtures/spreadsheet";
    std::ofstream(dir_ + "/text.xlsx") << "分公司別,帳號\n";
    fs::copy_file(fixtures / "damaged-sst-continue.xls", dir_ + "/continue.xls");
    std::ofstream(dir_ + "/cut.xlsx") << std::string("PK\x03\x04", 4) << std::string(300, 'x');
    struct Case {
        std::string file;
        std::string reason;
    } const cases[] = {
        {dir_ + "/text.xlsx", "檔案不是 Excel 活頁簿（.xls 或 .xlsx）："},
        {dir_ + "/continue.xls", "活頁簿內容已損壞，無法讀取："},
        {dir_ + "/cut.xlsx", "活頁簿內容已損壞，無法讀取："},
        {dir_ + "/none.xlsx", "無法讀取檔案："},
    };
    for (const Case& c : cases) {
        shown_.clear();
        form_->ImportFile(1, c.file);
        EXPECT_EQ(std::vector<std::string>{std::string(kImportEmptyText) + "\n" + c.reason + c.file}, Shown("檔案匯入"))
            << c.file;
        EXPECT_EQ("", form_->LastImportSummary()) << c.file;
        EXPECT_EQ(2, form_->Box('A')->Count()) << c.file;
    }
    EXPECT_FALSE(before.empty());
}

// 10 good rows and 2 bad ones, of which one good row fails the conversion's limits (2,500 shares
// of a 1,000-share stock): 12 read, 9 imported, 3 failed, with the quantity's own message.
TEST_F(BulkTicketImport, TheSummaryCountsRowsTheConversionRefusedAsFailed)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    std::vector<std::string> rows = {Header};
    for (int i = 0; i < 9; ++i)
        rows.push_back(Good(i % 2 ? "2317" : "2330", "買", "1000", "600", "C"));
    rows.push_back(Good("2330", "買", "2500", "600", "C"));
    rows.push_back("['9A95','1111111','2330','普通','現股','買',1000,'600','']");
    rows.push_back("['9A95','1111111','2330','普通','現股','',1000,'600','C']");
    form_->ImportFile(1, Workbook(rows));
    EXPECT_EQ(std::vector<std::string>{"10列 股數需介於 1000 ~ 499000 股！或委託數量非整股"}, Shown("數量錯誤"));
    EXPECT_EQ("匯入筆數12，成功 9 筆，失敗 3 筆", form_->LastImportSummary());
    EXPECT_EQ(9, form_->Box('C')->Count());
}

// A form that shows buys only (its settings' side filter 0) refuses the import's rows: they count
// as failed, not as imported.
TEST_F(BulkTicketImport, RowsTheFormsSideFilterRefusesCountAsFailed)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TMemoryStream params;
    const std::string settings = "[BatchSection]\nBuySellType=0\nBatchType=16\n";
    params.Write(settings.data(), static_cast<int>(settings.size()));
    form_->ImportParam(&params);
    ASSERT_EQ(0, form_->SideFilter());
    form_->ImportFile(1, Workbook({Header, Good(), Good("2317", "賣")}));
    EXPECT_EQ("匯入筆數2，成功 0 筆，失敗 2 筆", form_->LastImportSummary());
    EXPECT_EQ(0, form_->Box('A')->Count());
}

// The column rules over single cells: market prices, the quantity cap and its message, the box
// letter's case, and a price word's exchange check.
TEST_F(BulkTicketImport, MarketWordsTheQuantityCapAndTheBoxLetter)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TAG_RAWDATAVKN1 row{};
    std::int32_t unit = 1000;
    bool stop = false;
    row.BoardCode[0] = 'C';
    row.Side[0] = 'S';
    EXPECT_EQ("", CheckImportColumn(8, "市價", row, unit, form_->Handle(), &stop));
    EXPECT_EQ(plat::Utf8ToCp950("跌停"), std::string(row.Price));
    row.Side[0] = 'B';
    EXPECT_EQ("", CheckImportColumn(8, "市", row, unit, form_->Handle(), &stop));
    EXPECT_EQ(plat::Utf8ToCp950("漲停"), std::string(row.Price));
    EXPECT_EQ("", CheckImportColumn(8, "平盤價", row, unit, form_->Handle(), &stop));
    EXPECT_EQ(plat::Utf8ToCp950("平盤"), std::string(row.Price));
    row.BoardCode[0] = 'F';
    EXPECT_EQ("", CheckImportColumn(8, "定", row, unit, form_->Handle(), &stop));
    EXPECT_EQ(plat::Utf8ToCp950("定盤價"), std::string(row.Price));
    EXPECT_FALSE(stop);
    EXPECT_TRUE(shown_.empty());

    row.BoardCode[0] = 'C';
    EXPECT_EQ("", CheckImportColumn(7, "1200", row, unit, form_->Handle(), &stop));
    EXPECT_EQ(1200, row.Quantity);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ("", CheckImportColumn(7, "600000", row, unit, form_->Handle(), &stop));
    EXPECT_EQ(499000, row.Quantity);
    EXPECT_EQ(std::vector<std::string>{"普通/定盤 委託數量上限為499000股,超出之委託單將以499000股做匯入"},
              Shown("檔案匯入"));
    row.BoardCode[0] = 'D';
    EXPECT_EQ("", CheckImportColumn(7, "1500", row, unit, form_->Handle(), &stop));
    EXPECT_EQ(999, row.Quantity);
    // While another order message shows, the quantity stays for the conversion to judge.
    bookkeep::SetErrMsgStatus(1);
    EXPECT_EQ("", CheckImportColumn(7, "1500", row, unit, form_->Handle(), &stop));
    bookkeep::SetErrMsgStatus(0);
    EXPECT_EQ(1500, row.Quantity);
    EXPECT_EQ(2u, Shown("檔案匯入").size());

    EXPECT_EQ("", CheckImportColumn(9, "b", row, unit, form_->Handle(), &stop));
    EXPECT_EQ('B', row.Box);
    EXPECT_EQ("批次匣字元長度錯誤!", CheckImportColumn(9, "AB", row, unit, form_->Handle(), &stop));
    EXPECT_EQ("批次匣字元格式錯誤!", CheckImportColumn(9, "#", row, unit, form_->Handle(), &stop));
    // A Chinese character is more than one byte: no box letter.
    EXPECT_EQ("批次匣字元長度錯誤!", CheckImportColumn(9, "甲", row, unit, form_->Handle(), &stop));
}

// A price word whose board has no exchange record stops the import: the rows read so far are
// dropped, and the user is told which row stopped it.
class BulkTicketImportNoExchange : public BulkTicketImport {
protected:
    void SetUp() override
    {
        BulkTicketWindow::SetUp();
        previous_ = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& box) {
            shown_.push_back(box.caption + "|" + box.text);
            return IDOK;
        });
        char pattern[] = "/tmp/bt-import-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir_ = pattern;
    }
};

TEST_F(BulkTicketImportNoExchange, APriceWordWithoutItsExchangeStopsTheImportAndNamesTheRow)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    form_->ImportFile(1, Workbook({Header, Good(), Good("2317", "買", "1000", "漲停"), Good("2330", "賣")}));
    EXPECT_EQ(std::vector<std::string>{"2列 無法取得交易所資料,匯入中止!\n"}, Shown("檔案匯入"));
    EXPECT_EQ("", form_->LastImportSummary());
    EXPECT_EQ(0, form_->Box('A')->Count());
}

// The conversion's limits with the real BookKeep: odd lots of a 1,000-share stock up to 999 when
// no odd-lot maximum is set, board lots in whole lots up to 499 of them; an unknown board fails
// without a message; a good row gets its account, symbol, quantity, price and method.
TEST_F(BulkTicketImport, TheConversionChecksTheBoardsLimitsAndFillsTheOrderRecord)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TBookKeepInterface bookKeep;
    struct Case {
        char board;
        std::int32_t quantity;
        bool passes;
        const char* message;
    };
    const Case cases[] = {
        {'D', 1, true, nullptr},
        {'D', 999, true, nullptr},
        {'D', 1000, false, "1列 零股需介於 1 ~ 999 股！"},
        {'D', 0, false, "1列 零股需介於 1 ~ 999 股！"},
        {'C', 2500, false, "1列 股數需介於 1000 ~ 499000 股！或委託數量非整股"},
        {'C', 499000, true, nullptr},
        {'C', 500000, false, "1列 股數需介於 1000 ~ 499000 股！或委託數量非整股"},
        {'X', 1000, false, nullptr},
    };
    for (const Case& c : cases) {
        shown_.clear();
        TAG_RAWDATAVKN1 raw{};
        std::strcpy(raw.BranchCode, "9A95");
        std::strcpy(raw.Account, "1111111");
        std::strcpy(raw.StockCode, "2330");
        raw.BoardCode[0] = c.board;
        raw.MethodCode[0] = '1';
        raw.Side[0] = 'B';
        raw.Quantity = c.quantity;
        std::strcpy(raw.Price, "600");
        records::TOrderInfoRecord record;
        std::memset(&record, 0, sizeof record);
        EXPECT_EQ(c.passes, ConvertImportRow(&bookKeep, 0, &raw, &record, form_->Handle())) << c.board << c.quantity;
        EXPECT_EQ(c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}, Shown("數量錯誤"))
            << c.board << c.quantity;
        if (c.passes) {
            EXPECT_NE(nullptr, record.Account);
            EXPECT_NE(nullptr, record.OrderSymbol);
            EXPECT_EQ(std::to_string(c.quantity), record.Quantity);
            EXPECT_EQ(" 600", std::string(record.Price));
            EXPECT_EQ("1", std::string(record.TradeType));
            EXPECT_EQ("2330", std::string(record.SymbolCode));
            EXPECT_EQ(std::string(1, c.board), std::string(record.ProductClass));
        }
    }
}

// "匯入" and "設定": off line the order log-in is asked for; with the mode 1 (the default) every
// import starts with the workbook dialog and a cancel ends it; a picked workbook is kept and
// imported; without a stored workbook "設定" says the file is missing before its dialog opens.
TEST_F(BulkTicketImport, TheImportButtonRunsThroughTheWorkbookDialog)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::string path = Workbook({Header, Good("2330", "買", "1000", "600", "D")});
    std::vector<std::string> dialogs;
    std::size_t boxesBeforeDialog = 0;
    // Answers the workbook dialog once it is open: picks the file, or cancels with "".
    auto answerDialog = [&](const std::string& pick) {
        auto* timer = new QTimer(form_);
        QObject::connect(timer, &QTimer::timeout, [&, pick, timer] {
            QFileDialog* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == "OpenDialog1")
                    dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            dialogs.push_back(dialog->windowTitle().toStdString() + "|" +
                              dialog->nameFilters().join(";").toStdString() + "|" +
                              dialog->directory().absolutePath().toStdString());
            boxesBeforeDialog = shown_.size();
            if (pick.empty()) {
                dialog->reject();
            } else {
                // Typed into the name box, as a user would.
                if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                    name->setText(QString::fromStdString(pick));
                static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
            }
        });
        timer->start(20);
    };

    answerDialog("");
    form_->BitBtn1Click(nullptr);
    ASSERT_EQ(1u, dialogs.size());
    EXPECT_FALSE(form_->FileChosen());
    // No workbook stored: the dialog's name is the home folder, which is no file.
    EXPECT_EQ(std::vector<std::string>{"匯入檔案不存在!"}, Shown("匯入設定"));
    EXPECT_EQ(1u, boxesBeforeDialog);
    EXPECT_EQ("匯入檔案設定|Excel活頁簿 (*.xls *.xlsx)|" + QDir::homePath().toStdString(), dialogs[0]);
    EXPECT_EQ(0, form_->Box('D')->Count());

    shown_.clear();
    answerDialog(path);
    form_->BitBtn1Click(nullptr);
    ASSERT_EQ(2u, dialogs.size());
    EXPECT_TRUE(form_->FileChosen());
    COrderCfgTypeCover cover(1);
    EXPECT_EQ(path, cover.GetXLSFilePath());
    EXPECT_EQ("匯入筆數1，成功 1 筆，失敗 0 筆", form_->LastImportSummary());
    EXPECT_EQ(1, form_->Box('D')->Count());
    // The stored workbook's folder opens the dialog next time.
    answerDialog("");
    form_->BitBtn2Click(nullptr);
    ASSERT_EQ(3u, dialogs.size());
    EXPECT_EQ(fs::path(dir_).string(), dialogs[2].substr(dialogs[2].rfind('|') + 1));
    EXPECT_EQ(path, cover.GetXLSFilePath()); // a cancel keeps it
}

// The mode 0: "匯入" imports the stored workbook at once; without one it asks whether to choose
// one (No ends it), and a stored workbook that is gone is told.
TEST_F(BulkTicketImport, WithoutTheDialogModeTheStoredWorkbookIsImported)
{
    Setting("VenderProperty", "VKNModeType", "0");
    ASSERT_NO_FATAL_FAILURE(Open());
    answer_ = [](const plat::MessageBoxInfo& box) { return box.text.find("尚未設定") == 0 ? IDNO : IDOK; };
    form_->BitBtn1Click(nullptr);
    EXPECT_EQ(std::vector<std::string>{"尚未設定匯入檔案位置\n要設定請按是(Y)\n不設定請按否(N)"}, Shown("匯入設定"));

    const std::string path = Workbook({Header, Good()});
    Setting("VenderProperty", "XLSFilePath", path.c_str());
    shown_.clear();
    form_->BitBtn1Click(nullptr);
    EXPECT_EQ("匯入筆數1，成功 1 筆，失敗 0 筆", form_->LastImportSummary());
    fs::remove(path);
    shown_.clear();
    form_->BitBtn1Click(nullptr);
    EXPECT_EQ(std::vector<std::string>{"匯入檔案不存在!"}, Shown("匯入設定"));
}

// After an import the window shows the rows of the last box they went to; the picture is saved
// as build/tests/bulkticket-import.png.
TEST_F(BulkTicketImport, TheImportedRowsShowInTheirBox)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    form_->ImportFile(
        1,
        Workbook({Header, Good("2330", "買", "2000", "600", "E"), Good("2317", "賣", "1000", "610.5", "E"),
                  "['9A95','1111111','9999','普通','現股','買',1000,'600','E']"}));
    EXPECT_EQ("匯入筆數3，成功 2 筆，失敗 1 筆", form_->LastImportSummary());
    EXPECT_EQ((std::vector<std::string>{"2317S", "2330B"}), Symbols(form_->Box('E')));
    EXPECT_EQ(form_->Box('E'), form_->CurrentBox());
    QApplication::processEvents();
    EXPECT_TRUE(
        form_->grab().toImage().save(QString::fromStdString((TestsFolder() / "bulkticket-import.png").string())));
}

// The live price column finds the quote of a row whose order-side sub-exchange is not the quote
// store's: the store is asked for any board of the code.
records::TQuoteSymbolRecord g_quote2330{};

records::TQuoteSymbolRecord* AnyBoardOnly(const records::TSymbolKey* key)
{
    return key && key->exc == 1 && key->sexc == 0xFFFF && std::string(key->sno) == "2330" ? &g_quote2330 : nullptr;
}

TEST_F(BulkTicketImport, TheLivePriceColumnShowsTheQuoteOfTheRowsSymbol)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    std::memset(&g_quote2330, 0, sizeof g_quote2330);
    g_quote2330.Key.exc = 1;
    g_quote2330.Key.sexc = 3;
    std::strcpy(g_quote2330.Key.sno, "2330");
    g_quote2330.LAST = 612;
    g_quote2330.PREV = 600;
    const auto previous = pricelink::FindSymbol;
    pricelink::FindSymbol = &AnyBoardOnly;
    form_->ImportFile(
        1, Workbook({Header, Good("2330", "買", "1000", "600", "E"), Good("2317", "賣", "1000", "99", "E")}));
    pricelink::FindSymbol = previous;
    TAdvColumnGrid* grid = form_->advGridBatch;
    int live = -1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (grid->Cells(c, 0).find("即時") != std::string::npos)
            live = c;
    ASSERT_GE(live, 0);
    std::map<std::string, std::string> prices;
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            for (const char* code : {"2330", "2317"})
                if (grid->Cells(c, r).find(code) != std::string::npos)
                    prices[code] = grid->Cells(live, r);
    EXPECT_NE("", prices["2330"]);
    EXPECT_NE("--", prices["2330"]);
    EXPECT_EQ("--", prices["2317"]) << "no quote";
}

// The time-in-force editor by the ticket's exchange: a compound option offers IOC and FOK, a
// ticket's own choice is preselected and an unknown one selects the first item; a stock has no
// editor; an empty choice keeps the ticket's time in force.
TEST_F(BulkTicketImport, TheTimeInForceEditorFollowsTheTicketsExchange)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        char productClass;
        const char* secondLeg;
        const char* timeInForce;
        bool offered;
        std::vector<std::string> items;
        int selected;
    };
    const Case cases[] = {
        {'O', "TXO17000C4", "FOK", true, {"IOC", "FOK"}, 1},
        {'O', "", "FOK", true, {"ROD", "IOC", "FOK"}, 2},
        {'T', "", "XYZ", true, {"ROD", "IOC", "FOK"}, 0},
        {'S', "", "MIT", true, {"ROD", "FOK", "FAK", "MTL", "MIT", "SLO"}, 4},
        {'C', "", "ROD", false, {}, -1},
    };
    for (const Case& c : cases) {
        TOrderForm ticket = Ticket("2330", 'B');
        ticket.ProductClass = c.productClass;
        ticket.SecondLeg = records::CodePageText(c.secondLeg);
        ticket.TimeInForce = records::CodePageText(c.timeInForce);
        TAG_BULKTICKETDATA row{};
        row.Ticket = &ticket;
        EXPECT_EQ(c.offered, form_->FillTimeInForceCombo(form_->advGridBatch, &row)) << c.productClass;
        if (!c.offered)
            continue;
        EXPECT_EQ(c.items, form_->TimeInForceItems()) << c.productClass;
        EXPECT_EQ(c.selected, form_->TimeInForceIndex()) << c.productClass;
    }
    EXPECT_FALSE(form_->FillTimeInForceCombo(form_->advGridBatch, nullptr));

    TOrderForm ticket = Ticket("2330", 'B');
    ticket.ProductClass = 'T';
    ticket.TimeInForce = records::CodePageText("ROD");
    AddToBox('A', ticket);
    TAdvStringGrid* grid = form_->advGridBatch;
    auto* shown = static_cast<TAG_BULKTICKETDATA*>(grid->Objects(0, 1));
    ASSERT_NE(nullptr, shown);
    form_->advGridBatchComboChange(grid, 0, 1, 0, "");
    EXPECT_EQ("ROD", shown->Ticket->TimeInForce.bytes);
    form_->advGridBatchComboChange(grid, 0, 1, -1, "IOC");
    EXPECT_EQ("ROD", shown->Ticket->TimeInForce.bytes);
    form_->advGridBatchComboChange(grid, 0, 0, 1, "IOC");
    EXPECT_EQ("ROD", shown->Ticket->TimeInForce.bytes);
    form_->advGridBatchComboChange(grid, 0, 1, 1, "IOC");
    EXPECT_EQ("IOC", shown->Ticket->TimeInForce.bytes);

    // The header row is never edited, the select column's check boxes are, other columns not.
    bool canEdit = true;
    form_->advGridBatchCanEditCell(grid, 0, 0, canEdit);
    EXPECT_FALSE(canEdit);
    int select = -1;
    int other = -1;
    for (int c = 0; c < grid->ColCount(); ++c) {
        const int kind = BoardKind(grid, c);
        if (kind == 0 && select < 0)
            select = c;
        else if (kind > 5 && kind != 22 && other < 0)
            other = c;
    }
    ASSERT_GE(select, 0);
    ASSERT_GE(other, 0);
    canEdit = false;
    form_->advGridBatchCanEditCell(grid, 1, select, canEdit);
    EXPECT_TRUE(canEdit);
    canEdit = true;
    form_->advGridBatchCanEditCell(grid, 1, other, canEdit);
    EXPECT_FALSE(canEdit);
    TBatchCellEditor editor = TBatchCellEditor::None;
    form_->advGridBatchGetEditorType(grid, other, 1, editor);
    EXPECT_EQ(TBatchCellEditor::None, editor);
}

// A click on the time-in-force cell of a futures row drops its list down over the cell with the
// ticket's choice selected; the item chosen goes into the ticket and the cell, and the list goes
// when it closes. A click on another cell opens none.
TEST_F(BulkTicketImport, AClickOnTheTimeInForceCellDropsItsListDown)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm ticket = Ticket("TXFH4", 'B');
    ticket.ProductClass = 'T';
    ticket.TimeInForce = records::CodePageText("ROD");
    AddToBox('A', ticket);
    TAdvStringGrid* grid = form_->advGridBatch;
    auto* shown = static_cast<TAG_BULKTICKETDATA*>(grid->Objects(0, 1));
    ASSERT_NE(nullptr, shown);
    int tif = -1;
    int other = -1;
    for (int c = 0; c < grid->ColCount(); ++c) {
        const int kind = BoardKind(grid, c);
        if (kind == 22)
            tif = c;
        else if (kind > 5 && other < 0)
            other = c;
    }
    ASSERT_GE(tif, 0) << "the batch board shows the time in force";
    // Past the window's width the user scrolls to it first.
    grid->ScrollInView(tif, 1);
    ASSERT_TRUE(grid->OnClickCell);
    grid->OnClickCell(grid, 1, other);
    EXPECT_EQ(nullptr, form_->TimeInForceList());

    grid->OnClickCell(grid, 1, tif);
    QComboBox* list = form_->TimeInForceList();
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(3, list->count());
    EXPECT_EQ("ROD", list->itemText(0).toStdString());
    EXPECT_EQ("FOK", list->itemText(2).toStdString());
    EXPECT_EQ(0, list->currentIndex());
    const TRect cell = grid->CellRect(tif, 1);
    EXPECT_EQ(QRect(cell.Left, cell.Top, cell.Width(), cell.Height()), list->geometry());
    list->setCurrentIndex(1);
    Q_EMIT list->activated(1);
    EXPECT_EQ("IOC", shown->Ticket->TimeInForce.bytes);
    EXPECT_EQ("IOC", grid->Cells(tif, 1));
    list->hidePopup();
    EXPECT_TRUE(plat::test::PumpUntil([&] { return form_->TimeInForceList() == nullptr; }));

    // Opened again, the list selects the ticket's new choice.
    grid->OnClickCell(grid, 1, tif);
    ASSERT_NE(nullptr, form_->TimeInForceList());
    EXPECT_EQ(1, form_->TimeInForceList()->currentIndex());
    form_->TimeInForceList()->hidePopup();
}

// The colour set-up keeps the user on the tab they were on and gives the grid and the active tab
// their colours from the order colour table.
TEST_F(BulkTicketImport, TheColoursKeepTheActiveTab)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    form_->PageControles1->SetActivePageIndex(3);
    form_->ApplyColours();
    EXPECT_EQ(3, form_->PageControles1->ActivePageIndex());
    KMWCOLOR* colors = TOrderConfigInterface().GetKMWCOLORPtr();
    ASSERT_NE(nullptr, colors);
    EXPECT_EQ(TColor(colors->Slots[35]), form_->PageControles1->ActivePage()->ActiveColor());
}

// The font set-up through TypeFace: the dialog gets the board's font; its answer comes back as
// WM_USER+34 and is applied (mode 0) or taken back (mode 1); a board outside 0 to 30 is refused.
TEST_F(BulkTicketImport, TheFontDialogsAnswerIsAppliedOrTakenBack)
{
    fs::create_directories(Root.Path() + "CustomLib");
    fs::copy_file(TestsFolder() / "libs" / "bt_typeface.so", Root.Path() + "CustomLib/TypeFace.so");
    HMODULE recorder = LoadLibrary((Root.Path() + "CustomLib/TypeFace.so").c_str());
    ASSERT_NE(0u, recorder);
    auto setMode = reinterpret_cast<void (*)(int)>(GetProcAddress(recorder, "SetDialogMode"));
    auto lastFont = reinterpret_cast<void* (*)()>(GetProcAddress(recorder, "LastFont"));
    ASSERT_TRUE(setMode && lastFont);
    ASSERT_NO_FATAL_FAILURE(Open());
    form_->N2Click(nullptr);
    EXPECT_EQ(1, form_->FontNotices());
    EXPECT_EQ(static_cast<void*>(ReportBoardAt(16).FontObj), lastFont());
    setMode(1);
    form_->N2Click(nullptr);
    EXPECT_EQ(2, form_->FontNotices());
    EXPECT_TRUE(form_->ApplyBoardFontChange(16));
    EXPECT_FALSE(form_->ApplyBoardFontChange(31));
    EXPECT_FALSE(form_->ApplyBoardFontChange(-1));
    // No request: nothing.
    SendMessage(form_->Handle(), WM_BULKTICKETFONT, 0, 0);
    EXPECT_EQ(2, form_->FontNotices());
    Close();
    FreeLibrary(recorder);
}

// "回報轉檔": the grid's texts as a workbook that openpyxl reads, an RTF table that unrtf reads
// and a web page that html.parser reads, every text escaped (a cell of markup stays text).
TEST_F(BulkTicketImport, TheGridExportsReadBackWithTheGridsTexts)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm buy = Ticket("2330", 'B');
    TOrderForm sell = Ticket("2317", 'S', "610.5");
    AddToBox('A', buy);
    AddToBox('A', sell);
    TAdvStringGrid* grid = form_->advGridBatch;
    ASSERT_GE(grid->ColCount(), 3);
    grid->SetCells(grid->ColCount() - 1, 2, "<b>&amp;{\\rtf} 台積");
    const gridexport::TGridTexts texts = gridexport::GridTexts(*grid);
    std::string expected; // cells joined by "|", rows by lines, line breaks as "\\n"
    std::string words; // every text's words, one a line
    for (const auto& row : texts) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string cell = row[c];
            for (std::size_t p = 0; (p = cell.find('\n', p)) != std::string::npos; p += 2)
                cell.replace(p, 1, "\\n");
            expected += (c ? "|" : "") + cell;
            QString::fromStdString(row[c]);
            for (const QString& w :
                 QString::fromStdString(row[c]).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                words += w.toStdString() + "\n";
        }
        expected += "\n";
    }
    ASSERT_NE(std::string::npos, words.find("2317"));

    ASSERT_TRUE(form_->SaveGridAs(dir_ + "/grid.xlsx", 1));
    EXPECT_EQ(expected,
              Python("import openpyxl,sys\n"
                     "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                     "for row in ws.iter_rows(min_row=1,max_row=ws.max_row):\n"
                     "  print('|'.join('' if c.value is None else str(c.value).replace('\\n','\\\\n') for c in row))\n",
                     dir_ + "/grid.xlsx"));

    ASSERT_TRUE(form_->SaveGridAs(dir_ + "/grid.doc", 2));
    // unrtf writes other characters as entities only with the text format's unisymbol tag.
    fs::create_directories(dir_ + "/unrtf");
    for (const auto& e : fs::directory_iterator("/usr/share/unrtf"))
        fs::copy_file(e.path(), dir_ + "/unrtf/" + e.path().filename().string());
    std::ofstream(dir_ + "/unrtf/text.conf", std::ios::app) << "unisymbol_print\n\t&#%;\n";
    EXPECT_EQ(
        words,
        Python(
            "import re,subprocess,sys,os\n"
            "d=os.path.dirname(sys.argv[1])\n"
            "out=subprocess.run(['unrtf','-P',d+'/unrtf','--text',sys.argv[1]],capture_output=True,text=True).stdout\n"
            "body=[l for l in out.split('\\n') if not l.startswith('###') and not l.startswith('-----')]\n"
            "text=re.sub('&#([0-9]+);',lambda m: chr(int(m.group(1))),'\\n'.join(body))\n"
            "for w in text.split(): print(w)\n",
            dir_ + "/grid.doc"));

    ASSERT_TRUE(form_->SaveGridAs(dir_ + "/grid.htm", 3));
    EXPECT_EQ(expected,
              Python("import html.parser,sys\n"
                     "class P(html.parser.HTMLParser):\n"
                     "  def __init__(s): super().__init__(); s.rows=[]; s.cell=None\n"
                     "  def handle_starttag(s,t,a):\n"
                     "    if t=='tr': s.rows.append([])\n"
                     "    if t in('td','th'): s.cell=''\n"
                     "    if t=='br' and s.cell is not None: s.cell+='\\\\n'\n"
                     "  def handle_endtag(s,t):\n"
                     "    if t in('td','th'): s.rows[-1].append(s.cell); s.cell=None\n"
                     "  def handle_data(s,d):\n"
                     "    if s.cell is not None: s.cell+=d\n"
                     "p=P(); p.feed(open(sys.argv[1],encoding='utf-8').read())\n"
                     "for r in p.rows: print('|'.join(r))\n",
                     dir_ + "/grid.htm"));
    EXPECT_FALSE(form_->SaveGridAs(dir_ + "/grid.txt", 4));
    EXPECT_FALSE(form_->SaveGridAs("", 1));
}

} // namespace

} // namespace bulkticketimport_test
