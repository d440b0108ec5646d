// Order composition of the order form, driven through its real controls over the loopback order
// server's records: the order-information record read back with Python's struct module from the
// record's published layout, the ticket BookKeep's TransOrderInfo fills from it, and the
// questions and refusals of each market's checks.
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderproductlists.h"

#include "common/orders/orderform.h"
#include "platform/core/sysutils.h"
#include "common/records/orderinforecord.h"
#include "components/controls/pages.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/messagebox.h"
#include "modules/tradepad/foreigntabs.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace compose_test {

namespace {

using plat::test::MessageBoxRecorder;
namespace fs = std::filesystem;

// The record's layout on this build (pointers 8 bytes wide from offset 584), as the order form
// and BookKeep share it; the script prints each slot's text and the four pointers.
constexpr const char* kRecordScript = R"(import struct, sys
names = ['head', 'leg_symbol', 'leg_side', 'combination', 'spread_mark', 'branch', 'account',
         'account_type', 'function', 'quantity_copy', 'trade_type', 'market', 'symbol', 'text340',
         'quantity', 'price', 'side', 'option', 'stop_price', 'tif', 'attribute', 'second_leg',
         'stop_type', 'price_type', 'byte560', 'order_kind', 'unused563', 'holder', 'warning', 'pad',
         'order_symbol', 'second_symbol', 'account_record', 'pair_record']
layout = '<153s20s2s3s2s' + '20s' * 19 + 'c2s2s16sB2sQQQQ'
assert struct.calcsize(layout) == 616
data = open(sys.argv[1], 'rb').read()
assert len(data) == 616
for name, value in zip(names, struct.unpack(layout, data)):
    if isinstance(value, bytes):
        if len(value) > 1 and name not in ('head', 'unused563', 'pad', 'order_kind'):
            assert b'\0' in value, name  # every text ends inside its slot
        value = value.split(b'\0')[0].decode('cp950')
    print('%s=%s' % (name, value))
)";

fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

class TradePadCompose : public padtest::OrderPadHost {
protected:
    // The record's fields by name, read by the script from the record's bytes.
    std::map<std::string, std::string> ReadRecord(const records::TOrderInfoRecord& record)
    {
        const std::string path = Root.Path() + "record.bin";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
        std::map<std::string, std::string> fields;
        for (const std::string& line : plat::test::RunPythonScript(Root.Path(), kRecordScript, {path})) {
            const auto eq = line.find('=');
            fields[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return fields;
    }

    static void Choose(TComboBox* combo, const std::string& text, const void* object = nullptr)
    {
        combo->Clear();
        combo->SetItemIndex(combo->AddItem(text, const_cast<void*>(object)));
    }
    static void ChooseRow(TComboBox* combo, const char* code)
    {
        for (int i = 0; i < combo->ItemCount(); ++i) {
            const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i));
            if (row && std::strcmp(row->Code, code) == 0) {
                combo->SetItemIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "no row " << code;
    }

    // The stock tab of a shown form with a buy of 2 lots of 2330 at 600.
    TTAccountForm* OpenStockOrder()
    {
        TTAccountForm* form = Open(true);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        form->PageControl1->SetActivePage(form->TabSheet1);
        form->FTabPages->PageControl1Change(form->PageControl1);
        // The entries take input once an account is applied.
        form->Panel4->SetEnabled(true);
        form->PanelStock->SetEnabled(true);
        form->ComboBox002->SetItemIndex(0);
        form->ComboBox003->SetItemIndex(0);
        form->ComboBox005->SetItemIndex(0);
        form->FStockTab->Side = 0;
        form->ComboBox004->SetText("2330");
        form->Edit001->SetText("2");
        form->Edit002->SetText("600");
        return form;
    }

    static void SetSession(std::uint8_t state)
    {
        ASSERT_NE(bookkeep::GetOrdExchange, nullptr);
        records::ExchangeInfoRecord* exchange = bookkeep::GetOrdExchange('C', nullptr);
        ASSERT_NE(exchange, nullptr);
        exchange->SessionState = state;
    }
};

TEST_F(TradePadCompose, StockOrderFillsItsSlotsAndBookKeepTurnsThemIntoTheTicket)
{
    TTAccountForm* form = OpenStockOrder();
    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    ASSERT_NE(tsmc, nullptr);
    MessageBoxRecorder boxes(IDOK);
    records::TOrderInfoRecord record;
    ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr));
    EXPECT_EQ(boxes.Count(), 0);
    std::map<std::string, std::string> f = ReadRecord(record);
    EXPECT_EQ(f["market"], "C");
    EXPECT_EQ(f["side"], "B");
    EXPECT_EQ(f["symbol"], "2330");
    EXPECT_EQ(f["quantity"], "2000"); // two lots of the symbol's 1000 shares
    EXPECT_EQ(f["price"], " 600");
    EXPECT_EQ(f["trade_type"], "0");
    EXPECT_EQ(f["tif"], "ROD");
    EXPECT_EQ(f["price_type"], "LMT");
    EXPECT_EQ(f["combination"], "00");
    EXPECT_EQ(f["spread_mark"], "1");
    EXPECT_EQ(f["second_leg"], "");
    EXPECT_EQ(f["branch"], ""); // the store's own slots stay empty
    EXPECT_EQ(f["order_symbol"], std::to_string(reinterpret_cast<std::uintptr_t>(tsmc)));
    EXPECT_EQ(f["second_symbol"], "0");
    EXPECT_EQ(form->Edit001->Tag(), 1000);

