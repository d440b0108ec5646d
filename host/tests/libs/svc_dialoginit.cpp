// A dialog library with Initialize, for the dialog-list tests; counts its initialisations.
#define SVC_EXPORT extern "C" __attribute__((visibility("default")))

class TApplication;

namespace {
int g_initialized = 0;
}

SVC_EXPORT void Initialize(TApplication*)
{
    ++g_initialized;
}

SVC_EXPORT void CodeFinder(unsigned long, void*) { }

SVC_EXPORT int SvcDialogInitialized()
{
    return g_initialized;
}
