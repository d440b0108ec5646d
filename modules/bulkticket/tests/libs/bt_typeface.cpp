// A font set-up library for the batch window's tests, installed as CustomLib/TypeFace.so: its
// dialog answers at once by calling the callback with the request it was given, and it counts
// the calls the window makes.
#include <cstdint>

namespace {
int exeModalCalls = 0;
int freeFormCalls = 0;
} // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t ExeModal(void* request, void* callback)
{
    ++exeModalCalls;
    if (callback)
        reinterpret_cast<void (*)(void*)>(callback)(request);
    return 1;
}

__attribute__((visibility("default"))) void FreeForm(void*)
{
    ++freeFormCalls;
}

__attribute__((visibility("default"))) int ExeModalCalls()
{
    return exeModalCalls;
}

__attribute__((visibility("default"))) int FreeFormCalls()
{
    return freeFormCalls;
}
}
