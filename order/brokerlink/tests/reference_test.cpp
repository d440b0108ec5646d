// The order kernel's reference data against the loopback test order server: symbol downloads
// (plain and compressed) saved and read back at the next start, exchange information that asks
// for what changed when trading starts, the full and incremental request forms, the symbol query,
// the reference lists with their files, and a damaged file at start-up.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/orderfiles.h"
#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/riskmanager.h"

#include "common/net/connectmanager.h"
#include "common/quotes/format009.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "testsupport/orderkernelfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/datetime.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace reference_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;
using Pairs = OrderServer::Pairs;

using records::FieldString;

// State callbacks arrive through a plain function pointer, which can carry no context, so the
// texts are collected in a global list. It keeps its contents from one kernel to the next, and the
// start-up test therefore clears it before it sets the callback.
std::vector<std::string> g_states;
void RecordState(std::int32_t state, const char* text)
{
    // Each entry is the state number, a space and the text, such as "0 Loading Versions". A null
    // text is stored as an empty one, because building a std::string from a null pointer is
    // undefined.
    g_states.push_back(std::to_string(state) + " " + (text ? text : ""));
}

// Builds the tag and value pairs of test symbol i. The number is padded to four digits so that
// text order is number order: 7 gives S0007, which sorts before S0010. Code, name and server code
// depend on i while the prices are the same for all, so the record at index 7 can be checked by
// its name.
Pairs SymbolPairs(int i)
{
    char code[16];
    // Text travels in code page 950, so the UTF-8 literal is converted here and converted back by
    // the checks that read the name.
    std::snprintf(code, sizeof code, "S%04d", i);
    return {{13, code},
            {53, plat::Utf8ToCp950("台指") + std::to_string(i)},
            {109, "TXF"},
            {43, "135.75"},
            {44, "123.45"},
            {45, "111.15"},
            {168, "5"},
            {189, "1"},
            {46, "202312"},
            {89, "20231220"},
            {282, std::string("SRV") + code}};
}

class OrderReferenceLink : public plat::test::OrderKernelFixture<TOrderKernel> {
protected:
    void SetUp() override
    {
        OrderKernelFixture::SetUp();
        // The settings have to be on disk before Start(), since the kernel reads them while it
        // starts. A test that needs other settings overwrites the whole file first, and then the
        // broker name given here is gone as well.
        root_.Write("Order/Config/System.ini",
                    "[System]\nBrokerName=KVT\n"
                    "[Property]\nUseOrderSymbols=1\nRiskManageEnabled=1\n");
    }
    void TearDown() override
    {
        OrderKernelFixture::TearDown();
        // The minute query test pins the process-wide time. Left pinned, it would carry over into
        // whichever test runs next in the same process.
        plat::ClearFixedNow();
    }

    void Start(bool connect = true)
    {
        // Start(false) leaves out the connection, for a test that works with the kernel's files
        // and lists alone.
        ASSERT_NO_FATAL_FAILURE(StartKernel());
        if (connect) {
            ASSERT_NO_FATAL_FAILURE(ConnectKernel());
        }
    }

    // Sends a list and waits for the windows to hear of its end (the kernel saved it first).
    void PushList(int category, int function, const std::vector<Pairs>& records, const Pairs& end)
    {
        // The count is taken before sending and the wait is for one more, so the same list can be
        // pushed repeatedly in one test. If one end notice was seen already, the second push waits
        // for two and is not satisfied by the old one.
        const int ends = Count(NoticeKind(category, function), -1);
        ASSERT_TRUE(server_.SendBodies(OrderServer::ListBodies(category, function, records, end)));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(category, function), -1) == ends + 1; }));
    }
    // Everything the kernel queued before is at the server once a request sent now is there.
    void Settle()
    {
        // The branch table request serves as a marker behind everything queued earlier. Checks
        // that a request was sent an exact number of times, or not at all, need this first:
        // without it a count of 0 could simply mean that the request is still on its way. The
        // marker itself stays in the server's received list.
        const int before = server_.CountContaining("1=2;2=10;");
        ASSERT_TRUE(kernel_->RequestBranchTable());
        ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=2;2=10;") == before + 1; }));
    }
    std::vector<std::string> Bodies(const std::string& head) const
    {
        // Returns the received bodies that begin with the head, in the order they came. End the
        // head with a semicolon: "1=2;2=2;" does not match a body that starts with "1=2;2=25;",
        // while "1=2;2=2" would.
        std::vector<std::string> bodies;
        for (const OrderServer::Inbound& in : server_.Received())
            if (in.body.rfind(head, 0) == 0)
                bodies.push_back(in.body);
        return bodies;
    }

    void DownloadAndReload(bool compressed);
};