    TOrderForm ticket;
    ASSERT_TRUE(form->ComposeOrder(&ticket, nullptr, nullptr));
    EXPECT_EQ(ticket.FunctionCode, 'I');
    EXPECT_EQ(ticket.ProductClass, 'C');
    EXPECT_EQ(ticket.Exchange, 1);
    EXPECT_EQ(ticket.Symbol.bytes, "2330");
    EXPECT_EQ(ticket.Side, 'B');
    EXPECT_EQ(ticket.OrderQty, 2000);
    EXPECT_EQ(ticket.Price.bytes, " 600");
    EXPECT_EQ(ticket.TimeInForce.bytes, "ROD");
    EXPECT_EQ(ticket.PriceType.bytes, "LMT");
    EXPECT_EQ(ticket.TradeType, '0');
    records::TOrderRecord wire{};
    EXPECT_TRUE(ticket.ToOrderRecord(wire));
    EXPECT_FALSE(form->ComposeOrder(nullptr, nullptr, nullptr));
    form->grab().save(QString::fromStdString((TestsFolder() / "tradepad-compose-stock.png").string()));
}

TEST_F(TradePadCompose, StockConditionsOutsideContinuousTradingAskOnce)
{
    TTAccountForm* form = OpenStockOrder();
    records::TOrderInfoRecord record;
    const char* caption = "下單訊息 - 證券商品委託條件檢查";

    // Continuous trading: IOC and the market price go on without a question.
    SetSession(1);
    form->ComboBox005->SetItemIndex(1);
    form->Edit002->SetText("S0");
    {
        MessageBoxRecorder boxes(IDCANCEL);
        ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr));
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_STREQ(record.TimeInForce, "IOC");
        EXPECT_STREQ(record.Price, "S0");
        EXPECT_STREQ(record.PriceType, "MKT");
    }

    // Another session state: one question; OK keeps IOC, Cancel returns to the condition combo.
    SetSession(3);
    form->Edit002->SetText("600");
    {
        MessageBoxRecorder boxes(IDOK);
        ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().caption, caption);
        EXPECT_EQ(boxes.Last().owner, HWND(0));
        EXPECT_TRUE(boxes.Last().flags & MB_TOPMOST);
        EXPECT_STREQ(record.TimeInForce, "IOC");
        EXPECT_STREQ(record.PriceType, "LMT");
    }
    {
        MessageBoxRecorder boxes(IDCANCEL);
        form->Edit002->SetFocus();
        EXPECT_FALSE(form->FillOrderInfo(record, nullptr, nullptr));
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(form->focusWidget(), form->ComboBox005) << form->focusWidget()->objectName().toStdString();
    }
    // A market price outside continuous trading: its own question; Cancel clears the price.
    form->ComboBox005->SetItemIndex(0);
    form->Edit002->SetText("S0");
    {
        MessageBoxRecorder boxes(IDCANCEL);
        EXPECT_FALSE(form->FillOrderInfo(record, nullptr, nullptr));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().caption, "下單訊息 - 證券商品市價委託");
        EXPECT_EQ(form->Edit002->Text(), "");
        EXPECT_EQ(form->focusWidget(), form->Edit002);
    }
    SetSession(1);
}

