// The grid form's list board end to end: the real PriceLink, loaded from the application root's
// CommonLib as a module loads it, logged in to the loopback test quote server, which sends the
// stock symbols, the industry board index and a board's contents. The INDUSTRY board fills its
// two category boxes and its rows from what the server sends, subscribes its records, rewrites
// and flashes only the row of an updated symbol, pages and moves on to the next category.
// Screenshot: build/tests/board-industry.png (a flashed row).
#include "modules/tickerwall/tests/boardgridfixture.h"
#include "testsupport/quotelink.h"

#include "modules/tickerwall/shared/registerobj.h"

#include "common/forms/stalebanner.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "platform/ui/combobox.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

namespace formcatedatalink_test {

using boardgrid::GridForm;
using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;
using plat::test::QuoteSubscription;

namespace {

const std::string g_boardAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

std::string Code(int i)
{
    return std::to_string(1100 + i);
}

struct CateDataLinkFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    QuoteServer server;
    std::unique_ptr<plat::test::DrivenClock> clock;
    GridForm grid;
    TFormCateData* form = nullptr;
    // Cell writes by (column, row) since the last clear.
    std::map<std::pair<int, int>, int> writes;

    void SetUp() override
    {
        ASSERT_FALSE(g_boardAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        QuoteLoginScript script;
        script.exchanges = {1};
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_boardAppRoot, server));

        // 26 listed stocks 1101..1126, one not listed (1199, state 0) and a probe symbol (9999).
        std::string frames;
        for (int i = 1; i <= 26; ++i)
            frames += QuoteServer::TextFrame(1, "0", 9, 16,
                                             "cnt=1,exc=1,sexc=1,sno=" + Code(i) + ",flag=1,name=S" + Code(i) + ",");
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=1,sno=1199,flag=0,name=OFF,");
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=1,sno=9999,flag=1,name=PROBE,");
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080000,");
        // The industry index: one group with three sub-groups.
        frames += Index(-1, "ELEC") + Index(3, "SEMI") + Index(4, "PC") + Index(5, "BIG") +
            QuoteServer::TextFrame(1, "0", 9, 14, "cnt=-1,xtime=20260310,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] { return Symbol("9999") != nullptr; }));
        server.ClearFrames();

        // The flash marks run on a clock of the test's, from the form's creation on.
        clock = std::make_unique<plat::test::DrivenClock>();
        form = grid.Create(700, 260);
        grid.frame->show();
        form->AdvColumnGrid1->OnCellWrite = [this](TAdvStringGrid*, int c, int r) { ++writes[{c, r}]; };
    }
    void TearDown() override
    {
        grid.Reset();
        clock.reset();
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static std::string Index(int grpid, const std::string& name)
    {
        return QuoteServer::TextFrame(1, "0", 9, 14,
                                      "cnt=1,exc=1,grptp=5,sgrp=0,grpid=" + std::to_string(grpid) + ",qtetp=1,seq=" +
                                          std::to_string(grpid + 10) + ",sset=MURZO_GRP|,cn=" + name + ",");
    }
    static records::TQuoteSymbolRecord* Symbol(const std::string& code)
    {
        records::TSymbolKey key{1, 1, {}};
        std::strcpy(key.sno, code.c_str());
        return pricelink::FindSymbol(&key);
    }
    // A board's contents: the codes of exchange 1, sub-exchange 1.
    bool SendContents(int grpid, const std::vector<std::string>& codes)
    {
        std::string list;
        for (const std::string& c : codes)
            list += (list.empty() ? "" : "|") + std::string("1:1:") + c;
        return server.Send(QuoteServer::TextFrame(1, "0", 12, 14,
                                                  "cnt=1,grptp=5,sgrp=0,grpid=" + std::to_string(grpid) +
                                                      ",sno=" + list + ",xtime=20260310090000,"));
    }
    // Codes subscribed now (subscriptions less releases).
    std::multiset<std::string> Subscribed() const
    {
        std::multiset<std::string> codes;
        for (const QuoteSubscription& s : server.Subscriptions()) {
            if (s.kind != 1)
                continue;
            if (s.action == 0)
                codes.insert(s.code);
            else if (auto it = codes.find(s.code); it != codes.end())
                codes.erase(it);
        }
        return codes;
    }
    std::string RowCode(int row) const
    {
        auto* record = static_cast<records::TQuoteSymbolRecord*>(form->AdvColumnGrid1->Objects(0, row));
        return record ? std::string(record->Key.sno) : std::string();
    }
    int RowOf(const std::string& code) const
    {
        for (int r = 1; r < form->AdvColumnGrid1->RowCount(); ++r)
            if (RowCode(r) == code)
                return r;
        return -1;
    }
    // Shows the INDUSTRY board and waits for the rows of the first sub-group.
    void ShowIndustry(const std::vector<std::string>& semi, const std::vector<std::string>& pc)
    {
        TBoardTitle* title = grid.AddTitle("INDUSTRY", "INDUSTRY", 4);
        grid.Build(title);
        ASSERT_TRUE(server.WaitUntil([&] {
            const std::vector<QuoteClientFrame> frames = server.Frames();
            return std::any_of(frames.begin(), frames.end(), [](const QuoteClientFrame& f) {
                return f.kind == QuoteClientFrame::Request && f.format == 12 && f.subtype == 14;
            });
        }));
        ASSERT_TRUE(SendContents(3, semi));
        ASSERT_TRUE(SendContents(4, pc));
        ASSERT_TRUE(PumpUntil([&] { return RowCode(1) == semi.front(); }));
    }
    // Sends a trade of code, then one of the probe symbol, which a window of the test registered:
    // when the probe's notice is in, every notice of the trade before it has been handled, and
    // when the board's refresh is done, the rows they marked are written.
    void TradeThenBarrier(const std::string& code, int price)
    {
        static int probeSeen = 0;
        HWND probe = plat::CreateMessageTarget([](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
            if (m == WM_QUOTEUPDATE)
                ++probeSeen;
            return 0;
        });
        pricelink::RegisterSymbol(probe, Symbol("9999"));
        const int before = probeSeen;
        writes.clear();
        ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, code, 2, QuoteServer::Field(4, price, 4))));
        ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "9999", 2, QuoteServer::Field(4, price, 4))));
        ASSERT_TRUE(PumpUntil([&] { return probeSeen > before; }));
        // The board writes its rows on its next refresh tick.
        ASSERT_TRUE(PumpUntil([&] { return !form->RefreshPending(); }));
        pricelink::CloseSymbol(probe, Symbol("9999"));
        DestroyWindow(probe);
    }
    std::set<int> RowsWritten() const
    {
        std::set<int> rows;
        for (const auto& [cell, count] : writes)
            rows.insert(cell.second);
        return rows;
    }
};