// Runs one symbol download through its whole life: exchange information triggers the request, the
// bodies fill the list, the list goes to its file with its stamp, and a second kernel reads it
// back. Both download tests share it, so the plain and the compressed form are held to the same
// results.
void OrderReferenceLink::DownloadAndReload(bool compressed)
{
    Start();
    // Exchange information of exchange 5 asks for its symbols (none held: stamp "0").
    ASSERT_TRUE(server_.PushExchangeInfo({{51, "5"}, {12, "X"}, {32, "0"}, {42, "0"}, {21, "20231201"}}));
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=2;2=5;51=5;") == 1; }));
    // With nothing held for the exchange, tags 21 and 62 are both 0, which asks for the whole
    // list. The start-up test shows the other form, where a stored stamp fills both tags.
    EXPECT_EQ(Bodies("1=2;2=5;")[0], "1=2;2=5;51=5;123=GZ;21=0;62=0;94=AKVT;");

    std::vector<Pairs> symbols;
    // Symbols are sent from S0149 down to S0000, so finding S0000 at the front later proves that
    // the list sorted them and did not just keep the order of arrival.
    for (int i = 0; i < 150; ++i)
        symbols.push_back(SymbolPairs(149 - i)); // out of order: the list sorts them
    const std::vector<std::string> bodies =
        OrderServer::SymbolDownloadBodies(5, -1, 20231201, symbols, 10, "20231201083000");
    // The 150 symbols must really be spread over many bodies, otherwise the test would not show
    // that the kernel gathers one list from several messages.
    ASSERT_GT(bodies.size(), 15u);
    ASSERT_TRUE(server_.SendBodies(bodies, compressed));
    // The end notice is the point from which the list and its files may be checked; before it the
    // download can be half stored.
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 5), -1) == 1; }));
    EXPECT_EQ(Count(NoticeKind(2, 105), 5), 1); // "OrderTran_41" with the exchange

    const std::vector<records::SymbolRecord*> held = kernel_->Reference().Symbols(5);
    ASSERT_EQ(held.size(), 150u);
    EXPECT_EQ(FieldString(held.front()->Key.sno), "S0000");
    EXPECT_EQ(held[7]->ReferencePrice, 123.45); // parsed as a double, not through a float
    // The pairs of a symbol hold neither this date nor a tag 262, so the price date and the '0'
    // below do not come from the symbol's own fields. A single symbol update without tag 262
    // leaves '\0' instead, as the update test shows.
    EXPECT_EQ(held[7]->PriceDate, 20231201);
    EXPECT_EQ(held[7]->StatusChar, '0');
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(held[7]->Name)), "台指7");
    // Records have a fixed size of 264 bytes and the file has no header, so 150 symbols make
    // exactly 39600 bytes.
    EXPECT_EQ(root_.Read("Order/Symbols/Exchange05.dat").size(), 150u * 264u);
    const std::string versions = root_.Read("Order/Config/Versions.ini");
    // The stamp that closed the download is kept under the exchange number. A later start uses it
    // to ask only for newer symbols, so it has to agree with what the symbol file holds.
    EXPECT_NE(versions.find("5=20231201083000"), std::string::npos);
    EXPECT_NE(versions.find("Symbol=20160608"), std::string::npos);
    // The records belong to the kernel that is about to be destroyed, so the compared fields are
    // copied into strings. The pointers in the held list must not be used after the reset.
    std::vector<std::string> before;
    for (const records::SymbolRecord* s : held)
        before.push_back(FieldString(s->Key.sno) + "|" + FieldString(s->Name) + "|" + FieldString(s->ServerCode) + "|" +
                         std::to_string(s->LimitUp) + "|" + std::to_string(s->LastTradeDate));

    // The next start reads the same symbols back, linked to their tick-size entries.
    kernel_.reset();
    // The old kernel is released first on purpose. Assigning straight from make_unique would build
    // the new kernel while the old one is still alive, and both would work on the same files.
    kernel_ = std::make_unique<TOrderKernel>();
    // No connection is made this time, so the symbols found afterwards can only come from the
    // file.
    kernel_->StartKernel();
    std::vector<std::string> after;
    for (const records::SymbolRecord* s : kernel_->Reference().Symbols(5)) {
        after.push_back(FieldString(s->Key.sno) + "|" + FieldString(s->Name) + "|" + FieldString(s->ServerCode) + "|" +
                        std::to_string(s->LimitUp) + "|" + std::to_string(s->LastTradeDate));
        // The link is a pointer and cannot be kept in the file. Loading a symbol file leaves it
        // null, and the kernel has to set it again during its start.
        EXPECT_NE(s->TickBeat, nullptr);
    }
    EXPECT_EQ(after, before);
}

TEST_F(OrderReferenceLink, ASymbolDownloadIsSavedAndReadBack)
{
    DownloadAndReload(false);
}

TEST_F(OrderReferenceLink, ACompressedSymbolDownloadIsSavedAndReadBack)
{
    DownloadAndReload(true);
}

