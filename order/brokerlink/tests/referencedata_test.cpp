// The order kernel's reference lists: the name-keyed string list, the sorted-list search at every
// length, symbol keys and the exchange-16 rule, the categories' type tables and refreshes, and the
// reference files (record files checked against Python's struct written from the layouts, INI
// files read back with configparser, damaged files discarded).
#include "order/brokerlink/referencedata.h"

#include "order/brokerlink/advstringlist.h"
#include "order/brokerlink/orderfiles.h"

#include "common/codecs/drovakstream.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include "platform/core/streams.h"

#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace referencedata_test {

namespace {

using namespace records;

using plat::test::RunPythonText;

using records::FieldString;

TSymbolKey Key(std::uint16_t exchange, std::uint16_t sub, const char* code)
{
    TSymbolKey k{exchange, sub, {}};
    // Copies at most one byte less than the field holds. The key starts out zeroed, so the code
    // always ends in a zero; a longer code is cut, not written past the field.
    std::memcpy(k.sno, code, std::min(std::strlen(code), sizeof k.sno - 1));
    return k;
}

TEST(AdvStringList, NameKeyedLinesStayInNameOrder)
{
    TAdvStringList list;
    EXPECT_TRUE(list.Sorted());
    list.SetLine("b", "b=2");
    // Lines are added out of order and must end up sorted by name. The list takes the name and the
    // whole line separately, and the caller has to make sure that the line begins with that name.
    list.SetLine("a", "a=1");
    list.SetLine("c b", "c b=3");
    list.SetLine("B", "B=22"); // names compare without case: the line of "b" is replaced
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(0), "a=1");
    EXPECT_EQ(list.Strings(1), "B=22");
    EXPECT_EQ(list.Strings(2), "c b=3");
    int index = -1;
    EXPECT_TRUE(list.Find("C B", index));
    EXPECT_EQ(index, 2);
    // For a name that is absent, the index is the place where it would be inserted: "bb" belongs
    // after "B" and before "c b", which is 2. The index alone therefore does not show whether the
    // name was found.
    EXPECT_FALSE(list.Find("bb", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOfName("a"), 0);
    EXPECT_EQ(list.IndexOfName("z"), -1);
    EXPECT_EQ(list.Values("c b"), "3"); // readers through TStrings
    // From here on "b" and "B" are different names, so the new line is added beside "B=22" and the
    // count rises to 4.
    list.SetCaseSensitive(true);
    list.SetLine("b", "b=4");
    EXPECT_EQ(list.Count(), 4);
}

TEST(ReferenceSearch, FindsEveryEntryAndItsPlaceAtEveryLength)
{
    // Runs every length from 0 to 64, because errors in a binary search tend to show only at
    // certain lengths or at the ends.
    for (int n = 0; n <= 64; ++n) {
        std::vector<int> values;
        for (int i = 0; i < n; ++i)
            values.push_back(2 * i + 2);
        // The values are the even numbers from 2 to 2n, so these keys hit every entry, every gap,
        // the place before the first and the places behind the last. For n = 2 the values are 2
        // and 4: key 3 must give place 1, key 5 place 2.
        for (int key = 0; key <= 2 * n + 3; ++key) {
            int insertAt = 0;
            // The callback tells how the entry at an index compares with the key: negative when
            // the entry comes first, positive when it comes later. Turning the sign round would
            // send the search the wrong way.
            const int found = TReferenceData::SortedSearch(
                n, [&](int i) { return values[i] < key ? -1
                                    : values[i] > key  ? 1
                                                       : 0; }, insertAt);
            const auto it = std::lower_bound(values.begin(), values.end(), key);
            const bool present = it != values.end() && *it == key;
            if (present) {
                EXPECT_EQ(found, it - values.begin()) << n << " " << key;
            } else {
                EXPECT_EQ(found, -1) << n << " " << key;
                // An empty list reports -1 as the place to insert, not 0. Callers that insert have
                // to treat this case themselves.
                EXPECT_EQ(insertAt, n == 0 ? -1 : it - values.begin()) << n << " " << key;
            }
        }
    }
}

class ReferenceLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory must exist before the object is made, which gets its path and reads the
        // trade groups during construction.
        std::filesystem::create_directories(root_.Path() + "Order/Symbols");
        data_ = std::make_unique<TReferenceData>(root_.Path() + "Order/Symbols");
    }

    SymbolRecord* Symbol(int exchange, int sub, const char* code)
    {
        // The last argument is the trade date. A new symbol takes it as its price date.
        return data_->FindOrCreateSymbol(exchange, sub, code, 20230101);
    }

    TFieldRefData* FieldRef(int id, const char* type, const char* code)
    {
        // Zeroing the record leaves the fields not set below empty. The -1 says that the reference
        // points to no other field.
        TFieldRefData v{};
        v.FieldId = id;
        v.LinkedFieldId = -1;
        // The record holds plain char pointers, so the constness has to be cast away. The tests
        // pass string literals, which stay valid for the whole run.
        v.ProductType = const_cast<char*>(type);
        v.Code = const_cast<char*>(code);
        v.Name = const_cast<char*>(code);
        v.Enabled = 1;
        return data_->StoreFieldRef(v);
    }

    TExchCateData* Category(int id, int sub, const char* type, const char* orders, const char* trusts,
                            std::uint8_t enabled = 1)
    {
        TExchCateData v{};
        v.CategoryId = id;
        v.SubCategoryId = sub;
        v.Exchange = 2;
        v.SubExchange = -1;
        v.CommodityCode = const_cast<char*>("");
        v.ProductType = const_cast<char*>(type);
        v.OrderTypeText = const_cast<char*>(orders);
        v.TrustTypeText = const_cast<char*>(trusts);
        v.Enabled = enabled;
        // Marks the row as part of the current refresh. FinishCategoryRefresh disables the
        // categories that were not stored again since the last one.
        v.Received = 1;
        return data_->StoreCategory(v);
    }

    static std::vector<std::string> Codes(const TRecordList* list, bool trust, bool enabledOnly = true)
    {
        // The list items are untyped pointers, so the trust flag has to match the kind of list
        // that is passed; nothing checks it. With enabledOnly false the entries a refresh has
        // disabled are returned too.
        std::vector<std::string> codes;
        for (std::int32_t i = 0; i < RecordListCount(list); ++i) {
            if (trust) {
                const auto* t = static_cast<const TTrustTypeData*>(list->Items[i]);
                if (!enabledOnly || t->Enabled)
                    codes.emplace_back(RecordTextOf(t->Code));
            } else {
                const auto* t = static_cast<const TOrderTypeData*>(list->Items[i]);
                if (!enabledOnly || t->Enabled)
                    codes.emplace_back(RecordTextOf(t->Code));
            }
        }
        return codes;
    }

    // Declared before the data so that it is destroyed after it: members go in reverse order, and
    // the directory outlives the object that works in it.
    plat::test::TempAppRoot root_;
    std::unique_ptr<TReferenceData> data_;
};

