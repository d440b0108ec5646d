// Group heads, hints, billboards, the board index and contents, message heads and the brokers of
// over-the-counter symbols: their formats and their files.
#include "quote/quotemanager.h"

#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace boards_test {

using records::TBillbrd;
using records::TBoardContents;
using records::TGrpHead;
using records::TMessageHead;
using records::TRecommendSymbol;

namespace {

// The script is a second opinion on the file formats: it packs and reads the bytes with Python's
// struct module, so a change in the layout of the C++ records shows up as a difference. The "<"
// formats are little-endian without padding, which makes a key 2 + 2 + 20 = 24 bytes, its code
// filled up with NULs. Some words write an input file below the root, the others compare or print
// what the store wrote.
const char* const kBoardScript = R"PY(
import os, struct, sys
root, what = sys.argv[1], sys.argv[2]
def put(rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)
def key(e, s, code):
    return struct.pack('<HH20s', e, s, code)
if what == 'billboard':
    # the file the billboard of head 001:003:007 must have been written as
    want = struct.pack('<i', 14) + b'20240102093000' + key(1, 0, b'2330') + key(1, 0, b'1101')
    got = open(os.path.join(root, 'Quote/Billboard/001_003_007.dat'), 'rb').read()
    print('same' if want == got else 'differs')
elif what == 'oldcontents':
    put('Quote/BoardGroup/001_005_000_009.dat', b'2' + key(1, 0, b'2330') + key(1, 0, b'9999'))
elif what == 'contents':
    t = b'20240102093000'
    want = bytes([0xFF, len(t)]) + t + key(1, 0, b'2330')
    got = open(os.path.join(root, 'Quote/BoardGroup/001_005_000_009.dat'), 'rb').read()
    print('same' if want == got else 'differs')
elif what == 'brokerquotes':
    def rec(e, s, code, sid, bt, bp):
        return struct.pack('<I', 0xDEADBEEF) + key(e, s, code) + struct.pack('<8si16s16si16s16s', sid, bt, bp, b'5', 0, b'', b'')
    put('Quote/Relation/BrokerQuote.dat', rec(7, 4, b'6488', b'B1', 93000, b'12.5') + rec(7, 4, b'6488', b'GONE', 1, b'1') + b'\x01\x02')
    put('Quote/Relation/BrokerRecmd.ini', '[007.004.6488]\nB1=\u5143\u5927,--,--,20100000,Y\n'.encode('cp950'))
elif what == 'savedquotes':
    data = open(os.path.join(root, 'Quote/Relation/BrokerQuote.dat'), 'rb').read()
    print(len(data))
    o, k, sid, bt, bp, bv, at, ap, av = struct.unpack('<I24s8si16s16si16s16s', data[:108])
    print(o, sid.rstrip(b'\0').decode(), bt, bp.rstrip(b'\0').decode())
)PY";

std::vector<std::string> RunPython(const std::string& folder, const std::vector<std::string>& args)
{
    // Each line that the script prints comes back as one string, which is what the tests compare
    // with.
    return plat::test::RunPythonScript(folder, kBoardScript, args);
}

