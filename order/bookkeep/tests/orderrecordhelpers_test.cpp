// The second-leg and compound tests over report records and order information records, the
// product-class codes and the trust modes of a category, through the receiver.
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/records/codepagetext.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <type_traits>

namespace orderrecordhelpers_test {

namespace {

// The library's entry points reach these operations only while their parameters match the
// export list's; a mismatch would leave the entry point answering nothing.
template <auto Operation, typename... Args>
constexpr bool Forwards = std::is_invocable_v<decltype(Operation), TOrderMsgReceiver*, Args...>;
static_assert(Forwards<&TOrderMsgReceiver::HasSecondStockB, TOrderForm*, char*>);
static_assert(Forwards<&TOrderMsgReceiver::HasSecondStockforHORDRPT, records::ReportEntry*>);
static_assert(Forwards<&TOrderMsgReceiver::IsCompoundEntrustA, TOrderForm*>);
static_assert(Forwards<&TOrderMsgReceiver::GetOrdExchange, char, records::TQuoteSymbolRecord*>);
static_assert(Forwards<&TOrderMsgReceiver::GetOrdExchangeEx, char, records::SymbolRecord*>);
static_assert(Forwards<&TOrderMsgReceiver::GetIntFutExch, records::SymbolRecord*>);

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

        // The order information record answers the same from its text objects; its second-leg
        // test is true only for a non-empty second part, which it copies out when there is one.
        TOrderForm info;
        info.CompoundCode = records::CodePageText(c.compound);
        info.SecondLeg = records::CodePageText(c.leg);
        char part[64] = "x";
        EXPECT_EQ(receiver.HasSecondStockB(&info, part), c.hasSecond != 0) << c.leg;
        EXPECT_STREQ(part, std::strchr(c.leg, '_') ? c.second : "x") << c.leg;
        EXPECT_EQ(receiver.HasSecondStockB(&info, nullptr), c.hasSecond != 0) << c.leg;
        EXPECT_EQ(receiver.IsCompoundEntrustA(&info), c.compound2) << c.compound << "/" << c.leg;
    }
    EXPECT_EQ(receiver.HasSecondStockA(nullptr), 0);
    EXPECT_FALSE(receiver.GetSecondSymbol(nullptr, nullptr));
    EXPECT_FALSE(receiver.IsCompoundEntrustB(nullptr));
    EXPECT_FALSE(receiver.HasSecondStockB(nullptr, nullptr));
    EXPECT_FALSE(receiver.IsCompoundEntrustA(nullptr));

    // An order entry has a second leg when it holds a second order symbol.
    records::SymbolRecord symbol{};
    records::ReportEntry entry{};
    EXPECT_FALSE(receiver.HasSecondStockforHORDRPT(&entry));
    entry.SymbolRecord = &symbol;
    EXPECT_FALSE(receiver.HasSecondStockforHORDRPT(&entry));
    entry.SecondSymbolRecord = &symbol;
    EXPECT_TRUE(receiver.HasSecondStockforHORDRPT(&entry));
    EXPECT_FALSE(receiver.HasSecondStockforHORDRPT(nullptr));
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

} // namespace orderrecordhelpers_test
