/*
 * Exercises Win32-style events, mutexes and semaphores together with their waits, then the
 * lock-name format and the single-instance file lock. The object tests follow one pattern: create
 * an object, change its state, and read that state back through a wait, where a zero timeout acts
 * as a poll that still consumes an auto-reset signal. The order of the checks therefore matters,
 * because a successful wait alters what the next one sees. Ownership and blocking are checked from
 * a second thread, and one test goes through two dynamically loaded libraries to show that a name
 * reaches the same object from both.
 */
#include "platform/core/lasterror.h"
#include "platform/core/namedobjects.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <future>
#include <string>
#include <thread>

namespace namedobjects_test {

namespace {

// Generous: only reached when a wait that should succeed is broken.
constexpr DWORD kLongWaitMs = 10000;

// Closes on scope exit so one failing test does not leave names behind for the next.
struct Handle {
    // Takes ownership of the handle, so a test must not also call CloseHandle on it. Copying is
    // deleted below because two copies would close the same handle twice.
    explicit Handle(HANDLE h) : h(h) { }
    ~Handle()
    {
        // A zero handle means creation failed and there is nothing to close.
        if (h)
            CloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Lets the wrapper be passed straight to the wait, set and release calls without giving up
    // ownership.
    operator HANDLE() const { return h; }
    HANDLE h;
};

// Runs f on a separate thread and blocks until its result is back. The explicit async policy
// matters: a deferred task would run inside get() on the calling thread, and the mutex ownership
// checks would then test the wrong thread.
template <class F>
auto OnOtherThread(F f)
{
    return std::async(std::launch::async, std::move(f)).get();
}

} // namespace

TEST(NamedObjects, EventsManualAndAutoReset)
{
    struct Case {
        BOOL manualReset;
        DWORD secondWait; // after one SetEvent and one successful wait
    };
    // Both kinds go through the same steps and differ in the second wait: the manual-reset event
    // is still signalled (WAIT_OBJECT_0), while the auto-reset one was consumed by the first wait
    // (WAIT_TIMEOUT).
    for (const Case c : {Case{TRUE, WAIT_OBJECT_0}, Case{FALSE, WAIT_TIMEOUT}}) {
        SCOPED_TRACE(c.manualReset ? "manual" : "auto");
        Handle e(CreateEvent(nullptr, c.manualReset, FALSE, nullptr));
        ASSERT_NE(e.h, 0u);
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
        // Set twice: an event does not count, so an auto-reset event lets one wait through.
        EXPECT_TRUE(SetEvent(e));
        EXPECT_TRUE(SetEvent(e));
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(e, 0), c.secondWait);
        // Needed for the manual-reset case, which is still signalled here. For the auto-reset case
        // the event is already clear, and resetting it must succeed all the same.
        EXPECT_TRUE(ResetEvent(e));
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    }
}

TEST(NamedObjects, NameSharesOneObjectWhileAHandleIsOpen)
{
    const char* name = "00001234_NamedObjectsTest";
    HANDLE first = CreateEvent(nullptr, FALSE, FALSE, name);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // Creating again opens the same object; its own arguments (signalled) are ignored.
    HANDLE second = CreateEvent(nullptr, TRUE, TRUE, name);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Two handles to one object: different values, and each has to be closed separately.
    EXPECT_NE(second, first);
    // The object keeps the unsignalled state it got from the first call, although this call asked
    // for a signalled one.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT) << "still auto-reset";

    // Another kind of object cannot take the name.
    SetLastError(0);
    // The error is cleared beforehand so that the code read next must come from this call and not
    // from the earlier ERROR_ALREADY_EXISTS.
    EXPECT_EQ(CreateMutex(nullptr, FALSE, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(OpenSemaphore(SEMAPHORE_ALL_ACCESS, FALSE, name), 0u);

    // The name lives while any handle is open.
    EXPECT_TRUE(CloseHandle(first));
    // Opening still works after the first handle is closed because the second one keeps the object
    // alive. Once second and third are closed too, the same call finds nothing.
    HANDLE third = OpenEvent(EVENT_ALL_ACCESS, FALSE, name);
    ASSERT_NE(third, 0u);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(third));
    SetLastError(0);
    EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // Closed handles are gone.
    EXPECT_FALSE(CloseHandle(third));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A closed handle is reported as a failure, not as a timeout. No new handle is created between
    // the close and these checks, so its value cannot have been reused by this test.
    EXPECT_EQ(WaitForSingleObject(third, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(third));
}

TEST(NamedObjects, OneEventSeenFromTwoLoadedLibraries)
{
    // The folder with the two helper libraries comes from the environment; without it the test
    // fails instead of being skipped.
    const char* dir = std::getenv("VANTORO_TEST_LIBS");
    ASSERT_NE(dir, nullptr);
    // RTLD_LOCAL keeps each library's symbols out of the lookup for the other, so sharing the
    // event cannot rest on one library binding to the other's symbols.
    void* a = dlopen((std::string(dir) + "/namedobj_a.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* b = dlopen((std::string(dir) + "/namedobj_b.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(a && b) << dlerror();
    auto set = reinterpret_cast<BOOL (*)(const char*)>(dlsym(a, "namedobj_a_set"));
    auto wait = reinterpret_cast<DWORD (*)(const char*, DWORD)>(dlsym(b, "namedobj_b_wait"));
    ASSERT_TRUE(set && wait);

    const char* name = "0000ABCD_SharedAcrossLibraries";
    EXPECT_FALSE(set(name)) << "no such event yet";
    {
        // The inner scope closes this handle before the last wait below, which expects the name to
        // be gone.
        Handle event(CreateEvent(nullptr, FALSE, FALSE, name));
        EXPECT_EQ(wait(name, 0), WAIT_TIMEOUT);
        EXPECT_TRUE(set(name));
        EXPECT_EQ(wait(name, 0), WAIT_OBJECT_0);
        EXPECT_EQ(wait(name, 0), WAIT_TIMEOUT) << "library b's wait reset library a's signal";
        // And across threads: b waits first, a sets.
        auto waiting = std::async(std::launch::async, [&] { return wait(name, kLongWaitMs); });
        // The signal stays set until a wait takes it, so the result is the same whether or not the
        // other thread is already blocked.
        EXPECT_TRUE(set(name));
        EXPECT_EQ(waiting.get(), WAIT_OBJECT_0);
    }
    EXPECT_EQ(wait(name, 0), WAIT_FAILED) << "the name died with its last handle";
    // Unloading comes last because set and wait point into these libraries.
    dlclose(b);
    dlclose(a);
}

TEST(NamedObjects, AutoResetEventIsABinarySemaphoreAcrossThreads)
{
    // A lock taken on one thread and released on another, as a worker hands a list back.
    Handle lock(CreateEvent(nullptr, FALSE, TRUE, "NamedObjectsTest_Lock"));
    // The event is created signalled, which means free; this wait takes it, so the other thread's
    // attempt times out.
    ASSERT_EQ(WaitForSingleObject(lock, 0), WAIT_OBJECT_0);
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(lock, 10); }), WAIT_TIMEOUT);
    OnOtherThread([&] { return SetEvent(lock); });
    // Takes the lock again, so the waiter started next finds it held and needs the SetEvent to get
    // through.
    EXPECT_EQ(WaitForSingleObject(lock, 0), WAIT_OBJECT_0);

    // A waiter blocked on another thread is woken by the release.
    auto waiter = std::async(std::launch::async, [&] { return WaitForSingleObject(lock, INFINITE); });
    SetEvent(lock);
    ASSERT_EQ(waiter.wait_for(std::chrono::milliseconds(kLongWaitMs)), std::future_status::ready);
    EXPECT_EQ(waiter.get(), WAIT_OBJECT_0);
}

TEST(NamedObjects, MutexIsRecursiveAndOwnedByOneThread)
{
    // Created with initial ownership, so this thread holds it once already. The wait below raises
    // the count to two, and two releases are needed to free it.
    Handle m(CreateMutex(nullptr, TRUE, "NamedObjectsTest_Mutex"));
    ASSERT_NE(m.h, 0u);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0) << "the owner enters again";
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(m, 10); }), WAIT_TIMEOUT);
    EXPECT_EQ(OnOtherThread([&] {
                  // The last error belongs to the thread that made the call, so it is read here
                  // and returned with the result. The separate statement also fixes the order:
                  // release first, then read the error.
                  const BOOL released = ReleaseMutex(m);
                  return std::make_pair(released, GetLastError());
              }),
              std::make_pair(FALSE, ERROR_NOT_OWNER));

    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(m, 0); }), WAIT_TIMEOUT) << "held once more";
    EXPECT_TRUE(ReleaseMutex(m));
    // The count is already zero, so a third release fails even on the thread that used to own the
    // mutex.
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    // A thread that ends holding the mutex abandons it: the next owner is told.
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0); }).join();
    // WAIT_ABANDONED still grants ownership, which is why this thread has to release the mutex
    // afterwards.
    EXPECT_EQ(WaitForSingleObject(m, kLongWaitMs), WAIT_ABANDONED);
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(m, 0); }), WAIT_TIMEOUT) << "now ours";
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(OnOtherThread([&] {
                  const DWORD r = WaitForSingleObject(m, 0);
                  // Without this release the helper thread would end while holding the mutex and
                  // abandon it again. The plain WAIT_OBJECT_0 shows that the abandoned state was
                  // reported once and then cleared.
                  ReleaseMutex(m);
                  return r;
              }),
              WAIT_OBJECT_0);
}

