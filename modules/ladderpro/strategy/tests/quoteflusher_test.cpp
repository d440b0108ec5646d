// The strategy engine over a symbol record, its tick history and order nodes held by the test:
// numbering, merging, deleting and their log lines byte for byte, the tick checks and triggers,
// stops made from fills, the row texts, and the hand-over and cancel faults it must survive.
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/base/routinelog.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/changerequest.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/storerecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/datetime.h"
#include "platform/core/namedlock.h"
#include "testsupport/testkit.h"
#include "testsupport/ticktable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quoteflusher_test {

namespace {

using plat::test::TempAppRoot;

// What BrokerLink answers: working quantities by node, and the answer its RecoverOrder gives.
std::map<const records::ReportEntry*, std::int32_t> g_left;
// Holds copies of the requests, so a test can inspect them after the engine's own request object
// is gone.
std::vector<std::pair<records::ReportEntry*, records::ChangeRequest>> g_recovers;
// 0 stands for an accepted request; a test sets another code, such as 109, to have the cancel
// refused.
std::int32_t g_recoverAnswer = 0;
records::THistRecord* g_history = nullptr;
int g_historyClosed = 0;

// A node the test never entered counts as having nothing left working, that is, as filled or gone.
std::int32_t LeftOf(records::ReportEntry* node)
{
    auto it = g_left.find(node);
    return it == g_left.end() ? 0 : it->second;
}
// Leaves g_left as it is: even an accepted cancel changes no quantity until the test lowers it and
// sends a report, as with a real server.
std::int32_t Recover(records::ReportEntry* node, records::ChangeRequest* request)
{
    g_recovers.emplace_back(node, *request);
    return g_recoverAnswer;
}
// Hands out the fixture's history whatever is asked, but fails the test when the engine requests
// another kind, period or flags.
records::THistRecord* OpenHistory(HWND, const records::THistRequest* request)
{
    EXPECT_EQ(0, request->Kind);
    EXPECT_EQ(1, request->Period);
    EXPECT_EQ(0u, request->Flags);
    return g_history;
}
void CloseHistory(HWND, records::THistRecord*)
{
    ++g_historyClosed;
}

// A quote record as the store makes it, with its tick table, a tick history the quote client's
// writer appends to under the history lock, and the engine logging into a file.
class Engine : public ::testing::Test {
protected:
    // The tick table steps by 0.1 below 100 and by 0.5 from 100 up. Prices around 100 make the
    // tests cross that border, so tick counts must be walked and not multiplied.
    Engine() : tick(1, {{0, 100, 0.1}, {100, 1000, 0.5}})
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        // All bits set is the state of values not yet received: a double reads as NaN and an
        // unsigned field as its maximum. It runs before the fields below are filled in.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = 2;
        std::strcpy(record.Key.sno, "TXFA7");
        record.Relation = &relation;
        relation.TickSize = &tick.entry;
        std::strcpy(zone.ShortName, "TAIFEX");
        zone.TimeZoneOffset = -480;
        relation.TimeZone = &zone;
        // The list is allocated here and freed in the destructor; it stores pointers to ticks and
        // does not own them.
        history.Entries = records::NewRecordList();
        // These globals outlive a fixture, so each test sets them again; otherwise quantities and
        // recorded requests would leak from one test to the next.
        g_history = &history;
        g_historyClosed = 0;
        g_left.clear();
        g_recovers.clear();
        g_recoverAnswer = 0;
        // The broker and price functions are replaced before the engine is built, so none of its
        // calls can find an unset pointer.
        brokerlink::GetLeftQuantity = LeftOf;
        brokerlink::RecoverOrder = Recover;
        pricelink::OpenHistData = OpenHistory;
        pricelink::CloseHistData = CloseHistory;
        // Freezes the clock so that the expected log lines can carry the constant stamp
        // <09:05:07>.
        plat::SetFixedNow(EncodeDateTime(2026, 12, 21, 9, 5, 7, 0));
        logPath = root.Write("Log/001_MON_PointExpertForm.log", "");
        EXPECT_TRUE(log.SwitchFile(logPath, true));
        flusher = std::make_unique<TQuoteFlusher>(HWND(7), &log);
    }
    ~Engine() override
    {
        // The engine goes first: its stop orders may still call the broker functions on
        // destruction, and those pointers, the clock and the history list are taken away below.
        flusher.reset();
        brokerlink::GetLeftQuantity = nullptr;
        brokerlink::RecoverOrder = nullptr;
        pricelink::OpenHistData = nullptr;
        pricelink::CloseHistData = nullptr;
        plat::ClearFixedNow();
        records::FreeRecordList(history.Entries);
    }

