// The request's prepared order on the product panels, as a caller's request opens the form
// (message 1041) against the real libraries: the stock session, price words and lots, the
// futures price types and day trade, the option side from the contract code, the foreign price
// words and the foreign price that closes the form.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/triggerpad/alertoptionpanel.h"

#include "components/controls/pages.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

namespace requestorder_test {

namespace {

using triggerpadtest::QuoteSymbol;

// The request's message is handled by the form's own loop, after the form first shows.
void AwaitRequest(const std::function<bool()>& applied)
{
    plat::test::PumpUntil(applied, 3000);
}

// A request of the logged-in account of kind for a contract of exchange and sub-exchange.
records::TriggerOrderRequest ContractRequest(char kind, std::int16_t exchange, std::int16_t subExchange,
                                             const char* code, char side, const char* price, const char* priceType,
                                             std::uint32_t quantity)
{
    records::TriggerOrderRequest request{};
    records::PutField(request.Header.BranchCode, "9A95");
    records::PutField(request.Header.AccountNo, "2222222");
    request.Header.AccountType = kind;
    records::TOrderRecord& o = request.Order;
    o.Exchange = exchange;
    o.SubExchange = subExchange;
    records::PutField(o.Symbol, code);
    o.Side = side;
    records::PutField(o.Price, price);
    records::PutField(o.PriceType, priceType);
    o.OrderQty = quantity;
    return request;
}

struct TStockCase {
    const char* name;
    char session;
    const char* price;
    const char* priceType;
    std::uint32_t shares;
    std::int16_t exchange;
    const char* shownPrice;
    const char* shownQuantity;
};

using RequestOrderStock = triggerpadtest::TriggerPadHost;

TEST_F(RequestOrderStock, SessionPriceAndLots)
{
    const TStockCase cases[] = {
        {"fixed session", 'F', " 600", "LMT", 1000, 1, "定盤價", "1"},
        {"fixed session at S0 LMT", 'F', "S0", "LMT", 1000, 1, "0", "1"},
        {"regular session in lots", 'C', " 600", "LMT", 3000, 1, "600", "3"},
        {"no session in shares", '\0', " 600", "LMT", 3000, 1, "600", "3000"},
        {"market word", 'C', "S0", "MKT", 3000, 1, "市價", "3"},
        {"price that is no number", 'C', "6x0", "LMT", 2000, 1, "", "2"},
        {"no prepared order keeps the default", 'C', " 600", "LMT", 3000, 0, "600", "1"},
    };
    for (const TStockCase& c : cases) {
        SCOPED_TRACE(c.name);
        records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
        records::TriggerOrderRequest request = StockRequest();
        request.Order = triggerpadtest::StockOrder("2330", c.shares, c.price);
        request.Order.Exchange = c.exchange;
        request.Order.ProductClass = c.session;
        request.Order.TradeType = '1';
        records::PutField(request.Order.PriceType, c.priceType);
        records::PutField(request.Order.TimeInForce, "IOC");
        WithRequestForm(symbol, request, [&](TOrderAlertForm* form) {
            AwaitRequest(
                [&] { return form->Edit002->Text() == c.shownPrice && form->Edit001->Text() == c.shownQuantity; });
            EXPECT_EQ(form->TabSheet1, form->PageControl1->ActivePage());
            EXPECT_EQ(c.shownPrice, form->Edit002->Text());
            EXPECT_EQ(c.shownQuantity, form->Edit001->Text());
            EXPECT_EQ(c.session == 'F' ? "定盤" : "普通", form->ComboBox002->Text());
            EXPECT_EQ("融資", form->ComboBox003->Text());
            EXPECT_EQ("IOC", form->ComboBox005->Text());
        });
    }
}

TEST(AlertFormPriceText, TrimsBlanks)
{
    EXPECT_EQ("600", TOrderAlertForm::RequestPriceText("  600 "));
    EXPECT_EQ("", TOrderAlertForm::RequestPriceText("   "));
}

class RequestOrderFutures : public triggerpadtest::TriggerPadHost {
protected:
    char LoginKind() const override { return 'F'; }
    void SetUp() override
    {
        TriggerPadHost::SetUp();
        // The request's contract as the order link lists it: an unlisted one is refused.
        ASSERT_NO_FATAL_FAILURE(Download(2, 2, {Contract("TXFC4", "TXF", "202403", "20240320")}));
    }
};

TEST_F(RequestOrderFutures, PriceTypesDayTradeAndContracts)
{
    struct TCase {
        const char* name;
        const char* price;
        const char* priceType;
        char dayTrade;
        const char* shownPrice;
        const char* shownPosition;
    };
    const TCase cases[] = {
        {"market", "", "MKT", ' ', "市價", "新倉"},
        {"market to limit", "", "MTL", ' ', "範圍市價", "新倉"},
        {"price that formats as --", "1x", "LMT", ' ', "", "新倉"},
        {"day trade", "17000", "LMT", 'Y', "17000", "當沖"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        records::TQuoteSymbolRecord symbol = QuoteSymbol(2, 2, "TXFC4");
        symbol.unit = 1;
        records::TriggerOrderRequest request = ContractRequest('F', 2, 2, "TXFC4", 'S', c.price, c.priceType, 3);
        records::PutField(request.Order.TimeInForce, "IOC");
        request.Order.TradeType = '0';
        request.Order.TradeTypeMark = c.dayTrade;
        WithRequestForm(symbol, request, [&](TOrderAlertForm* form) {
            AwaitRequest([&] { return form->Edit101A->Text() == "3"; });
            EXPECT_EQ(form->TabSheet2, form->PageControl1->ActivePage());
            EXPECT_EQ(c.shownPrice, form->Edit102A->Text());
            EXPECT_EQ("3", form->Edit101A->Text());
            EXPECT_EQ(c.shownPosition, form->ComboBox104A->Text());
            // The condition list shows each code with its explanation.
            EXPECT_EQ("IOC立刻成交否則取消", form->ComboBox101A->Text());
        });
    }
}

class RequestOrderOptions : public triggerpadtest::TriggerPadHost {
protected:
    char LoginKind() const override { return 'F'; }
    void SetUp() override
    {
        TriggerPadHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(Download(
            2, 3, {Option("TXO18000M4", "202401", "18000", "P"), Option("TXO18000A4", "202401", "18000", "C")}));
    }
};

TEST_F(RequestOrderOptions, TheSideButtonFollowsTheContractAndTheSide)
{
    struct TCase {
        const char* code;
        char side;
        int optionSide;
    };
    // A month letter up to 'L' is a call, above it a put; an empty side buys.
    const TCase cases[] = {
        {"TXO18000M4", 'S', 3}, {"TXO18000M4", 'B', 1}, {"TXO18000A4", '\0', 0}, {"TXO18000A4", 'S', 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.side);
        records::TQuoteSymbolRecord symbol = QuoteSymbol(2, 3, c.code);
        symbol.unit = 1;
        records::TriggerOrderRequest request = ContractRequest('F', 2, 3, c.code, c.side, "S0", "LMT", 4);
        request.Order.TradeType = '1';
        WithRequestForm(symbol, request, [&](TOrderAlertForm* form) {
            AwaitRequest([&] { return form->Edit201->Text() == "4"; });
            EXPECT_EQ(form->TabSheet3, form->PageControl1->ActivePage());
            EXPECT_EQ(c.optionSide, form->FOptionPanel->Side);
            EXPECT_EQ("0", form->Edit202->Text());
            EXPECT_EQ("4", form->Edit201->Text());
            EXPECT_EQ("平倉", form->ComboBox202->Text());
        });
    }
}

class RequestOrderForeign : public triggerpadtest::TriggerPadHost {
protected:
    char LoginKind() const override { return 'S'; }
    void SetUp() override
    {
        TriggerPadHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(Download(16, -1, {Contract("ESH4", "ES", "202403", "20240315")}));
    }

    static records::TriggerOrderRequest ForeignRequest(const char* price, const char* priceType)
    {
        return ContractRequest('S', 16, -1, "ESH4", 'S', price, priceType, 2);
    }
};

TEST_F(RequestOrderForeign, PriceWordsAndTheSide)
{
    struct TCase {
        const char* price;
        const char* priceType;
        const char* shown;
    };
    const TCase cases[] = {{"S0", "MKT", "市價"}, {"S0", "LMT", "S0"}, {"T0", "MKT", "範圍市價"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " " + c.priceType);
        plat::test::MessageBoxRecorder boxes;
        records::TQuoteSymbolRecord symbol = QuoteSymbol(16, 0, "2ESH4");
        WithRequestForm(symbol, ForeignRequest(c.price, c.priceType), [&](TOrderAlertForm* form) {
            AwaitRequest([&] { return form->Edit301->Text() == "2"; });
            EXPECT_EQ(form->TabSheet4, form->PageControl1->ActivePage());
            EXPECT_EQ(c.shown, form->Edit303->Text());
            EXPECT_EQ("2", form->Edit301->Text());
            EXPECT_TRUE(form->RadioButton10->Checked());
            // The sell button's click takes its Tag as the foreign side.
            EXPECT_EQ(1, form->FForeignFuturesTab->Side);
        });
        // This server lists no foreign exchange categories, so the foreign panel has no product
        // for the contract: the symbol's application says so once, and the order still stands.
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("無此交易商品！", boxes.Last().text);
    }
}

TEST_F(RequestOrderForeign, APriceThatIsNoNumberNorCodeClosesTheForm)
{
    plat::test::MessageBoxRecorder boxes;
    records::TQuoteSymbolRecord symbol = QuoteSymbol(16, 0, "2ESH4");
    records::TriggerOrderRequest request = ForeignRequest("T0", "LMT");
    // The form closes by itself before it is seen; nothing is left to act on.
    EXPECT_TRUE(Prepare(&symbol, request));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Log.calls == 1; }));
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
    // The first box is the panel's missing product (this server lists no foreign categories).
    ASSERT_EQ(2, boxes.Count());
    EXPECT_EQ("帶入價格格式錯誤！", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 國外警示下單初始失敗", boxes.Last().caption);
}

} // namespace

} // namespace requestorder_test
