#include "corvel-render/WavFileSink.h"

#include "corvel-render/ConsolePlatform.h"
#include "corvel-render/PartialFile.h"

namespace rasmet::render
{
namespace
{
// The writer owns and deletes the stream it is given; this one passes everything on to the sink's
// own file stream, remembers any write that did not go through, and how far the file reaches (the
// writer ends by going back to rewrite the header).
class CheckedStream : public juce::OutputStream
{
public:
    CheckedStream(juce::FileOutputStream& fileStream, bool& failedFlag, juce::int64& extentBytes)
        : file(fileStream), failed(failedFlag), extent(extentBytes)
    {
    }

    void flush() override { file.flush(); }
    bool setPosition(juce::int64 position) override { return note(file.setPosition(position)); }
    juce::int64 getPosition() override { return file.getPosition(); }
    bool write(const void* data, size_t bytes) override
    {
        const bool ok = file.write(data, bytes);
        extent = juce::jmax(extent, file.getPosition());
        return note(ok);
    }

private:
    bool note(bool ok)
    {
        if (!ok || file.getStatus().failed())
            failed = true;
        return !failed;
    }

    juce::FileOutputStream& file;
    bool& failed;
    juce::int64& extent;
};

// The RIFF header states the size of everything after its first 8 bytes; a file cut short by a full
// disk disagrees with it.
bool headerMatchesSize(const juce::File& file)
{
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return false;
    char tag[4] = {};
    if (in.read(tag, 4) != 4)
        return false;
    const auto stated = static_cast<juce::uint32>(in.readInt());
    if (juce::String(tag, 4) == "RF64")
        return true; // sizes live in the ds64 chunk; the byte count check still applies
    return juce::String(tag, 4) == "RIFF" && juce::int64(stated) + 8 == in.getTotalLength();
}

} // namespace

juce::String WavFileSink::partialFilePrefix(const juce::File& target)
{
    return render::partialFilePrefix(target);
}

WavFileSink::WavFileSink(const juce::File& targetFile, const juce::File& partialFile)
    : target(targetFile), partial(partialFile)
{
}

WavFileSink::~WavFileSink()
{
    writer.reset();
    file.reset();
    if (!committed)
        partial.deleteFile();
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

    removePartialLeftovers(target);
    const auto partial = partialFileFor(target);
    std::unique_ptr<WavFileSink> sink(new WavFileSink(target, partial));
    partial.deleteFile(); // the framework's stream would append to an old one
    sink->file = std::make_unique<juce::FileOutputStream>(partial);
    if (!sink->file->openedOk())
    {
        error = "Cannot write the output file " + name + ".";
        return nullptr;
    }
    auto stream = std::make_unique<CheckedStream>(*sink->file, sink->streamFailed, sink->extent);
    juce::WavAudioFormat format;
    sink->writer.reset(format.createWriterFor(stream.get(), sampleRate, 2, bits, {}, 0));
    if (sink->writer == nullptr)
    {
        error =
            "Cannot write a " + juce::String(bits) + "-bit WAV file at " + juce::String(sampleRate) + " Hz.";
        return nullptr;
    }
    stream.release(); // the writer owns it now
    return sink;
}

bool WavFileSink::write(const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    return writer->writeFromAudioSampleBuffer(buffer, start, numSamples) && !streamFailed;
}

juce::String WavFileSink::commit()
{
    const auto failure = "Cannot write the output file " + target.getFullPathName() + ".";
    // The writer's last header and buffered bytes go out when it is destroyed: only then can the
    // stream's state and the size on disk tell whether everything arrived.
    writer.reset();
    file->flush();
    const bool streamOk = !streamFailed && file->getStatus().wasOk();
    file.reset();
    if (!streamOk || partial.getSize() != extent || !headerMatchesSize(partial) || !syncFileToDisk(partial))
        return failure;
    if (!replaceFileAtomically(partial, target))
        return failure;
    committed = true;
    return {};
}

} // namespace rasmet::render
