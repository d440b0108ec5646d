// The batch order files: what the save writes, read back by Python's struct with the record
// layouts; files made by Python loaded into tickets; the load rules by kind; the atomic save;
// batch codes; and the symbol and order look-ups of a loaded entry.
#include "order/bookkeep/batchfile.h"
#include "order/bookkeep/ordermsgreceiver.h"
#include "order/bookkeep/tests/presentationfixture.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace batchfiles_test {

namespace {

using records::TAG_BULKTICKETDATA;
using records::TBatchData;

// The record layouts as Python's struct spells them.
constexpr const char* kCurrentFormat = "<BB20s8s10scc9s7scchh20sih10sc20sB4s11s21s9sc12si4si18shh11s13sh";
constexpr const char* kOldFormat = "<BB20s8s10scc9s7scchh20sHH10sc20sB4s11s21s9sc14si4si18sHH14s";

std::string Cp(const char* utf8)
{
    return plat::Utf8ToCp950(utf8);
}

// An order symbol, order reports and the common library folder answered while the fixture lives.
class BatchFileWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        current_ = this;
        commonLib_ = folder.Path() + "/CommonLib";
        savedPath_ = deskapi::GetVNTRPath;
        deskapi::GetVNTRPath = [](std::int32_t index) -> const char* {
            return index == 12 ? current_->commonLib_.c_str() : "";
        };
        brokerlink::FindOrderSymbol = [](const records::TSymbolKey* key) -> records::SymbolRecord* {
            const std::string code(key->sno);
            return current_->known.count({key->exc, code}) ? &current_->anySymbol : nullptr;
        };
        brokerlink::ListOrderReport = [](TItemCallback callback, void* data) {
            for (records::ReportEntry* entry : current_->reports)
                callback(entry, data);
            return true;
        };
        receiver = std::make_unique<TOrderMsgReceiver>(Application);
    }
    void TearDown() override
    {
        receiver.reset();
        for (auto& [key, list] : clip.Lists)
            if (list)
                for (void* entry : list->Items())
                    FreeBatchEntry(static_cast<TAG_BULKTICKETDATA*>(entry));
        brokerlink::FindOrderSymbol = nullptr;
        brokerlink::ListOrderReport = nullptr;
        deskapi::GetVNTRPath = savedPath_;
        current_ = nullptr;
    }

    std::string Dir() const { return commonLib_ + "/BulkTicket/BatchClip/"; }
    TList* List(std::int32_t key)
    {
        auto& list = clip.Lists[key];
        if (!list)
            list = std::make_unique<TList>();
        return list.get();
    }
    // A new entry of the clip with a ticket, appended to the key's list.
    TOrderForm* Add(std::int32_t key, std::uint8_t kind, const std::string& text = "")
    {
        auto* entry = new TAG_BULKTICKETDATA{};
        entry->Kind = kind;
        entry->Flag = 1;
        std::strncpy(entry->Text, text.c_str(), sizeof entry->Text - 1);
        entry->Ticket = new TOrderForm();
        List(key)->Add(entry);
        return entry->Ticket;
    }
    // Frees the key's entries and empties its list.
    void ClearList(std::int32_t key)
    {
        for (void* entry : List(key)->Items())
            FreeBatchEntry(static_cast<TAG_BULKTICKETDATA*>(entry));
        List(key)->Clear();
    }
    const TAG_BULKTICKETDATA* Entry(std::int32_t key, int index)
    {
        return static_cast<const TAG_BULKTICKETDATA*>(List(key)->Items(index));
    }
    // Runs a Python script in the batch folder with the record formats as its first arguments.
    std::vector<std::string> Python(const char* script, std::vector<std::string> args = {})
    {
        std::filesystem::create_directories(Dir());
        args.insert(args.begin(), {kCurrentFormat, kOldFormat});
        return plat::test::RunPythonScript(Dir(), script, args);
    }

    bookkeeptest::SettingsFolder folder;
    TBatchData clip;
    std::unique_ptr<TOrderMsgReceiver> receiver;
    std::set<std::pair<std::uint16_t, std::string>> known; // order symbols (exchange, code)
    std::vector<records::ReportEntry*> reports;
    records::SymbolRecord anySymbol{};