// A store on a temporary folder of its own, which posts its notices to the thread that runs the
// test. The root is declared before the store, so the folder is there when the store is built and
// outlives it.
struct BoardsFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    std::unique_ptr<TQuoteManager> store = std::make_unique<TQuoteManager>(GetCurrentThreadId(), root.Path());

    // The thread's message queue outlives the fixture. A notice left in it would be counted by the
    // next test, with a pointer into a store that is gone.
    ~BoardsFixture() override { Notices(); }

    // Takes the waiting notices out of the queue, so a call answers only what came since the call
    // before. The tests also call it just to drop the notices of their set-up.
    std::vector<std::pair<WPARAM, LPARAM>> Notices()
    {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        MSG msg{};
        // A window handle of -1 restricts the search to messages posted to the thread itself,
        // which belong to no window.
        while (PeekMessage(&msg, static_cast<HWND>(-1), WM_QUOTEUPDATE, WM_QUOTEUPDATE, PM_REMOVE))
            out.emplace_back(msg.wParam, msg.lParam);
        return out;
    }
    // A frame body is the format byte, the subtype byte and then the text: Body(9, 13, "exc=1,")
    // has 8 bytes, the first two 0x09 and 0x0D.
    static std::string Body(int format, int subtype, const std::string& text)
    {
        return std::string(1, static_cast<char>(format)) + static_cast<char>(subtype) + text;
    }
    // The pointer goes into the string's own buffer, so the callers keep the body in a named local
    // until the store has returned.
    static const std::uint8_t* B(const std::string& body) { return reinterpret_cast<const std::uint8_t*>(body.data()); }
    // The length handed to the store is one less than the bytes in the body: 7 for a body of 8.
    static std::uint32_t N(const std::string& body) { return static_cast<std::uint32_t>(body.size() - 1); }

    int F9(int subtype, std::uint16_t exchange, const std::string& text)
    {
        const std::string body = Body(9, subtype, text);
        return store->ReferenceFormat(exchange, "", B(body), N(body));
    }
    int F12(int subtype, std::uint16_t exchange, const std::string& text, const char* code = "")
    {
        const std::string body = Body(12, subtype, text);
        return store->Format12(exchange, code, B(body), N(body));
    }
    // The text follows one more byte of zero after the subtype. It is built by count, since a
    // literal "\0" would turn into an empty string and the text would start one byte early.
    int F19(std::uint16_t exchange, const char* code, const std::string& text)
    {
        const std::string body = Body(19, 11, std::string(1, '\0') + text);
        return store->BrokerQuoteFormat(exchange, code, B(body), N(body));
    }
    // Puts the root in front, so the script finds it as its first argument and the word that
    // chooses the branch as its second.
    std::vector<std::string> Py(std::vector<std::string> args)
    {
        args.insert(args.begin(), root.Path());
        return RunPython(root.Path(), args);
    }
    std::vector<std::string> Ini(const std::string& relative, std::vector<std::string> items)
    {
        // The store writes its texts in code page 950.
        const plat::test::PythonIni ini(root.Path() + relative, true, "cp950");
        std::string sections;
        for (const std::string& section : ini.Sections())
            sections += (sections.empty() ? "" : "|") + section;
        std::vector<std::string> lines = ini.Values(items, "<none>");
        lines.insert(lines.begin(), sections);
        return lines;
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(root.Path() + relative); }
    // Pointers taken from the store before this call dangle after it, so the tests look their
    // records up again.
    void Restart()
    {
        // Without this line the new store would be built while the old one still lived, both on
        // the same folder, because the right side of the assignment below runs first.
        store.reset();
        store = std::make_unique<TQuoteManager>(GetCurrentThreadId(), root.Path());
    }
    // The parts of dfo are the checked mark, the least value, the operator, the colour in hex and
    // the definition. This group is thus checked, from 10 with ">=", in colour 0xFF00, defined as
    // "up".
    void HintGroup() { F9(13, 1, "exc=1,ctype=2,cid=4,seq=1,enable=1,cn=Hints,dfo=1:10:>=:FF00:up,xtime=100,"); }
};

// ---- group heads and hints ------------------------------------------------------------------------

TEST_F(BoardsFixture, GroupHeadUpdateKeepsTheUsersHintAndAnUnchangedStampStaysQuiet)
{
    HintGroup();
    EXPECT_EQ(Notices().size(), 1u);
    TGrpHead* head = store->FindGroupHead(1, 2, 4);
    ASSERT_NE(head, nullptr);
    // The group is new to the store, so the user's set starts as a copy of the values in the
    // server's default; from here on the two go separate ways.
    EXPECT_TRUE(head->Hint.UserSet.Checked);
    EXPECT_EQ(head->Hint.UserSet.Color, 0xFF00);
    head->Hint.UserSet.SetQuoteDef("mine");
    ASSERT_TRUE(Exists("Quote/Billboard/GroupHead.ini"));
    // With the file out of the way, a save that should not happen would be seen by the file coming
    // back.
    std::filesystem::remove(root.Path() + "Quote/Billboard/GroupHead.ini");

    // Same stamp: the record changes, nothing is saved or announced.
    EXPECT_EQ(F9(13, 1, "exc=1,ctype=2,cid=4,seq=1,enable=1,cn=Renamed,dfo=0:20:<=:FF:down,xtime=100,"), 0);
    EXPECT_TRUE(Notices().empty());
    EXPECT_FALSE(Exists("Quote/Billboard/GroupHead.ini"));
    EXPECT_EQ(head->Name, "Renamed");
    EXPECT_EQ(head->Hint.Default.QuoteDef, "down");
    EXPECT_EQ(head->Hint.Default.QuoteMin, "20");
    // The frame replaced the default set (down, 20) but left the definition set by the user.
    EXPECT_EQ(head->Hint.UserSet.QuoteDef, "mine");

    // Unknown and disabled: nothing stored. A type 2 group gets no billboard.
    F9(13, 1, "exc=1,ctype=3,cid=9,enable=0,xtime=101,");
    EXPECT_EQ(store->FindGroupHead(1, 3, 9), nullptr);
    EXPECT_TRUE(store->Billboards().empty());
    EXPECT_EQ(Notices().size(), 1u);
    // The stamp counts even though the group of its frame was not stored, and the one notice above
    // comes from that change.
    EXPECT_EQ(store->GroupHeadVersion(1), "101");
}

