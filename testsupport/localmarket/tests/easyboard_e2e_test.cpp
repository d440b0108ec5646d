// The easy board's list view end to end on a virtual display: a board of the saved desk shows a
// category of every listed stock (added to the local market's data for the run, more rows than
// a page holds); "微秒看盤" from the board's pop-up menu turns it into the list view, a trade
// flashes its row's price cell, a click on the page label shows the next page with other symbols
// (which flash too), Page Down and Page Up turn the pages on. The board traces each easy-board
// page it shows with the centre of its page label, which the run clicks as a user would. Pictures:
// build/tests/easyboard-<n>-<step>.png. Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

namespace easyboard_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::Differs;
using plat::test::XWindow;

// The flash colours of a list row's price cell: a trade at the ask dark green, at the bid dark red.
int FlashPixels(const QImage& image, const QRect& area)
{
    if (image.isNull())
        return 0;
    const QRect inside = area.intersected(image.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if ((qRed(p) == 0x60 && qGreen(p) == 0 && qBlue(p) == 0) ||
                (qRed(p) == 0 && qGreen(p) == 0x60 && qBlue(p) == 0))
                ++count;
        }
    return count;
}

class EasyBoardEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-easyboard"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk({{"TFormCateView", {0, 0, 1260, 560}}});
        // The market's data with one more category, the last of the industry board: every stock.
        const std::string data = home + "market.ini";
        std::string text = e2e::ReadText(LOCALMARKET_SOURCE_ROOT "/testsupport/localmarket/localmarket.ini");
        const std::size_t stocks = text.find("[Stocks]\n");
        ASSERT_NE(stocks, std::string::npos);
        std::string codes;
        for (std::size_t at = stocks + 9; at < text.size() && text[at] != '\n' && text[at] != '#';) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            if (line.empty())
                break;
            codes += (codes.empty() ? "" : " ") + line.substr(0, line.find('='));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        ASSERT_GT(codes.size(), 100u) << codes;
        if (text.back() != '\n')
            text += '\n';
        std::ofstream(data) << text << "99=全部上市," << codes << "\n";
        marketArgs += " --data " + data;
    }

    bool BoardShot(int step, const std::string& name, const QImage& image = QImage())
    {
        const std::string file = e2e::ShotFile("easyboard-" + std::to_string(step) + "-" + name + ".png");
        return image.isNull() ? desktop.Shot(file) : image.save(QString::fromStdString(file));
    }

    // The board's pop-up menu opened over the rows and the command of this caption clicked where
    // the board's trace of the shown menu puts it.
    bool MenuItem(const std::string& caption)
    {
        const std::size_t from = Output().size();
        if (desktop.Run({"mousemove", QString::number(frame.x + 400), QString::number(frame.y + 240), "click", "3"}) !=
            0)
            return false;
        std::string line;
        XWindow menu;
        if (!WaitFor([&] {
                const std::string out = Output();
                const std::size_t at = out.find("[TFormCateData] board menu:", from);
                const std::size_t end = at == std::string::npos ? at : out.find('\n', at);
                if (end == std::string::npos)
                    return false;
                line = out.substr(at, end - at);
                for (const XWindow& w : desktop.Windows())
                    if (w.Menu())
                        menu = w;
                return menu.id != 0;
            }))
            return false;
        const std::size_t at = line.find(" " + caption + "@");
        if (at == std::string::npos) {
            ADD_FAILURE() << caption << " not in " << line;
            return false;
        }
        int x = 0, y = 0;
        if (std::sscanf(line.c_str() + at + caption.size() + 2, "%d,%d", &x, &y) != 2)
            return false;
        return Click(x, y) == 0;
    }

    // The board's last trace of an easy-board page after output offset from: page, count, first
    // code and the centre of the page label.
    struct Page {
        int page = 0, count = 0;
        std::string first;
        QPoint label;
    };
    bool LastPage(std::size_t from, Page& page)
    {
        const std::string out = Output();
        const std::string tag = "[TFormCateData] easy board Highlight page ";
        const std::size_t at = out.rfind(tag);
        if (at == std::string::npos || at < from)
            return false;
        char first[32] = {};
        int x = 0, y = 0;
        if (std::sscanf(out.c_str() + at + tag.size(), "%d/%d first %31s label@%d,%d", &page.page, &page.count, first,
                        &x, &y) != 5)
            return false;
        page.first = first;
        page.label = QPoint(x, y);
        return true;
    }
    // A screen on which a row's price cell flashes, within the rows.
    QImage FlashSeen(const QRect& rows)
    {
        QImage seen;
        WaitFor([&] {
            const QImage now = Screen();
            // A flashing cell is a solid block; text edges give a few such pixels too.
            if (FlashPixels(now, rows) < 1500)
                return false;
            seen = now;
            return true;
        });
        return seen;
    }
};

