// The order and fill report pop-ups and the exchange status window as BookKeep makes them from
// what the real BrokerLink receives from the loopback test order server, with the real
// TicketPrefs holding the pop-up settings and the shipped order set-up defaults: where they
// open, what they list, their countdowns on a driven clock, the settings edited in place and
// saved at close. Each window's picture is saved beside the tests.
#include "order/bookkeep/formentrustreport.h"
#include "order/bookkeep/formexchstatus.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/ordernotices.h"
#include "components/timercomponent.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace reportpopup_test {

namespace {

using plat::test::DrivenClock;
using plat::test::MessageBoxRecorder;
using plat::test::OrderServer;
using plat::test::PumpEvents;
using plat::test::PumpUntil;
using Pairs = OrderServer::Pairs;

std::filesystem::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

void Shot(QWidget* w, const char* file)
{
    PumpEvents();
    w->grab().save(QString::fromStdString((TestsFolder() / file).string()));
}

// What iconv makes of code-page-950 bytes; "<invalid>" when it refuses them.
std::string Iconv(const std::string& bytes)
{
    const auto path = TestsFolder() / "reportpopup_iconv.bin";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string out;
    const std::string command = "iconv -f CP950 -t UTF-8 '" + path.string() + "' 2>/dev/null; echo \" rc=$?\"";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    const auto at = out.rfind(" rc=");
    if (at == std::string::npos || out.compare(at, 6, " rc=0\n") != 0)
        return "<invalid>";
    return out.substr(0, at);
}

class ReportPopups : public plat::test::OrderRootFixture, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        WriteOrderSettings(Root);
        Root.Write("CommonLib/OrderInitialSetup/OrdConfig.ini", UserConfig());
        if (!UserSetupList().empty())
            Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", UserSetupList());
        ASSERT_NO_FATAL_FAILURE(OpenDeskHost(
            {"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so", "CommonLib/BrokerLink.so",
             "CommonLib/PriceLink.so", "CommonLib/TongueBox.so", "Language",
             "CommonLib/OrderInitialSetup/OrdConfig_d.ini", "CommonLib/OrderInitialSetup/OrderSetupList_d.ini",
             "CommonLib/OrderInitialSetup/OrderSetupItem_d.ini"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        platform_ = std::make_unique<TVantoroPlatform>();
        ASSERT_NO_FATAL_FAILURE(ConnectOrderLink(Root));
        ASSERT_NO_FATAL_FAILURE(LogInAccount('F', "1111111"));
        records::AccountHeader key{};
        std::strcpy(key.BranchCode, "9A95");
        std::strcpy(key.AccountNo, "1111111");
        key.AccountType = 'F';
        ASSERT_TRUE(PumpUntil([&] { return brokerlink::OrderAccount && brokerlink::OrderAccount(&key); }));

        if (Clocked())
            clock_ = std::make_unique<DrivenClock>();
        bookKeep_ = std::make_unique<TBookKeepInterface>(nullptr, Application);
        library_ = LoadLibrary((Root.Path() + "CommonLib/BookKeep.so").c_str());
        ASSERT_NE(0u, library_);
        orders_ = reinterpret_cast<TForm**>(GetProcAddress(library_, "FormEntrustReport"));
        fills_ = reinterpret_cast<TForm**>(GetProcAddress(library_, "FormEntrustMReport"));
        status_ = reinterpret_cast<TForm**>(GetProcAddress(library_, "TFormExchStatus"));
        ASSERT_TRUE(orders_ && fills_ && status_);
        ASSERT_NE(bookkeep::GetOrdMsgRecvPtr, nullptr);
        ASSERT_NE(nullptr, bookkeep::GetOrdMsgRecvPtr());
    }

    void TearDown() override
    {
        bookKeep_.reset();
        if (library_)
            FreeLibrary(library_);
        CloseOrderLink();
        clock_.reset();
        platform_.reset();
        CloseDeskHost();
    }

    virtual std::string UserConfig() const { return "[PopupWindow]\nWaitTimeORptRT=3\nWaitTimeMRptRT=3\n"; }
    virtual std::string UserSetupList() const { return std::string(); }
    virtual bool Clocked() const { return true; }

    // Reports of the account: each waits until BrokerLink has taken it.
    void Send(int function, const Pairs& pairs)
    {
        const std::string bytes = OrderServer::Envelope(OrderServer::ReportBody(1, function, account_, pairs)) +
            OrderServer::Envelope("1=12;2=4;");
        const int before = Count(NoticeKind(12, 4), 0) + CountKind(NoticeKind(12, 4));
        ASSERT_TRUE(server_.SendRaw(bytes));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(12, 4), 0) + CountKind(NoticeKind(12, 4)) > before; }));
        PumpEvents();
    }
    static Pairs Order(const char* orderNo, char status, const Pairs& extra = {})
    {
        Pairs p{{13, "TXFA4"},    {12, "F"},    {9, orderNo},
                {17, "B"},        {11, "0"},    {19, "20240102"},
                {21, "20240102"}, {6, "I"},     {24, std::string(1, status)},
                {10, "S1"},       {14, "2"},    {16, "18000"},
                {181, "LMT"},     {101, "ROD"}, {20, "90000.123"},
                {23, "90001.5"}};
        p.insert(p.end(), extra.begin(), extra.end());
        return p;
    }

    TFormEntrustReport* Popup(TForm** slot) const { return static_cast<TFormEntrustReport*>(*slot); }
    bool Shown(TForm** slot) const { return *slot && (*slot)->isVisible(); }
    // Waits until the pop-up of that variable shows.
    TFormEntrustReport* WaitShown(TForm** slot)
    {
        EXPECT_TRUE(PumpUntil([&] { return Shown(slot); }));
        return *slot ? Popup(slot) : nullptr;
    }
    std::string UserFileText() const { return Root.Read("CommonLib/OrderInitialSetup/OrdConfig.ini"); }

    OrderServer::Account account_ = AccountOf('F', "1111111");
    std::unique_ptr<TVantoroPlatform> platform_;
    std::unique_ptr<DrivenClock> clock_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    HMODULE library_ = 0;
    TForm** orders_ = nullptr;
    TForm** fills_ = nullptr;
    TForm** status_ = nullptr;
    MessageBoxRecorder boxes_;
};

