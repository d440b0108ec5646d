// Status texts of orders, reports and tickets, trade-type texts, quantity and amount texts, and
// the small texts and checks around an order, with the shipped language texts.
#include "order/bookkeep/tests/reportfixture.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/datetime.h"
#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace statustexts_test {

using reporttest::ReportTexts;

namespace {

// Value-initialising the record leaves its pointers null, its texts empty and its filled quantity
// zero, so a test sets just the fields it is about. The quantity of 5 is what later fills are
// measured against: 2 is a partial fill.
records::EntrustRecord Order(char productClass, char status, char function)
{
    records::EntrustRecord r{};
    r.ProductClass = productClass;
    r.Status = status;
    r.FunctionCode = function;
    r.OrderQty = 5;
    return r;
}

class StatusTexts : public ReportTexts { };

} // namespace

TEST_F(StatusTexts, EntrustStatusByStateAndFunction)
{
    const std::string sep = " ";
    // S takes a numbered language text and L a literal format; both put the separator at the place
    // where the text breaks into two lines.
    auto S = [&](std::int32_t id) { return F(id, {sep}); };
    auto L = [&](const char* format) { return Format(format, sep); };
    // The four texts are the expected results for function codes 'I', 'C', 'D' and for a code
    // outside these three, which the loop represents by 'Q'.
    struct Row {
        char state;
        std::string i, c, d, other;
    };
    // Where a row repeats one text, the state alone decides. '?' is a state without a text of its
    // own and falls to 20298. In state 'M' the other functions get 20332, not the new-order text
    // 20335, so that column can't simply copy the first.
    const std::vector<Row> table = {
        {'#', L("委託%s未傳"), L("改單%s未傳"), L("刪單%s未傳"), S(20354)},
        {'C', S(20365), S(20365), S(20365), S(20365)},
        {'E', S(20334), S(20321), S(20314), S(20334)},
        {'I', S(20331), S(20320), S(20313), S(20331)},
        {'M', S(20335), S(20325), S(20315), S(20332)},
        {'T', S(20396), S(20396), S(20396), S(20396)},
        {'U', S(20333), L("改單%s待傳"), L("刪單%s待傳"), S(20333)},
        {'W', S(20405), S(20405), S(20405), S(20405)},
        {'X', S(20405), S(20404), S(20403), L("預約%s成功")},
        {'Y', L("委託%s成功"), L("改量%s成功"), L("刪單%s成功"), S(20301)},
        {'?', S(20298), S(20298), S(20298), S(20298)},
    };
    for (const Row& row : table) {
        const char functions[] = {'I', 'C', 'D', 'Q'};
        // Entry k here belongs to functions[k], so both arrays must keep the same order.
        const std::string* want[] = {&row.i, &row.c, &row.d, &row.other};
        for (int k = 0; k < 4; ++k) {
            records::EntrustRecord r = Order('F', row.state, functions[k]);
            EXPECT_EQ(receiver->TransEntrustStatus(&r, nullptr, sep.c_str()), *want[k]) << row.state << functions[k];
        }
    }
    // The price-change flag picks the price texts; no separator gives two lines.
    records::EntrustRecord r = Order('F', 'E', 'C');
    // Without the flag the same state and function gave 20321 in the table; with it the text is
    // 20324.
    r.PriceChange = 'Y';
    EXPECT_EQ(receiver->TransEntrustStatus(&r, nullptr, sep.c_str()), S(20324));
    r.Status = 'I';
    EXPECT_EQ(receiver->TransEntrustStatus(&r, nullptr, sep.c_str()), S(20323));
    r.Status = 'Y';
    EXPECT_EQ(receiver->TransEntrustStatus(&r, nullptr, sep.c_str()), L("改價%s成功"));
    // Building the record anew also drops the price-change flag set above. With a null separator
    // the method breaks the line with a carriage return.
    r = Order('F', '#', 'I');
    EXPECT_EQ(receiver->TransEntrustStatus(&r, nullptr, nullptr), "委託\r未傳");
    // A deletion reported done of an IOC order: the time in force, then the separator.
    r = Order('F', 'Y', 'D');
    std::strcpy(r.TimeInForce, "IOC");
    EXPECT_EQ(receiver->TransEntrustStatus(&r, nullptr, sep.c_str()), F(20254, {"IOC", sep}));
    // ROD gets no text of its own: the result is the plain deletion text from the table.
    std::strcpy(r.TimeInForce, "ROD");
    EXPECT_EQ(receiver->TransEntrustStatus(&r, nullptr, sep.c_str()), L("刪單%s成功"));
    // Something filled and nothing left to delete, in an unknown state: text 304 as it stands.
    r = Order('F', '?', 'I');
    // The table expects 20298 for this state and function. The filled quantity is the sole
    // difference, so it is checked before the fallback for unknown states.
    r.MatchedQty = 2;
    EXPECT_EQ(receiver->TransEntrustStatus(&r, nullptr, sep.c_str()), T(304));
}