TEST_F(TradePadCompose, StockQuantityLimitsByTradingMode)
{
    TTAccountForm* form = OpenStockOrder();
    static const TCodeRow oddLot = {"D", "零股"};
    struct Case {
        const char* mode;
        const char* quantity;
        const char* text; // the quantity slot, or the refusal's text
        bool passes;
    };
    const Case cases[] = {
        {"D", "1000", "T20025 999", false}, {"D", "999", "999", true},       {"C", "500", "T20025 499", false},
        {"C", "499", "499000", true},       {"C", "0", "T20025 499", false}, {"C", "x", "T20025 499", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.quantity);
        if (std::string(c.mode) == "D")
            Choose(form->ComboBox002, "零股", &oddLot);
        else
            form->FProductLists->FillStockTradingModes();
        form->Edit001->SetText(c.quantity);
        MessageBoxRecorder boxes(IDOK);
        records::TOrderInfoRecord record;
        EXPECT_EQ(form->FillOrderInfo(record, nullptr, nullptr), c.passes);
        if (c.passes) {
            EXPECT_STREQ(record.Quantity, c.text);
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, c.text);
            EXPECT_EQ(boxes.Last().caption, "T30184");
            EXPECT_EQ(form->Edit001->Text(), "");
            EXPECT_EQ(form->focusWidget(), form->Edit001);
        }
    }
}

// A click on the odd-lot tab gives the stock panel the odd-lot sessions (intraday and after-hours
// with StkTradeMode 1), the share unit, and an order of the shares typed; back on the stock tab
// the whole-share sessions, the lot unit and lots of the trade unit come back.
TEST_F(TradePadCompose, TheOddLotTabSendsTheSharesTypedInItsOwnSessions)
{
    Store("Property", "StkTradeMode", "1");
    TTAccountForm* form = OpenStockOrder();
    struct Case {
        TTabSheetes* tab;
        int session;
        std::vector<std::string> sessions;
        const char* unit;
        const char* typed;
        const char* market;
        const char* sent;
    };
    const Case cases[] = {
        {form->TabSheet7, 0, {"盤中零股", "盤後零股"}, "股", "50", "L", "50"},
        {form->TabSheet7, 1, {"盤中零股", "盤後零股"}, "股", "999", "D", "999"},
        {form->TabSheet1, 0, {"普通", "定盤"}, "張", "2", "C", "2000"},
        {form->TabSheet7, 1, {"盤中零股", "盤後零股"}, "股", "7", "D", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + c.typed);
        form->PageControl1->SetActivePage(c.tab);
        form->FTabPages->PageControl1Change(form->PageControl1);
        std::vector<std::string> sessions;
        for (int i = 0; i < form->ComboBox002->ItemCount(); ++i)
            sessions.push_back(form->ComboBox002->ItemText(i));
        EXPECT_EQ(sessions, c.sessions);
        form->ComboBox002->SetItemIndex(c.session);
        form->FStockTab->ComboBox002Change(form->ComboBox002);
        EXPECT_EQ(form->Label17->Caption(), c.unit);
        form->ComboBox004->SetText("2330");
        form->Edit001->SetText(c.typed);
        form->Edit002->SetText("600");
        MessageBoxRecorder boxes(IDOK);
        records::TOrderInfoRecord record{};
        ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr))
            << (boxes.Count() ? boxes.Last().text : std::string("refused without a word"));
        EXPECT_STREQ(record.ProductClass, c.market);
        EXPECT_STREQ(record.Quantity, c.sent);
        EXPECT_STREQ(record.Side, "B");
    }
}