TEST_F(ReferenceLists, SymbolKeysAnySubExchangeAndTheExchange16Rule)
{
    SymbolRecord* a = Symbol(16, 5, "1234");
    SymbolRecord* b = Symbol(1, 0, "2330");
    SymbolRecord* c = Symbol(1, 4, "2330A");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(data_->FindOrderSymbol(Key(16, 0, "21234")), a); // any sub-exchange, the '2' dropped
    // The symbol was stored with sub-exchange 5 and is asked for with 9. Exchange 16 pays no
    // attention to the sub-exchange.
    EXPECT_EQ(data_->FindOrderSymbol(Key(16, 9, "1234")), a);
    // 0xFFFF in a key matches whatever sub-exchange the symbol has. A definite one has to agree,
    // so the same code with 3 finds nothing.
    EXPECT_EQ(data_->FindOrderSymbol(Key(1, 0xFFFF, "2330")), b);
    EXPECT_EQ(data_->FindOrderSymbol(Key(1, 3, "2330")), nullptr);
    EXPECT_EQ(data_->FindOrderSymbol(Key(31, 0, "2330")), nullptr);
    EXPECT_EQ(data_->FindOrderSymbol(Key(2, 0, "2330")), nullptr); // an empty list

    // A symbol known with no sub-exchange takes the one a message names, and keeps its place.
    SymbolRecord* d = Symbol(2, -1, "TXFA4");
    // The -1 of the call is stored in an unsigned 16-bit field and reads back as 0xFFFF, the value
    // for no sub-exchange.
    EXPECT_EQ(d->Key.sexc, 0xFFFF);
    Symbol(2, -1, "TXFB4");
    // The same record comes back with its key changed in place. The list is searched by key, so
    // the change must not break its order; the two look-ups that follow would miss their symbols
    // if it did.
    EXPECT_EQ(Symbol(2, 3, "TXFA4"), d);
    EXPECT_EQ(d->Key.sexc, 3);
    EXPECT_EQ(data_->FindSymbol(Key(2, 3, "TXFA4")), d);
    EXPECT_EQ(data_->FindSymbol(Key(2, 0xFFFF, "TXFB4"))->Key.sexc, 0xFFFF);

    // A new symbol: the code as its name, the trade date, the units of its market.
    EXPECT_EQ(FieldString(b->Name), "2330");
    EXPECT_EQ(b->PriceDate, 20230101);
    // Exchange 1 trades in lots of 1000 with separate words for lot and share, while the symbol of
    // exchange 2 counts single contracts.
    EXPECT_EQ(b->TradeUnit, 1000);
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(b->LotUnitText)), "張");
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(b->ShareUnitText)), "股");
    EXPECT_EQ(d->TradeUnit, 1);
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(d->ShareUnitText)), "口");

    // Exchanges outside 0 to 30 and empty codes make nothing.
    EXPECT_EQ(Symbol(31, 0, "X"), nullptr);
    EXPECT_EQ(Symbol(-1, 0, "X"), nullptr);
    EXPECT_EQ(Symbol(3, 0, ""), nullptr);
    // The visitor must not be called at all for an exchange out of range, which is why it fails
    // the test if it runs.
    EXPECT_FALSE(data_->ListSymbols(31, [](SymbolRecord*) { ADD_FAILURE(); }));
}

