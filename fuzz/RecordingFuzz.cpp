// Any bytes as a WAV file: the parser either refuses them or yields a recording whose every
// read stays inside its data.

#include "samples/Recording.h"

#include <cmath>
#include <cstdlib>

// Loads the input from memory, then checks an accepted recording's fields against its data size
// before sweeping it with both read calls, so a wrong size aborts before the sweep begins.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rasmet::Recording recording;
    if (!recording.loadFromData(juce::MemoryBlock(data, size)))
    {
        if (recording.frameCount != 0 || recording.sampleAt(0, 0) != 0.0f)
            std::abort();
        return 0;
    }
    // Each count is widened before multiplying, so a large product does not overflow int and slip
    // under the size check.
    const auto bytesNeeded = recording.dataOffset + std::uint64_t(recording.frameCount) *
                                                        std::uint64_t(recording.channelCount) *
                                                        std::uint64_t(recording.bytesPerSample);
    if (recording.frameCount < 4 || bytesNeeded > recording.data.getSize() || recording.startOffset < 0 ||
        recording.startOffset >= recording.frameCount || !(recording.gain >= 0.5f && recording.gain <= 12.0f))
        std::abort();
    recording.fadeFrames = 441;
    // For 4 frames, 4 / 64 is 0 and the sweep would never advance; the floor of 1 makes it visit
    // frames -2 to 6.
    const int step = std::max(1, recording.frameCount / 64);
    for (int frame = -2; frame < recording.frameCount + 3; frame += step)
        for (int channel = -1; channel < 4; ++channel)
        {
            const float a = recording.sampleAt(channel, frame);
            const float b = recording.interpolatedAt(channel, double(frame) + 0.37);
            // The negated comparison also catches NaN, which fails every ordered test.
            if (!(std::abs(a) <= 1.0f) || !std::isfinite(b))
                std::abort();
        }
    return 0;
}
