// The futures and options panels of the alert-order dialog against the real BookKeep, BrokerLink
// and TicketKit on the test order server, logged in with a futures account: what a request
// shows, what the settings offer, the side's default price, the keys, the price table's request
// and the records the dialog composes (tests/golden_contract_records.py builds them from the
// records' published offsets).
#include "order/triggerlist/tests/triggerhost.h"

#include "components/forms/formbuilder.h"
#include "common/bindings/orderinterface.h"
#include "common/records/orderinforecord.h"
#include "common/records/ticketrequests.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QInputMethodEvent>
#include <QtTest/QTest>

#include <cstdio>

namespace triggerpanels_test {

namespace {

using triggertest::OpenDialog;
using triggertest::QuoteSymbol;

// The outputs of python3 order/triggerlist/tests/golden_contract_records.py.
const std::string GoldenFuturesInfo =
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000030300031000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000003900000000000000000000000000000000000000"
    "5400000000000000000000000000000000000000545846433400000000000000000000000000000000000000000000000000"
    "0000000000000000000032000000000000000000000000000000000000005330000000000000000000000000000000000000"
    "5300000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000494f430000000000000000000000000000000000494e302020392030303100000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000004d4b5400000000000000"
    "00000000000000000000005400000000000000000000000000000000000000000000";
const std::string GoldenFuturesOrder =
    "0200000054584643340000000000000000000000000000005300000053300000000000000000000000000000020000000000"
    "0000390054494f430000000000494e3020203920303031000000000000000000000000000000000000000000000000000000"
    "00000000000000004d4b5400000000004e000000000000000000000000000000000000000000000000000000000000000000"
    "000054000000000000000000000000000000000000000000000000000000000000000000000000000000";
const std::string GoldenOptionInfo =
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000030300031000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000003000000000000000000000000000000000000000"
    "4f0000000000000000000000000000000000000054584f313830303043340000000000000000000000000000000000000000"
    "0000000000000000000033000000000000000000000000000000000000002031323500000000000000000000000000000000"
    "42000000000000000000000000000000000000004f0000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000524f440000000000000000000000000000000000494e302020302030303100000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000004c4d5400000000000000"
    "00000000000000000000005400000000000000000000000000000000000000000000";
const std::string GoldenOptionOrder =
    "0200030054584f31383030304334000000000000000000004200000020313235000000000000000000000000030000000000"
    "000030004f524f440000000000494e3020203020303031000000000000000000000000000000000000000000000000000000"
    "00000000000000004c4d5400000000004e000000000000000000000000000000000000000000000000000000000000000000"
    "000054000000000000000000000000000000000000000000000000000000000000000000000000000000";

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

// Chinese text arrives as an input method's commit, as a user types it.
void TypeText(QWidget* edit, const char* utf8)
{
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8(utf8));
    QApplication::sendEvent(edit, &commit);
}

std::vector<std::string> Items(TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

// The order set-up of these cases: 2 lots by default and at most 5 (futures), 3 lots (options);
// a buy order starts at the last price, a sell order at the bid.
constexpr const char* SetupList = "[FileVersion]\nVersion=1\n\n"
                                  "[DefLot]\nItemName=a\nSectType=1\nEnabled=1\nDisplay=1\n\n"
                                  "[MaxLot]\nItemName=b\nSectType=1\nEnabled=1\nDisplay=1\n\n"
                                  "[DefPrc]\nItemName=c\nSectType=1\nEnabled=1\nDisplay=1\n";
constexpr const char* SetupItems = "[FileVersion]\nVersion=1\n\n"
                                   "[DefLot]\n84=2\n79=3\n\n[MaxLot]\n84=5\n79=7\n\n[DefPrc]\n66=14\n83=18\n";

class TriggerListContracts : public triggertest::TriggerHost {
protected:
    char LoginKind() const override { return 'F'; }
    void WriteRootFiles() override
    {
        for (const char* suffix : {"_d", ""}) {
            Root.Write(std::string("CommonLib/OrderInitialSetup/OrderSetupList") + suffix + ".ini", SetupList);
            Root.Write(std::string("CommonLib/OrderInitialSetup/OrderSetupItem") + suffix + ".ini", SetupItems);
        }
    }
    void MoreReference() override
    {
        PushList(2, 4, {Product("2", "3", "TXO", "台指選")});
        // Exchange 2's tick table, for the price table.
        const int ends = CountKind(NoticeKind(2, 14));
        ASSERT_TRUE(server_.SendBodies(
            {plat::test::OrderServer::Body({{1, "2"},
                                            {2, "14"},
                                            {51, "2"},
                                            {168, "0"},
                                            {169, "0"},
                                            {170, "20000101"},
                                            {171, "99991231"},
                                            {172, "1:99999:1|"},
                                            {26, "F"}}),
             plat::test::OrderServer::Body({{1, "2"}, {2, "14"}, {59, "1"}, {51, "2"}, {62, "20240102000000"}})}));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return CountKind(NoticeKind(2, 14)) > ends; }));
        Download(2, 3, {Option("TXO18000C4", "202403", "18000", "C"), Option("TXO18000O4", "202403", "18000", "P")});
    }

    static records::AccountHeader FuturesHeader()
    {
        records::AccountHeader h{};
        records::PutField(h.BranchCode, "9A95");
        records::PutField(h.AccountNo, "2222222");
        h.AccountType = 'F';
        return h;
    }

    // A quote of the near TXF month: last 17000, bid 16990, ask 17010.
    static records::TQuoteSymbolRecord Futures()
    {
        records::TQuoteSymbolRecord s = QuoteSymbol(2, 2, "TXFC4", "台指期03", 1);
        records::PutField(s.SetmText, "202403");
        s.LAST = 17000;
        s.BID = 16990;
        s.ASK = 17010;
        return s;
    }
    static records::TQuoteSymbolRecord OptionQuote(const char* code, const char* name)
    {
        records::TQuoteSymbolRecord s = QuoteSymbol(2, 3, code, name, 1);
        records::PutField(s.SetmText, "202403");
        s.LAST = 125;
        s.BID = 120;
        s.ASK = 130;
        return s;
    }
};

