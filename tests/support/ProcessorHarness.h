#pragma once

#include "core/CorvelProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace rasmet::test
{

// A play head that reports whatever the test sets.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    std::optional<double> bpm;
    bool playing = false;
    bool hasPosition = true;
    std::optional<double> ppq;
    std::optional<double> barStart;
    std::optional<TimeSignature> signature;
    std::optional<LoopPoints> loop; // a loop that plays

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasPosition)
            return {};
        PositionInfo info;
        if (bpm)
            info.setBpm(*bpm);
        info.setIsPlaying(playing);
        if (ppq)
            info.setPpqPosition(*ppq);
        if (barStart)
            info.setPpqPositionOfLastBarStart(*barStart);
        if (signature)
            info.setTimeSignature(*signature);
        info.setIsLooping(loop.has_value());
        if (loop)
            info.setLoopPoints(*loop);
        return info;
    }
};

// An editor play event as the editor's buttons and pads post it.
inline EditorEvent editorEvent(int kind, int index = 0, int fret = 0, float velocity = 0.8f)
{
    EditorEvent e;
    e.kind = kind;
    e.index = index;
    e.fret = fret;
    e.velocity = velocity;
    e.sampleSetFilter = -1;
    return e;
}

// A prepared processor with a stereo buffer, driven block by block as a host would.
struct ProcessorHarness
{
    explicit ProcessorHarness(double sampleRate = 48000.0, int blockSize = 512);

    void process(juce::MidiBuffer& midi);
    void process();

    // Sets a parameter through the host path (normalised value from a real one).
    void set(const juce::String& id, float realValue);

    CorvelProcessor processor;
    juce::AudioBuffer<float> buffer;
    int blockSize;
};

} // namespace rasmet::test
