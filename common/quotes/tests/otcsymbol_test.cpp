// The emerging-stock wrappers over records built as the quote store builds them: the price order
// of the bid and ask listings, the lines without quote record skipped, a side whose time is 0 left
// out, and the directory's texts and shown flag of a broker.
#include "common/quotes/otcsymbol.h"

#include "common/records/boardrecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace otcsymbol_test {

using records::TBrokerQuote;
using records::TRecommendSymbol;

namespace {

// One emerging stock with its directory; each broker added with a quote record gets one the
// symbol owns, as the store links them.
struct OtcFixture {
    TRecommendSymbol symbol;
    std::vector<std::unique_ptr<TBrokerQuote>> quotes;

    OtcFixture()
    {
        symbol.Key.exc = 1;
        symbol.Key.sexc = 4;
        std::strcpy(symbol.Key.sno, "6488");
    }

    TBrokerQuote* Add(const std::string& id, const std::string& value, bool withQuote = true)
    {
        TBrokerQuote* quote = nullptr;
        if (withQuote) {
            quotes.push_back(std::make_unique<TBrokerQuote>());
            quote = quotes.back().get();
            quote->Owner = &symbol;
            quote->Key = symbol.Key;
            std::strncpy(quote->BrokerId, id.c_str(), sizeof quote->BrokerId - 1);
        }
        symbol.Brokers.push_back({id + "=" + value, quote});
        return quote;
    }
    static void Bid(TBrokerQuote* q, const char* price, std::int32_t time = 93000)
    {
        std::strcpy(q->BidPrice, price);
        q->BidTime = time;
    }
    static void Ask(TBrokerQuote* q, const char* price, std::int32_t time = 93000)
    {
        std::strcpy(q->AskPrice, price);
        q->AskTime = time;
    }
};

std::vector<std::string> BidPrices(const TOtcSymbol& otc)
{
    std::vector<TBrokerQuote*> list;
    EXPECT_TRUE(otc.ListBids(AppendBrokerQuote, &list));
    std::vector<std::string> out;
    for (TBrokerQuote* q : list)
        out.push_back(q->BidPrice);
    return out;
}

std::vector<std::string> AskPrices(const TOtcSymbol& otc)
{
    std::vector<TBrokerQuote*> list;
    EXPECT_TRUE(otc.ListAsks(AppendBrokerQuote, &list));
    std::vector<std::string> out;
    for (TBrokerQuote* q : list)
        out.push_back(q->AskPrice);
    return out;
}

TEST(OtcPriceOrder, TablesOfPrices)
{
    const struct {
        std::vector<const char*> prices;
        std::vector<std::string> ascending;
    } cases[] = {
        {{"12.1", "12", "11.9"}, {"11.9", "12", "12.1"}},
        {{"12.50", "12.5"}, {"12.5", "12.50"}},
        {{"100", "99.95", "9.5", "1000"}, {"9.5", "99.95", "100", "1000"}},
        {{"14", "10", "12", "13", "11"}, {"10", "11", "12", "13", "14"}},
        {{"0.0001", "0"}, {"0", "0.0001"}},
    };
    for (const auto& c : cases) {
        OtcFixture f;
        int n = 0;
        for (const char* p : c.prices) {
            TBrokerQuote* q = f.Add("B" + std::to_string(n++), "n,c,p,20240101,Y");
            OtcFixture::Bid(q, p);
            OtcFixture::Ask(q, p);
        }
        TOtcSymbol otc(&f.symbol);
        EXPECT_EQ(BidPrices(otc), c.ascending) << c.prices.front();
        EXPECT_EQ(AskPrices(otc), c.ascending) << c.prices.front();
    }
}

TEST(OtcPriceOrder, FullWidthFieldsStayInside)
{
    // A price field filled to its last byte without NUL (as a damaged record may hold) is read
    // within its 16 bytes and compared without overrun.
    TBrokerQuote a{};
    TBrokerQuote b{};
    std::memset(a.BidPrice, '9', sizeof a.BidPrice);
    std::memset(b.BidPrice, '.', sizeof b.BidPrice);
    EXPECT_GT(CompareBidPrice(&a, &b), 0);
    EXPECT_EQ(CompareBidPrice(&a, &a), 0);
}

TEST(OtcSymbolLists, SkipsLinesWithoutRecordAndSidesWithoutTime)
{
    OtcFixture f;
    TBrokerQuote* a = f.Add("9A00", "A,a,1,20240101,Y");
    f.Add("9B00", "B,b,2,20240101,Y", false);
    TBrokerQuote* c = f.Add("9C00", "C,c,3,20240101,Y");
    OtcFixture::Bid(a, "10.5");
    OtcFixture::Bid(c, "10.0", 0); // a price but no bid time: no bid
    OtcFixture::Ask(c, "11");

    TOtcSymbol otc(&f.symbol);
    EXPECT_EQ(otc.Key().exc, 1);
    EXPECT_EQ(otc.Key().sexc, 4);
    EXPECT_STREQ(otc.Key().sno, "6488");
    std::vector<TBrokerQuote*> all;
    EXPECT_TRUE(otc.ListBrokers(AppendBrokerQuote, &all));
    EXPECT_EQ(all, (std::vector<TBrokerQuote*>{a, c}));
    EXPECT_EQ(BidPrices(otc), std::vector<std::string>{"10.5"});
    EXPECT_EQ(AskPrices(otc), std::vector<std::string>{"11"});
    EXPECT_TRUE(otc.ListBrokers(AppendBrokerQuote, nullptr)); // a null list is the callback's to ignore

    EXPECT_FALSE(otc.ListBids(nullptr, &all));
    otc.Attach(nullptr);
    EXPECT_FALSE(otc.ListBrokers(AppendBrokerQuote, &all));
    EXPECT_FALSE(otc.ListAsks(AppendBrokerQuote, &all));
    EXPECT_EQ(otc.Key().exc, 0);
    EXPECT_EQ(otc.Key().sno[0], '\0');
}

TEST(OtcBrokerRefresh, DirectoryTextsAndShownFlag)
{
    const struct {
        const char* value;
        const char* name;
        const char* contact;
        const char* phone;
        bool shown;
    } cases[] = {
        {"Alpha,Lee,02-2345,20240101,Y", "Alpha", "Lee", "02-2345", true},
        {"Alpha,Lee,02-2345,20240101,y", "Alpha", "Lee", "02-2345", false},
        {"Alpha,Lee,02-2345,20240101,N", "Alpha", "Lee", "02-2345", false},
        {"Alpha,Lee,02-2345,20240101", "Alpha", "Lee", "02-2345", true},
        {"Alpha,Lee", "Alpha", "Lee", "", true},
        {"", "", "", "", true},
        {"\"Big Bank\",Lee,1,2,Y", "Big Bank", "Lee", "1", true},
    };
    for (const auto& c : cases) {
        OtcFixture f;
        TBrokerQuote* q = f.Add("9A00", c.value);
        TOtcBroker broker(q);
        EXPECT_EQ(broker.Name, c.name) << c.value;
        EXPECT_EQ(broker.Contact, c.contact) << c.value;
        EXPECT_EQ(broker.Phone, c.phone) << c.value;
        EXPECT_EQ(broker.Shown, c.shown) << c.value;
        EXPECT_EQ(broker.GetBrokerId(), "9A00");
        EXPECT_STREQ(broker.Key.sno, "6488");
    }
}

TEST(OtcBrokerRefresh, UnknownBrokerAndNoRecord)
{
    OtcFixture f;
    TBrokerQuote* q = f.Add("9A00", "Alpha,Lee,1,2,N");
    std::strcpy(q->BrokerId, "9Z99"); // not in the directory
    OtcFixture::Ask(q, "25.5", 101500);
    std::strcpy(q->AskVolume, "3000");
    TOtcBroker broker(q);
    EXPECT_TRUE(broker.Name.empty());
    EXPECT_TRUE(broker.Contact.empty());
    EXPECT_TRUE(broker.Phone.empty());
    EXPECT_TRUE(broker.Shown);
    EXPECT_EQ(broker.GetAskPrice(), "25.5");
    EXPECT_EQ(broker.GetAskVolume(), "3000");
    EXPECT_EQ(broker.GetAskTime(), 101500);
    EXPECT_EQ(broker.GetBidTime(), 0);

    q->Owner = nullptr; // a quote read from the file before its symbol is listed
    broker.Attach(q);
    EXPECT_STREQ(broker.Key.sno, "6488");
    EXPECT_TRUE(broker.Name.empty());

    broker.Attach(nullptr);
    EXPECT_EQ(broker.Key.exc, 0);
    EXPECT_TRUE(broker.GetBrokerId().empty());
    EXPECT_TRUE(broker.GetAskPrice().empty());
    EXPECT_EQ(broker.GetAskTime(), 0);
}

} // namespace

} // namespace otcsymbol_test
