/*
 * Replaces the global operator new and delete so that an allocation made on a thread inside a
 * ScopedRealtimeCheck prints a report and aborts. The guard raises a per-thread depth on entry and
 * lowers it on exit, and each operator new here reads that depth before it calls malloc. With
 * CORVEL_HAVE_RTSAN set, the guard also enters and leaves the sanitizer's real-time context.
 */
#include "realtime/RealtimeCheck.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#if CORVEL_HAVE_RTSAN
extern "C" void __rtsan_realtime_enter();
extern "C" void __rtsan_realtime_exit();
#endif

namespace
{
// A depth and not a flag, so that leaving a nested scope keeps the outer one armed; other threads
// may allocate meanwhile.
thread_local int realtimeDepth = 0;

[[noreturn]] void reportAllocation()
{
    std::fputs("Real-time violation: memory allocated inside a real-time scope\n", stderr);
    std::abort();
}

void* checkedAllocate(std::size_t size)
{
    if (realtimeDepth > 0)
        reportAllocation();
    // malloc(0) may return null, which would be taken for exhausted memory, so size 0 asks for one
    // byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

// Catches allocations through operator new even when the sanitizer runtime is absent.
void* operator new(std::size_t size)
{
    return checkedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return checkedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (realtimeDepth > 0)
        reportAllocation();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (realtimeDepth > 0)
        reportAllocation();
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace rasmet::test
{

ScopedRealtimeCheck::ScopedRealtimeCheck() noexcept
{
    ++realtimeDepth;
#if CORVEL_HAVE_RTSAN
    __rtsan_realtime_enter();
#endif
}

ScopedRealtimeCheck::~ScopedRealtimeCheck() noexcept
{
#if CORVEL_HAVE_RTSAN
    __rtsan_realtime_exit();
#endif
    --realtimeDepth;
}

bool realtimeSanitizerActive() noexcept
{
#if CORVEL_HAVE_RTSAN
    return true;
#else
    return false;
#endif
}

} // namespace rasmet::test
