#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::render
{

// Every output of the renderer is first written to its partial file next to it, ".NAME.partial-PID",
// and replaces the output in one rename only when complete.

// ".NAME.partial-": what every partial file of this target starts with.
juce::String partialFilePrefix(const juce::File& target);

// This run's partial file of the target.
juce::File partialFileFor(const juce::File& target);

// Removes the partial files of the target that runs no longer running left behind.
void removePartialLeftovers(const juce::File& target);

} // namespace rasmet::render