TEST_F(StatusTexts, RequestOfAnotherFunctionDoneGivesItsOrdersSuccessText)
{
    const std::string sep = "|";
    // The order is still pending at the exchange; a request of another function is done.
    records::EntrustRecord main = Order('F', 'I', 'I');
    records::EntrustRecord request = Order('F', 'Y', 'Q');
    records::ReportEntry entry{};
    // The request is passed in alone, so its Owner and that entry's Main are the way to the
    // order's record. Both links must be set before the first call.
    entry.Main = &main;
    main.Owner = &entry;
    request.Owner = &entry;
    EXPECT_EQ(receiver->TransEntrustStatus(&request, nullptr, sep.c_str()), Format("委託%s成功", sep));
    // Changing just the order's record changes the text returned for the untouched request, which
    // shows that function code and price flag are read from the order here.
    main.FunctionCode = 'C';
    main.PriceChange = 'Y';
    EXPECT_EQ(receiver->TransEntrustStatus(&request, nullptr, sep.c_str()), Format("改價%s成功", sep));
    // The order's own record of another function: text 20301.
    main.FunctionCode = 'Q';
    EXPECT_EQ(receiver->TransEntrustStatus(&request, nullptr, sep.c_str()), F(20301, {sep}));
    // Now the order's own record is passed and is itself done. With function 'Q' there is no
    // success text to borrow, so 20301 comes back again.
    main.Status = 'Y';
    EXPECT_EQ(receiver->TransEntrustStatus(&main, nullptr, sep.c_str()), F(20301, {sep}));
}

TEST_F(StatusTexts, StockMessagesCountTheirCodePageBytes)
{
    // Byte counts of the messages in code page 950, as iconv gives them.
    const std::vector<std::string> messages = {"委託成功", "委託成功完成", "AB委託成功", "ABCDEFGHI"};
    std::string script = "import subprocess, sys\nfor m in sys.argv[1:]:\n"
                         "    b = subprocess.run(['iconv', '-f', 'UTF-8', '-t', 'CP950'], input=m.encode(),\n"
                         "                       capture_output=True, check=True).stdout\n"
                         "    print(len(b), b[:4].hex(), b[4:8].hex())\n";
    // The script prints one line per message, in the order of the arguments, so result i belongs
    // to messages[i]. It needs the iconv program on the machine.
    const std::vector<std::string> bytes = plat::test::RunPythonScript(store.root.Path(), script, messages);
    // The loop below indexes bytes by message, so a short result has to end the test here.
    ASSERT_EQ(bytes.size(), messages.size());
    const std::vector<std::string> want = {
        // 8 bytes: the message as it is; longer: 4 bytes, the separator, the next 4 bytes.
        "委託成功",
        "委託|成功",
        // "AB" and a double-byte character make 4 bytes; the next 4 never split a character.
        "AB委|託成",
        "ABCD|EFGH",
    };
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const std::string cp = plat::Utf8ToCp950(messages[i]);
        // The part before the first space is iconv's byte count, which must agree with the
        // converter used for the rest of the test. For the third message it is 2 + 4 * 2 = 10.
        EXPECT_EQ(bytes[i].substr(0, bytes[i].find(' ')), std::to_string(cp.size())) << messages[i];
        // The record gets a bare pointer to these bytes, so the vector has to outlive both calls
        // below, and the text needs its own terminator.
        std::vector<char> text(cp.begin(), cp.end()); // the server's message, in its code page
        text.push_back('\0');
        // State 'Y' with function 'I' would give "委託|成功". The first message expects no separator,
        // which proves that the message was used and not the state's text.
        records::EntrustRecord r = Order('S', 'Y', 'I');
        r.Message = text.data();
        EXPECT_EQ(receiver->TransEntrustStatus(&r, nullptr, "|"), want[i]) << messages[i];
        // The report variant takes the entry and reaches the same record through Main; the rule
        // for cutting the message must be the same on both ways.
        records::ReportEntry entry{};
        entry.Main = &r;
        EXPECT_EQ(receiver->TransStatusA(&entry, nullptr, "|"), want[i]) << messages[i];
    }
}

