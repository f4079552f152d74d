#include "corvel-render/WavFileSink.h"

namespace rasmet::render
{

WavFileSink::WavFileSink(const juce::File& file)
    : target(file), temporary(file, juce::TemporaryFile::useHiddenFile)
{
}

std::unique_ptr<WavFileSink> WavFileSink::open(const juce::File& target, double sampleRate, int bits,
                                               juce::String& error)
{
    const auto name = target.getFullPathName();
    if (target.isDirectory())
    {
        error = "The output path " + name + " is a folder.";
        return nullptr;
    }
    if (!target.getParentDirectory().isDirectory())
    {
        error = "The output folder " + target.getParentDirectory().getFullPathName() + " does not exist.";
        return nullptr;
    }

    std::unique_ptr<WavFileSink> sink(new WavFileSink(target));
    auto fileStream = std::make_unique<juce::FileOutputStream>(sink->temporary.getFile());
    if (!fileStream->openedOk())
    {
        error = "Cannot write the output file " + name + ".";
        return nullptr;
    }
    auto* rawStream = fileStream.get();
    juce::WavAudioFormat format;
    sink->writer.reset(format.createWriterFor(fileStream.get(), sampleRate, 2, bits, {}, 0));
    if (sink->writer == nullptr)
    {
        error =
            "Cannot write a " + juce::String(bits) + "-bit WAV file at " + juce::String(sampleRate) + " Hz.";
        return nullptr;
    }
    fileStream.release(); // the writer owns it now
    sink->stream = rawStream;
    return sink;
}

bool WavFileSink::write(const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    return writer->writeFromAudioSampleBuffer(buffer, start, numSamples) && stream->getStatus().wasOk();
}

juce::String WavFileSink::commit()
{
    const auto failure = "Cannot write the output file " + target.getFullPathName() + ".";
    if (!writer->flush() || !stream->getStatus().wasOk())
        return failure;
    writer.reset();
    stream = nullptr;
    if (!temporary.overwriteTargetFileWithTemporary())
        return failure;
    return {};
}

} // namespace rasmet::render