TEST_F(BoardsFixture, GroupHeadFilesReadBackAndSkipBadSections)
{
    HintGroup();
    // The name is sent as raw Big5 bytes, and sset carries a bracket, a line break and "[x]",
    // which would start a section of its own if it were written as it came.
    F9(13, 1, "exc=1,ctype=3,cid=7,seq=2,enable=1,cn=\xA4\xA4\xA4\xE5,sset=a]b\r\n[x],xtime=102,");
    TGrpHead* hint = store->FindGroupHead(1, 2, 4);
    hint->Hint.UserSet.SetColor(0x123);
    store->SaveHintConfig(nullptr);
    // configparser over cp950 reads the sections the store wrote; a text never opens a section.
    const auto lines =
        Ini("Quote/Billboard/GroupHead.ini",
            {"001:003:007/Name", "001:002:004/HintSets.Default.Operator", "Fmt09-13:GroupHead/0xFFFF0001"});
    // One entry for the sections and three for the values asked for.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Fmt09-13:GroupHead|001:002:004|001:003:007");
    EXPECT_EQ(lines[1], "\xE4\xB8\xAD\xE6\x96\x87"); // two Big5 characters read as cp950
    EXPECT_EQ(lines[2], ">=");
    // The stamp has a section of its own in the same file. The later frame's 102 has replaced the
    // 100 of the hint group.
    EXPECT_EQ(lines[3], "102");
    // The user's colour goes to a separate file as a decimal number: 0x123 is 256 + 32 + 3 = 291.
    EXPECT_EQ(Ini("Quote/Billboard/HintConfig.ini", {"001:002:004/HintSets.UserSet.Color"})[1], "291");

    {
        std::ofstream extra(root.Path() + "Quote/Billboard/GroupHead.ini", std::ios::app);
        // A head's section needs three parts (exchange, type, id). This one has two, so the count
        // after the load stays at 2.
        extra << "[1:5]\nName=two parts\n";
    }
    Restart();
    store->LoadGroupHeads();
    EXPECT_EQ(store->GroupHeads().size(), 2u);
    // The two colours come from two files, the user's from HintConfig.ini and the server's from
    // GroupHead.ini, and the load must not mix them up.
    EXPECT_EQ(store->FindGroupHead(1, 2, 4)->Hint.UserSet.Color, 0x123);
    EXPECT_EQ(store->FindGroupHead(1, 2, 4)->Hint.Default.Color, 0xFF00);
    ASSERT_EQ(store->Billboards().size(), 1u);
    // Billboards are not listed in the file of the heads: loading a type 3 head makes its
    // billboard again and ties it to the new head.
    EXPECT_EQ(store->Billboards()[0]->Head, store->FindGroupHead(1, 3, 7));
    // The name read back is the server's bytes again, as the boards show it before a log-in.
    EXPECT_EQ(store->FindGroupHead(1, 3, 7)->Name, "\xA4\xA4\xA4\xE5");

    // An unmodified hint group writes nothing.
    std::filesystem::remove(root.Path() + "Quote/Billboard/HintConfig.ini");
    store->SaveHintConfig(store->FindGroupHead(1, 2, 4));
    EXPECT_FALSE(Exists("Quote/Billboard/HintConfig.ini"));
}

TEST_F(BoardsFixture, PopupHintsUseAHundredSlots)
{
    HintGroup();
    // Drops the notice of the group head, so that the count at the end is of hints alone.
    Notices();
    // The first two parts of m name the exchange and the hint group, here exchange 9 and group 4.
    // The next frame has no m at all and is refused as well.
    EXPECT_EQ(F12(11, 1, "q=hello,m=9:4:x:second,", "2330"), 0); // no hint group on exchange 9
    EXPECT_EQ(F12(11, 1, "q=hello,", "2330"), 0);
    // The slots are used in a ring: hint 100 goes to slot 100 - 100 = 0 over hint 0, while slot 1
    // still holds hint 1.
    for (int i = 0; i < 101; ++i)
        ASSERT_EQ(F12(11, 1, "q=hint" + std::to_string(i) + ",m=1:4:x:second,", "2330"), 1);
    const auto hints = store->PopupHints();
    ASSERT_EQ(hints.size(), 100u);
    EXPECT_EQ(hints[0]->text, "hint100");
    EXPECT_EQ(hints[1]->text, "hint1");
    EXPECT_EQ(hints[0]->second, "second");
    EXPECT_STREQ(hints[0]->code, "2330");
    EXPECT_EQ(hints[0]->key, TQuoteManager::MakeKey(1, 0xFFFF));
    EXPECT_EQ(hints[0]->head, store->FindGroupHead(1, 2, 4));
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 101u);
    // Every hint is announced, also the one that reuses a slot, and the notice carries the address
    // of the slot. The last notice therefore points at slot 0.
    EXPECT_EQ(notices.back().first, reinterpret_cast<WPARAM>(hints[0]));
}

