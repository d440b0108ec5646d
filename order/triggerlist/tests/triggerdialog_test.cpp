// The alert-order dialog as a caller sees it through PreOrderExecute: what it refuses before it
// shows, what the user's OK and "取消下單" hand back through the callback, the stock panel's
// controls and the checks of an entry, against the real BookKeep and BrokerLink on the test
// order server.
#include "order/triggerlist/tests/triggerhost.h"

#include "components/forms/formbuilder.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QImage>
#include <QtTest/QTest>

#include <cstdio>

namespace triggerdialog_test {

namespace {

using triggertest::OpenDialog;
using triggertest::QuoteSymbol;
using TriggerListDialog = triggertest::TriggerHost;

std::string Hex(const void* data, std::size_t size)
{
    std::string out;
    char two[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", static_cast<const unsigned char*>(data)[i]);
        out += two;
    }
    return out;
}

std::vector<std::string> Items(TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

TEST_F(TriggerListDialog, RefusedBeforeShowing)
{
    plat::test::MessageBoxRecorder boxes;
    records::TriggerOrderRequest request{};
    // No symbol: false at once, no callback.
    EXPECT_FALSE(Prepare(nullptr, request));
    EXPECT_EQ(0, Log.calls);
    EXPECT_TRUE(CloseTriggerListForm());

    struct TCase {
        const char* what;
        records::TQuoteSymbolRecord symbol;
        const char* box; // nullptr: none
    };
    const TCase cases[] = {
        {"type code 243", QuoteSymbol(1, 0, "2330", "台積電", 1000, 243), nullptr},
        {"futures without a futures account", QuoteSymbol(2, 2, "TXFC4", "台指期03", 1), "請先登入期權帳號"},
        {"no order symbol", QuoteSymbol(1, 0, "9999", "無此", 1000), "無交易商品！"},
    };
    for (TCase c : cases) {
        boxes.Clear();
        Log = {};
        EXPECT_FALSE(Prepare(&c.symbol, request)) << c.what;
        EXPECT_EQ(1, Log.calls) << c.what;
        EXPECT_EQ(2, Log.result) << c.what;
        EXPECT_EQ(77, Log.ownerValue) << c.what;
        if (c.box) {
            EXPECT_TRUE(boxes.Saw(c.box)) << c.what;
        } else {
            EXPECT_EQ(0, boxes.Count()) << c.what;
        }
        plat::test::PumpEvents();
        EXPECT_EQ(nullptr, OpenDialog()) << c.what;
    }
}

// "取消下單" closes at once with 2 and hands back the caller's header and record unchanged; a
// second request while the dialog is up is refused without touching the first caller's.
TEST_F(TriggerListDialog, CancelChoiceReturnsCopiesUnchanged)
{
    plat::test::MessageBoxRecorder boxes;
    auto symbol = QuoteSymbol(1, 0, "2330", "台積電", 1000);
    records::TriggerOrderRequest request{};
    request.Header = StockHeader();
    request.Order.Exchange = 1;
    records::PutField(request.Order.Symbol, "2330");
    request.Order.Side = 'S';
    records::PutField(request.Order.Price, " 610");
    request.Order.OrderQty = 3000;
    request.Order.ProductClass = 'C';
    request.Order.TradeType = '0';
    records::PutField(request.Order.PriceType, "LMT");
    const records::TriggerOrderRequest before = request;

    bool secondAnswer = true;
    EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        // The prefill: side, price and lots of the request's record.
        EXPECT_EQ("賣", dialog->ComboBox001->Text());
        EXPECT_EQ("610", dialog->Edit002->Text());
        EXPECT_EQ("3", dialog->Edit001->Text());
        records::TriggerOrderRequest other{};
        other.Callback = triggertest::RecordCallback;
        secondAnswer = PreOrderExecute(nullptr, &symbol, &other, 5);
        EXPECT_EQ(0, Log.calls);
        QTest::mousePress(dialog->RadioButton2, Qt::LeftButton);
    }));
    EXPECT_TRUE(Acted);
    EXPECT_FALSE(secondAnswer);
    EXPECT_EQ(1, Log.calls);
    EXPECT_EQ(2, Log.result);
    EXPECT_EQ(0, std::memcmp(&before.Header, &Log.header, sizeof Log.header));
    EXPECT_EQ(0, std::memcmp(&before.Order, &Log.order, sizeof Log.order));
    EXPECT_EQ(0, boxes.Count());
}