TEST_F(ReferenceLists, SymbolSearchMatchesALinearScanAtEveryLength)
{
    std::vector<std::string> codes;
    for (int n = 1; n <= 64; ++n) {
        // Codes arrive out of order; the list keeps them sorted.
        const std::string code = "C" + std::to_string((n * 37) % 101);
        Symbol(7, n % 3, code.c_str());
        codes.push_back(code);
        const std::vector<SymbolRecord*> list = data_->Symbols(7);
        // Checked after each insertion, not just at the end. A misplaced entry would make the
        // binary search miss symbols that are in the list.
        ASSERT_TRUE(std::is_sorted(list.begin(), list.end(), [](const SymbolRecord* x, const SymbolRecord* y) {
            return TReferenceData::CompareSymbolKey(x->Key, y->Key, false) < 0;
        }));
        for (const SymbolRecord* s : list) {
            EXPECT_EQ(data_->FindSymbol(s->Key), s);
            // The search without a sub-exchange must arrive at the same record. That works here
            // because no code occurs twice, whatever sub-exchanges are mixed in.
            EXPECT_EQ(data_->FindSymbol(Key(7, 0xFFFF, s->Key.sno)), s);
        }
        // This code sorts after all the others, so the search runs to the end of the list and has
        // to stop there.
        EXPECT_EQ(data_->FindSymbol(Key(7, 0xFFFF, "C999")), nullptr);
    }
}

TEST_F(ReferenceLists, TypeTablesFollowTheFieldReferences)
{
    // A reference with an empty product type serves every category, one with a type only the
    // categories of that type. Id 11 holds the order types and id 101 the trust types.
    FieldRef(11, "", "LMT");
    FieldRef(11, "OPT", "MKT");
    FieldRef(101, "", "ROD");
    FieldRef(101, "", "SLO");
    FieldRef(101, "FUT", "IOC");
    // Types are divided by bars, and a colon adds details to one of them: a display name for LMT,
    // an option for ROD.
    TExchCateData* top = Category(1, -1, "OPT", "LMT:限價|MKT|XXX", "ROD:mkt=N|SLO|IOC");
    TExchCateData* sub = Category(1, 0, "OPT", "", "");
    TExchCateData* bare = Category(2, -1, "FUT", "", "");
    data_->FinishCategoryRefresh("20230101000000");

    EXPECT_EQ(Codes(top->OrderTypes, false), (std::vector<std::string>{"LMT", "MKT"})); // XXX has no reference
    // A sub-category without texts of its own takes the tables of its top level, which is category
    // 1 with sub-category -1. Category 2 is a top level itself and has nothing to inherit, so its
    // table stays empty.
    EXPECT_EQ(Codes(sub->OrderTypes, false), (std::vector<std::string>{"LMT", "MKT"})); // inherited
    EXPECT_EQ(Codes(top->TrustTypes, true), (std::vector<std::string>{"ROD", "SLO"})); // IOC is FUT's only
    EXPECT_EQ(Codes(bare->OrderTypes, false), std::vector<std::string>{});
    const auto* rod = static_cast<const TTrustTypeData*>(top->TrustTypes->Items[0]);
    const auto* slo = static_cast<const TTrustTypeData*>(top->TrustTypes->Items[1]);
    // The text sets only mkt=N for ROD. The other flags of ROD and those of SLO are filled in by
    // code: SLO gets "Y" for StcFlag and an empty MktFlag, where ROD has "N" for both.
    EXPECT_STREQ(rod->MktFlag, "N");
    EXPECT_STREQ(rod->StcFlag, "N");
    EXPECT_STREQ(rod->StpFlag, "N");
    EXPECT_STREQ(rod->LmtFlag, "Y");
    EXPECT_STREQ(slo->StcFlag, "Y");
    EXPECT_STREQ(slo->MktFlag, "");

    // A refresh that no longer names an entry disables it; an absent category keeps its serial.
    Category(1, -1, "OPT", "LMT", "ROD");
    data_->FinishCategoryRefresh("20230202000000");
    EXPECT_EQ(Codes(top->OrderTypes, false), std::vector<std::string>{"LMT"});
    // The dropped type remains in the table with its enabled mark cleared, so pointers to it stay
    // valid. Readers have to look at the mark and not only at the list.
    EXPECT_EQ(Codes(top->OrderTypes, false, false), (std::vector<std::string>{"LMT", "MKT"}));
    EXPECT_EQ(sub->Enabled, 0);
    // The absent category keeps the stamp of the refresh that last named it, so the stamp tells
    // how old its contents are.
    EXPECT_STREQ(sub->Serial, "20230101000000");
    EXPECT_STREQ(top->Serial, "20230202000000");
    EXPECT_EQ(data_->Categories().size(), 3u);
}

