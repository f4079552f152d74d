// A user pattern file and pattern text: any bytes must give a readable pattern or one message, and a
// pattern read must read again the same from what it writes.

#include "rhythm/PatternFile.h"
#include "rhythm/PatternText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = rasmet::readPatternFile(data, size);
    if (read.ok() == read.error.isNotEmpty())
        std::abort();
    if (read.ok())
    {
        if (!rasmet::isValidPatternLabel(read.pattern.name) ||
            !rasmet::readPatternText(read.pattern.steps).ok())
            std::abort();
        const auto written = rasmet::writePatternFile(read.pattern);
        const auto again = rasmet::readPatternFile(written.toRawUTF8(), written.getNumBytesAsUTF8());
        if (!again.ok() || again.pattern != read.pattern)
            std::abort();
    }

    // The same bytes as the renderer's or the state's pattern text.
    const auto text = juce::String::createStringFromData(data, static_cast<int>(size));
    const auto steps = rasmet::readPatternText(text);
    if (steps.ok() != (steps.steps.count > 0) || steps.steps.count > rasmet::maxPatternSteps)
        std::abort();
    if (steps.ok() && !(rasmet::readPatternText(rasmet::patternText(steps.steps)).steps == steps.steps))
        std::abort();
    return 0;
}