TEST(NamedObjects, SemaphoreCountsUpToItsMaximum)
{
    // Starts at 2 of at most 3, so two waits succeed and the third finds the count at zero.
    Handle s(CreateSemaphore(nullptr, 2, 3, "NamedObjectsTest_Semaphore"));
    ASSERT_NE(s.h, 0u);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 10), WAIT_TIMEOUT);

    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(s, 3, &previous));
    EXPECT_EQ(previous, 0);
    // The count went from 0 to 3 in the release above, so one more would exceed the maximum. The
    // call fails as a whole and leaves both the count and previous alone.
    EXPECT_FALSE(ReleaseSemaphore(s, 1, &previous));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(previous, 0) << "untouched on failure";
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(s, 0); }), WAIT_OBJECT_0) << "no owner";
    // The other thread's wait took the count from 3 to 2, so this release fits and reports 2 as
    // the previous count.
    EXPECT_TRUE(ReleaseSemaphore(s, 1, &previous));
    EXPECT_EQ(previous, 2);

    struct Bad {
        LONG initial, maximum;
    };
    // A negative start, a start above the maximum, and a maximum of zero.
    for (const Bad b : {Bad{-1, 3}, Bad{4, 3}, Bad{0, 0}}) {
        SetLastError(0);
        EXPECT_EQ(CreateSemaphore(nullptr, b.initial, b.maximum, nullptr), 0u) << b.initial << "/" << b.maximum;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(NamedObjects, TimedWaitTimesOut)
{
    Handle e(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(e, 10), WAIT_TIMEOUT);
    // Checks just the lower bound, since a loaded machine may wake the thread much later than
    // asked.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
}

TEST(NamedObjects, WaitForMultipleObjects)
{
    Handle e0(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    Handle e1(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    const HANDLE both[] = {e0, e1};

    SetEvent(e1);
    // The result carries the index of the signalled object: e1 is at index 1. The wait also resets
    // it, so the next call times out.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10), WAIT_TIMEOUT);

    // Waiting for all takes nothing until all are signalled, then takes all at once.
    SetEvent(e0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 10), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(e0, 0), WAIT_OBJECT_0) << "e0 was left signalled";
    // The check above consumed e0's signal, so it is set again before the wait for both.
    SetEvent(e0);
    auto all = std::async(std::launch::async, [&] { return WaitForMultipleObjects(2, both, TRUE, kLongWaitMs); });
    SetEvent(e1);
    EXPECT_EQ(all.get(), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT) << "both were reset";

    // A waiter on several objects wakes for whichever is set.
    auto any = std::async(std::launch::async, [&] { return WaitForMultipleObjects(2, both, FALSE, kLongWaitMs); });
    SetEvent(e1);
    EXPECT_EQ(any.get(), WAIT_OBJECT_0 + 1);

    const HANDLE withBad[] = {e0, 0xDEAD0};
    // An unknown handle among valid ones fails the whole call at once, even though a zero timeout
    // could have ended as WAIT_TIMEOUT.
    EXPECT_EQ(WaitForMultipleObjects(2, withBad, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(NamedObjects, NamedLockName)
{
    struct Case {
        HINSTANCE instance;
        const char* name;
        const char* expected;
    };
    // The prefix is the low 32 bits of the instance as eight uppercase hex digits: 0x7f00deadbeef
    // loses its 7f00 and gives DEADBEEF, and 0 is padded to 00000000.
    for (const Case c : {Case{0x1234abcd, "VADE_SENDCMD", "1234ABCD_VADE_SENDCMD"},
                         Case{0x7f00deadbeefULL, "X", "DEADBEEF_X"}, Case{0, "", "00000000_"}})
        EXPECT_EQ(plat::NamedLockName(c.instance, c.name), c.expected);
}

TEST(NamedObjects, SingleInstanceLockIsHeldByOneHolder)
{
    QTemporaryDir runtimeDir;
    ASSERT_TRUE(runtimeDir.isValid());
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the string getenv returned. After that, saved is
    // used just to tell whether the variable existed.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8().constData(), 1);

    {
        // flock is per open file, so two holders in one process exclude each other as two
        // processes would.
        plat::SingleInstanceLock first("DeskHost");
        plat::SingleInstanceLock second("DeskHost");
        // The slashes and dots would lead out of the folder if the name were used as a path
        // unchanged.
        plat::SingleInstanceLock other("DeskHost/../Other");
        EXPECT_TRUE(first.TryLock());
        EXPECT_TRUE(first.TryLock()) << "held already";
        EXPECT_FALSE(second.TryLock());
        EXPECT_TRUE(other.TryLock()) << "another name is another lock";
        EXPECT_EQ(other.Path().rfind(runtimeDir.path().toStdString() + "/", 0), 0u);
        // Searches past the folder and its separator; finding no further slash means the name
        // became a single path component.
        EXPECT_EQ(other.Path().find('/', runtimeDir.path().size() + 1), std::string::npos)
            << "the name stays inside the folder: " << other.Path();
        first.Unlock();
        EXPECT_TRUE(second.TryLock());
    }
    {
        // The block above ended with second holding the lock, so this succeeds only if its
        // destructor let go.
        plat::SingleInstanceLock again("DeskHost");
        EXPECT_TRUE(again.TryLock()) << "released by destruction";
    }

    unsetenv("XDG_RUNTIME_DIR");
    // With the variable unset, the path falls back to a folder under /tmp named after the user id.
    plat::SingleInstanceLock fallback("DeskHost");
    EXPECT_EQ(fallback.Path().rfind("/tmp/" + std::to_string(getuid()) + "/", 0), 0u) << fallback.Path();
    if (saved)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
}

} // namespace namedobjects_test
