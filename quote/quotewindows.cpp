// The link's side of its windows: PriceLinkWindows.so, found beside the link and loaded on the
// first window asked for.
#include "quote/quotewindows.h"

#include "platform/core/tablelibrary.h"

#include <type_traits>

namespace quotewindows {

namespace {

plat::TTableLibrary<TQuoteWindowTable>& Library()
{
    // Its destructor is trivial: nothing is undone while the library unloads or the process ends.
    static_assert(std::is_trivially_destructible_v<plat::TTableLibrary<TQuoteWindowTable>>);
    static plat::TTableLibrary<TQuoteWindowTable> library("PriceLink", reinterpret_cast<const void*>(&Windows),
                                                          QuoteWindowLibraryName, QuoteWindowEntryName,
                                                          QuoteWindowTableVersion);
    return library;
}

} // namespace

std::string WindowLibraryFile()
{
    return Library().File();
}

void InstallWindows(const TQuoteWindowTable* table)
{
    Library().Install(table);
}

const TQuoteWindowTable* Windows(const char* asking)
{
    return Library().Get(asking);
}

} // namespace quotewindows
