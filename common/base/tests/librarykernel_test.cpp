// A service library's kernel: made on the first call only, once; a failure is not retried until
// the kernel is reset; the unload destroys it.
#include "common/base/librarykernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace librarykernel_test {

namespace {

int g_made = 0;
int g_destroyed = 0;
bool g_fail = false;

struct Kernel {
    ~Kernel() { ++g_destroyed; }
};

std::unique_ptr<Kernel> Make()
{
    ++g_made;
    if (g_fail)
        throw std::runtime_error("no kernel");
    return std::make_unique<Kernel>();
}

int g_told = 0;
void Told()
{
    ++g_told;
}

} // namespace

TEST(LibraryKernel, MadeOnFirstUseOnceAndDestroyedWithTheLibrary)
{
    g_made = g_destroyed = g_told = 0;
    g_fail = false;
    {
        TLibraryKernel<Kernel> library{&Make, &Told};
        EXPECT_EQ(library.Made(), nullptr); // nothing at load
        EXPECT_EQ(g_made, 0);
        std::vector<std::thread> callers;
        std::vector<Kernel*> seen(4);
        for (int i = 0; i < 4; ++i)
            callers.emplace_back([&, i] { seen[static_cast<std::size_t>(i)] = library.Get(); });
        for (std::thread& t : callers)
            t.join();
        EXPECT_EQ(g_made, 1);
        for (Kernel* k : seen)
            EXPECT_EQ(k, library.Made());
        EXPECT_NE(library.Made(), nullptr);
    }
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(g_told, 1);
}

TEST(LibraryKernel, AFailureIsNotRetriedUntilReset)
{
    g_made = g_destroyed = g_told = 0;
    g_fail = true;
    TLibraryKernel<Kernel> library{&Make, &Told};
    EXPECT_EQ(library.Get(), nullptr);
    EXPECT_EQ(library.Get(), nullptr);
    EXPECT_EQ(g_made, 1);
    library.Reset();
    EXPECT_EQ(g_told, 0); // nothing was destroyed
    g_fail = false;
    EXPECT_NE(library.Get(), nullptr);
    EXPECT_EQ(g_made, 2);

    // A kernel put in place replaces the made one; none put in place means none at all.
    auto own = std::make_unique<Kernel>();
    Kernel* placed = own.get();
    library.Replace(std::move(own));
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(library.Get(), placed);
    library.Replace(nullptr);
    EXPECT_EQ(library.Get(), nullptr);
    EXPECT_EQ(g_made, 2);
    EXPECT_EQ(g_destroyed, 2);
}

} // namespace librarykernel_test