TEST_F(ReferenceLists, FieldReferenceFileSectionsAndCategoryFile)
{
    // Only sections with an id, a product type and a code are taken. "[101:ROD]" has two parts, -1
    // is no valid id and "abc" no number, which leaves two of the five.
    const std::string path = root_.Write("Order/Symbols/FieldRef.ini",
                                         "[101:OPT:ROD]\nname=當日有效\nseq=2\n"
                                         "[101:ROD]\nname=skipped\n"
                                         "[011::ROD]\nsubtag=101\n"
                                         "[-1::X]\n[abc::Y]\n");
    EXPECT_EQ(data_->LoadFieldRefs(path), 2);
    const std::vector<TFieldRefData*> refs = data_->FieldRefs();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]->FieldId, 101);
    EXPECT_STREQ(refs[0]->ProductType, "OPT");
    EXPECT_STREQ(refs[0]->Code, "ROD");
    EXPECT_EQ(plat::Cp950ToUtf8(refs[0]->Name), "當日有效");
    // The entries keep the order of the file, 101 before 11; loading does not sort them by id.
    EXPECT_EQ(refs[1]->FieldId, 11);
    EXPECT_STREQ(refs[1]->ProductType, "");
    // The subtag line links this reference to another field id. Without it the value would be -1.
    EXPECT_EQ(refs[1]->LinkedFieldId, 101);

    const std::string cate = root_.Write("Order/Symbols/ExchCate.ini",
                                         "[001:-01]\nmexc=2\nsexc=65535\nname=期貨\n"
                                         "otype=ROD\nfordt=ROD\n"
                                         "[002:000]\nmexc=31\n[x:y]\nmexc=2\n");
    // Exchange 31 is above the highest allowed number, 30, and "x:y" holds no numbers, so one
    // section of three is loaded.
    EXPECT_EQ(data_->LoadCategories(cate, "20230101000000"), 1);
    data_->SaveCategories(cate, "20230101000000");
    data_->SaveFieldRefs(path);
    const plat::test::PythonIni categories(cate);
    // Saving replaces what the file held: the two refused sections are gone, and a later load does
    // not meet them again.
    EXPECT_EQ(categories.Sections(), (std::vector<std::string>{"001:-01"}));
    EXPECT_EQ(categories.Value("001:-01", "sexc"), "65535");
    EXPECT_EQ(categories.Value("001:-01", "name"), "期貨");
    const plat::test::PythonIni fieldRefs(path);
    EXPECT_EQ(fieldRefs.Sections(), (std::vector<std::string>{"101:OPT:ROD", "011::ROD"}));
    EXPECT_EQ(fieldRefs.Value("101:OPT:ROD", "name"), "當日有效");
}

// The layouts of the record files, as Python's struct reads them.
const char* const kPythonLayouts = "import struct\n"
                                   "SYM = '<HH20siiii40s14sh7d32s4s8s4x8s10s10s20sBBBc12x'\n"
                                   "PRD = '<HH20s20shBBB3xiii20s20sii'\n"
                                   "MEM = '<hh20sd'\n"
                                   "RSK = '<i20s' + '101s' * 9 + '3x'\n"
                                   "TGM = '<hh20s'\n"
                                   "assert struct.calcsize(SYM) == 264 and struct.calcsize(PRD) == 112\n"
                                   "assert struct.calcsize(MEM) == 32 and struct.calcsize(RSK) == 936\n"
                                   "assert struct.calcsize(TGM) == 24\n"
                                   "def z(b): return b.split(b'\\0')[0].decode('cp950')\n";

