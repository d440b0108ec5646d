// The link's side of its windows: finding and loading BrokerLinkWindows.so, and the message box
// of the link through it.
#include "order/brokerlink/brokerlinkwindows.h"

#include "platform/core/tablelibrary.h"

#include <type_traits>

namespace orderwindows {

namespace {

plat::TTableLibrary<TBrokerWindowTable>& Library()
{
    // Its destructor is trivial: nothing is undone while the library unloads or the process ends.
    static_assert(std::is_trivially_destructible_v<plat::TTableLibrary<TBrokerWindowTable>>);
    static plat::TTableLibrary<TBrokerWindowTable> library("BrokerLink", reinterpret_cast<const void*>(&Windows),
                                                           BrokerWindowLibraryName, BrokerWindowEntryName,
                                                           BrokerWindowTableVersion);
    return library;
}

} // namespace

std::string WindowLibraryFile()
{
    return Library().File();
}

void InstallWindows(const TBrokerWindowTable* table)
{
    Library().Install(table);
}

const TBrokerWindowTable* LoadedWindows()
{
    return Library().Loaded();
}

const TBrokerWindowTable* Windows(const char* asking)
{
    return Library().Get(asking);
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags)
{
    const std::string asking = std::string("the message box \"") + (caption ? caption : "") + "\"";
    const TBrokerWindowTable* windows = Windows(asking.c_str());
    return windows ? windows->MessageBox(owner, text, caption, flags) : 0;
}

} // namespace orderwindows
