// Stand-in for BrokerLink in the host tests: the entry points the host calls, and controls. The
// entry points' prototypes come from BrokerLink's export list; only the ones defined here are
// exported.
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#define VN_LIST "common/bindings/brokerlink_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

// The controls of the tests, beside the export list.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::mutex g_lock;
std::map<std::string, int> g_calls;
TStateCallback g_state = nullptr;
bool g_logView = false;

void Count(const char* name)
{
    std::lock_guard<std::mutex> lock(g_lock);
    ++g_calls[name];
}
} // namespace

void SetParentHandle(HWND)
{
    Count("SetParentHandle");
}
void SetStateEvent(TStateCallback callback)
{
    Count("SetStateEvent");
    g_state = callback;
}
void Execute()
{
    Count("Execute");
}
void Terminate()
{
    Count("Terminate");
}
bool UsedLogView()
{
    Count("UsedLogView");
    return g_logView;
}
void SetLogView(bool show)
{
    Count("SetLogView");
    g_logView = show;
}

STUB_EXPORT void StubOrderReset()
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_calls.clear();
    g_logView = false;
}
STUB_EXPORT int StubOrderCalls(const char* name)
{
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_calls.find(name);
    return it == g_calls.end() ? 0 : it->second;
}
STUB_EXPORT bool StubOrderLogView()
{
    return g_logView;
}
STUB_EXPORT void StubOrderFireState(int state, const char* text)
{
    const std::string copy = text ? text : "";
    std::thread worker([state, copy] {
        if (g_state)
            g_state(state, copy.c_str());
    });
    worker.join();
}
