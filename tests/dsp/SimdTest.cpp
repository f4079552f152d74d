#include "dsp/Simd.h"
#include "support/WideVectorsAllowed.h"

#include <gtest/gtest.h>

namespace rasmet
{

// The wide build runs exactly where the processor has it and the tests allow it, and a guard hands
// the wide builds back at the end of its scope.
TEST(Simd, RunWidestPicksTheWideBuildOnlyWhereItIsAvailableAndAllowed)
{
    const auto widestBuild = []
    {
        bool wide = false;
        runWidest([&wide](auto build) CORVEL_ALWAYS_INLINE_LAMBDA { wide = decltype(build)::wide; });
        return wide;
    };
    const bool available = wideVectorsAvailable();
    EXPECT_EQ(widestBuild(), available);
#if CORVEL_HAS_WIDE_BUILD
    EXPECT_EQ(available, __builtin_cpu_supports("avx2") != 0);
#else
    EXPECT_FALSE(available);
#endif
    {
        const test::WideVectorsAllowed baseline(false);
        EXPECT_FALSE(wideVectorsAvailable());
        EXPECT_FALSE(widestBuild());
    }
    EXPECT_EQ(wideVectorsAvailable(), available);
    EXPECT_EQ(widestBuild(), available);
}

} // namespace rasmet
