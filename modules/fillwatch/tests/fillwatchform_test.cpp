// The real-time order report window over the real BrokerLink, BookKeep, TicketPrefs and
// TicketKit of a fixture application root, against the loopback test order server: two
// accounts (a stock account 1111111 and a foreign-stock account 2222222) and the day's orders of
// kinds "", "H", "T" and "X". The list newest first, its kind and account filters, what each
// notice does, the page buttons after a disconnect, the shared colour table, the account pair
// message, the mode settings file (read back with Python's configparser) and the details: a
// foreign-stock order asks the server and its answers fill the pop-up, a stock order opens
// TicketKit's details. The window with its pop-up is saved as build/tests/fillwatch.png.
#include "modules/fillwatch/apreport.h"
#include "modules/fillwatch/fillwatchform.h"
#include "modules/fillwatch/filterroot.h"
#include "modules/fillwatch/formorderlist.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/testkit.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fillwatchform_test {

namespace {

namespace fs = std::filesystem;
using plat::test::OrderServer;
using plat::test::PumpUntil;
using Pairs = OrderServer::Pairs;

fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

std::string Shell(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "no shell";
    std::string out;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

QPoint InViewport(const TAdvColumnGrid& grid, const TRect& r)
{
    return grid.viewport()->mapFrom(&grid, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

class FillWatchWindow : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        std::vector<std::string> parts = OrderWindowLibraries();
        parts.push_back("CommonLib/OrderInitialSetup");
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRoot(parts));
        ASSERT_NO_FATAL_FAILURE(LogInAccount('T', "1111111", Accounts()));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        platform_ = std::make_unique<TVantoroPlatform>();
    }
    void TearDown() override
    {
        if (form_)
            form_->Free();
        form_ = nullptr;
        platform_.reset();
        CloseOrderWindowRoot();
    }

    // The accounts of the log-in, in the server's order.
    virtual std::vector<OrderServer::Account> Accounts() const { return {Stock(), Foreign()}; }
    static OrderServer::Account Stock() { return AccountOf('T', "1111111"); }
    static OrderServer::Account Foreign() { return AccountOf('S', "2222222"); }

    static Pairs Order(const char* orderNo, const char* kind, char productClass = 'C', const char* status = "Y",
                       const char* matched = "0")
    {
        return {{13, productClass == 'S' ? "AAPL" : "2330"},
                {12, std::string(1, productClass)},
                {9, orderNo},
                {17, "B"},
                {11, "0"},
                {19, "20240102"},
                {21, "20240102"},
                {6, "I"},
                {24, status},
                {10, orderNo},
                {14, "2"},
                {38, matched},
                {16, "600"},
                {188, kind},
                {181, "LMT"},
                {101, "ROD"},
                {20, "90000.000"}};
    }
    // The day's orders: the stock account's of every kind, then the foreign account's, filled.
    void SendDay()
    {
        std::string bytes;
        bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 1, Stock(), Order("R0001", "")));
        bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 1, Stock(), Order("R0002", "H")));
        bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 1, Stock(), Order("R0003", "T")));
        bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 1, Stock(), Order("R0004", "X", 'C', "C")));
        bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 1, Foreign(), Order("R0005", "", 'S', "Y", "1")));
        bytes += OrderServer::Envelope("1=12;2=4;");
        const int before = CountKind(NoticeKind(12, 4));
        ASSERT_TRUE(server_.SendRaw(bytes));
        ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(12, 4)) > before; }));
    }
    // The window as a user opens it after the log-in, its list rebuilt from the day's orders.
    void Open(std::size_t rows)
    {
        form_ = CreateForm<TFillWatchForm>(nullptr);
        form_->Show();
        ASSERT_TRUE(PumpUntil([&] { return form_->ShownReports().size() == rows; })) << form_->ShownReports().size();
    }
    std::vector<std::string> OrderNumbers() const
    {
        std::vector<std::string> numbers;
        for (records::ReportEntry* entry : form_->ShownReports())
            numbers.push_back(entry->Main->OrderNo);
        return numbers;
    }
    void Notice(int category, int function, LPARAM record)
    {
        SendMessage(form_->Handle(), WM_BOOKKEEPNOTICE, NoticeKind(category, function), record);
    }
    void* FirstRowObject() const { return form_->AdvColumnGrid->Objects(0, 1); }
    int StatusColumn() const
    {
        for (int c = 0; c < form_->AdvColumnGrid->ColCount(); ++c)
            if (form_->AdvColumnGrid->HasButton(c, 1))
                return c;
        return -1;
    }
    int RowOf(const char* orderNo) const
    {
        for (int r = 1; r < form_->AdvColumnGrid->RowCount(); ++r)
            if (auto* row = static_cast<TOrdRptExt*>(form_->AdvColumnGrid->Objects(0, r)))
                if (std::string(static_cast<records::ReportEntry*>(row->Record())->Main->OrderNo) == orderNo)
                    return r;
        return -1;
    }
    void ClickStatus(int row)
    {
        const int col = StatusColumn();
        ASSERT_GE(col, 0);
        const TRect button = form_->AdvColumnGrid->ButtonRect(col, row);
        ASSERT_GT(button.Width(), 0);
        QTest::mouseClick(form_->AdvColumnGrid->viewport(), Qt::LeftButton, {},
                          InViewport(*form_->AdvColumnGrid, button));
    }
    static QWidget* TopLevel(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    std::unique_ptr<TVantoroPlatform> platform_;
    TFillWatchForm* form_ = nullptr;
};