    // The log since the last call, its lines without the time stamps' CR LF.
    std::vector<std::string> NewLines()
    {
        // Reads the whole log again and starts at the offset reached last time, so each line is
        // returned once.
        const std::string text = root.Read("Log/001_MON_PointExpertForm.log");
        std::vector<std::string> lines;
        std::size_t at = seen;
        while (at < text.size()) {
            const std::size_t end = text.find("\r\n", at);
            // A last line without its CR LF is not returned; seen stays at its start and the next
            // call picks it up whole.
            if (end == std::string::npos)
                break;
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        seen = at;
        return lines;
    }

    // Appends a trade as the quote client would. The volume must exceed the engine's volume mark
    // for the tick to count as new.
    void Tick(std::uint32_t time, double price, std::uint32_t volume)
    {
        auto t = std::make_unique<records::TTickEntry>();
        std::memset(t.get(), 0, sizeof *t);
        t->dtTime = time;
        t->Last = price;
        t->Volume = volume;
        // The lock covers the append to the list, which the engine also reads; the tick is filled
        // in beforehand and is complete when it becomes visible.
        TLockGuard guard(historyLock);
        records::RecordListAppend(history.Entries, t.get());
        // The history list keeps the raw pointer, so ticks owns the entry. Moving the unique_ptr,
        // or growing the vector, does not change the entry's address.
        ticks.push_back(std::move(t));
    }

    // The symbol attached and its first notice taken (which only sets the volume mark).
    void Attach(std::uint32_t volume = 100, double last = 100)
    {
        // With the defaults the volume mark ends at 100, so tests that use this number their ticks
        // from 101 up.
        record.VOLUME = volume;
        record.LAST = last;
        record.TTIME = 90000;
        flusher->SetSymbol(&record);
        flusher->CheckPrice(&record);
        // Throws away the lines written so far, so a test's first NewLines() holds just what it
        // caused itself.
        NewLines();
    }

    // Price and text are given separately and must agree: the number is compared with trades, the
    // text with ladder rows. Cond2 stays at its defaults because a touch has one condition.
    static TFlushSetting Touch(char side, std::uint8_t op, double price, const char* text, int qty = 1)
    {
        TFlushSetting s;
        s.Kind = skTouch;
        s.ProductClass = 'T';
        s.TradeType = '9';
        s.Quantity = qty;
        s.Cond1.Operator = op;
        s.Cond1.TriggerPrice = price;
        s.Cond1.TriggerPriceText = text;
        s.Cond1.Side = side;
        return s;
    }

    // The records below point at one another and the engine is given some of them, so they are
    // members that live as long as the fixture. The engine is declared after them and is destroyed
    // before them in any case.
    TempAppRoot root;
    ticktest::TickTable tick;
    records::TQuoteSymbolRecord record{};
    records::TSymbolRelation relation{};
    records::TTimeZoneEntry zone{};
    records::THistRecord history{};
    // Opened by name, so it is the same lock that other holders of this name use, not a private
    // one.
    TNamedLock historyLock{"KVRTQ_HistoryDataSyncObject"};
    std::vector<std::unique_ptr<records::TTickEntry>> ticks;
    std::string logPath;
    TLogFile log;
    std::unique_ptr<TQuoteFlusher> flusher;
    // Offset in the log up to which NewLines() has returned lines.
    std::size_t seen = 0;
};

// An order node with its main record and fills, as BrokerLink keeps it.
struct Order {
    // main and node point at each other, and tests pass &node around, so an Order must stay where
    // it was built. The unique_ptr vector already prevents copying.
    records::EntrustRecord main{};
    records::ReportEntry node{};
    std::vector<std::unique_ptr<records::EntrustRecord>> fills;

    // Starts as an accepted new order, function 'I' with status 'Y'. The price text carries the
    // side letter, as in "B100.0", and the default compound code has exactly the 10 characters a
    // fill needs to make stops.
    Order(char side, char tradeType, const char* price, const char* sheet, const char* compound = "TXFA7  00F")
    {
        main.Owner = &node;
        main.Side = side;
        main.TradeType = tradeType;
        main.FunctionCode = 'I';
        main.Status = 'Y';
        std::strcpy(main.Price, price);
        std::strcpy(main.SheetNo, sheet);
        std::strcpy(main.OrderNo, "ab01");
        std::strcpy(main.CompoundCode, compound);
        node.Main = &main;
        node.Fills = records::NewRecordList();
    }
    ~Order() { records::FreeRecordList(node.Fills); }

