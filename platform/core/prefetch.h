// Cache-line prefetch hints that the compiler keeps.
//
// GCC 12 drops a __builtin_prefetch whose address it cannot tie to a later use (behind a guard,
// or through an inlined accessor), leaving a hot look-up without the fetch it was written with.
// An asm statement is never removed. The address goes in as a value, not as memory read through
// it, so any pointer will do (null among them): the hint never faults.
#pragma once

namespace plat {

// Asks for the line holding p, to read.
inline void PrefetchRead(const void* p)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 (%0)" : : "r"(p));
#elif defined(__aarch64__)
    asm volatile("prfm pldl1keep, [%0]" : : "r"(p));
#else
    __builtin_prefetch(p, 0, 3);
#endif
}

// Asks for the line holding p, to write (older x86 processors take PREFETCHW as no operation).
inline void PrefetchWrite(const void* p)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw (%0)" : : "r"(p));
#elif defined(__aarch64__)
    asm volatile("prfm pstl1keep, [%0]" : : "r"(p));
#else
    __builtin_prefetch(p, 1, 3);
#endif
}

} // namespace plat
