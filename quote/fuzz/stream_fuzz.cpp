// Fuzz target: an arbitrary byte stream, cut into reads by its own first byte, goes through the
// frame assembler into the quote store's format handlers (real-time and odd-lot quotes under
// both tag schemes); the same bytes also go straight to the packed-field decoder.
#include "quote/decodequote.h"
#include "quote/frameassembler.h"
#include "quote/quotemanager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

TQuoteManager& Store()
{
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quote-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : std::string("/tmp"));
    }();
    static TQuoteManager store(0, root);
    return store;
}

int StoreHandler(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    auto* store = static_cast<TQuoteManager*>(context);
    if (body[0] == 1 || (body[0] == 19 && n >= 1 && body[1] == 1))
        return store->RealTimeQuote(exchange, code, body, n);
    if (body[0] == 19 && n >= 1 && body[1] == 6)
        return store->OddLotQuote(exchange, code, body, n);
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TQuoteManager& store = Store();
    TFrameRouter router;
    router.Handlers[1] = {&StoreHandler, &store};
    router.Handlers[19] = {&StoreHandler, &store};
    TFrameAssembler assembler{};
    const std::size_t step = size ? 1 + data[0] % 64 : 1;
    for (std::size_t at = 0; at < size; at += step) {
        const std::size_t n = size - at < step ? size - at : step;
        FeedBlock(assembler, data + at, static_cast<std::uint32_t>(n), router);
    }
    // The decoder on its own, both schemes, as a handler would drive it.
    for (int scheme = 0; scheme < 2; ++scheme) {
        TDecodeQuote decoder;
        decoder.SetScheme(scheme);
        decoder.SetDecimals(size ? data[size - 1] : 0);
        std::int32_t position = 0;
        const auto length = static_cast<std::int32_t>(size);
        while (position < length)
            decoder.Next(data, position, length);
    }
    return 0;
}
