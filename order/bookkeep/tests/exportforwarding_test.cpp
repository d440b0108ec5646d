// Every receiver operation that bears an entry point's name takes that entry point's arguments.
// The library frame forwards an entry point to the operation of the same name only when the
// call compiles, and answers the empty value otherwise: an operation whose parameters drift from
// the export list would leave its entry point silently empty. This file fails to compile then.
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"

#include <string>
#include <type_traits>

namespace exportforwarding_test {

namespace {

#define VN_CHECK_FORWARD(ret, name, params, args)                                                                      \
    template <typename R>                                                                                              \
    constexpr bool Has_##name = requires                                                                               \
    {                                                                                                                  \
        &R::name;                                                                                                      \
    };                                                                                                                 \
    [[maybe_unused]] void Check_##name params                                                                          \
    {                                                                                                                  \
        auto forward = [&](auto* receiver) -> decltype(receiver->name args) { return receiver->name args; };           \
        static_assert(!Has_##name<TOrderMsgReceiver> || std::is_invocable_v<decltype(forward), TOrderMsgReceiver*>,    \
                      "the receiver's " #name " does not take the arguments of its entry point");                      \
    }
#define VN_LIST "common/bindings/bookkeep_exports.def"
#define VN_EACH VN_CHECK_FORWARD
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_CHECK_FORWARD

// The price operations are among those that forward (a spelling slip in a name would otherwise
// pass the check above unnoticed).
static_assert(Has_FormatPriceStringFA<TOrderMsgReceiver> && Has_FormatPriceStringFB<TOrderMsgReceiver> &&
              Has_FormatPriceStringFC<TOrderMsgReceiver> && Has_FormatPriceStringTEx<TOrderMsgReceiver>);
static_assert(Has_FormatOrdPrice<TOrderMsgReceiver> && Has_FormatOrdLimitPrice<TOrderMsgReceiver> &&
              Has_FormatQuotePrice<TOrderMsgReceiver> && Has_FormatQuotePriceEx<TOrderMsgReceiver> &&
              Has_TrimMaPrice<TOrderMsgReceiver> && Has_FormatFloat<TOrderMsgReceiver> &&
              Has_BindNatureNumber<TOrderMsgReceiver> && Has_CheckOrdWarn<TOrderMsgReceiver> &&
              Has_InsideUpDownRange<TOrderMsgReceiver> && Has_AssignCeilFloor<TOrderMsgReceiver> &&
              Has_ShiftPointRecoveryA<TOrderMsgReceiver> && Has_ShiftPointRecoveryB<TOrderMsgReceiver> &&
              Has_FormatOrdPriceExA<TOrderMsgReceiver> && Has_FormatOrdPriceExB<TOrderMsgReceiver>);

} // namespace

} // namespace exportforwarding_test
