#pragma once

#include "corvel-render/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace rasmet::render
{

// Writes a stereo WAV file (24-bit integer or 32-bit float) into a hidden temporary file next to the
// target, which replaces the target only on `commit`. Anything else (an error, an interruption, a
// crash before commit) leaves the target as it was and no partial file behind.
class WavFileSink : public AudioSink
{
public:
    // Checks the target and opens the temporary file; on failure `error` says why and null is returned.
    static std::unique_ptr<WavFileSink> open(const juce::File& target, double sampleRate, int bits,
                                             juce::String& error);

    bool write(const juce::AudioBuffer<float>& buffer, int start, int numSamples) override;

    // Finishes the file and moves it into place; returns an error text, empty on success.
    juce::String commit();

private:
    explicit WavFileSink(const juce::File& target);

    juce::File target;
    juce::TemporaryFile temporary;
    juce::FileOutputStream* stream = nullptr; // owned by the writer
    std::unique_ptr<juce::AudioFormatWriter> writer;
};

} // namespace rasmet::render
