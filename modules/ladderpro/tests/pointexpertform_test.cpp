// The expert ladder window as a real widget under the offscreen platform, in a fixture
// application root: its caption, grid sizes and row count, what the grid's clicks, right click
// and wheel hand to the window's other half, the messages of its checks, the close question
// while a strategy waits, the day log's head block and the log-in folders (with the names a
// server could send), the log root when the order link gives none, the log numbers, and the
// module as the host loads it (exports, Execute's one or two windows, CL_NAME against a saved
// state, ShortCutEvent). The window is saved as build/tests/ladderpro.png.
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/pointexpertform.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "testsupport/loadedladder.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/base/routinelog.h"
#include "common/contracts/framemessages.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/plugincontract.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "components/message.h"
#include "platform/core/datetime.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "testsupport/elfsymbols.h"
#include "testsupport/testkit.h"

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace pointexpertform_test {

namespace {

namespace fs = std::filesystem;

fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LadderWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ladderpro::ResetLogRoot();
        form_ = CreateForm<TPointExpertForm>(Application);
        form_->resize(648, 720);
        form_->show();
        ASSERT_TRUE(plat::test::PumpUntil([&] { return form_->isVisible(); }));
    }
    void TearDown() override
    {
        if (form_) {
            form_->SetAskBeforeClose(false);
            form_->Free();
        }
    }

    // A symbol with both records, of the market given, and priced rows 100 down to 100 - n.
    void HoldSymbol(std::uint16_t market)
    {
        quote_ = {};
        order_ = {};
        quote_.Key.exc = market;
        order_.Key.exc = market;
        std::strcpy(quote_.Key.sno, market == 1 ? "2330" : "TXFA7");
        TPointerSymbol next;
        next.Key = quote_.Key;
        next.QuoteRecord = &quote_;
        next.OrderSymbolRecord = &order_;
        form_->Symbol()->Assign(next);
        for (int r = 1; r < form_->GridQuote->RowCount() - 1; ++r)
            form_->GridQuote->SetCells(5, r, std::to_string(100 - r));
        form_->TradingOverride = 1;
    }

    QPoint CellCentre(int col, int row) const
    {
        const TRect r = form_->GridQuote->CellRect(col, row);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint p = form_->GridQuote->viewport()->mapFrom(form_->GridQuote, CellCentre(col, row));
        QTest::mouseClick(form_->GridQuote->viewport(), button, {}, p);
    }

    plat::test::TempAppRoot root_;
    TPointExpertForm* form_ = nullptr;
    records::TQuoteSymbolRecord quote_{};
    records::SymbolRecord order_{};
};

TEST_F(LadderWindow, OpensInQuickOrderModeWithElevenColumns)
{
    EXPECT_EQ("策略搶價 : 搶價下單", form_->Caption());
    ASSERT_EQ(11, form_->GridQuote->ColCount());
    // The joined header pairs show their text in the wide cell of the pair.
    const char* headers[] = {"", "搶價下單", "", "委買", "買量", "價格", "賣量", "委賣", "", "搶價下單", ""};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(headers[c], form_->GridQuote->Cells(c, 0)) << c;
    EXPECT_EQ(std::string("v") + TPointExpertForm::kVersion, form_->StatusPanel2->Caption());
    // Every event the window's table names is written.
    EXPECT_TRUE(formbuilder::UnboundHandlers(form_).empty());

    QImage shot(form_->size(), QImage::Format_ARGB32);
    form_->render(&shot);
    shot.save(QString::fromStdString((TestsFolder() / "ladderpro.png").string()));

    // "說明" lists the four help pages.
    ASSERT_NE(nullptr, form_->PopupMenuNotice);
    ASSERT_EQ(4, form_->PopupMenuNotice->actions().size());
    EXPECT_EQ(QStringLiteral("特別註記"), form_->PopupMenuNotice->actions()[3]->text());
}