// A request with the day-trade byte opens on "當沖" with the request's side, price and lots;
// the settings decide which open/close and condition rows are offered.
TEST_F(TriggerListContracts, FuturesPanelFollowsRequestAndSettings)
{
    struct TCase {
        const char* storeType;
        const char* conditionMode;
        std::vector<std::string> openClose;
        std::string chosen;
        std::vector<std::string> conditions;
    };
    const TCase cases[] = {
        {"0",
         "0",
         {"新倉", "平倉", "自動", "當沖"},
         "當沖",
         {"ROD當盤有效", "IOC立刻成交否則取消", "FOK全部成交否則取消"}},
        {"8", "1", {"當沖"}, "當沖", {"ROD當盤有效"}},
        // Without the day-trade row the request falls back on DefaultFutStoreType (4: 自動).
        {"7", "6", {"新倉", "平倉", "自動"}, "自動", {"IOC立刻成交否則取消", "FOK全部成交否則取消"}},
    };
    auto symbol = Futures();
    for (const TCase& c : cases) {
        Store("VenderProperty", "FutStoreType", c.storeType);
        Store("VenderProperty", "FutOrdConditionMode", c.conditionMode);
        records::TriggerOrderRequest request{};
        request.Order.Exchange = 2;
        records::PutField(request.Order.Symbol, "TXFC4");
        request.Order.Side = 'S';
        records::PutField(request.Order.Price, " 17005");
        records::PutField(request.Order.PriceType, "LMT");
        records::PutField(request.Order.TimeInForce, "FOK");
        request.Order.OrderQty = 3;
        request.Order.TradeType = '1';
        request.Order.TradeTypeMark = 'Y';
        EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
            EXPECT_EQ(TFormTriggerList::KindFuture, dialog->PanelKind());
            EXPECT_TRUE(dialog->PanelFuture->isEnabled());
            EXPECT_EQ("202403 台指期03", dialog->ComboBox102->Text());
            EXPECT_FALSE(dialog->ComboBox102->isEnabled());
            EXPECT_EQ("賣", dialog->ComboBox101->Text());
            EXPECT_EQ(c.openClose, Items(dialog->ComboBox104)) << c.storeType;
            EXPECT_EQ(c.chosen, dialog->ComboBox104->Text()) << c.storeType;
            EXPECT_EQ(c.conditions, Items(dialog->ComboBox103)) << c.conditionMode;
            EXPECT_EQ("17005", dialog->Edit102->Text());
            EXPECT_EQ("3", dialog->Edit101->Text());
            EXPECT_EQ(5, dialog->UpDown101->Max());
            QTest::keyClick(dialog, Qt::Key_Escape);
        })) << c.storeType;
        EXPECT_EQ(2, Log.result);
    }
}

