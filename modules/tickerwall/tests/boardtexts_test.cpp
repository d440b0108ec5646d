// The board's small readers and texts: group-head captions and hint settings, billboards and
// their data file, the thousands text (against Python's own grouping), the field dependencies
// and the look-up by name, the alarm condition line and the warrant texts and keys.
#include "modules/tickerwall/shared/alarmcondition.h"
#include "modules/tickerwall/shared/basicboardobj.h"
#include "modules/tickerwall/shared/billboard.h"
#include "modules/tickerwall/shared/derivsheet.h"
#include "modules/tickerwall/shared/grouphead.h"
#include "modules/tickerwall/shared/hintconfig.h"
#include "modules/tickerwall/shared/syncfield.h"
#include "modules/tickerwall/tests/fakepricelink.h"
#include "modules/tickerwall/shared/warrants.h"

#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/alarmcondition.h"
#include "common/records/boardrecords.h"
#include "common/records/tradeinforecords.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace boardtexts_test {

// Builds small records by hand, wraps each in the reader under test and pins the exact text, flag
// or list that comes back. The wrappers read through a pointer to the record, so a case changes a
// field and asks the same wrapper again. State carries from step to step within a test, so the
// order of the lines matters. The billboard cases write byte strings made by Le32 and Key and
// gather the items through the CollectKey callback, while the thousands case takes its expected
// texts from a Python script.
TEST(BoardGroupHead, DerivativeCaptionsTakeTheUserQuoteDefinition)
{
    records::TGrpHead head;
    head.ctype = 2;
    head.Name = "#DFO/#DFO";
    // Both settings hold a definition, so TX/TX shows that the user's wins over DEF and that both
    // marks in the name are replaced.
    head.Hint.UserSet.QuoteDef = "TX";
    head.Hint.Default.QuoteDef = "DEF";
    TGroupHead group(&head);
    EXPECT_EQ("TX/TX", group.GetCaption());
    head.ctype = 1;
    EXPECT_EQ("#DFO/#DFO", group.GetCaption()) << "only content type 2 replaces the mark";
    head.ctype = 2;
    // The replacement has to go on behind the text it put in. Each of the two marks becomes
    // #DFO#DFO once; scanning the inserted text again would find new marks without end.
    head.Hint.UserSet.QuoteDef = "#DFO#DFO";
    EXPECT_EQ("#DFO#DFO/#DFO#DFO", group.GetCaption()) << "a definition holding the mark is not replaced again";
    EXPECT_TRUE(TGroupHead().GetCaption().empty());
    EXPECT_EQ(0u, TGroupHead().GetContentType() + TGroupHead().GetContentId() + TGroupHead().GetSeq());
}

TEST(BoardGroupHead, OnlyTheUserHintsChangeAndOnlyOnARealChange)
{
    records::TGrpHead head;
    head.Hint.UserSet.Color = 0x0000FF;
    TGroupHead group(&head);
    group.UserHints().SetColor(0x0000FF);
    EXPECT_FALSE(head.Hint.UserSet.Modified) << "an equal colour leaves the changed flag";
    group.UserHints().SetColor(0x00FF00);
    EXPECT_TRUE(head.Hint.UserSet.Modified);
    EXPECT_EQ(0x00FF00, head.Hint.UserSet.Color);
    // The flag is cleared by hand so that the next two calls are judged alone. Zero and the empty
    // text equal what the fresh record already holds, so neither call raises it.
    head.Hint.UserSet.Modified = false;
    group.UserHints().SetChecked(0);
    group.UserHints().SetQuoteDef("");
    EXPECT_FALSE(head.Hint.UserSet.Modified);
    group.UserHints().SetQuoteDef("TX");
    EXPECT_TRUE(head.Hint.UserSet.Modified);

    // Both values differ from what the record holds, so an accepted call would show in the colour
    // or the flag. The setters ignore the call without reporting it.
    group.DefaultHints().SetColor(0x123456);
    group.DefaultHints().SetQuoteDef("X");
    EXPECT_EQ(0, head.Hint.Default.Color) << "the server's defaults are read-only";
    EXPECT_FALSE(head.Hint.Default.Modified);

    group.Attach(nullptr);
    group.UserHints().SetColor(1); // no settings: nothing
    EXPECT_EQ(0, group.UserHints().GetColor());
}