TEST_F(LadderWindow, SizesItsColumnsAndRowsToTheGrid)
{
    form_->GridQuote->resize(536 + (form_->GridQuote->width() - form_->GridQuote->viewport()->width()), 400);
    form_->GridQuoteResize();
    EXPECT_EQ(22, form_->GridQuote->ColWidths(0));
    EXPECT_EQ(22, form_->GridQuote->ColWidths(10));
    for (int c : {1, 3, 4, 5, 6, 7, 9})
        EXPECT_EQ(64, form_->GridQuote->ColWidths(c)) << c;
    const int rowHeight = GridRowHeight(*form_->GridQuote, 1);
    EXPECT_EQ(std::max(3, form_->GridQuote->ClientHeight() / rowHeight), form_->GridQuote->RowCount());
    form_->GridQuote->resize(form_->GridQuote->width(), rowHeight);
    form_->GridQuoteResize();
    EXPECT_EQ(3, form_->GridQuote->RowCount());
}

TEST_F(LadderWindow, ClicksHandTheRowToTheLadderActions)
{
    HoldSymbol(2);
    plat::test::MessageBoxRecorder boxes(IDOK);
    const int row = 3;
    const std::string price = form_->GridQuote->Cells(5, row);
    // Quick order without free style: nothing at all.
    Click(3, row);
    EXPECT_TRUE(form_->LadderCalls.empty());
    EXPECT_EQ(0, boxes.Count());
    form_->SetFreeStyle(true);
    Click(3, row);
    ASSERT_EQ(1u, form_->LadderCalls.size());
    EXPECT_EQ("SendLadderOrder", form_->LadderCalls[0].Operation);
    EXPECT_EQ(0, form_->LadderCalls[0].Mode);
    EXPECT_EQ('B', form_->LadderCalls[0].Side);
    EXPECT_EQ(price, form_->LadderCalls[0].Price);
    EXPECT_EQ(0, form_->LadderCalls[0].PriceType);
    // Stop-loss mode on a futures symbol refuses the close position type.
    ASSERT_TRUE(form_->SetStrategyMode(3));
    form_->OrderTypeClose->SetChecked(true);
    Click(7, row);
    EXPECT_EQ("本策略倉別不得為「平倉」。", boxes.Last().text);
    EXPECT_EQ("策略搶價", boxes.Last().caption);
    EXPECT_EQ(1u, form_->LadderCalls.size());
    // Outside the trading session: silent in the price column, a message elsewhere.
    form_->TradingOverride = 0;
    const int before = boxes.Count();
    Click(5, row);
    EXPECT_EQ(before, boxes.Count());
    Click(1, row);
    EXPECT_EQ("非可交易時段，不開放搶價策略。", boxes.Last().text);
}

TEST_F(LadderWindow, StockStopLossBuyRefusesShortSales)
{
    HoldSymbol(1);
    plat::test::MessageBoxRecorder boxes(IDOK);
    ASSERT_TRUE(form_->SetStrategyMode(3));
    form_->OrderTypeBorrow->SetChecked(true);
    Click(3, 2);
    EXPECT_EQ("僅支援現股買進及融資買進。", boxes.Last().text);
    EXPECT_TRUE(form_->LadderCalls.empty());
    // The sell on the same row goes on.
    Click(7, 2);
    ASSERT_EQ(1u, form_->LadderCalls.size());
    EXPECT_EQ('S', form_->LadderCalls[0].Side);
    EXPECT_EQ(3, form_->LadderCalls[0].Mode);
}

TEST_F(LadderWindow, RightClickRecentresOnlyWithoutLastPriceInView)
{
    HoldSymbol(2);
    form_->Symbol()->CenterPrice = "97";
    ASSERT_TRUE(form_->LastPriceInView());
    Click(5, 2, Qt::RightButton);
    EXPECT_TRUE(form_->UserScrolled());
    EXPECT_EQ("97", form_->Symbol()->CenterPrice);
    form_->CheckBoxLastPriceInView->SetChecked(false);
    form_->CheckBoxLastPriceInViewClick(nullptr);
    form_->Symbol()->CenterPrice = "97";
    Click(5, 2, Qt::RightButton);
    // Recentred on the last trade (the record's 0).
    EXPECT_NE("97", form_->Symbol()->CenterPrice);
}

TEST_F(LadderWindow, AWheelNotchCountsAsTheUsersScroll)
{
    HoldSymbol(2);
    QWheelEvent wheel(QPointF(20, 20), form_->GridQuote->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form_->GridQuote->viewport(), &wheel);
    EXPECT_TRUE(form_->UserScrolled());
}

