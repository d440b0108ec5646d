// Arbitrary text as a page's navigation: the app-command parser and the selection-link rule must
// never read outside the text, and a fetch address they hand out is always an http(s) address of
// the configured selection host.
#include "modules/tickerwall/appcommand.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    appcmd::TParams params;
    const bool command = appcmd::Parse(url, params);
    if (!command && !params.empty())
        std::abort();
    for (const auto& [name, value] : params)
        if (name.size() + value.size() > url.size())
            std::abort();
    (void)appcmd::Value(params, "run");
    const std::string fetch = appcmd::SelectionFetchUrl(url, "https://vmq.drovak.com.tw/VMQ_selection/A00002.phtml");
    if (!fetch.empty() && appcmd::OriginOf(fetch) != "https://vmq.drovak.com.tw:443")
        std::abort();
    return 0;
}
