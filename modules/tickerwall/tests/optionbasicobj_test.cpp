// The option price-model board's content objects end to end: the real PriceLink logged in to the
// loopback test quote server, which sends option symbols and their relations as the wire carries
// them. Only relations of kinds 1 and 2 are underlyings; the strikes list in order of their whole
// part; the months of a strike put weekly series first, each group by remaining days; a strike
// with a fraction never matches; a reselection reloads nothing; and the notices map to the board.
#include "modules/tickerwall/shared/optionbasicobj.h"
#include "common/quotes/symbol.h"
#include "platform/core/namedlock.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace optionbasicobj_test {

using plat::test::PumpUntil;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

const std::string g_linkAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

std::vector<std::pair<int, int>> g_notices;
void RecordNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_notices.emplace_back(kind, type);
}

// CodeFinder counted on its way to PriceLink's own.
decltype(pricelink::CodeFinder) g_realCodeFinder = nullptr;
int g_codeFinderCalls = 0;
BYTE CountedCodeFinder(TItemCallback callback, std::int32_t market, void* data)
{
    ++g_codeFinderCalls;
    return g_realCodeFinder(callback, market, data);
}

void CollectName(tagQBDefineStruct* define, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(std::to_string(define->Number) + ":" +
                                                            plat::Cp950ToUtf8(define->Name));
}

void CollectText(const std::string& text, records::TQuoteSymbolRecord*, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(text);
}

void CollectCode(records::TQuoteSymbolRecord* option, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(option->Key.sno);
}

