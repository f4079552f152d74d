/*
 * Decides whether AVX2 loops may run: the processor must support them, and a switch can only
 * withhold them.
 */
#include "dsp/Simd.h"

#include <atomic>

namespace rasmet
{
namespace
{
bool askProcessor() noexcept
{
#if CORVEL_HAS_WIDE_BUILD
    __builtin_cpu_init(); // needed before static constructors ask
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

// False until its initialiser runs, so static constructors asking earlier get the baseline.
const bool processorHasWide = askProcessor();
std::atomic<bool> wideAllowed{true};
} // namespace

bool wideVectorsAvailable() noexcept
{
    return processorHasWide && wideAllowed.load(std::memory_order_relaxed);
}

void allowWideVectors(bool allowed) noexcept
{
    // Relaxed order suffices because the flag publishes no other data.
    wideAllowed.store(allowed, std::memory_order_relaxed);
}

} // namespace rasmet
