#pragma once

#include "tools/chordgen/ShapeEnumeration.h"

#include <array>
#include <vector>

namespace chordgen
{

// What a root's list must contain beyond its count: shapes it starts and ends with, shapes it holds
// somewhere, and how many of its shapes must suit a capo at fret 2 and drop D tuning (-1 = any number).
struct RootRequirements
{
    std::vector<Frets> leading;
    std::vector<Frets> trailing;
    std::vector<Frets> included;
    int capoTwoFits = -1;
    int dropDFits = -1;
};

// Lower is better: how readily a guitarist reaches for the shape.
double preference(const Candidate& c);

// The order a guitarist steps through voicings: open position first, then up the neck, the most natural
// shape of each position first; open strings ringing under high frets come last.
bool comesBefore(const Candidate& a, const Candidate& b);

bool fitsCapoTwo(const Frets& frets);
bool fitsDropD(const Frets& frets);

// The list of one root: `count` shapes of the pool, the preferred ones, in voicing order. Empty when the
// requirements cannot be met.
std::vector<Frets> selectShapes(const std::vector<Candidate>& pool, int count, const RootRequirements& needs);

// Shares a quality's total among the 12 roots in proportion to their weights, each between 3 and its
// capacity (at most 146); fixed[r] >= 0 pins a root's count. Empty when the total cannot be shared.
std::vector<int> shareTotal(int total, const std::array<double, 12>& weights,
                            const std::array<int, 12>& capacity, const std::array<int, 12>& fixed);

} // namespace chordgen