// ---- billboards ----------------------------------------------------------------------------------

TEST_F(BoardsFixture, BillboardFramesFillAndSaveTheDataFile)
{
    F9(13, 1, "exc=1,ctype=3,cid=7,enable=1,xtime=1,");
    Notices();
    TBillbrd* billboard = store->FindBillboard(3, 7);
    ASSERT_NE(billboard, nullptr);
    // A list starts with cnt=1. A cnt=2 that comes first has nothing to continue and adds no item.
    EXPECT_EQ(F12(12, 1, "ctype=3,cid=7,cnt=2,sno=1:0:2330,"), 0); // nothing being received
    EXPECT_TRUE(billboard->Items.empty());
    // Entries are exchange:sub-exchange:code, separated by "|". The exchange "x" is no number and
    // "1:0" has no code, so only 2330 is taken from this frame.
    EXPECT_EQ(F12(12, 1, "ctype=3,cid=7,cnt=1,sno=1:0:2330|x:0:BAD|1:0,"), 0);
    EXPECT_EQ(F12(12, 1, "ctype=3,cid=7,cnt=2,sno=1:0:1101,"), 0);
    // The frame with xtime ends the list. It alone returns 1, and the window side hears of the
    // whole list once, not once for each frame.
    EXPECT_EQ(F12(12, 1, "ctype=3,cid=7,cnt=3,xtime=20240102093000,nxtrdtm=20240103,"), 1);
    ASSERT_EQ(billboard->Items.size(), 2u);
    EXPECT_EQ(billboard->NextTradeTime, "20240103");
    EXPECT_EQ(Notices().size(), 1u);
    // The file is a length of 14, the 14 characters of the time and the two keys, 4 + 14 + 48 = 66
    // bytes. The keys stand in the order received, 2330 before 1101.
    EXPECT_EQ(Py({"billboard"}), std::vector<std::string>{"same"});

    // Heads not resent are disabled; the next save of the billboard deletes its file.
    store->DisableGroupHeads();
    store->SaveBillboard(billboard);
    EXPECT_FALSE(Exists("Quote/Billboard/001_003_007.dat"));
}

// ---- board index and contents ----------------------------------------------------------------------

TEST_F(BoardsFixture, BoardIndexAndContentsLiveThroughTheirFiles)
{
    // Board contents refer to symbols that the store already holds, so the symbol has to be there
    // before the frames.
    ASSERT_NE(store->CreateSymbol(TQuoteManager::MakeKey(1, 0), "2330"), nullptr);
    EXPECT_EQ(F9(14, 1, "cnt=1,exc=1,grptp=5,sgrp=0,grpid=9,qtetp=1,seq=2,cn=Semis,"), 1);
    EXPECT_EQ(F9(14, 1, "cnt=1,exc=1,grptp=5,sgrp=0,grpid=8,qtetp=1,seq=1,cn=Old,"), 1);
    // Neither of these two entries is taken, the one with exchange 0 and the one with qtetp 0: the
    // index below still has two boards.
    EXPECT_EQ(F9(14, 1, "cnt=1,exc=0,grptp=5,grpid=1,qtetp=1,"), 0);
    EXPECT_EQ(F9(14, 1, "cnt=1,exc=1,grptp=6,grpid=1,qtetp=0,"), 0);
    // A count of -1 closes the index, and its xtime becomes the version for the exchange.
    F9(14, 1, "cnt=-1,xtime=20240102,");
    Notices();
    EXPECT_EQ(store->BoardIndexVersion(1), "20240102");
    ASSERT_EQ(store->BoardIndex().size(), 2u);
    EXPECT_STREQ(store->BoardIndex()[0]->Name, "Old"); // sorted by Seq

    // A new index resends only board 9 (renamed): board 8 is no longer listed.
    store->BeginBoardIndex(1);
    F9(14, 1, "cnt=1,exc=1,grptp=5,sgrp=0,grpid=9,qtetp=1,seq=2,cn=Chips,");
    F9(14, 1, "cnt=-1,xtime=20240103,");
    EXPECT_EQ(store->FindBoardIndex(1, 5, 8, 0)->Enabled, 0);
    EXPECT_STREQ(store->FindBoardIndex(1, 5, 9, 0)->Name, "Chips");
    ASSERT_EQ(store->BoardContents().size(), 1u);

    // Contents: a code the store does not hold leaves the time at the fetch-again mark.
    EXPECT_EQ(F12(14, 1, "cnt=1,grptp=5,sgrp=0,grpid=9,sno=1:0:2330|1:0:9999,"), 0);
    EXPECT_EQ(F12(14, 1, "cnt=2,grptp=5,sgrp=0,grpid=9,xtime=20240102093000,"), 1);
    TBoardContents* contents = store->FindBoardContents(1, 5, 9, 0);
    // The frame brought a time of 2024, but 9999 was unknown, so the contents are incomplete and
    // keep the old mark. The known symbol is stored all the same.
    EXPECT_STREQ(contents->UpdateTime, "20000101000000");
    ASSERT_EQ(contents->Symbols.size(), 1u);
    // A count of 1 starts the list afresh. Were it appended, 2330 would stand twice and the file
    // compared below would be 24 bytes longer.
    F12(14, 1, "cnt=1,grptp=5,sgrp=0,grpid=9,sno=1:0:2330,");
    F12(14, 1, "cnt=2,grptp=5,sgrp=0,grpid=9,xtime=20240102093000,");
    EXPECT_STREQ(contents->UpdateTime, "20240102093000");

    store->SaveBoardContents();
    store->SaveBoardIndex();
    // The file is the mark 0xFF, a length byte of 14, the time and one key: 1 + 1 + 14 + 24 = 40
    // bytes.
    EXPECT_EQ(Py({"contents"}), std::vector<std::string>{"same"});
    const auto sections = Ini("Quote/BoardGroup/BoardIndex.ini", {"001:005:000:009/Name"});
    // The disabled board 8 is not written, so a save also clears the index of boards the server no
    // longer lists.
    EXPECT_EQ(sections, (std::vector<std::string>{"001:005:000:009", "Chips"}));

    // The next start reads the whole time back.
    Restart();
    // The file holds keys, not symbols. In a new store the symbol must exist before the contents
    // are loaded, or its key finds nothing and is left out.
    ASSERT_NE(store->CreateSymbol(TQuoteManager::MakeKey(1, 0), "2330"), nullptr);
    store->LoadBoardIndex();
    store->LoadBoardContents();
    contents = store->FindBoardContents(1, 5, 9, 0);
    ASSERT_NE(contents, nullptr);
    EXPECT_STREQ(contents->UpdateTime, "20240102093000");
    EXPECT_EQ(contents->Symbols.size(), 1u);

    // A file in the old layout still reads (its one character asks for the board again).
    Py({"oldcontents"});
    Restart();
    ASSERT_NE(store->CreateSymbol(TQuoteManager::MakeKey(1, 0), "2330"), nullptr);
    store->LoadBoardIndex();
    store->LoadBoardContents();
    contents = store->FindBoardContents(1, 5, 9, 0);
    EXPECT_STREQ(contents->UpdateTime, "2");
    EXPECT_EQ(contents->Symbols.size(), 1u);
}

