// A host state block of any bytes: the restore either changes nothing or leaves every parameter
// finite and in range, and what is saved afterwards restores to the same values.

#include "common/ParameterIds.h"
#include "core/CorvelProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
// Made once in LLVMFuzzerInitialize and reused for each input, so whatever one input restores is
// the starting state for the next.
rasmet::CorvelProcessor* processor = nullptr;

// A plain function without arguments, as std::atexit requires; the processor is reached through
// the global pointer.
void destroyProcessor()
{
    delete processor;
}

// The values stand in the order of parameterIds, so index i means the same parameter in both
// checks below.
std::vector<float> valuesOf(const rasmet::CorvelProcessor& p)
{
    std::vector<float> values;
    for (const auto id : rasmet::parameterIds)
        values.push_back(p.getParameterValue(juce::String(id.data())));
    return values;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The message manager is created on this thread before the processor is constructed.
    juce::MessageManager::getInstance();
    processor = new rasmet::CorvelProcessor(
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvel-fuzz-unused"));
    std::atexit(destroyProcessor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The restore takes its size as an int; a larger size would not survive the cast.
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return 0;
    processor->setStateInformation(data, static_cast<int>(size));

    auto& state = processor->parameterState();
    const auto values = valuesOf(*processor);
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto* parameter = state.getParameter(juce::String(rasmet::parameterIds[i].data()));
        const auto& range = parameter->getNormalisableRange();
        // NaN compares false with both bounds, so the range tests alone would let it through;
        // isfinite catches it.
        if (!std::isfinite(values[i]) || values[i] < range.start || values[i] > range.end)
            std::abort();
    }
    if (processor->fxPage() < 0 || processor->fxPage() > 6 || processor->performancePage() < 0 ||
        processor->performancePage() > 4)
        std::abort();

    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    const auto restored = valuesOf(*processor);
    // The tolerance grows with the value: 0 may come back off by 0.0001, 1000 by about 0.1.
    for (size_t i = 0; i < values.size(); ++i)
        if (std::abs(restored[i] - values[i]) > 1e-4f * (1.0f + std::abs(values[i])))
        {
            std::fprintf(stderr, "%s: %g restored as %g\n", rasmet::parameterIds[i].data(),
                         static_cast<double>(values[i]), static_cast<double>(restored[i]));
            std::abort();
        }
    return 0;
}
