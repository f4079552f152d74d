#pragma once

// Whether the processor runs 256-bit vector code (AVX2), for loops that have a wider build next to
// the SSE2 baseline. Asked once when the program loads, so the audio thread only reads a flag. Other
// compilers and processors take the baseline. A wide build must give the same bits as the baseline:
// AVX2 alone brings no fused multiply-add, so the compiler cannot contract the arithmetic.
#if defined(__GNUC__) && defined(__x86_64__)
#define CORVEL_HAS_WIDE_BUILD 1
#define CORVEL_WIDE_BUILD __attribute__((target("avx2")))
// For the body both builds share, so that each build compiles its own copy.
#define CORVEL_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define CORVEL_HAS_WIDE_BUILD 0
#define CORVEL_WIDE_BUILD
#define CORVEL_ALWAYS_INLINE inline
#endif

namespace rasmet
{

// True when the processor has AVX2 and the wide builds have not been turned off.
bool wideVectorsAvailable() noexcept;

// Tests turn the wide builds off to hold the baseline to the same results.
void allowWideVectors(bool allowed) noexcept;

} // namespace rasmet
