#pragma once

#include "engine/PerformanceSettings.h"
#include "engine/Stroke.h"
#include "harmony/ChordShape.h"
#include "rhythm/RhythmPattern.h"

#include <vector>

namespace rasmet
{

// One pass of a pattern over one chord, written down note by note as the player would strike it
// (the same strum law, humanising drawn from a fresh random source, so the clip is always the same):
// what the editor's "MIDI" handle hands a host. A note lasts until its string is struck again, a
// stop damps it or the pass ends; a muted strum's note is short. Any thread except the audio thread.
struct ClipNote
{
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    int string = 0; // 0 = low E
    int fret = 0;
    int note = 0;
    float velocity = 0.0f;
    StrokeId stroke = 0;
    StrokeDirection direction = StrokeDirection::none;
};

struct PatternClip
{
    std::vector<ClipNote> notes; // in start order
    double lengthSeconds = 0.0;
};

// `settings` gives the rhythm settings (grid, length, swing), the pick strength, strum time,
// humanize, pick order and picking rate; `tempo` in BPM; the pass is `settings.rhythm.bars` bars of
// `numerator`/`denominator`.
PatternClip patternClip(const PatternSteps& steps, const ChordShape& shape,
                        const PerformanceSettings& settings, double tempo, int numerator = 4,
                        int denominator = 4);

} // namespace rasmet
