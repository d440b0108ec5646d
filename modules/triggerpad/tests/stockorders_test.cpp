// The alert-order form's stock checks as one table, on the real window at the loopback order
// server through the real BookKeep: a listed stock (2330, daily limits 540 to 660) and a new
// listing (6999, no daily limit, reference 50) under an exchange with over-limit (10 %) and
// release (20 %) percentages, by price, quantity and session. A refused or warned row shows each
// box's whole text and stores nothing while the form stays open; a stored row is the order the
// caller receives.
#include "modules/triggerpad/tests/triggerpadhost.h"

#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtTest/QTest>

#include <string>
#include <vector>

namespace stockorders_test {

namespace {

using plat::test::MessageBoxRecorder;

const std::string kReleaseAllowed =
    "您所輸入的個股下單委託價格已超出以下標準:\n1.下單委託價格高於平盤價 20%。\n2.下單委託價格低於平盤價 20%。\n"
    "(請確認是否已向主管機關申請放行)\n若點選「確定」則繼續進行下單委託，點選「取消」則取消下單委託。";
const std::string kOverLimit = "您所輸入的個股下單委託價格，高於平盤價 10% 或低於平盤價 10%\n"
                               "若點選「確定」則繼續進行下單委託, 點選「取消」則取消下單委託。";
const std::string kBeyondLimits =
    "1. 商品:台積電,超過漲跌停價：540.00 ~ 660.00\n\n\n\n按\"確定\"繼續下單，按\"取消\"修改價格。";
const std::string kNoLimitWords = "無漲跌幅商品，不得以漲跌停價進行委託！";
const std::string kConditionQuestion =
    "非逐筆交易時間，不提供 IOC、FOK 條件委託。\n\n按\"確定\"繼續下單，按\"取消\"修改條件委託。";
const std::string kMarketQuestion = "非逐筆交易時間，不提供市價委託。\n\n按\"確定\"繼續下單，按\"取消\"修改價格。";

struct TBox {
    std::string text;
    std::string caption;
};

struct TRow {
    const char* name;
    const char* symbol;
    int session; // the regular market's session state: 1 continuous trading
    const char* condition; // ROD, IOC or FOK
    const char* lots;
    const char* price;
    std::vector<int> answers; // to the boxes, in order
    std::vector<TBox> boxes; // every box, in order
    bool stored;
    const char* storedPrice; // the stored order's price, when stored
    const char* storedCondition;
};

// The logged-in account may release orders (authority bit 8); the regular market carries the
// percentages.
class AlertFormStockOrders : public triggerpadtest::TriggerPadHost {
protected:
    int LoginAuthority() const override { return 8; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TriggerPadHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(Session(1));
        ASSERT_NO_FATAL_FAILURE(Download(1, 0, {NewListing()}));
    }