TEST_F(OrderReferenceLink, TradingThatStartsAsksForWhatChangedOnce)
{
    Start();
    // Market kind 7, no exchange: exchange 2 from the class 'T', trade section "ALL".
    const Pairs info{{12, "T"}, {32, "7"}, {42, "0"}, {21, "20231201"}, {167, "15%"}};
    ASSERT_TRUE(server_.PushExchangeInfo(info));
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=2;2=5;51=2;") == 4; })); // and its 5, 6, 7
    // Only the session state changes, from 0 to 1. The index 2 relies on tag 42 being the third
    // pair of the list above, so reordering those pairs would silently alter another tag.
    Pairs trading = info;
    trading[2] = {42, "1"};
    ASSERT_TRUE(server_.PushExchangeInfo(trading));
    // One notice comes for each message, whether or not it changes anything, so the third message
    // can be waited for although it causes no new requests.
    ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(21, 1)) == 2; }));
    ASSERT_TRUE(server_.PushExchangeInfo(trading));
    ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(21, 1)) == 3; }));
    // The counts below are exact and have to be final. The first message caused four symbol
    // requests and the change to state 1 four more, which makes 8; the repeated state 1 must add
    // none.
    Settle();
    EXPECT_EQ(server_.CountContaining("1=2;2=5;51=2;"), 8);
    EXPECT_EQ(server_.CountContaining("1=2;2=4;"), 4); // letter 'F': products ...
    EXPECT_EQ(server_.CountContaining("1=2;2=25;"), 1); // ... and categories

    // Three messages about the same market end up in one record that is updated in place, not in
    // three entries.
    std::vector<void*> list = kernel_->Lists().Snapshot(TOrderListKind::ExchangeInfo);
    ASSERT_EQ(list.size(), 1u);
    const auto* record = static_cast<const records::ExchangeInfoRecord*>(list[0]);
    EXPECT_EQ(record->Exchange, 2);
    EXPECT_EQ(record->SubExchange, 2); // the class 'T' names exchange 2, sub-exchange 2
    EXPECT_EQ(record->SessionState, 1);
    // The last message repeated state 1, so the previous state has caught up with the current one.
    EXPECT_EQ(record->PreviousState, 1);
    EXPECT_EQ(record->Value250, 15); // from "15%" while tags 250 and 251 are absent
    EXPECT_EQ(record->Value251, 15);
    EXPECT_EQ(FieldString(record->TradeSection), "ALL");
    EXPECT_EQ(kernel_->TradeDate(), 20231201u);
    const auto* notice = reinterpret_cast<const records::ExchangeInfoRecord*>(notices_.back().lParam);
    EXPECT_EQ(notice, record);

    // A commodity without an entry of its own finds the exchange's "ALL" entry.
    unsigned char key[40] = {};
    // The key is given as raw bytes: the exchange in byte 0, the market kind in byte 4 and the
    // commodity code from byte 5 on. The rest stays zero, which also ends the code.
    key[0] = 2;
    key[4] = 7;
    std::strcpy(reinterpret_cast<char*>(key + 5), "TXF");
    EXPECT_EQ(kernel_->OrderExchangeInfo(key), record);
    // The "ALL" entry stands in for a missing commodity only within its own market kind. Kind 8
    // has no entry, so the answer is null, as it is for a null key.
    key[4] = 8;
    EXPECT_EQ(kernel_->OrderExchangeInfo(key), nullptr);
    EXPECT_EQ(kernel_->OrderExchangeInfo(nullptr), nullptr);
}

TEST_F(OrderReferenceLink, FullAndIncrementalRequestForms)
{
    Start();
    // The stock exchange is in use once its exchange information asked for its symbols.
    ASSERT_TRUE(server_.PushExchangeInfo({{12, "C"}, {32, "1"}, {42, "0"}}));
    // The exchange information sends requests of its own, and they must be out of the way before
    // the position in the received list is marked. Otherwise they would appear among the requests
    // compared below.
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=2;2=18;") == 2; }));
    // An empty category list is enough to set the stamp. The incremental category request then
    // carries 20230101000000, whereas the full one ignores it and goes back to 20080101000000.
    PushList(2, 25, {}, {{62, "20230101000000"}});
    const std::size_t mark = server_.ReceivedCount();

    EXPECT_TRUE(kernel_->RequestExchCategory(false));
    EXPECT_TRUE(kernel_->RequestExchCategory(true));
    EXPECT_TRUE(kernel_->RequestFieldReference(true));
    EXPECT_TRUE(kernel_->RequestSymbolRelation(true));
    EXPECT_TRUE(kernel_->RequestPriceTable(true));
    EXPECT_TRUE(kernel_->RequestSymbols(true));
    Settle();
    std::vector<std::string> sent;
    const std::vector<OrderServer::Inbound> all = server_.Received();
    // The last body is the marker request sent by Settle(), and the loop leaves it out. Comparing
    // i + 1 with the size, and not i with size - 1, keeps the unsigned arithmetic right even for
    // an empty list.
    for (std::size_t i = mark; i + 1 < all.size(); ++i)
        sent.push_back(all[i].body);
    // Six calls lead to fourteen requests, and their order is checked too. The relation request
    // goes out for exchange 2 as a whole and then for its sub-exchanges 5, 6 and 7. The last five
    // cover the symbols of exchange 1, the recommended brokers and the two kinds of risk text.
    const std::vector<std::string> expected = {
        "1=2;2=25;62=20230101000000;94=AKVT;",
        "1=2;2=25;62=20080101000000;94=AKVT;",
        "1=2;2=28;62=00000000000000;94=AKVT;",
        "1=2;2=26;62=20080101000000;94=AKVT;",
        "1=2;2=4;51=2;58=0;123=GZ;94=AKVT;",
        "1=2;2=4;51=2;52=5;58=0;123=GZ;94=AKVT;",
        "1=2;2=4;51=2;52=6;58=0;123=GZ;94=AKVT;",
        "1=2;2=4;51=2;52=7;58=0;123=GZ;94=AKVT;",
        "1=2;2=14;62=0;94=AKVT;",
        "1=2;2=5;51=1;123=GZ;21=0;62=0;500=1;94=AKVT;",
        "1=2;2=5;51=1;52=4;123=GZ;21=0;62=0;94=AKVT;",
        "1=2;2=27;51=1;52=4;62=00000000000000;94=AKVT;",
        "1=2;2=18;500=1;62=00000000000000;94=AKVT;",
        "1=2;2=18;500=4;62=00000000000000;51=1;94=AKVT;",
    };
    EXPECT_EQ(sent, expected);
}