// A board's name keeps the server's code page in the record through its file, which holds it as
// UTF-8: the boards show it whole before the log-in brings the index again; a file of an
// earlier run, in code page 950, reads the same.
TEST_F(BoardsFixture, ABoardsChineseNameKeepsItsCodePageThroughTheIndexFile)
{
    // The literal is UTF-8 and the server sends code page 950, so the name is converted before it
    // goes into the frame.
    const std::string semis = plat::Utf8ToCp950("半導體業");
    F9(14, 1, "cnt=1,exc=1,grptp=5,sgrp=0,grpid=9,qtetp=1,seq=2,cn=" + semis + ",");
    F9(14, 1, "cnt=-1,xtime=20240102,");
    ASSERT_NE(store->FindBoardIndex(1, 5, 9, 0), nullptr);
    ASSERT_EQ(std::string(store->FindBoardIndex(1, 5, 9, 0)->Name), semis);
    store->SaveBoardIndex();
    std::ifstream saved(root.Path() + "Quote/BoardGroup/BoardIndex.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The file is searched as raw bytes, which shows the code page on disk; a look at the loaded
    // name alone would not tell the two apart.
    EXPECT_NE(std::string::npos, text.find("Name=半導體業")) << text;

    Restart();
    store->LoadBoardIndex();
    ASSERT_NE(store->FindBoardIndex(1, 5, 9, 0), nullptr);
    EXPECT_EQ(std::string(store->FindBoardIndex(1, 5, 9, 0)->Name), semis);

    // A file whose name is in code page 950, as the server sends it. The load must recognise that
    // and not convert it a second time.
    root.Write("Quote/BoardGroup/BoardIndex.ini", "[001:005:000:009]\nName=" + semis + "\nEnabled=1\nSeq=2\n");
    Restart();
    store->LoadBoardIndex();
    ASSERT_NE(store->FindBoardIndex(1, 5, 9, 0), nullptr);
    EXPECT_EQ(std::string(store->FindBoardIndex(1, 5, 9, 0)->Name), semis);
}

// ---- messages ------------------------------------------------------------------------------------

TEST_F(BoardsFixture, MessageBodiesAreAssembledAcrossFramesAndSaved)
{
    // The field sln gives the length of the subject, 5 for "Hello", so no comma is needed to end
    // it.
    EXPECT_EQ(F12(13, 3, "cnt=0,msgid=M1,msgtp=6,kusrcn=Desk,sln=5,sbj=Hello"), 1);
    EXPECT_EQ(F12(13, 3, "cnt=1,mln=4,msg=Part"), 1);
    EXPECT_TRUE(Notices().empty());
    // Only a msgid and mln -1: the body goes out under the current type's extension, and with no
    // "cnt" the head is stored and announced.
    EXPECT_EQ(F12(13, 3, "msgid=M1,mln=-1,"), 1);
    // The store adds a line end after the body. Type 6 gives the extension txt.
    EXPECT_EQ(root.Read("Quote/Message/M1.txt"), "Part\r\n");
    TMessageHead* head = store->FindMessageHead("M1");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Subject, "Hello");
    EXPECT_EQ(head->Sender, "Desk");
    // The exchange comes from the frame's own argument, as the text does not name it.
    EXPECT_EQ(head->mExch, 3);
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, reinterpret_cast<WPARAM>(head));
    EXPECT_EQ(Ini("Quote/Message/MessageHead.ini", {"M1/Subject"}), (std::vector<std::string>{"M1", "Hello"}));

    // A body shorter than announced is kept as received; a longer one is cut; lengths beyond the
    // frame stop at its end.
    F12(13, 3, "cnt=1,msgid=M2,msgtp=7,msgtsz=100,mln=500,msg=short");
    F12(13, 3, "mln=-1,cnt=-1,");
    EXPECT_EQ(root.Read("Quote/Message/M2.tmp"), "short\r\n");
    // The total of 3 in msgtsz cuts the six letters to "abc". Type 4 gives the extension ord.
    F12(13, 3, "cnt=1,msgid=M3,msgtp=4,msgtsz=3,msg=abcdef,");
    F12(13, 3, "mln=-1,cnt=-1,");
    EXPECT_EQ(root.Read("Quote/Message/M3.ord"), "abc\r\n");

    // Ids that could leave the message folder or split the INI file name nothing.
    for (const char* id : {"../evil", "a/b", "x]y", "..", "line\x01"}) {
        F12(13, 3, std::string("cnt=1,msgid=") + id + ",msgtp=6,msg=bad,");
        F12(13, 3, "mln=-1,cnt=-1,");
        EXPECT_EQ(store->FindMessageHead(id), nullptr) << id;
    }
    EXPECT_FALSE(Exists("evil.txt"));
    // M1, M2 and M3; the five refused ids added none.
    EXPECT_EQ(store->MessageHeads().size(), 3u);
    Notices();
}