// Without a request order: the default lots and the buy side's default price (the last price);
// keypad 3 on the side switches to sell, repaints the panel in the sell colour and takes the
// bid; typing "市價" switches the condition to IOC. OK hands back the composed order.
TEST_F(TriggerListContracts, FuturesSideKeysMarketPriceAndOk)
{
    plat::test::MessageBoxRecorder boxes;
    auto symbol = Futures();
    records::TriggerOrderRequest request{};
    records::TOrderInfoRecord info{};
    EXPECT_TRUE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        EXPECT_EQ("2", dialog->Edit101->Text());
        EXPECT_EQ("17000", dialog->Edit102->Text());
        // No request order: DefaultFutStoreType (4) names the open/close row.
        EXPECT_EQ("自動", dialog->ComboBox104->Text());
        const auto pixel = [dialog] {
            plat::test::PumpEvents();
            return dialog->PanelFuture->grab().toImage().pixel(600, 48);
        };
        const QRgb buy = pixel();
        dialog->ComboBox101->SetFocus();
        QTest::keyClick(dialog->ComboBox101, Qt::Key_3, Qt::KeypadModifier);
        EXPECT_EQ("賣", dialog->ComboBox101->Text());
        EXPECT_EQ("16990", dialog->Edit102->Text());
        EXPECT_NE(buy, pixel());
        modulewindows::Shot(dialog, "triggerlist_futures.png");

        dialog->Edit102->SetFocus();
        dialog->Edit102->SelectAll();
        TypeText(dialog->Edit102, "市價");
        EXPECT_EQ("市價", dialog->Edit102->Text());
        EXPECT_EQ("IOC立刻成交否則取消", dialog->ComboBox103->Text());
        EXPECT_EQ(std::vector<std::string>{}, formbuilder::UnboundHandlers(dialog));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        info = dialog->LastOrderInfo();
    }));
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ(1, Log.result);
    const records::AccountHeader header = FuturesHeader();
    EXPECT_EQ(0, std::memcmp(&Log.header, &header, sizeof header));
    // The order-information record up to its pointers, and the order record.
    EXPECT_NE(nullptr, info.OrderSymbol);
    EXPECT_EQ(GoldenFuturesInfo, Hex(&info, offsetof(records::TOrderInfoRecord, OrderSymbol)));
    EXPECT_EQ(GoldenFuturesOrder, Hex(&Log.order, sizeof Log.order));
}