TEST_F(OrderReferenceLink, WithoutOrderSymbolsProductRequestsSendNothing)
{
    // Replaces the whole file written by SetUp, so every setting not named here falls back to its
    // default, risk management included.
    root_.Write("Order/Config/System.ini", "[Property]\nUseOrderSymbols=0\n");
    Start();
    // These two report success although nothing is sent, while the symbol request for one exchange
    // reports false. A caller cannot take true as a sign that an answer will follow.
    EXPECT_TRUE(kernel_->RequestSymbolRelation(true));
    EXPECT_TRUE(kernel_->RequestPriceTable(true));
    EXPECT_FALSE(kernel_->RequestExchangeSymbols(1, true)); // risk management is off too
    Settle();
    EXPECT_EQ(server_.CountContaining("1=2;2=4;"), 0);
    EXPECT_EQ(server_.CountContaining("1=2;2=14;"), 0);
    EXPECT_EQ(server_.CountContaining("1=2;2=5;"), 0);

    // The quote side hands in symbols instead; exchange 16 loses a leading '2', in the caller's
    // record too.
    unsigned char quote[2][168] = {};
    // One quote record has 168 bytes: the exchange in byte 0, the sub-exchange in bytes 2 and 3
    // with 0xFFFF for none, the code from byte 4, the name from byte 36 and the price as a double
    // in the last eight bytes. The price is copied in with memcpy because the byte array is no
    // double object.
    quote[0][0] = 16;
    quote[0][2] = 0xFF;
    quote[0][3] = 0xFF;
    std::strcpy(reinterpret_cast<char*>(quote[0] + 4), "21234");
    std::strcpy(reinterpret_cast<char*>(quote[0] + 36), "name");
    const double price = 17.5;
    std::memcpy(quote[0] + 160, &price, sizeof price);
    quote[1][0] = 40; // no such exchange
    std::strcpy(reinterpret_cast<char*>(quote[1] + 4), "X");
    kernel_->ImportSymbol(16, quote, 2);
    EXPECT_STREQ(reinterpret_cast<char*>(quote[0] + 4), "1234");
    // The look-up uses the code with its leading '2' although the record is stored as "1234". The
    // rule for exchange 16 is applied to the key as well, so both spellings find the symbol.
    records::TSymbolKey key{16, 0, "21234"};
    records::SymbolRecord* s = kernel_->Reference().FindOrderSymbol(key);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(FieldString(s->Key.sno), "1234");
    EXPECT_EQ(FieldString(s->Name), "name");
    EXPECT_EQ(s->ReferencePrice, 17.5);
    // A call with a null pointer and no records closes the import. The windows then get the same
    // two notices as after a download from the server.
    kernel_->ImportSymbol(16, nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 5), -1) == 1; }));
    EXPECT_EQ(Count(NoticeKind(2, 105), 16), 1);

    // Imported tick sizes answer FindTickBeat; an entry covered already is not taken twice.
    records::TTickBeatEntry entry{};
    entry.Exchange = 16;
    entry.PriceType = 3;
    entry.StartDate = 20230101;
    entry.dtFinal = 20231231;
    entry.DecimalPoint = 2;
    kernel_->ImportTickBeat(&entry);
    // Same exchange, price type and dates but four decimals. The first entry covers the period
    // already, so the look-up must still answer 2.
    entry.DecimalPoint = 4;
    kernel_->ImportTickBeat(&entry);
    ASSERT_NE(kernel_->FindTickBeat(16, 3, 20230601), nullptr);
    EXPECT_EQ(kernel_->FindTickBeat(16, 3, 20230601)->DecimalPoint, 2);
    // The date lies after the entry's last day, 20231231, so there is no answer; the nearest entry
    // is not used instead.
    EXPECT_EQ(kernel_->FindTickBeat(16, 3, 20240601), nullptr);
    kernel_->ImportTickBeat(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 14), -1) == 1; }));
}