namespace {

// Binary mode keeps the bytes as given, and the explicit size lets NUL bytes through. The
// temporary stream closes at the end of the statement, so the file is complete before a reader
// opens it.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts the lowest byte first by shifting, whatever the byte order of the host: 5 becomes 05 00 00
// 00.
std::string Le32(std::uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// Makes one 24-byte item: the exchange low byte first, two FF bytes, then the code padded with
// NULs to 20 bytes. Exchange 1 with "2330" gives 01 00 FF FF, four code bytes and sixteen NULs. A
// longer code would be cut at 20.
std::string Key(std::uint16_t exchange, const std::string& code)
{
    std::string key{char(exchange), char(exchange >> 8), char(0xFF), char(0xFF)};
    std::string field = code;
    field.resize(20, '\0');
    return key + field;
}

// The data pointer comes back untyped from ForEachItem and the cast is unchecked, so callers must
// pass a vector of strings.
void CollectKey(records::TSymbolKey* key, void* data)
{
    static_cast<std::vector<std::string>*>(data)->push_back(std::to_string(key->exc) + "." + key->sno);
}

} // namespace

TEST(BoardBillboard, DataFileItemsAreLoadedOnceAndAMissingFileIsNotRetried)
{
    plat::test::TempAppRoot root;
    const std::string folder = root.Path() + "Quote/";
    records::TGrpHead head;
    head.exc = 1;
    head.ctype = 3;
    head.cid = 7;
    records::TBillbrd record;
    // The record points to the folder text and the head, so both must outlive it. The file name
    // joins the folder as it stands, closing slash included, with three numbers padded to three
    // digits.
    record.Folder = &folder;
    record.Head = &head;
    TBillboard billboard(&record);
    EXPECT_EQ(folder + "001_003_007.dat", billboard.GetDataFileName());

    // 4 + N + 50 bytes: two whole items and a two-byte tail.
    WriteFile(billboard.GetDataFileName(), Le32(5) + "09:30" + Key(1, "2330") + Key(1, "2317") + "xy");
    // The file is 59 bytes long: the time text ends at offset 9, the items start at 9 and 33, and
    // the tail at 57 is too short for a third.
    std::vector<std::string> items;
    EXPECT_TRUE(billboard.ForEachItem(CollectKey, &items));
    EXPECT_EQ((std::vector<std::string>{"1.2330", "1.2317"}), items);
    EXPECT_EQ("09:30", billboard.GetUpdateTime());
    EXPECT_TRUE(record.Loaded);
    items.clear();
    std::remove(billboard.GetDataFileName().c_str());
    EXPECT_TRUE(billboard.ForEachItem(CollectKey, &items));
    EXPECT_EQ(2u, items.size()) << "loaded once";

    head.cid = 8; // another billboard without a file
    records::TBillbrd missing;
    missing.Folder = &folder;
    missing.Head = &head;
    TBillboard none(&missing);
    items.clear();
    EXPECT_TRUE(none.ForEachItem(CollectKey, &items));
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(missing.Loaded) << "a missing file is not looked for again";
    // This file would give one item if it were read. The list stays empty because the failed first
    // look already set Loaded.
    WriteFile(none.GetDataFileName(), Le32(0) + Key(1, "2330"));
    EXPECT_TRUE(none.ForEachItem(CollectKey, &items));
    EXPECT_TRUE(items.empty());

    // False means that the walk could not run, for want of a callback or a record. A missing file
    // gave true with no items, so callers can tell the two apart.
    EXPECT_FALSE(none.ForEachItem(nullptr, &items));
    EXPECT_FALSE(TBillboard().ForEachItem(CollectKey, &items));
    EXPECT_TRUE(TBillboard().GetDataFileName().empty());
    EXPECT_TRUE(TBillboard().GetUpdateTime().empty());
}

TEST(BoardBillboard, FileLengthsThatDoNotFitLoadNothing)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool parsed;
        std::size_t items;
    };
    // The length counts the bytes after the four-byte prefix, and both must fit in the file. Nine
    // bytes fit a length of 5 exactly and leave no items, but not a length of 100. 0xFFFFFFFF read
    // as -1 would pass a plain sum check, since 4 - 1 is below 44, so negative lengths need their
    // own refusal.
    const Case cases[] = {
        {"empty", "", false, 0},
        {"short length", "\x05\x00", false, 0},
        {"length past the end", Le32(100) + "09:30", false, 0},
        {"negative length", Le32(0xFFFFFFFFu) + std::string(40, 'a'), false, 0},
        {"length = size - 4", Le32(5) + "09:30", true, 0},
        {"two keys", Le32(1) + "x" + Key(2, "TXF") + Key(2, "MTX"), true, 2},
        {"20-byte code", Le32(0) + Key(1, std::string(20, 'A')), true, 1},
    };
    for (const Case& c : cases) {
        std::string time;
        std::vector<records::TSymbolKey> items;
        EXPECT_EQ(c.parsed, ParseBillboardFile(c.bytes, time, items)) << c.what;
        EXPECT_EQ(c.items, items.size()) << c.what;
        // A 20-byte code fills its field in the file and brings no NUL with it. strnlen returns
        // the full array size when it finds none, so a smaller result proves the terminator.
        for (const records::TSymbolKey& key : items)
            EXPECT_LT(strnlen(key.sno, sizeof key.sno), sizeof key.sno) << c.what << ": codes stay terminated";
    }
}