TEST_F(EasyBoardEndToEnd, TheListViewFlashesATradeAndPagesDownAndUp)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    const QRect rows(frame.x + 4, frame.y + 60, 1250, 520);
    const QRect bar(frame.x + 4, frame.y + 28, 600, 42);
    // The industry tab, then its last category: every listed stock.
    QImage before = Screen();
    ASSERT_EQ(Click(frame.x + 148, frame.y + 40), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), rows); })) << Diagnostics();
    before = Screen();
    ASSERT_EQ(Click(frame.x + 210, frame.y + 66), 0);
    for (int i = 0; i < 14; ++i)
        ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), bar); })) << Diagnostics();
    EXPECT_TRUE(BoardShot(1, "grid"));

    // 微秒看盤: the list view, on its first page of several.
    std::size_t from = Output().size();
    ASSERT_TRUE(MenuItem("微秒看盤")) << Diagnostics();
    Page first;
    ASSERT_TRUE(WaitFor([&] { return LastPage(from, first); })) << Diagnostics();
    EXPECT_EQ(1, first.page);
    ASSERT_GE(first.count, 2) << "the category fits one page";
    const QImage flash1 = FlashSeen(rows);
    ASSERT_FALSE(flash1.isNull()) << "no row flashed on the first page\n" << Diagnostics();
    EXPECT_TRUE(BoardShot(2, "list-flash", flash1));
    // The list lays itself out once shown: the label where the last trace puts it.
    ASSERT_TRUE(LastPage(from, first));

    // A click on the page label "1/N": the second page, other symbols, and their trades flash too.
    from = Output().size();
    before = Screen();
    ASSERT_EQ(Click(first.label.x(), first.label.y()), 0);
    Page second;
    ASSERT_TRUE(WaitFor([&] { return LastPage(from, second) && second.page == 2; })) << Diagnostics();
    EXPECT_EQ(first.count, second.count);
    EXPECT_NE(first.first, second.first);
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), rows); })) << Diagnostics();
    const QImage flash2 = FlashSeen(rows);
    ASSERT_FALSE(flash2.isNull()) << "no row flashed on the second page\n" << Diagnostics();
    EXPECT_TRUE(BoardShot(3, "page-label", flash2));

    // The page keys on the list: Page Down to the third page, Page Up twice back to the first.
    ASSERT_EQ(Click(frame.x + 60, frame.y + 160), 0);
    const auto pageKey = [&](const char* key, int expected) {
        const std::size_t at = Output().size();
        Page shown;
        const bool ok = Key(key) == 0 && WaitFor([&] { return LastPage(at, shown) && shown.page == expected; });
        return std::make_pair(ok, shown);
    };
    const auto third = pageKey("Next", 3);
    ASSERT_TRUE(third.first) << Diagnostics();
    EXPECT_TRUE(BoardShot(4, "page-down"));
    ASSERT_TRUE(pageKey("Prior", 2).first) << Diagnostics();
    const auto back = pageKey("Prior", 1);
    ASSERT_TRUE(back.first) << Diagnostics();
    EXPECT_EQ(first.first, back.second.first);
    EXPECT_TRUE(BoardShot(5, "page-up"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace easyboard_e2e_test