TEST_F(ReferenceLists, SymbolFilesAgainstPythonStruct)
{
    const std::string file = root_.Path() + "Order/Symbols/Exchange05.dat";
    // Written by Python: a current symbol, one dated before the serial's date, one past its last
    // trading date; a trailing partial record is ignored.
    const std::string made = RunPythonText(
        "",
        std::string(kPythonLayouts) +
            "def sym(code, date, last, name):\n"
            "    return struct.pack(SYM, 5, 0xFFFF, code, date, last, 7, 1, name.encode('cp950'), b'TXF', 3,\n"
            "        0.0, 110.5, 90.5, 100.25, 0.0, 0.0, 0.0, b'202312', b'F', b'NTD', b'', '口'.encode('cp950'),\n"
            "        '口'.encode('cp950'), b'SRV' + code, 1, 0, 1, b'0')\n"
            "data = sym(b'TXFL3', 20231201, 20231220, '臺指期') + sym(b'TXFK3', 20231101, 0, 'old')\n"
            "data += sym(b'TXFJ3', 20231215, 20231210, 'expired') + b'\\x01\\x02'\n"
            "open('" +
            file +
            "', 'wb').write(data)\n"
            "print('ok')\n");
    ASSERT_EQ(made, "ok\n");
    // The last argument is the day of the stamp. TXFK3 of 20231101 is older than 20231115 and
    // dropped. TXFJ3 is recent enough, but its last trading date 20231210 lies before its own date
    // 20231215. TXFL3 passes both rules.
    ASSERT_EQ(data_->LoadSymbolFile(5, file, 20231115), TReferenceData::TFileResult::Loaded);
    const std::vector<SymbolRecord*> symbols = data_->Symbols(5);
    ASSERT_EQ(symbols.size(), 1u);
    const SymbolRecord* s = symbols[0];
    EXPECT_EQ(FieldString(s->Key.sno), "TXFL3");
    EXPECT_EQ(s->Key.sexc, 0xFFFF);
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(s->Name)), "臺指期");
    EXPECT_EQ(s->TickTableId, 7);
    EXPECT_DOUBLE_EQ(s->LimitUp, 110.5);
    EXPECT_DOUBLE_EQ(s->ReferencePrice, 100.25);
    EXPECT_EQ(FieldString(s->ContractMonth), "202312");
    EXPECT_EQ(FieldString(s->ServerCode), "SRVTXFL3");
    EXPECT_EQ(s->Disposition, 1);
    EXPECT_EQ(s->AbnormalRecommended, 1);
    EXPECT_EQ(s->StatusChar, '0');
    // Loading leaves the links to other records empty. They are set in a separate step once the
    // products and tick sizes are there.
    EXPECT_EQ(s->ProductInfo, nullptr);
    EXPECT_EQ(s->TickBeat, nullptr);

    // Our own file, read by Python.
    SymbolRecord* added = Symbol(5, 2, "MXFL3");
    added->LastPrice = 17000.5;
    // A negative number checks that the field is written as a signed 16-bit value; read as
    // unsigned it would show 65533.
    added->Number94 = -3;
    ASSERT_TRUE(data_->SaveSymbolFile(5, file));
    const std::string read =
        RunPythonText("",
                      std::string(kPythonLayouts) + "data = open('" + file +
                          "', 'rb').read()\n"
                          "print(len(data))\n"
                          "for i in range(0, len(data), 264):\n"
                          "    f = struct.unpack(SYM, data[i:i + 264])\n"
                          "    print(f[0], f[1], z(f[2]), f[3], z(f[7]), f[9], f[10], z(f[21]), z(f[22]), f[27])\n");
    // The file holds two records of 264 bytes, 528 in all, so the dropped symbols have not come
    // back. They are sorted by code, MXFL3 first. The new symbol never received a status and shows
    // a zero byte, the loaded one keeps its '0'.
    EXPECT_EQ(read,
              "528\n5 2 MXFL3 20230101 MXFL3 -3 17000.5 口 口 b'\\x00'\n"
              "5 65535 TXFL3 20231201 臺指期 3 0.0 口 口 b'0'\n");
}

TEST_F(ReferenceLists, DamagedRecordFilesLoadNothing)
{
    const std::string dir = root_.Path() + "Order/Symbols/";
    // Every bad record is otherwise filled with zeros, so a single deliberate mistake is what
    // makes each file damaged.
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string wrongExchange(264, '\0');
    wrongExchange[0] = 6; // a symbol of exchange 6 in the file of exchange 5
    wrongExchange[4] = 'A';
    std::string valid(264, '\0');
    valid[0] = 5;
    valid[4] = 'A';
    std::string unterminated(264, '\0');
    unterminated[0] = 5;
    std::memset(unterminated.data() + 4, 'A', 20); // a code without its end
    std::string badCount(112, '\0');
    badCount[0] = 2;
    badCount[52] = 1; // variant
    badCount[60] = 1; // table date
    // The member count is the last field of the 112-byte head. The file ends right after it, so a
    // loader that trusted the count would read beyond the data.
    badCount[108] = 3; // three members announced, none there
    std::string badHint(936, '\0');
    badHint[0] = 1;
    std::memcpy(badHint.data() + 4, "2330", 4);
    // The title starts at byte 24, after the 4-byte exchange and the 20-byte code, and is 101
    // bytes long.
    std::memset(badHint.data() + 24, 'x', 101); // a title without its end
    root_.Write("Order/Symbols/Exchange05.dat", wrongExchange);
    EXPECT_EQ(data_->LoadSymbolFile(5, dir + "Exchange05.dat", 0), TReferenceData::TFileResult::Damaged);
    // The first record is good and the second is not. Nothing may be kept, as a half-loaded list
    // would look complete and the symbols behind the damage would not be asked for again.
    root_.Write("Order/Symbols/Exchange05.dat", valid + unterminated);
    EXPECT_EQ(data_->LoadSymbolFile(5, dir + "Exchange05.dat", 0), TReferenceData::TFileResult::Damaged);
    EXPECT_EQ(data_->SymbolCount(5), 0u);
    root_.Write("Order/Symbols/Relation.dat", badCount);
    EXPECT_EQ(data_->LoadRelation(dir + "Relation.dat"), TReferenceData::TFileResult::Damaged);
    EXPECT_TRUE(data_->Products().empty());
    root_.Write("Order/Symbols/RskCtrl.dat", badHint);
    EXPECT_EQ(data_->LoadRiskHints(dir + "RskCtrl.dat"), TReferenceData::TFileResult::Damaged);
    EXPECT_TRUE(data_->RiskHints().empty());
    EXPECT_EQ(data_->LoadSymbolFile(5, dir + "Exchange07.dat", 0), TReferenceData::TFileResult::Missing);
    // The file exists, but the exchange number is out of range. That is answered like a missing
    // file, not like a damaged one.
    EXPECT_EQ(data_->LoadSymbolFile(31, dir + "Exchange05.dat", 0), TReferenceData::TFileResult::Missing);
}