TEST_F(ReportPopups, OrdersBottomLeftFillsBottomRight)
{
    Send(1, Order("A0001", 'W'));
    TFormEntrustReport* orders = WaitShown(orders_);
    ASSERT_NE(nullptr, orders);
    const TRect area = Screen->WorkAreaRect();
    EXPECT_EQ("委託回報", orders->BaseCaption());
    // The window with its frame in the corner.
    EXPECT_EQ(area.Left, orders->frameGeometry().left());
    EXPECT_EQ(area.Bottom, orders->frameGeometry().bottom() + 1);
    TAdvColumnGrid* grid = orders->AdvColumnGrid1;
    EXPECT_EQ(2, grid->RowCount());
    EXPECT_EQ("委託\n時間", grid->Cells(7, 0));
    EXPECT_EQ("9A95\n1111111", grid->Cells(0, 1));
    EXPECT_EQ("A0001", grid->Cells(9, 1));
    EXPECT_FALSE(grid->isColumnHidden(6));
    EXPECT_EQ("共 01 筆", orders->LabelCount->Caption());
    // Shown without taking the focus from the order windows.
    EXPECT_TRUE(orders->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(orders->testAttribute(Qt::WA_ShowWithoutActivating));
    Shot(orders, "reportpopup_orders.png");

    Send(2,
         {{13, "TXFA4"},
          {12, "F"},
          {9, "A0001"},
          {17, "B"},
          {11, "0"},
          {19, "20240102"},
          {21, "20240102"},
          {10, "S1"},
          {36, "F1"},
          {38, "1"},
          {70, "18000"}});
    TFormEntrustReport* fills = WaitShown(fills_);
    ASSERT_NE(nullptr, fills);
    EXPECT_EQ("成交回報", fills->BaseCaption());
    EXPECT_EQ(area.Right, fills->frameGeometry().right() + 1);
    EXPECT_EQ(area.Bottom, fills->frameGeometry().bottom() + 1);
    EXPECT_TRUE(fills->AdvColumnGrid1->isColumnHidden(6));
    EXPECT_EQ("成交\n時間", fills->AdvColumnGrid1->Cells(7, 0));
    EXPECT_EQ("S1", fills->AdvColumnGrid1->Cells(9, 1));
    Shot(fills, "reportpopup_fills.png");
}

// Where a pop-up stands by what the windows around show, in an 800 x 800 area: a 600 x 100
// pop-up that can shrink to 60, by what it must not cover (kept) and had better not (spared).
TEST(ReportPopupPlace, ItKeepsItsCornerAndShortensOrStandsAsideByWhatItWouldCover)
{
    const QRect area(0, 0, 800, 800);
    const QSize outer(600, 100);
    constexpr int least = 60;
    struct Case {
        const char* layout;
        bool right;
        std::vector<QRect> kept;
        std::vector<QRect> spared;
        bool shown;
        bool overOthers;
        QRect frame;
    };
    const std::vector<Case> cases = {
        {"nothing around: orders bottom left", false, {}, {}, true, false, QRect(0, 700, 600, 100)},
        {"nothing around: fills bottom right", true, {}, {}, true, false, QRect(200, 700, 600, 100)},
        {"a window's rows end within its top: shortened below them",
         false,
         {QRect(0, 0, 800, 730)},
         {},
         true,
         false,
         QRect(0, 730, 600, 70)},
        {"another window's button there too: shortened below both",
         false,
         {QRect(0, 0, 800, 710)},
         {QRect(100, 720, 80, 20)},
         true,
         false,
         QRect(0, 740, 600, 60)},
        {"the rows reach too low to leave its least height: it does not show",
         false,
         {QRect(0, 0, 800, 760)},
         {},
         false,
         false,
         QRect()},
        {"the trader's window's controls at the bottom: it does not show",
         false,
         {QRect(10, 770, 80, 25)},
         {},
         false,
         false,
         QRect()},
        {"a window reaching below the area in its corner: it does not show",
         false,
         {QRect(500, 600, 200, 400)},
         {},
         false,
         false,
         QRect()},
        {"another window's button at the bottom: it stands over it",
         false,
         {},
         {QRect(10, 770, 80, 25)},
         true,
         true,
         QRect(0, 700, 600, 100)},
        {"kept rows above, another's button below: below the rows, over the button",
         false,
         {QRect(0, 0, 800, 720)},
         {QRect(10, 770, 80, 25)},
         true,
         true,
         QRect(0, 720, 600, 80)},
        {"what stands in the other corner's columns changes nothing",
         false,
         {QRect(650, 600, 150, 200)},
         {QRect(610, 700, 100, 100)},
         true,
         false,
         QRect(0, 700, 600, 100)},
        {"...nor what stands above it",
         true,
         {QRect(0, 0, 800, 690)},
         {QRect(0, 0, 800, 700)},
         true,
         false,
         QRect(200, 700, 600, 100)},
        {"the next report does not move a fill pop-up to the left corner",
         true,
         {QRect(700, 780, 100, 20)},
         {},
         false,
         false,
         QRect()},
    };
    for (const Case& c : cases) {
        const auto place = TFormEntrustReport::PlaceIn(area, c.right, outer, least, c.kept, c.spared);
        EXPECT_EQ(c.shown, place.Shown) << c.layout;
        if (!c.shown)
            continue;
        EXPECT_EQ(c.overOthers, place.OverOthers) << c.layout;
        EXPECT_EQ(c.frame, place.Frame) << c.layout;
    }
    // Taller than the area: from its top to its bottom. Fewer rows than the least: all of it.
    EXPECT_EQ(QRect(0, 0, 600, 800), TFormEntrustReport::PlaceIn(area, false, QSize(600, 900), least, {}, {}).Frame);
    EXPECT_TRUE(TFormEntrustReport::PlaceIn(area, false, QSize(600, 50), least, {QRect(0, 0, 800, 750)}, {}).Shown);
}

// The pop-up of a report in a desk of real windows: a frame (an MDI area) with the order form
// along its bottom, the order's button low at the left, and a board above it.
class PopUpDesk {
public:
    explicit PopUpDesk(const TRect& area)
    {
        frame.setGeometry(area.Left, area.Top, area.Width(), area.Height());
        auto* mdi = new QMdiArea(&frame);
        mdi->setGeometry(frame.rect());
        auto* form = new QWidget;
        send = new QPushButton(QStringLiteral("下單"), form);
        send->setGeometry(10, 100, 80, 30);
        formSub = mdi->addSubWindow(form);
        formSub->setGeometry(0, area.Height() - 160, area.Width(), 160);
        board = new QTableWidget(3, 4);
        boardSub = mdi->addSubWindow(board);
        boardSub->setGeometry(0, 0, area.Width(), area.Height() - 160);
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(PumpUntil([&] { return frame.isActiveWindow(); }));
    }
    // The trader works in that window of the frame.
    void WorkIn(QMdiSubWindow* sub, QWidget* focus)
    {
        frame.activateWindow();
        EXPECT_TRUE(PumpUntil([&] { return frame.isActiveWindow(); }));
        sub->mdiArea()->setActiveSubWindow(sub);
        focus->setFocus();
        EXPECT_TRUE(PumpUntil([&] { return focus->hasFocus(); }));
    }
    QRect Button() const { return QRect(send->mapToGlobal(QPoint(0, 0)), send->size()); }

    QWidget frame;
    QPushButton* send = nullptr;
    QTableWidget* board = nullptr;
    QMdiSubWindow* formSub = nullptr;
    QMdiSubWindow* boardSub = nullptr;
};

// The order pop-up keeps its corner. While the trader works in the order form, whose button is
// there, it waits hidden; once he works in the board it comes up there, over the form's button;
// a press into the form (on no control that takes the focus) sends it away again, and it comes
// back once the form is out of its corner. It takes no click for a moment after it came up,
// and never the focus unless the user clicks into one of its edits.
TEST_F(ReportPopups, APopUpKeepsItsCornerAndStaysOffTheWindowTheTraderWorksIn)
{
    const TRect area = Screen->WorkAreaRect();
    PopUpDesk desk(area);
    desk.WorkIn(desk.formSub, desk.send);

    Send(1, Order("A0001", 'W'));
    ASSERT_TRUE(PumpUntil([&] { return *orders_ != nullptr; }));
    TFormEntrustReport* orders = Popup(orders_);
    ASSERT_TRUE(PumpUntil([&] { return orders->AdvColumnGrid1->Cells(9, 1) == "A0001"; }));
    PumpEvents();
    EXPECT_FALSE(orders->isVisible()) << "not over the controls of the window the trader works in";

    desk.WorkIn(desk.boardSub, desk.board);
    ASSERT_TRUE(PumpUntil([&] { return orders->isVisible(); }));
    const auto frame = [&] { return orders->frameGeometry(); };
    EXPECT_EQ(area.Left, frame().left());
    EXPECT_EQ(area.Bottom, frame().bottom() + 1);
    EXPECT_TRUE(frame().intersects(desk.Button()));
    QWindow* window = orders->windowHandle();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(PumpUntil([&] { return !window->flags().testFlag(Qt::WindowTransparentForInput); }));

    // The next report leaves it where it is.
    Send(1, Order("A0002", 'W'));
    ASSERT_TRUE(PumpUntil([&] { return orders->AdvColumnGrid1->Cells(9, 1) == "A0002"; }));
    EXPECT_EQ(area.Left, frame().left());
    EXPECT_EQ(area.Bottom, frame().bottom() + 1);

    // A click on the form's ground, which takes no focus.
    QTest::mouseClick(desk.send->parentWidget(), Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_TRUE(PumpUntil([&] { return !orders->isVisible(); }));

    // The form moved up, its button clear of the corner: the pop-up comes back there.
    desk.formSub->move(0, area.Height() - 400);
    ASSERT_TRUE(PumpUntil([&] { return orders->isVisible(); }));
    EXPECT_EQ(QPoint(area.Left, area.Bottom - frame().height()), frame().topLeft());
    EXPECT_FALSE(frame().intersects(desk.Button()));

    // A press in the wait-time edit lets the window take the focus.
    QTest::mousePress(orders->Edit1, Qt::LeftButton);
    EXPECT_FALSE(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QTest::mouseRelease(orders->Edit1, Qt::LeftButton);
}

// The set-up tool bar floats over the fill pop-up's corner after it came up: the pop-up leaves
// its buttons free and comes back to its corner when the bar goes. The report list's orders in
// the order pop-up's corner: it stands below them, and goes while they fill the list.
TEST_F(ReportPopups, APopUpLeavesTheSetUpToolBarAndTheReportListsOrdersFree)
{
    const TRect area = Screen->WorkAreaRect();
    QWidget elsewhere; // where the trader works, at the top
    elsewhere.setGeometry(area.Left + 300, area.Top, 200, 100);
    QWidget reports;
    reports.setObjectName(QStringLiteral("ReportForm"));
    reports.setGeometry(area.Left, area.Bottom - 400, 600, 400);
    auto* list = new QTableWidget(2, 3, &reports);
    list->setGeometry(reports.rect());
    reports.show();
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return elsewhere.isActiveWindow(); }));

    Send(1, Order("A0001", 'Y'));
    TFormEntrustReport* orders = WaitShown(orders_);
    ASSERT_NE(nullptr, orders);
    const auto rows = [&] {
        const QWidget* port = list->viewport();
        return QRect(port->mapToGlobal(QPoint(0, 0)),
                     QSize(port->width(),
                           list->rowViewportPosition(list->rowCount() - 1) + list->rowHeight(list->rowCount() - 1)));
    };
    EXPECT_EQ(area.Left, orders->frameGeometry().left());
    EXPECT_EQ(area.Bottom, orders->frameGeometry().bottom() + 1);
    EXPECT_FALSE(orders->frameGeometry().intersects(rows()));
    list->setRowCount(40);
    EXPECT_TRUE(PumpUntil([&] { return !orders->isVisible(); })) << "the list's orders reach its corner";
    list->setRowCount(2);
    EXPECT_TRUE(PumpUntil([&] { return orders->isVisible(); }));

    Send(2,
         {{13, "TXFA4"},
          {12, "F"},
          {9, "A0001"},
          {17, "B"},
          {11, "0"},
          {19, "20240102"},
          {21, "20240102"},
          {10, "S1"},
          {36, "F1"},
          {38, "1"},
          {70, "18000"}});
    TFormEntrustReport* fills = WaitShown(fills_);
    ASSERT_NE(nullptr, fills);
    EXPECT_EQ(area.Right, fills->frameGeometry().right() + 1);
    QToolBar bar;
    bar.setWindowFlag(Qt::Tool, true);
    bar.addAction(QStringLiteral("開新視窗"));
    bar.setGeometry(area.Right - 220, area.Bottom - 48, 200, 40);
    bar.show();
    elsewhere.activateWindow();
    const QRect barPlace = bar.frameGeometry();
    EXPECT_TRUE(PumpUntil([&] { return !fills->isVisible() || !fills->frameGeometry().intersects(barPlace); }));
    bar.hide();
    ASSERT_TRUE(PumpUntil([&] { return fills->isVisible(); }));
    EXPECT_EQ(area.Right, fills->frameGeometry().right() + 1);
    EXPECT_EQ(area.Bottom, fills->frameGeometry().bottom() + 1);

    // A window of the trader's that is no frame (a ticket, a question) in the fill pop-up's
    // corner: not covered at all while he works in it.
    QWidget ticket;
    ticket.setGeometry(area.Right - 300, area.Bottom - 60, 300, 60);
    ticket.show();
    ticket.activateWindow();
    EXPECT_TRUE(PumpUntil([&] { return !fills->isVisible(); }));
    elsewhere.activateWindow();
    EXPECT_TRUE(PumpUntil([&] { return fills->isVisible(); }));
    EXPECT_EQ(area.Right, fills->frameGeometry().right() + 1);
}