// OK with 2 lots of a 1,000-share stock at 600, ROD: the callback gets 1 and the record that the
// order link takes, byte for byte (tests/golden_stock_record.py builds it from the record's
// published offsets).
TEST_F(TriggerListDialog, OkReturnsComposedRecord)
{
    plat::test::MessageBoxRecorder boxes;
    auto symbol = QuoteSymbol(1, 0, "2330", "台積電", 1000);
    records::TriggerOrderRequest request{};
    EXPECT_TRUE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        EXPECT_EQ(TFormTriggerList::KindStock, dialog->PanelKind());
        EXPECT_TRUE(dialog->PanelStock->isEnabled());
        EXPECT_FALSE(dialog->PanelFuture->isEnabled());
        EXPECT_EQ(1, dialog->ComboBox1->ItemCount());
        EXPECT_NE(std::string::npos, dialog->ComboBox1->Text().find("(證券)9A95-2222222"));
        EXPECT_EQ("2330 台積電", dialog->ComboBox004->Text());
        EXPECT_FALSE(dialog->ComboBox004->isEnabled());
        EXPECT_FALSE(dialog->LabelNotice1->isVisible());
        dialog->Edit001->SetText("2");
        dialog->Edit002->SetText("600");
        modulewindows::Shot(dialog, "triggerlist_stock.png");
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    }));
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ(1, Log.result);
    const records::AccountHeader header = StockHeader();
    EXPECT_EQ(0, std::memcmp(&Log.header, &header, sizeof Log.header));
    // The output of python3 order/triggerlist/tests/golden_stock_record.py.
    const std::string golden =
        "0100000032333330000000000000000000000000000000004200000020363030000000000000000000000000d007000000000000300043"
        "524f4400000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000004c4d"
        "5400000000004e000000000000000000000000000000000000000000000000000000000000000000000054000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000";
    EXPECT_EQ(golden, Hex(&Log.order, sizeof Log.order));
}

// The checks of an entry, each with its message; the dialog stays open until an entry passes.
// "+0" and "-0" read as the number 0: the dialog refuses them before BookKeep's formatter, which
// would take them as limit keywords. "漲停" passes the dialog's number test and is then refused by
// BookKeep, as this dialog asks for no limit prices.
TEST_F(TriggerListDialog, EntryChecks)
{
    plat::test::MessageBoxRecorder boxes;
    auto symbol = QuoteSymbol(1, 0, "2330", "台積電", 1000);
    records::TriggerOrderRequest request{};
    struct TCase {
        const char* lots;
        const char* price;
        const char* box;
    };
    const TCase cases[] = {
        {"500", "600", "輸入數量需介於 1 ~ 499 ！"},
        {"0", "600", "輸入數量需介於 1 ~ 499 ！"},
        {"x", "600", "輸入數量需介於 1 ~ 499 ！"},
        {"1", "abc", "價位數值格式錯誤！"},
        {"1", "0", "價位數值需大於0！"},
        {"1", "+0", "價位數值需大於0！"},
        {"1", "-0", "價位數值需大於0！"},
        {"1", "漲停", "價位不允許漲跌停價位!!"},
    };
    EXPECT_TRUE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        for (const TCase& c : cases) {
            boxes.Clear();
            dialog->Edit001->SetText(c.lots);
            dialog->Edit002->SetText(c.price);
            QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(1, boxes.Count()) << c.lots << " " << c.price;
            EXPECT_TRUE(boxes.Saw(c.box)) << c.lots << " " << c.price << ": " << boxes.Last().text;
            EXPECT_TRUE(dialog->isVisible()) << c.lots << " " << c.price;
        }
        // A code longer than the order's field is refused, not cut.
        boxes.Clear();
        boxes.AnswerNext({IDOK});
        dialog->Edit002->SetText("600");
        dialog->ComboBox004->SetText("2330123456789012345678 台積電");
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(boxes.Saw("「商品代碼」的內容過長")) << boxes.Last().text;
        EXPECT_TRUE(dialog->isVisible());
        dialog->ComboBox004->SetItemIndex(0);

        EXPECT_EQ(0, Log.calls);
        boxes.Clear();
        dialog->Edit001->SetText("1");
        dialog->Edit002->SetText("市價");
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    }));
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ("S0", records::FieldString(Log.order.Price));
    EXPECT_EQ(1000u, Log.order.OrderQty);
}

