#pragma once

#include "engine/ReadWindow.h"
#include "engine/Stroke.h"

#include <cstdint>

namespace rasmet
{

struct Recording;

// One sounding note on a string. Free while `recording` is null.
struct StringVoice
{
    const Recording* recording = nullptr; // pickup recording, or a transition recording
    const Recording* micRecording = nullptr;
    const Recording* releaseRecording = nullptr;
    const Recording* releaseMicRecording = nullptr;
    bool releaseNoiseDone = false;
    double position = 0.0;
    double rate = 1.0;
    double releaseRate = 1.0;
    float velocityGain = 0.0f;
    float envelope = 1.0f;
    float palmDecay = 1.0f;
    float setGain = 1.0f;
    float level = 1.0f;
    float fadeFrom = 1.0f;
    float fadeTo = 1.0f;
    float fadeProgress = 1.0f;
    float fadeStep = 0.0f;
    float brightness = 0.0f;
    float lowLeft = 0.0f;
    float lowRight = 0.0f;
    float pressure = 0.0f;
    int string = 0;
    int note = 0;
    int key = -1;
    int channel = 1;
    bool fading = false;
    bool keyReleased = false;
    bool chordNote = false;
    StrokeDirection direction = StrokeDirection::none;
    StrokeId stroke = 0;
    std::int64_t releaseTime = -1;
    std::int64_t serial = 0;
    VoiceReadWindows taps;

    bool isFree() const noexcept { return recording == nullptr; }
};

// The noise of a string being released, spawned when its voice fades.
struct ReleaseVoice
{
    const Recording* recording = nullptr;
    const Recording* micRecording = nullptr;
    double position = 0.0;
    double step = 1.0;
    float gain = 0.0f;
    int channel = 1;
    VoiceReadWindows taps;

    bool isFree() const noexcept { return recording == nullptr; }
};

// A recorded string gesture (mutes, percussion), played at its own pitch.
struct GestureVoice
{
    const Recording* recording = nullptr;
    const Recording* micRecording = nullptr;
    double position = 0.0;
    double step = 1.0;
    float gain = 0.0f;
    float level = 1.0f;
    float levelStep = 0.0f;
    int channel = 1;
    VoiceReadWindows taps;

    bool isFree() const noexcept { return recording == nullptr; }
};

} // namespace rasmet
