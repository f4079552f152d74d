#pragma once

#include "effects/RampSmoother.h"
#include "engine/ChannelControllers.h"
#include "engine/EngineConfig.h"
#include "engine/EngineRandom.h"
#include "engine/HeldKeys.h"
#include "engine/NoteEvent.h"
#include "engine/PerformanceSettings.h"
#include "engine/PlayRecordQueue.h"
#include "engine/RoundRobin.h"
#include "engine/VoiceObservables.h"
#include "engine/VoicePool.h"
#include "engine/Voices.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace rasmet
{

struct SampleSet;

using StringVoicePool = VoicePool<StringVoice, static_cast<std::size_t>(engineConfig::stringVoiceCount)>;
using ReleaseVoicePool = VoicePool<ReleaseVoice, static_cast<std::size_t>(engineConfig::releaseVoiceCount)>;
using GestureVoicePool = VoicePool<GestureVoice, static_cast<std::size_t>(engineConfig::gestureVoiceCount)>;

// The guitar engine's voice layer: three fixed pools of sample voices, how a note becomes a playing
// recording, releases, chokes and steals, recorded gestures, the controllers that shape the voices,
// and the mix of all voices into one stereo frame.
//
// Audio thread only: nothing here allocates, locks or waits. The observables are the only state
// other threads read.
class VoiceEngine
{
public:
    VoiceEngine(const PerformanceSettings& settings, const HeldKeys& heldKeys, EngineRandom& random) noexcept;

    void prepare(double sampleRate) noexcept;

    // Silences every voice at once and clears what the voices left behind.
    void silence() noexcept;

    // Returns true when a valid set was playing and the new one replaces it: its voices now fade
    // out and the caller resets its chord state.
    bool setSampleSet(const SampleSet* set) noexcept;

    // Follows the settings: level targets and the palm tone filter.
    void followSettings() noexcept;

    // Starts a note on e.string (which must be 0..5); false when nothing sounds.
    bool startVoice(const NoteEvent& e, const Recording* transition = nullptr) noexcept;
    void releaseVoice(StringVoice& voice, double ms, VoiceEndCause cause = VoiceEndCause::release) noexcept;
    bool triggerGesture(int gesture, float velocity, int channel) noexcept;

    // Which recordings a stretch reads: where the microphone blend stays at 0 or 1 throughout, the
    // recording it multiplies by 0 is not read (x * 0 + y is y exactly for the values reads return).
    enum class Blend
    {
        pickup,
        both,
        microphone
    };

    // The longest run of frames mixed in one call.
    static constexpr int maxStretch = 256;

    // Mixes one output frame (both outputs are overwritten) and advances the clock.
    void renderVoices(float* left, float* right) noexcept { renderStretch(left, right, 1); }

    // Mixes `frames` (1..maxStretch) consecutive output frames in which no voice starts or is
    // released: voice by voice with the state in registers, summed in the same order per frame as
    // frame by frame, so the result is identical.
    void renderStretch(float* left, float* right, int frames) noexcept;

    std::int64_t clock() const noexcept { return frameClock; }
    double sampleRate() const noexcept { return rate; }
    const SampleSet* sampleSet() const noexcept { return set; }

    StringVoicePool& stringVoices() noexcept { return strings; }
    const StringVoicePool& stringVoices() const noexcept { return strings; }
    const ReleaseVoicePool& releaseVoices() const noexcept { return releases; }
    const GestureVoicePool& gestureVoices() const noexcept { return gestures; }

    // The voice most recently started on a string, or null once it ended.
    StringVoice* lastVoiceOn(int string) noexcept;
    const StringVoice* lastVoiceOn(int string) const noexcept;
    bool isLastVoiceOn(const StringVoice& voice) const noexcept;

    ChannelStates& channels() noexcept { return controllers; }
    const ChannelStates& channels() const noexcept { return controllers; }
    const VoiceObservables& observables() const noexcept { return observed; }

    // Play records: with a queue attached, every voice start, end and resume is pushed into it (one
    // atomic load per start or end when none is). Attach or detach only between rendered frames;
    // the queue must outlive its attachment.
    void attachPlayRecords(PlayRecordQueue* queue) noexcept
    {
        recordQueue.store(queue, std::memory_order_release);
    }
    // A released voice that a chord change keeps sounding.
    void recordResume(const StringVoice& voice) noexcept;

private:
    struct Choice
    {
        const Recording* recording = nullptr;
        const Recording* micRecording = nullptr;
        const Recording* releaseRecording = nullptr;
        const Recording* releaseMicRecording = nullptr;
        PlayArticulation articulation = PlayArticulation::sustain;
    };
    Choice chooseRecordings(const NoteEvent& e, int tableNote, const Recording* transition) noexcept;
    int allocateStringVoice() noexcept;
    void spawnReleaseNoise(StringVoice& voice) noexcept;
    void fadeOut(StringVoice& voice, double ms, VoiceEndCause cause) noexcept;
    void endStringVoice(int slot, std::int64_t frame) noexcept;
    void recordStart(const StringVoice& voice, int fret, float loudness,
                     PlayArticulation articulation) noexcept;
    void recordEnd(const StringVoice& voice, VoiceEndCause cause, std::int64_t frame) noexcept;

    // Per-frame values shared by every voice of a stretch.
    struct StretchLevels
    {
        float microphone[maxStretch];
        float releaseNoise[maxStretch];
        float gesture[maxStretch];
        float vibrato[maxStretch];
        double vibratoPhase[maxStretch];
        Blend blend = Blend::both;
        bool releaseNoiseSteady = false; // every frame holds the same release-noise level
        bool vibratoReady = false;       // the sines are taken only when a voice reads them
    };
    void advanceLevels(int frames) noexcept;
    const float* vibrato(int frames) noexcept;
    void renderGestures(float* left, float* right, int frames) noexcept;
    void renderReleases(float* left, float* right, int frames) noexcept;
    int renderStrings(float* left, float* right, int frames) noexcept;

    const PerformanceSettings& settings;
    const HeldKeys& heldKeys;
    EngineRandom& random;

    const SampleSet* set = nullptr;
    double rate = 48000.0;
    std::int64_t frameClock = 0;

    StringVoicePool strings;
    ReleaseVoicePool releases;
    GestureVoicePool gestures;
    std::array<int, engineConfig::stringCount> lastVoice{};
    RoundRobin roundRobin;
    ChannelStates controllers;

    RampSmoother microphone;
    RampSmoother releaseNoise;
    RampSmoother gestureLevel;
    float toneCoefficient = 0.0f;
    float pressureCoefficient = 0.0f;
    StretchLevels levels{};
    double vibratoPhase = 0.0;
    double vibratoIncrement = 0.0;
    std::int64_t voiceSerial = 0;
    int activeVoices = 0;

    VoiceObservables observed;
    std::atomic<PlayRecordQueue*> recordQueue{nullptr};
};

} // namespace rasmet