// The window system puts the shown pop-up elsewhere than it was placed (a loaded window manager
// framing it put its client where the frame was asked for, the margins being those it was
// placed by): it goes back to its corner.
TEST_F(ReportPopups, APopUpPutElsewhereByTheWindowSystemGoesBackToItsCorner)
{
    Send(1, Order("A0001", 'W'));
    TFormEntrustReport* orders = WaitShown(orders_);
    ASSERT_NE(nullptr, orders);
    QWindow* window = orders->windowHandle();
    ASSERT_NE(nullptr, window);
    const TRect area = Screen->WorkAreaRect();
    const QRect placed = orders->frameGeometry();
    ASSERT_EQ(area.Bottom, placed.bottom() + 1);
    for (const QPoint off : {QPoint(0, -20), QPoint(1, 20)}) {
        window->setFramePosition(placed.topLeft() + off);
        PumpEvents();
        EXPECT_TRUE(PumpUntil([&] { return orders->frameGeometry() == placed; }))
            << off.x() << "," << off.y() << ": " << orders->frameGeometry().y();
    }
}

TEST_F(ReportPopups, TheCountdownClosesTheWindowAndTheNextReportMakesANewOne)
{
    Send(1, Order("A0001", 'W'));
    TFormEntrustReport* orders = WaitShown(orders_);
    ASSERT_NE(nullptr, orders);
    // Every caption the window takes, up to its close.
    std::vector<std::string> captions;
    QObject::connect(orders, &QWidget::windowTitleChanged,
                     [&](const QString& title) { captions.push_back(title.toStdString()); });
    for (int tick = 0; tick < 6 && *orders_; ++tick)
        clock_->Advance(1000);
    ASSERT_TRUE(PumpUntil([&] { return *orders_ == nullptr; }));
    const std::vector<std::string> expected = {"委託回報    3 秒後自動關閉", "委託回報    2 秒後自動關閉",
                                               "委託回報    1 秒後自動關閉", "委託回報    0 秒後自動關閉"};
    EXPECT_EQ(expected, captions);

    Send(1, Order("A0002", 'W'));
    ASSERT_NE(nullptr, WaitShown(orders_));
    EXPECT_EQ("A0002", Popup(orders_)->AdvColumnGrid1->Cells(9, 1));
}

