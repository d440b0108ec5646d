// The foreign futures panel of the alert-order dialog against the real BookKeep, BrokerLink,
// PriceLink and TicketKit: the test order server's list transfers carry a foreign exchange's
// category with a product, its code tables and a contract quoted in 32nds (its tick table), and
// the test quote server serves the contracts' quotes. Logged in with a foreign futures account.
#include "order/triggerlist/tests/triggerhost.h"

#include "common/bindings/orderinterface.h"
#include "common/quotes/symbol.h"
#include "common/records/orderinforecord.h"
#include "common/records/ticketrequests.h"
#include "testsupport/quotelink.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <cstdio>

namespace triggerforeign_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;
using plat::test::QuoteServer;
using triggertest::OpenDialog;
using triggertest::QuoteSymbol;

// The outputs of python3 order/triggerlist/tests/golden_contract_records.py foreign.
const std::string GoldenForeignInfo =
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000030300031000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000032000000000000000000000000000000000000003100000000000000000000000000000000000000"
    "53000000000000000000000000000000000000005a4248340000000000000000000000000000000000000000000000000000"
    "0000000000000000000032000000000000000000000000000000000000002039372e31360000000000000000000000000000"
    "4200000000000000000000000000000000000000000000000000000000000000000000000000000039362e30380000000000"
    "00000000000000000000534c4f0000000000000000000000000000000000494e000000000000000000000000000000000000"
    "000000000000000000000000000000000000000032000000000000000000000000000000000000004c4d5400000000000000"
    "00000000000000000000005400000000000000000000000000000000000000000000";
const std::string GoldenForeignOrder =
    "1100ffff5a42483400000000000000000000000000000000420000002039372e313600000000000000000000020000000200"
    "0000310053534c4f000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000004c4d5400000000004e00020039362e303800000000000000000000000000000000000000000000000000"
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