private:
    static inline BatchFileWorld* current_ = nullptr;
    std::string commonLib_;
    deskapi::GetVNTRPath_fn savedPath_ = nullptr;
};

// Prints every record of the files named, one line each: the numbers, and each text as the hex
// of its bytes before the terminator; a text without a terminator inside its field fails.
constexpr const char* kReadBack = R"(import struct, sys
fmt = sys.argv[1]
size = struct.calcsize(fmt)
assert size == 240, size
assert struct.calcsize(sys.argv[2]) == 228
for name in sys.argv[3:]:
    data = open(name, 'rb').read()
    assert len(data) % size == 0, len(data)
    for off in range(0, len(data), size):
        out = []
        for v in struct.unpack(fmt, data[off:off + size]):
            if isinstance(v, bytes) and len(v) > 1:
                assert b'\0' in v, v
                out.append(v.split(b'\0')[0].hex())
            elif isinstance(v, bytes):
                out.append(str(v[0]))
            else:
                out.append(str(v))
        print(name + ':' + ','.join(out))
)";

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST_F(BatchFileWorld, SavedClipReadsBackFieldByFieldInPython)
{
    TOrderForm* t = Add('A', 0, "page one");
    t->BranchCode = records::CodePageText("9A95");
    t->AccountNo = records::CodePageText("1234567");
    t->AccountType = 'T';
    t->FunctionCode = 'I';
    t->OrderNo = records::CodePageText("X0001");
    t->SheetNo = records::CodePageText("A1234");
    t->TradeType = '0';
    t->ProductClass = 'C';
    t->Exchange = 1;
    t->SubExchange = -1;
    // 18 letters and a double-byte character: the character does not fit the 19 and goes whole.
    t->Symbol = records::CodePageText("ABCDEFGHIJKLMNOPQR" + Cp("股"));
    t->OrderQty = 70000;
    t->CancelQty = 3;
    t->Price = records::CodePageText(" 580.5");
    t->Side = 'B';
    t->SpareText = records::CodePageText(Cp("台積電"));
    t->Tag100Flag = 'Y';
    t->TimeInForce = records::CodePageText("ROD");
    t->CompoundCode = records::CodePageText("IN0  1 001");
    t->SecondLeg = records::CodePageText("O_TXO_S_2");
    t->BatchCode = records::CodePageText("B00101");
    t->Status = '@';
    t->Tag165Text = records::CodePageText("0123456789AB"); // cut to 10
    t->Tag166Value = -7;
    t->SourceCode = records::CodePageText("H12"); // cut to 2
    t->OrderDate = 20261217;
    t->TransactionNo = records::CodePageText("T000000000000001");
    t->SecondQty = 5;
    t->StopType = 2;
    t->StopPrice = records::CodePageText("581");
    t->PriceType = records::CodePageText("LMT");
    t->SpareNumber = 300;
    Add('A', 2, "from reserves")->Symbol = records::CodePageText("2330");
    Add(17, 1, std::string(21, 'x'))->SheetNo = records::CodePageText("Z9");

    ASSERT_TRUE(receiver->SaveBatchDataToFile(0, &clip));
    const auto lines = Python(kReadBack, {Dir() + "BatchFile_A.dat", Dir() + "BatchFile_RECOVERY.dat"});
    ASSERT_EQ(3u, lines.size());
    const std::string a = Dir() + "BatchFile_A.dat:";
    EXPECT_EQ(a + "0,1," + Hex("page one") + "," + Hex("9A95") + "," + Hex("1234567") + ",84,73," + Hex("X0001") + "," +
                  Hex("A1234") + ",48,67,1,-1," + Hex("ABCDEFGHIJKLMNOPQR") + ",70000,3," + Hex(" 580.5") + ",66," +
                  Hex(Cp("台積電")) + ",89," + Hex("ROD") + "," + Hex("IN0  1 001") + "," + Hex("O_TXO_S_2") + "," +
                  Hex("B00101") + ",64," + Hex("0123456789") + ",-7," + Hex("H1") + ",20261217," +
                  Hex("T000000000000001") + ",5,2," + Hex("581") + "," + Hex("LMT") + ",300",
              lines[0]);
    EXPECT_EQ(0u, lines[1].find(a + "2,1," + Hex("from reserves") + ",,,0,0,,,0,0,-1,-1," + Hex("2330") + ",0,0"))
        << lines[1];
    EXPECT_EQ(0u, lines[2].find(Dir() + "BatchFile_RECOVERY.dat:1,1," + Hex(std::string(19, 'x')) + ",")) << lines[2];
}

