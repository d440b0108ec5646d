#include "modules/ladderpro/shared/ladderwindow.h"

#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace ladderwindow_test {

namespace {

records::AccountRecord MakeAccount(char type, const char* branch, const char* account, const char* nameUtf8)
{
    records::AccountRecord rec{};
    std::memcpy(rec.BranchCode, branch, std::strlen(branch));
    std::memcpy(rec.AccountNo, account, std::strlen(account));
    rec.AccountType = type;
    const std::string name = plat::Utf8ToCp950(nameUtf8);
    std::memcpy(rec.Text29, name.data(), std::min(name.size(), sizeof rec.Text29 - 1));
    return rec;
}

TEST(AccountLabel, TypeWordBranchAccountAndName)
{
    struct Case {
        char type;
        const char* name;
        const char* expected;
    } const cases[] = {
        {'F', "王小明", "(期貨)F002000-1234567 王小明"},
        {'M', "", "(證期)F002000-1234567"},
        {'S', "陳", "(國外)F002000-1234567 陳"},
        {'T', "", "(證券)F002000-1234567"},
        {'X', "", "( -- )F002000-1234567"},
    };
    for (const Case& c : cases) {
        records::AccountRecord rec = MakeAccount(c.type, "F002000", "1234567", c.name);
        EXPECT_EQ(ladder::AccountLabelText(&rec), c.expected) << c.type;
    }
    EXPECT_EQ(ladder::AccountLabelText(nullptr), "( -- )-");
}

TEST(TopMost, KeepsGeometryAndShowsTheWindow)
{
    QWidget window;
    window.setGeometry(120, 80, 300, 200);
    ladder::SetTopMostWindow(&window);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(300, 200));
    ladder::ClearTopMostWindow(&window);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(300, 200));
    ladder::SetTopMostWindow(nullptr);
}

} // namespace

} // namespace ladderwindow_test
