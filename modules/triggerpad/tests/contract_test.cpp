// The alert-order contract against the real libraries: TriggerPad's exports, the requests
// PreOrderExecute refuses and the boxes it shows, and the form's road from the request to the
// callback: modal, filled by message 1041, closed by CloseTriggerListForm with result 2.
#include "modules/triggerpad/tests/triggerpadhost.h"

#include "components/controls/pages.h"
#include "platform/ui/panel.h"
#include "testsupport/elfsymbols.h"
#include "common/bindings/bindingmacros.h"

#include <set>

namespace contract_test {

namespace {

using triggerpadtest::QuoteSymbol;
using AlertContract = triggerpadtest::TriggerPadHost;

// The contract's entry points as its export list names them, and the form pointer.
std::set<std::string> ContractExports()
{
    std::set<std::string> names = {"_OrderAlertForm"};
#define VN_NAME(ret, name, params, args) names.insert(#name);
#define VN_LIST "common/bindings/triggerorder_exports.def"
#define VN_EACH VN_NAME
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_NAME
    return names;
}

TEST_F(AlertContract, ExportsExactlyTheContract)
{
    const std::set<std::string> names = plat::test::DefinedDynamicSymbols(Root.Path() + "CommonLib/TriggerPad.so");
    const std::set<std::string> listed = ContractExports();
    EXPECT_EQ(
        (std::set<std::string>{"CloseTriggerListForm", "PreOrderExecute", "TriggerListExecute", "_OrderAlertForm"}),
        listed);
    EXPECT_EQ(listed, names);
    EXPECT_EQ(nullptr, *FormPointer);
    // No form open: nothing to close, and the call reports success.
    EXPECT_TRUE(CloseTriggerListForm());
}

// Each request PreOrderExecute refuses: what it shows, and that it answers false with the
// caller's record untouched.
TEST_F(AlertContract, RefusedRequests)
{
    plat::test::MessageBoxRecorder boxes;
    struct TCase {
        const char* name;
        records::TQuoteSymbolRecord symbol;
        std::int16_t exchange;
        const char* code;
        const char* text; // nullptr: no box
        const char* caption;
    };
    const TCase cases[] = {
        {"unknown symbol", QuoteSymbol(1, 0, "9999"), 1, "9999", "無交易商品！", "下單訊息(M) - 加入商品失敗"},
        {"type 243", QuoteSymbol(1, 0, "2330", 243), 1, "2330", nullptr, nullptr},
        {"type 244", QuoteSymbol(1, 0, "2317", 244), 1, "2317", nullptr, nullptr},
        {"no futures account", QuoteSymbol(2, 0, "TXFC4"), 2, "TXFC4", "無期權交易帳號",
         "下單訊息(M) - 警示下單設定錯誤"},
        // An index: the order data store's own check says so; TriggerPad adds no box of its own.
        {"index", QuoteSymbol(1, 0, "2330", 801), 1, "2330", "此商品為指數，無法下單。", "下單訊息(M) - 商品錯誤"},
        {"no foreign futures account", QuoteSymbol(16, 0, "2ESH4"), 16, "ESH4", "無國外期貨交易帳號",
         "下單訊息(M) - 警示下單設定錯誤"},
    };
    // The foreign contract is one the order link lists; the stock login has no foreign account.
    ASSERT_NO_FATAL_FAILURE(Download(16, -1, {Contract("ESH4", "ES", "202403", "20240315")}));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        records::TQuoteSymbolRecord symbol = c.symbol;
        records::TriggerOrderRequest request = StockRequest(c.code);
        request.Order.Exchange = c.exchange;
        const records::TriggerOrderRequest before = request;
        EXPECT_FALSE(Prepare(&symbol, request));
        EXPECT_EQ(0, std::memcmp(&before.Order, &request.Order, sizeof request.Order));
        if (c.text) {
            ASSERT_EQ(1, boxes.Count());
            EXPECT_EQ(c.text, boxes.Last().text);
            EXPECT_EQ(c.caption, boxes.Last().caption);
        } else {
            EXPECT_EQ(0, boxes.Count());
        }
        EXPECT_EQ(0, Log.calls);
        EXPECT_EQ(nullptr, *FormPointer);
    }

    // A code that fills the whole 20-byte key (no room for its end) finds no symbol rather than
    // a cut one, on its own exchange and as "2" + a 19-byte code on exchange 16.
    for (const std::int16_t exchange : {std::int16_t{1}, std::int16_t{16}}) {
        SCOPED_TRACE(exchange);
        boxes.Clear();
        records::TQuoteSymbolRecord full = QuoteSymbol(static_cast<std::uint16_t>(exchange), 0, "");
        std::memset(full.Key.sno, '2', sizeof full.Key.sno);
        records::TriggerOrderRequest request = StockRequest("2330");
        request.Order.Exchange = exchange;
        std::memset(request.Order.Symbol, '2', 19);
        EXPECT_FALSE(Prepare(&full, request));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("無交易商品！", boxes.Last().text);
        EXPECT_EQ(0, Log.calls);
        EXPECT_EQ(nullptr, *FormPointer);
    }