TEST_F(BoardsFixture, MessageHeadsExpireWithTheirBodies)
{
    F12(13, 3, "cnt=1,msgid=OLD,msgtp=1,exprd=20240101,msg=x,");
    F12(13, 3, "mln=-1,cnt=-1,");
    F12(13, 3, "cnt=1,msgid=T7,msgtp=7,exprd=20240101,msg=y,");
    F12(13, 3, "mln=-1,cnt=-1,");
    F12(13, 3, "cnt=1,msgid=KEEP,msgtp=2,exprd=20991231,msg=z,");
    F12(13, 3, "mln=-1,cnt=-1,");
    ASSERT_TRUE(Exists("Quote/Message/OLD.url"));
    // The temporary stream closes the file at the end of the statement. This second body with the
    // same id but another extension must be removed along with the message.
    std::ofstream(root.Path() + "Quote/Message/OLD.htm") << "older reader's copy";
    Notices();

    // Nothing expired, nothing modified: the file is not touched.
    std::filesystem::remove(root.Path() + "Quote/Message/MessageHead.ini");
    store->SaveMessageHeads();
    EXPECT_FALSE(Exists("Quote/Message/MessageHead.ini"));
    // Marking read rewrites it.
    store->FindMessageHead("KEEP")->SetHadRead(true);
    store->SaveMessageHeads();
    EXPECT_EQ(Ini("Quote/Message/MessageHead.ini", {"KEEP/HadRead"})[1], "1");

    // OLD and T7 expire on 20240101, before the given day, and KEEP on 20991231, after it. Two
    // heads go but one notice comes.
    store->SetMessageExpiry(20240601);
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    // The low byte 0x0C is format 12 and the next byte, 0xFF, stands where a subtype would be, so
    // this is not the notice of a single message.
    EXPECT_EQ(notices[0].second, 0xFF0C);
    store->SaveMessageHeads();
    EXPECT_FALSE(Exists("Quote/Message/OLD.url"));
    EXPECT_FALSE(Exists("Quote/Message/OLD.htm"));
    EXPECT_FALSE(Exists("Quote/Message/T7.tmp"));
    EXPECT_TRUE(Exists("Quote/Message/KEEP.htm"));
    EXPECT_EQ(Ini("Quote/Message/MessageHead.ini", {}), std::vector<std::string>{"KEEP"});

    Restart();
    store->LoadMessageHeads();
    ASSERT_EQ(store->MessageHeads().size(), 1u);
    EXPECT_TRUE(store->MessageHeads()[0]->HadRead);
    EXPECT_EQ(store->MessageHeads()[0]->MsgType, 2u);
}

