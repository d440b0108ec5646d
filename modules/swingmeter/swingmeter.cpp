// SwingMeter's library frame: RequestSV, the quote board's volatility request, for callers that
// want a symbol's historical volatility without the board. The bindings of DeskApi and PriceLink
// and the estimator cache are made at the first call and go, cache first, when the library is
// unloaded.
#include "modules/tickerwall/shared/histvola.h"

#include "common/base/librarykernel.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace {

struct TSwingMeterLibrary {
    TSwingMeterLibrary()
    {
        platform = std::make_unique<TVantoroPlatform>();
        quote = std::make_unique<TQuoteInterface>(PlatformFolder(12));
        cache = std::make_unique<TSVCache>();
    }
    ~TSwingMeterLibrary()
    {
        cache.reset();
        quote.reset();
        platform.reset();
    }
    TSwingMeterLibrary(const TSwingMeterLibrary&) = delete;
    TSwingMeterLibrary& operator=(const TSwingMeterLibrary&) = delete;

    std::unique_ptr<TVantoroPlatform> platform;
    std::unique_ptr<TQuoteInterface> quote;
    std::unique_ptr<TSVCache> cache;
};

TLibraryKernel<TSwingMeterLibrary> g_library{[] { return std::make_unique<TSwingMeterLibrary>(); }};

} // namespace

VN_MODULE_API long double RequestSV(records::TQuoteSymbolRecord* record, std::int32_t count, std::int32_t tradeDays)
{
    TSwingMeterLibrary* library = g_library.Get();
    return library ? library->cache->Request(record, count, tradeDays) : 0.0L;
}

static_assert(std::is_same_v<decltype(&::RequestSV), ::TRequestSVProc>, "one type for every RequestSV");
