#pragma once

#include "corvel-render/RenderScript.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace rasmet::render
{

// The transport of an offline render: always playing, at the script's tempo map, from frame 0.
class RenderPlayHead : public juce::AudioPlayHead
{
public:
    RenderPlayHead(const RenderScript& script, double sampleRate);

    void setFrame(juce::int64 frame) noexcept { currentFrame = frame; }
    juce::Optional<PositionInfo> getPosition() const override;

private:
    const std::vector<TempoPoint>& tempo;
    int beatsPerBar;
    double sampleRate;
    juce::int64 currentFrame = 0;
};

} // namespace rasmet::render