struct OptionLinkFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    QuoteServer server;

    void SetUp() override
    {
        g_notices.clear();
        ASSERT_FALSE(g_linkAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        QuoteLoginScript script;
        script.exchanges = {12};
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_linkAppRoot, server));

        // Options of TXO in store order: the next month, a weekly series, the current month;
        // MXO holds a strike with a fraction; TEO's relation is of another kind.
        const char* const symbols[] = {
            "cnt=1,exc=12,sexc=0,sno=TXO10000D,flag=1,comn=TXO,eprc=10000,poc=C,setm=202604,ldate=20260418,",
            "cnt=1,exc=12,sexc=0,sno=TXO9800D,flag=1,comn=TXO,eprc=9800,poc=C,setm=202604,ldate=20260418,",
            "cnt=1,exc=12,sexc=0,sno=TXO9800W,flag=1,comn=TXO,eprc=9800,poc=C,setm=202603W2,ldate=20260312,",
            "cnt=1,exc=12,sexc=0,sno=TXO9900A,flag=1,comn=TXO,eprc=9900,poc=C,setm=202603,ldate=20260319,",
            "cnt=1,exc=12,sexc=0,sno=TXO9800A,flag=1,comn=TXO,eprc=9800,poc=C,setm=202603,ldate=20260319,",
            "cnt=1,exc=12,sexc=0,sno=TXO9800P,flag=1,comn=TXO,eprc=9800,poc=P,setm=202603,ldate=20260319,",
            "cnt=1,exc=12,sexc=0,sno=MXO47.5C,flag=1,comn=MXO,eprc=47.5,poc=C,setm=202603,ldate=20260319,",
            "cnt=1,exc=12,sexc=0,sno=MXO50C,flag=1,comn=MXO,eprc=50,poc=C,setm=202603,ldate=20260319,",
            "cnt=1,exc=12,sexc=0,sno=TEO100C,flag=1,comn=TEO,eprc=100,poc=C,setm=202603,ldate=20260319,",
        };
        std::string frames;
        for (const char* text : symbols)
            frames += QuoteServer::TextFrame(12, "0", 9, 16, text);
        frames += QuoteServer::TextFrame(12, "0", 9, 16, "cnt=-1,exc=12,xtime=20260310080000,");
        // exchange, sub-exchange, code, name, kind bytes, kind, date, members, kind byte, count
        frames += QuoteServer::TextFrame(12, "0", 9, 8, "12,0,TXO,TXO,0,0,1,20260310,,3,1,seq=1");
        frames += QuoteServer::TextFrame(12, "0", 9, 8, "12,0,TEO,TEO,0,0,3,20260310,,3,1,seq=2");
        frames += QuoteServer::TextFrame(12, "0", 9, 8, "12,0,MXO,MXO,0,1,2,20260310,,3,-1,seq=3");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] {
            records::TQuoteSymbolRecord* mxo = Symbol("MXO50C");
            if (!mxo)
                return false;
            // The link's frame thread hangs the relation on under the record fields' lock.
            TLockGuard held(SymbolRecordFieldsLock());
            return mxo->Relation && mxo->Relation->RelInfo;
        })) << "the relations reach the options";
        g_realCodeFinder = pricelink::CodeFinder;
        pricelink::CodeFinder = &CountedCodeFinder;
        g_codeFinderCalls = 0;
    }
    void TearDown() override
    {
        if (g_realCodeFinder)
            pricelink::CodeFinder = g_realCodeFinder;
        g_realCodeFinder = nullptr;
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static records::TQuoteSymbolRecord* Symbol(const char* code)
    {
        records::TSymbolKey key{12, 0, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
};

std::vector<std::string> Months(const TOptPModelObj& model)
{
    std::vector<std::string> months;
    model.ListMonths(&CollectText, &months);
    return months;
}
std::vector<std::string> Calls(const TOptPModelObj& model)
{
    std::vector<std::string> calls;
    model.ListCalls(&CollectCode, &calls);
    return calls;
}
std::vector<std::string> Puts(const TOptPModelObj& model)
{
    std::vector<std::string> puts;
    model.ListPuts(&CollectCode, &puts);
    return puts;
}

} // namespace

using OptionBasicObjLink = OptionLinkFixture;

TEST_F(OptionBasicObjLink, UnderlyingsStrikesMonthsAndLegs)
{
    TOptPModelObj model(nullptr, &RecordNotice);
    // Nothing before a selection.
    EXPECT_TRUE(Months(model).empty());
    EXPECT_TRUE(Calls(model).empty());
    EXPECT_TRUE(Puts(model).empty());

    std::vector<std::string> names;
    EXPECT_TRUE(model.ListUnderlyings(&CollectName, &names));
    EXPECT_EQ((std::vector<std::string>{"0:TXO", "1:MXO"}), names) << "kind 3 is no underlying";

    std::vector<std::string> strikes;
    EXPECT_TRUE(model.ListStrikes(0, &CollectText, &strikes));
    EXPECT_EQ((std::vector<std::string>{"9800", "9900", "10000"}), strikes);
    EXPECT_FALSE(model.ListStrikes(2, &CollectText, &strikes));

    g_codeFinderCalls = 0;
    model.SelectUnderlying(0);
    const int loads = g_codeFinderCalls;
    EXPECT_GT(loads, 0);
    EXPECT_EQ(9800, model.GetSelectedStrikeValue());
    EXPECT_EQ((std::vector<std::string>{"202603W2", "202603", "202604"}), Months(model));
    const std::vector<std::string> calls = Calls(model);
    ASSERT_EQ(3u, calls.size());
    // By the settlement month (202603, the weekly 202603W2, 202604), ties in store order.
    EXPECT_EQ((std::vector<std::string>{"TXO9800A", "TXO9800W", "TXO9800D"}), calls);
    EXPECT_EQ(std::vector<std::string>{"TXO9800P"}, Puts(model));

    // Reselections reload nothing.
    model.SelectUnderlying(0);
    model.SelectStrike(0);
    EXPECT_EQ(loads, g_codeFinderCalls);

    model.SelectStrike(2);
    EXPECT_EQ(10000, model.GetSelectedStrikeValue());
    EXPECT_EQ(std::vector<std::string>{"TXO10000D"}, Calls(model));
    EXPECT_TRUE(Puts(model).empty());
    EXPECT_EQ(std::vector<std::string>{"202604"}, Months(model));

    // MXO: the 47.5 strike never matches anything.
    model.SelectUnderlying(1);
    ASSERT_EQ(2u, model.Strikes().size());
    EXPECT_EQ("47.5", model.Strikes()[0].first);
    EXPECT_EQ(47, model.GetSelectedStrikeValue());
    EXPECT_TRUE(model.OptionsAtStrike().empty());
    EXPECT_TRUE(Calls(model).empty());
    model.SelectStrike(1);
    EXPECT_EQ(std::vector<std::string>{"MXO50C"}, Calls(model));

    // Out of range: nothing useful is selected.
    model.SelectStrike(7);
    EXPECT_EQ(-1, model.GetSelectedStrikeValue());
    EXPECT_TRUE(Calls(model).empty());
}

TEST_F(OptionBasicObjLink, NoticesNameTheGeneralOptionBoard)
{
    TOptionBasicObj basic(nullptr, &RecordNotice);
    struct Case {
        WPARAM low;
        int format, subtype;
        int type; // -1: no notice
    } cases[] = {{2, 9, 1, 2},  {3, 9, 1, -1},  {0, 9, 8, 1},    {2, 10, 0, 0}, {1, 10, 0, -1},
                 {0, 18, 1, 0}, {2, 19, 13, 0}, {1, 19, 13, -1}, {2, 1, 0, -1}};
    for (const Case& c : cases) {
        g_notices.clear();
        SendMessage(basic.NoticeWindow(), WM_QUOTEUPDATE, c.low, c.format | (c.subtype << 8));
        const std::vector<std::pair<int, int>> expected =
            c.type < 0 ? std::vector<std::pair<int, int>>{} : std::vector<std::pair<int, int>>{{1, c.type}};
        EXPECT_EQ(expected, g_notices) << c.format << "/" << c.subtype << " " << c.low;
    }
}

} // namespace optionbasicobj_test
