#pragma once

// What this build and this processor can do with vectors, decided here once for every loop that
// has a vector path, and the one helper that runs a loop in the widest build the processor has.
//
// CORVEL_SSE2            1 where the SSE2 intrinsics paths are compiled: every x86-64 build unless
//                        the build forces the scalar loops. The scalar loops give the same values.
// CORVEL_HAS_WIDE_BUILD  1 where loops get a second build on 256-bit vectors (AVX2), picked at run
//                        time. A wide build gives the same bits as the baseline: AVX2 alone brings
//                        no fused multiply-add, so the compiler cannot contract the arithmetic.
// CORVEL_SIMD_LEVEL      what the build allows (CMake option CORVEL_SIMD): 0 scalar loops only,
//                        1 SSE2 without the wide builds, 2 everything the compiler and processor have.
//
// Threads: any. The processor is asked once when the program loads, so the audio thread only reads
// a flag; allowWideVectors is for tests.
#ifndef CORVEL_SIMD_LEVEL
#define CORVEL_SIMD_LEVEL 2
#endif

#if CORVEL_SIMD_LEVEL >= 1 && (defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64))
#include <emmintrin.h>
#define CORVEL_SSE2 1
#else
#define CORVEL_SSE2 0
#endif

#if defined(__GNUC__) || defined(__clang__)
// For kernels every build shares, so that each build compiles its own copy. The same on a lambda,
// written after its parameter list: [&](auto build) CORVEL_ALWAYS_INLINE_LAMBDA { ... }.
#define CORVEL_ALWAYS_INLINE __attribute__((always_inline)) inline
#define CORVEL_ALWAYS_INLINE_LAMBDA __attribute__((always_inline))
#else
#define CORVEL_ALWAYS_INLINE inline
#define CORVEL_ALWAYS_INLINE_LAMBDA
#endif

#if CORVEL_SSE2 && CORVEL_SIMD_LEVEL >= 2 && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define CORVEL_HAS_WIDE_BUILD 1
#define CORVEL_WIDE_BUILD __attribute__((target("avx2")))
#else
#define CORVEL_HAS_WIDE_BUILD 0
#define CORVEL_WIDE_BUILD
#endif

namespace rasmet
{

// True when the processor has AVX2 and the wide builds have not been turned off.
bool wideVectorsAvailable() noexcept;

// Tests turn the wide builds off to hold the baseline to the same results.
void allowWideVectors(bool allowed) noexcept;

// The build a body runs in, handed to it by runWidest: a body with a hand-written wide kernel picks
// it by overloading on WideBuild, which only wide builds define and call.
struct BaselineBuild
{
    static constexpr bool wide = false;
};

#if CORVEL_HAS_WIDE_BUILD
struct WideBuild
{
    static constexpr bool wide = true;
};
#endif

namespace simdDetail
{
// Each build of a body is a function of its own, as a hand-written kernel would be: the caller
// holds the choice, not a second copy of the loop.
template <class Body>
void runBaseline(Body& body) noexcept
{
    body(BaselineBuild{});
}

#if CORVEL_HAS_WIDE_BUILD
template <class Body>
CORVEL_WIDE_BUILD void runWide(Body& body) noexcept
{
    body(WideBuild{});
}
#endif
} // namespace simdDetail

// Runs body(build) in the widest build the processor has. The body is a lambda marked
// CORVEL_ALWAYS_INLINE_LAMBDA that calls CORVEL_ALWAYS_INLINE kernels, so the wide build compiles
// its own copy of all of it.
template <class Body>
CORVEL_ALWAYS_INLINE void runWidest(Body&& body) noexcept
{
#if CORVEL_HAS_WIDE_BUILD
    if (wideVectorsAvailable())
    {
        simdDetail::runWide(body);
        return;
    }
#endif
    simdDetail::runBaseline(body);
}

// Asks the cache for the line 256 bytes on: the sample reads run ahead of their decoding.
CORVEL_ALWAYS_INLINE void prefetchAhead(const void* p) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(static_cast<const char*>(p) + 256);
#elif CORVEL_SSE2
    _mm_prefetch(static_cast<const char*>(p) + 256, _MM_HINT_T0);
#endif
}

} // namespace rasmet
