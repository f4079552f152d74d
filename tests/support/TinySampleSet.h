/*
 * Builds an in-memory sample set out of constant-valued recordings, so a test can tell from an
 * output level which recording was played. Each one goes through a WAV encode and parse, is handed
 * to the set by own, and is then referenced from the note cells by plain pointer. The set must
 * therefore outlive every pointer taken from it.
 */
#pragma once

#include "samples/SampleSet.h"
#include "tools/support/WavWriter.h"

#include <memory>
#include <vector>

namespace rasmet::test
{

// A recording of known content, parsed from an encoded WAV image as the library does.
inline std::unique_ptr<Recording> makeRecording(const std::vector<float>& interleaved, int channels,
                                                int sampleRate = 48000, int bits = 24)
{
    auto recording = std::make_unique<Recording>();
    // Counts whole frames only: five values in two channels give 2 frames.
    const int frames = static_cast<int>(interleaved.size()) / channels;
    recording->loadFromData(encodeWav(interleaved.data(), frames, channels, sampleRate, bits));
    // Set after loading, so these values stand whatever the parse left: unity gain, start at frame
    // 0, no fade.
    recording->gain = 1.0f;
    recording->startOffset = 0;
    recording->fadeFrames = 0;
    return recording;
}

// A mono recording that holds one value: every read of it returns exactly that value.
inline std::unique_ptr<Recording> constantRecording(float value, int frames, int rootNote,
                                                    int sampleRate = 48000)
{
    auto recording = makeRecording(std::vector<float>(static_cast<size_t>(frames), value), 1, sampleRate);
    recording->rootNote = rootNote;
    return recording;
}

// A small guitar: one constant recording per layer and take, covering every note, release noises
// per take, optional microphone twins and a few gestures. Values tell the recordings apart.
struct TinySampleSet
{
    struct Options
    {
        int frames = 48000;
        int sustainTakes = 4;
        int releaseTakes = 5;
        bool microphone = false;
        int gestureCount = 2;
        int rootNote = 40;
        int sampleRate = 48000;
    };

    // Delegates instead of using a default argument, which would need the member initialisers of
    // Options before the enclosing class is complete.
    TinySampleSet() : TinySampleSet(Options{}) {}

    explicit TinySampleSet(const Options& o) : set(std::make_unique<SampleSet>())
    {
        set->valid = true;
        set->sustainTakes = o.sustainTakes;
        set->releaseTakes = o.releaseTakes;
        for (int layer = 0; layer < SampleSet::layerCount; ++layer)
            for (int take = 0; take < o.sustainTakes; ++take)
            {
                // One recording serves all notes of this layer and take, so the cells share the
                // same pointers.
                const float value = sustainValue(layer, take);
                const auto* pickup = own(constantRecording(value, o.frames, o.rootNote, o.sampleRate));
                // The microphone twin is the pickup's value negated, so the sign tells the two
                // apart.
                const auto* mic = o.microphone
                                      ? own(constantRecording(-value, o.frames, o.rootNote, o.sampleRate))
                                      : nullptr;
                for (auto& cell : set->sustain[static_cast<size_t>(layer)][static_cast<size_t>(take)])
                    cell = {pickup, mic};
            }
        for (int take = 0; take < o.releaseTakes && take < SampleSet::maxReleaseTakes; ++take)
        {
            // A quarter of the sustain length; takes read 0.50, 0.51 and so on.
            const auto* pickup =
                own(constantRecording(0.5f + 0.01f * take, o.frames / 4, o.rootNote, o.sampleRate));
            for (auto& cell : set->release[static_cast<size_t>(take)])
                cell = {pickup, nullptr};
        }
        set->gestureCount = o.gestureCount;
        for (int g = 0; g < o.gestureCount; ++g)
        {
            auto& slot = set->gestures[static_cast<size_t>(g)];
            slot.key = 90 + g;
            slot.takeCount = 2;
            for (int take = 0; take < 2; ++take)
                slot.takes[static_cast<size_t>(take)].pickup =
                    own(constantRecording(0.3f + 0.01f * take, o.frames / 4, 60, o.sampleRate));
        }
        // Counted last, once every recording has been added through own.
        set->recordingCount = static_cast<int>(set->recordings.size());
    }

    // Layer 2, take 3 gives 0.1 + 0.10 + 0.03 = 0.23. Values stay distinct up to five takes; a
    // sixth in layer 0 would equal layer 1, take 0 at 0.15.
    static float sustainValue(int layer, int take) noexcept { return 0.1f + 0.05f * layer + 0.01f * take; }

    const Recording* own(std::unique_ptr<Recording> recording)
    {
        // The pointer is to the recording itself, so it survives the list growing.
        set->recordings.push_back(std::move(recording));
        return set->recordings.back().get();
    }

    const Recording* sustain(int layer, int take, int note = 40) const
    {
        return set->sustain[static_cast<size_t>(layer)][static_cast<size_t>(take)][static_cast<size_t>(note)]
            .pickup;
    }

    std::unique_ptr<SampleSet> set;
};

} // namespace rasmet::test