    // Adds a fill but leaves g_left alone, so a test lowers the working quantity itself. The key
    // ties together the legs of one spread match.
    records::EntrustRecord* Fill(std::int32_t qty, const char* price, int leg = 0, const char* key = "m1")
    {
        auto f = std::make_unique<records::EntrustRecord>();
        f->Owner = &node;
        f->MatchedQty = qty;
        f->LegNo = leg;
        std::strcpy(f->Price113, price);
        std::strcpy(f->SheetNo, main.SheetNo);
        std::strcpy(f->Text36, key);
        records::RecordListAppend(node.Fills, f.get());
        fills.push_back(std::move(f));
        // The record belongs to this Order, so the pointer is good for as long as the Order lives.
        return fills.back().get();
    }
};

TEST(StrategyTexts, NumbersAndVocabulary)
{
    // The pairs sit on the carries: 51 is 1*26+25, giving "AZ", and 52 is 2*26, giving "BA". Two
    // letters end at "YZ" for 675; 676, which is 26*26, starts three.
    const std::pair<int, const char*> numbers[] = {{0, "A"},   {1, "B"},   {25, "Z"},   {26, "AA"},
                                                   {51, "AZ"}, {52, "BA"}, {675, "YZ"}, {676, "AAA"}};
    for (auto [n, text] : numbers)
        EXPECT_EQ(text, StrategyNumber(n)) << n;

    EXPECT_EQ(">=", OperatorText(4));
    EXPECT_EQ("=", OperatorText(3));
    EXPECT_EQ("--", OperatorText(0));
    // Codes outside the known operators, below and above, give dashes and not an empty text.
    EXPECT_EQ("--", OperatorText(6));
    EXPECT_EQ("買進", SideText('B'));
    EXPECT_EQ("--", SideText('X'));
    // Each row gives a product class and trade type, the text shown and the type that closes the
    // position. Stock types '3' and '4' close with '2' and '1', the others with '0', and the 'T',
    // 'O' and 'S' rows with '9'.
    const struct {
        char cls, type;
        const char* text;
        char close;
    } types[] = {{'C', '0', "現股", '0'}, {'C', '3', "融資", '2'}, {'C', '4', "融券", '1'}, {'C', '7', "現沖", '0'},
                 {'C', '9', "", '0'},     {'L', '0', "現股", '0'}, {'T', 'Y', "當沖", '9'}, {'O', '1', "平倉", '9'},
                 {'S', 'Q', "--", '9'},   {'Z', '0', "", '0'}};
    for (const auto& t : types) {
        EXPECT_EQ(t.text, TradeTypeText(t.cls, t.type)) << t.cls << t.type;
        EXPECT_EQ(t.close, CloseTradeType(t.cls, t.type)) << t.cls << t.type;
    }
    // Three groups: not reached, reached with the condition's number as code, and undefined for
    // the rest. The code is printed in each.
    EXPECT_EQ("未達成(Code=-1)", StateText(-1));
    EXPECT_EQ("已達成(Code=2)", StateText(2));
    EXPECT_EQ("未定義(Code=7)", StateText(7));
    // The time is one number read as HHMMSS, so 90507 needs its leading zero put back.
    EXPECT_EQ("09:05:07", TimeText(90507));
    // Codes depend on the class: 'T' knows 2 as FOK, an unknown code for 'O' falls back to ROD,
    // and class 'C' has none to show.
    EXPECT_EQ("FOK", TimeInForceText('T', 2));
    EXPECT_EQ("ROD", TimeInForceText('O', 9));
    EXPECT_EQ(" -- ", TimeInForceText('C', 1));
    // -1 marks a missing value, while 0 is a real one and must not be treated as missing.
    EXPECT_TRUE(IsNoValue(-1));
    EXPECT_FALSE(IsNoValue(0));
}

TEST_F(Engine, AddsMergesRefusesAndLogsEachLine)
{
    Attach();
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5", 2));
    EXPECT_EQ((std::vector<std::string>{
                  "<09:05:07><新增洗價設定><策略：觸價><觸價委託：種類=自動,數量=2>",
                  "                        <條  件：成交價 >= 100.5 執行 限價(100.5), 買進, ROD >",
                  "<09:05:07><新增洗價設定><新增一筆設定><策略編號=A><設定結束>",
              }),
              NewLines());
    // The same condition again adds to the listed setting, 2 + 3 = 5, and uses up no new number.
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5", 3));
    std::vector<std::string> lines = NewLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("<09:05:07><新增洗價設定><洗價設定已存在，累計委託數量。><策略編號=A><原始數量=2><新增數量=3><設定結束>",
              lines[2]);
    ASSERT_EQ(1u, flusher->Settings().size());
    EXPECT_EQ(5, flusher->Settings()[0]->Quantity);

    // Without an operator there is nothing to compare, so the setting is refused with a log line
    // and the list keeps its size.
    TFlushSetting none = Touch('B', opNone, 100.5, "100.5");
    flusher->AddSetting(none);
    lines = NewLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("<09:05:07><新增洗價設定><錯誤：不指定運算子是不能洗價的>", lines.back());
    EXPECT_EQ(1u, flusher->Settings().size());

    // A reached setting is never merged into; numbering goes on.
    flusher->Settings()[0]->State = 1;
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5", 1));
    ASSERT_EQ(2u, flusher->Settings().size());
    EXPECT_EQ("B", flusher->Settings()[1]->Number);

    // Stop-order settings share the counter in lower case; clearing the price checks restarts it.
    TStopOrderSetting* stop = flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 2, 3, '0', 'T', "100.0");
    ASSERT_NE(nullptr, stop);
    EXPECT_EQ("c", stop->Number);
    // Zero ticks for both take-profit and stop-loss leave nothing to make from a fill, so no
    // setting is returned.
    EXPECT_EQ(nullptr, flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 0, 0, '0', 'T', "100.0"));
    // A, B and c are taken, so these 23 run from D to Z; the refused settings above used no
    // number. Each price differs, otherwise they would merge.
    for (int i = 0; i < 23; ++i)
        flusher->AddSetting(Touch('S', opLessEqual, 90 - i * 0.1, std::to_string(900 - i).c_str()));
    EXPECT_EQ("Z", flusher->Settings().back()->Number);
    flusher->AddSetting(Touch('S', opLessEqual, 50, "50.0"));
    EXPECT_EQ("AA", flusher->Settings().back()->Number);
    NewLines();
    // The counter restarts although stop order c is still listed, so the next price check is A
    // again.
    flusher->ClearSettings();
    EXPECT_EQ((std::vector<std::string>{"<09:05:07><清除所有洗價設定>"}), NewLines());
    flusher->AddSetting(Touch('S', opLessEqual, 50, "50.0"));
    EXPECT_EQ("A", flusher->Settings().back()->Number);
}