TEST_F(TradePadCompose, EmergingQuantitiesWithoutLotKindsHaveNoUpperLimitButAtLeastOneLot)
{
    TTAccountForm* form = Open(true);
    form->edtUnit1->SetTag(1000);
    struct Case {
        const char* quantity;
        const char* text;
        bool passes;
    };
    // Without lot kinds to choose (NTCMode 0) the number of lots goes out in shares; nothing
    // below one lot, and no text that is no number, ever does.
    const Case cases[] = {{"3", "3000", true}, {"700", "700000", true}, {"0", "", false}, {"x", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        form->edtUnit1->SetText(c.quantity);
        MessageBoxRecorder boxes(IDOK);
        std::string text;
        EXPECT_EQ(form->EmergingPanel().CheckQuantity(form->ComposeWindow(), text), c.passes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(boxes.Count(), c.passes ? 0 : 1);
    }
}

TEST_F(TradePadCompose, FuturesTimeSpreadBuyCarriesItsSecondLeg)
{
    Store("VenderProperty", "FutPanelShowMode", "1");
    TTAccountForm* form = Open(true);
    form->PageControl1->SetActivePage(form->TabSheet2);
    ASSERT_TRUE(form->FutLayoutB());
    records::SymbolRecord spread{};
    spread.Key.exc = 2;
    spread.Key.sexc = 5;
    records::PutField(spread.Key.sno, "TXF02/03");
    Choose(form->ComboBox102B, "台指", FindProduct("TXF", 2));
    ChooseRow(form->ComboBox105B, "2");
    Choose(form->ComboBox103, "202402-202403", &spread);
    ChooseRow(form->FutOpenCloseBox, "0");
    ChooseRow(form->FutConditionBox, "ROD");
    form->FFuturesTab->Side = 0;
    form->FutQtyEdit->SetText("3");
    form->FutPriceEdit->SetText("-5");
    MessageBoxRecorder boxes(IDOK);
    records::TOrderInfoRecord record;
    ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr));
    EXPECT_EQ(boxes.Count(), 0);
    std::map<std::string, std::string> f = ReadRecord(record);
    EXPECT_EQ(f["market"], "T");
    EXPECT_EQ(f["side"], "B");
    EXPECT_EQ(f["symbol"], "TXF02/03");
    EXPECT_EQ(f["quantity"], "3");
    EXPECT_EQ(f["price"], " -5");
    EXPECT_EQ(f["combination"], "01");
    EXPECT_EQ(f["spread_mark"], "2");
    EXPECT_EQ(f["leg_side"], "S");
    EXPECT_EQ(f["second_leg"], "F__S_3");
    EXPECT_EQ(f["trade_type"], "0");
    EXPECT_EQ(f["attribute"], "IN0  02012");
    EXPECT_EQ(f["order_symbol"], std::to_string(reinterpret_cast<std::uintptr_t>(&spread)));
    EXPECT_EQ(f["second_symbol"], "0");

    // A day trade opens a position and carries its mark; a single order stays "00".
    ChooseRow(form->FutOpenCloseBox, "Y");
    ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr));
    EXPECT_STREQ(record.TradeType, "0");
    EXPECT_STREQ(record.Attribute, "IY0  02012");
}