std::vector<std::string> Codes(int from, int to)
{
    std::vector<std::string> codes;
    for (int i = from; i <= to; ++i)
        codes.push_back(Code(i));
    return codes;
}

} // namespace

using CateDataLink = CateDataLinkFixture;

TEST_F(CateDataLink, IndustryBoardFillsItsBoxesAndRowsAndRepaintsOnlyTheUpdatedRow)
{
    ShowIndustry({"1101", "1102", "1199", "1103"}, Codes(4, 6));
    EXPECT_EQ(1, form->ComboBox1->ItemCount());
    EXPECT_EQ("ELEC", form->ComboBox1->Text());
    ASSERT_EQ(3, form->ComboBox2->ItemCount());
    EXPECT_EQ("SEMI", form->ComboBox2->Text());
    EXPECT_EQ("PC", form->ComboBox2->ItemText(1));
    EXPECT_EQ("1101", RowCode(1));
    EXPECT_EQ("1102", RowCode(2));
    EXPECT_EQ("1103", RowCode(3)) << "a symbol that is not listed takes no row";
    EXPECT_EQ("S1101", form->AdvColumnGrid1->Cells(0, 1));
    EXPECT_EQ("", RowCode(4));
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed().size() == 4; }));
    EXPECT_EQ((std::multiset<std::string>{"1101", "1102", "1103", "1199"}), Subscribed())
        << "a board this small registers all its records";

    // Row cue: the updated symbol's whole row, nothing else, and the row flashes for a while.
    clock->Advance(5000);
    ASSERT_EQ(3, form->FieldCue);
    TradeThenBarrier("1102", 60500);
    EXPECT_EQ(std::set<int>{2}, RowsWritten());
    EXPECT_EQ(form->ColumnCount, static_cast<int>(writes.size()));
    EXPECT_EQ("605", form->AdvColumnGrid1->Cells(1, 2));
    EXPECT_TRUE(form->AdvColumnGrid1->IsFlashed(0, 2));
    EXPECT_FALSE(form->AdvColumnGrid1->IsFlashed(0, 1));
    EXPECT_TRUE(
        grid.frame->grab().save(QString::fromStdString((boardgrid::TestsFolder() / "board-industry.png").string())));
    // On a real display (Xvfb), the screen as the user sees it.
    if (QGuiApplication::platformName() == "xcb") {
        QApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString((boardgrid::TestsFolder() / "board-industry-live.png").string()));
    }
    clock->Advance(form->AdvColumnGrid1->FlashTime());
    EXPECT_FALSE(form->AdvColumnGrid1->IsFlashed(0, 2)) << "the mark goes after its time";

    // Cell cue: only the changed field and its dependents.
    form->SetFieldCue(2);
    TradeThenBarrier("1103", 61000);
    for (const auto& [cell, count] : writes) {
        EXPECT_EQ(3, cell.second);
        EXPECT_TRUE(cell.first == 1 || cell.first == 2) << "column " << cell.first;
    }
    EXPECT_TRUE(writes.count({1, 3}));
    EXPECT_EQ("610", form->AdvColumnGrid1->Cells(1, 3));

    // A symbol off the board writes nothing.
    TradeThenBarrier("1110", 62000);
    EXPECT_TRUE(writes.empty());
}