TEST_F(OrderReferenceLink, SymbolUpdatesAndTheQueryOncePerMinute)
{
    Start();
    auto update = [&](const Pairs& pairs) {
        // Counts before sending for the same reason as PushList. The asserts can be used here
        // because the lambda returns nothing; a failed one leaves the lambda, not the test.
        const int seen = CountKind(NoticeKind(2, 2));
        ASSERT_TRUE(server_.SendBody(OrderServer::Body(pairs)));
        ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(2, 2)) == seen + 1; }));
    };
    update({{1, "2"},
            {2, "2"},
            {51, "1"},
            {13, "2330"},
            {44, "123.45"},
            {53, plat::Utf8ToCp950("台積電")},
            {191, plat::Utf8ToCp950("張:股")},
            {500, "4"},
            {488, "1:0:2330@506:60%|507:20%"},
            {430, plat::Utf8ToCp950("注意")},
            {434, "m-old"},
            {498, "m-new"},
            {499, ""},
            {435, "s1"}});
    // The update named no sub-exchange, and 0xFFFF in the key stands for that.
    records::TSymbolKey key{1, 0xFFFF, "2330"};
    records::SymbolRecord* s = kernel_->Reference().FindOrderSymbol(key);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(reinterpret_cast<records::SymbolRecord*>(notices_.back().lParam), s);
    EXPECT_EQ(s->ReferencePrice, 123.45);
    EXPECT_EQ(s->StatusChar, '\0'); // a symbol update without tag 262
    // Tag 191 holds two units divided by a colon, and the part before it is the unit of a lot.
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(s->LotUnitText)), "張");
    const records::RiskHintRecord* hint = kernel_->Reference().FindRiskHint(1, "2330");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(hint->Title)), "注意");
    // Tags 434 and 498 both carry the margin hint, and the text of 498 wins. For the short hint
    // tag 499 is present but empty, so it does not displace the "s1" of tag 435.
    EXPECT_EQ(FieldString(hint->MarginHint1), "m-new");
    EXPECT_EQ(FieldString(hint->ShortHint1), "s1");
    const unsigned char riskKey[24] = {1, 0, 0, 0, '2', '3', '3', '0'};
    ASSERT_NE(kernel_->RiskManager().FindRiskSymbol(riskKey), nullptr);
    // The '@' after the symbol in the message is stored as '='; the remainder of the line is
    // unchanged.
    EXPECT_STREQ(kernel_->RiskManager().FindRiskSymbol(riskKey)->Line, "1:0:2330=506:60%|507:20%");

    // Known with no sub-exchange, given sub-exchange 3: the same symbol, now of sub-exchange 3.
    update({{1, "2"}, {2, "2"}, {51, "2"}, {52, "-1"}, {13, "TXO"}});
    update({{1, "2"}, {2, "2"}, {51, "2"}, {52, "3"}, {13, "TXO"}, {262, "A"}});
    records::TSymbolKey option{2, 3, "TXO"};
    ASSERT_NE(kernel_->Reference().FindSymbol(option), nullptr);
    // The second message must fill in the sub-exchange of the symbol already known. A second entry
    // for TXO would leave users of the first pointer with a record that gets no more updates.
    EXPECT_EQ(kernel_->Reference().Symbols(2).size(), 1u);
    EXPECT_EQ(kernel_->Reference().FindSymbol(option)->StatusChar, 'A');

    // One query a minute of the server's clock, for the kernel's record or a copy of it.
    plat::SetFixedNow(EncodeDateTime(2023, 12, 1, 9, 30, 10, 0));
    // The answer 0 means that a query was sent, 2 that this minute had one already, and 1 that the
    // symbol cannot be queried: unknown, without a code, or null.
    EXPECT_EQ(kernel_->QueryOrderSymbol(s), 0);
    records::SymbolRecord copy = *s;
    // With its own minute cleared the copy looks as if it had never been queried. The answer 2
    // therefore shows that the kernel looked up its own record by the key, and the copy is left
    // untouched.
    copy.QueryMinute = 0;
    EXPECT_EQ(kernel_->QueryOrderSymbol(&copy), 2) << "the minute is kept on the kernel's own record";
    EXPECT_EQ(copy.QueryMinute, 0u);
    // Only 50 seconds have passed since the first query, but the minute changed from 9:30 to 9:31.
    // The limit goes by the clock minute, not by 60 seconds elapsed.
    plat::SetFixedNow(EncodeDateTime(2023, 12, 1, 9, 31, 0, 0));
    EXPECT_EQ(kernel_->QueryOrderSymbol(s), 0);
    records::SymbolRecord unknown{};
    unknown.Key = records::TSymbolKey{1, 0xFFFF, "9999"};
    EXPECT_EQ(kernel_->QueryOrderSymbol(&unknown), 1);
    records::SymbolRecord empty{};
    empty.Key = records::TSymbolKey{1, 0xFFFF, ""};
    EXPECT_EQ(kernel_->QueryOrderSymbol(&empty), 1);
    EXPECT_EQ(kernel_->QueryOrderSymbol(nullptr), 1);
    Settle();
    // Exactly the two queries that answered 0 reached the server.
    EXPECT_EQ(Bodies("1=2;2=2;"), (std::vector<std::string>(2, "1=2;2=2;51=1;13=2330;94=AKVT;")));
}

