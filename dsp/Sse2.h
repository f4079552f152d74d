#pragma once

// Whether the voice loops may use SSE2 intrinsics: every x86-64 build has them. Other platforms
// take the scalar loops, which give the same values.
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define CORVEL_SSE2 1
#else
#define CORVEL_SSE2 0
#endif