// The board says when its prices are not live: from its start until its first fresh update, and
// while the quote link is down until the first update after the link is back.
// Screenshots: build/tests/board-stale.png (the link down), board-live.png (back).
TEST_F(CateDataLink, TheBoardIsMarkedStaleWhileItsPricesAreNotLive)
{
    ShowIndustry({"1101", "1102", "1103"}, Codes(4, 6));
    auto* band = form->AdvColumnGrid1->findChild<QLabel*>("LabelStaleQuotes");
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible()) << "the rows show stored prices, no update yet";
    EXPECT_EQ(band->text(), QString::fromUtf8(TStaleBanner::NotLiveText));
    EXPECT_EQ(band->width(), form->AdvColumnGrid1->width());
    TradeThenBarrier("1102", 60500);
    EXPECT_FALSE(band->isVisible()) << "the first fresh update clears the mark";

    // The server goes: the mark comes within the second, an update the link still had in hand
    // does not clear it while the link is down.
    server.Drop();
    ASSERT_TRUE(PumpUntil([&] { return !pricelink::OnLine(); }));
    ASSERT_TRUE(PumpUntil([&] { return band->isVisible(); }, 5000));
    EXPECT_EQ(band->text(), QString::fromUtf8(TStaleBanner::LinkDownText));
    form->SymbolUpdated(Symbol("1102"), 1, 1);
    EXPECT_TRUE(band->isVisible());
    grid.frame->grab().save(QString::fromStdString((boardgrid::TestsFolder() / "board-stale.png").string()));

    // Back and logged in: still marked until an update comes, then live.
    const int logins = loggedIn;
    pricelink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    ASSERT_TRUE(server.WaitForClient(2));
    records::TQuoteLoginRecord login{};
    std::strcpy(login.UserId, "user01");
    std::strcpy(login.Password, "pw123");
    std::strcpy(login.Software, "SW01");
    ASSERT_TRUE(PumpUntil([&] { return pricelink::LoginServer(&login) == 0; }));
    ASSERT_TRUE(PumpUntil([&] { return loggedIn > logins; }));
    ASSERT_TRUE(PumpUntil([&] { return band->text() == QString::fromUtf8(TStaleBanner::NotLiveText); }, 5000));
    EXPECT_TRUE(band->isVisible());
    TradeThenBarrier("1103", 61000);
    EXPECT_FALSE(band->isVisible());
    EXPECT_EQ("610", form->AdvColumnGrid1->Cells(1, 3));
    grid.frame->grab().save(QString::fromStdString((boardgrid::TestsFolder() / "board-live.png").string()));
}

