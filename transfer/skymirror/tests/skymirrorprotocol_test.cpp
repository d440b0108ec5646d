// The cloud service's queries and replies against tools no one here wrote: product texts against
// Python's % formatting, captions against urllib.parse.quote_plus, replies against xmllint's
// --xpath; the six board records a download builds (captions cut to their field at a character
// boundary, products at their positions, a position beyond the list appended, group_count 0
// changing nothing), and hostile replies (bad numbers, too many products, long ids, bad XML).
#include "common/records/boardnotice.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "testsupport/testkit.h"
#include "transfer/skymirror/skymirrorprotocol.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace skymirrorprotocol_test {

namespace {

using namespace skymirror;

// Error output is merged into the result, so a missing tool or a script error shows up as text in
// the failed comparison instead of as an unexplained empty string.
std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return "popen failed";
    char buf[512];
    // Lines longer than the buffer arrive in pieces and are joined again, so the output has no
    // length limit here.
    while (std::fgets(buf, sizeof buf, pipe))
        out += buf;
    ::pclose(pipe);
    return out;
}

// xmllint's answer for the expression, without its line end.
std::string XPath(const std::string& file, const std::string& expression)
{
    // Both arguments stand in single quotes for the shell, so neither may contain one.
    std::string out = Shell("xmllint --xpath '" + expression + "' '" + file + "'");
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Kind 0 gives the trade letter "T", kind 4, an emerging stock, gives "E".
ProductSymbol Stock(const char* code, int kind = 0)
{
    ProductSymbol s;
    s.market = 1;
    s.kind = kind;
    s.symbol = code;
    return s;
}

// Kind 1 stands for a sub-exchange other than options. With typeCode 243 the month may be empty,
// since the text then says NEARMM.
ProductSymbol Future(const char* commodity, const char* month, int typeCode = 0)
{
    ProductSymbol s;
    s.market = 2;
    s.kind = 1;
    s.commodity = commodity;
    s.setmon = month;
    s.typeCode = typeCode;
    return s;
}

// Starts as a future and then changes the kind to 3, which is what turns the trade letter from "F"
// into "O" and adds the call or put letter and the strike.
ProductSymbol Option(const char* commodity, const char* month, int cp, double strike)
{
    ProductSymbol s = Future(commodity, month);
    s.kind = 3;
    s.callPut = cp;
    s.strike = strike;
    return s;
}

TEST(SkyMirrorProductText, MatchesPythonFormattingWithBlanksAsPlus)
{
    // TXO is translated to TXO1, while TXF has no entry and is expected unchanged.
    const CodeTable table{{"TXO", "TXO1"}};
    struct Case {
        ProductSymbol symbol;
        std::string python; // the Python expression of the same text
    };
    // The texts have fixed widths: 13 characters for a stock (3+1+8+1), 31 for a future with its
    // 18-character month, 48 for an option with one letter and a 16-character strike. 23000
    // becomes eight zeros and "23000.00". A month given as 2026-12 comes out as 2026/12.
    const Case cases[] = {
        {Stock("2330"), "'%03dS%-8s%1c' % (1, '2330', 'T')"},
        {Stock("6488", 4), "'%03dS%-8s%1c' % (1, '6488', 'E')"},
        {Future("TXF", "2026-12"), "'%03dF%-8sF%-18s' % (1, 'TXF', '2026/12')"},
        {Future("TXF", "", 243), "'%03dF%-8sF%-18s' % (1, 'TXF', 'NEARMM')"},
        {Option("TXO", "202612", 1, 23000), "'%03dF%-8sO%-18s%1c%016.2f' % (1, 'TXO1', '202612', 'C', 23000)"},
        {Option("TXO", "202612", 2, 22950.5), "'%03dF%-8sO%-18s%1c%016.2f' % (1, 'TXO1', '202612', 'P', 22950.5)"},
    };
    for (const Case& c : cases) {
        // Python writes the text without a line end, so the output can be compared as it is,
        // trailing "+" included.
        const std::string expected =
            Shell("python3 -c \"import sys; sys.stdout.write((" + c.python + ").replace(' ', '+'))\"");
        EXPECT_EQ(expected, ProductText(1, c.symbol, table)) << c.python;
    }
    // Eleven characters do not fit the eight-character code field; the symbol is left out rather
    // than cut to another product's code.
    EXPECT_EQ("", ProductText(1, Future("LONGERTHAN8", "202612"), table));
    ProductSymbol other;
    other.market = 5;
    EXPECT_EQ("", ProductText(1, other, table));
    // Skipped symbols use no number; the texts join with %5E.
    EXPECT_EQ("001S2330++++T%5E002S2317++++T",
              ProductsPart({Stock("2330"), Future("LONGERTHAN8", "x"), Stock("2317")}, table));
}

TEST(SkyMirrorQuery, CaptionsAndIdsAreEncodedAndTheQueriesReadAsTheServiceExpects)
{
    for (const std::string caption : {"自選 一", "a+b&c=d", "科技股 (電子)/50%"}) {
        // The caption reaches Python as a shell argument in single quotes, so the samples must not
        // contain that character.
        const std::string expected =
            Shell("python3 -c \"import sys,urllib.parse; sys.stdout.write(urllib.parse.quote_plus(sys.argv[1]))\" '" +
                  caption + "'");
        EXPECT_EQ(expected, FormEncode(caption)) << caption;
    }
    EXPECT_EQ("http://h:1/s1?Source=NET&Type=query_eaccount&Param=EACCOUNT%3Ddemo%26x%3D1",
              RequestUrl(Query::Download, "http://h:1/s1", "", "demo&x=1", "", ""));
    EXPECT_EQ("http://h:1/s1?Source=NET&Type=query_eaccount_bak&Param=EACCOUNT%3Ddemo",
              RequestUrl(Query::Restore, "http://h:1/s1", "", "demo", "", ""));
    const std::string part = GroupPart(2, "自選二", "001S2330++++T");
    EXPECT_EQ("%26GROUP_NO%3D2%26GROUP%5FNAME%3D%E8%87%AA%E9%81%B8%E4%BA%8C%26PRODUCTS%3D001S2330++++T", part);
    // The group part is appended as it stands; encoding it again would turn each "%" into "%25".
    EXPECT_EQ("http://h:1/s1?Source=NET&Type=set_group_bak&Param=EACCOUNT%3Ddemo" + part,
              RequestUrl(Query::BackupUpload, "http://h:1/s1", "", "demo", "", part));
    // The silent upload is the one query here that uses the second service, and it puts the
    // address between the user id and the group part.
    EXPECT_EQ("http://h:2/s2?Source=NET&Type=set_group2&Param=EACCOUNT%3Ddemo%26CUSTINFO%3D10.0.0.7" + part,
              RequestUrl(Query::SilentUpload, "", "http://h:2/s2", "demo", "10.0.0.7", part));
    // Two dots are refused inside a name as well, and so is a colon.
    for (const char* bad : {"", "..", "a/b", "a\\b", "x..y", "a\nb", "c:d"})
        EXPECT_EQ("", FileNameUserId(bad)) << bad;
    EXPECT_EQ("DEMO", FileNameUserId("DEMO"));
    EXPECT_EQ("DEMO", NormaliseUserId("demo", "592"));
    // An id that starts with the broker code keeps its lower-case letters.
    EXPECT_EQ("592abc", NormaliseUserId("592abc", "592"));
}

// Products stand out of order (2, 1, 9, 3) and the last id has 20 bytes, one too many. Groups 0, 7
// and "x" are no valid numbers, and group 5 has neither name nor products. group_count says 3
// although five group elements follow.
const char* const Sample = R"(<?xml version="1.0" encoding="UTF-8"?>
<result><message></message><dataset group_count="3" datatime="20261219093005">
<group group_no="2" group_name="我的科技股一二三四五六七八九十一二三四五六七八九十">
<product product_no="2" product_type="s"><id>2317</id><trade>T</trade></product>
<product product_no="1" product_type="S"><id>2330</id><trade>T</trade></product>
<product product_no="9" product_type="F"><id>TXF</id><trade>F</trade><mth>2026/12</mth></product>
<product product_no="3" product_type="S"><id>12345678901234567890</id><trade>T</trade></product>
</group>
<group group_no="0" group_name="zero"/><group group_no="7" group_name="seven"/><group group_no="x"/>
<group group_no="5"/>
</dataset></result>)";

