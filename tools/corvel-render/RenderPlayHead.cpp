#include "corvel-render/RenderPlayHead.h"

#include <algorithm>
#include <cmath>

namespace rasmet::render
{

RenderPlayHead::RenderPlayHead(const RenderScript& script, double rate)
    : tempo(script.tempo), beatsPerBar(script.beatsPerBar), sampleRate(rate)
{
}

juce::Optional<juce::AudioPlayHead::PositionInfo> RenderPlayHead::getPosition() const
{
    const double seconds = static_cast<double>(currentFrame) / sampleRate;
    auto point = std::upper_bound(tempo.begin(), tempo.end(), seconds,
                                  [](double s, const TempoPoint& p) { return s < p.seconds; });
    const auto& segment = point == tempo.begin() ? tempo.front() : *std::prev(point);
    const double ppq = segment.ppq + (seconds - segment.seconds) * segment.bpm / 60.0;

    PositionInfo info;
    info.setBpm(segment.bpm);
    info.setTimeSignature(TimeSignature{beatsPerBar, 4});
    info.setTimeInSamples(currentFrame);
    info.setTimeInSeconds(seconds);
    info.setPpqPosition(ppq);
    info.setPpqPositionOfLastBarStart(std::floor(ppq / beatsPerBar) * beatsPerBar);
    info.setIsPlaying(true);
    return info;
}

} // namespace rasmet::render