TEST_F(OrderReferenceLink, CategoriesFieldReferencesBrokersAndTradeGroupsWithTheirFiles)
{
    Start();
    // Field references go first, because a category accepts an order or trust type only if a
    // reference exists for its code. Sent the other way round, the category's type tables would
    // have nothing to match.
    PushList(2, 26,
             {{{131, "11"}, {132, "LMT"}, {53, plat::Utf8ToCp950("限價")}, {67, "1"}, {90, "1"}},
              {{131, "101"}, {130, "FUT"}, {132, "ROD"}, {67, "1"}, {90, "2"}}},
             {{62, "20230101000000"}});
    PushList(
        2, 25,
        {{{126, "1"}, {127, "-1"}, {51, "2"}, {130, "FUT"}, {128, "LMT"}, {129, "ROD:stp=Y"}, {67, "1"}, {90, "2"}},
         {{126, "1"}, {127, "0"}, {51, "2"}, {109, "TXF"}, {90, "1"}}},
        {{62, "20230102000000"}});
    const std::vector<records::TExchCateData*> categories = kernel_->Reference().Categories();
    ASSERT_EQ(categories.size(), 2u);
    // The row that arrived second carries sequence 1 and the first carries 2, so the sub-category
    // comes to the front and its top level follows at index 1.
    EXPECT_EQ(categories[0]->SubCategoryId, 0); // sorted by sequence
    EXPECT_EQ(categories[0]->Enabled, 0); // tag 67 absent
    EXPECT_EQ(records::RecordListCount(categories[0]->OrderTypes), 1); // inherited from its top level
    const auto* trust = static_cast<const records::TTrustTypeData*>(categories[1]->TrustTypes->Items[0]);
    EXPECT_STREQ(trust->StpFlag, "Y");
    const std::string cate = root_.Read("Order/Symbols/ExchCate.ini");
    // The section name pads both numbers to three places with the sign counted in: category 1 and
    // sub-category -1 give 001:-01, sub-category 0 gives 000.
    EXPECT_NE(cate.find("[001:-01]"), std::string::npos);
    EXPECT_EQ(cate.find("[001:000]"), std::string::npos); // disabled: not saved
    EXPECT_NE(root_.Read("Order/Symbols/FieldRef.ini").find("[011::LMT]"), std::string::npos);
    const std::string versions = root_.Read("Order/Config/Versions.ini");
    EXPECT_NE(versions.find("ExchCateSN=20230102000000"), std::string::npos);
    EXPECT_NE(versions.find("FieldRefSN=20230101000000"), std::string::npos);

    PushList(2, 27,
             {{{51, "1"}, {52, "0"}, {13, "2330"}, {134, "9A95"}, {61, "n"}, {135, "a"}, {136, "b"}, {67, "1"}},
              {{51, "1"}, {52, "0"}, {13, "2330"}, {134, "9B00"}, {61, "m"}, {135, "a"}, {136, "b"}, {67, "0"}}},
             {{62, "20230103000000"}});
    TAdvStringList* brokers = kernel_->Reference().FindBrokers("001.000.2330");
    ASSERT_NE(brokers, nullptr);
    // Tag 67 shows up in the last two fields: 1 gives "1,Y" and 0 gives "0,N". The disabled broker
    // stays in memory but is left out of the file.
    EXPECT_EQ(brokers->Values("9A95"), "n,a,b,1,Y");
    EXPECT_EQ(brokers->Values("9B00"), "m,a,b,0,N");
    EXPECT_NE(root_.Read("Order/Symbols/BrokerRecmd.ini").find("9A95=n,a,b,1,Y"), std::string::npos);
    EXPECT_EQ(root_.Read("Order/Symbols/BrokerRecmd.ini").find("9B00"), std::string::npos);

    // Three rows describe one item, group 12 and item 3: the first brings the name, the second the
    // members divided by bars, the third the class. They have to be merged into a single entry.
    const std::vector<std::string> run =
        OrderServer::ListBodies(2, 28,
                                {{{126, "12"}, {127, "3"}, {51, "1"}, {52, "-1"}, {53, plat::Utf8ToCp950("電子")}},
                                 {{126, "12"}, {127, "3"}, {51, "1"}, {52, "-1"}, {13, "2330|2317|12"}},
                                 {{126, "12"}, {127, "3"}, {130, "S"}}},
                                {{62, "20230104000000"}});
    ASSERT_TRUE(server_.SendBodies(run));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 28), -1) == 1; }));
    const records::TTradeItemData* item = kernel_->Reference().FindTradeItem(12, 3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(records::RecordListCount(item->Members), 2); // "12" is too short to be a member
    EXPECT_STREQ(item->ClassText, "S");
    // Two members of 24 bytes each; the file name is made from the group and item numbers, padded
    // to three digits.
    EXPECT_EQ(root_.Read("Order/Symbols/TradeGroup_012_003.dat").size(), 48u);
    EXPECT_EQ(kernel_->Reference().TradeGroupStamp(), "20230104000000");

    PushList(2, 10, {{{69, "OTHER"}, {48, "S"}, {4, "9A95"}, {61, "North"}, {67, "1"}, {90, "5"}}, {{4, "X"}}},
             {{62, "20230105000000"}});
    EXPECT_EQ(kernel_->BranchTableSerial(), "20230105000000");
    ASSERT_EQ(kernel_->Reference().Branches().size(), 1u);
    // The row names the broker OTHER, yet it is stored under the configured broker KVT. The second
    // row has nothing but a code and is not taken.
    EXPECT_EQ(FieldString(kernel_->Reference().Branches()[0]->BrokerName), "KVT");
    const std::string branches = root_.Read("Order/Config/BranchTable.ini");
    EXPECT_NE(branches.find("[KVT]"), std::string::npos);
    EXPECT_NE(branches.find("DateTime=20230105000000"), std::string::npos);
    EXPECT_NE(branches.find("North=S,9A95,5,"), std::string::npos);

    // A new broker name reads its own section of the branch table.
    kernel_->SetBrokerName("OTHER");
    // The file has no section for OTHER, so the table becomes empty and its stamp "0". Going back
    // to KVT reads the single branch from the file again without a new download.
    EXPECT_TRUE(kernel_->Reference().Branches().empty());
    EXPECT_EQ(kernel_->BranchTableSerial(), "0");
    kernel_->SetBrokerName("KVT");
    EXPECT_EQ(kernel_->Reference().Branches().size(), 1u);
}