TEST(SkyMirrorReply, WhatIsReadEqualsXmllintAndTheBoardsFollowIt)
{
    plat::test::TempAppRoot root;
    const std::string file = root.Write("reply.xml", Sample);
    // xmllint says nothing about a well-formed file, so an empty answer proves both the sample and
    // that the tool is there.
    EXPECT_EQ("", Shell("xmllint --noout '" + file + "'"));
    Reply reply;
    ASSERT_TRUE(ParseReply(Sample, &reply));
    ASSERT_TRUE(reply.hasDataset);
    EXPECT_EQ(XPath(file, "string(//dataset/@group_count)"), std::to_string(reply.groupCount));
    EXPECT_EQ(XPath(file, "string(//dataset/@datatime)"), reply.datatime);
    ASSERT_EQ(2u, reply.groups.size()) << "numbers outside 1 to 6 are passed over";
    const Group& g = reply.groups[0];
    EXPECT_EQ(XPath(file, "string(//group[1]/@group_name)"), g.name);
    ASSERT_EQ(3u, g.products.size()) << "an id of 20 bytes is refused";
    // Products keep the reply's order at this stage, so the first is product_no 2, its type "s"
    // already upper-cased. Positions are applied later by BuildBoards.
    EXPECT_EQ("S", g.products[0].type);
    // XPath counts from 1, so product[3] is products[2]. The refused product comes fourth and
    // shifts neither index.
    EXPECT_EQ(XPath(file, "string(//product[3]/mth)"), g.products[2].mth);
    EXPECT_EQ("最後下載時間 2026/12/19  09:30:05", TimeText("最後下載時間 ", reply.datatime));
    EXPECT_EQ("", TimeText("x", "2026"));

    // The board lists keep bare pointers, so the lookup returns addresses in a static array that
    // outlives the call. Its eight places are enough for the three products; a ninth would
    // overwrite the first.
    auto boards = BuildBoards(reply, [](const Product& p) -> void* {
        static std::string keep[8];
        static int n = 0;
        keep[n % 8] = p.id;
        return &keep[n++ % 8];
    });
    // All six boards come back although the reply holds two usable groups; group n fills boards[n
    // - 1], so group 2 is boards[1].
    ASSERT_EQ(6u, boards.size());
    EXPECT_STREQ("FreeBoard_0", boards[0]->SectionName);
    EXPECT_EQ("自選一", plat::Cp950ToUtf8(boards[0]->SourceTag));
    EXPECT_STREQ("PROFILE", boards[5]->KindName);
    EXPECT_EQ(5, boards[5]->BoardNo);
    EXPECT_EQ(1, boards[5]->Flag);
    // 26 characters of 2 bytes each: cut to 39 bytes, that is 19 whole characters.
    const std::string caption(boards[1]->SourceTag);
    EXPECT_EQ(38u, caption.size());
    EXPECT_EQ("我的科技股一二三四五六七八九十一二三四", plat::Cp950ToUtf8(caption));
    // 2317 at position 1 first (appended), 2330 inserted at 0, TXF beyond the list appended.
    ASSERT_EQ(3, boards[1]->List->Count());
    EXPECT_EQ("2330", *static_cast<std::string*>(boards[1]->List->Items(0)));
    EXPECT_EQ("2317", *static_cast<std::string*>(boards[1]->List->Items(1)));
    EXPECT_EQ("TXF", *static_cast<std::string*>(boards[1]->List->Items(2)));
    EXPECT_EQ("自選五", plat::Cp950ToUtf8(boards[4]->SourceTag)) << "a group without a name keeps its caption";
    FreeBoards(boards);
}