TEST_F(StatusTexts, ReportStatusDiffersWhereTheReportKnowsMore)
{
    const std::string sep = "|";
    auto L = [&](const char* format) { return Format(format, sep); };
    records::EntrustRecord r = Order('F', '@', 'I');
    records::ReportEntry entry{};
    entry.Main = &r;
    struct Row {
        char state, function;
        std::string want;
    };
    // Some rows differ from the order's own status: a failed or pending change has a literal text
    // here instead of 20321 or 20320, and a finished one says 改單 where the other method says 改量.
    // Rows such as 'M' with 'Q' or 'T' expect the same text from both.
    const std::vector<Row> rows = {
        {'@', 'I', L("全刪%s待回")}, {'E', 'C', L("改單%s錯誤")}, {'I', 'C', L("改單%s待回")},
        {'M', 'Q', F(20332, {sep})}, {'C', 'I', F(20365, {sep})}, {'T', 'D', F(20396, {sep})},
        {'W', 'C', F(20405, {sep})}, {'?', 'I', F(20298, {sep})}, {'Y', 'C', L("改單%s成功")},
        {'Y', 'Q', F(20301, {sep})}, {'E', 'I', F(20334, {sep})}, {'#', 'D', L("刪單%s未傳")},
        {'Y', 'I', L("委託%s成功")},
    };
    for (const Row& row : rows) {
        // The entry points to r, so changing r is enough; the entry need not be rebuilt for the
        // next row.
        r.Status = row.state;
        r.FunctionCode = row.function;
        EXPECT_EQ(receiver->TransStatusA(&entry, nullptr, sep.c_str()), row.want) << row.state << row.function;
    }
    // A partly filled new order: partly filled, or "部分退單" for a message of a refused rest.
    r.Status = 'Y';
    r.FunctionCode = 'I';
    // 2 of 5 are filled. With nothing filled, the same state and function gave "委託|成功" in the last
    // row.
    r.MatchedQty = 2;
    EXPECT_EQ(receiver->TransStatusA(&entry, nullptr, sep.c_str()), F(20369, {sep}));
    // This message also has ": " from its ninth byte, as 委託退單 takes 8 bytes. Yet its first eight
    // bytes are not shown: for a partly filled new order the refusal text wins. The string must
    // stay alive while the record points to it.
    std::string refused = plat::Utf8ToCp950("委託退單: 餘量取消");
    r.Message = refused.data();
    EXPECT_EQ(receiver->TransStatusA(&entry, nullptr, sep.c_str()), L("部分%s退單"));
    // A message with ": " from its ninth byte replaces the text by its first eight bytes.
    std::string coded = plat::Utf8ToCp950("價格錯誤: 超過漲停");
    // 價格錯誤 is 8 bytes, so it is split after 4 into "價格|錯誤". It displaces "改單|錯誤", which this state
    // and function give without a message.
    r.Message = coded.data();
    r.Status = 'E';
    r.FunctionCode = 'C';
    EXPECT_EQ(receiver->TransStatusA(&entry, nullptr, sep.c_str()), "價格|錯誤");
    // The message has to go first, since it would otherwise compete with the status note tested
    // next.
    r.Message = nullptr;
    // A status note the order-server client does not know shows as it is.
    std::strcpy(r.StatusName, "Q9");
    EXPECT_EQ(receiver->TransStatusA(&entry, nullptr, sep.c_str()), "Q9");
}

