// The order desk "委託成交回報" end to end on a virtual display, against the local market: the saved
// desk holds the order desk beside an order form (or the futures ladder); both log-ins; a 2330
// buy at a limit far under the market rests; on the desk its price is changed, its quantity cut
// and it is cancelled, each through the change dialog confirmed with F12 and each seen in the
// market's log and on the desk's top row. A resting futures buy placed on the ladder has its
// price changed: the market sees the delete, then the new order at the new price; 全部刪單 then
// deletes it. The same desk hosted by the full order container under its order form cancels the
// order placed there. An odd-lot buy's price change reaches the market as a change of the order;
// a filled lot shows under the desk's 成交 and 庫存 tabs with its cost. Pictures at each step
// (build/tests/e2e-<n>-reportform-<step>.png).
#include "endtoendfixture.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace reportform_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::Differs;
using plat::test::PumpUntil;
using plat::test::XWindow;

// The desk's last trace: its row count, its top order ("number symbol price quantity/left
// status") and where its first row and its buttons lie.
struct TDeskTrace {
    int Rows = -1;
    std::string Top;
    int RowX = 0, RowY = 0, RowHeight = 0, ButtonsX = 0, ButtonsY = 0;
    QPoint FillsTab, PositionsTab;
    QPoint FirstRow() const { return {RowX + 120, RowY + RowHeight / 2}; }
    // The buttons 改價, 改量, 刪單, 全部刪單 (68 pixels apart, the last one wider).
    QPoint Button(int i) const { return {ButtonsX + 32 + 68 * i + (i == 3 ? 10 : 0), ButtonsY + 13}; }
};

class ReportFormEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-reportform"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The ladder's annotation page has been shown today already.
        LadderOpenedToday();
    }

    // The order log-in from the tray menu, up to the market's log-in; the market's state window
    // and the appointed-accounts dialog it brings are waited out.
    void OrderLogIn() { ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows()); }

    bool Trace(TDeskTrace& t, std::size_t from = 0)
    {
        const std::string out = Output();
        const std::size_t at = out.rfind("[TTReportForm] rows ");
        if (at == std::string::npos || at < from)
            return false;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        const std::size_t top = line.find(" top ");
        const std::size_t where = line.find(" rows at ");
        if (top == std::string::npos || where == std::string::npos)
            return false;
        t.Rows = std::atoi(line.c_str() + 20);
        t.Top = line.substr(top + 5, where - top - 5);
        int fx = 0, fy = 0, px = 0, py = 0;
        const int read =
            std::sscanf(line.c_str() + where, " rows at %d,%d height %d buttons at %d,%d tabs at %d,%d %d,%d", &t.RowX,
                        &t.RowY, &t.RowHeight, &t.ButtonsX, &t.ButtonsY, &fx, &fy, &px, &py);
        t.FillsTab = {fx, fy};
        t.PositionsTab = {px, py};
        return read >= 5;
    }
    // Waits for the desk's top order to read as the test wants.
    bool TopIs(const std::function<bool(const std::string&)>& wanted, TDeskTrace& t)
    {
        return WaitFor([&] { return Trace(t) && wanted(t.Top); });
    }
    bool LogHas(const std::string& text, std::size_t from = 0)
    {
        return WaitFor([&] { return MarketLog().find(text, from) != std::string::npos; });
    }
    // The change dialog (its caption), confirmed with F12 after the keys.
    void InDialog(const char* caption, const std::vector<std::string>& typed)
    {
        ASSERT_NO_FATAL_FAILURE(TypeInDialog(caption, typed));
        EXPECT_TRUE(Shot(step_++, std::string("reportform-dialog")));
        ASSERT_EQ(Key("F12"), 0);
    }
    void ActivateFrame()
    {
        for (const XWindow& w : desktop.Windows())
            if (w.id == frame.id) {
                ASSERT_EQ(Activate(w), 0);
            }
    }
    void ClickAt(const QPoint& p) { ASSERT_EQ(Click(p.x(), p.y()), 0); }

    int step_ = 1;
};