TEST(SkyMirrorReply, MessagesNoDatasetAZeroCountAndBadXml)
{
    Reply reply;
    // A reply without a dataset is still well-formed: parsing succeeds and the service's error
    // text can be shown.
    ASSERT_TRUE(ParseReply("<result><message>帳號錯誤</message></result>", &reply));
    EXPECT_EQ("帳號錯誤", reply.message);
    EXPECT_FALSE(reply.hasDataset);
    ASSERT_TRUE(ParseReply("<r><dataset group_count=\"0\" datatime=\"20261219000000\"><group group_no=\"1\" "
                           "group_name=\"x\"><product product_no=\"1\" product_type=\"S\"><id>2330</id><trade>T</trade>"
                           "</product></group></dataset></r>",
                           &reply));
    // Counts the lookups and also serves as a non-null address to return, since no real symbol is
    // needed.
    int looked = 0;
    auto boards = BuildBoards(reply, [&](const Product&) -> void* {
        ++looked;
        return &looked;
    });
    // The group and its product are there in the reply, but a count of 0 stops them before the
    // first lookup.
    EXPECT_EQ(0, looked);
    EXPECT_EQ("自選一", plat::Cp950ToUtf8(boards[0]->SourceTag)) << "group_count 0 changes no board";
    FreeBoards(boards);
    // An unfinished document, plain text and wrongly nested elements.
    for (const char* bad : {"<dataset group_count=\"1\"><group group_no=\"1\">", "not xml", "<a><b></a>"})
        EXPECT_FALSE(ParseReply(bad, &reply)) << bad;
    // More than 50 products: the first 50 are kept.
    std::string many = "<dataset group_count=\"1\"><group group_no=\"1\">";
    // Sixty products, ten over the limit: the surplus is dropped while the reply as a whole still
    // counts as valid.
    for (int i = 1; i <= 60; ++i)
        many += "<product product_no=\"" + std::to_string(i) + "\" product_type=\"S\"><id>" + std::to_string(i) +
            "</id><trade>T</trade></product>";
    many += "</group></dataset>";
    ASSERT_TRUE(ParseReply(many, &reply));
    EXPECT_EQ(50u, reply.groups[0].products.size());
}

} // namespace

} // namespace skymirrorprotocol_test