namespace {

constexpr const char* kThousandsScript = R"(import random, sys
random.seed(int(sys.argv[1]))
values = [1234567.6, -1234.0, -123.0, 999.0, 1000.0, -1000.4, 0.4, -0.4, 1e15, -9.87654321e18, 1.5, 2.5,
          123456789012.5, 1e300, -1.7976931348623157e308, 5e-324]
for e in range(0, 40):
    for _ in range(3):
        values.append(random.uniform(-1, 1) * 10 ** e)
for v in values:
    print(repr(v) + "\t" + format(v, ",.0f"))
)";

} // namespace

TEST(BoardThousands, EveryMagnitudePrintsWholeAsPythonGroupsIt)
{
    plat::test::TempAppRoot root;
    const std::vector<std::string> lines = plat::test::RunPythonScript(root.Path(), kThousandsScript, {"49"});
    // The script prints 16 fixed and 120 drawn values, 136 lines. Without this check an empty
    // output would skip the loop and pass.
    ASSERT_GT(lines.size(), 100u);
    for (const std::string& line : lines) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(std::string::npos, tab) << line;
        const double value = std::strtod(line.substr(0, tab).c_str(), nullptr);
        EXPECT_EQ(line.substr(tab + 1), FormatThousands(value)) << line;
    }
    EXPECT_EQ("--", FormatThousands(0));
    EXPECT_EQ("--", FormatThousands(NAN));
    EXPECT_EQ(FormatThousands(1e300).size(), 301u + 100u) << "301 digits and 100 commas";
}

TEST(BoardSyncField, DependentsOfTheTables)
{
    TSyncField field(4);
    EXPECT_EQ((std::vector<std::int16_t>{18, 19, 29, 334, 380}), field.Dependents());
    field.SetField(4);
    EXPECT_EQ(5, field.Count()) << "the same field keeps its one list";
    field.SetField(1);
    EXPECT_EQ(0, field.Count());
    struct Case {
        int id;
        std::vector<std::int16_t> dependents;
    };
    // One object takes the ids in turn, so entries left from the previous id would show up; 276
    // expects none right after 275. The list of 25 holds one entry, the number 0, and is not
    // empty.
    for (const Case& c : {Case{2, {334}}, Case{5, {18, 19}}, Case{48, {335}}, Case{15, {348, 342}}, Case{25, {0}},
                          Case{41, {336}}, Case{283, {337}}, Case{275, {338}}, Case{276, {}}}) {
        field.SetField(c.id);
        EXPECT_EQ(c.dependents, field.Dependents()) << c.id;
    }

    TSyncOptionField option(4);
    // The base list's last entry, 380, stays at index 4 and fifteen option entries follow it.
    // Setting field 4 again must not add those fifteen a second time.
    EXPECT_EQ(20, option.Count());
    EXPECT_EQ(380, option.Dependents()[4]);
    EXPECT_EQ(481, option.Dependents()[5]);
    EXPECT_EQ(497, option.Dependents().back());
    option.SetField(4);
    EXPECT_EQ(20, option.Count()) << "an unchanged field appends nothing";
    option.SetField(6);
    EXPECT_EQ(std::vector<std::int16_t>{490}, option.Dependents());
    option.SetField(7);
    EXPECT_EQ(std::vector<std::int16_t>{497}, option.Dependents());
}

TEST(BoardSyncField, LookUpByExactName)
{
    EXPECT_EQ(nullptr, FindSymbolFieldByName("last"));
    ASSERT_NE(nullptr, FindSymbolFieldByName("LAST"));
    EXPECT_EQ(4, FindSymbolFieldByName("LAST")->Id);
    // NAME has id 0, so a caller must test the pointer, not the id, to learn whether a field was
    // found.
    EXPECT_EQ(0, FindSymbolFieldByName("NAME")->Id);
    EXPECT_EQ(nullptr, FindSymbolFieldByName("LastField")) << "the end marker is not a field";
    EXPECT_EQ(nullptr, FindSymbolFieldByName(""));
    EXPECT_EQ(nullptr, FindSymbolFieldByName(nullptr));
}