// Files of both forms, written by Python from the record tables, and what the load makes of them.
constexpr const char* kMakeFiles = R"(import os, struct, sys
cur, old = sys.argv[1], sys.argv[2]
os.chdir(sys.argv[3])
def current(kind, symbol, price=b' 10', sheet=b'', date=0, ptype=b'LMT', qty=1):
    return struct.pack(cur, kind, 1, b'text', b'9A95', b'1234567', b'T', b'I', b'', sheet, b'0', b'C', 1, -1,
                       symbol, qty, 0, price, b'B', b'', 0, b'ROD', b'', b'', b'', b'@', b'', 0, b'', date, b'',
                       0, 0, b'', ptype, 17)
def oldrec(kind, symbol, price, qty=2):
    return struct.pack(old, kind, 0, b'old', b'9A95', b'7654321', b'T', b'I', b'', b'', b'0', b'C', 1, -1,
                       symbol, qty, 0, price, b'S', b'', 0, b'IOC', b'', b'', b'', b'@', b'', 0, b'', 0, b'',
                       0, 0, b'')
open('BatchFile_A.dat', 'wb').write(current(0, b'2330') + current(7, b'2330') + current(0, b'9999') +
                                    current(2, b'N' * 20))
open('BatchFile_B.dat', 'wb').write(oldrec(0, b'2330', b'S0') + oldrec(9, b'2317', b' 55') + oldrec(0, b'2330', b' 1'))
open('BatchFile_C.dat', 'wb').write(b''.join(current(2, b'2317', qty=i) for i in range(19)))
open('BatchFile_D.dat', 'wb').write(current(2, b'1101') + current(2, b'1102')[:100])
print(len(open('BatchFile_C.dat', 'rb').read()))
)";

TEST_F(BatchFileWorld, PythonMadeFilesLoadIntoTickets)
{
    const auto lines = Python(kMakeFiles, {Dir()});
    ASSERT_EQ(std::vector<std::string>{"4560"}, lines);
    known = {{1, "2330"}, {1, "2317"}};
    for (std::int32_t key : {'A', 'B', 'C', 'D'})
        List(key);

    // Before the order symbols of exchange 1 are in, an unknown symbol says nothing: its row
    // stays.
    ASSERT_TRUE(receiver->LoadBatchDataFromFile(0, &clip));
    EXPECT_EQ(3, List('A')->Count());
    for (std::int32_t key : {'A', 'B', 'C', 'D'})
        ClearList(key);
    receiver->WindowProc(WM_ORDERNOTICE, NoticeKind(2, 105), 1);
    ASSERT_TRUE(receiver->LoadBatchDataFromFile(0, &clip));

    // Current records: kind 7 is dropped, an unknown symbol too; a text that fills its field is
    // taken up to its limit only.
    ASSERT_EQ(2, List('A')->Count());
    const TOrderForm* first = Entry('A', 0)->Ticket;
    EXPECT_EQ("2330", first->Symbol.bytes);
    EXPECT_EQ(" 10", first->Price.bytes);
    EXPECT_EQ("LMT", first->PriceType.bytes);
    EXPECT_EQ(17, first->SpareNumber);
    EXPECT_EQ("text", std::string(Entry('A', 0)->Text));
    EXPECT_EQ(1, Entry('A', 0)->Flag);
    EXPECT_EQ(std::string(19, 'N'), Entry('A', 1)->Ticket->Symbol.bytes);

    // Old records: an unknown kind is kept, "S0" reads as a market order, the rest has no price type.
    ASSERT_EQ(3, List('B')->Count());
    EXPECT_EQ("MKT", Entry('B', 0)->Ticket->PriceType.bytes);
    EXPECT_EQ(9, Entry('B', 1)->Kind);
    EXPECT_EQ("", Entry('B', 1)->Ticket->PriceType.bytes);
    EXPECT_EQ(" 55", Entry('B', 1)->Ticket->Price.bytes);
    EXPECT_EQ('S', Entry('B', 1)->Ticket->Side);
    EXPECT_EQ(2, Entry('B', 2)->Ticket->OrderQty);
    EXPECT_EQ("7654321", Entry('B', 2)->Ticket->AccountNo.bytes);

    // 4,560 bytes are 19 current records; a trailing partial record is ignored.
    ASSERT_EQ(19, List('C')->Count());
    EXPECT_EQ(18, Entry('C', 18)->Ticket->OrderQty);
    ASSERT_EQ(1, List('D')->Count());
    EXPECT_EQ("1101", Entry('D', 0)->Ticket->Symbol.bytes);
}