TEST_F(StatusTexts, TicketStatusAndConditionStatus)
{
    TOrderForm ticket;
    ticket.OrderQty = 5;
    struct Row {
        char state, function;
        std::string want;
    };
    // The method takes no separator, so the literal texts carry a carriage return. For state 'Y'
    // with a function it doesn't know, the text includes the state's letter: "成功\r(Y)".
    const std::vector<Row> rows = {
        {'#', 'C', "改單\r未傳"}, {'#', 'Q', F(20354, {"\r"})}, {'@', 'I', "全刪\r待回"}, {'C', 'I', T(33390)},
        {'E', 'C', T(32943)},     {'E', 'D', T(32880)},         {'E', 'I', T(33051)},     {'I', 'C', T(32942)},
        {'I', 'D', T(32879)},     {'I', 'I', T(33046)},         {'M', 'C', T(32950)},     {'M', 'D', T(32885)},
        {'M', 'I', T(33074)},     {'M', 'Q', T(33047)},         {'T', 'I', T(33749)},     {'U', 'C', "改單\r待傳"},
        {'U', 'I', T(33048)},     {'W', 'I', T(33763)},         {'X', 'C', "委改\r成功"}, {'X', 'D', "委刪\r成功"},
        {'X', 'I', "委託\r成功"}, {'X', 'Q', "預約\r成功"},     {'Y', 'C', "改量\r成功"}, {'Y', 'D', "刪單\r成功"},
        {'Y', 'I', "委託\r成功"}, {'Y', 'Q', "成功\r(Y)"},      {'?', 'I', T(32725)},
    };
    for (const Row& row : rows) {
        ticket.Status = row.state;
        ticket.FunctionCode = row.function;
        // Some combinations leave the buffer as it was. Emptying it first keeps the previous row's
        // text from passing as this row's result.
        buffer[0] = '\0';
        EXPECT_EQ(std::string(receiver->TicketStatusText(&ticket, buffer)), row.want) << row.state << row.function;
    }
    ticket.Status = 'Y';
    ticket.FunctionCode = 'I';
    // The same state and function move through three texts as the fill grows: success at 0, text
    // 33467 at 2 of 5, text 32765 at 5 of 5.
    ticket.FilledQty = 2;
    EXPECT_STREQ(receiver->TicketStatusText(&ticket, buffer), T(33467).c_str());
    ticket.FilledQty = 5;
    EXPECT_STREQ(receiver->TicketStatusText(&ticket, buffer), T(32765).c_str());
    // The ticket still counts as fully filled, but for a deletion the time in force decides the
    // text.
    ticket.FunctionCode = 'D';
    ticket.TimeInForce = records::CodePageText("FOK");
    EXPECT_STREQ(receiver->TicketStatusText(&ticket, buffer), F(20260, {"FOK"}).c_str());
    // State 'I' of another function leaves the caller's text; no ticket gives none.
    ticket.Status = 'I';
    ticket.FunctionCode = 'Q';
    std::strcpy(buffer, "kept");
    EXPECT_STREQ(receiver->TicketStatusText(&ticket, buffer), "kept");
    EXPECT_EQ(receiver->TicketStatusText(nullptr, buffer), nullptr);

    // Condition status: padded to 8 bytes, cut to 8 bytes, or text 20345 with the third number;
    // then Insert13 puts a carriage return after the fourth byte.
    records::ConditionStatusRecord condition{};
    records::EntrustRecord main = Order('F', 'Y', 'I');
    records::ReportEntry entry{};
    entry.Main = &main;
    EXPECT_EQ(receiver->TransCndlStatus(&entry, nullptr), "");
    entry.ConditionStatus = &condition;
    // The status text is still empty here, which is why the number is shown. Once StatusText is
    // filled below, it takes precedence although the number stays 7.
    condition.Value209 = 7;
    const std::string numbered = F(20345, {7});
    const std::string numberedCp = plat::Utf8ToCp950(numbered);
    // Insert13 adds a break only beyond four bytes, so a shorter text would leave the break
    // untested.
    ASSERT_GT(numberedCp.size(), 4u);
    std::strcpy(buffer, numbered.c_str());
    EXPECT_EQ(receiver->TransCndlStatus(&entry, nullptr), std::string(receiver->Insert13(buffer)));
    // "AB" is padded with six blanks to 8 bytes; the break after the fourth leaves two blanks
    // before it and four after.
    std::strcpy(condition.StatusText, "AB");
    EXPECT_EQ(receiver->TransCndlStatus(&entry, nullptr), "AB  \r    ");
    // The six characters take 12 bytes in the code page. The first 8 are 條件觸發, and the break falls
    // after 條件.
    records::PutField(condition.StatusText, plat::Utf8ToCp950("條件觸發完成"));
    EXPECT_EQ(receiver->TransCndlStatus(&entry, nullptr), "條件\r觸發");
}

TEST_F(StatusTexts, Insert13TouchTypesAndOrderTypes)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Positions count in code page bytes although the buffer holds UTF-8: 委託 is 4 bytes there and
    // 6 here. Exactly four bytes get no break. In the last case 20 bytes follow the first four, so
    // the final '0' is dropped.
    const Case cases[] = {
        {"ABCD", "ABCD"},
        {"ABCDE", "ABCD\rE"},
        {"委託成功", "委託\r成功"},
        {"A委託", "A委\r託"}, // the fourth byte would split 託: three bytes before the break
        // The rest keeps at most 19 bytes.
        {"ABCD12345678901234567890", "ABCD\r1234567890123456789"},
    };
    for (const Case& c : cases) {
        // The method edits the buffer in place and returns that same pointer, so the input must be
        // copied in afresh for each case.
        std::strcpy(buffer, c.in);
        EXPECT_EQ(receiver->Insert13(buffer), buffer);
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
    EXPECT_EQ(receiver->Insert13(nullptr), nullptr);
    // The range reaches past both ends, so 0 and 7 test the borders of the valid numbers 1 to 6.
    for (int n = -1; n <= 8; ++n)
        EXPECT_EQ(receiver->TransTouchType(n, nullptr), n >= 1 && n <= 6 ? std::to_string(n) : "--") << n;
    EXPECT_EQ(receiver->TransTouchName(3, nullptr), "3.賣價 >= 觸價");
    EXPECT_EQ(receiver->TransTouchName(7, nullptr), "--");
    EXPECT_EQ(receiver->TransOrderType('I', nullptr), T(3681));
    EXPECT_EQ(receiver->TransOrderType('C', nullptr), T(3309));
    EXPECT_EQ(receiver->TransOrderType('D', nullptr), T(3282));
    EXPECT_EQ(receiver->TransOrderType('X', nullptr), "--");
}