// ---- brokers of over-the-counter symbols -----------------------------------------------------------

TEST_F(BoardsFixture, RecommendationLinesFollowTheServer)
{
    // A line is the broker's id, then name, person, telephone, date and flag. A date other than 0
    // gives the flag Y.
    EXPECT_EQ(F9(18, 7, "cnt=1,exc=7,sexc=4,sno=6488,qsid=B1,idna=Name,trdppl=Ann,trdtel=555,udate=20240101,"), 1);
    // A date of 0 adds no line for a broker that is not yet there, although the frame returns 1.
    EXPECT_EQ(F9(18, 7, "cnt=1,exc=7,sexc=4,sno=6488,qsid=B2,idna=New,udate=0,"), 1);
    TRecommendSymbol* symbol = store->FindRecommendSymbol(7, 4, "6488");
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->Brokers.size(), 1u);
    EXPECT_EQ(symbol->Brokers[0].Line, "B1=Name,Ann,555,20240101,Y");
    F9(18, 7, "cnt=1,exc=7,sexc=4,sno=6488,qsid=B1,idna=Name,trdppl=Ann,trdtel=555,");
    // B1 is already listed: without udate its line stays, with the date 0 and the flag N.
    EXPECT_EQ(symbol->Brokers[0].Line, "B1=Name,Ann,555,0,N");
    // The only broker for 1234 has the date 0, so not even the symbol is made.
    F9(18, 7, "cnt=1,exc=7,sexc=4,sno=1234,qsid=B1,udate=0,");
    EXPECT_EQ(store->FindRecommendSymbol(7, 4, "1234"), nullptr);
    F9(18, 7, "cnt=-1,xtime=20240102,");
    EXPECT_EQ(store->RecommendVersion(), "20240102");

    // Only brokers flagged Y are written.
    F9(18, 7, "cnt=1,exc=7,sexc=4,sno=6488,qsid=B3,idna=Kept,udate=5,");
    store->SaveRecommendSymbols();
    const auto lines = Ini("Quote/Relation/BrokerRecmd.ini", {"007.004.6488/B3", "007.004.6488/B1"});
    // B1 was turned to N above and is missing from the file. B3 keeps empty places for the fields
    // that its frame did not give.
    EXPECT_EQ(lines, (std::vector<std::string>{"007.004.6488", "Kept,,,5,Y", "<none>"}));
}

TEST_F(BoardsFixture, BrokerQuotesFillAndClearSides)
{
    // The text is read from left to right: bs chooses the side, tt, prc and vol set its values,
    // and each sid gives the current side to that broker. B1 gets the bid and then the ask; B2
    // gets only the ask, with the same volume of 4.
    EXPECT_EQ(F19(7, "6488", "bs=bid,tt=93000,prc=12.5,vol=3,sid=B1,bs=ask,tt=93001,prc=13,vol=4,sid=B1,sid=B2,"), 1);
    TRecommendSymbol* symbol = store->FindRecommendSymbol(7, 4, "6488");
    ASSERT_NE(symbol, nullptr); // created with sub-exchange 4
    ASSERT_EQ(symbol->Brokers.size(), 2u);
    // A broker known only from its quote gets a line with its id as the name and "--" for person
    // and telephone.
    EXPECT_EQ(symbol->Brokers[0].Line, "B1=B1,--,--,20100000,Y");
    const auto* b1 = symbol->Brokers[0].Quote;
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->BidTime, 93000);
    EXPECT_STREQ(b1->BidPrice, "12.5");
    EXPECT_STREQ(b1->AskPrice, "13");
    EXPECT_STREQ(symbol->Brokers[1].Quote->AskVolume, "4");
    EXPECT_EQ(store->BrokerQuotes().size(), 2u);
    const auto notices = Notices();
    // One notice for the frame, not one for each of its three sid fields.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, reinterpret_cast<WPARAM>(symbol));

    // A clearing frame without sid empties the named side for all brokers of the symbol and leaves
    // the other side alone.
    F19(7, "6488", "bs=ask,clr=Y,");
    for (const auto& b : symbol->Brokers) {
        EXPECT_EQ(b.Quote->AskTime, 0);
        EXPECT_STREQ(b.Quote->AskPrice, "");
    }
    EXPECT_STREQ(b1->BidPrice, "12.5");

    store->SaveBrokerQuotes();
    // A record is 4 + 24 + 8 + 2 x (4 + 16 + 16) = 108 bytes, so two make 216. The first four
    // bytes are written as 0.
    EXPECT_EQ(Py({"savedquotes"}), (std::vector<std::string>{"216", "0 B1 93000 12.5"}));
}