TEST_F(BatchFileWorld, RecoveryEntriesFollowTheLiveReportAndLoadAppends)
{
    records::EntrustRecord live{};
    live.OrderDate = 20261217;
    std::strcpy(live.SheetNo, "A0007");
    records::ReportEntry item{};
    item.Main = &live;
    reports = {nullptr, &item};

    Add(17, 1)->SheetNo = records::CodePageText("A0007");
    Add(17, 1)->SheetNo = records::CodePageText("A0008"); // no longer among the orders
    static_cast<TAG_BULKTICKETDATA*>(List(17)->Items(0))->Ticket->OrderDate = 20261217;
    static_cast<TAG_BULKTICKETDATA*>(List(17)->Items(1))->Ticket->OrderDate = 20261217;
    ASSERT_TRUE(receiver->SaveBatchDataToFile(0, &clip));

    ASSERT_TRUE(receiver->LoadBatchDataFromFile(0, &clip));
    ASSERT_EQ(3, List(17)->Count()) << "the two entries already there stay first";
    EXPECT_EQ(nullptr, Entry(17, 0)->Report);
    EXPECT_EQ(&item, Entry(17, 2)->Report);
    EXPECT_EQ("A0007", Entry(17, 2)->Ticket->SheetNo.bytes);

    // A key absent from the clip is neither read nor written.
    TBatchData other;
    other.Lists['Q'];
    ASSERT_TRUE(receiver->LoadBatchDataFromFile(0, &other));
    ASSERT_TRUE(other.Lists['Q']);
    EXPECT_EQ(0, other.Lists['Q']->Count());
}

TEST_F(BatchFileWorld, EmptyListDeletesItsFileAndAnEmptyClipTouchesNothing)
{
    TBatchData empty;
    ASSERT_TRUE(receiver->SaveBatchDataToFile(0, &empty));
    EXPECT_FALSE(std::filesystem::exists(Dir())) << "an empty clip makes no folder";

    Add('P', 2);
    ASSERT_TRUE(receiver->SaveBatchDataToFile(0, &clip));
    ASSERT_EQ(240u, std::filesystem::file_size(Dir() + "BatchFile_P.dat"));
    FreeBatchEntry(static_cast<TAG_BULKTICKETDATA*>(List('P')->Items(0)));
    List('P')->Clear();
    ASSERT_TRUE(receiver->SaveBatchDataToFile(0, &clip));
    EXPECT_FALSE(std::filesystem::exists(Dir() + "BatchFile_P.dat"));
    ASSERT_TRUE(receiver->SaveBatchDataToFile(0, &clip)) << "a missing file is no error";
}