TEST_F(StatusTexts, TradeTypeTexts)
{
    TOrderForm ticket;
    ticket.ProductClass = 'C';
    ticket.TradeType = '9';
    ticket.Side = 'B';
    // A trade type without a text must leave the caller's buffer alone; this marker makes an
    // unwanted write visible.
    std::strcpy(buffer, "kept");
    EXPECT_STREQ(receiver->TransTradeTypeB(&ticket, ' ', buffer), "kept");
    ticket.TradeType = '0';
    EXPECT_STREQ(receiver->TransTradeTypeB(&ticket, ' ', buffer), F(20375, {' '}).c_str());
    ticket.ProductClass = 'S';
    ticket.Side = ' ';
    EXPECT_STREQ(receiver->TransTradeTypeB(&ticket, ' ', buffer), T(307).c_str());
    ticket.ProductClass = 'O';
    ticket.Side = 'B';
    // The second leg appends text 307. The suffix is the same for ticket sides 'B' and 'S', so it
    // doesn't follow the ticket's own side; just the first part changes, from 20386 to 20415.
    ticket.SecondLeg = records::CodePageText("O_TXO18000C4_S_2");
    EXPECT_STREQ(receiver->TransTradeTypeB(&ticket, '\r', buffer), (F(20386, {'\r'}) + T(307)).c_str());
    ticket.Side = 'S';
    EXPECT_STREQ(receiver->TransTradeTypeB(&ticket, '\r', buffer), (F(20415, {'\r'}) + T(307)).c_str());
    EXPECT_EQ(receiver->TransTradeTypeB(nullptr, ' ', buffer), nullptr);

    // The ticket's day-trade short sale is the day-trade text once.
    ticket.ProductClass = 'S';
    ticket.TradeType = '2';
    ticket.TradeTypeMark = 'Y';
    EXPECT_STREQ(receiver->TransTradeTypeExB(&ticket, ' ', buffer), T(33658).c_str());
    // Class 'O', trade type '0' and the day-trade flag: both builders start with text 3677.
    ticket.ProductClass = 'O';
    ticket.TradeType = '0';
    EXPECT_STREQ(receiver->TransTradeTypeExB(&ticket, ' ', buffer), (T(3677) + " " + T(33658)).c_str());
    records::EntrustRecord r = Order('O', 'Y', 'I');
    r.TradeType = '0';
    r.TradeTypeMark = 'Y';
    // This variant returns a string. The marker would show up in the result if the buffer's old
    // content leaked into it.
    std::strcpy(buffer, "caller's text");
    EXPECT_EQ(receiver->TransTradeTypeExA(&r, ' ', buffer), T(3677) + " " + T(33658));
    r.ProductClass = 'C';
    r.TradeType = '5';
    EXPECT_EQ(receiver->TransTradeTypeExA(&r, '\r', buffer), F(20421, {'\r'}));
    r.ProductClass = 'S';
    r.TradeType = '2';
    // Without the day-trade flag this class and trade type give an empty text, whereas an unknown
    // class below gives text 3187.
    r.TradeTypeMark = 0;
    EXPECT_EQ(receiver->TransTradeTypeExA(&r, ' ', buffer), "");
    r.ProductClass = 'Z';
    EXPECT_EQ(receiver->TransTradeTypeExA(&r, ' ', buffer), T(3187));

    // Reported orders: an odd-lot intraday day-trade buy, an option leg, a stock-like sell.
    r = Order('L', 'Y', 'I');
    r.TradeType = '7';
    r.Side = 'B';
    EXPECT_STREQ(receiver->TransTradeTypeA(&r, ' ', buffer), "當沖 零買");
    r.ProductClass = 'O';
    r.TradeType = '1';
    EXPECT_STREQ(receiver->TransTradeTypeA(&r, '\r', buffer), F(20251, {T(30628), '\r'}).c_str());
    // In a reported order both legs stand in this one field, with the side last. The result grows
    // from one part to three: the combined text 20456, then texts 32699 and 30179 for the second
    // leg.
    std::strcpy(r.SecondLeg, "TXO18000C4_TXO18100C4_S");
    EXPECT_STREQ(receiver->TransTradeTypeA(&r, '\r', buffer),
                 (F(20456, {T(32699), '\r'}) + T(32699) + T(30179)).c_str());
    r = Order('T', 'Y', 'I');
    r.TradeType = '2';
    r.Side = 'S';
    EXPECT_STREQ(receiver->TransTradeTypeA(&r, ' ', buffer), ("當沖 " + T(3867)).c_str());
    // A side that is neither 'B' nor 'S' leaves the buffer unchanged, as an unknown trade type
    // does on a ticket.
    r.Side = 'X';
    std::strcpy(buffer, "kept");
    EXPECT_STREQ(receiver->TransTradeTypeA(&r, ' ', buffer), "kept");
}