TEST_F(ReferenceLists, ProductAndRiskFilesAgainstPythonStruct)
{
    const std::string dir = root_.Path() + "Order/Symbols/";
    // The refused product is placed between two good ones and has a member of its own. The loader
    // has to step over those 32 bytes as well, or it would read MXF from the wrong place.
    const std::string made = RunPythonText(
        "",
        std::string(kPythonLayouts) +
            "def prd(code, variant, date, seq, members):\n"
            "    head = struct.pack(PRD, 2, 0xFFFF, code, '臺指'.encode('cp950'), 0, 2, 1, 0, variant, 9, date,\n"
            "        b'', b'NTD', seq, len(members))\n"
            "    return head + b''.join(struct.pack(MEM, 2, -1, m, 1.5) for m in members)\n"
            "data = prd(b'TXF', 1, 20231101, 2, [b'TXFL3', b'TXFA4']) + prd(b'BAD', 0, 20231101, 1, [b'X1'])\n"
            "data += prd(b'MXF', 1, 20231101, 1, [])\n"
            "open('" +
            dir +
            "Relation.dat', 'wb').write(data)\n"
            "hint = struct.pack(RSK, 1, b'2330', '注意'.encode('cp950'), b'c1', b'', b'', b'm1', b's1', b'', b'', "
            "b's3')\n"
            "open('" +
            dir +
            "RskCtrl.dat', 'wb').write(hint)\n"
            "print('ok')\n");
    ASSERT_EQ(made, "ok\n");
    ASSERT_EQ(data_->LoadRelation(dir + "Relation.dat"), TReferenceData::TFileResult::Loaded);
    std::vector<ProductRecord*> products = data_->Products();
    ASSERT_EQ(products.size(), 2u); // the product of variant 0 is dropped with its members
    // Loading keeps the order of the file, so TXF with sequence 2 comes first until SortProducts
    // moves MXF with sequence 1 to the front.
    EXPECT_EQ(FieldString(products[0]->Key.sno), "TXF");
    EXPECT_EQ(RecordListCount(products[0]->Members), 2);
    EXPECT_EQ(products[0]->Number56, 9);
    data_->SortProducts();
    EXPECT_EQ(FieldString(data_->Products()[0]->Key.sno), "MXF");
    // The code "-" yields the first product in the list, which is MXF after sorting, so the answer
    // depends on the order.
    EXPECT_EQ(data_->FindProduct(2, 0xFFFF, "-"), data_->Products()[0]);
    // A definite sub-exchange does not find a product stored with 0xFFFF.
    EXPECT_EQ(data_->FindProduct(2, 5, "TXF"), nullptr);

    // Products point their symbols at themselves by commodity code.
    SymbolRecord* s = Symbol(2, -1, "TXFL3");
    // The link is made by commodity code, so the symbol has to carry it before LinkProducts runs.
    std::strcpy(s->CommodityCode, "TXF");
    data_->LinkProducts(-1);
    EXPECT_EQ(s->ProductInfo, data_->FindProduct(2, 0xFFFF, "TXF"));

    ASSERT_EQ(data_->LoadRiskHints(dir + "RskCtrl.dat"), TReferenceData::TFileResult::Loaded);
    const RiskHintRecord* hint = data_->FindRiskHint(1, "2330");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(hint->Title)), "注意");
    EXPECT_EQ(FieldString(hint->MarginHint1), "m1");
    EXPECT_EQ(FieldString(hint->ShortHint3), "s3");

    ASSERT_TRUE(data_->SaveRelation(dir + "Relation.dat"));
    // The file has no fixed step: each head is followed by as many 32-byte members as its last
    // field says. The reading side moves on by 32 times that count to reach the next head.
    const std::string read = RunPythonText(
        "",
        std::string(kPythonLayouts) + "data = open('" + dir +
            "Relation.dat', 'rb').read()\n"
            "i = 0\n"
            "while i < len(data):\n"
            "    f = struct.unpack(PRD, data[i:i + 112]); i += 112\n"
            "    ms = [struct.unpack(MEM, data[i + 32 * k:i + 32 * k + 32]) for k in range(f[-1])]; i += 32 * f[-1]\n"
            "    print(z(f[2]), z(f[3]), f[8], f[10], f[-2], [z(m[2]) for m in ms])\n");
    // The products come out in their sorted order, and the one of variant 0 is gone for good.
    EXPECT_EQ(read, "MXF 臺指 1 20231101 1 []\nTXF 臺指 1 20231101 2 ['TXFL3', 'TXFA4']\n");
}