// The window's root and libraries before the log-in: the order link is not up.
class FillWatchBeforeLogIn : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRootBeforeLogIn());
        platform_ = std::make_unique<TVantoroPlatform>();
    }
    void TearDown() override
    {
        if (form_)
            form_->Free();
        form_ = nullptr;
        platform_.reset();
        CloseOrderWindowRoot();
    }
    std::unique_ptr<TVantoroPlatform> platform_;
    TFillWatchForm* form_ = nullptr;
};

// Opened before the order log-in the list has no rows yet, but its columns carry their titles
// from the start (the header cells were blank until the first order came).
TEST_F(FillWatchBeforeLogIn, TheColumnsHaveTheirTitlesBeforeAnyOrder)
{
    form_ = CreateForm<TFillWatchForm>(nullptr);
    form_->Show();
    plat::test::PumpEvents();
    const TAdvColumnGrid* g = form_->AdvColumnGrid;
    ASSERT_GT(g->ColCount(), 1);
    std::vector<std::string> titles;
    for (int c = 0; c < g->ColCount(); ++c)
        titles.push_back(g->Cells(c, 0));
    EXPECT_EQ("委託狀態", titles.front());
    EXPECT_EQ(titles.end(), std::find(titles.begin(), titles.end(), std::string())) << "a column without its title";
    EXPECT_EQ(nullptr, g->Objects(0, 1)) << "no rows";
    EXPECT_TRUE(form_->grab().save(QString::fromStdString((TestsFolder() / "fillwatch-before-login.png").string())));
}

// The close button at the bottom right stays there however the window is sized, as the page
// buttons stay at the left (it stayed at its design place, mid-bar in a wide window); a narrow
// window never puts it over the page text.
TEST_F(FillWatchBeforeLogIn, TheCloseButtonKeepsToTheRightEdge)
{
    form_ = CreateForm<TFillWatchForm>(nullptr);
    form_->Show();
    plat::test::PumpEvents();
    const QWidget* close = form_->SpeedButton1;
    const QWidget* bar = form_->PanelBottom;
    ASSERT_EQ(530, close->x());
    const int margin = bar->width() - close->x() - close->width();
    const int upLeft = form_->ButtonUp->x();
    for (int width : {900, 617, 1200}) {
        form_->resize(width, form_->height());
        ASSERT_TRUE(plat::test::PumpUntil([&] { return bar->width() == width; })) << width;
        plat::test::PumpEvents();
        EXPECT_EQ(margin, bar->width() - close->x() - close->width()) << width;
        EXPECT_EQ(upLeft, form_->ButtonUp->x()) << width;
    }
    form_->resize(300, form_->height());
    ASSERT_TRUE(plat::test::PumpUntil([&] { return bar->width() == 300; }));
    plat::test::PumpEvents();
    EXPECT_GT(close->x(), form_->LabelReportPage->geometry().right());
}

// The server lists the foreign-stock account first. The account box keeps that order by
// default; AccountSortingType 1 sorts the pairs by account type (a stock account before a
// foreign one), whatever order they came in.
class FillWatchAccountOrder : public FillWatchWindow {
protected:
    std::vector<OrderServer::Account> Accounts() const override { return {Foreign(), Stock()}; }
    std::vector<std::string> AccountNumbers() const
    {
        std::vector<std::string> numbers;
        for (int i = 0; i < form_->cbbAcct->ItemCount(); ++i)
            numbers.push_back(static_cast<records::AccountPairRecord*>(form_->cbbAcct->ItemObject(i))->AccountNo);
        return numbers;
    }
};

