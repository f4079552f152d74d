#pragma once

#include "core/EditorEvent.h"
#include "notation/MusicTime.h"
#include "rhythm/PatternRecord.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace rasmet::render
{

using notation::ChordMark;
using notation::MeterPoint;
using notation::TempoPoint;

// A MIDI message of at most three bytes at its time in seconds.
struct TimedMidi
{
    double seconds = 0.0;
    juce::MidiMessage message;
};

// What a user does in the editor at a moment: set a parameter (real units), post a play event,
// choose a pattern or hold the rhythm player.
struct TimedControl
{
    enum class Kind
    {
        Parameter,
        Editor,
        Pass,       // the input starts again with the next sound
        Pattern,    // the rhythm player's pattern, with its grid, length and swing
        RhythmHold, // value 1: the player plays the parameter chord; 0: it stops at its next step
        Mark        // nothing happens; a block starts here
    };

    double seconds = 0.0;
    Kind kind = Kind::Parameter;
    juce::String parameterId;
    float value = 0.0f;
    EditorEvent event;
    int pass = 0;
    PatternRecord pattern;
    bool lengthens = true; // false: at the music's end it is done before the tail, which plays no frame more
};

// Everything a render plays, in time order, before the tail: the plain record between the input
// readers and the render loop.
struct RenderScript
{
    std::vector<TimedMidi> midi;
    std::vector<TimedControl> controls;
    std::vector<TempoPoint> tempo{TempoPoint{}};
    int beatsPerBar = 4;                          // quarter notes
    std::vector<MeterPoint> meters{MeterPoint{}}; // time signatures, the first at 0
    double lengthSeconds = 0.0;
    double stepBeats = 0.0; // a chart's pattern step in quarter notes; 0 for timing of its own
    std::vector<ChordMark> chords;

    notation::MusicTimeline timeline() const { return {tempo, meters, chords, lengthSeconds, stepBeats}; }
};

} // namespace rasmet::render
