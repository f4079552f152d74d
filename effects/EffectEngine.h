#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace rasmet
{

// What the processor requires of each effect engine. All calls run on the audio thread; only
// prepare may allocate. process works in place on channels 0 and 1.
template <typename Settings>
class EffectEngine
{
public:
    virtual ~EffectEngine() = default;

    // Sizes everything, takes the settings without ramps and clears the audio state.
    virtual void prepare(double sampleRate, int maximumBlockSize, const Settings& settings) = 0;
    // The settings of the coming block; parameter changes ramp from here.
    virtual void applySettings(const Settings& settings) noexcept = 0;
    // Clears delay lines, filters and the oversampler; smoothers and settings are kept.
    virtual void reset() noexcept = 0;
    // A negative count means up to the end of the buffer.
    virtual void process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept = 0;
    // Whole-sample latency, valid after prepare.
    virtual int latencySamples() const noexcept = 0;
};

// The part of [start, start + count) that lies inside the buffer; a negative count runs to its end.
struct SampleRange
{
    int start = 0;
    int count = 0;
};

inline SampleRange clampedRange(const juce::AudioBuffer<float>& buffer, int startSample,
                                int numSamples) noexcept
{
    const int total = buffer.getNumSamples();
    const int start = std::clamp(startSample, 0, total);
    const int count = numSamples < 0 ? total - start : std::min(numSamples, total - start);
    return {start, std::max(0, count)};
}

} // namespace rasmet
