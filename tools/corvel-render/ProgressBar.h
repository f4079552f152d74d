#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>

namespace rasmet::render
{

// A one-line progress bar redrawn in place on a terminal, at most ten times a second.
class ProgressBar
{
public:
    ProgressBar(std::FILE* stream, double sampleRate);
    ~ProgressBar();

    void update(juce::int64 done, juce::int64 total);

private:
    void draw(juce::int64 done, juce::int64 total);

    std::FILE* out;
    double sampleRate;
    double lastDrawMs = -1.0e9;
    bool drawn = false;
};

} // namespace rasmet::render
