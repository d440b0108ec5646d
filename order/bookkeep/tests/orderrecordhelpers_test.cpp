// The second-leg and compound tests over report records, through the receiver.
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct LegCase {
    const char* compound;
    const char* leg;
    int hasSecond;
    const char* second; // nullptr: GetSecondSymbol is false
    bool compound2;
};

} // namespace

TEST(OrderRecordHelpers, SecondLegAndCompoundTable)
{
    // The tests read the records only; a receiver without a library behind it will do.
    TOrderMsgReceiver receiver(nullptr);
    const LegCase cases[] = {
        {"", "", 0, nullptr, false},
        {"", "TXO_12000C_B", 1, "12000C", true},
        {"", "TXO", 0, "", true},
        {"", "TXO__B", 0, "", true},
        {"ABCDEFG00X", "TXO_1_B", 1, "1", false},
        {"ABCDEFG01X", "", 0, nullptr, true},
        {"SHORT", "", 0, nullptr, false},
    };
    for (const LegCase& c : cases) {
        auto record = std::make_unique<records::EntrustRecord>();
        records::PutField(record->CompoundCode, c.compound);
        records::PutField(record->SecondLeg, c.leg);
        EXPECT_EQ(receiver.HasSecondStockA(record.get()), c.hasSecond) << c.leg;
        char buffer[64] = "x";
        EXPECT_EQ(receiver.GetSecondSymbol(record.get(), buffer), c.second != nullptr) << c.leg;
        if (c.second) {
            EXPECT_STREQ(buffer, c.second) << c.leg;
        }
        EXPECT_EQ(receiver.IsCompoundEntrustB(record.get()), c.compound2) << c.compound << "/" << c.leg;
    }
    EXPECT_EQ(receiver.HasSecondStockA(nullptr), 0);
    EXPECT_FALSE(receiver.GetSecondSymbol(nullptr, nullptr));
    EXPECT_FALSE(receiver.IsCompoundEntrustB(nullptr));
}

TEST(OrderRecordHelpers, TradeTypeCodesAndExchanges)
{
    TOrderMsgReceiver receiver(nullptr);
    const std::pair<char, int> codes[] = {{'C', 1},  {'F', 2},  {'D', 3},  {'T', 7}, {'O', 8},
                                          {'E', 10}, {'L', 13}, {'S', 16}, {'X', 0}};
    for (auto [letter, code] : codes)
        EXPECT_EQ(receiver.TranTypeCToL(letter), code) << letter;
    struct ExCase {
        char letter;
        int variant;
        std::int16_t first, second;
    };
    const ExCase exchanges[] = {{'C', 5, 1, -1}, {'T', 0, 2, -1},  {'O', 0, 2, 3}, {'S', 0, 16, 2},
                                {'S', 1, 11, 3}, {'S', 2, 18, 11}, {'S', 3, 9, 9}, {'Z', 0, 1, -1}};
    for (const ExCase& c : exchanges) {
        std::int16_t first = 9, second = 9;
        receiver.GetExchangeByTran(c.letter, &first, &second, c.variant);
        EXPECT_EQ(first, c.first) << c.letter << c.variant;
        EXPECT_EQ(second, c.second) << c.letter << c.variant;
    }
}