TEST_F(Engine, DeletesMatchAMovingStopOnlyAtItsStop)
{
    Attach();
    TFlushSetting holder;
    // Takes its basis from LAST, 100.0, and sets the stop 5 ticks of 0.1 below it, at 99.5.
    flusher->AddMovingClose(holder, 5, 0, pkMarket, 2, '0', 'T', 'S');
    ASSERT_EQ(1u, flusher->Settings().size());
    const TFlushSetting& s = *flusher->Settings()[0];
    EXPECT_EQ("100.0", s.Cond1.TriggerPriceText);
    EXPECT_EQ("99.5", s.Cond2.TriggerPriceText);
    NewLines();

    EXPECT_EQ(2, flusher->QuantityAt(skMovingStop, 'S', "100.0")) << "counted at its basis";
    EXPECT_EQ("", flusher->NumbersAt(skMovingStop, 'S', "100.0")) << "listed at its stop only";
    EXPECT_EQ("A-2", flusher->NumbersAt(skMovingStop, 'S', "99.5"));
    // At the basis price nothing matches: the log gets the filter line and the end line, and the
    // setting stays.
    flusher->DeleteSettingsAt(skMovingStop, 'S', "100.0");
    EXPECT_EQ(1u, flusher->Settings().size());
    flusher->DeleteSettingsAt(skMovingStop, 'S', "99.5");
    EXPECT_TRUE(flusher->Settings().empty());
    EXPECT_EQ((std::vector<std::string>{
                  "<09:05:07><刪除洗價設定><過濾條件：移動停損,買賣=賣出,Price=100.0>",
                  "<09:05:07><刪除洗價設定><刪除結束>",
                  "<09:05:07><刪除洗價設定><過濾條件：移動停損,買賣=賣出,Price=99.5>",
                  "<09:05:07><刪除洗價設定><符合刪除設定><策略編號：A><條件二><洗價狀態：未達成(Code=0)><停損檔數=5,"
                  "停利檔數=0>"
                  "<觸價後委託種類=自動,數量=2>",
                  "<09:05:07><刪除洗價設定><刪除結束>",
              }),
              NewLines());
}

TEST_F(Engine, StopOrdersAllFilledCancelNothingAndNoneLogDashes)
{
    Attach();
    // No entry is made in g_left, so the node reports 0 left and counts as filled.
    Order filled('B', '0', "B100.0", "S001");
    TStopOrderSetting* a = flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 2, 3, '0', 'T', "100.0");
    flusher->AttachOrder(a, &filled.node); // left 0: all filled
    flusher->AddStopOrder(skStopLimit, 'S', 1, 0, pkLimit, 2, 3, '0', 'T', "101.0");
    NewLines();
    // Removes the buy setting alone; the sell setting, which never got an order, is left for
    // ClearStopOrders and shows "--" in place of order numbers.
    flusher->DeleteStopOrdersBySide('B');
    flusher->ClearStopOrders();
    EXPECT_TRUE(g_recovers.empty());
    EXPECT_TRUE(flusher->StopOrders().empty());
    EXPECT_EQ((std::vector<std::string>{
                  "<09:05:07><批次刪除停損單設定><過濾條件：買賣=買進>",
                  "<09:05:07><批次刪除停損單設定><策略：停損停利><策略編號：a><總委託數量：0><委託回報筆數=1>"
                  "<委託單號:電子單號:刪單數量=S001:ab01:0,>",
                  "<09:05:07><批次刪除停損單設定><刪除結束>",
                  "<09:05:07><全部刪除停損單設定><刪除開始>",
                  "<09:05:07><全部刪除停損單設定><策略：停損停利><策略編號：b><總委託數量：0><委託回報筆數=0>"
                  "<委託單號:電子單號:刪單數量=-->",
                  "<09:05:07><全部刪除停損單設定><刪除結束>",
              }),
              NewLines());
}

TEST_F(Engine, FirstNoticeOnlyLogsAndTouchFiresAtItsLevel)
{
    std::vector<std::string> sent;
    // Notes the setting as the handler sees it: the quantity is still there at this point and is
    // set to 0 after the hand-over.
    flusher->OnTrigger = [&](TFlushSetting& s) {
        sent.push_back(s.Number + "@" + s.Cond1.ReachedPriceText + ":" + s.OrderPriceText + ":" +
                       std::to_string(s.Quantity) + ":" + std::to_string(s.State));
        // True tells the engine that the order was taken over; false or an exception marks the
        // setting as failed.
        return true;
    };
    record.VOLUME = 100;
    record.LAST = 100.2;
    record.TTIME = 90001;
    flusher->SetSymbol(&record);
    // Attaching takes the record's current volume as mark, so trades up to 100 count as seen.
    EXPECT_EQ(100, flusher->VolumeMark());
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5", 2));
    // All bits set means no volume has arrived yet, which makes the mark -1.
    record.VOLUME = 0xFFFFFFFF;
    flusher->SetSymbol(nullptr);
    flusher->SetSymbol(&record);
    EXPECT_EQ(-1, flusher->VolumeMark());
    // Added anew because changing the symbol dropped the earlier one: it is later handed over as A
    // with quantity 2, while a merge would have made 4.
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5", 2));
    Tick(90002, 100.6, 120); // passed before the engine took its first notice
    record.VOLUME = 120;
    NewLines();
    flusher->CheckPrice(&record);
    EXPECT_EQ((std::vector<std::string>{"<09:05:07><執行洗價><避開第一次註冊即時價不洗><90001, 100.2, 120>"}),
              NewLines());
    EXPECT_EQ(120, flusher->VolumeMark());
    // The volume still equals the mark of 120, so the 100.6 trade stays uncompared although it
    // would meet 100.5.
    flusher->CheckPrice(&record);
    EXPECT_TRUE(sent.empty()) << "old ticks are never compared";

    Tick(90003, 100.4, 121);
    flusher->CheckPrice(&record);
    EXPECT_TRUE(sent.empty());
    Tick(90004, 100.5, 122);
    Tick(90005, 100.6, 123);
    // Two new trades arrive in one notice and are walked in order. The first that meets the level,
    // 100.5 at 09:00:04, is the one reported, not the latest.
    flusher->CheckPrice(&record);
    EXPECT_EQ((std::vector<std::string>{"A@100.5:100.5:2:1"}), sent);
    EXPECT_EQ((std::vector<std::string>{
                  "<09:05:07><執行洗價><策略：觸價><策略編號：A><條件一：達成。09:00:04 成交價 100.5 >= 100.5>"}),
              NewLines());
    // After the hand-over the setting stays listed with quantity 0. QuantityAt leaves it out
    // because it no longer waits, while NumbersAt still shows it as "A-0".
    EXPECT_EQ(0, flusher->Settings()[0]->Quantity);
    EXPECT_EQ(0, flusher->QuantityAt(skTouch, 'B', "100.5"));
    EXPECT_EQ("A-0", flusher->NumbersAt(skTouch, 'B', "100.5"));

    // Closed for trading: nothing is compared.
    record.FUTTRDSTAT = 2;
    flusher->AddSetting(Touch('S', opLessEqual, 100, "100.0"));
    // 99 would meet the level of 100, so the unchanged count of sent orders comes from the trading
    // state and nothing else.
    Tick(90006, 99, 124);
    flusher->CheckPrice(&record);
    EXPECT_EQ(1u, sent.size());

    // A new session: every later tick counts, also below the old volume.
    record.FUTTRDSTAT = 0xFFFF;
    // Puts the volume mark back to 0; without it a tick of volume 3 would lie below the old mark
    // and be skipped.
    flusher->ResetSession(2);
    EXPECT_EQ(0, flusher->VolumeMark());
    Tick(84500, 99.5, 3);
    flusher->CheckPrice(&record);
    ASSERT_EQ(2u, sent.size());
    // The price reached is 99.5, so the trade at 99 from the closed period was not compared later.
    // The order price stays the trigger's 100.0.
    EXPECT_EQ("B@99.5:100.0:1:1", sent[1]);
}

