/*
 * Derives the transport position from the frame last set, converting it to seconds and then to
 * quarter notes through the tempo map.
 */
#include "corvel-render/RenderPlayHead.h"

#include "notation/MusicTime.h"

#include <cmath>

namespace rasmet::render
{

// Keeps a reference to the script's tempo map, so the script must outlive this object.
RenderPlayHead::RenderPlayHead(const RenderScript& script, double rate)
    : tempo(script.tempo), beatsPerBar(script.beatsPerBar), sampleRate(rate)
{
}

juce::Optional<juce::AudioPlayHead::PositionInfo> RenderPlayHead::getPosition() const
{
    const double seconds = static_cast<double>(currentFrame) / sampleRate;
    const auto& segment = tempoSegmentAt(tempo, seconds);
    const double ppq = ppqAtSeconds(tempo, seconds);

    PositionInfo info;
    info.setBpm(segment.bpm);
    info.setTimeSignature(TimeSignature{beatsPerBar, 4});
    info.setTimeInSamples(currentFrame);
    info.setTimeInSeconds(seconds);
    info.setPpqPosition(ppq);
    // In 4/4, ppq 9.5 gives floor(2.375) * 4 = 8.
    info.setPpqPositionOfLastBarStart(std::floor(ppq / beatsPerBar) * beatsPerBar);
    info.setIsPlaying(true);
    return info;
}

} // namespace rasmet::render