TEST(BoardAlarmCondition, TheConditionLineAndItsParts)
{
    records::TQuoteSymbolRecord record;
    boardtest::InitSymbol(record, 1, "2330");
    std::strcpy(record.name, "\xA5\x78\xBF\x6E"); // 台積 in code page 950
    TSymbol symbol(&record);
    records::AlarmConditionItem item{};
    item.Symbol = &symbol;
    item.Field = 2;
    item.Compare = 0;
    item.Value = 600;
    item.NoticeKind = 4;
    // With OrderOff set, the line carries no order text although OrderAction has a value.
    item.OrderOff = 1;
    item.OrderAction = 2;
    item.State = 2;
    EXPECT_EQ("2330台積成交價>600圖示&聲音通知執行中", GetAlarmConditionText(&item));
    EXPECT_EQ(&record, GetAlarmConditionSymbol(&item));

    struct Case {
        int field, compare, notice, state;
        const char* fieldText;
        const char* words;
        const char* noticeText;
        const char* stateText;
    };
    // The last row holds codes that have no text, and each getter answers with an empty one. The
    // true argument asks for the operator in words, where the line above showed the sign.
    for (const Case& c :
         {Case{0, 1, 1, 1, "買  價", "小於", "取消通知", "取消"},
          Case{5, 2, 2, 5, "五檔買量", "大於等於", "圖示", "已執行"},
          Case{6, 3, 3, 4, "五檔賣量", "小於等於", "聲音", "兩者執行中"}, Case{7, 4, 5, 6, "", "", "", ""}}) {
        item.Field = static_cast<std::uint8_t>(c.field);
        item.Compare = static_cast<std::uint8_t>(c.compare);
        item.NoticeKind = static_cast<std::uint8_t>(c.notice);
        item.State = static_cast<std::uint8_t>(c.state);
        EXPECT_EQ(c.fieldText, GetAlarmFieldText(&item));
        EXPECT_EQ(c.words, GetAlarmOperatorText(&item, true));
        EXPECT_EQ(c.noticeText, GetAlarmNoticeText(&item));
        EXPECT_EQ(c.stateText, GetAlarmStateText(&item));
    }
    item.NoticeOff = 1;
    EXPECT_EQ("", GetAlarmNoticeText(&item));
    item.OrderOff = 0;
    EXPECT_EQ("下單", GetAlarmOrderText(&item));

    item.Value = 0.1 + 0.2;
    EXPECT_EQ("0.3", GetAlarmValueText(&item)) << "15 significant digits";
    item.Field = 1;
    // The whole part and the numerator come from the item, the denominator from the symbol's tick
    // entry. The fraction is not reduced: 16/32 stays as it is.
    item.IsFraction = 1;
    item.IntegerPart = 101;
    item.Numerator = 16;
    records::TTickBeatEntry tick{};
    tick.Denominator = 32;
    records::TSymbolRelation relation{};
    relation.TickSize = &tick;
    record.Relation = &relation;
    symbol.Attach(&record);
    EXPECT_EQ("101 16/32", GetAlarmValueText(&item));

    TSymbol empty;
    item.Symbol = &empty;
    EXPECT_EQ("", GetAlarmCodeText(&item));
    EXPECT_EQ("", GetAlarmNameText(&item));
    EXPECT_EQ(nullptr, GetAlarmConditionSymbol(&item));
}

TEST(BoardWarrantTexts, PartsAndKeys)
{
    TDerivSheet sheet("1.0.2330=12:34.5:678");
    EXPECT_EQ("12", sheet.Text1);
    EXPECT_EQ("34.5", sheet.Text2);
    EXPECT_EQ("678", sheet.Text3);
    // An Attach with fewer parts must clear the rest, or 34.5 would remain in Text2.
    sheet.Attach(const_cast<char*>("1.0.2330=9"));
    EXPECT_EQ("9", sheet.Text1);
    EXPECT_EQ("", sheet.Text2);
    sheet.Attach(nullptr);
    EXPECT_EQ("", sheet.Text1);

    TWarrants warrants("1.0.2330=030001:030002:ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_EQ(3, warrants.GetPartCount());
    records::TSymbolKey key = warrants.GetWarrantKey(1);
    EXPECT_EQ(1, key.exc);
    EXPECT_EQ(0xFFFF, key.sexc);
    EXPECT_STREQ("030002", key.sno);
    const records::TSymbolKey zero{};
    // The comparison covers the whole key, so the 0xFFFF that a filled key carries in sexc would
    // fail it. A part can be counted and still give a zero key, as index 2 does.
    EXPECT_EQ(0, std::memcmp(&zero, &(key = warrants.GetWarrantKey(3)), sizeof key)) << "index = count";
    EXPECT_EQ(0, std::memcmp(&zero, &(key = warrants.GetWarrantKey(-1)), sizeof key));
    EXPECT_EQ(0, std::memcmp(&zero, &(key = warrants.GetWarrantKey(2)), sizeof key)) << "a code too long for a key";
}

} // namespace boardtexts_test