TEST_F(TradePadCompose, OptionOrdersSimpleAndStraddle)
{
    TTAccountForm* form = Open(true);
    form->PageControl1->SetActivePage(form->TabSheet3);
    records::SymbolRecord* call = OrderSymbol(2, "TXO18000C4");
    records::SymbolRecord* put = OrderSymbol(2, "TXO18000O4");
    ASSERT_TRUE(call && put);

    // Simple mode: a bought put of the listed month and strike.
    form->RadioButtonSimple->setChecked(true);
    Choose(form->ComboBox200, "台指選", FindProduct("TXO", 3));
    Choose(form->ComboBox212, "202403");
    Choose(form->ComboBox213, "18000");
    ChooseRow(form->ComboBox202, "0");
    Choose(form->ComboBox203, "ROD");
    form->FOptionTab->Side = 1;
    form->Edit201->SetText("2");
    form->Edit202->SetText("55");
    MessageBoxRecorder boxes(IDOK);
    records::TOrderInfoRecord record;
    ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr));
    std::map<std::string, std::string> f = ReadRecord(record);
    EXPECT_EQ(f["market"], "O");
    EXPECT_EQ(f["side"], "B");
    EXPECT_EQ(f["symbol"], "TXO18000O4");
    EXPECT_EQ(f["quantity"], "2");
    EXPECT_EQ(f["price"], " 55");
    EXPECT_EQ(f["option"], "O");
    EXPECT_EQ(f["trade_type"], "0");
    EXPECT_EQ(f["attribute"], "IN0  0 001");
    EXPECT_EQ(f["order_symbol"], std::to_string(reinterpret_cast<std::uintptr_t>(put)));
    // A day order at the market price is refused with the option's own text.
    form->Edit202->SetText("市價");
    boxes.Clear();
    EXPECT_FALSE(form->FillOrderInfo(record, nullptr, nullptr));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "T158");

    // Complex mode, a straddle: a call and the put of the same month and strike. The second leg
    // shares the first leg's month combo, and the order still names the first leg's contract.
    form->RadioButtonComplex->setChecked(true);
    static const TCodeRow callRow = {"C", "Call"};
    static const TCodeRow putRow = {"P", "Put"};
    Choose(form->ComboBox500, "台指選", FindProduct("TXO", 3));
    Choose(form->ComboBox511, "買進");
    Choose(form->ComboBox512, "202403");
    Choose(form->ComboBox514, "Call", &callRow);
    Choose(form->ComboBox524, "Put", &putRow);
    Choose(form->ComboBox513, "18000");
    Choose(form->ComboBox521, "買進");
    static const TCodeRow straddle = {"3", "跨式組合"};
    Choose(form->ComboBox501, "跨式組合", &straddle);
    ChooseRow(form->ComboBox502, "0");
    Choose(form->ComboBox503, "ROD");
    form->Edit501->SetText("1");
    form->Edit502->SetText("300");
    boxes.Clear();
    ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr));
    EXPECT_EQ(boxes.Count(), 0);
    f = ReadRecord(record);
    EXPECT_EQ(f["symbol"], "TXO18000C4");
    EXPECT_EQ(f["leg_symbol"], "TXO18000O4");
    EXPECT_EQ(f["leg_side"], "B");
    EXPECT_EQ(f["second_leg"], "O_TXO18000O4_B_1");
    EXPECT_EQ(f["combination"], "01");
    EXPECT_EQ(f["spread_mark"], "1");
    EXPECT_EQ(f["attribute"], "IN0  03011");
    EXPECT_EQ(f["order_symbol"], std::to_string(reinterpret_cast<std::uintptr_t>(call)));
    EXPECT_EQ(form->ComboBox512->Tag(), reinterpret_cast<std::intptr_t>(call));
}

