#pragma once

#include "samples/SampleSet.h"

#include <functional>
#include <memory>

namespace rasmet
{

// The loader thread's exit request, checked between files.
using StopCheck = std::function<bool()>;

// What a set builder hands back: a finished set, or one status message, or (after a stop
// request) neither.
struct SetBuildResult
{
    std::unique_ptr<SampleSet> set;
    juce::String message;

    static SetBuildResult failed(const juce::String& text) { return {nullptr, text}; }
    static SetBuildResult stopped() { return {}; }
};

// The "*.wav" files below a folder as the sets index them: relative, '/'-separated.
juce::String relativeRecordingPath(const juce::File& file, const juce::File& folder);

} // namespace rasmet
