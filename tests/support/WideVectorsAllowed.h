#pragma once

#include "dsp/Simd.h"

namespace rasmet::test
{

// Lets the wide vector builds run, or holds every kernel to the baseline, for one scope; the wide
// builds are allowed again when it ends, however the test leaves it.
struct WideVectorsAllowed
{
    explicit WideVectorsAllowed(bool allowed) { allowWideVectors(allowed); }
    ~WideVectorsAllowed() { allowWideVectors(true); }
    WideVectorsAllowed(const WideVectorsAllowed&) = delete;
    WideVectorsAllowed& operator=(const WideVectorsAllowed&) = delete;
};

} // namespace rasmet::test
