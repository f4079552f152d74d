/*
 * Ranks candidate shapes, picks the set for one root and shares a quality's total among the roots.
 * Selection sets the required shapes aside, fills the remaining places with the cheapest others by
 * preference, and puts the result in voicing order between the fixed leading and trailing shapes.
 * Two separate orders are at work: preference decides what gets in, comesBefore where it stands.
 * Both selectShapes and shareTotal answer with an empty list when the demands cannot be met.
 */
#include "tools/chordgen/ShapeSelection.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace chordgen
{
namespace
{
bool contains(const std::vector<Frets>& list, const Frets& frets)
{
    return std::find(list.begin(), list.end(), frets) != list.end();
}

// Packs the two fits into an index from 0 to 3, the same numbering that selectShapes uses for its
// buckets and quotas.
int category(const Frets& frets)
{
    return (fitsCapoTwo(frets) ? 2 : 0) + (fitsDropD(frets) ? 1 : 0);
}
} // namespace

// Adds up penalties. The open C shape -1, 3, 2, 0, 1, 0 costs 0.8 for one silent string, 0.9 for
// three fingers, 0.8 for its span of 2 and 0.05 for base fret 1, together 2.55.
double preference(const Candidate& c)
{
    double p = 0.0;
    // For an enumerated shape the other terms stay below 15 together, so a shape needing five
    // fingers ranks behind all that need four or fewer.
    if (c.fingers > 4)
        p += 50.0;
    if (c.mixed)
        p += 6.0;
    p += (6 - c.strings) * 0.8;
    if (!c.rootInBass)
        p += 2.0;
    p += c.fingers * 0.3;
    if (c.baseFret > 0)
        p += (c.highestFret - c.baseFret) * 0.4;
    p += c.baseFret * 0.05;
    return p;
}

bool comesBefore(const Candidate& a, const Candidate& b)
{
    auto key = [](const Candidate& c)
    {
        // Everything within the first four frets is one position, led by the most natural shape.
        const int position = c.highestFret <= 4 ? 0 : c.baseFret;
        // Compared from left to right, so a later entry matters only when the earlier ones tie.
        // Ending with the frets keeps different shapes from ever comparing equal, which makes the
        // sorted order repeatable.
        return std::make_tuple(c.mixed ? 1 : 0, position, preference(c), c.lowestString, c.frets);
    };
    return key(a) < key(b);
}

// Silent strings are ignored, but an open string fails, since fret 0 lies behind the capo.
bool fitsCapoTwo(const Frets& frets)
{
    for (const int f : frets)
        if (f >= 0 && f < 2)
            return false;
    return true;
}

bool fitsDropD(const Frets& frets)
{
    // Only the low string moves (two frets up); the others keep their frets.
    if (frets[0] < 0)
        return true;
    // The low string is tuned two semitones down, so the same note lies two frets higher and an
    // open low string becomes fret 2. With 4 on the low string and 2 elsewhere the span grows to
    // 4, which fails.
    Frets moved = frets;
    moved[0] += 2;
    if (moved[0] > highestFretOn(0))
        return false;
    int lo = 100;
    int hi = 0;
    for (const int f : moved)
        if (f > 0)
        {
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
    return hi - lo <= 3;
}

std::vector<Frets> selectShapes(const std::vector<Candidate>& pool, int count, const RootRequirements& needs)
{
    std::vector<Candidate> pinned;
    std::vector<Candidate> free;
    std::vector<Frets> required = needs.leading;
    required.insert(required.end(), needs.trailing.begin(), needs.trailing.end());
    required.insert(required.end(), needs.included.begin(), needs.included.end());

    for (const auto& c : pool)
        (contains(required, c.frets) ? pinned : free).push_back(c);
    // Each required shape must be in the pool and be named once across the three lists; a shape
    // named twice makes required longer than pinned, and the result is empty.
    if (pinned.size() != required.size() || static_cast<int>(pinned.size()) > count)
        return {};

    // Sorting before the split matters: the buckets filled later inherit this order, so the first
    // n shapes of a bucket are its n cheapest.
    std::stable_sort(free.begin(), free.end(),
                     [](const Candidate& a, const Candidate& b)
                     {
                         const double pa = preference(a);
                         const double pb = preference(b);
                         return pa != pb ? pa < pb : comesBefore(a, b);
                     });

    std::vector<Candidate> chosen = pinned;
    if (needs.capoTwoFits < 0 && needs.dropDFits < 0)
    {
        if (static_cast<int>(free.size()) < count - static_cast<int>(pinned.size()))
            return {};
        chosen.insert(chosen.end(), free.begin(), free.begin() + (count - static_cast<long>(pinned.size())));
    }
    else
    {
        // Counts per category (capo fit, drop D fit) that meet both totals, choosing the split whose
        // shapes are the most preferred overall.
        std::array<std::vector<Candidate>, 4> byCategory;
        for (const auto& c : free)
            byCategory[static_cast<size_t>(category(c.frets))].push_back(c);
        std::array<int, 4> have{};
        for (const auto& c : pinned)
            ++have[static_cast<size_t>(category(c.frets))];

        const int capo = needs.capoTwoFits;
        const int drop = needs.dropDFits;
        double bestCost = 1.0e300;
        std::array<int, 4> best{-1, -1, -1, -1};
        // Fixing how many shapes fit both settles the other quotas. With count 100, capo 70, drop
        // 60 and both 40, they are 10 neither, 20 drop only, 30 capo only and 40 both.
        for (int both = 0; both <= count; ++both)
        {
            // category 3 = both, 2 = capo only, 1 = drop only, 0 = neither
            const std::array<int, 4> want{count - capo - drop + both, drop - both, capo - both, both};
            double cost = 0.0;
            bool ok = true;
            for (size_t k = 0; k < 4 && ok; ++k)
            {
                // Pinned shapes already use up part of the quota; a negative rest means there are
                // too many of them for this split.
                const int extra = want[k] - have[k];
                if (extra < 0 || extra > static_cast<int>(byCategory[k].size()))
                    ok = false;
                else
                    for (int i = 0; i < extra; ++i)
                        cost += preference(byCategory[k][static_cast<size_t>(i)]);
            }
            if (ok && cost < bestCost)
            {
                bestCost = cost;
                for (size_t k = 0; k < 4; ++k)
                    best[k] = want[k] - have[k];
            }
        }
        // An accepted split has no negative entries, so the initial -1 still standing means that
        // no split worked.
        if (best[0] < 0)
            return {};
        for (size_t k = 0; k < 4; ++k)
            chosen.insert(chosen.end(), byCategory[k].begin(), byCategory[k].begin() + best[k]);
    }

    // Leading and trailing shapes keep the order they were given in; the merely included ones are
    // sorted in among the rest.
    std::vector<Candidate> middle;
    for (const auto& c : chosen)
        if (!contains(needs.leading, c.frets) && !contains(needs.trailing, c.frets))
            middle.push_back(c);
    std::sort(middle.begin(), middle.end(), comesBefore);

    std::vector<Frets> result = needs.leading;
    for (const auto& c : middle)
        result.push_back(c.frets);
    result.insert(result.end(), needs.trailing.begin(), needs.trailing.end());
    return result;
}

// Rounds each root's proportional share, then repairs the sum one shape at a time. A total of 100
// with equal weights, nothing pinned and ample capacity starts at 8 each, 96 in all, and the
// repair lifts the first four roots to 9.
std::vector<int> shareTotal(int total, const std::array<double, 12>& weights,
                            const std::array<int, 12>& capacity, const std::array<int, 12>& fixed)
{
    double weightSum = 0.0;
    int freeTotal = total;
    for (size_t r = 0; r < 12; ++r)
    {
        if (fixed[r] >= 0)
            freeTotal -= fixed[r];
        else
            weightSum += weights[r];
    }

    std::vector<int> counts(12);
    std::array<double, 12> ideal{};
    for (size_t r = 0; r < 12; ++r)
    {
        if (fixed[r] >= 0)
        {
            counts[r] = fixed[r];
            continue;
        }
        ideal[r] = weightSum > 0.0 ? freeTotal * weights[r] / weightSum : 0.0;
        counts[r] = std::clamp(static_cast<int>(std::lround(ideal[r])), 3, std::min(146, capacity[r]));
    }

    auto sum = [&counts]
    {
        int s = 0;
        for (const int c : counts)
            s += c;
        return s;
    };
    for (int guard = 0; guard < 100000 && sum() != total; ++guard)
    {
        const bool grow = sum() < total;
        int pick = -1;
        double bestGap = -1.0e300;
        for (size_t r = 0; r < 12; ++r)
        {
            if (fixed[r] >= 0)
                continue;
            const int limit = std::min(146, capacity[r]);
            if ((grow && counts[r] >= limit) || (!grow && counts[r] <= 3))
                continue;
            // The root furthest from its ideal share moves first, and on a tie the lowest index.
            // The gap may be negative, so roots already past their share can still move when the
            // sum requires it.
            const double gap = grow ? ideal[r] - counts[r] : counts[r] - ideal[r];
            if (gap > bestGap)
            {
                bestGap = gap;
                pick = static_cast<int>(r);
            }
        }
        // Every unpinned root has reached its limit, so the total is out of reach.
        if (pick < 0)
            return {};
        counts[static_cast<size_t>(pick)] += grow ? 1 : -1;
    }
    return sum() == total ? counts : std::vector<int>{};
}

} // namespace chordgen
