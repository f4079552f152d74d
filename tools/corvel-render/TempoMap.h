#pragma once

#include "corvel-render/RenderScript.h"

#include <algorithm>
#include <iterator>

namespace rasmet::render
{

// The tempo segment that holds `seconds` (the first one before it starts).
inline const TempoPoint& tempoSegmentAt(const std::vector<TempoPoint>& tempo, double seconds)
{
    auto point = std::upper_bound(tempo.begin(), tempo.end(), seconds,
                                  [](double s, const TempoPoint& p) { return s < p.seconds; });
    return point == tempo.begin() ? tempo.front() : *std::prev(point);
}

// Quarter-note position of a time, by the tempo map.
inline double ppqAtSeconds(const std::vector<TempoPoint>& tempo, double seconds)
{
    const auto& segment = tempoSegmentAt(tempo, seconds);
    return segment.ppq + (seconds - segment.seconds) * segment.bpm / 60.0;
}

} // namespace rasmet::render