    void Session(int state)
    {
        ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(WithLimitPercentages(
            {{51, "1"}, {12, "C"}, {32, "1"}, {42, std::to_string(state)}, {21, "20240102"}, {194, "09:00~13:30"}})));
    }
};

TEST_F(AlertFormStockOrders, RefusedWarnedOrStoredByKindPriceQuantityAndSession)
{
    const std::string priceCaption = "下單訊息 - 價位錯誤";
    const TRow rows[] = {
        // A listed stock's daily limits are BookKeep's price check; no release or over-limit warning.
        {"listed inside", "2330", 1, "ROD", "2", "610", {}, {}, true, " 610", "ROD"},
        {"listed beyond its limits, cancel",
         "2330",
         1,
         "ROD",
         "2",
         "700",
         {IDCANCEL},
         {{kBeyondLimits, "價格確認 - 700"}},
         false,
         nullptr,
         nullptr},
        {"listed limit word", "2330", 1, "ROD", "1", "漲停", {}, {}, true, "+0", "ROD"},
        // A new listing goes through the over-limit and release warnings.
        {"new listing inside", "6999", 1, "ROD", "1", "52", {}, {}, true, " 52", "ROD"},
        {"new listing over the limit, OK",
         "6999",
         1,
         "ROD",
         "1",
         "56",
         {IDOK},
         {{kOverLimit, "下單訊息 - 超限單"}},
         true,
         " 56",
         "ROD"},
        {"new listing over the limit, cancel",
         "6999",
         1,
         "ROD",
         "1",
         "44",
         {IDCANCEL},
         {{kOverLimit, "下單訊息 - 超限單"}},
         false,
         nullptr,
         nullptr},
        {"new listing beyond release, OK",
         "6999",
         1,
         "ROD",
         "1",
         "61",
         {IDOK},
         {{kReleaseAllowed, "下單訊息 - 放行單"}},
         true,
         " 61",
         "ROD"},
        {"new listing beyond release, cancel",
         "6999",
         1,
         "ROD",
         "1",
         "39",
         {IDCANCEL},
         {{kReleaseAllowed, "下單訊息 - 放行單"}},
         false,
         nullptr,
         nullptr},
        {"new listing limit word",
         "6999",
         1,
         "ROD",
         "1",
         "跌停",
         {},
         {{kNoLimitWords, priceCaption}},
         false,
         nullptr,
         nullptr},
        // Quantity and price entry.
        {"500 lots",
         "2330",
         1,
         "ROD",
         "500",
         "610",
         {},
         {{"輸入數量需介於 1 ~ 499 ！", "下單訊息 - 數量錯誤，不可下單！"}},
         false,
         nullptr,
         nullptr},
        {"no number",
         "2330",
         1,
         "ROD",
         "1",
         "6x0",
         {},
         {{"價位數值格式錯誤！", priceCaption + " (輸入價位：6x0)"}},
         false,
         nullptr,
         nullptr},
        {"zero",
         "2330",
         1,
         "ROD",
         "1",
         "0",
         {},
         {{"價位數值需大於0！", priceCaption + " (輸入價位：0)"}},
         false,
         nullptr,
         nullptr},
        // Outside continuous trading IOC, FOK and the market price are asked about.
        {"IOC in continuous trading", "2330", 1, "IOC", "1", "610", {}, {}, true, " 610", "IOC"},
        {"IOC before the open, OK",
         "2330",
         0,
         "IOC",
         "1",
         "610",
         {IDOK},
         {{kConditionQuestion, "下單訊息 - 證券商品委託條件檢查"}},
         true,
         " 610",
         "IOC"},
        {"FOK before the open, cancel",
         "2330",
         0,
         "FOK",
         "1",
         "610",
         {IDCANCEL},
         {{kConditionQuestion, "下單訊息 - 證券商品委託條件檢查"}},
         false,
         nullptr,
         nullptr},
        {"market before the open, cancel",
         "2330",
         0,
         "ROD",
         "1",
         "市價",
         {IDCANCEL},
         {{kMarketQuestion, "下單訊息 - 證券商品市價委託"}},
         false,
         nullptr,
         nullptr},
        {"market before the open, OK",
         "2330",
         0,
         "ROD",
         "1",
         "市價",
         {IDOK},
         {{kMarketQuestion, "下單訊息 - 證券商品市價委託"}},
         true,
         "S0",
         "ROD"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(Session(row.session));
        MessageBoxRecorder boxes(IDOK);
        for (int answer : row.answers)
            boxes.AnswerNext({answer});
        WithStockForm([&](TOrderAlertForm* form) {
            form->ComboBox004->SetText(row.symbol);
            form->Edit001->SetText(row.lots);
            form->Edit002->SetText(row.price);
            form->ComboBox005->SetItemIndex(form->ComboBox005->IndexOf(row.condition));
            QTest::mouseClick(form->BtnOrder, Qt::LeftButton);
            if (!row.stored) {
                EXPECT_EQ(0, form->ModalResult());
                EXPECT_EQ(0, Log.calls) << "nothing is stored while the form stays open";
            }
        });
        std::string shown;
        for (const auto& box : boxes.Shown())
            shown += "[" + box.text + "|" + box.caption + "]";
        ASSERT_EQ(row.boxes.size(), boxes.Shown().size()) << shown;
        for (std::size_t i = 0; i < row.boxes.size(); ++i) {
            EXPECT_EQ(row.boxes[i].text, boxes.Shown()[i].text) << i;
            EXPECT_EQ(row.boxes[i].caption, boxes.Shown()[i].caption) << i;
        }
        ASSERT_EQ(1, Log.calls);
        if (!row.stored) {
            EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
            continue;
        }
        EXPECT_EQ(records::TriggerOrderDefined, Log.result);
        EXPECT_EQ(row.symbol, records::FieldString(Log.order.Symbol));
        EXPECT_EQ('C', Log.order.ProductClass);
        EXPECT_EQ('B', Log.order.Side);
        EXPECT_EQ(std::stoul(row.lots) * 1000, Log.order.OrderQty);
        EXPECT_EQ(row.storedPrice, records::FieldString(Log.order.Price));
        EXPECT_EQ(row.storedCondition, records::FieldString(Log.order.TimeInForce));
        EXPECT_EQ(std::string(row.storedPrice) == "S0" ? "MKT" : "LMT", records::FieldString(Log.order.PriceType));
    }
}

} // namespace

} // namespace stockorders_test