// The link drops with a fill pop-up open: it closes. After the log-in again the server sends the
// day's reports once more, its fill among them: nothing pops up, and the next fill's pop-up counts
// that fill alone.
TEST_F(ReportPopups, AfterALogInAgainOnlyWhatIsNewPopsUp)
{
    const Pairs fill{{13, "TXFA4"},    {12, "F"},  {9, "A0001"}, {17, "B"}, {11, "0"},    {19, "20240102"},
                     {21, "20240102"}, {10, "S1"}, {36, "F1"},   {38, "1"}, {70, "18000"}};
    Send(1, Order("A0001", 'Y'));
    Send(2, fill);
    ASSERT_NE(nullptr, WaitShown(fills_));
    EXPECT_EQ("共 01 筆", Popup(fills_)->LabelCount->Caption());

    server_.Drop();
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 2), 0) + CountKind(NoticeKind(1001, 2)) > 0; }));
    EXPECT_TRUE(PumpUntil([&] { return *fills_ == nullptr && *orders_ == nullptr; })) << "closed with the link";
    const int connects = CountKind(NoticeKind(1001, 1));
    brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(1001, 1)) > connects && server_.ClientConnected(); }));
    ASSERT_NO_FATAL_FAILURE(LogInAccount('F', "1111111"));
    Send(1, {{59, "-1"}});
    Send(1, Order("A0001", 'Y'));
    Send(2, fill);
    Send(1, {{59, "1"}});
    PumpEvents();
    EXPECT_EQ(nullptr, *fills_) << "the day's fill sent again is no news";
    EXPECT_EQ(nullptr, *orders_);

    Pairs next = fill;
    for (auto& [tag, value] : next)
        if (tag == 36)
            value = "F2";
    Send(2, next);
    ASSERT_NE(nullptr, WaitShown(fills_));
    EXPECT_EQ("共 01 筆", Popup(fills_)->LabelCount->Caption());
}

