// PriceLink's edge: the library's one kernel, made when the library is loaded and destroyed
// when it is unloaded. The exported entry points (quoteapi.cpp) forward to it.
#include "platform/core/folders.h"
#include "quote/quoteapi.h"
#include "quote/quotekernel.h"

namespace {

__attribute__((constructor)) void LibraryAttach()
{
    if (QuoteApiKernel())
        return;
    try {
        SetQuoteApiKernel(new TQuoteKernel(0, plat::AppRoot()));
    } catch (...) {
        SetQuoteApiKernel(nullptr);
    }
}

__attribute__((destructor)) void LibraryDetach()
{
    TQuoteKernel* k = QuoteApiKernel();
    SetQuoteApiKernel(nullptr);
    try {
        delete k;
    } catch (...) {
    }
}

} // namespace