// AccountSortingType 2 hands the pairs to BookKeep's set-up order: the log-in's "_SetAct.ini"
// names the accounts shown, in its own order; an account set to 0 is left out; without the file
// the server's order stays.
TEST_F(FillWatchAccountOrder, AccountSortingTypeSortsThePairsByTypeOrByTheSetUpFile)
{
    const fs::path setAct = fs::path(TFillWatchForm::ModeSettingsPath()).parent_path() / "9A95-1111111_SetAct.ini";
    struct Case {
        const char* sorting;
        const char* file; // the set-up file, or none
        std::vector<std::string> numbers;
    } const cases[] = {
        {"0", nullptr, {"2222222", "1111111"}},
        {"1", nullptr, {"1111111", "2222222"}},
        {"2", nullptr, {"2222222", "1111111"}},
        {"2", "[00000000000]\n9A95_1111111_84=1\n9A95_2222222_83=1\n", {"1111111", "2222222"}},
        {"2", "[00000000000]\n9A95_2222222_83=1\n9A95_1111111_84=0\n", {"2222222"}},
    };
    for (const Case& c : cases) {
        Store("Property", "AccountSortingType", c.sorting);
        std::error_code ec;
        fs::remove(setAct, ec);
        if (c.file) {
            fs::create_directories(setAct.parent_path());
            std::ofstream(setAct) << c.file;
        }
        form_ = CreateForm<TFillWatchForm>(nullptr);
        form_->Show();
        ASSERT_TRUE(PumpUntil([&] { return form_->cbbAcct->ItemCount() == static_cast<int>(c.numbers.size()); }))
            << "AccountSortingType " << c.sorting << (c.file ? " with the file" : "") << ": "
            << form_->cbbAcct->ItemCount();
        EXPECT_EQ(c.numbers, AccountNumbers())
            << "AccountSortingType " << c.sorting << (c.file ? " with the file" : "");
        EXPECT_EQ(0, form_->cbbAcct->ItemIndex()) << "the first pair chosen";
        EXPECT_EQ(form_->cbbAcct->ItemObject(0), form_->CurrentPair());
        form_->Free();
        form_ = nullptr;
        plat::test::PumpEvents();
    }
}

// More orders than a page holds: the page buttons and the wheel turn the pages, the labels follow
// and the rows are those of the page, newest first; turning stops at either end.
TEST_F(FillWatchWindow, ThePageButtonsAndTheWheelTurnThePages)
{
    constexpr int total = 25;
    std::string bytes;
    for (int i = 1; i <= total; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "P%04d", i);
        bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 1, Stock(), Order(number, "")));
    }
    bytes += OrderServer::Envelope("1=12;2=4;");
    const int before = CountKind(NoticeKind(12, 4));
    ASSERT_TRUE(server_.SendRaw(bytes));
    ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(12, 4)) > before; }));
    ASSERT_NO_FATAL_FAILURE(Open(total));
    plat::test::PumpEvents();

    const int perPage = form_->Adapter()->Engine()->RowsPerPage();
    ASSERT_GT(perPage, 0);
    ASSERT_LT(perPage, total) << "the window shows every order on one page";
    const int pages = (total + perPage - 1) / perPage;
    auto page = [&](int n) { return std::to_string(n) + "/" + std::to_string(pages) + "頁"; };
    auto topRow = [&]() -> std::string {
        auto* row = static_cast<TOrdRptExt*>(FirstRowObject());
        return row ? static_cast<records::ReportEntry*>(row->Record())->Main->OrderNo : "";
    };
    auto newest = [&](int index) { return std::string(form_->ShownReports()[index]->Main->OrderNo); };
    EXPECT_EQ(page(1), form_->LabelReportPage->Caption());
    EXPECT_EQ(newest(0), topRow());
    EXPECT_EQ("P0025", newest(0));

    QTest::mouseClick(form_->ButtonDown, Qt::LeftButton);
    EXPECT_EQ(page(2), form_->LabelReportPage->Caption());
    EXPECT_EQ(newest(perPage), topRow());
    for (int i = 0; i < pages + 2; ++i)
        QTest::mouseClick(form_->ButtonDown, Qt::LeftButton);
    EXPECT_EQ(page(pages), form_->LabelReportPage->Caption()) << "past the last page";
    EXPECT_EQ(newest((pages - 1) * perPage), topRow());
    for (int i = 0; i < pages + 2; ++i)
        QTest::mouseClick(form_->ButtonUp, Qt::LeftButton);
    EXPECT_EQ(page(1), form_->LabelReportPage->Caption()) << "before the first page";
    EXPECT_EQ(newest(0), topRow());

    // The wheel pages as the buttons do and the labels follow (the window is not in a frame).
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 60), form_->AdvColumnGrid->mapToGlobal(QPointF(10, 60)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form_->AdvColumnGrid->viewport(), &event);
    };
    wheel(-120);
    EXPECT_EQ(page(2), form_->LabelReportPage->Caption());
    EXPECT_EQ(newest(perPage), topRow());
    wheel(120);
    EXPECT_EQ(page(1), form_->LabelReportPage->Caption());
    EXPECT_EQ(newest(0), topRow());
}