TEST_F(LadderWindow, ClosingWithAWaitingStrategyAsksFirst)
{
    HoldSymbol(2);
    TFlushSetting setting;
    setting.Kind = 1;
    setting.Quantity = 1;
    setting.Cond1.Operator = opGreaterEqual;
    setting.Cond1.TriggerPrice = 105;
    setting.Cond1.TriggerPriceText = "105";
    setting.Cond1.Side = 'B';
    form_->Engine()->AddSetting(setting);
    ASSERT_TRUE(form_->Engine()->HasActive());
    plat::test::MessageBoxRecorder boxes(IDCANCEL);
    EXPECT_FALSE(form_->MDIChildCloseQuery());
    EXPECT_EQ(1, boxes.Count());
    EXPECT_TRUE(form_->Engine()->HasActive());
    boxes.AnswerNext({IDOK});
    EXPECT_TRUE(form_->MDIChildCloseQuery());
    // The host's own destruction at shutdown does not ask.
    form_->SetAskBeforeClose(false);
    EXPECT_TRUE(form_->MDIChildCloseQuery());
    EXPECT_EQ(2, boxes.Count());
}

TEST_F(LadderWindow, WritesTheDayLogHeadOnceADay)
{
    ASSERT_NE(nullptr, form_->Log());
    const std::string file = form_->Log()->FileName();
    ASSERT_FALSE(file.empty());
    const std::string text = ReadAll(file);
    EXPECT_EQ(0u, text.find("[FileHead]\r\nDate="));
    EXPECT_NE(std::string::npos, text.find("Form=" + form_->Name() + "\r\n"));
    EXPECT_NE(std::string::npos, text.find("Version=1.2020.602.1\r\n\r\n"));
    EXPECT_NE(std::string::npos, text.find("視窗開啟"));
    struct stat st { };
    ASSERT_EQ(0, ::stat(file.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    // A second window of the day has its own name and so its own file.
    auto* second = CreateForm<TPointExpertForm>(Application);
    EXPECT_NE(form_->Name(), second->Name());
    EXPECT_NE(file, second->Log()->FileName());
    EXPECT_EQ(ladderpro::LogFileNumber(ExtractFileName(second->Log()->FileName()), "PointExpertForm"), "2");
    second->SetAskBeforeClose(false);
    second->Free();
}

TEST_F(LadderWindow, AccountsFromTheListAndFromALinkedWindow)
{
    records::AccountRecord first{};
    records::AccountRecord second{};
    form_->ComboBoxAccount->AddItem("first", &first);
    form_->ComboBoxAccount->AddItem("second", &second);
    form_->ComboBoxAccount->SetItemIndex(0);
    form_->ComboBoxAccountChange(nullptr);
    ASSERT_EQ(&first, form_->Account());
    const std::string logged = ReadAll(form_->Log()->FileName());
    EXPECT_NE(std::string::npos, logged.find("<切換帳號><first>"));
    // The same account again only resets the labels; it logs nothing.
    form_->LabelLongPos->SetCaption("3");
    form_->ComboBoxAccountChange(nullptr);
    EXPECT_EQ("--", form_->LabelLongPos->Caption());
    EXPECT_EQ(logged, ReadAll(form_->Log()->FileName()));
    // Another window's link selects the account it names; one this list lacks changes nothing.
    TLadderAccountLink link{0, 0, nullptr, &second};
    TSyncItem item{VNTR_SYNCLADDERACCOUNT, static_cast<std::int32_t>(sizeof link), &link};
    form_->AccountLinkReceived(&item);
    EXPECT_EQ(&second, form_->Account());
    EXPECT_EQ(1, form_->ComboBoxAccount->ItemIndex());
    records::AccountRecord stranger{};
    link.Account = &stranger;
    form_->AccountLinkReceived(&item);
    EXPECT_EQ(&second, form_->Account());
    // Another item kind is not an account link.
    link.Account = &first;
    item.Id = SyncItemId(2, 3);
    form_->AccountLinkReceived(&item);
    EXPECT_EQ(&second, form_->Account());
}

// The day of the last opening, as the date file keeps it, is the DOS date that a zip archive
// stores for that day (time 0), and configparser reads the file.
TEST(LadderDayLogDates, TheDateFileHoldsDosDatesOfTheDay)
{
    plat::test::TempAppRoot root;
    plat::SetFixedNow(EncodeDate(2026, 12, 19) + EncodeTime(9, 30, 0, 0));
    ladderpro::ResetLogRoot();
    auto* form = CreateForm<TPointExpertForm>(Application);
    const std::string file = IncludeTrailingPathDelimiter(plat::AppFolder(3)) + "LadderExpert_LogFiledate.ini";
    const std::string script = root.Write(
        "Temp/dates.py",
        "import configparser, struct, sys, zipfile\n"
        "c = configparser.ConfigParser()\n"
        "c.optionxform = str\n"
        "c.read(sys.argv[1], encoding='utf-8')\n"
        "z = zipfile.ZipInfo('a', (2026, 12, 19, 0, 0, 0))\n"
        "z.CRC = z.compress_size = z.file_size = 0\n"
        "h = z.FileHeader()\n"
        "time, date = struct.unpack('<HH', h[10:14])\n"
        "packed = date << 16 | time\n"
        "print(int(c['LastOpenForm']['FileDate']) == packed, int(c['LogFileDate'][sys.argv[2]]) == packed)\n");
    FILE* pipe = popen(("python3 '" + script + "' '" + file + "' " + form->Name()).c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    char line[64] = {};
    ASSERT_NE(nullptr, std::fgets(line, sizeof line, pipe));
    pclose(pipe);
    EXPECT_EQ(std::string("True True\n"), line);
    EXPECT_TRUE(form->NewDay());
    form->SetAskBeforeClose(false);
    form->Free();
    // The same day again is no new day.
    form = CreateForm<TPointExpertForm>(Application);
    EXPECT_FALSE(form->NewDay());
    form->SetAskBeforeClose(false);
    form->Free();
    plat::ClearFixedNow();
}

// A ladder placed while a frame is set up (its owner says so) keeps the day's first notice for
// the ladder the view makes afterwards: it neither shows it nor marks the day as seen.
TEST(LadderDayLogDates, ALadderPlacedInTheSetUpLeavesTheDaysNoticeToTheNextOne)
{
    plat::test::TempAppRoot root;
    plat::SetFixedNow(EncodeDate(2026, 12, 21) + EncodeTime(9, 30, 0, 0));
    ladderpro::ResetLogRoot();
    TForm setUpHost;
    setUpHost.setProperty(FM_SETUPHOSTPROPERTY, true);
    auto* placed = CreateForm<TPointExpertForm>(&setUpHost);
    EXPECT_FALSE(placed->NewDay());
    placed->SetAskBeforeClose(false);
    placed->Free();
    auto* shown = CreateForm<TPointExpertForm>(Application);
    EXPECT_TRUE(shown->NewDay());
    shown->SetAskBeforeClose(false);
    shown->Free();
    plat::ClearFixedNow();
}

TEST(LadderModuleNames, LogNumbersLoginFoldersAndTheLogRoot)
{
    EXPECT_EQ("1", ladderpro::LogFileNumber("012_MON_PointExpertForm.log", "PointExpertForm"));
    EXPECT_EQ("3", ladderpro::LogFileNumber("012_MON_PointExpertForm_2.log", "PointExpertForm"));
    EXPECT_EQ("", ladderpro::LogFileNumber("012_MON_Other.log", "PointExpertForm"));
    EXPECT_EQ("", ladderpro::LogFileNumber("PointExpertForm.txt", "PointExpertForm"));

    const auto login = [](char kind, const char* branch, const char* account, const char* id) {
        records::TOrderLoginRecord r{};
        std::strcpy(r.CompanyCode, branch);
        std::strcpy(r.AccountNo, account);
        std::strcpy(r.IdentityNo, id);
        r.LoginKind = kind;
        return ladderpro::LoginFolderName(&r);
    };
    EXPECT_EQ("ID_A123", login(' ', "", "", "A123"));
    EXPECT_EQ("F_9A95_1111111", login('F', "9A95", "1111111", ""));
    EXPECT_EQ("", login('S', "9A95", "1", ""));
    EXPECT_EQ("", ladderpro::LoginFolderName(nullptr));
    // A name that would climb out of the root or name two folders stays one folder.
    for (const char* id : {"../x", "..", "a/b", "a\\b", "x\x01y"}) {
        const std::string name = login(' ', "", "", id);
        EXPECT_EQ(std::string::npos, name.find('/')) << id;
        EXPECT_EQ(std::string::npos, name.find('\\')) << id;
        EXPECT_EQ(std::string::npos, name.find("..")) << id;
        for (char c : name)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << id;
    }

    EXPECT_EQ("/srv/app/Order/Log/LadderPro", ladderpro::LogRootFor("TOrderKernel\\PathError", "/srv/app/"));
    EXPECT_EQ("/srv/app/Order/Log/LadderPro", ladderpro::LogRootFor("", "/srv/app"));
    EXPECT_EQ("/srv/app/Order/Log/LadderPro", ladderpro::LogRootFor(nullptr, "/srv/app"));
    EXPECT_EQ("/srv/app/Order/Log/LadderPro", ladderpro::LogRootFor("Order\\Log", "/srv/app"));
    EXPECT_EQ("/data/Order/Log/LadderPro", ladderpro::LogRootFor("/data/Order/Log/", "/srv/app"));
}

class LadderModule : public ladder::test::LoadedLadder {
protected:
    LadderModule() : LoadedLadder("LadderPro", "PointExpertForm") { }
    void SetUp() override
    {
        LoadedLadder::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_NE(nullptr, shortCut_);
        }
    }
};

TEST_F(LadderModule, ExportsExactlyItsEntryPoints)
{
    const std::set<std::string> names = plat::test::DefinedDynamicSymbols(root_.Path() + "/ChildForms/LadderPro.so");
    EXPECT_EQ((std::set<std::string>{"ChildCreate", "ChildDestroy", "Execute", "ExportParam", "GoSleep", "ImportParam",
                                     "Initialize", "PointExpertForm", "ShortCutEvent", "Terminate", "WakeUp"}),
              names);
    // The first window attached the module, which made the log root, parents and all (the order
    // link gives no folder here), for the owner only.
    ASSERT_NE(nullptr, Execute(""));
    EXPECT_TRUE(fs::is_directory(root_.Path() + "/Order/Log/LadderPro"));
    struct stat st { };
    ASSERT_EQ(0, ::stat((root_.Path() + "/Order/Log/LadderPro").c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
}

TEST_F(LadderModule, ExecuteReusesTheLaunchWindowUnlessANewOneIsAsked)
{
    TForm* first = Execute("");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Execute(""));
    EXPECT_EQ(first, *shared_);
    TForm* other = Execute("CL_NEWWINDOW=1");
    ASSERT_NE(nullptr, other);
    EXPECT_NE(first, other);
    EXPECT_NE(first->Name(), other->Name());
    EXPECT_EQ(first, *shared_);
}

TEST_F(LadderModule, ASavedStateOfTheSameVersionOverridesTheLaunchName)
{
    root_.Write("Config/LadderExpert.ini",
                "[System]\nClassName=TPointExpertForm\nConfigVersion=20130527\n[Property]\nCaption=我的搶價\n");
    TForm* form = Execute("CL_NAME=夜盤");
    ASSERT_NE(nullptr, form);
    EXPECT_EQ("我的搶價 : 搶價下單", form->Caption());
    childDestroy_(form);
    made_.clear();
    root_.Write("Config/LadderExpert.ini",
                "[System]\nClassName=TPointExpertForm\nConfigVersion=20120101\n[Property]\nCaption=我的搶價\n");
    form = Execute("CL_NAME=夜盤");
    EXPECT_EQ("夜盤 : 搶價下單", form->Caption());
}

TEST_F(LadderModule, ShortCutEventLeavesKeysToTheFocusedEditBox)
{
    auto* ladder = dynamic_cast<TPointExpertForm*>(Execute(""));
    ASSERT_NE(nullptr, ladder);
    ladder->activateWindow();
    struct TCase {
        QWidget* focus;
        LRESULT result;
        bool handled;
    };
    const TCase cases[] = {
        {ladder->EditOrderQty, 1, true},
        {ladder->EditStopLoss, 1, false},
        {ladder->GridQuote, 77, false},
    };
    for (const TCase& c : cases) {
        c.focus->setVisible(true);
        c.focus->parentWidget()->setVisible(true);
        c.focus->setFocus();
        ASSERT_TRUE(plat::test::PumpUntil([&] { return ladder->focusWidget() == c.focus; }));
        TWMKey key;
        key.Msg = 0x0100;
        key.CharCode = 'A';
        key.Result = 77;
        bool handled = false;
        shortCut_(ladder, &key, &handled);
        EXPECT_EQ(c.result, key.Result);
        EXPECT_EQ(c.handled, handled);
    }
}

} // namespace

} // namespace pointexpertform_test
