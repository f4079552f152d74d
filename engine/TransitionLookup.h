#pragma once

#include "samples/SampleSet.h"

#include <cstdlib>

namespace rasmet
{

// Lead articulations the engine knows (the `leadArticulation` setting).
namespace leadArticulation
{
constexpr int none = 0;
constexpr int slide = 1;
constexpr int legato = 2;
constexpr int harmonic = 3;
} // namespace leadArticulation

// The recorded move from one note to another (a slide or a hammer-on / pull-off of up to two
// semitones), or null when the set has none for it.
inline const Recording* findTransition(const ArticulationBlock* block, int kind, int fromNote, int toNote,
                                       int tableNote) noexcept
{
    if (block == nullptr || (kind != leadArticulation::slide && kind != leadArticulation::legato))
        return nullptr;
    const int interval = toNote - fromNote;
    if (interval == 0 || std::abs(interval) > 2 || tableNote < 0 || tableNote > 127)
        return nullptr;
    const int table = kind == leadArticulation::slide ? ArticulationBlock::slideTable(interval)
                                                      : ArticulationBlock::legatoTable(interval);
    return block->tables[static_cast<std::size_t>(table)][static_cast<std::size_t>(tableNote)];
}

} // namespace rasmet
