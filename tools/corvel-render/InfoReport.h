#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{
class CorvelProcessor;
}

namespace rasmet::render
{

// The `--info` text: sample root, library status, each slot's recordings, latency and tail of the
// prepared processor. Call once the library has finished loading.
juce::String infoReport(CorvelProcessor& processor);

} // namespace rasmet::render