TEST_F(BatchFileWorld, AFileThatCannotBeReplacedKeepsItsOldBytes)
{
    Add('A', 2);
    Add('B', 2);
    ASSERT_TRUE(receiver->SaveBatchDataToFile(0, &clip));
    std::filesystem::copy_file(Dir() + "BatchFile_B.dat", folder.File("old_B.dat"));

    Add('A', 0)->Symbol = records::CodePageText("2330");
    Add('B', 0);
    Add('B', 0); // three records: more than the disk takes
    bool saved = true;
    {
        bookkeeptest::FileSizeLimit limit(600);
        saved = receiver->SaveBatchDataToFile(0, &clip);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(0, std::system(("cmp -s " + Dir() + "BatchFile_B.dat " + folder.File("old_B.dat")).c_str()));
    EXPECT_EQ(480u, std::filesystem::file_size(Dir() + "BatchFile_A.dat")) << "the other file is still written";
    for (const auto& f : std::filesystem::directory_iterator(Dir()))
        EXPECT_EQ(std::string::npos, f.path().filename().string().find(".tmp")) << "no temporary file stays";
}

TEST_F(BatchFileWorld, KeysThatWouldMakeOddNamesAreSkipped)
{
    for (std::int32_t key : std::initializer_list<std::int32_t>{'.', '/', 0, 0x100 + '_'})
        Add(key, 2);
    Add('z', 2);
    Add(0x100 + '7', 2); // the low byte names the file
    EXPECT_FALSE(receiver->SaveBatchDataToFile(0, &clip));
    std::set<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(Dir()))
        names.insert(f.path().filename().string());
    EXPECT_EQ((std::set<std::string>{"BatchFile_z.dat", "BatchFile_7.dat"}), names);
    EXPECT_FALSE(std::filesystem::exists(Dir() + "BatchFile_")) << "'/' made no folder";
    EXPECT_FALSE(receiver->LoadBatchDataFromFile(0, &clip));
    EXPECT_EQ(2, List('z')->Count()) << "the good keys are still read";
}

TEST_F(BatchFileWorld, AFolderThatCannotBeMadeIsReported)
{
    folder.Write("CommonLib", "a file where the folder should be");
    Add('A', 2);
    plat::test::MessageBoxRecorder boxes;
    EXPECT_FALSE(receiver->SaveBatchDataToFile(0, &clip));
    EXPECT_FALSE(receiver->LoadBatchDataFromFile(0, &clip));
    ASSERT_EQ(2, boxes.Count());
    EXPECT_EQ("Failed to open specify directory", boxes.Last().text);
    EXPECT_EQ(1, List('A')->Count());
}

TEST_F(BatchFileWorld, TicketSymbolsMustBeKnownOrderSymbols)
{
    known = {{1, "2330"}, {2, "TXO17000L6"}};
    // Before BrokerLink announces an exchange's order symbols every symbol of it counts.
    TOrderForm early;
    early.Exchange = 1;
    early.Symbol = records::CodePageText("1101");
    early.SecondLeg = records::CodePageText("A_TXO18000L6");
    EXPECT_TRUE(receiver->IsCommodityExists(&early));
    receiver->WindowProc(WM_ORDERNOTICE, NoticeKind(2, 105), 1);
    EXPECT_FALSE(receiver->IsCommodityExists(&early));
    early.Symbol = records::CodePageText("2330");
    EXPECT_TRUE(receiver->IsCommodityExists(&early)); // the leg's exchange 2 is not in yet
    receiver->WindowProc(WM_ORDERNOTICE, NoticeKind(2, 105), 2);
    struct Case {
        std::int16_t exchange;
        const char* symbol;
        const char* leg;
        bool exists;
    } cases[] = {
        {1, "2330", "", true},
        {2, "2330", "", false},
        {1, "2330", "A_", true}, // an empty second piece is no second leg
        {1, "2330", "A_TXO17000L6_S", true},
        {1, "2330", "A_TXO18000L6", false},
        {1, "1101", "", false},
    };
    for (const Case& c : cases) {
        TOrderForm ticket;
        ticket.Exchange = c.exchange;
        ticket.Symbol = records::CodePageText(c.symbol);
        ticket.SecondLeg = records::CodePageText(c.leg);
        EXPECT_EQ(c.exists, receiver->IsCommodityExists(&ticket)) << c.symbol << " " << c.leg;
    }
    EXPECT_FALSE(receiver->IsCommodityExists(nullptr));
}

