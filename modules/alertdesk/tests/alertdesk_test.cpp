// The alert orders of the 警示下單 window: when a last price meets an alert (a table of
// conditions), each alert fires once, only waiting ones can be removed; and the window driven
// through its controls, with the alert-order library's two entry points standing in: 設定委託
// asks for a limit buy at the trigger, the defined order waits in the list, a price that meets
// it sends it once, and bad input gets its notice and sets nothing.
#include "modules/alertdesk/alertbook.h"
#include "modules/alertdesk/formalertdesk.h"

#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace alertdesk_test {

namespace {

using alertdesk::TAlertBook;
using alertdesk::TAlertEntry;
using alertdesk::TAlertState;
using alertdesk::TCondition;

// NaN compares false with every number, so the table expects it to meet neither condition.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One row of the table: the alert's condition and trigger, the last price to try, and whether the
// two should meet.
struct MeetsCase {
    TCondition condition;
    double trigger;
    double last;
    bool meets;
};

TEST(AlertBook, ALastPriceMeetsItsConditionAtTheTriggerAndBeyond)
{
    const MeetsCase cases[] = {
        {TCondition::AtOrAbove, 1100, 1095, false}, {TCondition::AtOrAbove, 1100, 1100, true},
        {TCondition::AtOrAbove, 1100, 1105, true},  {TCondition::AtOrBelow, 1000, 1005, false},
        {TCondition::AtOrBelow, 1000, 1000, true},  {TCondition::AtOrBelow, 1000, 995, true},
        {TCondition::AtOrAbove, 1100, NaN, false},  {TCondition::AtOrBelow, 1000, NaN, false},
        {TCondition::AtOrBelow, 1000, 0, false}, // no trade yet
    };
    for (const MeetsCase& c : cases)
        EXPECT_EQ(c.meets, alertdesk::Meets(c.condition, c.trigger, c.last)) << c.trigger << " " << c.last;
}

TEST(AlertBook, TriggersAreTypedPositiveNumbers)
{
    double value = 0;
    // Blanks around the number are accepted and 1100.5 comes back exactly, as a double can hold
    // it.
    EXPECT_TRUE(alertdesk::ParseTrigger(" 1100.5 ", value));
    EXPECT_EQ(1100.5, value);
    // "12x" starts with a number but has text after it; "nan" and "inf" are words that the
    // standard number parsers accept, yet neither can serve as a trigger.
    for (const char* bad : {"", "  ", "abc", "12x", "-5", "0", "nan", "inf"})
        EXPECT_FALSE(alertdesk::ParseTrigger(bad, value)) << bad;
}

TEST(AlertBook, EachAlertFiresOnceAndOnlyForItsCode)
{
    // The positions matter below: 0 is 2330 at 1100 or above, 1 is 2317 at 1100, and 2 is 2330 at
    // 1000 or below.
    TAlertBook book;
    TAlertEntry a;
    a.Code = "2330";
    a.Trigger = 1100;
    TAlertEntry b = a;
    b.Code = "2317";
    TAlertEntry c = a;
    c.Condition = TCondition::AtOrBelow;
    c.Trigger = 1000;
    book.Add(a);
    book.Add(b);
    book.Add(c);
    // 1095 lies between the two triggers of 2330, 1000 and 1100, so neither fires.
    EXPECT_TRUE(book.Reached("2330", 1095).empty());
    // Reached is more than a query: it returns list positions and marks those alerts as fired,
    // which is why the same code at 1110 gives nothing next.
    EXPECT_EQ(std::vector<std::size_t>{0}, book.Reached("2330", 1100));
    EXPECT_TRUE(book.Reached("2330", 1110).empty()); // fired already
    // The fired alert at 0 still holds its place, so this one is reported as 2, not as the first
    // of those waiting.
    EXPECT_EQ(std::vector<std::size_t>{2}, book.Reached("2330", 990));
    EXPECT_TRUE(book.AnyWaiting()); // 2317's
    // A fired alert stays in the list; only a waiting one is removed.
    EXPECT_FALSE(book.Remove(0));
    // A position past the end is refused with false.
    EXPECT_FALSE(book.Remove(7));
    EXPECT_TRUE(book.Remove(1));
    EXPECT_FALSE(book.AnyWaiting());
    // Three were added and the waiting one at 1 was removed; the two fired alerts remain.
    EXPECT_EQ(2u, book.Entries().size());
}

// The alert-order library's entry points for the window: the form "defines" the order it was
// asked for, with the account the test gives; the sends are counted.
struct Library {
    // PreOrder and SendOrder are plain function pointers on the form and can't carry a fixture
    // object, so the records and answers are static. They outlive a test, and SetUp resets them.
    static inline std::vector<records::TOrderRecord> asked;
    static inline std::vector<records::TOrderRecord> sent;
    static inline std::int32_t answer = records::TriggerOrderDefined;
    static inline bool accept = true;

