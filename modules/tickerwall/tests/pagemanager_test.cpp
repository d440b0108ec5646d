// The board grid's paging record: page counts, the ends, the overflow handler that moves to
// another group of symbols, and what the change handler sees.
#include "modules/tickerwall/shared/pagemanager.h"

#include <gtest/gtest.h>

#include <vector>

namespace pagemanager_test {

namespace {

struct Pager {
    TPageManager m;
    std::vector<int> pages; // current page at every change report
    Pager()
    {
        m.Init();
        m.OnChange = [this](TPageManager& p) { pages.push_back(p.CurrentPage); };
    }
};

TEST(PageManager, PageCountsAndFirstItems)
{
    struct Case {
        int items, size, page, count, first;
    } cases[] = {
        {25, 10, 2, 3, 20}, // the last of three pages starts at item 20
        {20, 10, 1, 2, 10}, // no remainder: no extra page
        {0, 10, 0, 1, 0}, // no items: one page
        {25, 0, 0, 1, 0}, // page size not set: one page
        {-3, 10, 0, 1, 0},
    };
    for (const Case& c : cases) {
        Pager p;
        p.m.SetPageSize(c.size);
        p.m.SetItemCount(c.items);
        p.m.SetPage(c.page);
        EXPECT_EQ(c.count, p.m.PageCount) << c.items << "/" << c.size;
        EXPECT_EQ(c.first, p.m.FirstItem) << c.items << "/" << c.size;
    }
}

TEST(PageManager, PastEitherEndWithoutHandlerWrapsAndStillReports)
{
    Pager p;
    p.m.SetPageSize(10);
    p.m.SetItemCount(25);
    p.pages.clear();
    p.m.SetPage(-1);
    EXPECT_EQ(2, p.m.CurrentPage);
    EXPECT_EQ(20, p.m.FirstItem);
    p.m.SetPage(3);
    EXPECT_EQ(0, p.m.CurrentPage);
    EXPECT_EQ((std::vector<int>{2, 0}), p.pages);

    Pager empty;
    empty.m.SetItemCount(0);
    empty.pages.clear();
    empty.m.SetPage(1);
    EXPECT_EQ(0, empty.m.CurrentPage);
    EXPECT_EQ(std::vector<int>{0}, empty.pages);
}

TEST(PageManager, ACancellingOverflowKeepsThePageAndReportsNothing)
{
    Pager p;
    p.m.SetPageSize(10);
    p.m.SetItemCount(25);
    p.m.SetPage(1);
    std::vector<int> directions;
    p.m.OnOverflow = [&](TPageManager& m, int direction, bool& cancel) {
        directions.push_back(direction);
        EXPECT_EQ(direction == 0, m.GoingBack);
        cancel = true;
    };
    p.pages.clear();
    p.m.SetPage(0);
    p.m.SetPage(-1);
    p.m.SetPage(3);
    EXPECT_EQ(0, p.m.CurrentPage);
    EXPECT_EQ(std::vector<int>{0}, p.pages) << "only the move inside the pages reports";
    EXPECT_EQ((std::vector<int>{0, 1}), directions);
    EXPECT_FALSE(p.m.GoingBack);
}

TEST(PageManager, LoadingThePreviousGroupInTheHandlerLandsOnItsLastPage)
{
    Pager p;
    p.m.SetPageSize(10);
    p.m.SetItemCount(5); // this group: one page
    p.m.OnOverflow = [](TPageManager& m, int direction, bool& cancel) {
        if (direction == 0) {
            m.SetItemCount(42); // the previous group: five pages
            cancel = true;
        }
    };
    p.m.SetPage(-1);
    EXPECT_EQ(5, p.m.PageCount);
    EXPECT_EQ(4, p.m.CurrentPage);
    EXPECT_EQ(40, p.m.FirstItem);
    EXPECT_FALSE(p.m.GoingBack);
}

TEST(PageManager, FewerItemsMoveToTheNewLastPageAndANewSizeToPageZero)
{
    Pager p;
    p.m.SetPageSize(10);
    p.m.SetItemCount(50);
    p.m.SetPage(4);
    p.m.SetItemCount(15);
    EXPECT_EQ(1, p.m.CurrentPage);
    EXPECT_EQ(10, p.m.FirstItem);
    p.m.SetItemCount(30); // more items keep the page
    EXPECT_EQ(1, p.m.CurrentPage);
    p.m.SetPageSize(5);
    EXPECT_EQ(0, p.m.CurrentPage);
    EXPECT_EQ(6, p.m.PageCount);
    EXPECT_EQ(0, p.m.FirstItem);
}

} // namespace

} // namespace pagemanager_test