std::vector<std::string> Items(TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

class TriggerListForeign : public triggertest::TriggerHost, protected plat::test::QuoteLink {
protected:
    char LoginKind() const override { return 'S'; }

    void MoreReference() override
    {
        const auto big5 = [](const char* text) { return plat::Utf8ToCp950(text); };
        // Order methods (field 11), order types (field 101) and the stop-limit variants (102).
        PushList(2, 26,
                 {{{131, "11"}, {132, "1"}, {53, big5("一般")}, {67, "1"}, {90, "1"}},
                  {{131, "11"}, {132, "2"}, {53, big5("當沖")}, {67, "1"}, {90, "2"}},
                  {{131, "101"}, {132, "FAK"}, {53, big5("FAK 成交後取消原委託單")}, {67, "1"}, {90, "3"}},
                  {{131, "101"}, {132, "FOK"}, {53, big5("FOK 成交否則取消")}, {67, "1"}, {90, "4"}},
                  {{131, "101"}, {132, "MIT"}, {53, big5("MIT 觸價轉市價")}, {67, "1"}, {90, "5"}},
                  {{131, "101"}, {132, "MTL"}, {53, big5("MTL 最佳委託價")}, {67, "1"}, {90, "6"}},
                  {{131, "101"}, {132, "ROD"}, {53, big5("ROD 當日有效")}, {67, "1"}, {90, "7"}},
                  {{131, "101"}, {132, "SLO"}, {133, "102"}, {53, big5("SLO 停損限價")}, {67, "1"}, {90, "8"}},
                  {{131, "102"}, {132, "1"}, {53, big5("停損")}, {67, "1"}, {90, "9"}},
                  {{131, "102"}, {132, "2"}, {53, big5("停利")}, {67, "1"}, {90, "10"}}});
        // The exchange (a code of two or more characters) and its product (one character).
        PushList(2, 25,
                 {{{126, "7"},
                   {127, "-1"},
                   {51, "17"},
                   {52, "-1"},
                   {109, "CBT"},
                   {53, big5("芝加哥期交所")},
                   {128, "1|2"},
                   {129, "FAK|FOK|MIT:stp=Y|MTL|ROD|SLO:stp=Y"},
                   {67, "1"},
                   {90, "1"}},
                  {{126, "7"},
                   {127, "1"},
                   {51, "17"},
                   {52, "-1"},
                   {109, "Z"},
                   {53, big5("美國公債")},
                   {67, "1"},
                   {90, "2"}}});
        PushList(2, 4, {Product("17", "-1", "Z", "美國公債")});
        // Exchange 17's tick table: whole points and 32nds, the numerator coded in the price's two
        // decimals (97.16 is 97 16/32).
        const int ends = CountKind(NoticeKind(2, 14));
        ASSERT_TRUE(server_.SendBodies(
            {OrderServer::Body({{1, "2"},
                                {2, "14"},
                                {51, "17"},
                                {168, "5"},
                                {169, "2"},
                                {170, "20000101"},
                                {171, "99991231"},
                                {172, "0.01:9999.00:0.01|"},
                                {54, "32"},
                                {26, "T-Bond"}}),
             OrderServer::Body({{1, "2"}, {2, "14"}, {59, "1"}, {51, "17"}, {62, "20240102000000"}})}));
        ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(2, 14)) > ends; }));
        Download(17, -1,
                 {{{13, "ZBH4"}, {109, "Z"}, {46, "202403"}, {89, "20240320"}, {168, "5"}, {189, "1"}},
                  {{13, "ZBM4"}, {109, "Z"}, {46, "202406"}, {89, "20240620"}, {168, "5"}, {189, "1"}}});
        // A symbol of an exchange without a category.
        Download(18, -1, {{{13, "QQQH4"}, {109, "QQQ"}, {46, "202403"}, {89, "20240320"}, {189, "1"}}});
        PushExchangeInfo({{51, "17"}, {12, "S"}, {32, "16"}, {42, "1"}, {21, "20240102"}, {109, "Z"}});
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TriggerHost::SetUp());
        quoteServer_.ServeLogins({});
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(Root.Path(), quoteServer_));
        const auto line = [](const char* code, const char* month) {
            return QuoteServer::TextFrame(17, "0", 9, 16,
                                          std::string("cnt=1,exc=17,sno=") + code + ",flag=1,name=" + code +
                                              ",setm=" + month + ",prctp=5,");
        };
        // The contracts, then their tick table in 32nds, as the order server's.
        ASSERT_TRUE(quoteServer_.Send(line("ZBH4", "202403") + line("ZBM4", "202406") +
                                      QuoteServer::TextFrame(17, "0", 9, 16, "cnt=-1,exc=17,xtime=20240102080000,") +
                                      QuoteServer::TextFrame(17, "0", 9, 12,
                                                             "exc=17,prctp=5,dp=2,sd=20000101,ed=99991231,decp=32,"
                                                             "dpfmt=0,fmtprc=0.01:9999.00:0.01|,cmt=T,") +
                                      QuoteServer::TextFrame(17, "0", 9, 12, "exc=17,xtime=20240102080000,")));
        ASSERT_TRUE(PumpUntil(
            [&] { return Quote("ZBH4") && Quote("ZBM4") && TFractionSymbol(Quote("ZBH4")).GetDenominator() == 32; }));
    }

    void TearDown() override
    {
        CloseQuoteLink();
        TriggerHost::TearDown();
    }

    static records::TQuoteSymbolRecord* Quote(const char* code)
    {
        records::TSymbolKey key{17, 0xFFFF, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }

    QuoteServer quoteServer_;
};