TEST_F(TradePadCompose, RefusalsWordedOrSilentByMarket)
{
    // Futures: a day order at the market price is refused with its own text.
    Store("VenderProperty", "FutPanelShowMode", "1");
    Store("Property", "FMaxSize", "10");
    TTAccountForm* form = Open(true);
    form->PageControl1->SetActivePage(form->TabSheet2);
    Choose(form->ComboBox102B, "台指", FindProduct("TXF", 2));
    ChooseRow(form->ComboBox105B, " ");
    Choose(form->ComboBox103, "202403");
    ChooseRow(form->FutConditionBox, "ROD");
    ChooseRow(form->FutOpenCloseBox, "0");
    form->FFuturesTab->Side = 1;
    form->FutQtyEdit->SetText("1");
    form->FutPriceEdit->SetText("市價");
    records::TOrderInfoRecord record;
    {
        MessageBoxRecorder boxes(IDOK);
        EXPECT_FALSE(form->FillOrderInfo(record, nullptr, nullptr));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "T155");
        EXPECT_EQ(boxes.Last().caption, "T157");
        EXPECT_STREQ(record.SymbolCode, "TXFH4");
        ChooseRow(form->FutConditionBox, "IOC");
        ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr));
        EXPECT_STREQ(record.PriceType, "MKT");
        EXPECT_STREQ(record.Attribute, "IN0  0 001");
        EXPECT_EQ(record.OrderSymbol, OrderSymbol(2, "TXFH4"));
    }

    // Complex options: a strategy the form does not know is refused without a word.
    form->PageControl1->SetActivePage(form->TabSheet3);
    form->RadioButtonComplex->setChecked(true);
    static const TCodeRow call = {"C", "Call"};
    static const TCodeRow strategy = {"6", "?"};
    Choose(form->ComboBox500, "台指選", FindProduct("TXO", 3));
    Choose(form->ComboBox511, "買進");
    Choose(form->ComboBox512, "202403");
    Choose(form->ComboBox514, "Call", &call);
    Choose(form->ComboBox513, "18000");
    Choose(form->ComboBox521, "賣出");
    Choose(form->ComboBox501, "?", &strategy);
    form->Edit501->SetText("1");
    form->Edit502->SetText("10");
    {
        MessageBoxRecorder boxes(IDOK);
        EXPECT_FALSE(form->FillOrderInfo(record, nullptr, nullptr));
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_STREQ(record.SymbolCode, "TXO18000C4");
    }

    // Foreign futures: a stop-limit order without its stop type is refused without a word.
    form->TabSheet4->SetTabVisible(true);
    form->PageControl1->SetActivePage(form->TabSheet4);
    ASSERT_EQ(form->PageControl1->ActivePage(), form->TabSheet4);
    static const TCodeRow slo = {"SLO", "SLO"};
    records::SymbolRecord crude{};
    crude.Key.exc = 9;
    records::PutField(crude.Key.sno, "CLK4");
    form->FForeignFuturesTab->ForeignExchangeIndex = 0;
    form->FForeignFuturesTab->Side = 0;
    Choose(form->ComboBox304, "SLO", &slo);
    Choose(form->ComboBox302, "CL");
    Choose(form->ComboBox303, "202405 CL", &crude);
    form->ComboBox305->Clear();
    form->Edit301->SetText("1");
    form->Edit303->SetText("80");
    form->Edit304->SetText("79");
    {
        MessageBoxRecorder boxes(IDOK);
        EXPECT_FALSE(form->FillOrderInfo(record, nullptr, nullptr));
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_STREQ(record.SymbolCode, "CLK4");
        EXPECT_STREQ(record.QuantityCopy, "1");
        EXPECT_STREQ(record.TimeInForce, "SLO");
    }
}

TEST_F(TradePadCompose, ATextThatDoesNotFitItsSlotRefusesTheOrderNamingTheField)
{
    TTAccountForm* form = Open(true);
    MessageBoxRecorder boxes(IDOK);
    char slot[20] = {};
    EXPECT_TRUE(form->PutOrderText(slot, sizeof slot, std::string(19, '7'), "第二腳"));
    EXPECT_EQ(std::string(slot), std::string(19, '7'));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(form->PutOrderText(slot, sizeof slot, std::string(20, '8'), "第二腳"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("第二腳"), std::string::npos);
    EXPECT_EQ(boxes.Last().caption, "下單訊息(M) - 無法下單");
    EXPECT_EQ(std::string(slot), std::string(19, '7')); // the slot keeps what it had
    // Texts with arguments are filled only where their specifiers match.
    EXPECT_EQ(TTAccountForm::FillText("T20025 %d", {499}), "T20025 499");
    EXPECT_EQ(TTAccountForm::FillText("%s%s%n", {499}), "%s%s%n");
}

} // namespace

} // namespace compose_test
