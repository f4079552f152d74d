#pragma once

#include "engine/GuitarEngine.h"
#include "harmony/ChordLibrary.h"
#include "support/TinySampleSet.h"

#include <vector>

namespace rasmet::test
{

// Three shapes of one quality: C x32010, E 022100, A x02210 (shares three string notes with C).
inline const char* tinyChordJson()
{
    return R"({"qualities": [{"name": "Test", "suffix": "", "group": "Test", "intervals": [0, 4, 7],
        "roots": [[[-1, 3, 2, 0, 1, 0]], [], [], [], [[0, 2, 2, 1, 0, 0]], [], [], [], [],
                  [[-1, 0, 2, 2, 1, 0]], [], []]}]})";
}

// A prepared engine at 48 kHz with a tiny guitar and no humanising, driven frame by frame.
struct EngineRig
{
    explicit EngineRig(const TinySampleSet::Options& options = {}) : samples(options)
    {
        settings.human = 0.0f;
        engine.applySettings(settings);
        engine.prepare(48000.0); // levels start at their targets
        engine.setSampleSet(samples.set.get());
    }

    void apply() { engine.applySettings(settings); }

    void render(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine.renderFrame(&left, &right);
            output.push_back(left);
        }
    }

    void midi(const juce::MidiMessage& message) { engine.handleMidi(message); }
    void noteOn(int key, int velocity = 100, int channel = 1)
    {
        midi(juce::MidiMessage::noteOn(channel, key, static_cast<juce::uint8>(velocity)));
    }
    void noteOff(int key, int channel = 1) { midi(juce::MidiMessage::noteOff(channel, key)); }

    // Sounding string voices in slot order.
    std::vector<const StringVoice*> voices()
    {
        std::vector<const StringVoice*> result;
        const auto& pool = engine.voices().stringVoices();
        for (int i = 0; i < pool.highWater(); ++i)
            if (!pool[i].isFree())
                result.push_back(&pool[i]);
        return result;
    }

    // The voice last started on a string that is not fading, or null.
    const StringVoice* ringingOn(int string)
    {
        const StringVoice* found = nullptr;
        for (const auto* v : voices())
            if (v->string == string && !v->fading && (found == nullptr || v->serial > found->serial))
                found = v;
        return found;
    }

    ChordLibrary chords{juce::String(tinyChordJson())};
    TinySampleSet samples;
    GuitarEngine engine{chords};
    PerformanceSettings settings;
    float left = 0.0f;
    float right = 0.0f;
    std::vector<float> output;
};

} // namespace rasmet::test
