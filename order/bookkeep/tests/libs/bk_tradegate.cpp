// A stand-in for the order log-in module: records every Execute the host hands it.
#include <string>
#include <vector>

#define BK_EXPORT extern "C" __attribute__((visibility("default")))

class TComponent;
class TForm;

namespace {
std::vector<std::string> g_calls;
} // namespace

BK_EXPORT TForm* Execute(TComponent*, void*, const char* data, const char* launch)
{
    g_calls.push_back(std::string(launch ? launch : "") + "|" + (data ? data : ""));
    return nullptr;
}

// The calls so far, one "launch|data" text each; index past the end gives null.
BK_EXPORT const char* BkTradeGateCall(int index)
{
    return index >= 0 && index < static_cast<int>(g_calls.size()) ? g_calls[static_cast<std::size_t>(index)].c_str()
                                                                  : nullptr;
}
