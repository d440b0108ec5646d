// Our stand-in for the hot-key trading library ChordDeal, in ChildForms: the quote board binds its
// Execute and the order settings dialog's Apply calls its SetupParam with the dialog. Neither does
// anything but note the call; ChordDealCallLog lists the calls so far, one a line, for the tests.
#include <cstdint>
#include <string>

#define CHORDDEAL_API extern "C" __attribute__((visibility("default")))

namespace {

std::string g_log;

} // namespace

CHORDDEAL_API std::int32_t Execute(void* form, std::intptr_t, std::intptr_t)
{
    g_log += std::string("Execute ") + (form ? "form" : "none") + "\n";
    return 0;
}

CHORDDEAL_API void SetupParam(void* form)
{
    g_log += std::string("SetupParam ") + (form ? "form" : "none") + "\n";
}

CHORDDEAL_API const char* ChordDealCallLog()
{
    return g_log.c_str();
}