// The top order's fields: number, symbol, price, quantity/left, status. An order on its way shows
// at once, before the market has numbered it (its number then empty, its status '#').
std::vector<std::string> Fields(const std::string& top)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < top.size()) {
        const std::size_t end = top.find(' ', at);
        out.push_back(top.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return out;
}

// A resting 2330 buy of two lots at 960 (the market trades near 1060) from the order form; on the
// desk: 改價 to 965, 改量 one lot fewer, then Delete: each confirmed in the market's log and on the
// desk's top row.
TEST_F(ReportFormEndToEnd, ReportFormChangesAndCancelsARestingStockOrder)
{
    SavedDesk({{"TTReportForm", {0, 0, 1260, 560}}, {"TTAccountForm", {0, 570, 1260, 300}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    TDeskTrace t;
    ASSERT_TRUE(WaitFor([&] { return Trace(t); })) << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-day"));
    ActivateFrame();

    // The buy, from the order form, confirmed on its ticket.
    const std::size_t mark = MarketLog().size();
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("2"), 0);
    ASSERT_EQ(Click(frame.x + 975, frame.y + 622), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("960"), 0);
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0);
    ASSERT_NO_FATAL_FAILURE(ConfirmTicket());
    ASSERT_TRUE(LogHas("accepted: 2330 B", mark)) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && !f[0].empty() && f[1] == "2330" && f[2] == "960" && f[3] == "2000/2000";
        },
        t))
        << t.Top << Diagnostics();
    const std::string orderNo = Fields(t.Top)[0];
    EXPECT_TRUE(Shot(step_++, "reportform-resting"));

    // 改價 to 965.
    ActivateFrame();
    ClickAt(t.FirstRow());
    ClickAt(t.Button(0));
    ASSERT_NO_FATAL_FAILURE(InDialog("改  單", {"965"}));
    ASSERT_TRUE(LogHas("changed: 2330 B price 965", mark)) << MarketLog().substr(mark) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [&](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && f[0] == orderNo && f[2] == "965";
        },
        t))
        << t.Top << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-price"));

    // 改量: one lot fewer.
    ActivateFrame();
    ClickAt(t.FirstRow());
    ClickAt(t.Button(1));
    ASSERT_NO_FATAL_FAILURE(InDialog("改  單", {"1"}));
    ASSERT_TRUE(LogHas("changed: 2330 B 1000 fewer", mark)) << MarketLog().substr(mark) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [&](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && f[0] == orderNo && f[3].substr(f[3].find('/')) == "/1000";
        },
        t))
        << t.Top << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-quantity"));

    // Delete on the list, confirmed in the dialog.
    ActivateFrame();
    ClickAt(t.FirstRow());
    ASSERT_EQ(Key("Delete"), 0);
    ASSERT_NO_FATAL_FAILURE(InDialog("刪  單", {}));
    ASSERT_TRUE(LogHas("deleted: 2330 B 1000", mark)) << MarketLog().substr(mark) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [&](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && f[0] == orderNo && f[3].substr(f[3].find('/')) == "/0";
        },
        t))
        << t.Top << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-cancelled"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();

    // The view keeps the desk's state: its param stream (hex) names the class and its columns.
    TMemIniFile view(root + "MultiFrame/Palvenor/0.ini");
    TStringList sections;
    view.ReadSections(&sections);
    std::string saved;
    for (int i = 0; i < sections.Count(); ++i)
        if (view.ReadString(sections[i], "ClassName", "") == "TTReportForm")
            saved += e2e::Unhex(view.ReadString(sections[i], "Param", ""));
    EXPECT_NE(std::string::npos, saved.find("ClassName=TTReportForm")) << saved;
    EXPECT_NE(std::string::npos, saved.find("[OrderColumns]")) << saved;
}

