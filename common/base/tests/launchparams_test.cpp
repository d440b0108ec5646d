/*
 * Checks the way launch parameters travel from one "&"-joined text into a string list of
 * "KEY=value" lines and back out by key index. SplitParams fills the list, LaunchKeyText turns an
 * index into the key that is searched for, and GetParamText, GetParamInt and GetNewWindowParam
 * read the value or hand back the caller's default. The cases fix where a default replaces a value
 * and where an empty text counts as a value.
 */
#include "common/base/launchparams.h"

#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

namespace launchparams_test {

TEST(LaunchParams, KeyTableHasFifteenKeysAndAnEmptyLast)
{
    const char* expected[] = {"CL_FILE",    "CL_NAME",   "CL_NEWWINDOW", "CL_LEFT",     "CL_TOP",
                              "CL_WIDTH",   "CL_HEIGHT", "CL_WINSTATE",  "CL_WINPOS",   "CL_BORDERICONS",
                              "CL_RUNMODE", "CL_SNO",    "CL_RECVKEY",   "CL_EXEPARAM", "CL_PRODUCTID"};
    for (int i = 0; i < 15; ++i)
        EXPECT_STREQ(expected[i], LaunchKeyText(i)) << i;
    // One past the last key gives an empty string, not null, so a caller may compare or print it
    // without a check.
    EXPECT_STREQ("", LaunchKeyText(15));
}

TEST(LaunchParams, TextReaderCases)
{
    // The order of the lines matters: the nameless line comes first so that a search for the empty
    // key would meet it, and "=1" stands before "=2" to show which duplicate is taken.
    TStringList list;
    list.Add("=orphan");
    list.Add("cl_newwindow=1");
    list.Add("CL_NEWWINDOW=2");
    list.Add("CL_NAME=a=b");
    list.Add("CL_LEFT=");
    list.Add("Other=5");

    struct Case {
        int index;
        const char* expected;
    } cases[] = {
        {2, "1"}, // letter case ignored, and the first of two lines wins
        {1, "a=b"}, // everything after the first "="
        {3, ""}, // present but empty
        {0, "dflt"}, // absent
        {15, "dflt"}, // the empty key matches nothing, not even a line without a name
        {-1, "dflt"}, {16, "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetParamText(c.index, &list, "dflt")) << c.index;
    EXPECT_EQ("dflt", GetParamText(2, nullptr, "dflt"));
}

TEST(LaunchParams, IntegerReaderFallsBackToTheDefault)
{
    struct Case {
        const char* line;
        int expected;
    } cases[] = {
        {"CL_NEWWINDOW=1", 1},  {"CL_NEWWINDOW=2", 2},    {"CL_NEWWINDOW=", 7},
        {"CL_NEWWINDOW=1x", 7}, {"CL_NEWWINDOW=None", 7}, {"CL_TOP=1", 7},
    };
    // Both readers get the same line, so they must agree. The value has to be a number as a whole:
    // "1x" gives 7, not 1.
    for (const Case& c : cases) {
        TStringList list;
        list.Add(c.line);
        EXPECT_EQ(c.expected, GetNewWindowParam(&list, 7)) << c.line;
        EXPECT_EQ(c.expected, GetParamInt(CL_NEWWINDOW_INDEX, &list, 7)) << c.line;
    }
    EXPECT_EQ(7, GetNewWindowParam(nullptr, 7));
}

TEST(LaunchParams, SplitParamsSkipsEmptyPiecesAndKeepsTheText)
{
    const char text[] = "&CL_NEWWINDOW=1&&CL_NAME=x=y&";
    TStringList list;
    ASSERT_TRUE(SplitParams(text, &list));
    ASSERT_EQ(2, list.Count());
    EXPECT_EQ("CL_NEWWINDOW=1", list[0]);
    EXPECT_EQ("CL_NAME=x=y", list[1]);
    // The source text is not cut up in place while it is split.
    EXPECT_STREQ("&CL_NEWWINDOW=1&&CL_NAME=x=y&", text);
    EXPECT_EQ(1, GetNewWindowParam(&list, 0));

    TStringList empty;
    EXPECT_TRUE(SplitParams("", &empty));
    EXPECT_EQ(0, empty.Count());
    // Null differs from empty here: "" succeeds with no items, while a null text or a null list
    // fails.
    EXPECT_FALSE(SplitParams(nullptr, &empty));
    EXPECT_FALSE(SplitParams("a=1", nullptr));
}

} // namespace launchparams_test