TEST_F(Engine, OcoFiresOnceAndALongsMovingStopFollowsTrades)
{
    Attach();
    std::vector<std::string> sent;
    // State holds the number of the condition reached, 1 or 2, so it can be passed straight to
    // Condition().
    flusher->OnTrigger = [&](TFlushSetting& s) {
        sent.push_back(s.Number + ":" + std::to_string(s.State) + ":" + s.Condition(s.State).Side + ":" +
                       s.OrderPriceText);
        return true;
    };
    TFlushSetting oco = Touch('S', opGreaterEqual, 101, "101.0");
    oco.Kind = skOco;
    oco.Cond2.Operator = opLessEqual;
    oco.Cond2.TriggerPrice = 99;
    oco.Cond2.TriggerPriceText = "99.0";
    oco.Cond2.Side = 'S';
    flusher->AddSetting(oco);
    TFlushSetting holder;
    flusher->AddMovingClose(holder, 5, 0, pkMarket, 1, '0', 'T', 'S'); // basis 100.0, stop 99.5
    EXPECT_EQ("B", holder.Number);
    NewLines();
    // The trades walk the stop: at 101 it goes to 99.7 and at 102 to 99.9. 101.5 is below the
    // basis and does not lower it, and 98 is under 99.9 and fires. 98 would also meet the OCO's
    // second condition.
    Tick(90100, 101, 101);
    Tick(90101, 102, 102);
    Tick(90102, 101.5, 103);
    Tick(90103, 98, 104);
    flusher->CheckPrice(&record);
    // B's order price is empty because it goes at market.
    EXPECT_EQ((std::vector<std::string>{"A:1:S:101.0", "B:2:S:"}), sent) << "the OCO's second condition never goes";
    const TFlushSetting& moving = *flusher->FindSetting("B");
    EXPECT_EQ("102.0", moving.Cond1.TriggerPriceText);
    // Four ticks of 0.5 lead from 102 down to 100, and the fifth, of 0.1, to 99.9.
    EXPECT_EQ("99.9", moving.Cond2.TriggerPriceText) << "5 ticks down across the 100 band";
    const std::vector<std::string> lines = NewLines();
    // One line for the OCO, two for the moved stop, at 101 and at 102, and one for the stop
    // reached.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("<09:05:07><執行洗價><策略：移動停損><策略編號：B><調整停損價><移動停損 5 檔，由 99.5 改為 "
              "99.7><調整基準=101.0>"
              "<成本價=100.0>",
              lines[1]);
    EXPECT_EQ("<09:05:07><執行洗價><策略：移動停損><策略編號：B><條件二：達成。09:01:03 成交價 98.0 <= 99.9>",
              lines[3]);

    // The same holder updates its listed setting; without LAST there is none to make.
    record.LAST = std::numeric_limits<double>::quiet_NaN();
    TFlushSetting other;
    flusher->AddMovingClose(other, 5, 0, pkMarket, 1, '0', 'T', 'B');
    EXPECT_EQ((std::vector<std::string>{"<09:05:07><新增移動平倉設定><錯誤：商品沒有即時價>"}), NewLines());
}

TEST_F(Engine, BuyLimitNearLimitUpGoesAtLimitUp)
{
    // Set ahead of Attach so the limits are on the record before the engine sees its first notice.
    record.CEIL = 101.0;
    record.FLOOR = 90.0;
    Attach();
    std::vector<std::string> sent;
    flusher->OnTrigger = [&](TFlushSetting& s) {
        sent.push_back(s.OrderPriceText);
        return true;
    };
    // At 0.5 a tick, two ticks above 100.8 already pass the limit of 101.0, so both offsets must
    // end on it.
    for (std::uint16_t offset : {2, 3}) {
        TFlushSetting s = Touch('B', opGreaterEqual, 100.8, "100.8");
        s.OffsetTicks = offset;
        s.Number = "N" + std::to_string(offset);
        flusher->AddSetting(s);
    }
    Tick(90200, 100.8, 200);
    flusher->CheckPrice(&record);
    EXPECT_EQ((std::vector<std::string>{"101.0", "101.0"}), sent);
}

