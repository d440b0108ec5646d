/*
 * Checks how an order ticket is turned into the fixed-size binary records for new orders and for
 * changes, and how a ticket is filled from a report. One complete sample ticket is the base: tests
 * copy it, alter a field and convert. Conversion either fills the whole record or returns false
 * and leaves it all zero, so records are first filled with 0xAB to expose bytes that were not
 * written. Layout is checked against a stored binary file for orders and by byte offsets for
 * changes.
 */
#include "common/orders/orderform.h"

#include "common/orders/entrust.h"
#include "common/records/changerequest.h"
#include "common/records/orderrecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orderform_test {

using records::CodePageText;

namespace {

// Test data lies beside this source; a relative __FILE__ is relative to the build tree's root,
// the parent of the application root.
std::filesystem::path DataFile(const char* name)
{
    std::filesystem::path source(__FILE__);
    if (source.is_relative()) {
        const char* appRoot = std::getenv("VANTORO_APP_ROOT");
        // Without the variable the parent of "." is an empty path, so the source path stays
        // relative to the current directory.
        source = std::filesystem::path(appRoot ? appRoot : ".").parent_path() / source;
    }
    return source.parent_path() / "data" / "records" / name;
}

// Looks at raw bytes, so padding and the space behind short texts have to be zero as well.
bool AllZero(const records::TOrderRecord& r)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    for (std::size_t i = 0; i < sizeof r; ++i)
        if (bytes[i])
            return false;
    return true;
}

// A two-leg option order of the kind the golden record holds.
TOrderForm GoldenTicket()
{
    // These values mirror the stored binary record: changing one here breaks the byte comparison
    // unless the data file changes with it.
    TOrderForm f;
    f.FunctionCode = 'I';
    f.Exchange = 2;
    f.SubExchange = 3;
    f.Symbol = CodePageText("TXO18000C3");
    f.Side = 'B';
    f.Price = CodePageText("125");
    f.OrderQty = 2;
    f.SecondQty = 1;
    f.TradeType = '0';
    f.ProductClass = 'O';
    f.TimeInForce = CodePageText("ROD");
    f.CompoundCode = CodePageText("TXO18000C3");
    // The leg is split at '_': the second part is its symbol and the third its side.
    f.SecondLeg = CodePageText("X_TXO18000P3_S");
    f.PriceType = CodePageText(kPriceTypeLimit);
    f.TradeTypeMark = 'Y';
    f.StopType = 1;
    f.StopPrice = CodePageText("120");
    f.BatchCode = CodePageText("B001");
    f.OrderKind1 = 'H';
    f.OrderKind2 = 0;
    f.Tag54Flag = '2';
    f.ChasePrice = CodePageText("0.5");
    f.FurtherFlag = 'F';
    return f;
}