TEST_F(CateDataLink, UpdatesBetweenTwoRefreshTicksWriteEachRowOnceAndOnlyRowsInView)
{
    ShowIndustry(Codes(1, 20), Codes(21, 22));
    ASSERT_TRUE(PumpUntil([&] { return !form->RefreshPending(); }));
    const int rowOf1102 = RowOf("1102");
    ASSERT_GT(rowOf1102, 0);

    // Ten updates of one symbol and one of another before the tick: nothing is written until
    // the tick, then each row once, with every column of the row cue.
    writes.clear();
    for (std::uint32_t counter = 1; counter <= 10; ++counter)
        form->SymbolUpdated(Symbol("1102"), 0, 1000 + counter);
    form->SymbolUpdated(Symbol("1101"), 0, 2000);
    EXPECT_TRUE(writes.empty()) << "written before the tick";
    EXPECT_TRUE(form->RefreshPending());
    ASSERT_TRUE(PumpUntil([&] { return !form->RefreshPending(); }));
    EXPECT_EQ((std::set<int>{1, rowOf1102}), RowsWritten());
    EXPECT_EQ(2 * form->ColumnCount, static_cast<int>(writes.size()));
    for (const auto& [cell, count] : writes)
        EXPECT_EQ(1, count) << "column " << cell.first << " row " << cell.second;

    // The scrolling layout holds every row; a row scrolled out of view waits for the view.
    form->N16.Tag = 1;
    form->RefreshRows();
    ASSERT_TRUE(PumpUntil([&] { return !form->RefreshPending(); }));
    const int last = RowOf("1120");
    ASSERT_GT(last, 0);
    TAdvColumnGrid* view = form->AdvColumnGrid1;
    view->scrollToTop();
    ASSERT_GE(view->rowViewportPosition(last - 1), view->viewport()->height()) << "the last row is out of view";
    writes.clear();
    form->SymbolUpdated(Symbol("1120"), 0, 3000);
    form->SymbolUpdated(Symbol("1101"), 0, 3000);
    ASSERT_TRUE(PumpUntil([&] { return !writes.empty(); }));
    EXPECT_EQ(std::set<int>{1}, RowsWritten());
    EXPECT_TRUE(form->RefreshPending()) << "the row out of view still waits";
    writes.clear();
    view->scrollToBottom();
    ASSERT_TRUE(PumpUntil([&] { return !form->RefreshPending(); }));
    EXPECT_EQ(std::set<int>{last}, RowsWritten());
}

