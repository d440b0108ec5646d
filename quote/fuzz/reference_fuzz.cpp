// Fuzz target: the quote store's text handlers (format 9's reference subtypes, formats 10, 11,
// 16, 18 and 19/13) on arbitrary bodies. The first byte picks the handler; the rest is the body
// after the format byte (subtype, then text).
#include "quote/quotemanager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TQuoteManager& Store()
{
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quote-reference-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : std::string("/tmp"));
    }();
    static TQuoteManager store(0, root + "/");
    return store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const std::uint8_t kFormats[] = {9, 10, 11, 16, 18, 19};
    const std::uint8_t format = kFormats[data[0] % sizeof kFormats];
    std::basic_string<std::uint8_t> body(1, format);
    body.append(data + 1, size - 1);
    const std::uint8_t* b = body.data();
    const auto n = static_cast<std::uint32_t>(body.size() - 1);
    const std::uint16_t exchange = static_cast<std::uint16_t>(data[1] % 32);
    TQuoteManager& store = Store();
    switch (format) {
    case 9:
        store.ReferenceFormat(exchange, "2330", b, n);
        break;
    case 10:
        store.NewTradingDay(exchange, "0", b, n);
        break;
    case 11:
        store.ExchangeClassInfo(exchange, "0", b, n);
        break;
    case 16:
        store.ServerClock(exchange, "0", b, n);
        break;
    case 18:
        store.ExchangeClassKeyed(exchange, "0", b, n);
        break;
    default:
        store.TradingStatus(exchange, "0", b, n);
        break;
    }
    return 0;
}
