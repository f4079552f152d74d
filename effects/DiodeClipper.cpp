#include "effects/DiodeClipper.h"

#include "dsp/Simd.h"

namespace rasmet
{
namespace
{
constexpr int group = 64;
// The input beyond which the clipper's input is held (12 V): every such lane solves the same.
constexpr float limit = 12.0f;

// Each Newton step runs across a whole group before the next, so the solves' long dependency chains
// overlap instead of waiting on one another. `a` holds min(|v|, 12) of the group's lanes.
CORVEL_ALWAYS_INLINE void solveGroup(const DiodeSolver& solve, const float* a, float* x) noexcept
{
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
}

CORVEL_ALWAYS_INLINE void solveInGroups(const float* v, float* w, int count, float seriesResistance) noexcept
{
    const DiodeSolver solve(seriesResistance);
    using fastMathDetail::smallerOf;
    for (int base = 0; base < count; base += group)
    {
        const int n = std::min(group, count - base);
        // Lanes past the end solve 0, which is harmless and keeps the loops at a fixed length.
        float a[group] = {}, x[group];
        for (int i = 0; i < n; ++i)
            a[i] = smallerOf(std::abs(v[base + i]), limit);
        solveGroup(solve, a, x);
        for (int i = 0; i < n; ++i)
            w[base + i] = std::copysign(x[i], v[base + i]);
    }
}

// As solveInGroups, with the lanes held at the limit left out of the groups but one: a group costs
// the same however many lanes it holds, so where enough inputs are that loud (a hard-driven pedal's
// peaks), fewer groups are solved. Every lane's result is the one its own solve gives.
CORVEL_ALWAYS_INLINE void solveUnheldLanes(const float* v, float* w, int count,
                                           float seriesResistance) noexcept
{
    constexpr int maxLanes = 256;
    float a[maxLanes];
    int held = 0;
    for (int i = 0; i < count; ++i)
    {
        a[i] = fastMathDetail::smallerOf(std::abs(v[i]), limit);
        held += a[i] == limit ? 1 : 0;
    }
    const int groups = (count + group - 1) / group;
    const int fewer = (count - held + 1 + group - 1) / group; // the unheld lanes and one held lane
    if (held == 0 || fewer >= groups)
    {
        solveInGroups(v, w, count, seriesResistance);
        return;
    }
    // The unheld lanes packed, then one lane at the limit; the rest of the last group solves 0.
    float packed[maxLanes + group] = {};
    int lane[maxLanes];
    int m = 0;
    for (int i = 0; i < count; ++i)
    {
        lane[m] = i;
        packed[m] = a[i];
        m += a[i] == limit ? 0 : 1;
    }
    packed[m] = limit;
    const DiodeSolver solve(seriesResistance);
    float x[maxLanes + group];
    for (int base = 0; base <= m; base += group)
        solveGroup(solve, packed + base, x + base);
    const float atLimit = x[m];
    for (int i = 0; i < count; ++i)
        w[i] = std::copysign(atLimit, v[i]);
    for (int k = 0; k < m; ++k)
        w[lane[k]] = std::copysign(x[k], v[lane[k]]);
}
} // namespace

void diodeClipperBatch(const float* v, float* w, int count, float seriesResistance) noexcept
{
    if (count > 256)
        runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { solveInGroups(v, w, count, seriesResistance); });
    else
        runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { solveUnheldLanes(v, w, count, seriesResistance); });
}

} // namespace rasmet