    // A null symbol record: false at once, nothing shown.
    boxes.Clear();
    records::TriggerOrderRequest request = StockRequest();
    EXPECT_FALSE(Prepare(nullptr, request));
    EXPECT_EQ(0, boxes.Count());

    // While another module's order error box is up, a second error shows nothing.
    ASSERT_NO_FATAL_FAILURE(SetErrorShowing(true));
    records::TQuoteSymbolRecord unknown = QuoteSymbol(1, 0, "9999");
    request = StockRequest("9999");
    EXPECT_FALSE(Prepare(&unknown, request));
    EXPECT_EQ(0, boxes.Count());
    ASSERT_NO_FATAL_FAILURE(SetErrorShowing(false));
}

// The form opens modally for the request, takes its symbol by 1041 (the futures tab for a
// futures symbol) and a close gives the callback result 2 with the caller's record unchanged.
TEST_F(AlertContract, CloseGivesTheCallbackACancel)
{
    records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request = StockRequest();
    const records::TriggerOrderRequest before = request;
    EXPECT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
        EXPECT_TRUE(form->Modal());
        EXPECT_EQ(form, *FormPointer);
        EXPECT_EQ("設定警示下單", form->Caption());
        EXPECT_EQ(0, form->PageControl1->ActivePageIndex());
        EXPECT_TRUE(form->PanelStock->Visible());
        // A second request while the form is up is refused and leaves the open one alone.
        records::TriggerOrderRequest other = StockRequest("2317");
        EXPECT_FALSE(PreOrderExecute(nullptr, &symbol, &other, 5));
        EXPECT_EQ(77, form->OwnerValue);
        EXPECT_EQ("2330", records::FieldString(form->Order.Symbol));
        // A close from inside the callback is ignored: the callback runs once.
        Log.during = [this] { EXPECT_TRUE(CloseTriggerListForm()); };
        EXPECT_TRUE(CloseTriggerListForm());
    }));
    EXPECT_TRUE(Acted);
    EXPECT_EQ(1, Log.calls);
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
    EXPECT_EQ(77, Log.ownerValue);
    EXPECT_EQ(nullptr, Log.ownerForm);
    EXPECT_EQ(0, std::memcmp(&before.Order, &Log.order, sizeof Log.order));
    EXPECT_EQ(0, std::memcmp(&before.Header, &Log.header, sizeof Log.header));
    EXPECT_EQ(0, std::memcmp(&before.Header, &request.Header, sizeof request.Header));
    EXPECT_EQ(0, std::memcmp(&before.Order, &request.Order, sizeof request.Order));
    EXPECT_EQ(nullptr, *FormPointer);
}

// Two requests in a row build two forms; none is current between them.
TEST_F(AlertContract, EachRequestBuildsAFreshForm)
{
    records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
    QPointer<TOrderAlertForm> first;
    records::TriggerOrderRequest request = StockRequest();
    EXPECT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
        first = form;
        EXPECT_TRUE(CloseTriggerListForm());
    }));
    EXPECT_EQ(nullptr, *FormPointer);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return first.isNull(); }));

    records::TQuoteSymbolRecord second = QuoteSymbol(1, 0, "2317");
    request = StockRequest("2317");
    EXPECT_TRUE(Prepare(&second, request, [&](TOrderAlertForm* form) {
        EXPECT_EQ("2317", records::FieldString(form->Order.Symbol));
        form->Close();
    }));
    EXPECT_EQ(2, Log.calls);
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
    EXPECT_EQ("2317", records::FieldString(Log.order.Symbol));
}

// The symbol the quote store does not hold: the caller's record stands in and the form opens.
class AlertContractFutures : public triggerpadtest::TriggerPadHost {
protected:
    char LoginKind() const override { return 'F'; }
};

TEST_F(AlertContractFutures, FuturesSymbolOpensTheFuturesTab)
{
    plat::test::MessageBoxRecorder boxes;
    records::TQuoteSymbolRecord symbol = QuoteSymbol(2, 0, "TXFC4");
    records::TriggerOrderRequest request = StockRequest("TXFC4");
    request.Order.Exchange = 2;
    request.Header.AccountType = 'F';
    EXPECT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
        ASSERT_TRUE(plat::test::PumpUntil([&] { return form->PageControl1->ActivePageIndex() == 2; }));
        EXPECT_TRUE(form->PanelFutureA->Visible());
        EXPECT_FALSE(form->PanelStock->Visible());
        form->Close();
    }));
    EXPECT_EQ(1, Log.calls);

    // A stock order on a futures-only log-in has no account.
    records::TQuoteSymbolRecord stock = QuoteSymbol(1, 0, "2330");
    request = StockRequest();
    EXPECT_FALSE(Prepare(&stock, request));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("無證券交易帳號", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 警示下單設定錯誤", boxes.Last().caption);
}

} // namespace

} // namespace contract_test