// An option code's second-last letter names call (A to L) or put (M to X); without a strike of
// its own the strike comes from the code's digits. OK composes a single order.
TEST_F(TriggerListContracts, OptionPanelCallPutStrikeAndOk)
{
    plat::test::MessageBoxRecorder boxes;
    auto put = OptionQuote("TXO18000O4", "台指選P");
    records::TriggerOrderRequest request{};
    EXPECT_FALSE(Prepare(&put, request, [&](TFormTriggerList* dialog) {
        EXPECT_EQ(TFormTriggerList::KindOption, dialog->PanelKind());
        EXPECT_EQ("PUT", dialog->ComboBox214->Text());
        EXPECT_EQ("18000", dialog->ComboBox213->Text());
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    // A code too short for the strike digits gives no strike (the symbol check then refuses the
    // order), never a read past its end.
    struct TStrike {
        const char* code;
        int decimals;
        const char* strike;
        char callPut;
    };
    const TStrike strikes[] = {{"TXO18000C4", 0, "18000", 'C'},
                               {"TXO18000L4", 1, "1800.0", 'C'},
                               {"TXO18000M4", 0, "18000", 'P'},
                               {"TXO18000X4", 2, "180.00", 'P'},
                               {"TXO1800C4", 0, "", 'C'},
                               {"TXO", 0, "", 'P'},
                               {"", 0, "", 'C'}};
    for (const TStrike& t : strikes) {
        EXPECT_EQ(t.strike, TFormTriggerList::StrikeTextOfCode(t.code, t.decimals)) << t.code;
        EXPECT_EQ(t.callPut, TFormTriggerList::CallPutLetterOfCode(t.code)) << t.code;
    }

    auto call = OptionQuote("TXO18000C4", "台指選C");
    records::TOrderInfoRecord info{};
    boxes.Clear();
    EXPECT_TRUE(Prepare(&call, request, [&](TFormTriggerList* dialog) {
        EXPECT_EQ("台指選C", dialog->ComboBox200->Text());
        EXPECT_EQ("一般單式", dialog->ComboBox201->Text());
        EXPECT_FALSE(dialog->ComboBox201->isEnabled());
        EXPECT_EQ("202403", dialog->ComboBox212->Text());
        EXPECT_EQ("18000", dialog->ComboBox213->Text());
        EXPECT_EQ("CALL", dialog->ComboBox214->Text());
        EXPECT_FALSE(dialog->ComboBox214->isEnabled());
        EXPECT_FALSE(dialog->PanelOptionMultiple->isVisible());
        EXPECT_EQ((std::vector<std::string>{"新倉", "平倉", "自動"}), Items(dialog->ComboBox202));
        EXPECT_EQ("3", dialog->Edit201->Text());
        EXPECT_EQ("125", dialog->Edit202->Text());
        modulewindows::Shot(dialog, "triggerlist_options.png");
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        info = dialog->LastOrderInfo();
    }));
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    ASSERT_EQ(1, Log.result);
    EXPECT_NE(nullptr, info.OrderSymbol);
    EXPECT_EQ(GoldenOptionInfo, Hex(&info, offsetof(records::TOrderInfoRecord, OrderSymbol)));
    EXPECT_EQ(GoldenOptionOrder, Hex(&Log.order, sizeof Log.order));
}

// Enter in the quantity above the maximum shows the range and keeps the focus; Enter in the
// price presses OK. The "▼" button hands TicketKit the price-table request of the contract, and a
// table still open when the dialog closes goes with it.
TEST_F(TriggerListContracts, FuturesKeysAndPriceTable)
{
    plat::test::MessageBoxRecorder boxes;
    auto symbol = Futures();
    records::TriggerOrderRequest request{};
    QPointer<TForm> table;
    EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        EXPECT_EQ(4, dialog->WindowStatus());
        dialog->Edit101->SetFocus();
        dialog->Edit101->SetText("9");
        QTest::keyClick(dialog->Edit101, Qt::Key_Return);
        EXPECT_TRUE(boxes.Saw("輸入數量需介於 1 ~ 5 ！")) << boxes.Last().text;
        EXPECT_EQ("下單訊息(M) - 口數錯誤", boxes.Last().caption);
        EXPECT_EQ(dialog->Edit101, dialog->focusWidget());
        boxes.Clear();
        dialog->Edit101->SetText("4");
        QTest::keyClick(dialog->Edit101, Qt::Key_Return);
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
        EXPECT_NE(dialog->Edit101, dialog->focusWidget());

        QTest::mouseClick(dialog->SBtnRefPriceF, Qt::LeftButton);
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
        const records::TPriceTableRequest& r = dialog->LastPriceTableRequest();
        const records::TSymbolKey key{2, 0xFFFF, "TXFC4"};
        EXPECT_EQ(brokerlink::FindOrderSymbol(&key), r.OrderSymbol);
        EXPECT_EQ(0, r.Side);
        EXPECT_EQ(reinterpret_cast<TCustomEdit*>(dialog->Edit102), r.PriceEdit);
        EXPECT_NE(nullptr, r.Exchange);
        EXPECT_EQ(1, r.ReturnDigital);
        EXPECT_EQ(0, r.Compound);
        EXPECT_EQ(0, r.MarketMode);
        EXPECT_EQ(0, r.Levels);
        EXPECT_EQ(nullptr, r.Owner);
        EXPECT_EQ(nullptr, r.NumeratorEdit);
        EXPECT_EQ(nullptr, r.SecondSymbol);
        EXPECT_NE(nullptr, r.TickBeat);
        table = modulewindows::FindForm("FormPriceTable");
        ASSERT_NE(nullptr, table.data());
        EXPECT_EQ(dialog->PopupOwner(), table->Owner());
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(2, Log.result);
    plat::test::PumpEvents();
    EXPECT_TRUE(table.isNull());
}

// With ShowTickPriceRef the Up key in a price opens the price reference, owned as the tables are;
// a request whose texts fill their fields without a terminator is read within them.
TEST_F(TriggerListContracts, PriceReferenceAndUnterminatedRequestTexts)
{
    plat::test::MessageBoxRecorder boxes;
    Store("Property", "ShowTickPriceRef", "1");
    auto symbol = Futures();
    records::TriggerOrderRequest request{};
    request.Order.Exchange = 2;
    records::PutField(request.Order.Symbol, "TXFC4");
    request.Order.Side = 'B';
    std::memset(request.Order.Price, '7', sizeof request.Order.Price);
    std::memset(request.Order.TimeInForce, 'X', sizeof request.Order.TimeInForce);
    std::memset(request.Order.PriceType, 'Y', sizeof request.Order.PriceType);
    request.Order.OrderQty = 1;
    QPointer<TForm> reference;
    EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        // No condition of that name: the first row.
        EXPECT_EQ("ROD當盤有效", dialog->ComboBox103->Text());
        dialog->Edit102->SetText("17000");
        dialog->Edit102->SetFocus();
        // The price reference runs modal over the dialog: it is looked at and closed from there.
        TComponent* owner = nullptr;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(plat::test::PumpUntil([] {
                TForm* form = modulewindows::FindForm("TFormPriceRef");
                return form && form->isVisible();
            }));
            reference = modulewindows::FindForm("TFormPriceRef");
            owner = reference->Owner();
            QTest::keyClick(reference.data(), Qt::Key_Escape);
        });
        QTest::keyClick(dialog->Edit102, Qt::Key_Up);
        EXPECT_FALSE(reference.isNull());
        EXPECT_EQ(dialog->PopupOwner(), owner);
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(2, Log.result);
    plat::test::PumpEvents();
    EXPECT_TRUE(reference.isNull());
}

// Where the host reports another window status, the panels' keys never reach the controls.
class TriggerListOtherStatus : public TriggerListContracts {
protected:
    void SetUp() override
    {
        ChildStatus = 2;
        TriggerListContracts::SetUp();
    }
};

TEST_F(TriggerListOtherStatus, KeysAreSwallowed)
{
    plat::test::MessageBoxRecorder boxes;
    auto symbol = Futures();
    records::TriggerOrderRequest request{};
    EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        EXPECT_EQ(2, dialog->WindowStatus());
        dialog->Edit101->SetFocus();
        dialog->Edit101->SetText("9");
        QTest::keyClick(dialog->Edit101, Qt::Key_Return);
        QTest::keyClick(dialog->Edit101, Qt::Key_5);
        EXPECT_EQ("9", dialog->Edit101->Text());
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
        QTest::mousePress(dialog->RadioButton2, Qt::LeftButton);
    }));
    EXPECT_EQ(2, Log.result);
}

