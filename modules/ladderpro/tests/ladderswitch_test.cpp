// The ladder's symbol switch and its order link questions over fixture records with the links'
// entry points answered here: the same symbol again does nothing (not even a log line), exchange
// 16 takes the order symbol's key and the order link is asked for the symbol, options lose
// "當沖"; a futures price out of its session asks first and Cancel sends nothing; the order
// settings' notice 1002 flips the prompts in the status bar.
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/pointexpertform.h"
#include "modules/ladderpro/tests/ladderfixture.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/base/routinelog.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ladderswitch_test {

namespace {

// Stub functions replace the order, quote and settings entry points, and the variables here carry
// data between them and the tests, because plain function pointers take no fixture argument. A
// test sets the record, session or prompt state, drives the form, then checks what the stubs
// collected, the log text, the message boxes or the form's controls. The order links must be in
// place before the form opens and stay until it has closed; the session, quote and settings links
// are installed by the tests that need them.
std::vector<records::TOrderRecord> sent;
std::vector<records::AccountRecord*> accounts;
records::SymbolRecord* orderSymbol = nullptr;
std::vector<records::SymbolRecord*> queried;
records::ExchangeInfoRecord dayInfo{};
records::ExchangeInfoRecord nightInfo{};
records::TQuoteSymbolRecord nightQuote{};
bool askTicket = false;

bool OnLineStub()
{
    return true;
}
std::int32_t OpenStub(const records::AccountHeader*, records::TOrderRecord* order, records::ReportEntry** entry)
{
    // Stores a copy, so the entry stays valid whatever the caller does with its record afterwards.
    sent.push_back(*order);
    if (entry)
        *entry = nullptr;
    return 0;
}
bool ListAccountsStub(TItemCallback callback, void* data)
{
    for (records::AccountRecord* a : accounts)
        callback(a, data);
    return true;
}
records::SymbolRecord* FindOrderSymbolStub(const records::TSymbolKey*)
{
    // The key is ignored: the test alone decides whether a symbol is known, by pointing this at a
    // record or at null.
    return orderSymbol;
}
std::int32_t QueryStub(records::SymbolRecord* symbol)
{
    queried.push_back(symbol);
    return 0;
}
records::ExchangeInfoRecord* ExchangeInfoStub(const void* key)
{
    const auto* k = static_cast<const records::ExchangeInfoKey*>(key);
    // Returns the shared records themselves, so a SessionState changed between two orders is seen
    // by the next lookup. Exchanges other than 2 and 12 get null.
    return k->Exchange == 12 ? &nightInfo : k->Exchange == 2 ? &dayInfo : nullptr;
}
records::TQuoteSymbolRecord* FindSymbolStub(const records::TSymbolKey* key)
{
    return key->exc == 12 ? &nightQuote : nullptr;
}
// Both selector bytes are ignored, so every setting asked for gets the same answer and the two
// prompts can only flip together.
void SetupDataStub(TSetupValue* result, BYTE, BYTE)
{
    // 0 asks: the ticket and the delete prompts are on.
    *result = std::int32_t{askTicket ? 0 : 1};
}

class LadderSwitch : public laddertest::LadderForm {
protected:
    void SetUp() override
    {
        sent.clear();
        queried.clear();
        orderSymbol = nullptr;
        dayInfo = {};
        nightInfo = {};
        askTicket = false;
        brokerlink::OnLine = OnLineStub;
        brokerlink::OpenNewOrder = OpenStub;
        brokerlink::ListOrderAccount = ListAccountsStub;
        brokerlink::FindOrderSymbol = FindOrderSymbolStub;
        brokerlink::QueryOrderSymbol = QueryStub;
        // A fatal failure inside the helper only returns from the helper; this macro also stops
        // SetUp, before the lines below rely on an open form.
        ASSERT_NO_FATAL_FAILURE(OpenForm(false));
        EmptyQuoteValues();
        quote_.LAST = 100;
        quote_.CEIL = 110;
        quote_.FLOOR = 90;
        MakeAccount('F');
        // Filled only after the form is open, so an account listing made during opening finds
        // none.
        accounts = {&account_};
    }
    void TearDown() override
    {
        // The form closes first, while the links it may still call are set. The links that only
        // some tests install are cleared here too, so none carries over to the next test.
        CloseForm();
        brokerlink::OnLine = nullptr;
        brokerlink::OpenNewOrder = nullptr;
        brokerlink::ListOrderAccount = nullptr;
        brokerlink::FindOrderSymbol = nullptr;
        brokerlink::QueryOrderSymbol = nullptr;
        brokerlink::OrderExchangeInfo = nullptr;
        pricelink::FindSymbol = nullptr;
        bookkeep::GetOrderSetupData = nullptr;
        accounts.clear();
    }

