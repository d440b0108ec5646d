// PriceLink as the modules see it: the library loaded by name, its kernel made on the first call
// and gone at unload, the exports' neutral answers, and only the listed entry points visible.
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "quote/quotetypes.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace pricelink_test {

namespace {

template <typename Fn>
Fn Entry(HMODULE lib, const char* name)
{
    return reinterpret_cast<Fn>(GetProcAddress(lib, name));
}

std::vector<std::string> g_states;

} // namespace

TEST(PriceLinkLibrary, LoadsWithItsKernelAndAnswersThroughItsExports)
{
    const char* buildRoot = std::getenv("VANTORO_APP_ROOT");
    ASSERT_NE(buildRoot, nullptr);
    const std::string file = std::string(buildRoot) + "/CommonLib/PriceLink.so";
    plat::test::TempAppRoot root; // the kernel keeps its folders here
    HMODULE lib = LoadLibrary(file.c_str());
    ASSERT_NE(lib, HMODULE(0)) << file;

    EXPECT_NE(Entry<void* (*)()>(lib, "ThisPointer")(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(root.Path() + "Quote/Config"));
    // Internal names stay inside the library.
    EXPECT_EQ(GetProcAddress(lib, "_Z18MakeQuoteApiKernelv"), nullptr);
    EXPECT_EQ(GetProcAddress(lib, "_ZN12TQuoteKernel7ExecuteEv"), nullptr);

    auto getQuotePath = Entry<char* (*)(WORD, char*, std::int32_t)>(lib, "GetQuotePath");
    const struct {
        WORD kind;
        std::int32_t size;
        const char* text;
    } paths[] = {{2, 64, "Quote\\Config"},
                 {7, 64, "Quote\\News"},
                 {9, 64, "PLK_GetQuotePath_Error"},
                 {1, 10, "PLK_GetQu"},
                 {1, 32, "PLK_GetQuotePath_Error"}};
    for (const auto& p : paths) {
        char buffer[64] = {};
        EXPECT_EQ(getQuotePath(p.kind, buffer, p.size), buffer);
        EXPECT_STREQ(buffer, p.text) << p.kind << "/" << p.size;
    }

    records::TSymbolKey key{};
    std::memset(&key, 0x55, sizeof key);
    auto symbolKey =
        Entry<records::TSymbolKey* (*)(records::TSymbolKey*, const records::TQuoteSymbolRecord*)>(lib, "SymbolKey");
    EXPECT_EQ(symbolKey(&key, nullptr), &key);
    const records::TSymbolKey zero{};
    EXPECT_EQ(std::memcmp(&key, &zero, sizeof key), 0);

    HWND window = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    records::TSymbolKey unknown{1, 0xFFFF, "9999"};
    EXPECT_EQ(
        Entry<records::TQuoteSymbolRecord* (*)(HWND, const records::TSymbolKey*)>(lib, "OpenSymbol")(window, &unknown),
        nullptr);
    EXPECT_EQ(Entry<records::TQuoteSymbolRecord* (*)(const records::TSymbolKey*)>(lib, "FindSymbol")(nullptr), nullptr);

    using ItemCallback = void (*)(void*, void*);
    auto codeFinder = Entry<BYTE (*)(ItemCallback, std::int32_t, void*)>(lib, "CodeFinder");
    int calls = 0;
    EXPECT_EQ(codeFinder([](void*, void* data) { ++*static_cast<int*>(data); }, 5, &calls), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(codeFinder(nullptr, 5, &calls), 0);
    EXPECT_EQ(Entry<BYTE (*)(ItemCallback, std::int32_t, void*)>(lib, "GetRealTimeField")(nullptr, 0, nullptr), 0);

    auto field = Entry<const records::TSymbolFieldDef* (*)(std::int32_t)>(lib, "GetSymbolField")(4);
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->Name, "LAST");
    EXPECT_EQ(Entry<const records::TSymbolFieldDef* (*)(const char*)>(lib, "GetSymbolFieldByName")("LAST"), field);
    EXPECT_EQ(Entry<const records::TSymbolFieldDef* (*)(const char*)>(lib, "GetSymbolFieldByName")("NOSUCH"), nullptr);

    auto loginServer = Entry<std::int32_t (*)(const records::TQuoteLoginRecord*)>(lib, "LoginServer");
    records::TQuoteLoginRecord login{};
    std::strcpy(login.UserId, "u");
    std::strcpy(login.Password, "p");
    std::strcpy(login.Software, "s");
    EXPECT_EQ(loginServer(&login), 9256);
    EXPECT_EQ(loginServer(nullptr), 1);
    EXPECT_EQ(Entry<BYTE (*)()>(lib, "OnLine")(), 0);

    g_states.clear();
    Entry<void (*)(void (*)(std::int32_t, const char*))>(lib, "SetStateEvent")(
        [](std::int32_t phase, const char* text) { g_states.push_back(std::to_string(phase) + text); });
    Entry<void (*)()>(lib, "Execute")();
    Entry<void (*)()>(lib, "Terminate")();
    ASSERT_FALSE(g_states.empty());
    EXPECT_EQ(g_states.front(), "0Starting Thread");
    EXPECT_EQ(g_states.back(), "1Saving History Data");
    Entry<void (*)(void (*)(std::int32_t, const char*))>(lib, "SetStateEvent")(nullptr);

    // Unloading destroys the kernel and its threads; it must return.
    EXPECT_TRUE(FreeLibrary(lib));
    DestroyWindow(window);
}

} // namespace pricelink_test
