// TriggerPad in a root without the quote and order links: every call that needs an entry point
// of theirs is refused, shows nothing and leaves the caller's records as they were.
#include "modules/triggerpad/tests/triggerpadhost.h"

namespace unbound_test {

namespace {

using triggerpadtest::QuoteSymbol;

// Loads TriggerPad with the two link libraries left out, so its bindings to them stay null. It
// does not log in and pushes no symbols, because both entry points under test return before they
// would read any.
class TriggerPadWithoutLinks : public plat::test::OrderRootFixture, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        WriteOrderSettings(Root);
        // BrokerLink.so and PriceLink.so are absent on purpose: adding either would bind some of
        // the pointers whose null state the case depends on.
        ASSERT_NO_FATAL_FAILURE(
            OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so",
                          "CommonLib/TongueBox.so", "CommonLib/TriggerPad.so", "Language"}));
        Lib = LoadLibrary((Root.Path() + "CommonLib/TriggerPad.so").c_str());
        ASSERT_NE(0u, Lib);
        PreOrderExecute = reinterpret_cast<decltype(PreOrderExecute)>(GetProcAddress(Lib, "PreOrderExecute"));
        TriggerListExecute = reinterpret_cast<decltype(TriggerListExecute)>(GetProcAddress(Lib, "TriggerListExecute"));
        FormPointer = reinterpret_cast<TOrderAlertForm**>(GetProcAddress(Lib, "_OrderAlertForm"));
        ASSERT_TRUE(PreOrderExecute && TriggerListExecute && FormPointer);
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, when Lib may still be 0. The library
        // is unloaded before the desk host it was loaded under closes.
        if (Lib)
            FreeLibrary(Lib);
        CloseDeskHost();
    }

    HMODULE Lib = 0;
    bool (*PreOrderExecute)(TComponent*, records::TQuoteSymbolRecord*, records::TriggerOrderRequest*,
                            std::intptr_t) = nullptr;
    bool (*TriggerListExecute)(records::AccountHeader*, records::TOrderRecord*) = nullptr;
    TOrderAlertForm** FormPointer = nullptr;
};

TEST_F(TriggerPadWithoutLinks, EveryCallIsRefused)
{
    plat::test::MessageBoxRecorder boxes;
    plat::test::DebugCapture log;
    int calls = 0;
    records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request{};
    records::PutField(request.Header.BranchCode, "9A95");
    records::PutField(request.Header.AccountNo, "2222222");
    request.Header.AccountType = 'T';
    request.Order = triggerpadtest::StockOrder("2330", 1000, " 600");
    // Callback is a plain function pointer, so the lambda can't capture calls; it reaches the
    // count through this static instead.
    static int* counter = nullptr;
    counter = &calls;
    request.Callback = [](records::AccountHeader*, records::TOrderRecord*, std::int32_t*, TForm*, std::intptr_t) {
        ++*counter;
    };
    const records::TriggerOrderRequest before = request;
    EXPECT_FALSE(PreOrderExecute(nullptr, &symbol, &request, 77));
    EXPECT_EQ(0, std::memcmp(&before.Order, &request.Order, sizeof request.Order));
    EXPECT_EQ(nullptr, *FormPointer);
    // PreOrderExecute returns false for several reasons, such as a null argument or a form already
    // open. The log line proves that the binding check refused this call.
    EXPECT_TRUE(log.Contains("<PreOrderExecute><quote or order link not bound>"));

    records::AccountHeader header = request.Header;
    records::TOrderRecord order = request.Order;
    EXPECT_FALSE(TriggerListExecute(&header, &order));
    EXPECT_EQ(0, std::memcmp(&before.Order, &order, sizeof order));
    // The off-line refusal, which comes next, logs nothing, so this text tells the two apart. The
    // return also comes before the order is queued, leaving nothing to report at unload.
    EXPECT_TRUE(log.Contains("<TriggerListExecute><order link not bound>"));

    EXPECT_EQ(0, calls);
    EXPECT_EQ(0, boxes.Count());
}

} // namespace

} // namespace unbound_test
