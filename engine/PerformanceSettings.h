#pragma once

#include "common/GuitarStrings.h"
#include "common/ParameterChoices.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// The rhythm player's part of the settings.
struct RhythmSettings
{
    bool on = false;
    RhythmGrid grid = RhythmGrid::eighth;
    int bars = 1;
    float swing = 0.0f; // the share of a step every second step moves later, 0..0.75
    bool latch = false;
    RhythmChordChange change = RhythmChordChange::nextStep;

    bool operator==(const RhythmSettings& o) const noexcept
    {
        return on == o.on && grid == o.grid && bars == o.bars && swing == o.swing && latch == o.latch &&
               change == o.change;
    }
};

// The guitar engine's settings for one block, built by the processor from the parameters and
// copied whole into the engine. The initial values are what the engine holds before its first block.
struct PerformanceSettings
{
    std::array<int, guitarStringCount> openNotes = standardOpenNotes;
    int capo = 0;
    int stringMask = 0x3f; // bit s: string s plays in chords
    MidiMode midiMode = MidiMode::notes;
    int root = 0;
    int quality = 0;
    int voicing = 0;
    int bass = -1; // -1 any bass, else pitch class
    StrokeKind stroke = StrokeKind::strumDown;
    float velocity = 0.78f;
    float strumMs = 70.0f;
    float human = 0.3f;
    float palm = 0.0f;
    float releaseMs = 180.0f;
    float microphone = 0.0f;
    float releaseNoise = 0.18f;
    bool ring = false;
    bool arp = false;
    bool legato = true;
    bool legacyDynamics = false;
    int leadArticulation = 0;
    float gestureLevel = 0.0f;
    bool gestureKeys = false;
    int pattern = 0;
    int division = 1;
    double tempo = 100.0;
    RhythmSettings rhythm;
    bool chordRecognition = false;
    int splitKey = 60; // with chord recognition: keys below it form the chord, the rest play as notes
};

} // namespace rasmet
