#pragma once

#include "corvel-render/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace rasmet::render
{

// Writes a stereo WAV file (24-bit integer or 32-bit float) into a hidden partial file next to the
// target, ".NAME.partial-PID", which replaces the target in one step only on `commit`, once every
// byte is known to be on disk. Anything else (an error, an interruption) removes the partial file
// and leaves the target as it was; what a killed run left is removed by the next render of the
// same target.
class WavFileSink : public AudioSink
{
public:
    // Checks the target, removes partial files of runs that no longer exist and opens this run's;
    // on failure `error` says why and null is returned.
    static std::unique_ptr<WavFileSink> open(const juce::File& target, double sampleRate, int bits,
                                             juce::String& error);
    ~WavFileSink() override;

    bool write(const juce::AudioBuffer<float>& buffer, int start, int numSamples) override;

    // Finishes the file and moves it into place; returns an error text, empty on success.
    juce::String commit();

    // ".NAME.partial-": what every partial file of this target starts with.
    static juce::String partialFilePrefix(const juce::File& target);

private:
    WavFileSink(const juce::File& target, const juce::File& partial);

    juce::File target;
    juce::File partial;
    bool streamFailed = false;
    juce::int64 extent = 0; // the bytes the file should hold
    bool committed = false;
    std::unique_ptr<juce::FileOutputStream> file; // kept here, so its state outlives the writer
    std::unique_ptr<juce::AudioFormatWriter> writer;
};

} // namespace rasmet::render
