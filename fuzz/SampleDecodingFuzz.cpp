// Any bytes as a sample file of an imported instrument (WAV, FLAC or Ogg Vorbis by their first
// bytes): the decoder refuses them with a reason or yields one or two equally long channels of
// finite samples at a sensible rate.

#include "import/SampleDecoding.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rasmet::import::DecodedSample sample;
    const auto error = rasmet::import::decodeSampleData(
        juce::MemoryBlock(data, size), [](double) { return juce::int64(1) << 16; }, sample);
    if (error.isNotEmpty())
        return 0;
    if (sample.channels.empty() || sample.channels.size() > 2 || !(sample.sampleRate >= 8000.0) ||
        sample.fileFrames < 4)
        std::abort();
    for (const auto& channel : sample.channels)
    {
        if (channel.size() != sample.channels.front().size() || channel.size() > size_t(1) << 16)
            std::abort();
        for (const auto x : channel)
            if (!std::isfinite(x))
                std::abort();
    }
    return 0;
}