TEST_F(StatusTexts, QuantitiesAndAmountsAgainstPython)
{
    // The values lie around the places where a comma appears and reach both ends of the 32-bit
    // range. The smallest has no positive counterpart in that type, so simply negating it would
    // overflow. Zero is left out because Python prints 0 where the method prints "--".
    const std::vector<std::int32_t> quantities = {1,  12,    123,     1234,    12345,      1234567,
                                                  -1, -1234, -123456, 1000000, 2147483647, -2147483647 - 1};
    std::vector<std::string> args;
    for (std::int32_t q : quantities)
        args.push_back(std::to_string(q));
    const std::vector<std::string> python = plat::test::RunPythonScript(
        store.root.Path(), "import sys\nfor a in sys.argv[1:]: print(format(int(a), ','))\n", args);
    ASSERT_EQ(python.size(), quantities.size());
    for (std::size_t i = 0; i < quantities.size(); ++i)
        EXPECT_EQ(receiver->FormatQty(quantities[i], nullptr, nullptr), python[i]) << quantities[i];
    EXPECT_EQ(receiver->FormatQty(0, nullptr, nullptr), "--");
    EXPECT_EQ(receiver->FormatQty(1234567, nullptr, nullptr), "1,234,567");
    EXPECT_EQ(receiver->FormatQty(-1234, nullptr, nullptr), "-1,234");
    EXPECT_EQ(receiver->FormatQty(1234, nullptr, "口"), "1,234口");

    struct Amount {
        double value;
        const char* text;
    };
    // 1e-7 must come out in plain decimals, not with an exponent, and 12 without a decimal point.
    const Amount amounts[] = {
        {1234.5, "1,234.5"},   {0, "--"},      {1234567.25, "1,234,567.25"},
        {-1234.5, "-1,234.5"}, {-0.5, "-0.5"}, // the sign between -1 and 0 stays
        {0.25, "0.25"},        {12, "12"},     {1e-7, "0.0000001"},
    };
    for (const Amount& a : amounts)
        EXPECT_EQ(receiver->FormatdbValue(a.value, nullptr, nullptr), a.text) << a.value;
    EXPECT_EQ(receiver->FormatdbValue(2.5, nullptr, "%"), "2.5%");
    EXPECT_EQ(receiver->UnformatQty("1,234,567", nullptr), "1234567");
}

