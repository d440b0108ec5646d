/*
 * Checks a string list as delimited text, as line-broken text, as name=value pairs, as a sorted
 * set and as a file. Much of it is round trips: what one call writes, another must read back to
 * the same lines. Sorting, duplicate and case settings change what adding and searching do, so the
 * order of the setter calls matters within a test. The remaining tests cover index bounds,
 * attached objects, and change events that are held back during an update block.
 */
#include "platform/core/stringlist.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stringlist_test {

namespace {

// Copies the lines one by one through the index operator, so empty lines and lines holding
// delimiters are compared exactly, which joined text could not show.
std::vector<std::string> Lines(const TStrings& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

using V = std::vector<std::string>;

TEST(DelimitedText, ReadingFollowsQuoteAndBlankRules)
{
    struct Case {
        const char* text;
        V expected;
    };
    // Blanks around an item are dropped, but a delimiter always implies an item on both sides:
    // "a," gives "a" and an empty line. Text with nothing but blanks gives no lines. A closing
    // quote ends its item even without a delimiter, so "ab" followed by cd is two lines, and a
    // missing closing quote is tolerated.
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b,c", {"a", "b", "c"}}, // blanks delimit too
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"  a , b  ", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"", {}},
        {"   ", {}},
        {"\"a,b\"", {"a,b"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"\"open", {"open"}},
        {"a\tb", {"a", "b"}},
        {"中文,測試", {"中文", "測試"}},
    };
    TStringList list;
    for (const auto& c : cases) {
        // The list is reused, so each call must replace the former lines. The cases expecting none
        // would otherwise show leftovers.
        list.SetCommaText(c.text);
        EXPECT_EQ(Lines(list), c.expected) << c.text;
    }
}

TEST(DelimitedText, StrictDelimiterKeepsBlanks)
{
    TStringList list;
    list.SetDelimiter(';');
    list.SetStrictDelimiter(true);
    // Only the semicolon splits here, so the blanks in " a b " survive and the final semicolon
    // adds an empty line.
    list.SetDelimitedText(" a b ;c;\"q;r\";");
    EXPECT_EQ(Lines(list), (V{" a b ", "c", "q;r", ""}));
    // Blanks need no quotes in strict mode, but "q;r" does because it holds the delimiter.
    EXPECT_EQ(list.DelimitedText(), " a b ;c;\"q;r\";");

    list.SetStrictDelimiter(false);
    list.SetDelimitedText(" a b ;c");
    EXPECT_EQ(Lines(list), (V{"a", "b", "c"}));
    // CommaText ignores the list's own delimiter.
    list.SetCommaText("x;y,z");
    EXPECT_EQ(Lines(list), (V{"x;y", "z"}));
}

TEST(DelimitedText, WritingQuotesWhatWouldNotReadBack)
{
    struct Case {
        V lines;
        const char* expected;
    };
    // A lone empty line is written as a quoted pair, since empty text would read back as no lines
    // at all. In front of "a" it needs no quotes, because the comma already shows it.
    const Case cases[] = {
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x\"y"}, "\"x\"\"y\""},
        {{"a,b"}, "\"a,b\""},
        {{"tab\there"}, "\"tab\there\""},
        {{""}, "\"\""},
        {{"", "a"}, ",a"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        TStringList list;
        for (const auto& s : c.lines)
            list.Add(s);
        EXPECT_EQ(list.CommaText(), c.expected);
        // And it reads back to the same lines (a lone empty line included).
        TStringList back;
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(Lines(back), c.lines) << c.expected;
    }
}

TEST(StringListText, CrLfOutAnyBreakIn)
{
    TStringList list;
    // CRLF, LF and CR each count as one break.
    list.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(Lines(list), (V{"a", "b", "c", "d"}));
    // A break at the end closes the last line and does not open an empty one.
    list.SetText("a\n");
    EXPECT_EQ(Lines(list), (V{"a"}));
    list.SetText("a\n\nb");
    EXPECT_EQ(Lines(list), (V{"a", "", "b"}));
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
    list.SetText("x\ny");
    // Writing ends every line with CRLF, the last one too.
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");
}

TEST(StringListValues, NamesValuesAndSeparator)
{
    TStringList list;
    // The first separator splits the line, so "k==v" has the value "=v". A line without a
    // separator has an empty name and value and is not found by name.
    list.SetText("a=1\nB=2\nnoeq\nk==v");
    EXPECT_EQ(list.Values("b"), "2");
    EXPECT_EQ(list.IndexOfName("A"), 0);
    EXPECT_EQ(list.IndexOfName("noeq"), -1);
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.Values("k"), "=v");
    EXPECT_EQ(list.Values("missing"), "");

    // An unknown name is appended, here at index 4 after the four lines.
    list.SetValues("c", "3");
    EXPECT_EQ(list[4], "c=3");
    list.SetValues("A", "9"); // replaced in place, with the name as given
    EXPECT_EQ(list[0], "A=9");
    list.SetValues("a", ""); // an empty value deletes
    EXPECT_EQ(list.IndexOfName("a"), -1);
    EXPECT_EQ(list.Count(), 4);
    list.SetValueFromIndex(0, "20");
    EXPECT_EQ(list[0], "B=20");

    TStringList colon;
    colon.SetNameValueSeparator(':');
    colon.Add("host:example");
    EXPECT_EQ(colon.Values("HOST"), "example");
}