TEST(OrderForm, RecordEqualsTheGoldenBytes)
{
    std::ifstream file(DataFile("orderrecord_golden.bin"), std::ios::binary);
    ASSERT_TRUE(file) << DataFile("orderrecord_golden.bin");
    const std::vector<unsigned char> golden((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Checked before the comparison, which reads as many bytes as the record has and would overrun
    // a shorter file.
    ASSERT_EQ(golden.size(), 192u);

    records::TOrderRecord r;
    std::memset(&r, 0xAB, sizeof r); // whatever the caller's stack held
    ASSERT_TRUE(GoldenTicket().ToOrderRecord(r));
    EXPECT_EQ(std::memcmp(&r, golden.data(), sizeof r), 0);
    // Repeats the comparison byte by byte so that a failure names the offset.
    for (std::size_t i = 0; i < sizeof r; ++i)
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(&r)[i], golden[i]) << "byte " << i;
}

TEST(OrderForm, IncompleteTicketsAreRefusedWithAnAllZeroRecord)
{
    // Each round blanks one of the four required fields on a fresh copy, so one gap alone must be
    // enough for a refusal.
    for (int missing = 0; missing < 4; ++missing) {
        TOrderForm f = GoldenTicket();
        if (missing == 0)
            f.FunctionCode = 0;
        if (missing == 1)
            f.Symbol = CodePageText();
        if (missing == 2)
            f.Price = CodePageText();
        if (missing == 3)
            f.Side = 0;
        EXPECT_FALSE(f.IsComplete());
        records::TOrderRecord r;
        std::memset(&r, 0xAB, sizeof r);
        EXPECT_FALSE(f.ToOrderRecord(r)) << missing;
        EXPECT_TRUE(AllZero(r)) << missing;
    }
}

TEST(OrderForm, TextsThatDoNotFitAreRefusedNotCut)
{
    struct Case {
        const char* what;
        void (*set)(TOrderForm&, const std::string&);
        std::size_t limit;
    };
    // Each limit is the longest text that is still accepted. The second leg has two: 19 for its
    // symbol part and 63 for the whole text. The last setter swaps the first six characters for
    // "X_A_S_", also six long, so the total length stays as asked while the symbol stays short.
    const Case cases[] = {
        {"symbol", [](TOrderForm& f, const std::string& s) { f.Symbol = CodePageText(s); }, 19},
        {"price", [](TOrderForm& f, const std::string& s) { f.Price = CodePageText(s); }, 15},
        {"stop price", [](TOrderForm& f, const std::string& s) { f.StopPrice = CodePageText(s); }, 15},
        {"batch code", [](TOrderForm& f, const std::string& s) { f.BatchCode = CodePageText(s); }, 15},
        {"chase price", [](TOrderForm& f, const std::string& s) { f.ChasePrice = CodePageText(s); }, 15},
        {"time in force", [](TOrderForm& f, const std::string& s) { f.TimeInForce = CodePageText(s); }, 7},
        {"price type", [](TOrderForm& f, const std::string& s) { f.PriceType = CodePageText(s); }, 7},
        {"compound code", [](TOrderForm& f, const std::string& s) { f.CompoundCode = CodePageText(s); }, 20},
        {"second-leg symbol", [](TOrderForm& f, const std::string& s) { f.SecondLeg = CodePageText("X_" + s + "_S"); },
         19},
        {"second leg", [](TOrderForm& f, const std::string& s) { f.SecondLeg = CodePageText("X_A_S_" + s.substr(6)); },
         63},
    };
    for (const auto& c : cases) {
        TOrderForm fits = GoldenTicket();
        c.set(fits, std::string(c.limit, '1'));
        // Shared by both conversions: after the first it holds a filled order, so the all-zero
        // check shows that a refusal wipes earlier content.
        records::TOrderRecord r;
        EXPECT_TRUE(fits.ToOrderRecord(r)) << c.what << " of " << c.limit;

        TOrderForm tooLong = GoldenTicket();
        c.set(tooLong, std::string(c.limit + 1, '1'));
        EXPECT_FALSE(tooLong.ToOrderRecord(r)) << c.what << " of " << c.limit + 1;
        EXPECT_TRUE(AllZero(r)) << c.what;
    }
}

TEST(OrderForm, SecondLegFields)
{
    struct Case {
        const char* leg;
        const char* symbol;
        char side;
    };
    // Missing parts leave symbol and side empty, and an empty middle part still counts, so "X__B"
    // gives side B without a symbol.
    const Case cases[] = {
        {"X_TXO18000C3_S", "TXO18000C3", 'S'},
        {"X", "", 0},
        {"X__B", "", 'B'},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        TOrderForm f = GoldenTicket();
        f.SecondLeg = CodePageText(c.leg);
        records::TOrderRecord r;
        // An incomplete second leg does not make the ticket incomplete.
        ASSERT_TRUE(f.ToOrderRecord(r));
        EXPECT_STREQ(r.SecondLegSymbol, c.symbol) << c.leg;
        EXPECT_EQ(r.SecondLegSide, c.side) << c.leg;
    }
}

TEST(OrderForm, TicketFromAReportAndWithout)
{
    TOrderForm blank;
    // Exchange and sub-exchange start at -1 rather than 0, and both flags start at 1.
    EXPECT_EQ(blank.Exchange, -1);
    EXPECT_EQ(blank.SubExchange, -1);
    EXPECT_EQ(blank.FirstFlag, 1);
    EXPECT_EQ(blank.SecondFlag, 1);
    EXPECT_EQ(blank.FunctionCode, 0);
    EXPECT_TRUE(blank.Symbol.empty());

    char message[] = "accepted";
    records::EntrustRecord e{};
    std::strcpy(e.BranchCode, "9A95");
    std::strcpy(e.AccountNo, "0012345");
    e.AccountType = 'S';
    e.Status = 'Y';
    e.FunctionCode = 'C';
    std::strcpy(e.OrderNo, "A0001");
    e.Exchange = 1;
    e.SubExchange = -1;
    std::strcpy(e.Symbol, "2330");
    e.Side = 'S';
    std::strcpy(e.Price, "600");
    e.OrderQty = 3;
    // A single-letter code fills the first order kind and leaves the second at 0.
    std::strcpy(e.OrderKindCode, "H");
    std::strcpy(e.TimeInForce, "IOC");
    // Arrives in the ticket under another name, as Tag54Flag.
    e.Decp = '2';
    e.FurtherFlag = 'F';
    e.PriceChange = 'Y';
    e.OrderDate = 20260310;
    e.Message = message;
    TEntrust report(&e);
    EXPECT_EQ(report.GetMessage(), "accepted");
    EXPECT_EQ(report.GetStatus(), 'Y');

    TOrderForm f(&e);
    EXPECT_EQ(f.BranchCode, "9A95");
    EXPECT_EQ(f.FunctionCode, 'C');
    EXPECT_EQ(f.Exchange, 1);
    EXPECT_EQ(f.Symbol, "2330");
    EXPECT_EQ(f.OrderKind1, 'H');
    EXPECT_EQ(f.OrderKind2, 0);
    EXPECT_EQ(f.Tag54Flag, '2');
    EXPECT_EQ(f.PriceChangeFlag, 'Y');
    EXPECT_EQ(f.FurtherFlag, 'F');
    EXPECT_EQ(f.OrderDate, 20260310);
    // The flag is not taken from the report but keeps the default of a blank ticket.
    EXPECT_EQ(f.FirstFlag, 1);

    records::TOrderRecord r;
    // The report supplied function code, symbol, price and side, which is enough for the ticket to
    // count as complete.
    ASSERT_TRUE(f.ToOrderRecord(r));
    EXPECT_EQ(r.OrderKind[0], 'H');
    EXPECT_EQ(r.OrderKind[1], 0);
    EXPECT_EQ(r.OrderKind[2], 0);
    EXPECT_STREQ(r.Symbol, "2330");
    EXPECT_EQ(r.Exchange, 1);

    TEntrust none;
    // A report wrapper without a record answers 'I' as function code and -1 as exchange, not
    // zeros.
    EXPECT_EQ(none.GetFunctionCode(), 'I');
    EXPECT_EQ(none.GetExchange(), -1);
    EXPECT_TRUE(none.GetPriceType().empty());
}

TEST(OrderForm, TheRepricingRecordTakesTheTicketsFieldsAtTheirOffsets)
{
    TOrderForm f = GoldenTicket();
    f.FunctionCode = 'C';
    f.Price = CodePageText("605.5");
    // The quantities 3000, 0 and 7 differ, so two swapped fields would show up.
    f.CancelQty = 3000;
    f.OrderQty = 0;
    f.SecondQty = 7;
    f.OrderKind1 = 'A';
    f.OrderKind2 = 0;
    f.PriceChangeFlag = 'Y';
    f.TimeInForce = CodePageText("ROD");
    f.PriceType = CodePageText("LMT");
    f.FurtherFlag = 'Q';
    // 513 is 2 x 256 + 1: its two bytes differ, so a wrong byte order or a cut to one byte is
    // noticed.
    f.SpareNumber = 513;
    records::ChangeRequest r;
    std::memset(&r, 0xAB, sizeof r);
    ASSERT_TRUE(f.ToRecoverRecord(r));
    // Views the record in place, so the same pointer also serves the refusal checks at the end.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    EXPECT_EQ('C', bytes[0]);
    EXPECT_EQ("605.5", std::string(reinterpret_cast<const char*>(bytes + 1)));
    // The order quantity is expected to be 0, so its variable starts at -1; the other two start at
    // 0 and expect something else.
    std::int32_t cancel = 0, order = -1, second = 0;
    // Copied out rather than read through a cast pointer, which avoids alignment and aliasing
    // trouble.
    std::memcpy(&cancel, bytes + 20, 4);
    std::memcpy(&order, bytes + 24, 4);
    std::memcpy(&second, bytes + 28, 4);
    EXPECT_EQ(3000, cancel);
    EXPECT_EQ(0, order);
    EXPECT_EQ(7, second);
    // The length is given explicitly, since the two zero bytes after 'A' would otherwise end the
    // text and go unchecked.
    EXPECT_EQ(std::string("A\0\0", 3), std::string(reinterpret_cast<const char*>(bytes + 32), 3));
    EXPECT_EQ('Y', bytes[36]);
    EXPECT_EQ("ROD", std::string(reinterpret_cast<const char*>(bytes + 37)));
    EXPECT_EQ("LMT", std::string(reinterpret_cast<const char*>(bytes + 45)));
    EXPECT_EQ('Q', bytes[85]);
    std::int16_t spare = 0;
    std::memcpy(&spare, bytes + 86, 2);
    EXPECT_EQ(513, spare);

    // Incomplete, or a price longer than its field: refused with an all-zero record.
    for (int round = 0; round < 2; ++round) {
        // Starts from the ticket that has just converted, so the one change made in each round is
        // the cause of the refusal. The price begins at byte 1 and the next number at byte 20, so
        // 19 digits leave no room for a terminator.
        TOrderForm g = f;
        if (round == 0)
            g.Side = 0;
        else
            g.Price = CodePageText(std::string(19, '9'));
        std::memset(&r, 0xAB, sizeof r);
        EXPECT_FALSE(g.ToRecoverRecord(r)) << round;
        EXPECT_TRUE(std::all_of(bytes, bytes + sizeof r, [](unsigned char b) { return b == 0; })) << round;
    }
}

} // namespace

} // namespace orderform_test