TEST_F(StatusTexts, MonthsIndexSymbolsAndSmallTexts)
{
    // The code holds just the last digit of the year, so the result depends on today's date. Seen
    // from 2023, digit 3 is 2023 itself, 4 is 2024 and 0 is 2030, not 2020. The letters C and O
    // both mean month 03.
    plat::SetFixedNow(EncodeDate(2023, 6, 30));
    struct Month {
        const char* code;
        const char* month;
    };
    const Month months[] = {{"TXFC4", "202403"}, {"TXFO4", "202403"}, {"TXFA0", "203001"}, {"TXFL3", "202312"}};
    for (const Month& m : months) {
        EXPECT_TRUE(receiver->GetMonthFromSymbol(m.code, buffer)) << m.code;
        EXPECT_STREQ(buffer, m.month) << m.code;
    }
    // When the current year ends in the digit, that year is taken and not the one ten years later.
    plat::SetFixedNow(EncodeDate(2030, 1, 2));
    EXPECT_TRUE(receiver->GetMonthFromSymbol("TXFA0", buffer));
    EXPECT_STREQ(buffer, "203001");
    // The fixed date is shared state outside this test, so it must be cleared once the month cases
    // are done.
    plat::ClearFixedNow();
    std::strcpy(buffer, "kept");
    EXPECT_FALSE(receiver->GetMonthFromSymbol("4", buffer));
    EXPECT_FALSE(receiver->GetMonthFromSymbol("TXF44", buffer)); // no month letter
    EXPECT_FALSE(receiver->GetMonthFromSymbol("TXFAZ", buffer)); // no year digit
    EXPECT_STREQ(buffer, "kept");

    plat::test::MessageBoxRecorder boxes;
    records::TQuoteSymbolRecord symbol{};
    symbol.Key.exc = 1;
    symbol.Key.sexc = 0;
    // Being an index depends on exchange, sub-exchange and group together: 834 is one under 1/0
    // and 836 under 1/1, but 836 under exchange 2 is not.
    symbol.grp = 834;
    EXPECT_TRUE(receiver->bIsIndexSymbol(&symbol, 0));
    EXPECT_FALSE(receiver->CheckValidCategory(&symbol, 1));
    EXPECT_TRUE(boxes.Saw(T(34128)));
    symbol.grp = 835;
    EXPECT_FALSE(receiver->bIsIndexSymbol(&symbol, 1));
    EXPECT_TRUE(receiver->CheckValidCategory(&symbol, 1));
    symbol.Key.sexc = 1;
    symbol.grp = 836;
    EXPECT_TRUE(receiver->bIsIndexSymbol(&symbol, 0));
    symbol.Key.exc = 2;
    EXPECT_FALSE(receiver->bIsIndexSymbol(&symbol, 0));
    // The generic near and far months may not be ordered; with the message flag set no second
    // box opens.
    boxes.Clear();
    symbol.grp = 243;
    // The refusal opens one box; its text and its title are both recorded, so Saw finds either.
    EXPECT_FALSE(receiver->CheckValidCategory(&symbol, 1));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Saw("近月與遠月商品無法帶入下單！"));
    EXPECT_TRUE(boxes.Saw("下單訊息(M) - 商品錯誤"));
    // The flag silences the box but not the check: the symbol is still refused and the count stays
    // at 1.
    receiver->SetMessageOpen(true);
    EXPECT_FALSE(receiver->CheckValidCategory(&symbol, 1));
    EXPECT_EQ(boxes.Count(), 1);
    receiver->SetMessageOpen(false);
    EXPECT_FALSE(receiver->CheckValidCategory(nullptr, 1));

    EXPECT_EQ(receiver->GetCompositeSetByInteger(-1, nullptr), T(3337));
    EXPECT_EQ(receiver->GetCompositeSetByInteger(2, nullptr), "時間價差");
    EXPECT_EQ(receiver->GetCompositeSetByInteger(7, nullptr), T(3717));
    EXPECT_EQ(receiver->TransBuySell('B', nullptr), T(306));
    EXPECT_EQ(receiver->TransBuySell('X', nullptr), "");
    EXPECT_EQ(receiver->GetOSVersion(), 6);
    // Each pair is the expected code, then major and minor version. The codes don't rise with the
    // version: 5.0 gives 3 and 5.1 gives 2.
    const std::pair<int, std::pair<int, int>> versions[] = {{5, {6, 1}}, {4, {5, 2}}, {2, {5, 1}},
                                                            {3, {5, 0}}, {1, {4, 0}}, {6, {11, 0}}};
    for (const auto& [want, version] : versions) {
        // The query is a lambda without captures, so it can read the version only from a variable
        // with static lifetime.
        static std::pair<int, int> current;
        current = version;
        receiver->SetVersionQuery([] { return current; });
        EXPECT_EQ(receiver->GetOSVersion(), want) << version.first << "." << version.second;
    }

    // Exchange status: the cached text's first 8 bytes, else the session state's text.
    records::ExchangeInfoRecord exchange{};
    // The cached text is empty in this zeroed record, so the session state decides; state 4 has no
    // text and shows "--".
    exchange.SessionState = 3;
    EXPECT_EQ(receiver->GetExchStatus(&exchange, nullptr), T(3709));
    exchange.SessionState = 4;
    EXPECT_EQ(receiver->GetExchStatus(&exchange, nullptr), "--");
    EXPECT_EQ(receiver->GetExchStatus(nullptr, nullptr), "--");

    // The strike of an option code needs seven characters.
    records::SymbolRecord orderSymbol{};
    // Four characters are too few. Unlike GetMonthFromSymbol, which leaves the buffer alone on
    // failure, this method writes "Unknown" into it.
    std::strcpy(orderSymbol.Key.sno, "TX18");
    EXPECT_FALSE(receiver->GetPriceFromSymbol(&orderSymbol, buffer));
    EXPECT_STREQ(buffer, "Unknown");
    EXPECT_FALSE(receiver->GetPriceFromSymbol(nullptr, buffer));
}