TEST_F(BoardsFixture, BrokerQuotesWhoseBrokerLeftAreDroppedAtLoad)
{
    // The file has two whole records and two stray bytes at its end, and the list of brokers names
    // only B1.
    Py({"brokerquotes"});
    store->LoadBrokerQuotes();
    // The quotes are loaded first, since this step ties them to the lines of the list and drops
    // those without a line, here GONE.
    store->LoadRecommendSymbols();
    const auto quotes = store->BrokerQuotes();
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_STREQ(quotes[0]->BrokerId, "B1");
    EXPECT_STREQ(quotes[0]->BidPrice, "12.5");
    TRecommendSymbol* symbol = store->FindRecommendSymbol(7, 4, "6488");
    ASSERT_NE(symbol, nullptr);
    // The file has a junk value in the first four bytes of each record; the owner must be the
    // symbol found in this run.
    EXPECT_EQ(quotes[0]->Owner, symbol);
    EXPECT_EQ(symbol->Brokers[0].Quote, quotes[0]);
}

// Quotes the server gave before the recommendation list is read again stay with their lines: a
// line pointing at a quote the reload dropped took the next clearing frame into freed memory.
TEST_F(BoardsFixture, AReloadedListKeepsEveryLineOnALiveQuote)
{
    EXPECT_EQ(F19(7, "6488", "bs=bid,tt=93000,prc=12.5,vol=3,sid=B1,sid=B2,"), 1);
    // The list is loaded over live quotes, although the test has saved none before. The quotes of
    // both brokers must survive it.
    store->LoadRecommendSymbols();
    TRecommendSymbol* symbol = store->FindRecommendSymbol(7, 4, "6488");
    ASSERT_NE(symbol, nullptr);
    const std::vector<records::TBrokerQuote*> quotes = store->BrokerQuotes();
    for (const records::TBrokerLine& line : symbol->Brokers) {
        // A line may have no quote, but one that it has must be in the store's list. The search
        // compares addresses and does not touch what a stale pointer would point to.
        EXPECT_TRUE(!line.Quote || std::find(quotes.begin(), quotes.end(), line.Quote) != quotes.end()) << line.Line;
    }
    ASSERT_EQ(quotes.size(), 2u);
    EXPECT_EQ(symbol->Brokers[0].Quote, quotes[0]);
    // The clearing frame follows the pointers in the lines, so its effect on quotes[0] shows that
    // line and list share one record.
    F19(7, "6488", "bs=bid,clr=Y,");
    EXPECT_STREQ(quotes[0]->BidPrice, "");
}

// ---- keyed lists ---------------------------------------------------------------------------------

TEST_F(BoardsFixture, KeyedListsRoundTripAndAMissingFileAsksAgain)
{
    store->SetSymbolInfoVersion(1, -1, true, "20240101");
    store->PutKeyedText(1, 0, "2330", "##:terms", TQuoteManager::klStockProps);
    store->PutKeyedText(1, 0, "1101", "##:more", TQuoteManager::klStockProps);
    // The second text for 1101 takes the place of the first; after the restart neither of them
    // comes back.
    store->PutKeyedText(1, 0, "1101", "ab", TQuoteManager::klStockProps);
    store->SaveKeyedLists();
    ASSERT_TRUE(Exists("Quote/Relation/StockProps_20090508.dat"));
    // The stock-state list is written only when the symbols changed in this run.
    EXPECT_FALSE(Exists("Quote/Relation/StockState_20090508.dat"));
    // Opening the stream is enough to create the empty file. If it were missing, the load would
    // reset the version, and the first half of the test needs it kept.
    std::ofstream(root.Path() + "Quote/Relation/StockState_20090508.dat") << "";
    Restart();
    // The version is set before the load, because the load is what puts it back to "0" when a
    // list's file is missing.
    store->SetSymbolInfoVersion(1, -1, true, "20240101");
    store->LoadKeyedLists();
    EXPECT_NE(store->KeyedText(1, 0, "2330", TQuoteManager::klStockProps), "");
    EXPECT_EQ(store->KeyedText(1, 0, "1101", TQuoteManager::klStockProps), "");
    EXPECT_EQ(store->SymbolInfoVersion(1, -1), "20240101");

    std::filesystem::remove(root.Path() + "Quote/Relation/StockProps_20090508.dat");
    Restart();
    store->SetSymbolInfoVersion(1, -1, true, "20240101");
    store->LoadKeyedLists();
    // Only the StockProps file is missing here, and that alone resets the version, so the lists
    // are asked for again.
    EXPECT_EQ(store->SymbolInfoVersion(1, -1), "0");
}

} // namespace

} // namespace boards_test