TEST_F(Engine, FillsMakeStopsAndPartialFillsAddToOne)
{
    Attach();
    Order buy('B', '0', "B100.0", "S010");
    TStopOrderSetting* stop = flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 4, 2, '0', 'T', "100.0");
    // The order matches the setting by side and price, so its first report attaches it and the 5
    // still working become the open quantity.
    g_left[&buy.node] = 5;
    EXPECT_TRUE(flusher->OnOrderReport(&buy.node, false));
    EXPECT_EQ(5, stop->OpenQty);
    NewLines();

    // The working quantity is lowered before each fill is passed on: 5 to 3 for a fill of 2, then
    // to 0 for the remaining 3.
    g_left[&buy.node] = 3;
    EXPECT_TRUE(flusher->AddStopsOnFill(buy.Fill(2, "100.0")));
    g_left[&buy.node] = 0;
    EXPECT_TRUE(flusher->AddStopsOnFill(buy.Fill(3, "100.0")));
    // Both fills are at 100.0 and give the same conditions, so the second merges into the first: 2
    // + 3 = 5.
    ASSERT_EQ(1u, flusher->Settings().size());
    const TFlushSetting& s = *flusher->Settings()[0];
    EXPECT_EQ("A", s.Number);
    EXPECT_EQ(5, s.Quantity);
    EXPECT_EQ(opGreaterEqual, s.Cond1.Operator);
    // Take-profit is 4 ticks of 0.5 above 100.0, and the stop below is 2 ticks of 0.1 under it.
    // The two sides of 100 use different steps.
    EXPECT_EQ("102.0", s.Cond1.TriggerPriceText);
    EXPECT_EQ(opLessEqual, s.Cond2.Operator);
    EXPECT_EQ("99.8", s.Cond2.TriggerPriceText);
    // The stop closes a buy, so it sells, with the closing trade type of class 'T'.
    EXPECT_EQ('S', s.Cond2.Side);
    EXPECT_EQ('9', s.TradeType);
    EXPECT_EQ(1, stop->Done);
    const std::vector<std::string> lines = NewLines();
    // Six lines for each fill: the fill itself, the setting's four lines and the end line.
    ASSERT_EQ(12u, lines.size());
    EXPECT_EQ("<09:05:07><收到成交回報後生成停損、停利洗價設定><委託單號=S010,成交價=100.0,成交數量=2>", lines[0]);
    EXPECT_EQ("                        <條件二：成交價 <= 99.8 執行 限價(99.8), 賣出, ROD >", lines[3]);
    EXPECT_EQ("<09:05:07><新增洗價設定><新增一筆設定><策略編號=A><設定結束>", lines[4]);
    EXPECT_EQ("<09:05:07><收到成交回報後生成停損、停利洗價設定><新增設定結束>", lines[5]);
    EXPECT_EQ("<09:05:07><新增洗價設定><洗價設定已存在，累計委託數量。><策略編號=A><原始數量=2><新增數量=3><設定結束>",
              lines[10]);

    // A spread fill prices leg 2 minus leg 1; a code under 10 characters makes none.
    Order spread('S', '0', "S5.0", "S011", "TXFA7/B7 12");
    TStopOrderSetting* legs = flusher->AddStopOrder(skStopLimit, 'S', 1, 0, pkLimit, 0, 2, '0', 'T', "5.0");
    flusher->AttachOrder(legs, &spread.node);
    // The first leg is stored without asking for stops, as one leg gives no spread price. The
    // second has the same key "k1" and is priced against it: 105.5 - 100.0 = 5.5.
    spread.Fill(1, "100.0", 1, "k1");
    EXPECT_TRUE(flusher->AddStopsOnFill(spread.Fill(1, "105.5", 2, "k1")));
    EXPECT_EQ("5.5", flusher->Settings().back()->CostPriceText);
    Order shortCode('B', '0', "B100.0", "S012", "TXFA700");
    TStopOrderSetting* third = flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 0, 2, '0', 'T', "99.0");
    flusher->AttachOrder(third, &shortCode.node);
    // Taken before the call, because a refused fill must leave the list of settings as it was.
    const std::size_t before = flusher->Settings().size();
    EXPECT_FALSE(flusher->AddStopsOnFill(shortCode.Fill(1, "99.0")));
    EXPECT_EQ(before, flusher->Settings().size());
    flusher.reset(); // its stop orders cancel through the nodes, which go with this test
}

