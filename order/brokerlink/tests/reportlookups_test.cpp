// The look-ups that tie a report to its order entry and to the records inside it, and the entry
// index, which must answer exactly as the literal scan of the order-entry list does.
#include "order/brokerlink/fieldcompare.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/reportlookups.h"

#include "common/records/orderrecords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace reportlookups_test {

namespace {

using records::EntrustRecord;
using records::ReportEntry;

EntrustRecord Report(const char* branch, const char* account, char type)
{
    EntrustRecord r{};
    std::strcpy(r.BranchCode, branch);
    std::strcpy(r.AccountNo, account);
    r.AccountType = type;
    return r;
}

// The two field compares part where a field is filled to its width: the whole texts must be
// equal, or only what the narrower field can hold.
TEST(FieldCompare, WholeTextsOrTheNarrowerWidth)
{
    struct Case {
        char narrow[4];
        char wide[8];
        bool sameText;
        bool withinNarrower;
    } cases[] = {
        {{'9', 'A', '9'}, "9A9", true, true},
        {{'9', 'A', '9'}, "9A95", false, false},
        {{'9', 'A', '9', '5'}, "9A95", true, true}, // a full field ends at its width
        {{'9', 'A', '9', '5'}, "9A95XYZ", false, true},
        {{'9', 'A', '9', '5'}, "9A96", false, false},
        {{}, "", true, true},
    };
    for (const Case& c : cases) {
        const std::string shown(c.narrow, strnlen(c.narrow, sizeof c.narrow));
        EXPECT_EQ(fieldcompare::SameText(c.narrow, c.wide), c.sameText) << shown << " / " << c.wide;
        EXPECT_EQ(fieldcompare::SameText(c.wide, c.narrow), c.sameText) << shown << " / " << c.wide;
        EXPECT_EQ(fieldcompare::SameWithinNarrower(c.narrow, c.wide), c.withinNarrower) << shown << " / " << c.wide;
    }
    const char full[4] = {'9', 'A', '9', '5'};
    EXPECT_TRUE(fieldcompare::FieldIs(full, "9A95"));
    EXPECT_FALSE(fieldcompare::FieldIs(full, "9A9"));
    const char empty[4] = {};
    EXPECT_TRUE(fieldcompare::FieldIs(empty, nullptr)); // a null key reads as empty
}

TEST(ReportLookups, SharedTests)
{
    struct Case {
        const char* text;
        bool valid;
    } numbers[] = {{"", false},    {"0", false}, {"000", false}, {"00000", false},
                   {"A000", true}, {"12", true}, {"--", true},   {"!!", true}};
    for (const Case& c : numbers)
        EXPECT_EQ(ValidOrderNo(c.text), c.valid) << c.text;
    EXPECT_FALSE(PresentText(" A1"));
    EXPECT_FALSE(PresentText(""));
    EXPECT_TRUE(PresentText("A1"));

    // 'S' reports find entries of any type; 'T' only 'T'.
    EXPECT_TRUE(ReportAccountRule(Report("B", "1", 'S'), Report("B", "1", 'T')));
    EXPECT_FALSE(ReportAccountRule(Report("B", "1", 'T'), Report("B", "1", 'M')));
    EXPECT_FALSE(ReportAccountRule(Report("B", "1", 'S'), Report("B", "2", 'S')));
}

TEST(ReportLookups, FirstCommonIdentifierDecides)
{
    EntrustRecord m = Report("B", "1", 'S');
    std::strcpy(m.SheetNo, "S1");
    std::strcpy(m.OrderNo, "O1");
    EntrustRecord r = Report("B", "1", 'S');
    std::strcpy(r.SheetNo, " S1"); // a sheet number beginning with a blank is not one
    std::strcpy(r.OrderNo, "O1");
    EXPECT_TRUE(EntryByReportPasses(r, m));
    std::strcpy(r.OrderNo, "O2");
    EXPECT_FALSE(EntryByReportPasses(r, m));
    std::strcpy(r.SheetNo, "S1");
    EXPECT_TRUE(EntryByReportPasses(r, m)); // the sheet number comes first
    std::strcpy(r.SheetNo, "S2");
    std::strcpy(r.OrderNo, "O1");
    EXPECT_FALSE(EntryByReportPasses(r, m));

    // "000" is no order number: nothing in common, and m has one, so m fails.
    EntrustRecord q = Report("B", "1", 'S');
    std::strcpy(q.OrderNo, "000");
    EXPECT_FALSE(EntryByReportPasses(q, m));
    // A local '#' entry with a route value passes a report with a route value.
    EntrustRecord local = Report("B", "1", 'S');
    local.Status = '#';
    local.RouteValue = 5;
    q.RouteValue = 6;
    EXPECT_TRUE(EntryByReportPasses(q, local));
    std::strcpy(q.SourceCode, "H1");
    std::strcpy(local.SourceCode, "H2");
    EXPECT_FALSE(EntryByReportPasses(q, local));
    // Trade dates must agree unless one is 0; Value108 replaces them when both carry it.
    EntrustRecord a = Report("B", "1", 'S'), b = Report("B", "1", 'S');
    std::strcpy(a.ClientKey, "K");
    std::strcpy(b.ClientKey, "K");
    a.TradeDate = 20240101;
    b.TradeDate = 20240102;
    EXPECT_FALSE(EntryByReportPasses(a, b));
    a.Value108 = b.Value108 = 9;
    EXPECT_TRUE(EntryByReportPasses(a, b));
}

TEST(ReportLookups, RequestRuleAndVellonMode)
{
    EntrustRecord q = Report("B", "1", 'S');
    q.OrderDate = 20240101;
    q.OrderTime = 90000000;
    EntrustRecord r = Report("B", "1", 'S');
    r.FunctionCode = 'I';
    r.OrderDate = 20240101;
    r.OrderTime = 91000000;
    struct Case {
        bool vellon;
        char productClass;
        bool passes;
    } cases[] = {{false, 'S', false}, {true, 'S', true}, {true, 'T', false}, {true, 'O', false}};
    for (const Case& c : cases) {
        SetVellonMode(c.vellon);
        r.ProductClass = c.productClass;
        EXPECT_EQ(RequestPasses(r, q), c.passes) << c.vellon << c.productClass;
    }
    SetVellonMode(false);
    std::strcpy(r.ClientKey, "K1");
    std::strcpy(q.ClientKey, "K1");
    EXPECT_TRUE(RequestPasses(r, q)); // equal client keys decide alone
    q.FunctionCode = 'C'; // a change answered under the new order's key is another request
    EXPECT_FALSE(RequestPasses(r, q));
    q.FunctionCode = 'I';
    EXPECT_TRUE(RequestPasses(r, q));
    std::strcpy(q.ClientKey, "K2");
    EXPECT_FALSE(RequestPasses(r, q));
}

// A random stream of reports against a growing list of entries whose identifiers change: for every
// report the index must name the entry the scan names. The second stream removes entries often,
// so that the index's tables free and refill their cells throughout.
class IndexAnswersAsTheScan : public ::testing::TestWithParam<std::pair<unsigned, int>> { };

TEST_P(IndexAnswersAsTheScan, ForEveryReport)
{
    const auto [seed, removeOneIn] = GetParam();
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* branches[] = {"B1", "B2"};
    const char* accounts[] = {"100", "200", "300"};
    const char types[] = {'S', 'T', 'F', 'M'};
    const char statuses[] = {'#', 'W', 'Y', 'E', 'X'};
    auto randomRecord = [&](EntrustRecord& r) {
        r = Report(branches[pick(2)], accounts[pick(3)], types[pick(4)]);
        if (pick(3) == 0)
            std::snprintf(r.SheetNo, sizeof r.SheetNo, "%sS%d", pick(8) == 0 ? " " : "", pick(20));
        if (pick(4) == 0)
            std::snprintf(r.TransactionNo, sizeof r.TransactionNo, "TX%010d", pick(20));
        if (pick(2) == 0) {
            const char* numbers[] = {"0", "000", "--", "!!"};
            if (pick(5) == 0)
                std::strcpy(r.OrderNo, numbers[pick(4)]);
            else
                std::snprintf(r.OrderNo, sizeof r.OrderNo, "%c%d", pick(2) ? 'A' : '0', pick(30));
        }
        if (pick(3) == 0)
            std::snprintf(r.ClientKey, sizeof r.ClientKey, "K%d", pick(20));
        r.RouteValue = pick(3) == 0 ? pick(4) : 0;
        r.Value207 = pick(4) == 0 ? pick(3) : 0;
        r.Value108 = pick(6) == 0 ? pick(3) : 0;
        r.TradeDate = pick(3) == 0 ? 0 : 20240101 + pick(2);
        r.Status = statuses[pick(5)];
        if (pick(4) == 0)
            std::strcpy(r.SourceCode, "H");
    };
    std::vector<std::unique_ptr<EntrustRecord>> mains;
    std::vector<std::unique_ptr<ReportEntry>> entries;
    std::vector<void*> list;
    TEntryIndex index;
    int found = 0;
    for (int step = 0; step < 8000; ++step) {
        if (step == 4000) {
            // Indexed afresh over the same entries, as a new transfer does: their rooms still
            // hold the keys of before, which the index must not take for its own.
            index.Clear();
            ASSERT_EQ(index.Size(), 0u);
            for (void* e : list)
                index.Index(static_cast<ReportEntry*>(e));
        }
        EntrustRecord r;
        randomRecord(r);
        // A report's texts end at their NUL: what the field holds after it (here bytes of
        // every value) must not move the look-up away from the scan.
        auto litter = [&](auto& field) {
            for (std::size_t i = std::strlen(field) + 1; i < sizeof field; ++i)
                field[i] = static_cast<char>(rng());
        };
        if (pick(2) == 0) {
            litter(r.BranchCode);
            litter(r.AccountNo);
            litter(r.SheetNo);
            litter(r.TransactionNo);
            litter(r.OrderNo);
            litter(r.ClientKey);
        }
        ReportEntry* byScan = ScanEntryByReport(list, r);
        ReportEntry* byIndex = index.FindByReport(r);
        ASSERT_EQ(byIndex, byScan) << "step " << step;
        found += byScan != nullptr;
        if (!byScan || pick(10) == 0) {
            mains.push_back(std::make_unique<EntrustRecord>(r));
            entries.push_back(std::make_unique<ReportEntry>());
            entries.back()->Main = mains.back().get();
            list.push_back(entries.back().get());
            index.Index(entries.back().get());
        } else {
            // The report changes its entry's identifiers and state, as merging does.
            EntrustRecord& m = *byScan->Main;
            if (PresentText(r.SheetNo))
                std::memcpy(m.SheetNo, r.SheetNo, sizeof m.SheetNo);
            if (!ValidOrderNo(m.OrderNo) && ValidOrderNo(r.OrderNo))
                std::memcpy(m.OrderNo, r.OrderNo, sizeof m.OrderNo);
            m.Status = r.Status;
            if (pick(8) == 0) {
                // Moved to the end of the list, as a fill-made entry is when its report comes.
                for (auto it = list.begin(); it != list.end(); ++it)
                    if (*it == byScan) {
                        list.erase(it);
                        break;
                    }
                list.push_back(byScan);
                index.Index(byScan, true);
            } else {
                index.Index(byScan);
            }
        }
        if (pick(removeOneIn) == 0 && !list.empty()) {
            auto* gone = static_cast<ReportEntry*>(list[static_cast<std::size_t>(pick(static_cast<int>(list.size())))]);
            list.erase(std::find(list.begin(), list.end(), gone));
            index.Remove(gone);
        }
    }
    EXPECT_GT(found, 500);
    EXPECT_EQ(index.Size(), list.size());
}
INSTANTIATE_TEST_SUITE_P(ReportLookups, IndexAnswersAsTheScan,
                         ::testing::Values(std::pair<unsigned, int>{31, 500}, std::pair<unsigned, int>{7, 4}));

} // namespace

} // namespace reportlookups_test
