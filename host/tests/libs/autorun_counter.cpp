// An auto-run library for the host tests: counts Initialize, every Execute by its data text and
// launch text, and Terminate.
#include <cstring>
#include <map>
#include <string>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

class TApplication;
class TComponent;
class TForm;

namespace {
std::map<std::string, int> g_execute;
std::string g_lastLaunch;
std::string g_lastData;
int g_initialize = 0;
int g_terminate = 0;
char g_form = 0; // stands for the form; the host never looks inside it
} // namespace

STUB_EXPORT void Initialize(TApplication*)
{
    ++g_initialize;
}
STUB_EXPORT TForm* Execute(TComponent*, void*, const char* data, const char* launch)
{
    g_lastData = data ? data : "(null)";
    g_lastLaunch = launch ? launch : "(null)";
    ++g_execute[g_lastData];
    return reinterpret_cast<TForm*>(&g_form);
}
STUB_EXPORT void Terminate(TForm*)
{
    ++g_terminate;
}

STUB_EXPORT int CounterExecutes(const char* data)
{
    auto it = g_execute.find(data ? data : "");
    return it == g_execute.end() ? 0 : it->second;
}
STUB_EXPORT int CounterInitializes()
{
    return g_initialize;
}
STUB_EXPORT int CounterTerminates()
{
    return g_terminate;
}
STUB_EXPORT const char* CounterLastLaunch()
{
    return g_lastLaunch.c_str();
}
STUB_EXPORT const char* CounterLastData()
{
    return g_lastData.c_str();
}
STUB_EXPORT void CounterReset()
{
    g_execute.clear();
    g_initialize = 0;
    g_terminate = 0;
    g_lastLaunch.clear();
    g_lastData.clear();
}