class ErrorPopups : public ReportPopups {
protected:
    std::string UserConfig() const override
    {
        return "[PopupWindow]\nPopupOrder=0\nPopupDelChg=0\nPopupBook=0\nPopupError=1\nShowCountORptRT=3\n";
    }
};

TEST_F(ErrorPopups, AnErrorAddsItsMessageRowAndOtherReportsHide)
{
    Send(1, Order("A0003", 'E', {{26, plat::Utf8ToCp950("委託失敗\r\n價格超過漲停")}}));
    TFormEntrustReport* orders = WaitShown(orders_);
    ASSERT_NE(nullptr, orders);
    TAdvColumnGrid* grid = orders->AdvColumnGrid1;
    ASSERT_EQ(3, grid->RowCount());
    EXPECT_EQ(std::make_pair(10, 1), grid->CellSpan(0, 2));
    EXPECT_EQ("委託失敗價格超過漲停", grid->Cells(0, 2));
    TCellBrush brush;
    TCellFont font;
    grid->CellColors(0, 2, 0, brush, font);
    EXPECT_EQ(RGB(255, 0, 128), font.Color);
    EXPECT_EQ(taLeftJustify, grid->CellAlignment(0, 2).first);
    // The error's status cell: black on white.
    grid->CellColors(2, 1, 0, brush, font);
    EXPECT_EQ(clBlack, font.Color);
    EXPECT_EQ(clWhite, brush.Color);
    Shot(orders, "reportpopup_error.png");

    // A report that is no error: the receiver asks for no pop-up; a refresh hides the window.
    Send(1, Order("A0004", 'W'));
    EXPECT_EQ(1, orders->Kind() + 1);
    ASSERT_TRUE(PostMessage(orders->Handle(), TOrderMsgReceiver::DialogRefresh, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return !orders->isVisible(); }));
    // Three listed, the count label counting the whole list.
    EXPECT_EQ(4, grid->RowCount()); // A0004, A0003 and its message
    EXPECT_EQ("共 02 筆", orders->LabelCount->Caption());
}

