#pragma once

#include "common/GuitarStrings.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// Sizes and tuning constants shared by the guitar engine's layers.
namespace engineConfig
{
constexpr int stringCount = guitarStringCount;
constexpr int stringVoiceCount = 48;
constexpr int releaseVoiceCount = 24;
constexpr int gestureVoiceCount = 24;
constexpr int gestureSlotCount = 14;
constexpr int channelCount = 16;
constexpr int noteCount = 128;
constexpr int queueCapacity = 256;
constexpr int maxBatch = 6;
constexpr int highestFret = 20;

// Level below which a voice is inaudible and ends.
constexpr float silenceLevel = 0.00005f;

constexpr double chokeMs = 9.0;
constexpr double settingsChangeReleaseMs = 30.0;
constexpr double disabledStringReleaseMs = 15.0;
constexpr double setChangeFadeMs = 15.0;
constexpr double levelRampSeconds = 0.02;

// A muted strum's notes decay by this many nepers a second (40 dB in about 80 ms) and sound darker.
constexpr double mutedDecayPerSecond = 57.6;
constexpr float mutedBrightness = -0.3f;
// The rhythm player's step strengths: a ghost strum and an accent, against a full strum's 1.
constexpr float softStepStrength = 0.5f;
constexpr float accentStrength = 1.25f;
} // namespace engineConfig

} // namespace rasmet
