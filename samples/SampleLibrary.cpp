#include "samples/SampleLibrary.h"

namespace rasmet
{

SampleLibrary::SampleLibrary() = default;
SampleLibrary::~SampleLibrary() = default;

const SampleSet* SampleLibrary::getSampleSet(int) const noexcept
{
    return nullptr;
}

void SampleLibrary::waitForSampleSet(int) {}

juce::String SampleLibrary::getStatusText() const
{
    return "No guitar samples installed";
}

} // namespace rasmet
