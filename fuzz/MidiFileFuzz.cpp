// Any bytes as a MIDI file for the renderer: either one message, or notes and controllers in time
// order at finite times from zero, within the file's own length.

#include "corvel-render/MidiFileScript.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto result = rasmet::render::readMidiScript(data, size, "input");
    if (result.error.isNotEmpty())
    {
        if (!result.script.midi.empty())
            std::abort();
        return 0;
    }
    if (result.script.midi.empty() || !std::isfinite(result.script.lengthSeconds))
        std::abort();
    double previous = 0.0;
    for (const auto& event : result.script.midi)
    {
        if (!std::isfinite(event.seconds) || event.seconds < previous ||
            event.seconds > result.script.lengthSeconds)
            std::abort();
        previous = event.seconds;
    }
    return 0;
}
