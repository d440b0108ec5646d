// Cache-line prefetch hints that the compiler keeps.
//
// GCC 12 drops a __builtin_prefetch whose address it cannot tie to a later use (behind a guard,
// or through an inlined accessor), leaving a hot look-up without the fetch it was written with.
// An asm statement is never removed. The address goes in as a value, not as memory read through
// it, so any pointer will do (null among them): the hint never faults.
#pragma once

#include <cstddef>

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

// The same for the line Offset bytes past p, the offset carried in the one instruction (a field
// of a record p points to costs no address arithmetic of its own).
template <std::size_t Offset>
inline void PrefetchWriteAt(const void* p)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %c1(%0)" : : "r"(p), "i"(Offset));
#else
    PrefetchWrite(static_cast<const char*>(p) + Offset);
#endif
}

} // namespace plat
