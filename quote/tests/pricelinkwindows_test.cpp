// PriceLink and its window library: the link loaded from an application root with and without
// PriceLinkWindows.so beside it. The window library is loaded the first time the quote log
// window is asked for; without it the link works and the request fails with a logged line.
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "quote/quotewindows.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstring>
#include <string>

namespace pricelinkwindows_test {

namespace {

template <typename Fn>
Fn Entry(HMODULE lib, const char* name)
{
    return reinterpret_cast<Fn>(GetProcAddress(lib, name));
}

int ShownLogWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() && w->windowTitle() == QStringLiteral("Quote Log");
    return n;
}

} // namespace

TEST(PriceLinkWindowLibrary, IsLoadedWhenTheLogWindowIsFirstAskedFor)
{
    plat::test::TempAppRoot root;
    ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/PriceLink.so"));
    ASSERT_TRUE(root.CopyFromBuildRoot(std::string("CommonLib/") + QuoteWindowLibraryName));
    const std::string windows = root.Path() + "CommonLib/" + QuoteWindowLibraryName;
    HMODULE lib = LoadLibrary("CommonLib\\PriceLink.dll");
    ASSERT_NE(lib, HMODULE(0));
    EXPECT_NE(Entry<void* (*)()>(lib, "ThisPointer")(), nullptr);
    // Loading the link and making its kernel loads no window.
    EXPECT_EQ(GetModuleHandle(windows.c_str()), HMODULE(0));

    Entry<void (*)(BYTE)>(lib, "SetLogView")(1);
    EXPECT_EQ(Entry<BYTE (*)()>(lib, "UsedLogView")(), 1);
    EXPECT_NE(GetModuleHandle(windows.c_str()), HMODULE(0));
    EXPECT_EQ(ShownLogWindows(), 1);
    Entry<void (*)(BYTE)>(lib, "SetLogView")(0);
    EXPECT_EQ(ShownLogWindows(), 0);
    Entry<void (*)(BYTE)>(lib, "SetLogView")(1); // shown again from the loaded library
    EXPECT_EQ(ShownLogWindows(), 1);

    EXPECT_TRUE(FreeLibrary(lib)); // the window goes with the kernel
    plat::test::PumpEvents();
    EXPECT_EQ(ShownLogWindows(), 0);
}

TEST(PriceLinkWindowLibrary, WithoutItTheLinkWorksAndTheWindowIsRefusedWithALoggedLine)
{
    plat::test::TempAppRoot root;
    ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/PriceLink.so"));
    HMODULE lib = LoadLibrary("CommonLib\\PriceLink.dll");
    ASSERT_NE(lib, HMODULE(0));

    plat::DebugCapture capture;
    Entry<void (*)(BYTE)>(lib, "SetLogView")(1);
    EXPECT_EQ(Entry<BYTE (*)()>(lib, "UsedLogView")(), 0);
    EXPECT_EQ(ShownLogWindows(), 0);
    EXPECT_TRUE(capture.Contains("the quote log window cannot be shown")) << ::testing::PrintToString(capture.Lines());
    EXPECT_TRUE(capture.Contains(QuoteWindowLibraryName));

    // The link itself answers and runs.
    auto loginServer = Entry<std::int32_t (*)(const records::TQuoteLoginRecord*)>(lib, "LoginServer");
    EXPECT_EQ(loginServer(nullptr), 1);
    Entry<void (*)()>(lib, "Execute")();
    EXPECT_EQ(Entry<BYTE (*)()>(lib, "OnLine")(), 0);
    Entry<void (*)()>(lib, "Terminate")();
    EXPECT_TRUE(FreeLibrary(lib));
}

} // namespace pricelinkwindows_test
