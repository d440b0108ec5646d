// PriceLink's edge: how the library makes its one kernel. The exported entry points
// (quoteapi.cpp) make it on their first call and destroy it when the library is unloaded;
// loading the library does no work.
#include "platform/core/folders.h"
#include "quote/quoteapi.h"
#include "quote/quotekernel.h"

std::unique_ptr<TQuoteKernel> MakeQuoteApiKernel()
{
    return std::make_unique<TQuoteKernel>(0, plat::AppRoot());
}
