// A module library that exports only Initialize and Execute (catalogue tests).
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

class TApplication;
class TComponent;
class TForm;

namespace {
int g_initialized = 0;
int g_executed = 0;
} // namespace

STUB_EXPORT void Initialize(TApplication*)
{
    ++g_initialized;
}
STUB_EXPORT TForm* Execute(TComponent*, void*, const char*, const char*)
{
    ++g_executed;
    return nullptr;
}
// Not plug-in entry points: what the tests read back.
STUB_EXPORT int ModuleInitializeCount()
{
    return g_initialized;
}
STUB_EXPORT int ModuleExecuteCount()
{
    return g_executed;
}
