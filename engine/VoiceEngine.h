#pragma once

#include "dsp/RampSmoother.h"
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
    // The observables belong to the owner, which publishes them with its own words in one record.
    VoiceEngine(const PerformanceSettings& settings, const HeldKeys& heldKeys, EngineRandom& random,
                VoiceObservables& observables) noexcept;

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
    //
    // Short calls after a while without changes are served from a window rendered ahead of the
    // clock in one run (an event every frame otherwise pays the per-voice setup on every frame).
    // The voices then run ahead of the clock; every operation that looks at or changes them first
    // settles them back to it, rendering again only the frames already handed out, so what each
    // call returns, the voices' state and the observables are as if each call rendered alone.
    void renderStretch(float* left, float* right, int frames) noexcept;

    // renderStretch for `frames` (1..maxStretch) frames in which channel `channel`'s pitch-bend ratio
    // is ratios[f] at frame f, as if it were set before each frame was rendered alone: the same
    // samples, at the cost of one stretch. The channel keeps the last ratio. A pitch bend at every
    // frame otherwise settles the voices at every frame, and each pays its setup every frame.
    void renderStretchBending(float* left, float* right, int frames, int channel,
                              const float* ratios) noexcept;

    // Brings the voices back to the clock (see renderStretch); the accessors below do it.
    void settle() noexcept
    {
        untouchedFrames = 0;
        if (ahead.frames > 0)
            rewind();
    }

    std::int64_t clock() const noexcept { return frameClock; }
    double sampleRate() const noexcept { return rate; }
    const SampleSet* sampleSet() const noexcept { return set; }

    // Looking at the voices settles them first, so none of these is const.
    StringVoicePool& stringVoices() noexcept
    {
        settle();
        return strings;
    }
    const ReleaseVoicePool& releaseVoices() noexcept
    {
        settle();
        return releases;
    }
    const GestureVoicePool& gestureVoices() noexcept
    {
        settle();
        return gestures;
    }

    // The voice most recently started on a string, or null once it ended.
    StringVoice* lastVoiceOn(int string) noexcept;
    bool isLastVoiceOn(const StringVoice& voice) noexcept;

    // For changes: the voices settle first. Reading needs no settling, rendering never changes them.
    ChannelStates& channels() noexcept
    {
        settle();
        return controllers;
    }
    const ChannelStates& channels() const noexcept { return controllers; }
    // Exact at the clock; other threads read these words while the audio thread renders.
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
    // A sounding voice that now belongs to its (new) stroke: set `voice.stroke` first.
    void recordJoin(const StringVoice& voice) noexcept;
    // A stroke begins at the clock.
    void recordStroke(StrokeId stroke, StrokeDirection direction) noexcept;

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
        double vibratoPhaseBefore = 0.0; // the phases follow from it, frame by frame, when a voice reads them
        Blend blend = Blend::both;
        bool releaseNoiseSteady = false; // every frame holds the same release-noise level
        bool vibratoReady = false;       // the sines are taken only when a voice reads them
    };
    // Windows shorter than this cost more in snapshots than they save. A window pays the voices'
    // setup once, and settling in the middle of one renders again what it had served: at 128
    // frames the setup is spread thin, and a settle costs at most 127 frames' work, a small part of
    // a block's time (at 64 the setup still added about half to the run path's cost).
    static constexpr int minAheadFrames = 4;
    static constexpr int longestWindow = 128;
    // Frames rendered ahead of the clock, and what the voices were when the window opened.
    struct AheadWindow
    {
        struct End
        {
            int slot;
            std::int64_t frame;
            std::int64_t serial;
            int string;
            int note;
            bool fading;
        };
        float left[longestWindow];
        float right[longestWindow];
        int frames = 0; // 0: no window open
        int served = 0;
        std::int64_t start = 0;
        StringVoicePool strings;
        ReleaseVoicePool releases;
        GestureVoicePool gestures;
        RampSmoother microphone, releaseNoise, gestureLevel;
        double vibratoPhase = 0.0;
        int soundingAtStart = 0;
        // String voices that ended inside the window, by frame; applied as the clock passes them.
        End ends[engineConfig::stringVoiceCount];
        int endCount = 0;
        int endsApplied = 0;
    };
    int mix(float* left, float* right, int frames) noexcept;
    void openWindow(int frames) noexcept;
    void serve(float* left, float* right, int frames) noexcept;
    void rewind() noexcept;
    void applyEnd(const AheadWindow::End& end) noexcept;
    void publishActive(int sounding) noexcept;

    void advanceLevels(int frames) noexcept;
    static constexpr double twoPiRadians = 6.283185307179586;
    double nextVibratoPhase(double phase) const noexcept
    {
        phase += vibratoIncrement;
        return phase >= twoPiRadians ? phase - twoPiRadians : phase;
    }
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
    float palmShade = 0.0f; // the palm's cut of the attack brightness
    float pressureCoefficient = 0.0f;
    StretchLevels levels{};
    double vibratoPhase = 0.0;
    double vibratoIncrement = 0.0;
    std::int64_t voiceSerial = 0;
    int activeVoices = 0;
    AheadWindow ahead;
    int untouchedFrames = 0; // rendered since the voices were last looked at or changed
    // The stretch being mixed bends this channel by these ratios, frame by frame (none: channel 0).
    struct BendLane
    {
        int channel = 0;
        const float* ratios = nullptr;
    } bendLane;
    bool deferEnds = false;

    VoiceObservables& observed;
    std::atomic<PlayRecordQueue*> recordQueue{nullptr};
};

} // namespace rasmet
