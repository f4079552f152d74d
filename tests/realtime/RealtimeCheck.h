#pragma once

namespace rasmet::test
{

// Marks a scope as real-time: any allocation, lock or blocking call inside it aborts the test
// binary with a report. Uses the RealtimeSanitizer runtime when linked, else a checking operator new.
class ScopedRealtimeCheck
{
public:
    ScopedRealtimeCheck() noexcept;
    ~ScopedRealtimeCheck() noexcept;

    ScopedRealtimeCheck(const ScopedRealtimeCheck&) = delete;
    ScopedRealtimeCheck& operator=(const ScopedRealtimeCheck&) = delete;
};

// True when the sanitizer (locks and system calls too) rather than the allocator check is in use.
bool realtimeSanitizerActive() noexcept;

} // namespace rasmet::test