TEST_F(FillWatchWindow, ListsTheDaysOrdersNewestFirstAndFiltersThem)
{
    ASSERT_NO_FATAL_FAILURE(SendDay());
    // The shared colour table is filled from the store's system colours, but slots 13 and 14.
    auto colorTable = reinterpret_cast<KMWCOLOR* (*)()>(GetProcAddress(Prefs, "GetKMWCOLORPtr"));
    ASSERT_NE(nullptr, colorTable);
    KMWCOLOR* colors = colorTable();
    ASSERT_NE(nullptr, colors);
    colors->Slots[13] = 0x123456;
    colors->Slots[14] = 0x654321;
    ASSERT_FALSE(fs::exists(TFillWatchForm::ModeSettingsPath()));
    ASSERT_NO_FATAL_FAILURE(Open(5));
    EXPECT_EQ("搶價下單 即時回報明細", form_->Caption());
    EXPECT_EQ(formbuilder::UnboundHandlers(form_), std::vector<std::string>{});

    const struct {
        int slot;
        const char* name;
        char letter;
    } colourSlots[] = {{0, "Window", 'B'},
                       {2, "FuncButton", 'F'},
                       {6, "Buy", 'F'},
                       {8, "Sell", 'F'},
                       {9, "Fixed", 'B'},
                       {12, "Bits", 'F'},
                       {15, "Call", 'B'},
                       {28, "Other", 'F'},
                       {29, "GridFixedRow", 'B'},
                       {31, "GridFreeRowEven", 'B'},
                       {32, "GridFreeRowOdd", 'B'},
                       {34, "GridButtonDelMod", 'B'},
                       {38, "DeactiveTabSheet", 'F'},
                       {39, "OrdWaitToSend", 'F'},
                       {47, "MatchAll", 'F'},
                       {60, "UnknownStatus", 'F'}};
    for (const auto& s : colourSlots)
        EXPECT_EQ(bookkeep::GetSystemColor(s.name, s.letter), colors->Slots[s.slot]) << s.slot;
    EXPECT_EQ(0x123456, colors->Slots[13]);
    EXPECT_EQ(0x654321, colors->Slots[14]);

    // A rebuild while the frame holds its painting off (laying out its desk) leaves the grid
    // painting again once the frame does.
    form_->setUpdatesEnabled(false);
    form_->RebuildReport();
    form_->setUpdatesEnabled(true);
    EXPECT_TRUE(form_->AdvColumnGrid->updatesEnabled());

    // Every kind box on at start (no settings file); newest first.
    EXPECT_TRUE(form_->CheckBox1->Checked() && form_->CheckBox2->Checked() && form_->CheckBox3->Checked());
    EXPECT_EQ((std::vector<std::string>{"R0005", "R0004", "R0003", "R0002", "R0001"}), OrderNumbers());
    EXPECT_EQ("  5筆", form_->LabelReportCount->Caption());
    EXPECT_EQ("1/1頁", form_->LabelReportPage->Caption());
    // The window is as wide as its columns (each with its line) and 3 pixels, at least 630.
    int columns = 0;
    for (int c = 0; c < form_->AdvColumnGrid->ColCount(); ++c)
        columns += form_->AdvColumnGrid->ColWidths(c) + 1;
    EXPECT_EQ(std::max(TFillWatchForm::MinimumClientWidth, columns + 3), form_->width()) << columns;
    EXPECT_EQ(TFillWatchForm::ReportNumber, form_->AdvColumnGrid->Tag());
    ASSERT_EQ(2, form_->cbbAcct->ItemCount());

    // The kind boxes: regular, rush and alert orders go; other kinds stay.
    QTest::mouseClick(form_->CheckBox2, Qt::LeftButton);
    EXPECT_EQ((std::vector<std::string>{"R0005", "R0004", "R0003", "R0001"}), OrderNumbers());
    QTest::mouseClick(form_->CheckBox1, Qt::LeftButton);
    QTest::mouseClick(form_->CheckBox3, Qt::LeftButton);
    EXPECT_EQ((std::vector<std::string>{"R0004"}), OrderNumbers());
    EXPECT_EQ("  1筆", form_->LabelReportCount->Caption());
    QTest::mouseClick(form_->CheckBox1, Qt::LeftButton);
    QTest::mouseClick(form_->CheckBox3, Qt::LeftButton);

    // "目前": the chosen pair's own orders only; the radio sets the filter's account scope.
    QTest::mouseClick(form_->rbNow, Qt::LeftButton);
    EXPECT_TRUE(form_->FilterManager()->TestBit(0, 1));
    EXPECT_FALSE(form_->FilterManager()->TestBit(0, 0));
    auto* foreign = static_cast<records::AccountPairRecord*>(form_->cbbAcct->ItemObject(1));
    const bool firstIsStock = form_->CurrentPair()->AccountType == 'T';
    const std::vector<std::string> stockOrders = {"R0004", "R0003", "R0001"}, foreignOrders = {"R0005"};
    EXPECT_EQ(firstIsStock ? stockOrders : foreignOrders, OrderNumbers());
    // A pair of the window's own list is taken from any sender; anything else is not.
    records::AccountPairRecord stranger{};
    SendMessage(form_->Handle(), WM_FILLWATCHPAIR, reinterpret_cast<WPARAM>(&stranger), 0);
    EXPECT_NE(&stranger, form_->CurrentPair());
    SendMessage(form_->Handle(), WM_FILLWATCHPAIR, reinterpret_cast<WPARAM>(foreign), 0);
    EXPECT_EQ(foreign, form_->CurrentPair());
    EXPECT_EQ(firstIsStock ? foreignOrders : stockOrders, OrderNumbers());
    QTest::mouseClick(form_->rbAll, Qt::LeftButton);
    EXPECT_TRUE(form_->FilterManager()->TestBit(0, 0));
    ASSERT_EQ(4u, form_->ShownReports().size());

    // Order and fill pop-up notices rebuild nothing; a report list notice and the end of an
    // account's reports rebuild without a record; a report rebuilds; a connection notice without
    // a record keeps the list.
    void* first = FirstRowObject();
    Notice(1, 101, 1);
    Notice(1, 102, 1);
    EXPECT_EQ(first, FirstRowObject());
    Notice(1, 1, 0);
    EXPECT_EQ(first, FirstRowObject());
    Notice(1, 9, 0);
    EXPECT_NE(first, FirstRowObject());
    first = FirstRowObject();
    // The end of an account's day's reports after a log-in (they come without notices).
    Notice(1, 109, 0);
    EXPECT_NE(first, FirstRowObject());
    first = FirstRowObject();
    Notice(1, 2, 1);
    EXPECT_NE(first, FirstRowObject());
    Notice(9, 2, 0);
    EXPECT_EQ(4u, form_->ShownReports().size());

    // A disconnect clears the list and lets go of the rows; page turns then read nothing.
    Notice(1001, 2, 0);
    EXPECT_TRUE(form_->ShownReports().empty());
    EXPECT_EQ(nullptr, form_->CurrentPair());
    EXPECT_EQ(nullptr, FirstRowObject());
    QTest::mouseClick(form_->ButtonDown, Qt::LeftButton);
    QTest::mouseClick(form_->ButtonUp, Qt::LeftButton);
    QWheelEvent wheel(QPointF(10, 60), form_->AdvColumnGrid->mapToGlobal(QPointF(10, 60)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form_->AdvColumnGrid->viewport(), &wheel);
    EXPECT_EQ("  0筆", form_->LabelReportCount->Caption());
    // The adapter holds an empty list, not the freed wrappers.
    ASSERT_NE(nullptr, form_->Adapter()->Engine()->Data());
    EXPECT_EQ(0, form_->Adapter()->Engine()->Data()->Count());
    EXPECT_EQ(nullptr, FirstRowObject());

    // Closing writes the switches; the next window reads them back.
    form_->Close();
    plat::test::PumpEvents();
    form_ = nullptr;
    const std::string path = TFillWatchForm::ModeSettingsPath();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ("1,0,1",
              Shell("python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
                    "p=c['Property']; print(p['Generator']+','+p['FastOrder']+','+p['TriggerList'],end='')\" '" +
                    path + "'"));
    ASSERT_NO_FATAL_FAILURE(Open(4));
    EXPECT_TRUE(form_->CheckBox1->Checked());
    EXPECT_FALSE(form_->CheckBox2->Checked());
    EXPECT_TRUE(form_->CheckBox3->Checked());
}

TEST_F(FillWatchWindow, DetailsOfAForeignOrderComeFromTheServerAndAStockOrdersFromTicketKit)
{
    ASSERT_NO_FATAL_FAILURE(SendDay());
    ASSERT_NO_FATAL_FAILURE(Open(5));
    ASSERT_EQ(1, RowOf("R0005"));

    // The foreign order asks for its details and, being filled, its fills.
    ClickStatus(RowOf("R0005"));
    EXPECT_TRUE(
        PumpUntil([&] { return server_.CountContaining("2=19;") > 0 && server_.CountContaining("2=21;") > 0; }));
    ASSERT_NE(nullptr, FormOrderList);
    EXPECT_EQ(form_, FormOrderList->Owner());
    EXPECT_TRUE(FormOrderList->isVisible());
    EXPECT_EQ(form_->ShownReports()[0], FormOrderList->CurrentReport());
    // What BrokerLink keeps of the order so far: its new-order request.
    const std::size_t before = FormOrderList->History().size();
    EXPECT_EQ("9A95-2222222", FormOrderList->LabelAct->Caption());

    // The server's answers fill it: the request and the fill, latest first.
    Pairs change = Order("R0005", "", 'S', "Y", "1");
    change.emplace_back(104, "N0001");
    for (auto& [tag, value] : change)
        if (tag == 6)
            value = "C";
    Pairs fill = Order("R0005", "", 'S', "Y", "1");
    fill.emplace_back(104, "N0002");
    fill.emplace_back(39, "93000000");
    std::string bytes = OrderServer::Envelope(OrderServer::ReportBody(2, 19, Foreign(), change));
    bytes += OrderServer::Envelope(OrderServer::ReportBody(2, 19, Foreign(), {{59, "-1"}}));
    bytes += OrderServer::Envelope(OrderServer::ReportBody(2, 21, Foreign(), fill));
    ASSERT_TRUE(server_.SendRaw(bytes));
    ASSERT_TRUE(PumpUntil([&] { return FormOrderList && FormOrderList->History().size() == before + 2; }))
        << (FormOrderList ? FormOrderList->History().size() : 99);
    EXPECT_EQ("1/1 頁 ", FormOrderList->LabelCount->Caption());
    EXPECT_EQ(std::string("N0002"), FormOrderList->History()[0]->TransactionNo);

    // The window with its pop-up, as the user sees them.
    plat::test::PumpEvents();
    const QRect all = form_->frameGeometry().united(FormOrderList->frameGeometry());
    QImage shot(all.size() + QSize(20, 20), QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    {
        QPainter painter(&shot);
        painter.drawImage(form_->pos() - all.topLeft() + QPoint(10, 10), form_->grab().toImage());
        painter.drawImage(FormOrderList->pos() - all.topLeft() + QPoint(10, 10), FormOrderList->grab().toImage());
    }
    const fs::path file = TestsFolder() / "fillwatch.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(file.string()))) << file;
    FormOrderList->Close();
    plat::test::PumpEvents();
    EXPECT_EQ(nullptr, FormOrderList);

    // A cancelled stock order shows nothing; a live one opens TicketKit's details.
    ClickStatus(RowOf("R0004"));
    plat::test::PumpEvents();
    EXPECT_EQ(nullptr, TopLevel("FormEntrustAndMatchDetails"));
    EXPECT_EQ(nullptr, FormOrderList);
    // TicketKit shows its details modally: seen and closed from inside its loop.
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* details = dynamic_cast<TForm*>(TopLevel("FormEntrustAndMatchDetails"))) {
            seen = true;
            details->SetModalResult(mrCancel);
        }
    });
    watch.start(20);
    ClickStatus(RowOf("R0001"));
    EXPECT_TRUE(PumpUntil([&] { return seen; }));
    watch.stop();
    EXPECT_EQ(nullptr, FormOrderList);
}

} // namespace

} // namespace fillwatchform_test
