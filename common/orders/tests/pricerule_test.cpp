/*
 * Runs the four price checks of orders, for ticket, derivative, foreign and plain prices, over
 * tables of typed texts and compares the answers. A table row is copied into a fresh
 * TPriceRequest, with Ticks standing in for the tick table and Texts for the language texts, and
 * the TPriceCheck that comes back is compared field by field. An accepted number comes back as a
 * code with a leading blank. A question keeps that code and adds numbered findings, the tick
 * before the limits or range, closed by kTail. A refusal leaves the code empty, except for a limit
 * name on a ticket.
 */
#include "common/orders/pricerule.h"

#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace pricerule_test {

using orders::TPriceRefusal;
using orders::TPriceVerdict;

namespace {

// Bands of 0.01 below 10, 0.05 from 10 to 50 and 0.1 from 50, two decimals.
class Ticks final : public orders::TPriceTicks {
public:
    // The expected messages show band edges and step with two decimals to match, such as 10.00 ~
    // 50.00 and 0.05.
    int DecimalPoint() const override { return 2; }
    // Divides the price by its step and asks whether the result is whole: 12.53 / 0.05 is 250.6
    // and off, 12.50 / 0.05 is 250 and on.
    bool IsOnTick(double price) const override
    {
        const double steps = price / Size(price);
        // Steps such as 0.05 have no exact binary form, so the quotient of a valid price can miss
        // the whole number by a tiny amount. An exact comparison would reject prices that are on
        // their tick.
        return std::fabs(steps - std::round(steps)) < 1e-6;
    }
    // Fills the three outputs with the band that holds the price; the tick message is built from
    // them. It returns true for every price, since the last band is open upwards.
    bool Band(double price, double& low, double& high, double& tick) const override
    {
        // The tests use "less than", so a price on an edge belongs to the band above it: 10 gives
        // 10 to 50, and 50 gives 50 to 1e9. Size must split at the same edges, or the message
        // would name a step that does not fit its band.
        low = price < 10 ? 0 : price < 50 ? 10 : 50;
        // 1e9 is the upper edge of the last band, which is why messages for prices from 50 up read
        // 50.00 ~ 1000000000.00.
        high = price < 10 ? 10 : price < 50 ? 50 : 1e9;
        tick = Size(price);
        return true;
    }
    // Rounds to the closest whole number of steps, using the step of the price passed in. The
    // lower limit 11.02 is 220.4 steps of 0.05, becomes 220 and so 11.00.
    double Nearest(double price) const override { return std::round(price / Size(price)) * Size(price); }

private:
    // The one place where the step is chosen; IsOnTick, Band and Nearest all go through it and
    // therefore agree on the step of a price.
    static double Size(double price) { return price < 10 ? 0.01 : price < 50 ? 0.05 : 0.1; }
};

// Serves as the request's Texts callback. The placeholders come back unfilled, and the check puts
// the values in: id 20408 turns into 價格(0)需大於零 for the text "0".
std::string Texts(int id)
{
    static const std::map<int, std::string> texts{
        {30175, "價格錯誤"},     {20031, "價格：%s"},     {20408, "價格(%s)需大於零"},
        {20286, "確認價格：%s"}, {32257, "分子錯誤"},     {20284, "分子：%s"},
        {20285, "%s 又 %s/%d"},  {20410, "分子需小於%d"}, {20411, "分子不可小於零(%d)"}};
    const auto it = texts.find(id);
    // An id that is not in the map gives "?", so a check asking for an unexpected text fails the
    // message or caption comparison instead of throwing.
    return it == texts.end() ? "?" : it->second;
}

// Being a std::string, it can be joined to a literal on its left with +, as the tables do; two
// character arrays could not be added.
const std::string kTail = orders::kPriceConfirmTail;

// One ticket row: the first five fields go into the request, the other six are the expected
// answer.
struct Case {
    const char* text;
    // Decides which keywords count: 市價 gives S0 for 'C' but is tested as a number, and refused,
    // for 'F'.
    char market;
    // Governs the limit names only. With false, 跌停 is refused while the code "+0" is still
    // accepted.
    bool limitKeywords;
    // False passes a null tick table, and then 12.53 is accepted although it is off the 0.05 step
    // and limits are given.
    bool ticks;
    std::optional<orders::TPriceLimits> limits;
    TPriceVerdict verdict;
    TPriceRefusal refusal;
    // Numbers keep the digits as typed after one leading blank: "12.50" gives " 12.50", and "
    // 12.5" gets no second blank.
    std::string code;
    std::string message;
    std::string caption;
    bool clear;
};

TEST(TicketPrice, KeywordsNumbersTicksAndLimitsAsTheExportAnswersThem)
{
    // The upper limit comes first. The lower one is off its tick on purpose: 11 is below 11.02 and
    // is accepted only because the limit is first moved to 11.00.
    const orders::TPriceLimits limits{13.0, 11.02, "台積電"};
    const Case cases[] = {
        // Keywords by name and by code.
        {"市價", 'C', false, true, {}, TPriceVerdict::Accepted, TPriceRefusal::None, "S0", "", "", false},
        {"S0", 'C', false, true, {}, TPriceVerdict::Accepted, TPriceRefusal::None, "S0", "", "", false},
        {"平盤", 'C', false, true, {}, TPriceVerdict::Accepted, TPriceRefusal::None, "0", "", "", false},
        {"  定盤價", 'F', false, true, {}, TPriceVerdict::Accepted, TPriceRefusal::None, " 0a", "", "", false},
        {"漲停", 'C', true, true, {}, TPriceVerdict::Accepted, TPriceRefusal::None, "+0", "", "", false},
        {"+0", 'C', false, true, {}, TPriceVerdict::Accepted, TPriceRefusal::None, "+0", "", "", false},
        // The limit names where they are not allowed: the name is the code the field shows.
        {"跌停",
         'C',
         false,
         true,
         {},
         TPriceVerdict::Refused,
         TPriceRefusal::LimitKeyword,
         plat::Utf8ToCp950("跌停"),
         "價位不允許漲跌停價位!!",
         "ERROR",
         false},
        // The market keywords of other markets, the range market price and "0" go to the number test.
        {"市價",
         'F',
         false,
         true,
         {},
         TPriceVerdict::Refused,
         TPriceRefusal::NotNumber,
         "",
         "價格錯誤",
         "價格：市價",
         false},
        {"T0",
         'C',
         false,
         true,
         {},
         TPriceVerdict::Refused,
         TPriceRefusal::NotNumber,
         "",
         "價格錯誤",
         "價格：T0",
         false},
        {"0",
         'C',
         false,
         true,
         {},
         TPriceVerdict::Refused,
         TPriceRefusal::NotPositive,
         "",
         "價格(0)需大於零",
         "價格：0",
         false},
        {" 0",
         'C',
         false,
         true,
         {},
         TPriceVerdict::Refused,
         TPriceRefusal::NotPositive,
         "",
         "價格(0)需大於零",
         "價格：0",
         false},
        {"", 'C', false, true, {}, TPriceVerdict::Refused, TPriceRefusal::NotNumber, "", "價格錯誤", "價格：", false},
        {"12,5",
         'C',
         false,
         true,
         {},
         TPriceVerdict::Refused,
         TPriceRefusal::NotNumber,
         "",
         "價格錯誤",
         "價格：12,5",
         false},
        {"-1.5",
         'C',
         false,
         true,
         {},
         TPriceVerdict::Refused,
         TPriceRefusal::NotPositive,
         "",
         "價格(-1.5)需大於零",
         "價格：-1.5",
         false},
        // A "+" number is refused and cleared, even on its tick.
        {"+12.5",
         'C',
         false,
         true,
         {},
         TPriceVerdict::Refused,
         TPriceRefusal::LeadingPlus,
         "",
         "價格錯誤",
         "價格：+12.5",
         true},
        // Numbers go on as typed; without a tick table nothing more is checked.
        {" 12.5", 'C', false, true, {}, TPriceVerdict::Accepted, TPriceRefusal::None, " 12.5", "", "", false},
        {"12.53", 'C', false, false, limits, TPriceVerdict::Accepted, TPriceRefusal::None, " 12.53", "", "", false},
        {"12.50", 'C', false, true, limits, TPriceVerdict::Accepted, TPriceRefusal::None, " 12.50", "", "", false},
        // Off its tick: the band is named.
        {"12.53",
         'C',
         false,
         true,
         {},
         TPriceVerdict::Ask,
         TPriceRefusal::None,
         " 12.53",
         "1. 價格檔數錯誤：價格範圍(10.00 ~ 50.00)，跳動檔數(0.05)\n\n" + kTail,
         "確認價格：12.53",
         false},
        // Beyond the limits (put on their ticks: 11.02 is 11.00).
        {"13.05", 'C', false, true, limits, TPriceVerdict::Ask, TPriceRefusal::None, " 13.05",
         "1. 商品:台積電,超過漲跌停價：11.00 ~ 13.00\n\n" + kTail, "確認價格：13.05", false},
        {"11", 'C', false, true, limits, TPriceVerdict::Accepted, TPriceRefusal::None, " 11", "", "", false},
        {"10.95", 'C', false, true, limits, TPriceVerdict::Ask, TPriceRefusal::None, " 10.95",
         "1. 商品:台積電,超過漲跌停價：11.00 ~ 13.00\n\n" + kTail, "確認價格：10.95", false},
        // Both, numbered in turn.
        {"13.07", 'C', false, true, limits, TPriceVerdict::Ask, TPriceRefusal::None, " 13.07",
         "1. 價格檔數錯誤：價格範圍(10.00 ~ 50.00)，跳動檔數(0.05)\n\n2. 商品:台積電,超過漲跌停價：11.00 ~ 13.00\n\n" +
             kTail,
         "確認價格：13.07", false},
        // Equal limits are none.
        {"99.9", 'C', false, true, orders::TPriceLimits{20, 20, "x"}, TPriceVerdict::Accepted, TPriceRefusal::None,
         " 99.9", "", "", false},
    };
    // Lives outside the loop because the requests hold a plain pointer to it.
    const Ticks ticks;
    for (const Case& c : cases) {
        // A new request for each row keeps a setting of one row from leaking into the next.
        orders::TPriceRequest request;
        request.Text = c.text;
        request.Market = c.market;
        request.LimitKeywords = c.limitKeywords;
        request.Ticks = c.ticks ? &ticks : nullptr;
        request.Limits = c.limits;
        request.Texts = Texts;
        const orders::TPriceCheck check = orders::CheckTicketPrice(request);
        // Names the row in the output of a failing comparison. The comparisons are EXPECT and not
        // ASSERT, so one bad row does not hide the rows after it.
        SCOPED_TRACE(std::string("text \"") + c.text + "\" market " + c.market);
        EXPECT_EQ(check.Verdict, c.verdict);
        EXPECT_EQ(check.Refusal, c.refusal);
        EXPECT_EQ(check.Code, c.code);
        EXPECT_EQ(check.Message, c.message);
        EXPECT_EQ(check.Caption, c.caption);
        EXPECT_EQ(check.ClearText, c.clear);
    }
}

// One derivative row: text, skipChecks and second go into the request, the rest is the expected
// answer.
struct DerivativeCase {
    const char* text;
    // Switches off the sign, tick and range checks together: -3.50 is accepted, and 60 passes
    // without the question it raises otherwise. The code is still written in its shortest form.
    bool skipChecks;
    // Picks the numerator wording for the error and its caption, 分子錯誤 instead of 價格錯誤; the rule
    // applied to the text stays the same.
    bool second;
    TPriceVerdict verdict;
    TPriceRefusal refusal;
    std::string code;
    // S0 goes with MKT and T0 with MTL. All else is LMT, the fixed price code " 0a" and the
    // refusals included.
    std::string priceType;
    std::string message;
    std::string caption;
    // The three flags depend on the kind of refusal. A text that is no number sets clear, focus
    // and guarded, a price of zero sets focus alone, and a limit code sets none of them.
    bool clear;
    bool focus;
    bool guarded;
};

// Unlike a ticket, the number is rewritten, so "12.50" gives " 12.5". Findings are numbered by how
// many there are: 60.05 is 600.5 steps of 0.1 and beyond the range, so the range is number 2; 60
// is on its tick, so the range is number 1.
TEST(DerivativePrice, KeywordsNumbersTicksAndTheExchangeRange)
{
    // Ends with two line breaks, as the tick finding does, because the check puts the next number
    // or the tail directly behind it.
    const std::string range = "超過漲跌幅\n\n";
    const DerivativeCase cases[] = {
        {"市價", false, false, TPriceVerdict::Accepted, TPriceRefusal::None, "S0", "MKT", "", "", false, false, false},
        {"範圍市價", false, false, TPriceVerdict::Accepted, TPriceRefusal::None, "T0", "MTL", "", "", false, false,
         false},
        {"定盤價", false, false, TPriceVerdict::Accepted, TPriceRefusal::None, " 0a", "LMT", "", "", false, false,
         false},
        // The limit names and flat are no prices here; the limit codes are refused as they stand.
        {"漲停", false, false, TPriceVerdict::Refused, TPriceRefusal::NotNumber, "", "LMT", "價格錯誤", "價格：漲停",
         true, true, true},
        {"-0", false, false, TPriceVerdict::Refused, TPriceRefusal::LimitKeyword, "", "LMT", "價格錯誤", "價格：-0",
         false, false, false},
        // A number typed with "+" is none; the second edit's texts.
        {"+12", false, true, TPriceVerdict::Refused, TPriceRefusal::NotNumber, "", "LMT", "分子錯誤", "分子：+12", true,
         true, true},
        {"0", false, false, TPriceVerdict::Refused, TPriceRefusal::NotPositive, "", "LMT", "價格(0)需大於零", "價格：0",
         false, true, false},
        // Skipped checks take any number, in its shortest form.
        {"-3.50", true, false, TPriceVerdict::Accepted, TPriceRefusal::None, " -3.5", "LMT", "", "", false, false,
         false},
        {"0.001", true, false, TPriceVerdict::Accepted, TPriceRefusal::None, " 0.001", "LMT", "", "", false, false,
         false},
        {"12.50", false, false, TPriceVerdict::Accepted, TPriceRefusal::None, " 12.5", "LMT", "", "", false, false,
         false},
        {"12.53", false, false, TPriceVerdict::Ask, TPriceRefusal::None, " 12.53", "LMT",
         "1. 價格檔數錯誤：價格範圍(10.00 ~ 50.00)，跳動檔數(0.05)\n\n" + kTail, "確認價格：12.53", false, false,
         false},
        // The exchange's range, numbered after the tick message.
        {"60.05", false, false, TPriceVerdict::Ask, TPriceRefusal::None, " 60.05", "LMT",
         "1. 價格檔數錯誤：價格範圍(50.00 ~ 1000000000.00)，跳動檔數(0.10)\n\n2. " + range + kTail, "確認價格：60.05",
         false, false, false},
        {"60", false, false, TPriceVerdict::Ask, TPriceRefusal::None, " 60", "LMT", "1. " + range + kTail,
         "確認價格：60", false, false, false},
        {"60", true, false, TPriceVerdict::Accepted, TPriceRefusal::None, " 60", "LMT", "", "", false, false, false},
    };
    const Ticks ticks;
    for (const DerivativeCase& c : cases) {
        orders::TPriceRequest request;
        request.Text = c.text;
        request.SkipChecks = c.skipChecks;
        request.SecondTexts = c.second;
        request.Ticks = &ticks;
        // Stands for the exchange's range with a bound of 55. Text means the price is out of
        // range, and no text means there is nothing to report, as for 12.50.
        request.Range = [&](double price) { return price > 55 ? range : std::string(); };
        request.Texts = Texts;
        const orders::TPriceCheck check = orders::CheckDerivativePrice(request);
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(check.Verdict, c.verdict);
        EXPECT_EQ(check.Refusal, c.refusal);
        EXPECT_EQ(check.Code, c.code);
        EXPECT_EQ(check.PriceType, c.priceType);
        EXPECT_EQ(check.Message, c.message);
        EXPECT_EQ(check.Caption, c.caption);
        EXPECT_EQ(check.ClearText, c.clear);
        EXPECT_EQ(check.FocusText, c.focus);
        EXPECT_EQ(check.Guarded, c.guarded);
    }
}

// Adds to the number rules a whole part and numerator typed in two fields, a filter on market
// kinds and prices below zero for spreads. The text 101 with numerator 16 becomes 101.16, which is
// 1011.6 steps of 0.1, so it is asked about with the caption 101 又 16/32.
TEST(ForeignPrice, MarketKindsOfTheCategoryFractionsAndSpreads)
{
    using TFraction = orders::TPriceRequest::TFraction;
    // 1/32, the numerator written in two digits: 101 and 16 make 101.16.
    const TFraction thirtySeconds{32, 0, 2, "16", true, true};
    const struct {
        const char* text;
        // Left empty for a decimal price. When it is set, the text must be a whole number, so
        // "101.5" is refused, and the numerator must be at least 0 and below the denominator: 32
        // and -1 both fail for 32. The number in the message for -1 is the denominator.
        std::optional<TFraction> fraction;
        // Lets a negative price through; -0.50 is still held to its tick and passes as -50 steps
        // of 0.01.
        bool spread;
        TPriceVerdict verdict;
        TPriceRefusal refusal;
        std::string code;
        std::string priceType;
        std::string message;
        std::string caption;
        // Tells which of the two edits the answer is about. It is Numerator for the numerators x,
        // 32 and -1, and Price in the other rows, even when a fraction is set.
        orders::TPriceField field;
        // An unreadable numerator is cleared and focused, while one out of range is left standing
        // with neither flag. Silent is expected in a single row, the one whose fraction has false
        // as its fifth value.
        bool clear, focus, silent, guarded;
    } cases[] = {
        // Only the market kinds the category takes ("S0" here); the other is no number.
        {"市價",
         {},
         false,
         TPriceVerdict::Accepted,
         TPriceRefusal::None,
         "S0",
         "MKT",
         "",
         "",
         orders::TPriceField::Price,
         false,
         false,
         false,
         false},
        {"範圍市價",
         {},
         false,
         TPriceVerdict::Refused,
         TPriceRefusal::NotNumber,
         "",
         "LMT",
         "價格錯誤",
         "價格：範圍市價",
         orders::TPriceField::Price,
         true,
         true,
         false,
         true},
        {"平盤",
         {},
         false,
         TPriceVerdict::Accepted,
         TPriceRefusal::None,
         "0",
         "LMT",
         "",
         "",
         orders::TPriceField::Price,
         false,
         false,
         false,
         false},
        // A limit code is cleared where it stands, the caret left alone.
        {"+0",
         {},
         false,
         TPriceVerdict::Refused,
         TPriceRefusal::LimitKeyword,
         "",
         "LMT",
         "價格錯誤",
         "價格：+0",
         orders::TPriceField::Price,
         true,
         false,
         false,
         false},
        {"0",
         {},
         false,
         TPriceVerdict::Refused,
         TPriceRefusal::NotPositive,
         "",
         "LMT",
         "價格(0)需大於零",
         "價格：0",
         orders::TPriceField::Price,
         false,
         true,
         false,
         false},
        // A spread's price may be below 0; decimals in their shortest form.
        {"-0.50",
         {},
         true,
         TPriceVerdict::Accepted,
         TPriceRefusal::None,
         " -0.5",
         "LMT",
         "",
         "",
         orders::TPriceField::Price,
         false,
         false,
         false,
         false},
        {"12.53",
         {},
         false,
         TPriceVerdict::Ask,
         TPriceRefusal::None,
         " 12.53",
         "LMT",
         "1. 價格檔數錯誤：價格範圍(10.00 ~ 50.00)，跳動檔數(0.05)\n\n" + kTail,
         "確認價格：12.53",
         orders::TPriceField::Price,
         false,
         false,
         false,
         false},
        // Fractions: bound to a decimal text, asked about with the fraction's caption.
        {"101", thirtySeconds, false, TPriceVerdict::Ask, TPriceRefusal::None, " 101.16", "LMT",
         "1. 價格檔數錯誤：價格範圍(50.00 ~ 1000000000.00)，跳動檔數(0.10)\n\n" + kTail, "101 又 16/32",
         orders::TPriceField::Price, false, false, false, false},
        {"101.5", thirtySeconds, false, TPriceVerdict::Refused, TPriceRefusal::NotNumber, "", "LMT", "價格錯誤",
         "價格：101.5", orders::TPriceField::Price, true, false, false, true},
        {"101.5", TFraction{32, 0, 2, "16", false, true}, false, TPriceVerdict::Refused, TPriceRefusal::NotNumber, "",
         "LMT", "價格錯誤", "價格：101.5", orders::TPriceField::Price, true, false, true, true},
        {"101", TFraction{32, 0, 2, "x", true, true}, false, TPriceVerdict::Refused, TPriceRefusal::NotNumber, "",
         "LMT", "價格錯誤", "價格：x", orders::TPriceField::Numerator, true, true, false, true},
        {"101", TFraction{32, 0, 2, "32", true, true}, false, TPriceVerdict::Refused, TPriceRefusal::BadNumerator, "",
         "LMT", "分子需小於32", "101 又 32/32", orders::TPriceField::Numerator, false, false, false, true},
        {"101", TFraction{32, 0, 2, "-1", true, true}, false, TPriceVerdict::Refused, TPriceRefusal::BadNumerator, "",
         "LMT", "分子不可小於零(32)", "101 又 -1/32", orders::TPriceField::Numerator, false, false, false, true},
    };
    const Ticks ticks;
    for (const auto& c : cases) {
        orders::TPriceRequest request;
        request.Text = c.text;
        request.Fraction = c.fraction;
        request.Spread = c.spread;
        request.Ticks = &ticks;
        // Is asked with the code and not the typed name: 市價 arrives as S0 and is taken, and any
        // other code is turned down, which sends the text on to the number test.
        request.MarketKinds = [](const std::string& code) { return code == "S0"; };
        request.Texts = Texts;
        const orders::TPriceCheck check = orders::CheckForeignPrice(request);
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(check.Verdict, c.verdict);
        EXPECT_EQ(check.Refusal, c.refusal);
        EXPECT_EQ(check.Code, c.code);
        EXPECT_EQ(check.PriceType, c.priceType);
        EXPECT_EQ(check.Message, c.message);
        EXPECT_EQ(check.Caption, c.caption);
        EXPECT_EQ(check.Field, c.field);
        EXPECT_EQ(check.ClearText, c.clear);
        EXPECT_EQ(check.FocusText, c.focus);
        EXPECT_EQ(check.Silent, c.silent);
        EXPECT_EQ(check.Guarded, c.guarded);
    }
}

// Sets no tick table, limits or range, and a negative number is accepted as well: "-1" gives "
// -1". A leading "+" is still refused.
TEST(PlainPrice, MarketKeywordsOrTheNumberAsTyped)
{
    const struct {
        const char* text;
        bool second;
        TPriceVerdict verdict;
        std::string code;
        // Here both market keywords give MKT, whereas a derivative price gives MTL for T0.
        std::string priceType;
        std::string message;
    } cases[] = {
        {"市價", false, TPriceVerdict::Accepted, "S0", "MKT", ""},
        {"範圍市價", false, TPriceVerdict::Accepted, "T0", "MKT", ""},
        {" 12.53", false, TPriceVerdict::Accepted, " 12.53", "LMT", ""},
        {"-1", false, TPriceVerdict::Accepted, " -1", "LMT", ""},
        {"漲停", false, TPriceVerdict::Refused, "", "LMT", "價格錯誤"},
        {"+1", true, TPriceVerdict::Refused, "", "LMT", "分子錯誤"},
    };
    for (const auto& c : cases) {
        orders::TPriceRequest request;
        request.Text = c.text;
        request.SecondTexts = c.second;
        request.Texts = Texts;
        const orders::TPriceCheck check = orders::CheckPlainPrice(request);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(check.Verdict, c.verdict);
        EXPECT_EQ(check.Code, c.code);
        EXPECT_EQ(check.PriceType, c.priceType);
        EXPECT_EQ(check.Message, c.message);
        // On this check a refusal of any kind clears the text, so the flag follows from the
        // verdict and has no column of its own.
        EXPECT_EQ(check.ClearText, c.verdict == TPriceVerdict::Refused);
    }
}

// Price holds the parsed number beside the code and stays empty for a keyword, which has no
// number, and for a refused text.
TEST(TicketPrice, TheNumberTypedComesWithTheCode)
{
    // The same request is used three times with only Text changed, so Market stays 'C' and 市價 is
    // still a keyword. Texts is left unset throughout.
    orders::TPriceRequest request;
    request.Text = "12.53";
    request.Market = 'C';
    EXPECT_EQ(orders::CheckTicketPrice(request).Price, 12.53);
    request.Text = "市價";
    EXPECT_EQ(orders::CheckTicketPrice(request).Price, std::nullopt);
    // Without language texts the refusal still says why.
    request.Text = "abc";
    const orders::TPriceCheck check = orders::CheckTicketPrice(request);
    EXPECT_EQ(check.Refusal, TPriceRefusal::NotNumber);
    EXPECT_EQ(check.Price, std::nullopt);
}

} // namespace

} // namespace pricerule_test