class SettingsInPlace : public ReportPopups {
protected:
    std::string UserConfig() const override { return "[PopupWindow]\nShowCountORptRT=3\nWaitTimeORptRT=30\n"; }
    bool Clocked() const override { return false; }
};

// Rows are parted by a dark grey line along their top from the second row on: none between
// columns and none under the header.
TEST_F(SettingsInPlace, RowsArePartedByATopLineOnly)
{
    Send(1, Order("A0006", 'W'));
    Send(1, Order("A0007", 'W'));
    TFormEntrustReport* orders = WaitShown(orders_);
    ASSERT_NE(nullptr, orders);
    TAdvColumnGrid* grid = orders->AdvColumnGrid1;
    ASSERT_TRUE(PumpUntil([&] { return grid->RowCount() == 3; }));
    PumpEvents();
    const QImage picture = grid->viewport()->grab().toImage();
    const QColor line(77, 77, 77);
    // Pixel lines (across or down the grid) that are the dark grey almost all along.
    const auto lines = [&](bool across) {
        std::vector<int> found;
        const int length = across ? picture.width() : picture.height();
        for (int at = 0; at < (across ? picture.height() : picture.width()); ++at) {
            int n = 0;
            for (int i = 0; i < length; ++i)
                n += (across ? picture.pixelColor(i, at) : picture.pixelColor(at, i)) == line;
            if (n * 10 >= length * 9)
                found.push_back(at);
        }
        return found;
    };
    const std::vector<int> across = lines(true);
    ASSERT_EQ(1u, across.size()) << "one line, between the two rows";
    // Grid row 2 is the second row of the table under its header.
    EXPECT_EQ(grid->rowViewportPosition(1), across[0]) << "on top of the second row";
    EXPECT_GT(across[0], 0) << "none on top of the first row";
    EXPECT_TRUE(lines(false).empty()) << "no lines between columns";
}