    void Quote(std::uint16_t exchange, std::uint16_t sub, const char* code)
    {
        quote_.Key = {};
        // Clearing the whole key first matters because strcpy leaves the bytes after the
        // terminator as they were.
        quote_.Key.exc = exchange;
        quote_.Key.sexc = sub;
        std::strcpy(quote_.Key.sno, code);
        TradeIn(1);
        order_.Key = quote_.Key;
        orderSymbol = &order_;
    }
};

TEST_F(LadderSwitch, TheSameSymbolAgainDoesNothingAndTheOrderLinkIsAskedOnce)
{
    // A key the order link does not know while the ladder shows nothing: nothing at all.
    Quote(2, 2, "TXFA7");
    // Undoes the record that Quote has just made known.
    orderSymbol = nullptr;
    form_->SwitchToSymbolRecord(&quote_);
    EXPECT_EQ(nullptr, form_->Symbol()->OrderSymbolRecord);
    EXPECT_EQ(std::string::npos, LogText().find("<切換商品>"));

    orderSymbol = &order_;
    // The refused attempt must not count as the current symbol, or this call with the same quote
    // record would be skipped.
    form_->SwitchToSymbolRecord(&quote_);
    EXPECT_EQ(&order_, form_->Symbol()->OrderSymbolRecord);
    EXPECT_EQ(std::vector<records::SymbolRecord*>{&order_}, queried);
    EXPECT_EQ(&account_, form_->Account());
    const std::string once = LogText();
    EXPECT_NE(std::string::npos, once.find("<切換商品><Exchange=0x00020002,Symbol=TXFA7,"));
    form_->SwitchToSymbolRecord(&quote_);
    EXPECT_EQ(once, LogText()) << "not even a log line";
    EXPECT_EQ(1u, queried.size());
}

TEST_F(LadderSwitch, ExchangeSixteenTakesTheOrderSymbolsKey)
{
    Quote(16, 0, "ESM4");
    // Changed after Quote copied the key, so 7 and ES2406 below can only come from the order
    // record.
    order_.Key.sexc = 7;
    std::strcpy(order_.Key.sno, "ES2406");
    form_->SwitchToSymbolRecord(&quote_);
    EXPECT_EQ(16, form_->Symbol()->Key.exc);
    EXPECT_EQ(7, form_->Symbol()->Key.sexc);
    EXPECT_STREQ("ES2406", form_->Symbol()->Key.sno);
    // The sub-exchange fills the high 16 bits and the exchange the low ones: 7 and 16 give
    // 0x00070010.
    EXPECT_NE(std::string::npos, LogText().find("<切換商品><Exchange=0x00070010,Symbol=ES2406,"));
}

TEST_F(LadderSwitch, AnOptionHasNoDayTrade)
{
    form_->SetFreeStyle(true);
    form_->OrderTypeDayTrade->click();
    // Day trade has to be selected beforehand; otherwise finding Auto checked after the switch
    // would prove nothing.
    ASSERT_TRUE(form_->OrderTypeDayTrade->Checked());
    Quote(2, 3, "TXO17000A4");
    std::strcpy(order_.SecondShortText, "17000");
    form_->SwitchToSymbolRecord(&quote_);
    EXPECT_TRUE(form_->IsOptionSymbol());
    EXPECT_FALSE(form_->OrderTypeDayTrade->isEnabled());
    EXPECT_TRUE(form_->OrderTypeAuto->Checked());
    // A future (another order record) has it again.
    records::SymbolRecord future = order_;
    // The copy keeps the option's key and differs only in this text, so the second switch, with an
    // unchanged quote record, depends on the order record alone.
    std::memset(future.SecondShortText, 0, sizeof future.SecondShortText);
    orderSymbol = &future;
    form_->SwitchToSymbolRecord(&quote_);
    EXPECT_TRUE(form_->OrderTypeDayTrade->isEnabled());
}

TEST_F(LadderSwitch, APriceOutOfItsSessionAsksAndCancelSendsNothing)
{
    Quote(2, 2, "TXFA7");
    form_->SwitchToSymbolRecord(&quote_);
    ASSERT_EQ(&account_, form_->Account());
    form_->TradingOverride = 1;
    brokerlink::OrderExchangeInfo = ExchangeInfoStub;
    pricelink::FindSymbol = FindSymbolStub;
    // The day session is closed and the night one trades: the day's price is asked about.
    dayInfo.SessionState = 3;
    nightInfo.SessionState = 1;
    plat::test::MessageBoxRecorder boxes(IDCANCEL);
    EXPECT_FALSE(form_->SendLadderOrder(0, 'B', true, 1, 0, "100", 0));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("下單訊息(M) - 價格錯誤", boxes.Last().caption);
    EXPECT_NE(std::string::npos, boxes.Last().text.find("您點選的價格非現行交易時段"));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(0, form_->PendingCount());
    boxes.AnswerNext({IDOK});
    // The same order as before, now confirmed, so the answer alone decides between nothing sent
    // and one order sent.
    EXPECT_TRUE(form_->SendLadderOrder(0, 'B', true, 1, 0, "100", 0));
    EXPECT_EQ(1u, sent.size());
    // Both sessions closed, or the day one trading: no question.
    boxes.Clear();
    nightInfo.SessionState = 3;
    EXPECT_TRUE(form_->SendLadderOrder(0, 'B', true, 1, 0, "100", 0));
    dayInfo.SessionState = 1;
    EXPECT_TRUE(form_->SendLadderOrder(0, 'B', true, 1, 0, "100", 0));
    // Counted since Clear, so this covers both sends: states 3 and 3, then day 1 with night 3.
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(LadderSwitch, TheOrderSettingsNoticeFlipsThePrompts)
{
    bookkeep::GetOrderSetupData = SetupDataStub;
    const std::int32_t record = 1002;
    askTicket = true;
    // LPARAM carries the address of the record number, not the number itself. SendMessage returns
    // only after handling, so the local stays valid and the caption can be read at once.
    SendMessage(form_->Handle(), 1029, 1, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ("下單提示 : 提示委託書, 提示委託刪單", form_->StatusPanel1->Caption());
    askTicket = false;
    SendMessage(form_->Handle(), 1029, 1, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ("下單提示 : 不提示委託書, 不提示委託刪單", form_->StatusPanel1->Caption());
    // Another settings record leaves them.
    askTicket = true;
    const std::int32_t other = 1001;
    // The stub would now answer that prompts are on, so an unchanged caption shows that record
    // 1001 did not refresh them.
    SendMessage(form_->Handle(), 1029, 1, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ("下單提示 : 不提示委託書, 不提示委託刪單", form_->StatusPanel1->Caption());
}

} // namespace

} // namespace ladderswitch_test
