// Every test starts here: an offscreen Qt application on this thread, which becomes the GUI
// thread of the message layer, the test kit's defaults, then the GoogleTest run.
#include "platform/ui/qtapplication.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

// Qt starts a child process with clone(CLONE_VM | CLONE_VFORK): the child runs in the parent's
// memory until it runs its program. ThreadSanitizer's clone takes that for a fork and sets its
// thread state right again in the child as well as in the parent, which share that state: the
// calling thread's count of ignored calls ends below zero, and from then on the sanitizer sees
// none of that thread's locks (what it hands over under them is reported as races). Under the
// sanitizer such a child gets a copy of the memory instead (a fork: it only runs its program or
// writes why it could not to its pipe), which the sanitizer follows as it does every fork.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    if ((flags & (CLONE_VM | CLONE_VFORK)) == (CLONE_VM | CLONE_VFORK) && !(flags & CLONE_THREAD))
        flags &= ~(CLONE_VM | CLONE_VFORK);
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

int main(int argc, char** argv)
{
    // Listing the tests (CTest's test discovery) runs none and needs no application.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--gtest_list_tests") {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::QtApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    plat::test::InitTestKit();
    const int rc = RUN_ALL_TESTS();
    plat::test::ShutdownTestKit();
    return rc;
}