TEST_F(ReferenceLists, TradeGroupsAndTheirMemberFiles)
{
    TTradeItemData* item = data_->FindOrCreateTradeItem(12, 3);
    data_->SetTradeItemName(item, plat::Utf8ToCp950("電子"));
    data_->AddTradeItemMember(item, TradeGroupMember{1, -1, "2330"});
    data_->AddTradeItemMember(item, TradeGroupMember{1, -1, "2317"});
    data_->SetTradeItemClass(item, "S");
    // An item with a name and a class but no members. No member data is written for it, so it
    // cannot be listed when the groups are read back.
    TTradeItemData* empty = data_->FindOrCreateTradeItem(12, 4);
    data_->SetTradeItemName(empty, "none");
    data_->SetTradeItemClass(empty, "S");
    data_->SetTradeGroupStamp("20230101000000");
    data_->SaveTradeGroup();
    EXPECT_FALSE(root_.Read("Order/Symbols/TradeGroup_012_003.dat").empty());
    EXPECT_TRUE(root_.Read("Order/Symbols/TradeGroup_012_004.dat").empty());
    const std::string read =
        RunPythonText("",
                      std::string(kPythonLayouts) + "data = open('" + root_.Path() +
                          "Order/Symbols/TradeGroup_012_003.dat', 'rb').read()\n"
                          "print([(m[0], m[1], z(m[2])) for m in struct.iter_unpack(TGM, data)])\n");
    EXPECT_EQ(read, "[(1, -1, '2330'), (1, -1, '2317')]\n");
    const plat::test::PythonIni groups(root_.Path() + "Order/Symbols/TradeGroup.ini");
    // The group number is the section and the item number the key, both padded to three digits.
    // The value is the class, a comma and the name.
    EXPECT_EQ(groups.Value("Common", "UpdateTime") + " " + groups.Value("012", "003"), "20230101000000 S,電子");

    // Read back at construction: the item without members is not listed.
    TReferenceData again(root_.Path() + "Order/Symbols");
    ASSERT_EQ(again.TradeItems().size(), 1u);
    const TTradeItemData* loaded = again.FindTradeItem(12, 3);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(plat::Cp950ToUtf8(RecordTextOf(loaded->Name)), "電子");
    EXPECT_EQ(RecordListCount(loaded->Members), 2);
    EXPECT_EQ(again.TradeGroupStamp(), "20230101000000");
}

TEST_F(ReferenceLists, BrokersAndBranches)
{
    data_->SetBrokerLine("001.000.2330", "9A95", "9A95=name,t1,t2,1,Y");
    data_->SetBrokerLine("001.000.2330", "9B00", "9B00=other,t1,t2,0,N");
    // The broker code identifies the line, so the second line for 9A95 replaces the first and the
    // count stays at 2.
    data_->SetBrokerLine("001.000.2330", "9A95", "9A95=renamed,t1,t2,1,Y");
    TAdvStringList* lines = data_->FindBrokers("001.000.2330");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Values("9A95"), "renamed,t1,t2,1,Y");
    EXPECT_EQ(data_->FindBrokers("001.000.2317"), nullptr);
    const std::string path = root_.Path() + "Order/Symbols/BrokerRecmd.ini";
    data_->SaveBrokers(path);
    EXPECT_EQ(root_.Read("Order/Symbols/BrokerRecmd.ini").find("9B00"), std::string::npos); // "N": not saved
    TReferenceData again(root_.Path() + "Order/Symbols");
    again.LoadBrokers(path);
    ASSERT_NE(again.FindBrokers("001.000.2330"), nullptr);
    // Of the two lines only the one ending in "Y" was written, so a reload forgets the disabled
    // broker.
    EXPECT_EQ(again.FindBrokers("001.000.2330")->Count(), 1);

    BranchRecord b{};
    std::strcpy(b.BrokerName, "KVT");
    b.AccountType = 'S';
    std::strcpy(b.BranchCode, "9A95");
    std::strcpy(b.BranchName, "North");
    b.Valid = '1';
    b.Number = 7;
    data_->StoreBranch(b);
    // The row sent again with other values replaces it in the table; a reader still holding the
    // row it read sees that row unchanged.
    const BranchRecord* held = data_->Branches()[0];
    b.AccountType = 'F';
    data_->StoreBranch(b);
    EXPECT_EQ(held->AccountType, 'S');
    ASSERT_EQ(data_->Branches().size(), 1u);
    EXPECT_EQ(data_->Branches()[0]->AccountType, 'F');
    b.AccountType = 'S';
    data_->StoreBranch(b);
    std::strcpy(b.BranchCode, "9A00");
    std::strcpy(b.BranchName, "South");
    b.Number = 3;
    data_->StoreBranch(b);
    // Only the code and the valid mark change, so this row shares the name South with the one
    // before. It must neither replace that row nor reach the file, because it is marked '0'.
    std::strcpy(b.BranchCode, "9Z00");
    b.Valid = '0';
    data_->StoreBranch(b);
    // The file already holds another broker's section. Saving KVT must leave it in place, since
    // one file serves several brokers.
    const std::string table = root_.Write("Order/Config/BranchTable.ini", "[OTHER]\nDateTime=1\n");
    data_->SaveBranchTable(table, "KVT", "20230101000000");
    const std::string ini = root_.Read("Order/Config/BranchTable.ini");
    EXPECT_NE(ini.find("[OTHER]"), std::string::npos);
    // Rows are written by number, South with 3 before North with 7, although North was stored
    // first.
    EXPECT_LT(ini.find("South=S,9A00,3,"), ini.find("North=S,9A95,7,"));
    EXPECT_EQ(ini.find("9Z00"), std::string::npos);
    std::string serial;
    data_->LoadBranchTable(table, "KVT", serial);
    EXPECT_EQ(serial, "20230101000000");
    ASSERT_EQ(data_->Branches().size(), 2u);
    EXPECT_EQ(FieldString(data_->Branches()[0]->BranchCode), "9A00");

    // The first layout names a branch by its code.
    root_.Write("Order/Config/Old.ini", "[KVT]\n9A95=S,North,7\n");
    data_->LoadBranchTable(root_.Path() + "Order/Config/Old.ini", "KVT", serial);
    EXPECT_EQ(serial, "0");
    ASSERT_EQ(data_->Branches().size(), 1u);
    EXPECT_EQ(FieldString(data_->Branches()[0]->BranchName), "North");
}

