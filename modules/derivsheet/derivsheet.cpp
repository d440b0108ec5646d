// DerivSheet's exports: the warrant search window through the module frame (the pop-ups' exported
// pointers live with the window, derivsheetform_pickers.cpp), and RequestSV, the quote board's historical-volatility request, which this library
// answers as the board does.
#include "modules/derivsheet/derivsheetform.h"
#include "modules/derivsheet/form1.h"
#include "modules/derivsheet/showbrokerform.h"
#include "modules/derivsheet/showsymbolform.h"
#include "modules/tickerwall/shared/histvola.h"

#include "common/forms/moduleframeexports.h"

#include <memory>

VN_MODULE_FRAME(TDerivSheetForm, _DerivSheetForm);

namespace {

// The estimators live from the first request until the module detaches; the module frame's
// bindings outlive them.
std::unique_ptr<TSVCache>& SVCache()
{
    static std::unique_ptr<TSVCache> cache;
    return cache;
}

} // namespace

VN_MODULE_API double RequestSV(records::TQuoteSymbolRecord* record, std::int32_t count, std::int32_t tradeDays)
{
    moduleframe::Attach();
    std::unique_ptr<TSVCache>& cache = SVCache();
    if (!cache)
        cache = std::make_unique<TSVCache>();
    return cache->Request(record, count, tradeDays);
}
