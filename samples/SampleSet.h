#pragma once

#include "samples/Recording.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace rasmet
{

// One recorded string gesture (a mute, a scrape, a knock): up to five takes and its MIDI key.
struct GestureSlot
{
    static constexpr int maxTakes = 5;

    std::array<RecordingPair, maxTakes> takes{};
    int takeCount = 0;
    int key = -1;
};

using NoteTable = std::array<const Recording*, 128>;

// The SG Lead articulations: one note-indexed table per articulation. Slides by an interval live
// in table 3 + interval, legato moves in 8 + interval; tables 3 and 8 stay empty.
struct ArticulationBlock
{
    static constexpr int tableCount = 11;
    static constexpr int naturalHarmonics = 0;
    static constexpr int slideBase = 3;
    static constexpr int legatoBase = 8;

    static constexpr int slideTable(int interval) noexcept { return slideBase + interval; }
    static constexpr int legatoTable(int interval) noexcept { return legatoBase + interval; }

    std::array<NoteTable, tableCount> tables{};
};

// A loaded guitar model's note-indexed recording tables.
//
// Built privately on the loader thread, then published once and never changed again: the audio
// thread reads every field without locks and may keep the pointer for as long as the library
// lives. The set owns its recordings (and its articulation block); the tables only point into
// `recordings`, or, for a T-style mute set, into the recordings of its sustain set.
struct SampleSet
{
    static constexpr int noteCount = 128;
    static constexpr int layerCount = 4;
    static constexpr int maxSustainTakes = 4;
    static constexpr int maxReleaseTakes = 5;
    static constexpr int stringCount = 6;
    static constexpr int maxStringTakes = 4;
    static constexpr int maxGestures = 14;

    bool valid = false;
    bool stringMapped = false;
    bool mutedStrings = false; // every recording is of a muted string (the T-style recorded mute)
    int sustainTakes = 4;
    int releaseTakes = 5;
    std::array<int, 3> layerThresholds{32, 64, 96};
    float gain = 1.0f;

    std::array<std::array<std::array<RecordingPair, noteCount>, maxSustainTakes>, layerCount> sustain{};
    std::array<std::array<RecordingPair, noteCount>, maxReleaseTakes> release{};
    std::array<std::array<NoteTable, maxStringTakes>, stringCount> strings{};
    std::array<GestureSlot, maxGestures> gestures{};
    int gestureCount = 0;

    std::unique_ptr<ArticulationBlock> articulations;
    std::vector<std::unique_ptr<Recording>> recordings;
    int recordingCount = 0;
    std::int64_t totalBytes = 0;
};

} // namespace rasmet
