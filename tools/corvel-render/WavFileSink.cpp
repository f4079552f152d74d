#include "corvel-render/WavFileSink.h"

#include <cstring>

namespace rasmet::render
{
namespace
{
// The framework's writer owns and deletes the stream it is given; this one hands everything on to
// the sink's file. Towards a stream that cannot go back it holds back the first bytes: a header
// rewritten before they go out lands in them; past that the sizes are marked unknown and the
// writer's final rewrite of the header is dropped.
class ForwardingStream : public juce::OutputStream
{
public:
    explicit ForwardingStream(SafeFileWriter& target) : file(target), streaming(!target.canSeek()) {}
    // The writer destroys its stream after its last header: a file that is all held back goes out
    // whole, sizes and all.
    ~ForwardingStream() override { release(false); }

    void flush() override {}
    juce::int64 getPosition() override { return streaming ? position : file.getPosition(); }

    bool setPosition(juce::int64 newPosition) override
    {
        if (!streaming)
            return file.setPosition(newPosition);
        position = newPosition;
        return true;
    }

    bool write(const void* data, size_t size) override
    {
        if (!streaming)
            return file.write(data, size);
        if (!released)
        {
            const auto end = static_cast<size_t>(position) + size;
            if (held.getSize() < end)
                held.setSize(end, true);
            std::memcpy(static_cast<char*>(held.getData()) + position, data, size);
            position += static_cast<juce::int64>(size);
            return held.getSize() < heldBytes || release(true);
        }
        const bool behind = position < sent;
        position += static_cast<juce::int64>(size);
        if (behind)
            return true; // the final header: a stream cannot go back to it
        sent += static_cast<juce::int64>(size);
        return file.write(data, size);
    }

    // Sends what is held; with `sizesUnknown`, the RIFF and data sizes first say "unknown".
    bool release(bool sizesUnknown)
    {
        if (released)
            return true;
        released = true;
        if (sizesUnknown)
            markSizesUnknown();
        sent = static_cast<juce::int64>(held.getSize());
        return file.write(held.getData(), held.getSize());
    }

private:
    static constexpr size_t heldBytes = 64 * 1024;

    void markSizesUnknown()
    {
        auto* bytes = static_cast<juce::uint8*>(held.getData());
        const auto size = held.getSize();
        if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0)
            return;
        std::memset(bytes + 4, 0xff, 4);
        for (size_t chunk = 12; chunk + 8 <= size;)
        {
            if (std::memcmp(bytes + chunk, "data", 4) == 0)
            {
                std::memset(bytes + chunk + 4, 0xff, 4);
                return;
            }
            const auto length = juce::ByteOrder::littleEndianInt(bytes + chunk + 4);
            chunk += 8 + length + (length & 1);
        }
    }

    SafeFileWriter& file;
    const bool streaming;
    juce::MemoryBlock held;
    bool released = false;
    juce::int64 position = 0, sent = 0;
};
} // namespace

WavFileSink::WavFileSink(std::unique_ptr<SafeFileWriter> target) : file(std::move(target)) {}

WavFileSink::~WavFileSink()
{
    writer.reset();
}

std::unique_ptr<WavFileSink> WavFileSink::open(const juce::File& target, double sampleRate, int bits,
                                               juce::String& error)
{
    FileWriteResult failure;
    auto file = SafeFileWriter::open(target, failure);
    if (file == nullptr)
    {
        error = failure.message();
        return nullptr;
    }
    std::unique_ptr<WavFileSink> sink(new WavFileSink(std::move(file)));
    auto stream = std::make_unique<ForwardingStream>(*sink->file);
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
    return writer->writeFromAudioSampleBuffer(buffer, start, numSamples) && !file->hasFailed();
}

juce::String WavFileSink::writeFailure() const
{
    return file->status().message();
}

juce::String WavFileSink::finish()
{
    // The writer's last header goes out when it is destroyed: only then is the file complete.
    writer.reset();
    const auto result = file->finish();
    return result.ok() ? juce::String() : result.message();
}

juce::String WavFileSink::commit()
{
    if (auto error = finish(); error.isNotEmpty())
        return error;
    const auto result = file->commit();
    return result.ok() ? juce::String() : result.message();
}

} // namespace rasmet::render
