#pragma once

#include <cstddef>

namespace rasmet
{

// Row indices of the studio settings record, in the order of the effect parameter table.
enum class StudioRow : int
{
    tone,
    body,
    air,
    lowCut,
    bodyFreq,
    toneMix,
    compress,
    compThreshold,
    compRatio,
    compAttack,
    compRelease,
    compMakeup,
    driveMix,
    driveGain,
    driveTone,
    driveBias,
    cabinet,
    driveLevel,
    chorus,
    modRate,
    modDepth,
    modCentre,
    modFeedback,
    modWidth,
    delay,
    delayTime,
    feedback,
    crossfeed,
    delayLow,
    delayHigh,
    delayColour,
    delayWidth,
    reverb,
    reverbDecay,
    preDelay,
    room,
    damping,
    reverbWidth,
    reverbLow,
    reverbHigh,
    output,
    pan,
    width,
    fxMix,
    ceiling,
    limitRelease,
    count
};

// The seven sections, in chain order; also the order of the section switches.
enum class StudioSection : int
{
    tone,
    comp,
    drive,
    mod,
    delay,
    reverb,
    output,
    count
};

constexpr size_t rowIndex(StudioRow row) noexcept
{
    return static_cast<size_t>(row);
}

constexpr size_t sectionIndex(StudioSection section) noexcept
{
    return static_cast<size_t>(section);
}

} // namespace rasmet
