// A dialog library for the dialog-list tests: the symbol query and symbol board without an
// Initialize; they record what they are called with.
#include <cstdint>
#include <cstring>

#define SVC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::uintptr_t g_control = 0;
unsigned char g_key[16] = {};
const void* g_keyAddress = nullptr;
std::uintptr_t g_first = 0;
std::intptr_t g_second = 0;
} // namespace

SVC_EXPORT void CodeFinder(std::uintptr_t control, void* key)
{
    g_control = control;
    g_keyAddress = key;
    std::memcpy(g_key, key, sizeof g_key);
}

SVC_EXPORT void SymbolBoard(std::uintptr_t first, std::intptr_t second)
{
    g_first = first;
    g_second = second;
}

// What the last calls brought: control, the key's first byte, the key's address, first, second.
SVC_EXPORT void SvcDialogSeen(std::uintptr_t* control, int* keyByte, const void** keyAddress, std::uintptr_t* first,
                              std::intptr_t* second)
{
    *control = g_control;
    *keyByte = g_key[0];
    *keyAddress = g_keyAddress;
    *first = g_first;
    *second = g_second;
}
