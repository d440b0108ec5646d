// Stand-in for BrokerLink in the host tests: the entry points the host calls, and controls.
#include "platform/core/wintypes.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

using TStateCallback = void (*)(std::int32_t state, const char* text);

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

STUB_EXPORT void SetParentHandle(HWND)
{
    Count("SetParentHandle");
}
STUB_EXPORT void SetStateEvent(TStateCallback callback)
{
    Count("SetStateEvent");
    g_state = callback;
}
STUB_EXPORT void Execute()
{
    Count("Execute");
}
STUB_EXPORT void Terminate()
{
    Count("Terminate");
}
STUB_EXPORT bool UsedLogView()
{
    Count("UsedLogView");
    return g_logView;
}
STUB_EXPORT void SetLogView(bool show)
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