TEST_F(OrderReferenceLink, ProductsTickSizesAndRiskTexts)
{
    Start();
    // Tag 57 comes twice in one body and each occurrence adds a member, so the parser must not
    // keep just the last value of a repeated tag.
    ASSERT_TRUE(server_.SendBody("1=2;2=4;51=2;13=TXF;53=tx;54=10;56=1;58=20231101;90=5;60=2;"
                                 "57=2:-1:TXFL3:1;57=2:-1:TXFA4:1.5;"));
    ASSERT_TRUE(server_.SendBody("1=2;2=4;51=2;13=OLD;56=0;58=20231101;"));
    ASSERT_TRUE(server_.SendBody("1=2;2=4;51=40;13=FAR;56=1;58=20231101;"));
    ASSERT_TRUE(server_.SendBody("1=2;2=4;51=2;13=MXF;56=1;58=20231101;"));
    ASSERT_TRUE(server_.SendBody("1=2;2=4;59=1;58=20231101;"));
    // Only the body with tag 59 closes the list, and a single notice comes for the whole run, not
    // one for each product.
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 4), -1) == 1; }));
    const std::vector<records::ProductRecord*> products = kernel_->Reference().Products();
    ASSERT_EQ(products.size(), 2u); // variant 0 and exchange 40 are left out
    EXPECT_EQ(FieldString(products[0]->Key.sno), "MXF"); // no sequence: the counter's 2 (after OLD's 1) sorts first
    EXPECT_EQ(products[1]->DecimalNumber, 0); // 10 is stored as 0
    EXPECT_EQ(records::RecordListCount(products[1]->Members), 2);
    // Two product heads of 112 bytes and the two members of TXF at 32 bytes each, 288 bytes
    // together. MXF has no members and adds only its head.
    EXPECT_EQ(root_.Read("Order/Symbols/Relation.dat").size(), 2u * 112u + 2u * 32u);
    const std::string versions = root_.Read("Order/Config/Versions.ini");
    EXPECT_NE(versions.find("FutTable=20231101"), std::string::npos);
    EXPECT_NE(versions.find("FutSet=20080930"), std::string::npos);

    ASSERT_TRUE(server_.SendBody("1=2;2=14;51=2;168=5;169=1;170=20230101;171=20231231;172=0.1:50:0.1|;26=tx;"));
    ASSERT_TRUE(server_.SendBody("1=2;2=14;59=1;51=2;62=20230106000000;"));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 14), -1) == 1; }));
    const records::TTickBeatEntry* tick = kernel_->FindTickBeat(2, 5, 20230601);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->DecimalPoint, 1);
    EXPECT_STREQ(tick->Comment, "tx");
    // The tick-size stamp is kept for each exchange separately, here for exchange 2.
    EXPECT_EQ(kernel_->TradeInfo().GetTickBeatStamp(2), "20230106000000");
    EXPECT_NE(root_.Read("Order/Config/TickBeat.ini").find("2=20230106000000"), std::string::npos);

    ASSERT_TRUE(server_.SendBodies(OrderServer::ListBodies(2, 18, {{{500, "1"}, {488, "1@m|0:1:2:<:3|c|h"}}},
                                                           {{500, "1"}, {62, "20230107000000"}})));
    ASSERT_TRUE(server_.SendBodies(OrderServer::ListBodies(2, 18, {{{500, "4"}, {488, "1:0:2330@506:60%"}}},
                                                           {{500, "4"}, {62, "20230108000000"}})));
    // Both lists end with the same kind of notice, so the wait is for two. Tag 500 tells them
    // apart, and each keeps its own stamp, so one can be refreshed without the other.
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 18), -1) == 2; }));
    EXPECT_EQ(kernel_->RiskManager().AlarmTerms(), std::vector<std::string>{"1=m|0:1:2:<:3|c|h"});
    EXPECT_EQ(kernel_->RiskManager().SettingsSerial(), "20230107000000");
    EXPECT_EQ(kernel_->RiskManager().SymbolsSerial(), "20230108000000");
}

TEST_F(OrderReferenceLink, StartUpReadsItsFilesAndDropsADamagedOne)
{
    // Both exchanges get the same stamp. When the requests at the end differ, the cause is the
    // damaged file and not a missing entry here.
    root_.Write("Order/Config/Versions.ini",
                "[ExchInfoSerialNo]\n5=20231201083000\n6=20231201083000\n"
                "[DataStructure]\nSymbol=20160608\n");
    std::string damaged(264, '\0');
    // The code field begins at byte 4 and is 20 bytes long. Filling all of it leaves no
    // terminating zero, and reading it as text would run on into the next field.
    damaged[0] = 5;
    std::memset(damaged.data() + 4, 'A', 20); // a code without its end
    root_.Write("Order/Symbols/Exchange05.dat", damaged);
    std::string good(264, '\0');
    good[0] = 6;
    good[2] = good[3] = '\xFF';
    std::memcpy(good.data() + 4, "OK1", 3);
    // The symbol's date, at byte 24, must not be earlier than the day of the exchange's stamp,
    // 20231201. An older record would be dropped on loading and the count for exchange 6 would be
    // 0.
    const std::int32_t date = 20231201;
    std::memcpy(good.data() + 24, &date, 4);
    root_.Write("Order/Symbols/Exchange06.dat", good);
    root_.Write("Order/Symbols/FieldRef.ini", "[011::LMT]\nname=x\n");
    root_.Write("Order/Config/System.ini", "[Property]\nUseOrderSymbols=1\nVellonMode=1\n");
    records::CertFileRecord cert{};
    std::strcpy(cert.BranchCode, "9A95");
    std::strcpy(cert.AccountNo, "1234567");
    cert.AccountType = 'S';
    std::strcpy(cert.CertPassword, "pw");
    ASSERT_TRUE(SaveCertFileInfo(root_.Path() + "Order/Config/CertFileInfo.dat", {cert}));

    g_states.clear();
    // The kernel is created here and not left to Start(), so that the callback is in place before
    // the first loading step reports itself.
    kernel_ = std::make_unique<TOrderKernel>();
    kernel_->SetStateEvent(&RecordState);
    Start();
    const std::vector<std::string> loaders = {"0 Loading File-Ctrl.",           "0 Loading Versions",
                                              "0 Loading System & Config. Ini", "0 Loading Field Reference",
                                              "0 Loading Exch-Category",        "0 Loading Future Relation Table",
                                              "0 Loading Symbol Information",   "0 Loading Risk-Ctrl Hint",
                                              "0 Loading Recommend Symbol",     "0 Loading Cert-Subject",
                                              "0 Loading Cert-File Information"};
    // The comparison copies the first eleven entries. With fewer in the list, begin() + 11 would
    // point past the end, so the assert has to stop the test before that.
    ASSERT_GE(g_states.size(), loaders.size());
    EXPECT_EQ(std::vector<std::string>(g_states.begin(), g_states.begin() + 11), loaders);
    EXPECT_TRUE(kernel_->Executed());
    EXPECT_EQ(kernel_->Reference().SymbolCount(5), 0u);
    EXPECT_EQ(kernel_->Reference().SymbolCount(6), 1u);
    EXPECT_EQ(kernel_->Reference().FieldRefs().size(), 1u);
    ASSERT_EQ(kernel_->CertFileInfo().size(), 1u);
    EXPECT_STREQ(kernel_->CertFileInfo()[0].CertPassword, "pw");
    // VellonMode reaches the request date rule of the report look-ups.
    EXPECT_TRUE(VellonMode());
    records::EntrustRecord request{};
    request.ProductClass = 'S';
    // Only the product class differs between the two checks: with function 'I' the rule fails for
    // 'S' and holds for 'T'.
    request.FunctionCode = 'I';
    EXPECT_FALSE(RequestDateRuleHolds(request));
    request.ProductClass = 'T';
    EXPECT_TRUE(RequestDateRuleHolds(request));

    // The damaged exchange is asked for whole, the other one from its stamp.
    EXPECT_TRUE(kernel_->RequestExchangeSymbols(5, false));
    EXPECT_TRUE(kernel_->RequestExchangeSymbols(6, false));
    Settle();
    EXPECT_EQ(server_.CountContaining("1=2;2=5;51=5;123=GZ;21=0;62=0;"), 1);
    EXPECT_EQ(server_.CountContaining("1=2;2=5;51=6;123=GZ;21=20231201;62=20231201083000;"), 1);
    // A category request with none held asks from the first stamp.
    EXPECT_TRUE(kernel_->RequestExchCategory(false));
    Settle();
    EXPECT_EQ(server_.CountContaining("1=2;2=25;62=20080101000000;"), 1);
}

