// A menu library for the launch-runner tests: records what Initialize and Execute get; Execute
// makes its window through a factory the test sets (this library does not link the form layer).
#include <string>

#define SVC_EXPORT extern "C" __attribute__((visibility("default")))

class TApplication;
class TComponent;
class TForm;

namespace {
int g_initialized = 0;
int g_executed = 0;
std::string g_data;
std::string g_launch;
void* g_item = nullptr;
TForm* (*g_factory)(TComponent* owner) = nullptr;
} // namespace

SVC_EXPORT void Initialize(TApplication*)
{
    ++g_initialized;
}

SVC_EXPORT TForm* Execute(TComponent* owner, void* item, const char* data, const char* launch)
{
    ++g_executed;
    g_item = item;
    g_data = data ? data : "";
    g_launch = launch ? launch : "";
    return g_factory ? g_factory(owner) : nullptr;
}

SVC_EXPORT void SvcSetFactory(TForm* (*factory)(TComponent*))
{
    g_factory = factory;
}

SVC_EXPORT void SvcMenuSeen(int* initialized, int* executed, const char** data, const char** launch, void** item)
{
    *initialized = g_initialized;
    *executed = g_executed;
    *data = g_data.c_str();
    *launch = g_launch.c_str();
    *item = g_item;
}