// A futures buy resting under the market, placed on the ladder; on the desk 改價 two points down: the
// market sees the delete, then the new order at the new price; 全部刪單, confirmed, deletes it.
TEST_F(ReportFormEndToEnd, ReportFormChangesAFuturesPriceByDeleteAndNewOrderAndCancelsAll)
{
    const std::string code = e2e::NearTxfCode();
    fs::create_directories(root + "System");
    std::ofstream(root + "System/LadderExpert.ini") << "[Property]\r\nGoFreeStyle=1\r\n";
    SavedDesk({{"TTReportForm", {0, 0, 600, 560}},
               {"TTAccountForm", {0, 570, 600, 300}},
               {"TPointExpertForm", {610, 0, 650, 720}, 0, e2e::LadderState("TPointExpertForm", 0x00000002, code)}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    // The ladder's account box lists the futures account.
    EXPECT_TRUE(LadderListsFuturesAccount()) << Diagnostics();
    LadderRows rows;
    ASSERT_TRUE(WaitFor([&] { return LastLadderRows(rows) && rows.centre != "--"; })) << Diagnostics();

    // The buy, six rows under the centre: it rests (the market walks a few points a minute).
    const std::size_t mark = MarketLog().size();
    ASSERT_EQ(Click(rows.cell.x(), rows.cell.y() + 6 * rows.step), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForTicket(ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(LogHas("accepted: " + code + " B 1 at ", mark)) << Diagnostics();
    TDeskTrace t;
    ASSERT_TRUE(TopIs(
        [&](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && !f[0].empty() && f[1] == code && f[3] == "1/1";
        },
        t))
        << t.Top << Diagnostics();
    const std::string orderNo = Fields(t.Top)[0];
    const int price = std::atoi(Fields(t.Top)[2].c_str());
    ASSERT_GT(price, 0) << t.Top;
    EXPECT_TRUE(Shot(step_++, "reportform-futures-resting"));

    // 改價 two points down: a delete, then the new order once the market took the delete.
    ActivateFrame();
    ClickAt(t.FirstRow());
    ClickAt(t.Button(0));
    const std::string newPrice = std::to_string(price - 2);
    ASSERT_NO_FATAL_FAILURE(InDialog("改  單", {newPrice}));
    ASSERT_TRUE(LogHas("deleted: " + code + " B 1", mark)) << MarketLog().substr(mark) << Diagnostics();
    const std::size_t deleted = MarketLog().find("deleted: " + code + " B 1", mark);
    ASSERT_TRUE(LogHas("accepted: " + code + " B 1 at " + newPrice, deleted))
        << MarketLog().substr(mark) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [&](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && f[0] != orderNo && f[2] == newPrice && f[3] == "1/1";
        },
        t))
        << t.Top << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-futures-reentered"));
    {
        const std::string log = MarketLog().substr(mark);
        std::size_t n = 0;
        for (std::size_t at = log.find("accepted: " + code); at != std::string::npos;
             at = log.find("accepted: " + code, at + 1))
            ++n;
        EXPECT_EQ(2u, n) << "the first buy and one new order only\n" << log;
    }

    // 全部刪單, confirmed with Enter on its question.
    const std::size_t beforeAll = MarketLog().size();
    ActivateFrame();
    ClickAt(t.Button(3));
    XWindow question;
    ASSERT_TRUE(WaitForWindow("下單訊息(M) - 全部刪單", question)) << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-cancel-all"));
    ASSERT_EQ(Activate(question), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(LogHas("deleted: " + code + " B 1", beforeAll)) << MarketLog().substr(beforeAll) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [&](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && f[3] == "1/0";
        },
        t))
        << t.Top << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-all-cancelled"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The full order container hosts the desk under its order form: a resting 2330 buy placed in the
// hosted order form shows on the hosted desk's top row, and Delete there cancels it.
TEST_F(ReportFormEndToEnd, ReportFormHostedUnderTheOrderFormOfTheFullOrderContainer)
{
    SavedDesk({{"TFromOrdContainer", {0, 0, 1260, 800}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    const std::string hosted =
        "[TFromOrdContainer] hosted TTAccountForm=TAccountForm TTReportForm=ReportForm order form at ";
    int ox = 0, oy = 0, ow = 0, oh = 0;
    const auto located = [&] {
        const std::string out = Output();
        const std::size_t at = out.rfind(hosted);
        return at != std::string::npos &&
            std::sscanf(out.c_str() + at + hosted.size(), "%d,%d %dx%d", &ox, &oy, &ow, &oh) == 4;
    };
    ASSERT_TRUE(WaitFor(located)) << Diagnostics();
    const std::size_t first = Output().rfind(hosted);
    PumpUntil([&] { return Output().rfind(hosted) != first; }, 5000);
    ASSERT_TRUE(located());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    TDeskTrace t;
    ASSERT_TRUE(WaitFor([&] { return Trace(t); })) << Diagnostics();
    located();
    EXPECT_GE(t.RowY, oy + oh) << "the desk lies under the order form";
    EXPECT_TRUE(Shot(step_++, "reportform-hosted"));

    ActivateFrame();
    const std::size_t mark = MarketLog().size();
    ASSERT_EQ(Click(ox + 574, oy + 12), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Click(ox + 808, oy + 11), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(ox + 975, oy + 11), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("960"), 0);
    ASSERT_EQ(Click(ox + 1074, oy + 13), 0);
    ASSERT_NO_FATAL_FAILURE(ConfirmTicket());
    ASSERT_TRUE(LogHas("accepted: 2330 B", mark)) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && f[1] == "2330" && f[2] == "960" && f[3] == "1000/1000";
        },
        t))
        << t.Top << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-hosted-resting"));

    ActivateFrame();
    ClickAt(t.FirstRow());
    ASSERT_EQ(Key("Delete"), 0);
    ASSERT_NO_FATAL_FAILURE(InDialog("刪  單", {}));
    ASSERT_TRUE(LogHas("deleted: 2330 B 1000", mark)) << MarketLog().substr(mark) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && f[3] == "1000/0";
        },
        t))
        << t.Top << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-hosted-cancelled"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The day's fills and positions on the desk, and an odd-lot order's price change: one lot of 2330