// A typed futures code: up to its first blank, letters upper-cased except a double-byte
// character's trail byte ("丱" is C9 63 in code page 950), at most 19 bytes.
TEST(TriggerListCodes, TypedFuturesCode)
{
    struct TCase {
        const char* typed;
        std::string code;
    };
    const TCase cases[] = {
        {"txfa7 臺股期貨01", "TXFA7"},
        {"tx丱c", std::string("TX\xC9\x63") + "C"},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRS"},
        {"abcdefghijklmnopqr丱", "ABCDEFGHIJKLMNOPQR"},
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.code, TFormTriggerList::TypedFuturesCode(c.typed)) << c.typed;
}

// Off line the "▼" buttons say so and the keys move nothing.
TEST_F(TriggerListContracts, OffLineButtonsAndKeys)
{
    plat::test::MessageBoxRecorder boxes;
    auto symbol = Futures();
    records::TriggerOrderRequest request{};
    EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        server_.Drop();
        ASSERT_TRUE(plat::test::PumpUntil([] { return !brokerlink::OnLine(); }));
        QTest::mouseClick(dialog->SBtnRefPriceF, Qt::LeftButton);
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("請先登入下單！", boxes.Last().text);
        EXPECT_EQ("下單訊息(M) - 無法下單", boxes.Last().caption);
        EXPECT_EQ(nullptr, modulewindows::FindForm("FormPriceTable"));
        boxes.Clear();
        dialog->Edit101->SetFocus();
        dialog->Edit101->SetText("9");
        QTest::keyClick(dialog->Edit101, Qt::Key_Return);
        QTest::keyClick(dialog->Edit101, Qt::Key_Right);
        EXPECT_EQ(dialog->Edit101, dialog->focusWidget());
        dialog->ComboBox101->SetFocus();
        QTest::keyClick(dialog->ComboBox101, Qt::Key_3, Qt::KeypadModifier);
        EXPECT_EQ("買", dialog->ComboBox101->Text());
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
}

// Where the order tickets library is not installed, the "▼" buttons do nothing.
class TriggerListWithoutTickets : public TriggerListContracts {
protected:
    bool WithTicketKit() const override { return false; }
};

TEST_F(TriggerListWithoutTickets, PriceButtonsDoNothing)
{
    plat::test::MessageBoxRecorder boxes;
    auto symbol = Futures();
    records::TriggerOrderRequest request{};
    EXPECT_FALSE(Prepare(&symbol, request, [&](TFormTriggerList* dialog) {
        QTest::mouseClick(dialog->SBtnRefPriceF, Qt::LeftButton);
        dialog->Edit102->SetFocus();
        QTest::keyClick(dialog->Edit102, Qt::Key_Down);
        plat::test::PumpEvents();
        EXPECT_EQ(nullptr, modulewindows::FindForm("FormPriceTable"));
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
        EXPECT_EQ("17000", dialog->Edit102->Text());
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
}

} // namespace

} // namespace triggerpanels_test
