// The price rules of the order data store on their own: fraction prices and the display shift,
// the release and over-limit checks with their warnings, ceiling and floor, the daily price range
// and the price texts of orders, tickets and quotes.
#include "common/orders/pricetexts.h"
#include "order/bookkeep/tests/pricefixture.h"

#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "platform/ui/messagebox.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace pricerules_test {

using pricetest::Cp;

namespace {

// Runs the receiver's price methods against one order symbol with reference and last price 100. A
// test changes the fixture's symbol, exchange and tick entry directly, and the receiver sees the
// new values on its next call because the look-ups hand out pointers to those same records.
// Changes therefore add up within a test, so the order of the blocks matters, while each test
// starts again from a fresh fixture. Expected Chinese texts go through Cp where the receiver
// returns code page text.
class PriceRules : public pricetest::PriceWorld { };

// ---- fractions and the display shift ----

TEST_F(PriceRules, FractionTextsOfOrderSymbols)
{
    table.entry.Denominator = 32;
    table.entry.NumeratorDP = 0;
    std::string whole = "old", numerator = "old";
    // With a denominator the digits after the point are the numerator, not a decimal part: 101.08
    // splits into 101 and 8, which stands for 101 8/32.
    ASSERT_TRUE(receiver->TransformOrderFraction(&symbol, 101.08, &whole, &numerator));
    EXPECT_EQ(whole, "101");
    EXPECT_EQ(numerator, "8");
    EXPECT_TRUE(receiver->IsOrderFraction(&symbol));

    table.entry.Denominator = 0; // decimal prices: the plain text, the numerator left alone
    numerator = "kept";
    // The call still succeeds without a denominator but writes just the first text, so a caller
    // must not read the numerator as fresh. The preset "kept" makes that visible.
    ASSERT_TRUE(receiver->TransformOrderFraction(&symbol, 101.08, &whole, &numerator));
    EXPECT_EQ(whole, "101.08");
    EXPECT_EQ(numerator, "kept");
    EXPECT_FALSE(receiver->IsOrderFraction(&symbol));

    table.entry.Denominator = 32; // a display shift is no fraction product
    table.entry.DisplayDP = 1;
    EXPECT_FALSE(receiver->IsOrderFraction(&symbol));
    EXPECT_FALSE(receiver->TransformOrderFraction(nullptr, 1, &whole, &numerator));
    EXPECT_FALSE(receiver->IsOrderFraction(nullptr));
}

// The quote side reaches its tick entry through Relation and TickSize of the quote record, not
// through the order link's look-ups. The rule is the same as for orders: a denominator counts as a
// fraction while DisplayDP is 0.
TEST_F(PriceRules, QuoteFractionFollowsTheQuoteTickEntry)
{
    records::TSymbolRelation relation{};
    auto quote = std::make_unique<records::TQuoteSymbolRecord>();
    std::memset(quote.get(), 0, sizeof *quote);
    quote->Relation = &relation;
    relation.TickSize = &table.entry;
    table.entry.Denominator = 32;
    table.entry.DisplayDP = 1;
    EXPECT_FALSE(receiver->IsQuoteFraction(quote.get()));
    table.entry.DisplayDP = 0;
    EXPECT_TRUE(receiver->IsQuoteFraction(quote.get()));
    std::string whole, numerator;
    ASSERT_TRUE(receiver->TransformQuoteFraction(quote.get(), 101.08, &whole, &numerator));
    EXPECT_EQ(whole + "/" + numerator, "101/8");
}

// Both recovery methods find the tick entry by the symbol code and divide the entered price by ten
// to the power of DisplayDP. Here that is 100, so 12345 becomes 123.45. A works on the form's
// free-length strings, B on the order record's fixed-size fields.
TEST_F(PriceRules, ShiftPointRecoveryBringsDisplayPricesBack)
{
    table.entry.DisplayDP = 2;
    struct Case {
        const char* price;
        const char* stop;
        const char* priceAfter;
        const char* stopAfter;
        const char* recordPrice = nullptr; // when the 15-character field cuts the text
    };
    // A converted price gets a leading blank while the stop price gets none, so the two texts are
    // not interchangeable. In the last case the blank, four digits, the point and nine decimals
    // fill the 15 characters.
    const Case cases[] = {
        {"12345", "500", " 123.45", "5"},
        {"S0", "12345", "S0", "123.45"}, // a keyword stays; the second text is still divided
        {"T0", "", "T0", ""},
        {"abc", "250", "abc", "2.5"}, // a text that is no number stays
        {"0.00012", "", " 0.0000012", ""}, // never an exponent
        // the record's 15-character field can only drop trailing decimals
        {"123456.789012345", "", " 1234.56789012345", "", " 1234.567890123"},
    };
    for (const Case& c : cases) {
        // The call rewrites the texts in place, so each case needs a fresh ticket; a second call
        // would start from prices that are already divided.
        TOrderForm ticket;
        ticket.ProductClass = 'S';
        ticket.Exchange = 1;
        ticket.SubExchange = 0;
        ticket.Symbol = records::CodePageText("2330");
        ticket.Price = records::CodePageText(c.price);
        ticket.StopPrice = records::CodePageText(c.stop);
        receiver->ShiftPointRecoveryA(&ticket);
        EXPECT_EQ(ticket.Price.bytes, c.priceAfter) << c.price;
        EXPECT_EQ(ticket.StopPrice.bytes, c.stopAfter) << c.price;

        records::TOrderRecord record{};
        record.ProductClass = 'S';
        record.Exchange = 1;
        std::strcpy(record.Symbol, "2330");
        records::PutField(record.Price, c.price);
        records::PutField(record.StopPrice, c.stop);
        receiver->ShiftPointRecoveryB(&record);
        EXPECT_EQ(records::FieldView(record.Price), c.recordPrice ? c.recordPrice : c.priceAfter) << c.price;
        EXPECT_EQ(records::FieldView(record.StopPrice), c.stopAfter) << c.price;
    }

    TOrderForm future; // not a stock ticket: untouched
    // The symbol and its shift of 2 are the same as above, so the product class alone keeps this
    // price from being divided.
    future.ProductClass = 'F';
    future.Symbol = records::CodePageText("2330");
    future.Price = records::CodePageText("12345");
    receiver->ShiftPointRecoveryA(&future);
    EXPECT_EQ(future.Price.bytes, "12345");
    receiver->ShiftPointRecoveryA(nullptr);
    receiver->ShiftPointRecoveryB(nullptr);
}

// ---- release and over-limit checks ----

TEST_F(PriceRules, ReleaseAndOverLimitCodes)
{
    // These are percentages of the reference price 100, which puts the release limits at 107 and
    // 93. A price exactly on a limit still passes.
    exchange.Value252 = 7; // release up
    exchange.Value253 = 7; // release down
    // Both wrappers are built once, yet the loop below changes Value254 afterwards and expects the
    // new value to count. They have to read through to the record rather than keep a copy.
    TOrderExch exch(&exchange);
    TOrdSym sym(&symbol);
    struct Case {
        std::string price;
        std::int32_t points;
        BYTE release;
    };
    // Code 0 lets the price pass, 1 means a release is needed and 3 means the text is neither a
    // number nor a known keyword. Points of 0 switch the points step off; with 5 points, 105
    // passes and 105.5 does not, although it is just 5.5 % away.
    const Case cases[] = {
        {"107", 0, 0},  {"107.5", 0, 1},    {"93", 0, 0},  {"92.9", 0, 1},
        {" 100", 0, 0}, {"105.5", 5, 1}, // beyond the points although inside the percentages
        {"105", 5, 0},  {Cp("市價"), 0, 0}, {"XYZ", 0, 3}, {Cp("漲停"), 0, 0},
    };
    for (const Case& c : cases) {
        exchange.Value254 = c.points;
        EXPECT_EQ(receiver->CheckReleaseLimit(&exch, &sym, c.price.c_str()), c.release) << c.price;
    }

    // No points step for a sub-exchange 4 symbol whose code begins with "AU".
    exchange.Value254 = 5;
    // 105.5 lies inside the 7 %, so the points step is the one thing that could reject it, and the
    // 0 below shows that it was skipped.
    symbol.Key.sexc = 4;
    std::strcpy(symbol.Key.sno, "AU9901");
    TOrdSym gold(&symbol);
    EXPECT_EQ(receiver->CheckReleaseLimit(&exch, &gold, "105.5"), 0);

    // A null exchange wrapper and a wrapper without a record are different cases. Null gives 3;
    // the empty wrapper passes the release check but gives 3 in the over-limit check.
    EXPECT_EQ(receiver->CheckReleaseLimit(nullptr, &sym, "107.5"), 3);
    TOrderExch empty;
    EXPECT_EQ(receiver->CheckReleaseLimit(&empty, &sym, "107.5"), 0);
    EXPECT_EQ(receiver->CheckOverLimit(&empty, &sym, "107.5"), 3);

    exchange.Value250 = 5; // over-limit up
    exchange.Value251 = 5;
    EXPECT_EQ(receiver->CheckOverLimit(&exch, &sym, "105"), 0);
    EXPECT_EQ(receiver->CheckOverLimit(&exch, &sym, "105.5"), 2);
    EXPECT_EQ(receiver->CheckOverLimit(&exch, &sym, "94.9"), 2);
    EXPECT_EQ(receiver->CheckOverLimit(&exch, &sym, Cp("市價").c_str()), 0);
    EXPECT_EQ(receiver->CheckOverLimit(&exch, &sym, "XYZ"), 3);
    // One zero percentage turns off both directions: 105.5 now passes although the upward limit in
    // Value250 is still 5.
    exchange.Value251 = 0;
    EXPECT_EQ(receiver->CheckOverLimit(&exch, &sym, "105.5"), 0);
}

// CheckOrdWarn runs the release check before the over-limit check, reports the resulting code
// through level and returns whether the order may go on. Depending on the code and the account's
// authority it asks, merely informs, or shows no box at all.
TEST_F(PriceRules, CheckOrdWarnAsksAndRefuses)
{
    exchange.Value252 = 7;
    exchange.Value253 = 7;
    exchange.Value254 = 5;
    exchange.Value250 = 5;
    exchange.Value251 = 5;
    TOrderExch exch(&exchange);
    TOrdSym sym(&symbol);
    records::AccountRecord releaser{}, plain{};
    // 8 is bit 3, the one that lets an account confirm a release order. 0x10000 sets a different
    // bit, so the second account has some authority but not this one.
    releaser.Authority = 8;
    plain.Authority = 0x10000;

    plat::test::MessageBoxRecorder boxes(IDOK);
    // 99 is none of the codes, so the expectations on level prove that the call wrote it.
    BYTE level = 99;
    // 107.5 breaks the release limits and the 5 % over-limit as well. The release code wins and a
    // single box appears.
    EXPECT_TRUE(receiver->CheckOrdWarn(&exch, &releaser, &sym, &level, "107.5"));
    EXPECT_EQ(level, 1);
    ASSERT_EQ(boxes.Count(), 1);
    plat::MessageBoxInfo box = boxes.Last();
    EXPECT_EQ(box.caption, "下單訊息 - 放行單");
    EXPECT_EQ(box.flags & MB_TYPEMASK, MB_OKCANCEL);
    EXPECT_TRUE(box.flags & MB_TOPMOST);
    // The text lists all three limits with their configured figures, whichever was broken. 107.5
    // is above the reference, yet the lower limit is named too.
    EXPECT_EQ(box.text,
              "您所輸入的個股下單委託價格已超出以下標準:\n"
              "1.下單委託價格高於平盤價 7%。\n"
              "2.下單委託價格低於平盤價 7%。\n"
              "3.下單委託價格超過平盤價上、下 5 元。\n"
              "(請確認是否已向主管機關申請放行)\n"
              "若點選「確定」則繼續進行下單委託，點選「取消」則取消下單委託。");
    EXPECT_FALSE(receiver->GetErrMsgStatus()); // the flag is set only while the box shows

    boxes.AnswerNext({IDCANCEL});
    EXPECT_FALSE(receiver->CheckOrdWarn(&exch, &releaser, &sym, &level, "107.5"));

    // Without authority bit 3: an OK-only box, and the order stops.
    boxes.Clear();
    // The button cannot change the outcome here: the result is false whatever closes the box.
    EXPECT_FALSE(receiver->CheckOrdWarn(&exch, &plain, &sym, &level, "107.5"));
    EXPECT_EQ(level, 1);
    box = boxes.Last();
    EXPECT_EQ(box.caption, "下單訊息 - 放行單");
    EXPECT_EQ(box.flags & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(box.text,
              "您所輸入的個股下單委託價格已超出以下標準:\n"
              "(需本公司營業員向主管機關提出申請放行下單)\n"
              "1.下單委託價格高於平盤價 7%。\n"
              "2.下單委託價格低於平盤價 7%。\n"
              "3.下單委託價格超過平盤價上、下 5 元。\n"
              "(請電洽您的營業員申請放行下單)\n");

    // Inside the release limits but beyond the over-limit percentages.
    exchange.Value254 = 0;
    // With the points step off, 106 is 6 % above the reference, inside 7 but beyond 5. Had the 5
    // points stayed on, it would count as a release order and this account would be refused.
    boxes.Clear();
    EXPECT_TRUE(receiver->CheckOrdWarn(&exch, &plain, &sym, &level, "106"));
    EXPECT_EQ(level, 2);
    box = boxes.Last();
    EXPECT_EQ(box.caption, "下單訊息 - 超限單");
    EXPECT_EQ(box.flags & MB_TYPEMASK, MB_OKCANCEL);
    EXPECT_TRUE(box.flags & MB_TOPMOST);
    EXPECT_EQ(box.text,
              "您所輸入的個股下單委託價格，高於平盤價 5% 或低於平盤價 5%\n"
              "若點選「確定」則繼續進行下單委託, 點選「取消」則取消下單委託。");
    boxes.AnswerNext({IDCANCEL});
    EXPECT_FALSE(receiver->CheckOrdWarn(&exch, &plain, &sym, &level, "106"));

    // Keywords: a known one passes without a box, an unknown one stops without one.
    boxes.Clear();
    EXPECT_TRUE(receiver->CheckOrdWarn(&exch, &plain, &sym, &level, Cp("市價").c_str()));
    EXPECT_EQ(level, 0);
    EXPECT_FALSE(receiver->CheckOrdWarn(&exch, &plain, &sym, &level, "XYZ"));
    EXPECT_EQ(level, 3);
    // 100 is the reference price itself, so the refusal comes from the missing exchange alone.
    EXPECT_FALSE(receiver->CheckOrdWarn(nullptr, &plain, &sym, &level, "100"));
    EXPECT_EQ(level, 3);
    EXPECT_EQ(boxes.Count(), 0);
}

// ---- ceiling, floor, new listings and the daily price range ----

TEST_F(PriceRules, CeilingFloorAndNewListings)
{
    symbol.LimitUp = 110;
    symbol.LimitDown = 90;
    double ceiling = 0, floor = 0;
    // The result says whether the limits belong to the current trading day. That takes a suitable
    // session state and a symbol price date equal to the exchange's trade date.
    EXPECT_TRUE(receiver->AssignCeilFloor(&symbol, &ceiling, &floor, &exchange));
    EXPECT_EQ(ceiling, 110);
    EXPECT_EQ(floor, 90);
    exchange.SessionState = 3; // written, but not today's
    // Zeroed first, so that 110 below proves the limits are written even when the result is false.
    // A caller has to look at the result, not at whether the values are filled.
    ceiling = floor = 0;
    EXPECT_FALSE(receiver->AssignCeilFloor(&symbol, &ceiling, &floor, &exchange));
    EXPECT_EQ(ceiling, 110);
    exchange.SessionState = 1;
    symbol.PriceDate = 20261216;
    EXPECT_FALSE(receiver->AssignCeilFloor(&symbol, &ceiling, &floor, &exchange));
    EXPECT_FALSE(receiver->AssignCeilFloor(&symbol, &ceiling, &floor, nullptr));
    EXPECT_FALSE(receiver->AssignCeilFloor(nullptr, &ceiling, &floor, &exchange));

    struct Case {
        double ceiling, floor;
        bool listing;
    };
    // With a floor of 100 a ceiling of 9100 is still ordinary and 9100.5 marks a new listing. A
    // wide gap alone is not enough: 0 over -9500 is not a listing.
    for (const Case& c : {Case{9100.5, 100, true}, Case{9100, 100, false}, Case{0, -9500, false}}) {
        symbol.LimitUp = c.ceiling;
        symbol.LimitDown = c.floor;
        EXPECT_EQ(receiver->IsInitialPublicOffering(&symbol), c.listing) << c.ceiling;
    }
    EXPECT_FALSE(receiver->IsInitialPublicOffering(nullptr));
}

TEST_F(PriceRules, DailyPriceRange)
{
    // Reference and last price differ so that the cases show which one is the base. 51.4 is 2.8 %
    // above 50 but about 7.1 % above 48, so it fails only when the last price is used.
    symbol.ReferencePrice = 50;
    symbol.LastPrice = 48;
    struct Case {
        const char* range;
        std::uint8_t kind;
        std::uint8_t state;
        double price;
        const char* message; // empty: inside
    };
    // A range text ending in a percent sign is a percentage, a bare number is a distance in
    // points, "0" means no limit, and an empty text falls back to a default by market kind. The
    // points count from the last price: with "2", 46.0 is exactly 2 below 48 and passes, 45.9 does
    // not.
    const Case cases[] = {
        {"", 1, 1, 53.6, "超過價格幅度：7.00%！\n\n"}, // the market kind's default, reference 50
        {"", 1, 1, 53.4, ""},
        {"", 1, 1, 53.5, ""}, // right at the limit (7.000000000000001 % in binary)
        {"", 1, 1, 46.4, "超過價格幅度：7.00%！\n\n"},
        {"", 1, 3, 51.4, "超過價格幅度：7.00%！\n\n"}, // session 3: from the last price 48
        {"", 8, 1, 80.1, "超過價差範圍：30.00 點！\n\n"}, // kind 8: 30 points from the last price
        {"", 5, 1, 500, ""}, // no default for this kind
        {"0", 1, 1, 500, ""},
        {"2", 1, 1, 45.9, "超過價差範圍：2.00 點！\n\n"},
        {"2", 1, 1, 46.0, ""},
        {"10%", 1, 1, 55.1, "超過價格幅度：10.00%！\n\n"},
    };
    for (const Case& c : cases) {
        records::PutField(exchange.Text167, c.range);
        exchange.MarketKind = c.kind;
        exchange.SessionState = c.state;
        // The message is written only when the price is outside, so a caller must not read the
        // buffer after a true result.
        char buffer[256] = "untouched";
        const bool inside = receiver->InsideUpDownRange(&exchange, &symbol, c.price, buffer);
        EXPECT_EQ(inside, c.message[0] == 0) << c.range << " " << c.price;
        EXPECT_EQ(std::string(buffer), c.message[0] ? Cp(c.message) : "untouched") << c.range << " " << c.price;
    }
    EXPECT_TRUE(receiver->InsideUpDownRange(nullptr, &symbol, 500, nullptr));
    records::PutField(exchange.Text167, "7.0%");
    EXPECT_TRUE(receiver->InsideUpDownRange(&exchange, nullptr, 500, nullptr)); // no reference
}

// A point range prefers the quote record's settlement price and falls back to the symbol's last
// price when the quote carries no value.
TEST_F(PriceRules, PointRangeTakesTheQuoteSettlementPrice)
{
    symbol.LastPrice = 50;
    records::PutField(exchange.Text167, "2");
    // Static because the look-up is a plain function pointer: a lambda converted to one cannot
    // capture a local variable.
    static records::TQuoteSymbolRecord* quote = nullptr;
    auto record = std::make_unique<records::TQuoteSymbolRecord>();
    // Bytes of 0xFF stand for fields without a value. The same fill would leave Relation as a wild
    // pointer, so it is cleared right after.
    std::memset(record.get(), 0xFF, sizeof *record);
    record->Relation = nullptr;
    quote = record.get();
    pricelink::FindSymbol = [](const records::TSymbolKey* key) -> records::TQuoteSymbolRecord* {
        // The fixture's symbol has sub-exchange 0, so this answers only if the receiver puts
        // 0xFFFF into the key for the quote look-up.
        return key && key->sexc == 0xFFFF ? quote : nullptr;
    };
    EXPECT_FALSE(receiver->InsideUpDownRange(&exchange, &symbol, 47.5, nullptr)); // no value: the last price
    record->PriceDecimals = 0;
    // The two prices swap sides with the new base: 47.5 is 2.5 from 50 but 0.5 from 47, and 49.5
    // is 0.5 from 50 but 2.5 from 47.
    record->SETTP = 47; // field 53: the reference of a point range
    EXPECT_TRUE(receiver->InsideUpDownRange(&exchange, &symbol, 47.5, nullptr));
    EXPECT_FALSE(receiver->InsideUpDownRange(&exchange, &symbol, 49.5, nullptr));
}

// ---- price texts ----

TEST_F(PriceRules, KeywordTableRows)
{
    const TPriceKeyword* rows = PriceKeywords();
    const char* expected[][2] = {{"S0", "市價"},    {"+0", "漲停"},     {"0", "平盤"},
                                 {"-0", "跌停"},    {"T0", "範圍市價"}, {" 0a", "定盤價"},
                                 {" 0b", "零股價"}, {" 0", "市價"},     {"A0", "競價"}};
    // The codes are compared with their blanks, since "0" and " 0" are separate keywords with
    // different names.
    for (int i = 0; i < PriceKeywordCount; ++i) {
        EXPECT_STREQ(rows[i].Code, expected[i][0]);
        EXPECT_EQ(std::string(rows[i].Name), Cp(expected[i][1]));
    }
    // The table holds one row more than PriceKeywordCount, and its empty code lets a reader stop
    // without knowing the count.
    EXPECT_EQ(rows[PriceKeywordCount].Code[0], 0); // the closing row
}

TEST_F(PriceRules, OrderPriceTexts)
{
    struct Case {
        const char* price;
        const char* plain; // FormatOrdPrice
        const char* limit; // FormatOrdLimitPrice
    };
    // The two formatters part on texts they cannot name: the plain one gives "--", the limit one
    // returns the text as it came. The limit one also keeps the market codes "S0" and " 0c".
    // Numbers lose their sign, a leading blank and a zero before the point, so "-12.5" becomes
    // "12.5" and "0.5" becomes ".5".
    const Case cases[] = {
        {"0", "平盤", "平盤"},  {"0.0", "--", "平盤"},          {" 0a", "定盤價", "定盤價"},
        {" 0c", "市價", " 0c"}, {"S0", "市價", "S0"},           {"+0", "漲停", "漲停"},
        {"-0", "跌停", "跌停"}, {"T0", "範圍市價", "範圍市價"}, {"A0", "競價", "競價"},
        {"XYZ", "--", "XYZ"},   {"12.5", "12.5", "12.5"},       {"-12.5", "12.5", "12.5"},
        {"0.5", ".5", ".5"},    {" 105", "105", "105"},         {"", "--", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(receiver->FormatOrdPrice(c.price, nullptr, &symbol, 0), Cp(c.plain)) << c.price;
        EXPECT_EQ(receiver->FormatOrdLimitPrice(c.price, nullptr, &symbol, 0), Cp(c.limit)) << c.price;
    }
    EXPECT_EQ(receiver->FormatOrdPrice(Cp("市價").c_str(), nullptr, nullptr, 0), Cp("市價"));
    // Without a symbol a number stays as it is.
    EXPECT_EQ(receiver->GetOrdFractionDPFormatPrice("-12.5", nullptr, nullptr, 0), "-12.5");

    // A display-shifted product by mode.
    table.entry.DisplayDP = 2;
    // With a shift of 2, mode 0 multiplies by 100, mode 1 divides by 100 and mode 2 leaves the
    // price alone.
    EXPECT_EQ(receiver->GetOrdFractionDPFormatPrice("123.45", nullptr, &symbol, 0), "12345");
    EXPECT_EQ(receiver->GetOrdFractionDPFormatPrice("123.45", nullptr, &symbol, 1), "1.2345");
    EXPECT_EQ(receiver->GetOrdFractionDPFormatPrice("123.45", nullptr, &symbol, 2), "123.45");

    // A fraction product: the symbol's fraction text; a whole number stays whole.
    table.entry.DisplayDP = 0;
    table.entry.Denominator = 32;
    TOrdSym sym(&symbol);
    TFractionString f = sym.GetFractionString();
    EXPECT_EQ(receiver->GetOrdFractionDPFormatPrice("101.16", nullptr, &symbol, 0), f.FormatText("101.16"));
    EXPECT_EQ(receiver->GetOrdFractionDPFormatPrice("101", nullptr, &symbol, 0), "101");
}

TEST_F(PriceRules, QuoteAndKeywordPriceTexts)
{
    struct Case {
        const char* price;
        const char* type;
        const char* text;
    };
    // The order type decides whether a market code gets its name: "S0" is named under MKT but
    // stays a code under LMT or an empty type. "+0" is named under both.
    const Case cases[] = {
        {"S0", "LMT", "S0"},   {"S0", "", "S0"},        {"S0", "MKT", "市價"}, {"+0", "LMT", "漲停"},
        {"+0", "MKT", "漲停"}, {"12.5", "MKT", "12.5"}, {" 0", "MTL", "市價"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(receiver->FormatQuotePriceEx(c.price, nullptr, c.type, nullptr, 0), Cp(c.text)) << c.price;
        EXPECT_EQ(receiver->FormatQuotePrice(c.price, nullptr, c.type, nullptr), Cp(c.text)) << c.price;
    }

    records::EntrustRecord order{};
    // Order records differ from quotes here: "S0" is named even under LMT, while " 0" under LMT
    // keeps its code.
    const struct {
        const char* price;
        const char* type;
        const char* text;
    } keyword[] = {{" 0", "LMT", " 0"}, {" 0", "MKT", "市價"}, {"S0", "LMT", "市價"},
                   {"+0", "", "漲停"},  {"XYZ", "LMT", "--"},  {"12.5", "LMT", "12.5"}};
    for (const auto& k : keyword) {
        records::PutField(order.Price, k.price);
        records::PutField(order.PriceType, k.type);
        EXPECT_EQ(receiver->OrderKeywordPriceText(&order, &symbol, 0), Cp(k.text)) << k.price << k.type;
    }
}

TEST_F(PriceRules, ReportAndTicketPriceTexts)
{
    records::ReportEntry entry{};
    records::EntrustRecord main{};
    // The formatter receives only the main record and gets to the symbol through Owner, so both
    // links have to be set.
    entry.Main = &main;
    main.Owner = &entry;
    entry.SymbolRecord = &symbol;
    struct Case {
        char productClass;
        const char* price;
        const char* type;
        const char* compound;
        std::int32_t filled;
        std::int32_t flag;
        const char* text;
    };
    // The order type can override the price: "2" under MKT shows the market name, and an empty
    // price under MTL shows that type's name, while an empty LMT price gives "--". A minus as the
    // tenth character of the compound code turns "2" into "-2".
    const Case cases[] = {
        {'C', "12.5", "LMT", "", 0, 1, "--"}, // only filled orders with the flag
        {'C', "12.5", "LMT", "", 0, 0, "12.5"},
        {'F', "15", "LMT", "", 0, 0, "定盤價"},
        {'C', "2", "MKT", "ABCDEFGHI-", 0, 0, "市價"}, // no minus before a market price
        {'C', "2", "LMT", "ABCDEFGHI-", 0, 0, "-2"},
        {'C', "", "LMT", "", 0, 0, "--"},
        {'C', " 0", "", "", 0, 0, "市價"},
        {'C', "", "MTL", "", 0, 0, "範圍市價"},
        {'C', "+0", "LMT", "", 0, 0, "漲停"},
        {'C', "0", "ROD", "", 0, 0, "平盤"},
        {'S', "S0", "LMT", "", 0, 0, "市價"}, // a keyword of a foreign stock: its name
        {'S', "12.5", "LMT", "", 0, 0, "12.5"}, // neither fraction nor shift: the limit text
    };
    for (const Case& c : cases) {
        main.ProductClass = c.productClass;
        records::PutField(main.Price, c.price);
        records::PutField(main.PriceType, c.type);
        records::PutField(main.CompoundCode, c.compound);
        main.MatchedQty = c.filled;
        EXPECT_EQ(receiver->FormatOrdPriceExA(&main, nullptr, c.flag), Cp(c.text)) << c.price << " " << c.type;
    }
    // A foreign stock with a display shift: the price in display units.
    table.entry.DisplayDP = 1;
    main.ProductClass = 'S';
    records::PutField(main.Price, "12.5");
    // This is the opposite direction to the shift recovery: 12.5 times 10 gives 125.
    EXPECT_EQ(receiver->FormatOrdPriceExA(&main, nullptr, 0), "125");

    // Tickets.
    table.entry.DisplayDP = 0;
    struct TicketCase {
        char productClass;
        const char* price;
        const char* type;
        const char* secondLeg;
        const char* text;
    };
    // A second leg of "A_B_2" or "A_B-" puts a minus before a numeric price. Under MTL the type's
    // name replaces the price, and no minus is added.
    const TicketCase tickets[] = {
        {'F', " 0", "LMT", "", "定盤價"},       {'F', "15.5", "LMT", "", "15.5"},
        {'C', "0", "LMT", "", "平盤"}, // a limit ticket of "0" is formatted as every other
        {'C', "3", "LMT", "A_B_2", "-3"},       {'C', "3", "ROD", "A_B-", "-3"},
        {'C', "3", "MTL", "A_B_2", "範圍市價"}, {'C', "S0", "MKT", "", "市價"},
    };
    char buffer[256];
    for (const TicketCase& t : tickets) {
        TOrderForm ticket;
        ticket.ProductClass = t.productClass;
        ticket.Price = records::CodePageText(t.price);
        ticket.PriceType = records::CodePageText(t.type);
        ticket.SecondLeg = records::CodePageText(t.secondLeg);
        // The returned pointer is the caller's own buffer, so the text lives as long as that
        // buffer does.
        ASSERT_EQ(receiver->FormatOrdPriceExB(&ticket, buffer), buffer);
        EXPECT_EQ(std::string(buffer), Cp(t.text)) << t.price << " " << t.type;
    }
    EXPECT_EQ(receiver->FormatOrdPriceExB(nullptr, buffer), nullptr);

    char limit[256] = "x";
    // The keyword is copied as its code, not as its name; the "x" put in beforehand shows that the
    // buffer was written.
    receiver->CheckFloorCeilPrice("+0", limit);
    EXPECT_STREQ(limit, "+0");
    receiver->CheckFloorCeilPrice("-0", nullptr); // no buffer: nothing
}

TEST_F(PriceRules, AverageFillPrices)
{
    records::ReportEntry entry{};
    records::EntrustRecord main{};
    entry.Main = &main;
    main.Owner = &entry;
    entry.SymbolRecord = &symbol;
    main.ProductClass = 'C';
    EXPECT_EQ(receiver->TrimMaPrice(&entry, nullptr), "--"); // no fills
    EXPECT_EQ(receiver->TrimMaPrice(nullptr, nullptr), "--");

    records::EntrustRecord a{}, b{};
    a.MatchedQty = 1;
    records::PutField(a.Price113, "100.5");
    b.MatchedQty = 3;
    records::PutField(b.Price113, "101");
    entry.Fills = records::NewRecordList();
    records::RecordListAppend(entry.Fills, &a);
    records::RecordListAppend(entry.Fills, &b);
    // The average is weighted by quantity: (1 × 100.5 + 3 × 101) / 4 = 100.875. A plain mean of
    // the two prices would be 100.75.
    EXPECT_EQ(receiver->TrimMaPrice(&entry, nullptr), "100.875");
    records::FreeRecordList(entry.Fills);
}

TEST_F(PriceRules, FigureAndBoundTexts)
{
    struct Case {
        float value;
        const char* text;
    };
    // Two decimals are kept by rounding down, not to the nearest: 12.349 gives 12.34, and the
    // negative value goes away from zero to -12.35. Trailing zeros are dropped and a zero value
    // shows as "--".
    const Case cases[] = {
        {0, "--"},
        {12.349f, "12.34"},
        {1234.5f, "1,234.5"},
        {12.3f, "12.3"},
        {0.01f, "0.01"}, // the binary 0.0099999998 must not be cut to 0
        {999.999f, "999.99"},
        {-12.349f, "-12.35"},
        {1000, "1,000"},
        {1234567.5f, "1,234,567.5"},
        {100, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(receiver->FormatFloat(c.value, nullptr), c.text) << c.value;

    // The thousands groups as Python prints them.
    const std::vector<float> figures = {1000, 12345, 999999, 1000000, 7654321, 16777216};
    std::ostringstream args;
    for (float f : figures)
        args << static_cast<long long>(f) << " ";
    const std::vector<std::string> lines = plat::test::RunPythonScript(
        ::testing::TempDir(), "import sys\nfor a in sys.argv[1:]:\n    print(format(int(a), ','))\n", [&] {
            // The figures go through an integer type because std::to_string of a float writes
            // "1000.000000", which Python's int() rejects.
            std::vector<std::string> a;
            for (float f : figures)
                a.push_back(std::to_string(static_cast<long long>(f)));
            return a;
        }());
    // Stops the test here if the script printed fewer lines, since the loop below indexes both
    // lists together.
    ASSERT_EQ(lines.size(), figures.size());
    for (std::size_t i = 0; i < figures.size(); ++i)
        EXPECT_EQ(receiver->FormatFloat(figures[i], nullptr), lines[i]);

    std::string bound;
    // Joins a whole number and a numerator into one price text. The first figure is the
    // numerator's decimals, the second the digits after the point: 16.5 with one decimal becomes
    // 165, and 8 with none is padded to "08". The second call thus undoes the split of 101.08 into
    // 101 and 8.
    receiver->BindNatureNumber(&bound, 1, 3, 97, 16.5);
    EXPECT_EQ(bound, "97.165");
    receiver->BindNatureNumber(&bound, 0, 2, 101, 8);
    EXPECT_EQ(bound, "101.08");
    receiver->BindNatureNumber(&bound, 1, 3, 101, 0.3); // 0.3 * 10 is 2.9999999999999996 without the nudge
    EXPECT_EQ(bound, "101.003");
    EXPECT_EQ(PriceAsInteger(1.005, 2), 101); // not 100 from 100.49999999999999
    // The second argument is the number of decimals to scale by, so 107.5 becomes 107.5 × 100.
    EXPECT_EQ(PriceAsInteger(107.5, 2), 10750);
}

} // namespace

} // namespace pricerules_test