    static bool PreOrder(TComponent* owner, records::TQuoteSymbolRecord*, records::TriggerOrderRequest* request,
                         std::intptr_t value)
    {
        asked.push_back(request->Order);
        records::AccountHeader header{};
        records::PutField(header.AccountNo, "0012345");
        // The callback gets copies, so nothing it does to the order or the result changes what was
        // recorded in asked or the answer set for the next call.
        records::TOrderRecord order = request->Order;
        std::int32_t result = answer;
        // Called before PreOrder returns, so the list already shows the outcome when the button's
        // Click comes back. The form and value are passed on as they were received.
        request->Callback(&header, &order, &result, dynamic_cast<TForm*>(owner), value);
        return true;
    }
    static bool Send(records::AccountHeader*, records::TOrderRecord* order)
    {
        // Recorded before the answer is given, so a refused send counts as well.
        sent.push_back(*order);
        return accept;
    }
};

class AlertDeskWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Library::asked.clear();
        Library::sent.clear();
        Library::answer = records::TriggerOrderDefined;
        Library::accept = true;
        quote.Key.exc = 1;
        quote.Key.sexc = 0;
        records::PutField(quote.Key.sno, "2330");
        // One unit is 1000 shares here, which is where the expected OrderQty of 1000 comes from.
        quote.unit = 1000;
        // The form has no owner to free it, so TearDown deletes it, while quote, which the form
        // may still point to, is alive.
        form = new TFormAlertDesk(nullptr);
        form->PreOrder = &Library::PreOrder;
        form->SendOrder = &Library::Send;
        form->FindQuote = [this](const std::string& code) { return code == "2330" ? &quote : nullptr; };
        // Reads the member at each call, so a test moves the price by setting last and then
        // calling CheckPrices.
        form->LastPrice = [this](records::TQuoteSymbolRecord*) { return last; };
    }
    void TearDown() override { delete form; }

    // Goes through the controls as a user would. Condition 0 is at or above the trigger and 1 is
    // at or below it.
    void SetAlert(const std::string& code, int condition, const std::string& trigger)
    {
        form->Edit1->SetText(code);
        form->ComboBox1->SetItemIndex(condition);
        form->Edit2->SetText(trigger);
        form->Button1->Click();
    }

    records::TQuoteSymbolRecord quote{};
    // Between the triggers the tests use, 1000 and 1120, so no alert is met until a test changes
    // it.
    double last = 1060;
    TFormAlertDesk* form = nullptr;
};

TEST_F(AlertDeskWindow, AnAlertSetOnTheFormIsSentOnceWhenThePriceCrossesIt)
{
    plat::test::MessageBoxRecorder boxes;
    SetAlert("2330", 0, "1120");
    ASSERT_EQ(1u, Library::asked.size());
    const records::TOrderRecord& asked = Library::asked[0];
    EXPECT_EQ("2330", records::FieldString(asked.Symbol));
    EXPECT_EQ('B', asked.Side);
    EXPECT_EQ("1120", records::FieldString(asked.Price));
    EXPECT_EQ(1000u, asked.OrderQty);
    EXPECT_EQ("LMT", records::FieldString(asked.PriceType));
    ASSERT_EQ(1, form->ListBox1->Count());
    EXPECT_NE(std::string::npos, form->ListBox1->Item(0).find("等待中")) << form->ListBox1->Item(0);

    // 1060 is below 1120, so the first look sends nothing.
    form->CheckPrices();
    EXPECT_TRUE(Library::sent.empty());
    last = 1125;
    form->CheckPrices();
    ASSERT_EQ(1u, Library::sent.size());
    EXPECT_EQ("1120", records::FieldString(Library::sent[0].Price));
    EXPECT_NE(std::string::npos, form->ListBox1->Item(0).find("已送出")) << form->ListBox1->Item(0);
    // The price still meets the alert at 1125, but a sent one must not go out twice.
    form->CheckPrices();
    EXPECT_EQ(1u, Library::sent.size());
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(AlertDeskWindow, ARefusedSendIsShownAndACancelledFormSetsNothing)
{
    plat::test::MessageBoxRecorder boxes;
    // The form was opened, as asked shows, but its result isn't TriggerOrderDefined, so the
    // pending alert is dropped.
    Library::answer = records::TriggerOrderRemoved;
    SetAlert("2330", 1, "1000");
    EXPECT_EQ(1u, Library::asked.size());
    EXPECT_EQ(0, form->ListBox1->Count());

    Library::answer = records::TriggerOrderDefined;
    Library::accept = false;
    SetAlert("2330", 1, "1000");
    last = 995;
    form->CheckPrices();
    // The refused order was still tried once, and its row says so instead of a message box.
    ASSERT_EQ(1u, Library::sent.size());
    EXPECT_NE(std::string::npos, form->ListBox1->Item(0).find("未送出")) << form->ListBox1->Item(0);
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(AlertDeskWindow, BadInputGetsItsNoticeAndSetsNothing)
{
    struct Case {
        const char* code;
        const char* trigger;
        const char* notice;
    };
    // Each row has one thing wrong, so the notice shows which check caught it: 9999 has a good
    // trigger and fails in FindQuote.
    const Case cases[] = {
        {"", "1100", "請輸入商品代碼"},
        {"2330", "", "請輸入觸價"},
        {"2330", "-3", "請輸入觸價"},
        {"9999", "1100", "查無此商品"},
    };
    for (const Case& c : cases) {
        // A new recorder for each row, so the count of one belongs to that row alone.
        plat::test::MessageBoxRecorder boxes(IDOK);
        SetAlert(c.code, 0, c.trigger);
        ASSERT_EQ(1, boxes.Count()) << c.code << " " << c.trigger;
        EXPECT_EQ(c.notice, boxes.Last().text);
        EXPECT_EQ("警示下單", boxes.Last().caption);
    }
    EXPECT_TRUE(Library::asked.empty());
    EXPECT_EQ(0, form->ListBox1->Count());
}

} // namespace

} // namespace alertdesk_test