TEST_F(StatusTexts, InternationalFuturesSymbolThatMayNotBeOrdered)
{
    // The quote store holds one generic near-month symbol on exchange 16.
    static records::TQuoteSymbolRecord generic{};
    generic.Key.exc = 16;
    generic.Key.sexc = 0;
    std::strcpy(generic.Key.sno, "NQ");
    generic.grp = 243;
    // The lookup is a global function pointer. It is saved here and put back at the end, or later
    // tests would go on searching this one-symbol store.
    const auto saved = pricelink::FindSymbol;
    pricelink::FindSymbol = [](const records::TSymbolKey* key) -> records::TQuoteSymbolRecord* {
        // The comparison is case-sensitive, so finding the record by "nq" below proves that the
        // method puts the name in upper case before the lookup.
        return key->exc == 16 && std::strcmp(key->sno, "NQ") == 0 ? &generic : nullptr;
    };
    // The stub answers for exchange 16 alone, so that exchange has to be registered for the search
    // to reach it.
    receiver->SetMExch2Vec(16);
    plat::test::MessageBoxRecorder boxes;
    // The message box doesn't stop the lookup: the symbol is returned all the same.
    EXPECT_EQ(receiver->FindIntFutSymbol("nq"), &generic);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Saw("近月與遠月商品無法帶入下單！"));
    // An ordinary symbol without contract months comes back itself, without a box.
    generic.grp = 0;
    EXPECT_EQ(receiver->FindIntFutSymbol("NQ"), &generic);
    EXPECT_EQ(boxes.Count(), 1);
    pricelink::FindSymbol = saved;
}

TEST_F(StatusTexts, ConditionsAndSymbolNames)
{
    // The quote store knows one stock by its name.
    static records::TQuoteSymbolRecord stock{};
    stock.Key.exc = 1;
    std::strcpy(stock.Key.sno, "2330");
    // The store holds names in code page 950 while the expected results are UTF-8, so the methods
    // must convert the name on the way out.
    records::PutField(stock.name, plat::Utf8ToCp950("台積電"));
    const auto saved = pricelink::FindSymbol;
    // This stub looks at the symbol's name only and ignores the exchange in the key.
    pricelink::FindSymbol = [](const records::TSymbolKey* key) -> records::TQuoteSymbolRecord* {
        return std::strcmp(key->sno, "2330") == 0 ? &stock : nullptr;
    };
    // The condition is a list of numbered parts joined by '*'. The known symbol is replaced by its
    // name and LAST by text 304; the operator and the value follow, with a blank at the end.
    EXPECT_EQ(receiver->ParseCondition('C', "1:2330*2:LAST*3:>=*3:600", nullptr), "台積電 " + T(304) + " >= 600 ");
    // An unknown symbol and an unknown field name show as they are. The part numbered 9 adds no
    // text, and the result still ends in two blanks.
    EXPECT_EQ(receiver->ParseCondition('C', "1:9999*2:VOL*9:x", nullptr), "9999 VOL  ");
    EXPECT_EQ(receiver->TransCompareSymbol(">=", nullptr), T(3097));
    EXPECT_EQ(receiver->TransCompareSymbol("!=", nullptr), "!=");
    EXPECT_EQ(receiver->TransOrderCondition("FOK", nullptr), "FOK成交否則取消");
    EXPECT_EQ(receiver->TransOrderCondition("IOC", nullptr), "IOC");

    TOrderForm ticket;
    ticket.Exchange = 1;
    ticket.ProductClass = 'C';
    ticket.Symbol = records::CodePageText("2330");
    EXPECT_EQ(receiver->TransSymbolNameB(&ticket, nullptr), "2330\r台積電");
    ticket.ProductClass = 'S';
    EXPECT_EQ(receiver->TransSymbolNameB(&ticket, nullptr), "台積電");
    // An option's text comes from the symbol itself, as the store has no such entry: the blank
    // becomes the line break. Class 'C' above gives code and name, class 'S' the name alone.
    ticket.ProductClass = 'O';
    ticket.Symbol = records::CodePageText("TXO 18000C4");
    EXPECT_EQ(receiver->TransSymbolNameB(&ticket, nullptr), "TXO\r18000C4");
    pricelink::FindSymbol = saved;
}

TEST_F(StatusTexts, LongServerMessagesAreCutOnACharacter)
{
    // A server message longer than the caller's buffer: the cell is cut at the buffer's
    // capacity, never inside a character.
    std::string message;
    // 200 characters make 400 bytes in the code page but 600 in UTF-8, so the text grows while it
    // is converted and the limit must hold for the converted form.
    for (int i = 0; i < 200; ++i)
        message += "錯";
    const std::string cp = plat::Utf8ToCp950(message);
    std::vector<char> text(cp.begin(), cp.end());
    text.push_back('\0');
    records::EntrustRecord r = Order('F', 'E', 'I');
    r.Message = text.data();
    records::ReportEntry entry{};
    entry.Main = &r;
    receiver->vGetColumnValueA(47, 3, &entry, buffer);
    const std::string shown = buffer;
    // Strictly less, because the terminator needs a byte of the capacity too.
    EXPECT_LT(shown.size(), BookKeepTextCapacity);
    EXPECT_EQ(shown.size() % 3, 0u); // whole three-byte characters only
    EXPECT_EQ(shown, message.substr(0, shown.size()));
}

} // namespace statustexts_test