// The sessions StkTradeType offers, and what the fixed-price session does to the entry.
TEST_F(TriggerListDialog, SessionsBySetting)
{
    struct TCase {
        const char* setting;
        std::vector<std::string> sessions;
        const char* price;
        bool readOnly;
    };
    const TCase cases[] = {
        {"1", {"普通"}, "", false},
        {"2", {"定盤"}, "定盤價", true},
        {"3", {"普通", "定盤"}, "", false},
    };
    auto symbol = QuoteSymbol(1, 0, "2330", "台積電", 1000);
    for (const TCase& c : cases) {
        Store("Property", "StkTradeType", c.setting);
        records::TriggerOrderRequest request{};
        EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
            EXPECT_EQ(c.sessions, Items(dialog->ComboBox002)) << c.setting;
            EXPECT_EQ(c.price, dialog->Edit002->Text()) << c.setting;
            EXPECT_EQ(c.readOnly, dialog->Edit002->ReadOnly()) << c.setting;
            EXPECT_EQ(!c.readOnly, dialog->ComboBox005->isEnabled()) << c.setting;
            EXPECT_EQ((std::vector<std::string>{"現股", "融資", "融券"}), Items(dialog->ComboBox003));
            QTest::keyClick(dialog, Qt::Key_Escape);
        })) << c.setting;
        EXPECT_EQ(2, Log.result);
    }
}

// A stored market order ("S0" with price type "LMT") shows the price 0; with ShowAlertNotice set
// the two red notice lines show.
TEST_F(TriggerListDialog, PrefillOfMarketOrder)
{
    Store("VenderProperty", "ShowAlertNotice", "1");
    auto symbol = QuoteSymbol(1, 0, "2330", "台積電", 1000);
    records::TriggerOrderRequest request{};
    request.Order.Exchange = 1;
    records::PutField(request.Order.Symbol, "2330");
    request.Order.Side = 'B';
    records::PutField(request.Order.Price, "S0");
    records::PutField(request.Order.PriceType, "LMT");
    request.Order.OrderQty = 5000;
    request.Order.ProductClass = 'C';
    EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        EXPECT_EQ("0", dialog->Edit002->Text());
        EXPECT_EQ("5", dialog->Edit001->Text());
        EXPECT_TRUE(dialog->LabelNotice1->isVisible());
        EXPECT_TRUE(dialog->LabelNotice2->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
}

// A double click on the side swaps buy and sell and repaints the panel in the side's colour; the
// symbol list keeps the 20 most recent symbols.
TEST_F(TriggerListDialog, SideSwapAndRecentSymbols)
{
    auto symbol = QuoteSymbol(1, 0, "2330", "台積電", 1000);
    records::TriggerOrderRequest request{};
    EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        const auto pixel = [dialog] {
            plat::test::PumpEvents();
            return dialog->PanelStock->grab().toImage().pixel(610, 48);
        };
        EXPECT_EQ(0, dialog->ComboBox001->ItemIndex());
        const QRgb buy = pixel();
        QTest::mouseDClick(dialog->ComboBox001, Qt::LeftButton);
        EXPECT_EQ(1, dialog->ComboBox001->ItemIndex());
        const QRgb sell = pixel();
        EXPECT_NE(buy, sell);
        QTest::mouseDClick(dialog->ComboBox001, Qt::LeftButton);
        EXPECT_EQ(0, dialog->ComboBox001->ItemIndex());
        EXPECT_EQ(buy, pixel());

        for (int i = 1; i <= 21; ++i)
            dialog->AddRecentSymbol(dialog->ComboBox004, "S" + std::to_string(i));
        EXPECT_EQ(20, dialog->ComboBox004->ItemCount());
        EXPECT_EQ("S21", dialog->ComboBox004->ItemText(0));
        EXPECT_EQ(-1, dialog->ComboBox004->IndexOf("2330 台積電"));
        EXPECT_EQ(19, dialog->ComboBox004->IndexOf("S2"));
        // Every control's events are bound.
        EXPECT_EQ(std::vector<std::string>{}, formbuilder::UnboundHandlers(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
}

// The stock panel's keys: keypad digits choose the trade kind, Enter in the price presses OK.
TEST_F(TriggerListDialog, StockKeys)
{
    plat::test::MessageBoxRecorder boxes;
    auto symbol = QuoteSymbol(1, 0, "2330", "台積電", 1000);
    records::TriggerOrderRequest request{};
    EXPECT_TRUE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        dialog->ComboBox003->SetFocus();
        QTest::keyClick(dialog->ComboBox003, Qt::Key_2, Qt::KeypadModifier);
        EXPECT_EQ("融券", dialog->ComboBox003->Text());
        QTest::keyClick(dialog->ComboBox003, Qt::Key_0, Qt::KeypadModifier);
        EXPECT_EQ("現股", dialog->ComboBox003->Text());
        dialog->Edit001->SetText("1");
        dialog->Edit002->SetText("600");
        dialog->Edit002->SetFocus();
        QTest::keyClick(dialog->Edit002, Qt::Key_Return);
    }));
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    EXPECT_EQ(1, Log.result);
    EXPECT_EQ(1000u, Log.order.OrderQty);
}

} // namespace

} // namespace triggerdialog_test
