// Marks for ThreadSanitizer a hand-over between threads that it cannot see for itself (Qt's
// futex-based event queue), or has been seen to miss (a lock taken on both sides): what one
// thread did before HandOverRelease(x) happens before what another does after
// HandOverAcquire(x). Nothing in other builds.
#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace plat {

inline void HandOverRelease([[maybe_unused]] const void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void HandOverAcquire([[maybe_unused]] const void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(token));
#endif
}

} // namespace plat
