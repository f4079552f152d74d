#pragma once

#include "common/GuitarStrings.h"
#include "samples/SampleSlots.h"

#include <array>

namespace rasmet
{

// Recorded gestures sit on consecutive MIDI keys from this one, in gesture order.
inline constexpr int firstGestureKey = 90;

// The three guitars whose layouts are compiled in as region manifests. The row index is the
// library slot the set is published in.
struct BuiltInGuitar
{
    enum Row
    {
        archtop = archtopSlot,
        humbucker = humbuckerSlot,
        sStyle = sStyleSlot
    };

    int row;
    const char* folder;
    const char* label;
    const char* manifestName;
    const char* recordingsFolder; // below the samples root
    int expectedFiles;
    int sustainTakes;
    int releaseTakes;
    std::array<int, 3> layerThresholds;
    int channels;
    int bytesPerSample;
    float setGain; // release-noise gain of the whole set
    int gestureCount;
};

inline constexpr std::array<BuiltInGuitar, 3> builtInGuitars{{
    {BuiltInGuitar::archtop,
     "shinyguitar",
     "Archtop",
     "samplemap.json",
     "shinyguitar/Samples",
     846,
     4,
     5,
     {32, 64, 96},
     1,
     3,
     1.0f,
     14},
    {BuiltInGuitar::humbucker,
     "emilyguitar",
     "Humbucker",
     "emilymap.json",
     "emilyguitar",
     323,
     3,
     4,
     {40, 80, 120},
     1,
     3,
     0.5011872f,
     7},
    {BuiltInGuitar::sStyle,
     "nyanshell-strat",
     "S-style",
     "stratmap.json",
     "nyanshell-strat/samples",
     396,
     3,
     0,
     {127, 127, 127},
     2,
     2,
     0.0f,
     0},
}};

inline constexpr int builtInSampleRate = 44100;

} // namespace rasmet