TEST_F(Engine, RowLabelsAndHints)
{
    Attach();
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5", 3));
    TFlushSetting second = Touch('B', opGreaterEqual, 100.5, "100.5", 0);
    // A number given beforehand keeps the setting from merging into A, although its condition is
    // the same.
    second.Number = "B";
    flusher->AddSetting(second);
    EXPECT_EQ("A-3", flusher->NumbersAt(skTouch, 'B', "100.5"));
    // Now neither has a quantity, so the last one is shown alone.
    flusher->Settings()[0]->Quantity = 0;
    EXPECT_EQ("B-0", flusher->NumbersAt(skTouch, 'B', "100.5"));
    EXPECT_EQ("", flusher->StrategyHint(skTouch, 'S', "100.5"));
    // Both touch settings are described, each with quantity 0, because the hint does not filter by
    // quantity. Touch hints carry no number.
    EXPECT_EQ("## 策略模式：觸價 ##\n\n數量：0\n種類：自動\n條件：成交價 >= 100.5 執行 限價(100.5), 買進, ROD\n狀態：--"
              "\n\n數量：0\n種類：自動\n條件：成交價 >= 100.5 執行 限價(100.5), 買進, ROD\n狀態：--",
              flusher->StrategyHint(skTouch, 'B', "100.5"));

    TFlushSetting oco = Touch('S', opGreaterEqual, 101, "101.0", 2);
    oco.Kind = skOco;
    // Market price makes the hint show 市價 and IOC where the touch above shows its limit price and
    // ROD.
    oco.PriceKind = pkMarket;
    oco.Cond2.Operator = opLessEqual;
    oco.Cond2.TriggerPrice = 99;
    oco.Cond2.TriggerPriceText = "99.0";
    oco.Cond2.Side = 'S';
    flusher->AddSetting(oco);
    // Found through the second condition, at 99.0, yet both conditions are printed. Its number is
    // B because the number given by hand above did not move the counter.
    EXPECT_EQ("## 策略模式：OCO ##\n\n編號：B\n數量：2\n種類：自動\n條件：成交價 >= 101.0 執行 市價, 賣出, IOC\n"
              "\u3000\u3000\u3000或\n\u3000\u3000\u3000成交價 <= 99.0 執行 市價, 賣出, IOC\n狀態：--/--",
              flusher->StrategyHint(skOco, 'S', "99.0"));
    // The same OCO found through its first condition, at 101.0.
    EXPECT_EQ("## 刪除策略模式：OCO ##\n\n編號：B\n數量：2\n種類：自動", flusher->DeleteHint(skOco, 'S', "101.0"));

    Order buy('B', '0', "B100.0", "S020");
    TStopOrderSetting* stop = flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 4, 2, '0', 'T', "100.0");
    g_left[&buy.node] = 4;
    flusher->AttachOrder(stop, &buy.node);
    // No price check lies on this row, so the comma after the stop order is stripped.
    EXPECT_EQ("c-4", flusher->LabelsAt(skStopLimit, 'B', "100.0"));
    EXPECT_EQ(4, flusher->TotalBySide(skStopLimit, 'B'));
    EXPECT_EQ("## 策略模式：停損停利 ##\n\n編號：c\n數量：4\n停損：2 檔、停利：4 檔",
              flusher->StrategyHint(skStopLimit, 'B', "100.0"));
    EXPECT_EQ("## 刪除策略模式：停損停利 ##\n\n編號：c\n數量：4", flusher->DeleteHint(skStopLimit, 'B', "100.0"));
    EXPECT_EQ("", flusher->StrategyHint(skTouch, 'B', "100.0")) << "touch hints need a touch setting";
    // Both OCO conditions are on the sell side, and the quantity of 2 is still counted once.
    EXPECT_EQ(2, flusher->QuantityBySide(skOco, 'S'));
    EXPECT_EQ(6, flusher->TotalBySide(skOco, 'S') + flusher->TotalBySide(skStopLimit, 'B'));
    // The engine holds a pointer to buy's node, and buy is destroyed at the end of this test,
    // before the fixture; so the engine has to go now.
    flusher.reset();
}

// The trigger handler opens modal UI that pumps further notices and clears every strategy: the
// walk neither touches freed settings nor compares an older tick after a newer one moved a stop.
TEST_F(Engine, NestedNoticesAndClearsInTheHandlerAreSafe)
{
    Attach();
    TFlushSetting holder;
    flusher->AddMovingClose(holder, 5, 0, pkMarket, 1, '0', 'T', 'S'); // A: basis 100.0, stop 99.5
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5")); // B
    // The same condition as before, so it merges into B and the next new setting is C.
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5", 1));
    TFlushSetting c = Touch('S', opLessEqual, 99.0, "99.0");
    flusher->AddSetting(c); // C
    std::vector<std::string> sent;
    int depth = 0;
    flusher->OnTrigger = [&](TFlushSetting& s) {
        sent.push_back(s.Number);
        ++depth;
        Tick(90301, 103, 302); // newer trade moves A's stop up ...
        // The notice inside the handler must return without walking: a second walk would run this
        // handler again and raise depth to 2.
        flusher->CheckPrice(&record); // ... pumped inside the handler
        EXPECT_EQ(1, depth) << "no nested walk";
        // Removes the very setting that s refers to, along with those reached but not yet handed
        // over, so the engine must check each one again before passing it on.
        flusher->ClearSettings();
        flusher->ClearStopOrders();
        --depth;
        return true;
    };
    // Both ticks wait when the one notice comes, so B and C are both reached before the first
    // hand-over starts.
    Tick(90300, 100.5, 301);
    Tick(90300, 99.0, 302); // C's level, in the same notice
    flusher->CheckPrice(&record);
    EXPECT_EQ((std::vector<std::string>{"B"}), sent) << "C was cleared before its hand-over";
    EXPECT_TRUE(flusher->Settings().empty());
    const std::vector<std::string> lines = NewLines();
    // Searches for the line instead of using a fixed index, since the moving stop writes lines of
    // its own here.
    bool skipped = false;
    for (const std::string& l : lines)
        skipped = skipped || l.find("<策略編號：C><送單前策略已刪除：不送單>") != std::string::npos;
    EXPECT_TRUE(skipped);

    // Nothing is left to fire on the pumped tick either.
    flusher->CheckPrice(&record);
    // The 103 trade is still in the history and would meet B's level, but no setting remains to be
    // compared.
    EXPECT_EQ(1u, sent.size());
}