TEST_F(SettingsInPlace, EditedSettingsAreCheckedAndSavedAtClose)
{
    Send(1, Order("A0005", 'W'));
    TFormEntrustReport* orders = WaitShown(orders_);
    ASSERT_NE(nullptr, orders);
    // Three asked for, one there.
    EXPECT_EQ(2, orders->AdvColumnGrid1->RowCount());
    ASSERT_TRUE(orders->CheckBox1->Checked());
    EXPECT_EQ("30", orders->Edit1->Text());

    orders->Edit1->setFocus();
    orders->Edit1->selectAll();
    QTest::keyClicks(orders->Edit1, "200");
    EXPECT_TRUE(boxes_.Saw("上限秒數為180秒，請重新確認!"));
    EXPECT_EQ("下單訊息 - 下單設定失敗！", boxes_.Last().caption);
    EXPECT_EQ("20", orders->Edit1->Text());
    EXPECT_LE(orders->Countdown(), 20);
    // Letters never reach the edit.
    QTest::keyClicks(orders->Edit1, "x");
    EXPECT_EQ("20", orders->Edit1->Text());

    // Unticked: the countdown stops and the caption is the plain one.
    QTest::mouseClick(orders->CheckBox1, Qt::LeftButton, {}, QPoint(5, orders->CheckBox1->height() / 2));
    ASSERT_FALSE(orders->CheckBox1->Checked());
    EXPECT_FALSE(orders->Timer1->Enabled());
    EXPECT_EQ("委託回報", orders->Caption());

    EXPECT_EQ(std::string::npos, UserFileText().find("AutoCloseORptRT=0"));
    QTest::keyClick(orders, Qt::Key_Escape);
    ASSERT_TRUE(PumpUntil([&] { return *orders_ == nullptr; }));
    const std::string saved = UserFileText();
    EXPECT_NE(std::string::npos, saved.find("AutoCloseORptRT=0")) << saved;
    EXPECT_NE(std::string::npos, saved.find("WaitTimeORptRT=20")) << saved;
}

TEST_F(SettingsInPlace, TheSetUpItemsAnswerThroughTheExports)
{
    // The shipped defaults: item 4 off, item 11 on; values by key number.
    EXPECT_EQ(TSetupValue(false), bookKeep_->GetOrderSetupData(4, 4));
    EXPECT_EQ(TSetupValue(true), bookKeep_->GetOrderSetupData(11, 4));
    EXPECT_EQ(TSetupValue(std::string("NoEntrustPrompt")), bookKeep_->GetOrderSetupData(4, 0));
    EXPECT_EQ("Enabled", bookKeep_->GetOrderSetupValues(11, "x"));
    EXPECT_EQ("", bookKeep_->GetOrderSetupValues(0, "C")); // DefLot ships off
    ASSERT_TRUE(bookkeep::GetOrdSetupPtr && bookkeep::GetRiskCtrlPtr);
    EXPECT_NE(nullptr, bookkeep::GetOrdSetupPtr());
    EXPECT_NE(nullptr, bookkeep::GetRiskCtrlPtr());
}

