/*
 * Converts between seconds and quarter-note positions by finding the tempo segment that applies
 * and running on from its start at its constant tempo.
 */
#include "notation/MusicTime.h"

#include <algorithm>
#include <iterator>

namespace rasmet::notation
{

const TempoPoint& tempoSegmentAt(const std::vector<TempoPoint>& tempo, double seconds)
{
    // upper_bound finds the first later change, so a time exactly on a change belongs to the new
    // tempo.
    auto point = std::upper_bound(tempo.begin(), tempo.end(), seconds,
                                  [](double s, const TempoPoint& p) { return s < p.seconds; });
    return point == tempo.begin() ? tempo.front() : *std::prev(point);
}

double ppqAtSeconds(const std::vector<TempoPoint>& tempo, double seconds)
{
    const auto& segment = tempoSegmentAt(tempo, seconds);
    // At 120 bpm, 2 seconds past the segment start add 4 quarters; times before the first segment
    // count backwards from it.
    return segment.ppq + (seconds - segment.seconds) * segment.bpm / 60.0;
}

double secondsAtPpq(const std::vector<TempoPoint>& tempo, double ppq)
{
    auto point = std::upper_bound(tempo.begin(), tempo.end(), ppq,
                                  [](double q, const TempoPoint& p) { return q < p.ppq; });
    const auto& segment = point == tempo.begin() ? tempo.front() : *std::prev(point);
    return segment.seconds + (ppq - segment.ppq) * 60.0 / segment.bpm;
}

bool isWritableMeter(int numerator, int denominator)
{
    return numerator >= 1 && numerator <= 32 &&
           (denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8 ||
            denominator == 16 || denominator == 32);
}

} // namespace rasmet::notation