TEST(OrderFiles, CertificatePasswordsAreStoredProtected)
{
    plat::test::TempAppRoot root;
    const std::string path = root.Path() + "Order/Config/CertFileInfo.dat";
    // Returns the raw bytes of one named stream in the container, bypassing the loader, so that
    // the checks see what is really stored.
    auto streamOf = [&path](const char* name) {
        TDrovakStream container;
        container.LoadFromFile(path);
        TMemoryStream stream;
        container.GetStream(name, &stream);
        return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    };
    // An older file holds the password in the clear: read as it stands, protected when saved.
    CertFileRecord entry{};
    std::strcpy(entry.BranchCode, "9A95");
    std::strcpy(entry.AccountNo, "1234567");
    entry.AccountType = 'S';
    std::strcpy(entry.CertFile, "/home/u/cert.pfx");
    std::strcpy(entry.CertPassword, "secret-pass");
    {
        TDrovakStream container;
        TMemoryStream records;
        records.Write(&entry, sizeof entry);
        // Writing leaves the position at the end of the stream. It is set back to the start before
        // the stream is handed to the container.
        records.Seek(0, 0);
        container.AddStream(CertFileStream, &records);
        container.SaveToFile(path);
    }
    std::vector<CertFileRecord> loaded;
    std::string problem;
    ASSERT_TRUE(LoadCertFileInfo(path, loaded, problem));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_STREQ(loaded[0].CertPassword, "secret-pass");

    ASSERT_TRUE(SaveCertFileInfo(path, loaded));
    const std::string records = streamOf(CertFileStream);
    ASSERT_EQ(records.size(), sizeof(CertFileRecord));
    EXPECT_EQ(records.find("secret-pass"), std::string::npos);
    // The password field fills bytes 288 to 319 of the record and must be all zeros there. The
    // protected form goes into a stream of its own, and the loader puts the two together again.
    EXPECT_EQ(records.substr(288, 32), std::string(32, '\0'));
    EXPECT_EQ(streamOf(CertSecretStream).rfind("ENC1:", 0), 0u);
    ASSERT_TRUE(LoadCertFileInfo(path, loaded, problem));
    EXPECT_STREQ(loaded[0].CertPassword, "secret-pass");
    EXPECT_STREQ(loaded[0].CertFile, "/home/u/cert.pfx");

    // The list still holds the entry loaded before. A failed load has to empty it and give a
    // reason, so that old certificates are not taken for the contents of the file.
    root.Write("Order/Config/CertFileInfo.dat", "not a container");
    EXPECT_FALSE(LoadCertFileInfo(path, loaded, problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(loaded.empty());
    // Saving an empty list leaves nothing to read in the file, and the unreadable contents are
    // gone as well.
    ASSERT_TRUE(SaveCertFileInfo(path, {}));
    EXPECT_EQ(root.Read("Order/Config/CertFileInfo.dat"), "");
}

} // namespace

} // namespace referencedata_test
