#include "effects/DiodeClipper.h"

#include "dsp/Simd.h"

namespace rasmet
{
namespace
{
// Each Newton step runs across a whole group before the next, so the solves' long dependency chains
// overlap instead of waiting on one another.
CORVEL_ALWAYS_INLINE void solveInGroups(const float* v, float* w, int count, float seriesResistance) noexcept
{
    constexpr int group = 64;
    const DiodeSolver solve(seriesResistance);
    using fastMathDetail::smallerOf;
    for (int base = 0; base < count; base += group)
    {
        const int n = std::min(group, count - base);
        // Lanes past the end solve 0, which is harmless and keeps the loops at a fixed length.
        float a[group] = {}, x[group];
        for (int i = 0; i < n; ++i)
            a[i] = smallerOf(std::abs(v[base + i]), 12.0f);
        for (int i = 0; i < group; ++i)
            x[i] = solve.startValue(a[i]);
        // Unrolled by hand: as a loop of steps the compiler leaves some steps unvectorised.
        static_assert(DiodeSolver::newtonSteps == 5);
        const auto stepAll = [&]
        {
            for (int i = 0; i < group; ++i)
                x[i] = solve.newtonStep(x[i], a[i]);
        };
        stepAll();
        stepAll();
        stepAll();
        stepAll();
        stepAll();
        for (int i = 0; i < n; ++i)
            w[base + i] = std::copysign(x[i], v[base + i]);
    }
}
} // namespace

void diodeClipperBatch(const float* v, float* w, int count, float seriesResistance) noexcept
{
    runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { solveInGroups(v, w, count, seriesResistance); });
}

} // namespace rasmet