TEST_F(OrderReferenceLink, CertificateFilesOfTheAccountsAreTakenForFileKinds)
{
    // Each round rewrites the settings and drops the kernel, since a running one would go on with
    // the kind it read at its start. The checks after the loop see the state left by the last
    // round, kind 2.
    for (const char* kind : {"3", "2"}) {
        root_.Write("Order/Config/System.ini", std::string("[Property]\nUseCertificate=") + kind + "\n");
        kernel_.reset();
        Start(false);
        // calloc zeroes the record, so fields not set here read as empty text or 0. The test does
        // not free it once it has been appended to the kernel's list.
        auto* a = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
        std::strcpy(a->BranchCode, "9A95");
        std::strcpy(a->AccountNo, "7654321");
        a->AccountType = 'S';
        std::strcpy(a->CertFile, "/certs/a.pfx");
        std::strcpy(a->CertPassword, "secret");
        kernel_->Lists().Append(TOrderListKind::OrderAccounts, a);
        kernel_->TakeCertificateFiles(true);
    }
    // An odd kind keeps no files; the even kind writes its entry with the password protected.
    std::vector<records::CertFileRecord> entries;
    std::string problem;
    // Reading through the loader gives the password back in clear, while the raw bytes of the file
    // must not contain it.
    ASSERT_TRUE(LoadCertFileInfo(root_.Path() + "Order/Config/CertFileInfo.dat", entries, problem));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0].CertFile, "/certs/a.pfx");
    EXPECT_STREQ(entries[0].CertPassword, "secret");
    EXPECT_EQ(root_.Read("Order/Config/CertFileInfo.dat").find("secret"), std::string::npos);
    EXPECT_EQ(kernel_->CertFileInfo().size(), 1u);
}

TEST_F(OrderReferenceLink, TradingOnExchange12RequeriesReservesWithinAMinute)
{
    // The clock is taken over before the kernel starts, so that the kernel's timing runs on it
    // from the outset. Time then passes only where the test advances it, and the minute costs no
    // real waiting.
    plat::test::DrivenClock clock;
    Start();
    auto* account = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
    std::strcpy(account->BranchCode, "9A95");
    std::strcpy(account->AccountNo, "7654321");
    account->AccountType = 'F';
    account->OrderWatchCount = 1;
    kernel_->Lists().Append(TOrderListKind::OrderAccounts, account);

    // The state has to be seen as 0 first. It is the change to 1 that sets off the new query of
    // the reserves.
    ASSERT_TRUE(server_.PushExchangeInfo({{51, "12"}, {12, "T"}, {32, "7"}, {42, "0"}}));
    ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(21, 1)) == 1; }));
    ASSERT_TRUE(server_.PushExchangeInfo({{51, "12"}, {12, "T"}, {32, "7"}, {42, "1"}}));
    ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(21, 1)) == 2; }));
    // Advances one second at a time, at most 61 times, and stops as soon as the request is seen at
    // the server.
    for (int second = 0; second < 61 && server_.CountContaining("1=2;2=6;") == 0; ++second) {
        if (second % 20 == 0) {
            // The server keeps the link alive on the driven clock.
            const int answered = server_.CountContaining("1=8;2=8;");
            ASSERT_TRUE(server_.SendServerTime(20231201, 90000));
            // Waits until the kernel has answered before time moves on; otherwise the driven clock
            // could run ahead of the messages and the link would look dead.
            ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=8;2=8;") == answered + 1; }));
        }
        clock.Advance(1000);
    }
    // The last step may have sent a request that had not yet arrived when the loop ended, so it is
    // waited for here. The count must be exactly one.
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=2;2=6;") == 1; }));
    EXPECT_EQ(account->QueryLetter, 'N');
    EXPECT_TRUE(kernel_->OnLine());
}

} // namespace

} // namespace reference_test