TEST_F(Engine, FailedHandOverLeavesAFailedSettingAndItsLine)
{
    Attach();
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5", 2));
    flusher->AddSetting(Touch('S', opLessEqual, 99.0, "99.0", 1));
    int calls = 0;
    // Covers both ways to fail: A throws and B returns false. Each must end the same, and A's
    // exception must not keep B from being handed over.
    flusher->OnTrigger = [&](TFlushSetting& s) -> bool {
        ++calls;
        if (s.Number == "A")
            throw std::runtime_error("modal failed");
        return false;
    };
    NewLines();
    Tick(90400, 100.5, 401);
    Tick(90401, 99.0, 402);
    flusher->CheckPrice(&record);
    // Another trade at A's level: a failed setting keeps its reached state, so it does not fire
    // again.
    Tick(90402, 100.5, 403);
    flusher->CheckPrice(&record);
    EXPECT_EQ(2, calls) << "never handed over twice";
    for (const auto& s : flusher->Settings()) {
        EXPECT_TRUE(s->Failed);
        EXPECT_GT(s->State, 0);
        EXPECT_EQ(0, s->Quantity);
        EXPECT_NE(std::string::npos, s->Condition(s->State).StatusText.find("送單失敗"));
    }
    const std::vector<std::string> lines = NewLines();
    // The two lines for the levels reached come first and the two failures after them, because the
    // hand-overs follow the comparing of all ticks.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("<09:05:07><執行洗價><策略：觸價><策略編號：A><錯誤：觸價後送單失敗>", lines[2]);
    EXPECT_EQ("<09:05:07><執行洗價><策略：觸價><策略編號：B><錯誤：觸價後送單失敗>", lines[3]);
}

// A refused delete keeps the setting (still making stops for its working order) and logs the
// code; a refused 'D' report keeps the node; another window's order at its price stays its own.
TEST_F(Engine, RefusedCancelsKeepTheSettingAndForeignOrdersStayUnattached)
{
    Attach();
    Order mine('B', '0', "B100.0", "S030");
    Order foreign('B', '0', "B100.0", "S031");
    TStopOrderSetting* stop = flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 4, 2, '0', 'T', "100.0");
    // Different quantities tell the two orders apart: an open quantity of 2 means mine was
    // attached, and 9 would mean both were.
    g_left[&mine.node] = 2;
    g_left[&foreign.node] = 7;
    EXPECT_TRUE(flusher->OnOrderReport(&mine.node, false));
    EXPECT_FALSE(flusher->OnOrderReport(&foreign.node, false)) << "it waited for one order only";
    EXPECT_EQ(2, stop->OpenQty);
    EXPECT_EQ(2, flusher->TotalBySide(skStopLimit, 'B'));

    // From here on the broker refuses cancels with code 109, the code expected in the log below.
    g_recoverAnswer = 109;
    NewLines();
    flusher->DeleteStopOrdersAt(skStopLimit, 'B', "100.0");
    ASSERT_EQ(1u, g_recovers.size());
    EXPECT_EQ(&mine.node, g_recovers[0].first);
    EXPECT_EQ('D', g_recovers[0].second.FunctionCode);
    // The request asks for all 2 still working, while the log line shows 0 for the order, because
    // the cancel was refused.
    EXPECT_EQ(2, g_recovers[0].second.CancelQty);
    ASSERT_EQ(1u, flusher->StopOrders().size()) << "kept while its order works";
    EXPECT_TRUE(stop->Cancelling);
    EXPECT_EQ((std::vector<std::string>{
                  "<09:05:07><刪除停損單設定><過濾條件：停損停利,買賣=買進,Price=100.0>",
                  "<09:05:07><刪除停損單設定><策略編號：a><總委託數量：2><委託回報筆數=1><委託單號:電子單號:刪單數量="
                  "S030:ab01:0,>",
                  "<09:05:07><刪除停損單設定><策略編號：a><刪單被拒><筆數=1><代碼=109>",
                  "<09:05:07><刪除停損單設定><刪除結束>",
              }),
              NewLines());

    // The server refuses a delete: the node stays and still makes stops when it fills.
    mine.main.FunctionCode = 'D';
    // Function 'D' with status 'E' is a refused delete: the order works on, so the setting must
    // keep its node.
    mine.main.Status = 'E';
    EXPECT_TRUE(flusher->OnOrderReport(&mine.node, false));
    EXPECT_TRUE(stop->HasOrder(&mine.node));
    // The order fills after all. The setting makes its stops first and is dropped afterwards, as
    // nothing is left working and it was already being cancelled.
    g_left[&mine.node] = 0;
    EXPECT_TRUE(flusher->AddStopsOnFill(mine.Fill(2, "100.0")));
    EXPECT_EQ(1u, flusher->Settings().size());
    EXPECT_TRUE(flusher->StopOrders().empty()) << "nothing left working: the cancelling setting goes";

    // An accepted delete with nothing left detaches the node; the setting then goes.
    Order other('S', '0', "S101.0", "S032");
    TStopOrderSetting* second = flusher->AddStopOrder(skStopLimit, 'S', 1, 0, pkLimit, 4, 2, '0', 'T', "101.0");
    g_left[&other.node] = 1;
    flusher->AttachOrder(second, &other.node);
    g_recoverAnswer = 0;
    flusher->DeleteStopOrdersBySide('S');
    // The request was accepted, but 1 is still working until the report arrives, so the setting
    // waits.
    ASSERT_EQ(1u, flusher->StopOrders().size());
    other.main.FunctionCode = 'D';
    other.main.Status = 'Y';
    // Both are needed for the node to go: the accepted 'D' report and a working quantity of 0.
    g_left[&other.node] = 0;
    EXPECT_TRUE(flusher->OnOrderReport(&other.node, false));
    EXPECT_TRUE(flusher->StopOrders().empty());

    // A send that returned no node drops its setting.
    TStopOrderSetting* lost = flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 4, 2, '0', 'T', "98.0");
    flusher->DropStopOrder(lost);
    EXPECT_TRUE(flusher->StopOrders().empty());
}

} // namespace

} // namespace quoteflusher_test
