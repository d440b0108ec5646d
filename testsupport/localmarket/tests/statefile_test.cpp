// The market's state file under many orders and a kill: each change is appended as a record, the
// file is written whole only now and then, a restart reads back what was kept, and a record that
// a kill cut off or that was damaged is skipped, with a line to the log, losing nothing else.
#include "testsupport/localmarket/localmarket.h"

#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace statefile_test {

using namespace ::localmarket;

namespace {

constexpr std::uint32_t kTradeDate = 20261217;

std::string Tag(const std::string& body, int tag)
{
    for (const auto& [t, v] : plat::test::OrderServer::Split(body))
        if (t == tag)
            return v;
    return "(none)";
}

std::string StockOrder(const std::string& price, int quantity, const std::string& key)
{
    return "4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=2330;14=" + std::to_string(quantity) + ";16=" + price +
        ";17=B;181=LMT;101=ROD;195=" + key + ";";
}

std::string Single(const std::string& order)
{
    return "1=1;2=20;" + order + "94=AKVT;";
}

// The holdings text's lines in order: which holding comes first follows the order of the fills,
// not what is held.
std::vector<std::string> Sorted(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct FileId {
    ino_t inode = 0;
    off_t size = 0;
};

FileId Stat(const std::string& file)
{
    struct stat st { };
    if (::stat(file.c_str(), &st) != 0)
        return {};
    return {st.st_ino, st.st_size};
}

// One market for its instruments and clock; the desks under test keep their state in the file.
class LocalMarketStateFile : public ::testing::Test {
protected:
    LocalMarketStateFile()
    {
        Options o;
        o.data = LOCALMARKET_DATA;
        o.tradeDate = kTradeDate;
        o.startTime = 93000;
        market_ = std::make_unique<LocalMarket>(o);
        EXPECT_TRUE(market_->Ok()) << market_->Error();
        file_ = root_.Path() + "localmarket-state.txt";
    }
    std::unique_ptr<OrderDesk> Desk(std::size_t compactAbove = OrderDesk::kCompactAbove)
    {
        auto desk = std::make_unique<OrderDesk>(market_->TheMarket(), market_->Desk().Accounts(), kTradeDate);
        desk->KeepStateIn(
            file_, [this](const std::string& line) { log_.push_back(line); }, compactAbove);
        return desk;
    }
    // A batch of count stock orders: every third rests at the limit down, the others fill at once.
    static std::string Batch(int first, int count)
    {
        std::string batch = "1=1;2=7;60=" + std::to_string(count) + ";";
        for (int i = first; i < first + count; ++i)
            batch += StockOrder(i % 3 == 0 ? "-0" : "S1065", 1000 + i % 7, "K" + std::to_string(i)) + "94=AKVT;";
        return batch;
    }
    plat::test::TempAppRoot root_;
    std::unique_ptr<LocalMarket> market_;
    std::string file_;
    std::vector<std::string> log_;
};

// Some 1,500 orders of every kind (fills at once, resting orders, cancels and changes, fills of
// resting orders by the walk, futures, an option combination), the file written whole several
// times on the way: a desk started again on it holds the same holdings and day.
TEST_F(LocalMarketStateFile, ARestartAfterManyOrdersGivesTheSameState)
{
    std::string holdings, day;
    std::vector<std::string> reports;
    int wholeWrites = 0;
    int lastNo = 0;
    {
        auto desk = Desk(64 * 1024);
        FileId last = Stat(file_);
        std::vector<std::string> resting;
        for (int round = 0; round < 60; ++round) {
            for (const std::string& body : desk->Handle(Batch(round * 25, 25)))
                if (Tag(body, 2) == "1" && Tag(body, 16) == "-0")
                    resting.push_back(Tag(body, 9));
            // A cancel, a quantity change and a futures order that fills.
            const std::string no = resting[static_cast<std::size_t>(round) % resting.size()];
            desk->Handle("1=1;2=20;4=9A95;5=0012345;48=T;6=D;9=" + no + ";11=0;12=C;13=2330;15=1;17=B;94=AKVT;");
            desk->Handle("1=1;2=20;4=9A95;5=0012345;48=T;6=C;9=" + resting.back() +
                         ";11=0;12=C;13=2330;15=1;17=B;94=AKVT;");
            desk->Handle("1=1;2=1;4=9A95;5=0098765;48=F;6=I;11=0;12=T;13=TXFA7;14=" + std::to_string(1 + round % 3) +
                         ";16=" + (round % 2 ? "+0" : "-0") + ";17=B;181=LMT;101=ROD;195=F;94=AKVT;");
            const FileId now = Stat(file_);
            wholeWrites += now.inode != last.inode;
            last = now;
        }
        // A bull call spread that fills at once, and the walk filling resting orders at the limit down.
        const std::vector<std::string> combo =
            desk->Handle("1=1;2=1;4=9A95;5=0098765;48=F;6=I;11=0;12=O;13=TXO22900A7;14=1;16=S40;17=S;181=LMT;101=ROD;"
                         "102=INPSS0101S;103=O_TXO22800A7_B_1;195=C1;94=AKVT;");
        ASSERT_EQ(3u, combo.size());
        lastNo = std::atoi(Tag(combo[0], 9).c_str());
        const std::optional<std::size_t> stock = market_->TheMarket().Find("2330");
        ASSERT_TRUE(stock);
        WalkStep step;
        step.steer = std::make_pair(*stock, market_->TheMarket().Get(*stock).floor);
        Trade trade;
        market_->TheMarket().Next(1, &trade, step);
        EXPECT_FALSE(desk->OnTrade(trade, 5000).empty());
        holdings = desk->HoldingsText();
        day = desk->DayText();
        reports = desk->DayReports();
    }
    EXPECT_GE(wholeWrites, 3) << "the file is written whole as it grows";
    EXPECT_LE(wholeWrites, 30) << "but not at every change";
    EXPECT_GT(day.size(), std::size_t(500) * 1024);

    auto again = Desk();
    EXPECT_EQ(Sorted(holdings), Sorted(again->HoldingsText()));
    EXPECT_EQ(day, again->DayText());
    EXPECT_EQ(reports, again->DayReports());
    EXPECT_TRUE(log_.empty()) << log_.front();
    // New orders are numbered after the kept ones.
    const std::vector<std::string> next = again->Handle(Single(StockOrder("-0", 1000, "N")));
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(lastNo + 1, std::atoi(Tag(next[0], 9).c_str()));
}

// A kill in the middle of a record's write leaves the record cut off; a damaged byte spoils
// another: each is skipped with a line naming the file, and the records around them are taken.
TEST_F(LocalMarketStateFile, ARecordCutOffOrDamagedIsSkippedAlone)
{
    std::vector<std::string> days;
    {
        auto desk = Desk();
        for (int i = 0; i < 4; ++i) {
            desk->Handle(Single(StockOrder(i % 2 ? "-0" : "S1065", 1000, "K" + std::to_string(i))));
            days.push_back(desk->DayText());
        }
    }
    const std::string whole = root_.Read("localmarket-state.txt");
    // The last record cut off half-way: the state of the first three orders.
    root_.Write("localmarket-state.txt", whole.substr(0, whole.size() - 40));
    {
        auto desk = Desk();
        EXPECT_EQ(days[2], desk->DayText());
        ASSERT_EQ(1u, log_.size());
        EXPECT_NE(log_[0].find("state file " + file_ + ": the last record"), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find("was cut off: skipped"), std::string::npos) << log_[0];
        // The file is whole again: an order after the restart is kept after the three.
        desk->Handle(Single(StockOrder("-0", 2000, "K9")));
        days.push_back(desk->DayText());
    }
    log_.clear();
    {
        auto desk = Desk();
        EXPECT_EQ(days.back(), desk->DayText());
        EXPECT_TRUE(log_.empty()) << log_.front();
        for (int i = 0; i < 2; ++i)
            desk->Handle(Single(StockOrder("-0", 3000 + i, "L" + std::to_string(i))));
        days.push_back(desk->DayText());
    }
    // A byte of the next to last record damaged (the order's key K to X): that record alone is lost.
    std::string damaged = root_.Read("localmarket-state.txt");
    const std::size_t at = damaged.rfind("195=L0;");
    ASSERT_NE(at, std::string::npos);
    damaged[at + 4] = 'X';
    root_.Write("localmarket-state.txt", damaged);
    log_.clear();
    auto desk = Desk();
    ASSERT_EQ(1u, log_.size());
    EXPECT_NE(log_[0].find("is damaged: skipped"), std::string::npos) << log_[0];
    const std::string day = desk->DayText();
    EXPECT_EQ(day.find("195=L0;"), std::string::npos);
    EXPECT_NE(day.find("195=L1;"), std::string::npos) << "the record after it is taken";
    EXPECT_NE(day.find("195=K9;"), std::string::npos) << "and those before it";
}

// After 3,000 orders (a state of more than a megabyte) an order adds its record to the same file:
// a few hundred bytes, never the whole state written again.
TEST_F(LocalMarketStateFile, AnOrderCostsItsRecordNotTheWholeState)
{
    auto desk = Desk();
    for (int round = 0; round < 120; ++round)
        desk->Handle(Batch(round * 25, 25));
    ASSERT_GT(desk->DayText().size(), std::size_t(1) << 20);
    // (Written whole now, so that the file's own bound is far.)
    ASSERT_TRUE(desk->SaveState(file_));
    for (int i = 0; i < 20; ++i) {
        const FileId before = Stat(file_);
        ASSERT_EQ(2u, desk->Handle(Single(StockOrder("S1065", 1000, "T" + std::to_string(i)))).size());
        const FileId after = Stat(file_);
        EXPECT_EQ(before.inode, after.inode) << "order " << i << ": the file was written whole";
        EXPECT_GT(after.size, before.size);
        EXPECT_LT(after.size - before.size, 2048) << "order " << i;
    }
}

} // namespace

} // namespace statefile_test