// Checks each prefix and code with Python's own base-36 reading.
constexpr const char* kCheckCodes = R"(import sys
def b36(n):
    s = ''
    while True:
        s = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'[n % 36] + s
        n //= 36
        if n == 0:
            return s
args = sys.argv[3:]
for prefix, code in zip(args[0::2], args[1::2]):
    prefix = prefix.strip('=')
    if len(prefix) <= 4:
        head = prefix[:1] or '#'
        want = head + b36(int(prefix[1:] or '0', 36) + 1).rjust(3, '0') + '01'
    else:
        want = prefix[:4] + b36(int(prefix[4:], 36) + 1).rjust(2, '0')
    print('ok' if want == code else 'bad %s %s %s' % (prefix, code, want))
)";

TEST_F(BatchFileWorld, BatchCodesCountOnInBase36)
{
    const std::vector<std::pair<std::string, std::string>> table = {
        {"", "#00101"},      {"B", "B00101"},    {"B1", "B00201"},     {"ABCD05", "ABCD06"},
        {"BZZZ", "B100001"}, {"Q0ZZ", "Q10001"}, {"XYZW0Z", "XYZW10"}, {"WXYZZZZZZZ", "WXYZ1000000"},
    };
    std::vector<std::string> args;
    for (const auto& [prefix, want] : table) {
        char out[16];
        std::memset(out, 'x', sizeof out);
        receiver->AssignBatchCode(prefix.c_str(), out);
        EXPECT_EQ(want, std::string(out)) << prefix;
        args.push_back("=" + prefix); // Python must see an empty prefix as an argument
        args.push_back(out);
    }
    for (const std::string& line : Python(kCheckCodes, args))
        EXPECT_EQ("ok", line);

    // Letters outside 0-9 and A-Z are skipped when the prefix is read as a number.
    char out[16];
    receiver->AssignBatchCode("Ba_1", out);
    EXPECT_EQ("B00201", std::string(out));
    receiver->AssignBatchCode("KEEPZZZZZZZ", out);
    EXPECT_EQ("KEEP00", std::string(out)) << "a sequence past seven digits wraps, so the code fits 12 bytes";
}

// A text that ends in half a double-byte character is read as the writer would write it: a
// symbol that is only such a half is empty at the first load already (and its new order
// dropped), not at the load after a save, and what a load gives saves and loads back the same.
TEST(BatchFileTexts, HalfCharactersAreReadAsTheyWouldBeWritten)
{
    TBatchFileRecord kept{};
    kept.Kind = 2;
    std::memcpy(kept.Text, "page\xB1", 5);
    std::memcpy(kept.Symbol, "2330\xB1", 5);
    TBatchFileRecord half = kept;
    half.Kind = 0;
    std::memset(half.Symbol, 0, sizeof half.Symbol);
    half.Symbol[0] = '\xB1';
    std::string bytes(reinterpret_cast<const char*>(&kept), sizeof kept);
    bytes.append(reinterpret_cast<const char*>(&half), sizeof half);
    auto load = [](std::string_view image, TList& list) {
        return AppendBatchEntries(image, list, [](records::TAG_BULKTICKETDATA& entry) {
            return entry.Kind != 0 || !entry.Ticket->Symbol.empty();
        });
    };
    TList first;
    EXPECT_EQ(load(bytes, first), 1);
    ASSERT_EQ(first.Count(), 1);
    const auto* entry = static_cast<const records::TAG_BULKTICKETDATA*>(first.Items(0));
    EXPECT_EQ(entry->Ticket->Symbol, "2330");
    EXPECT_STREQ(entry->Text, "page");
    const std::string image = EncodeBatchFile(first);
    TList second;
    EXPECT_EQ(load(image, second), 1);
    EXPECT_EQ(EncodeBatchFile(second), image);
    for (TList* list : {&first, &second})
        for (void* e : list->Items())
            FreeBatchEntry(static_cast<records::TAG_BULKTICKETDATA*>(e));
}

} // namespace

} // namespace batchfiles_test