// The request's contract locks exchange, product and contract; the order types carry the
// exchange's list; "SLO" shows its variants and, needing a touch price, the touch-price edit;
// "MTL" has no price to pick; the contract's 32nds show beside both prices.
TEST_F(TriggerListForeign, PanelOfContractOrderTypesAndFractions)
{
    plat::test::MessageBoxRecorder boxes;
    records::TriggerOrderRequest request{};
    EXPECT_FALSE(Prepare(Quote("ZBH4"), request, [&](TFormTriggerList* dialog) {
        EXPECT_EQ(TFormTriggerList::KindIntFut, dialog->PanelKind());
        EXPECT_EQ(std::vector<std::string>{"芝加哥期交所"}, Items(dialog->ComboBox300));
        EXPECT_EQ(std::vector<std::string>{"美國公債"}, Items(dialog->ComboBox302));
        EXPECT_EQ(2, dialog->ComboBox303->ItemCount());
        EXPECT_EQ(Quote("ZBH4"), dialog->ComboBox303->SelectedObject());
        for (TComboBox* combo : {dialog->ComboBox300, dialog->ComboBox302, dialog->ComboBox303})
            EXPECT_FALSE(combo->isEnabled());
        EXPECT_TRUE(dialog->RadioButton9->Checked());
        EXPECT_EQ((std::vector<std::string>{"一般", "當沖"}), Items(dialog->ComboBox306));
        EXPECT_EQ((std::vector<std::string>{"FAK 成交後取消原委託單", "FOK 成交否則取消", "MIT 觸價轉市價",
                                            "MTL 最佳委託價", "ROD 當日有效", "SLO 停損限價"}),
                  Items(dialog->ComboBox304));
        EXPECT_EQ("1", dialog->Edit301->Text());
        EXPECT_FALSE(dialog->ComboBox305->isVisible());
        EXPECT_FALSE(dialog->Edit304->isVisible());
        EXPECT_TRUE(dialog->Edit305->isVisible());
        EXPECT_EQ("/32", dialog->LabelDenominator1->Caption());
        EXPECT_FALSE(dialog->LabelDenominator2->isVisible());

        dialog->ComboBox304->SetItemIndex(3);
        dialog->ComboBox304Change();
        EXPECT_FALSE(dialog->SBtnRefPriceI301->isEnabled());
        dialog->ComboBox304->SetItemIndex(5);
        dialog->ComboBox304Change();
        EXPECT_TRUE(dialog->SBtnRefPriceI301->isEnabled());
        EXPECT_TRUE(dialog->ComboBox305->isVisible());
        EXPECT_EQ((std::vector<std::string>{"停損", "停利"}), Items(dialog->ComboBox305));
        EXPECT_TRUE(dialog->Edit304->isVisible());
        EXPECT_TRUE(dialog->Label15->isVisible());
        EXPECT_TRUE(dialog->Edit306->isVisible());
        EXPECT_EQ("/32", dialog->LabelDenominator2->Caption());
        dialog->Edit303->SetText("97");
        dialog->Edit305->SetText("16");
        dialog->Edit304->SetText("96");
        dialog->Edit306->SetText("8");
        modulewindows::Shot(dialog, "triggerlist_foreign.png");
        // With a touch price to come, Enter in the price moves on instead of pressing OK.
        dialog->Edit303->SetFocus();
        QTest::keyClick(dialog->Edit303, Qt::Key_Return);
        EXPECT_NE(dialog->Edit303, dialog->focusWidget());
        EXPECT_TRUE(dialog->isVisible());
        // "賣出" repaints the panel in the sell colour.
        const auto pixel = [dialog] {
            plat::test::PumpEvents();
            return dialog->PanelIntFut->grab().toImage().pixel(610, 2);
        };
        const QRgb buy = pixel();
        QTest::mouseClick(dialog->RadioButton10, Qt::LeftButton);
        EXPECT_TRUE(dialog->RadioButton10->Checked());
        EXPECT_NE(buy, pixel());
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
}

// A symbol of an exchange without a category starts on the first exchange and, without a
// product of its code, closes with "無此交易商品！" and 2; a prefill price that is neither a
// number nor a price keyword closes after "帶入價格格式錯誤！".
TEST_F(TriggerListForeign, UnmatchedSymbolAndBadPrefillClose)
{
    // The dialog closes while it sets up: its exchange is read as the message shows.
    int exchangeShown = -2;
    plat::test::MessageBoxRecorder boxes([&](const plat::MessageBoxInfo&) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FormTriggerList"))
                exchangeShown = static_cast<TFormTriggerList*>(static_cast<TForm*>(w))->ComboBox300->ItemIndex();
        return IDOK;
    });
    auto other = QuoteSymbol(18, 0xFFFF, "QQQH4", "QQQ", 1);
    records::TriggerOrderRequest request{};
    EXPECT_FALSE(Prepare(&other, request));
    EXPECT_EQ(0, exchangeShown);
    EXPECT_EQ(1, Log.calls);
    EXPECT_EQ(2, Log.result);
    EXPECT_TRUE(boxes.Saw("無此交易商品！"));
    EXPECT_EQ("下單訊息(M) - 帶價下單失敗", boxes.Last().caption);

    // "T0" is a keyword of market orders only; a text filling its whole field is read within it.
    const std::string prices[] = {"abc", "T0", std::string(sizeof request.Order.Price, 'x')};
    for (const std::string& price : prices) {
        boxes.Clear();
        Log = {};
        request = {};
        request.Order.Exchange = 17;
        records::PutField(request.Order.Symbol, "ZBH4");
        request.Order.Side = 'B';
        std::memcpy(request.Order.Price, price.data(), std::min(price.size(), sizeof request.Order.Price));
        records::PutField(request.Order.PriceType, "LMT");
        request.Order.OrderQty = 1;
        EXPECT_FALSE(Prepare(Quote("ZBH4"), request)) << price;
        EXPECT_EQ(2, Log.result) << price;
        EXPECT_TRUE(boxes.Saw("帶入價格格式錯誤！")) << price;
        EXPECT_EQ("下單訊息(M) - 國外警示下單初始失敗", boxes.Last().caption) << price;
    }
}

// A stop-limit request prefills price and touch price in 32nds with its order type and variant;
// OK composes the order (tests/golden_contract_records.py foreign).
TEST_F(TriggerListForeign, PrefillAndOk)
{
    plat::test::MessageBoxRecorder boxes;
    records::TriggerOrderRequest request{};
    request.Order.Exchange = 17;
    request.Order.SubExchange = -1;
    records::PutField(request.Order.Symbol, "ZBH4");
    request.Order.Side = 'B';
    records::PutField(request.Order.Price, "97.16");
    records::PutField(request.Order.StopPrice, "96.08");
    records::PutField(request.Order.PriceType, "LMT");
    records::PutField(request.Order.TimeInForce, "SLO");
    request.Order.TradeType = '1';
    request.Order.StopType = 2;
    request.Order.OrderQty = 2;
    records::TOrderInfoRecord info{};
    EXPECT_TRUE(Prepare(Quote("ZBH4"), request, [&](TFormTriggerList* dialog) {
        EXPECT_EQ("SLO 停損限價", dialog->ComboBox304->Text());
        EXPECT_EQ("停利", dialog->ComboBox305->Text());
        EXPECT_EQ("一般", dialog->ComboBox306->Text());
        EXPECT_EQ("2", dialog->Edit301->Text());
        EXPECT_EQ("97", dialog->Edit303->Text());
        EXPECT_EQ("16", dialog->Edit305->Text());
        EXPECT_EQ("96", dialog->Edit304->Text());
        EXPECT_EQ("8", dialog->Edit306->Text());
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        info = dialog->LastOrderInfo();
    }));
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    ASSERT_EQ(1, Log.result);
    EXPECT_NE(nullptr, info.OrderSymbol);
    EXPECT_EQ(GoldenForeignInfo, Hex(&info, offsetof(records::TOrderInfoRecord, OrderSymbol)));
    EXPECT_EQ(GoldenForeignOrder, Hex(&Log.order, sizeof Log.order));
}

// The price table of a contract in 32nds gets the numerator edit, and a price picked in it goes
// into both edits.
TEST_F(TriggerListForeign, PriceTableWritesPriceAndNumerator)
{
    plat::test::MessageBoxRecorder boxes;
    // The last price of the day: 97 16/32.
    ASSERT_TRUE(quoteServer_.Send(
        QuoteServer::RealTimeFrame(17, "ZBH4", 2, QuoteServer::Field(62, 20240102) + QuoteServer::Field(4, 9716))));
    records::TQuoteSymbolRecord* bond = Quote("ZBH4");
    ASSERT_TRUE(PumpUntil([&] { return UnderFieldsLock([&] { return bond->LAST == 97.16; }); }));
    records::TriggerOrderRequest request{};
    EXPECT_FALSE(Prepare(Quote("ZBH4"), request, [&](TFormTriggerList* dialog) {
        dialog->ComboBox304->SetItemIndex(4); // ROD
        dialog->ComboBox304Change();
        dialog->Edit303->SetFocus();
        QTest::keyClick(dialog->Edit303, Qt::Key_Down);
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
        const records::TPriceTableRequest& r = dialog->LastPriceTableRequest();
        const records::TSymbolKey key{17, 0xFFFF, "ZBH4"};
        EXPECT_EQ(brokerlink::FindOrderSymbol(&key), r.OrderSymbol);
        EXPECT_EQ(reinterpret_cast<TCustomEdit*>(dialog->Edit303), r.PriceEdit);
        EXPECT_EQ(reinterpret_cast<TCustomEdit*>(dialog->Edit305), r.NumeratorEdit);
        EXPECT_NE(nullptr, r.Exchange);
        EXPECT_NE(nullptr, r.TickBeat);
        TForm* table = modulewindows::FindForm("FormPriceTable");
        ASSERT_NE(nullptr, table);
        ASSERT_TRUE(table->isVisible());
        auto* last = table->findChild<QWidget*>("RectButton5");
        ASSERT_NE(nullptr, last);
        QTest::mouseClick(last, Qt::LeftButton);
        EXPECT_EQ("97", dialog->Edit303->Text());
        EXPECT_EQ("16", dialog->Edit305->Text());
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
}

} // namespace

} // namespace triggerforeign_test
