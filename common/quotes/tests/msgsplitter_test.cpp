// The stock-properties and stock-state splitters over the keyed texts the quote store keeps
// ("exchange.sub.code=items", items in code page 950): the key, the items split at ':' and
// blanks with quoted items kept whole, and empty, short and garbled lines that give no key or
// no items rather than a wrong one.
#include "common/quotes/msgsplitter.h"

#include "common/quotes/relinfo.h"
#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace msgsplitter_test {

namespace {

void CollectText(const char* item, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(item);
}

// A row of a splitter table: the text (UTF-8 here, code page 950 as the store keeps it), the
// key read and the items given, back in UTF-8.
struct Case {
    const char* text;
    int exchange, subExchange;
    const char* code;
    std::vector<std::string> items;
};

template <class Splitter, class Walk>
void RunTable(const std::vector<Case>& cases, Walk walk)
{
    for (const Case& c : cases) {
        const std::string stored = plat::Utf8ToCp950(c.text);
        const Splitter splitter(stored.c_str());
        EXPECT_EQ(c.exchange, splitter.GetExchange()) << c.text;
        EXPECT_EQ(c.subExchange, splitter.GetSubExchange()) << c.text;
        EXPECT_STREQ(c.code, splitter.GetKey().sno) << c.text;
        std::vector<std::string> items;
        EXPECT_EQ(!c.items.empty(), (splitter.*walk)(CollectText, &items)) << c.text;
        for (std::string& item : items)
            item = plat::Cp950ToUtf8(item);
        EXPECT_EQ(c.items, items) << c.text;
    }
}

} // namespace

TEST(StockPropsSplitter, KeyAndPropertyItemsOfEachLine)
{
    RunTable<TStockProps>(
        {
            {"1.0.2330=上市股票:半導體業:可當沖", 1, 0, "2330", {"上市股票", "半導體業", "可當沖"}},
            {"1.0.2330=\"可 當沖\":可融資融券", 1, 0, "2330", {"可 當沖", "可融資融券"}}, // quotes keep a blank
            {"1.0.2317=::鴻海::", 1, 0, "2317", {"鴻海"}}, // empty items skipped
            {"1.2330=上櫃", 1, -1, "2330", {"上櫃"}}, // no sub-exchange
            {"1.0.2330=", 1, 0, "2330", {}}, // a key and no items
            {"", 0, 0, "", {}}, // empty line
            {"1.0", 0, 0, "", {}}, // short: no '='
            {"=上市", 0, 0, "", {}}, // no key
            {"上市.0.2330=A", -1, 0, "", {}}, // exchange not a number
            {"1.0.ABCDEFGHIJKLMNOPQRST=上市", 0, 0, "", {}}, // code too long for a key
        },
        &TStockProps::ForEachProp);
    std::vector<std::string> items;
    EXPECT_FALSE(TStockProps().ForEachProp(CollectText, &items));
    EXPECT_FALSE(TStockProps("1.0.2330=A").ForEachProp(nullptr, &items));
}

TEST(StockStateSplitter, KeyAndStateNotesOfEachLine)
{
    RunTable<TStockState>(
        {
            {"1.0.2330=正常交易", 1, 0, "2330", {"正常交易"}},
            {"1.0.2454=處置股票 分盤:暫停融券", 1, 0, "2454", {"處置股票", "分盤", "暫停融券"}}, // blanks cut too
            {"2.3.TXF=\"全額 交割\"", 2, 3, "TXF", {"全額 交割"}},
            {"", 0, 0, "", {}},
            {"1.0.2330", 0, 0, "", {}},
            {"12330=正常交易", 0, 0, "", {}}, // no '.' in the key
            {"1.x.2330=正常交易", 1, -1, "2330", {"正常交易"}}, // a sub-exchange that is no number reads as none
        },
        &TStockState::ForEachState);

    // On a terminal set to simplified Chinese the notes reach the user in GBK.
    const std::string stored = plat::Utf8ToCp950("1.0.2330=台股");
    SetQuoteConvertBig5ToGbProc([]() -> BYTE { return 1; });
    std::vector<std::string> items;
    TStockState(stored.c_str()).ForEachState(CollectText, &items);
    SetQuoteConvertBig5ToGbProc(nullptr);
    EXPECT_EQ(std::vector<std::string>{"\xCC\xA8\xB9\xC9"}, items);
}

} // namespace msgsplitter_test