TEST_F(CateDataLink, AnUpdateAfterAQuietFrameIsWrittenWithoutWaitingATick)
{
    ShowIndustry(Codes(1, 20), Codes(21, 22));
    ASSERT_TRUE(PumpUntil([&] { return !form->RefreshPending(); }));
    // A frame and more with nothing to refill, then one trade of a row in view: it is written in
    // the next turns of the event loop, not a whole tick after the trade.
    const auto quiet = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * TFormCateData::kRefreshTickMs);
    ASSERT_TRUE(PumpUntil([&] { return std::chrono::steady_clock::now() >= quiet; }));
    writes.clear();
    form->SymbolUpdated(Symbol("1102"), 0, 5000);
    ASSERT_TRUE(form->RefreshPending());
    for (int turn = 0; turn < 3 && form->RefreshPending(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(form->RefreshPending()) << "the refill waited for a tick";
    EXPECT_EQ(std::set<int>{RowOf("1102")}, RowsWritten());
}

TEST_F(CateDataLink, RegistrationLimitPagingAndCategoryOverflow)
{
    // SEMI holds exactly the limit, PC one more.
    std::vector<std::string> semi = Codes(1, 12);
    std::vector<std::string> pc = Codes(13, 25);
    form->MaxRegSymCount = 12;
    form->SetBounds(0, 0, 700, 150);
    ShowIndustry(semi, pc);
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed().size() == 12; })) << "all of a board of the limit";

    // One more: the shown page only.
    form->ComboBox2->SetItemIndex(1);
    form->ComboBox2Change();
    ASSERT_TRUE(PumpUntil([&] { return RowCode(1) == pc[0]; }));
    form->RefreshRows(); // the rows as the sized grid holds them
    const int pageSize = form->ScrollHelper.PageSize;
    ASSERT_GT(pageSize, 1);
    ASSERT_LT(pageSize, 12);
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed().size() == std::size_t(pageSize); }));
    EXPECT_EQ(1u, Subscribed().count(pc[0]));

    // 1113 on both of the first two pages.
    pc[std::size_t(pageSize)] = pc[0];
    ASSERT_TRUE(SendContents(4, pc));
    ASSERT_TRUE(PumpUntil([&] {
        return form->RowItems.size() > std::size_t(pageSize) &&
            form->RowItems[std::size_t(pageSize)] == form->RowItems[0];
    }));

    // The next page is registered before the last is released: the record on both sends nothing.
    server.ClearFrames();
    form->ScrollHelper.SetPage(1);
    form->LayoutRows(true);
    EXPECT_EQ(pc[0], RowCode(1));
    // Since the clear: the second page's new records, the shared one not among them.
    std::multiset<std::string> secondPage;
    for (std::size_t i = std::size_t(pageSize) + 1; i < std::min(pc.size(), std::size_t(2 * pageSize)); ++i)
        secondPage.insert(pc[i]);
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed() == secondPage; }));
    ASSERT_TRUE(server.WaitUntil([&] {
        const auto subs = server.Subscriptions();
        return std::count_if(subs.begin(), subs.end(), [](const QuoteSubscription& s) { return s.action == -1; }) ==
            pageSize - 1;
    })) << "the first page's other records are released";
    for (const QuoteSubscription& s : server.Subscriptions())
        EXPECT_NE(pc[0], s.code) << "action " << s.action;

    // Fewer records than the page shown: back to the last page that has any.
    form->RowItems.resize(3);
    form->RefreshRows();
    EXPECT_EQ(0, form->ScrollHelper.CurrentPage);
    EXPECT_EQ(pc[0], RowCode(1));

    // Paging past the last page: the next category, and from the last back to the first.
    form->ComboBox2->SetItemIndex(1);
    form->ComboBox2Change();
    form->ScrollHelper.SetPage(form->ScrollHelper.PageCount);
    EXPECT_EQ(2, form->ComboBox2->ItemIndex());
    form->ScrollHelper.SetPage(form->ScrollHelper.PageCount);
    EXPECT_EQ(0, form->ComboBox2->ItemIndex());
    EXPECT_EQ("1101", RowCode(1));

    // A hidden second box keeps the page and the rows.
    form->ComboBox2->Hide();
    form->ScrollHelper.SetPage(form->ScrollHelper.PageCount);
    EXPECT_EQ(0, form->ScrollHelper.CurrentPage);
    EXPECT_EQ("1101", RowCode(1));
}

TEST_F(CateDataLink, LeavingTheScrollingLayoutReleasesWhatItRegistered)
{
    form->MaxRegSymCount = 12;
    form->SetBounds(0, 0, 700, 150);
    ShowIndustry(Codes(1, 20), Codes(21, 22));
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed().size() == 6 || Subscribed().size() < 12; }));
    // Every row in the grid (the scrolling layout) registers every record.
    form->N16.Tag = 1;
    form->RefreshRows();
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed().size() == 20; }));
    // Back to pages: the board is above the limit, so only the shown page stays registered.
    form->N16.Tag = 0;
    form->RefreshRows();
    const std::size_t page = std::size_t(form->ScrollHelper.PageSize);
    ASSERT_LT(page, 20u);
    EXPECT_TRUE(server.WaitUntil([&] { return Subscribed().size() == page; })) << Subscribed().size();
}

} // namespace formcatedatalink_test