TEST_F(SettingsInPlace, AChangeWithoutAPopUpIsSavedWhenBookKeepGoes)
{
    // The confirmation ticket's place, as the ticket stores it and marks the settings changed.
    Store("WindowPosition", "EntrustmentX", "321", 0);
    auto changed = reinterpret_cast<void (*)(bool)>(GetProcAddress(Prefs, "SetValueChanged"));
    ASSERT_NE(nullptr, changed);
    changed(true);
    EXPECT_EQ(std::string::npos, UserFileText().find("EntrustmentX=321"));
    bookKeep_.reset();
    FreeLibrary(library_);
    library_ = 0;
    EXPECT_NE(std::string::npos, UserFileText().find("EntrustmentX=321")) << UserFileText();
}

// ---- exchange status ----

using ExchangeStatus = ReportPopups;

TEST_F(ExchangeStatus, ShownTopLeftItClosesAtTheFourthTick)
{
    PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "3"}, {21, "20240102"}, {110, plat::Utf8ToCp950("證券")}});
    ASSERT_TRUE(PumpUntil([&] { return *status_ && (*status_)->isVisible(); }));
    auto* form = static_cast<TTFormExchStatus*>(*status_);
    EXPECT_EQ("股市狀態", form->Caption());
    EXPECT_EQ(10, form->Left());
    EXPECT_EQ(10, form->Top());
    EXPECT_EQ(" 1月 2日", form->LabelDate->Caption());
    EXPECT_EQ("證券", form->LabelExch->Caption());
    EXPECT_EQ("預約", form->LabelStatus->Caption());
    EXPECT_EQ("4", form->LabelTimer->Caption());
    Shot(form, "exchstatus.png");

    std::vector<std::string> counts;
    for (int tick = 0; tick < 4; ++tick) {
        EXPECT_TRUE(form->isVisible()) << tick;
        clock_->Advance(1000);
        PumpEvents();
        counts.push_back(form->LabelTimer->Caption());
    }
    EXPECT_EQ((std::vector<std::string>{"3", "2", "1", "0"}), counts);
    EXPECT_FALSE(form->isVisible());
    // Hidden, not freed: the next report shows the same window again.
    EXPECT_EQ(form, static_cast<TTFormExchStatus*>(*status_));

    // The same status again, as a log-in after a dropped link sends it, opens nothing; a new
    // state of the market does.
    PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "3"}, {21, "20240102"}, {110, plat::Utf8ToCp950("證券")}});
    for (int i = 0; i < 10; ++i)
        PumpEvents();
    EXPECT_FALSE(form->isVisible());
    PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}, {110, plat::Utf8ToCp950("證券")}});
    ASSERT_TRUE(PumpUntil([&] { return form->isVisible(); }));
    EXPECT_EQ("即時", form->LabelStatus->Caption());
}

TEST_F(ExchangeStatus, StatusTextsAreCutOnACharacterBoundary)
{
    // Ten bytes each: the eighth byte is the first half of a character in the first text.
    const std::string split = plat::Utf8ToCp950("a一二三四b");
    const std::string whole = plat::Utf8ToCp950("ab一二三四");
    ASSERT_EQ(10u, split.size());
    ASSERT_EQ(10u, whole.size());
    ASSERT_EQ("<invalid>", Iconv(split.substr(0, 8)));
    PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}, {26, split}});
    ASSERT_TRUE(PumpUntil([&] { return *status_ != nullptr; }));
    auto* form = static_cast<TTFormExchStatus*>(*status_);
    EXPECT_EQ(Iconv(split.substr(0, 7)), form->LabelStatus->Caption());
    PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}, {26, whole}});
    // The second text arrives through the link as the first did: waited for, not assumed.
    EXPECT_TRUE(PumpUntil([&] { return form->LabelStatus->Caption() == Iconv(whole.substr(0, 8)); }))
        << form->LabelStatus->Caption();
    // A markup-looking server text stays text.
    EXPECT_EQ(Qt::PlainText, form->LabelStatus->textFormat());
}

class ExchangeStatusOff : public ReportPopups {
protected:
    std::string UserSetupList() const override { return "[ExchWarn]\nEnabled=0\n"; }
};

TEST_F(ExchangeStatusOff, TheLabelsChangeButTheWindowStaysHidden)
{
    PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "9"}, {21, "0"}});
    ASSERT_TRUE(PumpUntil([&] { return *status_ != nullptr; }));
    auto* form = static_cast<TTFormExchStatus*>(*status_);
    EXPECT_EQ("暫停", form->LabelStatus->Caption());
    EXPECT_EQ("--", form->LabelDate->Caption());
    PumpEvents();
    EXPECT_FALSE(form->isVisible());
}

} // namespace

} // namespace reportpopup_test