TEST(StringListSorted, DuplicatesAndCaseRules)
{
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"pear", "Apple", "fig", "apple"})
        list.Add(s);
    // Case-insensitive by default: "apple" is a duplicate of "Apple" and is ignored.
    EXPECT_EQ(Lines(list), (V{"Apple", "fig", "pear"}));
    // Adding an ignored duplicate returns the index of the line already there.
    EXPECT_EQ(list.Add("FIG"), 1);
    EXPECT_EQ(list.IndexOf("PEAR"), 2);
    int index = -1;
    // On a miss, index receives the place where the text would go: "grape" belongs between "fig"
    // at 1 and "pear" at 2.
    EXPECT_FALSE(list.Find("grape", index));
    EXPECT_EQ(index, 2);

    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add("pear"), EListError);
    list.SetDuplicates(dupAccept);
    list.Add("Fig");
    EXPECT_EQ(list.Count(), 4);
    // The sort order decides positions in a sorted list, so placing or overwriting a line by index
    // throws.
    EXPECT_THROW(list.Insert(0, "x"), EListError);
    EXPECT_THROW(list.Put(0, "x"), EListError);

    TStringList cs;
    cs.SetCaseSensitive(true);
    cs.SetSorted(true);
    for (const char* s : {"b", "B", "a", "A"})
        cs.Add(s);
    // Lower case comes first within a letter. Byte order would give A, B, a, b.
    EXPECT_EQ(Lines(cs), (V{"a", "A", "b", "B"}));
    EXPECT_EQ(cs.IndexOf("B"), 3);
    EXPECT_EQ(cs.IndexOf("c"), -1);
}

TEST(StringListSorted, SortingKeepsObjectsWithTheirLines)
{
    int one = 1, two = 2, three = 3;
    TStringList list;
    // The objects are bare addresses of locals, compared by pointer only.
    list.AddObject("c", &three);
    list.AddObject("a", &one);
    list.AddObject("b", &two);
    list.Sort();
    EXPECT_EQ(Lines(list), (V{"a", "b", "c"}));
    EXPECT_EQ(list.Objects(0), &one);
    EXPECT_EQ(list.Objects(2), &three);
    // From a, b, c the exchange gives c, b, a, and the move then gives b, c, a. The objects must
    // follow both steps.
    list.Exchange(0, 2);
    EXPECT_EQ(list.Objects(0), &three);
    list.Move(0, 1);
    EXPECT_EQ(Lines(list), (V{"b", "c", "a"}));
    EXPECT_EQ(list.Objects(1), &three);
    EXPECT_EQ(list.IndexOfObject(&two), 0);

    // A custom order sees the list by index while it sorts.
    TStringList numbers;
    numbers.SetCommaText("10,9,100,1");
    // The sign of the difference gives the order. These values are too small to overflow the
    // subtraction.
    numbers.CustomSort([](TStringList* l, int a, int b) { return std::stoi(l->Get(a)) - std::stoi(l->Get(b)); });
    EXPECT_EQ(numbers.CommaText(), "1,9,10,100");
}

TEST(StringList, BoundsAndAssign)
{
    TStringList list;
    list.SetCommaText("a,b");
    EXPECT_THROW(list.Get(2), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    // With two lines, index 2 is valid for an insert, as an append, while 3 is past the end.
    EXPECT_THROW(list.Insert(3, "x"), EListError);
    list.Insert(2, "c");
    list.Delete(0);
    EXPECT_EQ(list.CommaText(), "b,c");

    list.SetDelimiter('|');
    TStringList copy;
    copy.Assign(&list);
    EXPECT_EQ(copy.Text(), list.Text());
    EXPECT_EQ(copy.Delimiter(), '|');
    // Adding a list to itself must stop at the original count, or it would chase its own growing
    // end.
    copy.AddStrings(&copy);
    EXPECT_EQ(copy.CommaText(), "b,c,b,c");
}

TEST(StringList, ChangeEventsAreBatchedByUpdates)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TStrings* sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    list.Add("a");
    EXPECT_EQ(changes, 1);
    list.BeginUpdate();
    list.Add("b");
    list.Add("c");
    // Three edits inside the update block raise no event. EndUpdate then raises a single one for
    // all of them.
    list.Delete(0);
    EXPECT_EQ(changes, 1);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    // Replacing the whole text counts as one change, however many lines it sets.
    list.SetText("x\ny\nz");
    EXPECT_EQ(changes, 3);
}

TEST(StringListFiles, RoundTripSkipsBomAndReportsMissingFiles)
{
    plat::test::TempAppRoot root;
    const std::string path = root.Write("list.txt", "\xEF\xBB\xBF第一行\r\nsecond\n");
    TStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(Lines(list), (V{"第一行", "second"}));
    list.Add("third");
    list.SaveToFile(root.Path() + "out/saved.txt");
    // The saved file has no byte order mark, and the bare LF after "second" has become CRLF.
    EXPECT_EQ(root.Read("out/saved.txt"), "第一行\r\nsecond\r\nthird\r\n");
    EXPECT_THROW(list.LoadFromFile(root.Path() + "missing.txt"), EFOpenError);
    EXPECT_EQ(list.Count(), 3); // a failed load leaves the list as it was

    TMemoryStream stream;
    list.SaveToStream(&stream);
    // Writing left the position at the end, so it is set back for loading to start at the first
    // byte.
    stream.SetPosition(0);
    TStringList back;
    back.LoadFromStream(&stream);
    EXPECT_TRUE(back.Equals(&list));
}

} // namespace

} // namespace stringlist_test
