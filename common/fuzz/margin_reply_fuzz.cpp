// Arbitrary bytes as a margin gateway's reply to each kind of request: the parser must stay
// inside its input and take results only under a header that repeats the request.
#include "common/net/marginquery.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

TMarginGateway NoGateway()
{
    TMarginGateway gateway;
    gateway.url = "http://127.0.0.1/KVTAPGW/index.phtml";
    return gateway;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // Without a component nothing is sent; the request values stay for the reply to match.
    TMarginQuery query(nullptr, NoGateway());
    switch (size ? data[0] % 3 : 0) {
    case 0:
        query.QueryFutures("TXF", "2");
        break;
    case 1:
        query.QueryOption("TXO", "1", "50", TOptionLeg{"B", "C", "17000", "202406"});
        break;
    default:
        query.QueryOptionCombo(3, "TXO", "1", "50", TOptionLeg{"B", "C", "17000", "202406"},
                               TOptionLeg{"S", "P", "16800", "202406"});
        break;
    }
    const bool ok = query.ParseReply(body);
    // Results come only with an accepted reply; a refused one leaves them as the request left them.
    if (!ok &&
        !(query.Cogtamt().empty() && query.Cmgtamt().empty() && query.OptPremium().empty() && query.Curr().empty()))
        std::abort();
    return 0;
}
