#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace rasmet::notation
{

// A tempo change: from `seconds` on (at quarter-note position `ppq`) the music runs at `bpm`.
struct TempoPoint
{
    double seconds = 0.0;
    double ppq = 0.0;
    double bpm = 120.0;
};

// A time signature from quarter-note position `ppq` on (a bar line).
struct MeterPoint
{
    double ppq = 0.0;
    int numerator = 4;
    int denominator = 4;
};

// A chord symbol at its quarter-note position, as typed and as read.
struct ChordMark
{
    double ppq = 0.0;
    juce::String symbol;
    int root = 0;
    int quality = 0;
    int bass = -1;       // pitch class, -1 for any
    juce::String suffix; // the quality's suffix in the chord library
};

// The clock of what was played: tempo map, time signatures, chord symbols and length, all of one
// pass. Plain data for any thread.
struct MusicTimeline
{
    std::vector<TempoPoint> tempo{TempoPoint{}};  // ascending, never empty
    std::vector<MeterPoint> meters{MeterPoint{}}; // ascending, never empty, the first at 0
    std::vector<ChordMark> chords;
    double lengthSeconds = 0.0;
    double stepBeats = 0.0; // a chart's pattern step in quarter notes; 0 for timing of its own
    std::vector<double> sectionStarts = {}; // bar lines where the music goes on from another place
};

// The tempo segment that holds `seconds` (the first one before it starts).
const TempoPoint& tempoSegmentAt(const std::vector<TempoPoint>& tempo, double seconds);

// Quarter-note position of a time, by the tempo map.
double ppqAtSeconds(const std::vector<TempoPoint>& tempo, double seconds);

// Time of a quarter-note position, by the tempo map.
double secondsAtPpq(const std::vector<TempoPoint>& tempo, double ppq);

// True for a signature a score can be written in: 1..32 over 1, 2, 4, 8, 16 or 32.
bool isWritableMeter(int numerator, int denominator);

} // namespace rasmet::notation