// bought at the limit up fills at once and shows under 成交 and, with its cost, under 庫存; 50
// shares bought at 960 in the intraday odd-lot session rest, and 改價 to 965 on the desk reaches the
// market as a price change of the order (on the stock exchange an order's price is changed in
// place, a whole odd lot as a round lot).
TEST_F(ReportFormEndToEnd, ReportFormChangesAnOddLotPriceAndShowsTheDaysFillsAndPositions)
{
    // Both odd-lot sessions on the order form.
    AddOrderSettings("\n[Property]\nStkTradeMode=1\n");
    SavedDesk({{"TTReportForm", {0, 0, 1260, 560}}, {"TTAccountForm", {0, 570, 1260, 300}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    TDeskTrace t;
    ASSERT_TRUE(WaitFor([&] { return Trace(t); })) << Diagnostics();
    ActivateFrame();

    // One lot at the limit up: it fills at once at the market.
    const std::size_t mark = MarketLog().size();
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0);
    ASSERT_NO_FATAL_FAILURE(ConfirmTicket());
    const std::string filled = "filled: 2330 B 1000 at ";
    ASSERT_TRUE(LogHas(filled, mark)) << MarketLog().substr(mark) << Diagnostics();
    const std::string log = MarketLog();
    const double cost = std::atof(log.c_str() + log.find(filled, mark) + filled.size());
    ASSERT_GT(cost, 0) << log;
    char costText[32];
    std::snprintf(costText, sizeof costText, "%.2f", cost);
    ASSERT_TRUE(TopIs(
        [](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && f[1] == "2330" && f[3] == "1000/0";
        },
        t))
        << t.Top << Diagnostics();

    // The odd-lot tab, its intraday session: 50 shares at 960, sent after the odd-lot notices.
    const QPoint sessionBox(frame.x + 348, frame.y + 623);
    ASSERT_EQ(Click(frame.x + 145, frame.y + 626), 0);
    bool listed = false;
    for (int attempt = 0; attempt < 3 && !listed; ++attempt) {
        ASSERT_EQ(Click(sessionBox.x(), sessionBox.y()), 0);
        listed = PumpUntil(
            [&] {
                for (const XWindow& w : desktop.Windows())
                    if (w.Menu())
                        return true;
                return false;
            },
            10000);
    }
    ASSERT_TRUE(listed) << Diagnostics();
    ASSERT_EQ(Key("Home"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_EQ(Click(frame.x + 280, frame.y + 623), 0); // buy
    ASSERT_EQ(Click(frame.x + 726, frame.y + 623), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("50"), 0);
    ASSERT_EQ(Click(frame.x + 925, frame.y + 623), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("960"), 0);
    const std::size_t oddMark = MarketLog().size();
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows()) {
            if (w.title.find("零股委託提示") != std::string::npos) {
                // Answered with OK; the next one (or the ticket) once it has gone.
                Activate(w);
                Key("Return");
                PumpUntil(
                    [&] {
                        for (const XWindow& other : desktop.Windows())
                            if (other.id == w.id)
                                return false;
                        return true;
                    },
                    5000);
                return false;
            }
            if (w.title.find("委託確認") != std::string::npos) {
                ticket = w;
                return true;
            }
        }
        return false;
    })) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(LogHas("accepted: 2330 B 50 at 960", oddMark)) << MarketLog().substr(oddMark) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && !f[0].empty() && f[1] == "2330" && f[2] == "960" && f[3] == "50/50";
        },
        t))
        << t.Top << Diagnostics();
    const std::string oddOrder = Fields(t.Top)[0];
    EXPECT_TRUE(Shot(step_++, "reportform-oddlot-resting"));

    // 改價 to 965 on the desk: the market changes the order's price in place.
    ActivateFrame();
    ClickAt(t.FirstRow());
    ClickAt(t.Button(0));
    ASSERT_NO_FATAL_FAILURE(InDialog("改  單", {"965"}));
    ASSERT_TRUE(LogHas("changed: 2330 B price 965", oddMark)) << MarketLog().substr(oddMark) << Diagnostics();
    ASSERT_TRUE(TopIs(
        [&](const std::string& top) {
            const auto f = Fields(top);
            return f.size() == 5 && f[0] == oddOrder && f[2] == "965" && f[3] == "50/50";
        },
        t))
        << t.Top << Diagnostics();
    EXPECT_EQ(std::string::npos, MarketLog().find("deleted: 2330", oddMark)) << MarketLog().substr(oddMark);
    EXPECT_TRUE(Shot(step_++, "reportform-oddlot-price"));

    // 成交: the lot's fill; 庫存: the lot held at its cost.
    ASSERT_GT(t.FillsTab.x(), 0) << Diagnostics();
    ActivateFrame();
    std::size_t before = Output().size();
    ClickAt(t.FillsTab);
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TTReportForm] tab 1", before) != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-fills"));
    ActivateFrame();
    ClickAt(t.PositionsTab);
    const std::string held = std::string(" 2330 現股 多 1 ") + costText;
    EXPECT_TRUE(WaitFor([&] {
        const std::string out = Output();
        const std::size_t at = out.rfind("[TTReportForm] positions ");
        return at != std::string::npos && out.substr(at, out.find('\n', at) - at).find(held) != std::string::npos;
    })) << "wanted"
        << held << Diagnostics();
    EXPECT_TRUE(Shot(step_++, "reportform-positions"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace reportform_e2e_test
