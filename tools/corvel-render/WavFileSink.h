#pragma once

#include "common/SafeFileWrite.h"
#include "corvel-render/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace rasmet::render
{

// Writes a stereo WAV file (24-bit integer or 32-bit float) through the safe write: the target is
// replaced only on `commit`, once every byte is on the disk; anything else (an error, an
// interruption) leaves it as it was. A pipe or terminal named as the target gets the WAV as a
// stream, its sizes marked unknown as streaming readers expect (a pipe cannot go back to the
// header), unless the whole file fits in what is held back before the first bytes go out.
// Main thread only.
class WavFileSink : public AudioSink
{
public:
    // On failure `error` says why and null is returned.
    static std::unique_ptr<WavFileSink> open(const juce::File& target, double sampleRate, int bits,
                                             juce::String& error);
    ~WavFileSink() override;

    bool write(const juce::AudioBuffer<float>& buffer, int start, int numSamples) override;
    juce::String writeFailure() const override;

    // Completes the file on the disk; the target is still untouched. An error text, empty on success.
    juce::String finish();
    // Finishes if needed, then moves the file into place; an error text, empty on success.
    juce::String commit();

private:
    explicit WavFileSink(std::unique_ptr<SafeFileWriter> file);

    std::unique_ptr<SafeFileWriter> file;
    std::unique_ptr<juce::AudioFormatWriter> writer;
};

} // namespace rasmet::render
