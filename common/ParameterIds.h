#pragma once

#include "common/GuitarStrings.h"

#include <array>
#include <string_view>

namespace rasmet
{

// The host parameters in creation order, the one list that both the enum and the ID strings come
// from. The order is part of the plug-in's contract with hosts and stored documents: never reorder,
// only append.
// clang-format off
#define CORVEL_PARAMETERS(X) \
    X(microphone) \
    X(releaseNoise) \
    X(ampType) \
    X(ampGain) \
    X(ampBass) \
    X(ampMid) \
    X(ampTreble) \
    X(ampCabinet) \
    X(ampLevel) \
    X(midiMode) \
    X(root) \
    X(quality) \
    X(voicing) \
    X(bass) \
    X(velocity) \
    X(strum) \
    X(human) \
    X(palm) \
    X(release) \
    X(tempo) \
    X(ring) \
    X(arp) \
    X(pattern) \
    X(division) \
    X(tone) \
    X(body) \
    X(chorus) \
    X(compress) \
    X(delay) \
    X(delayTime) \
    X(feedback) \
    X(delaySync) \
    X(reverb) \
    X(room) \
    X(output) \
    X(stroke) \
    X(legato) \
    X(air) \
    X(lowCut) \
    X(bodyFreq) \
    X(toneMix) \
    X(compThreshold) \
    X(compRatio) \
    X(compAttack) \
    X(compRelease) \
    X(compMakeup) \
    X(driveMix) \
    X(driveGain) \
    X(driveTone) \
    X(driveBias) \
    X(cabinet) \
    X(driveLevel) \
    X(modRate) \
    X(modDepth) \
    X(modCentre) \
    X(modFeedback) \
    X(modWidth) \
    X(crossfeed) \
    X(delayLow) \
    X(delayHigh) \
    X(delayColour) \
    X(delayWidth) \
    X(reverbDecay) \
    X(preDelay) \
    X(damping) \
    X(reverbWidth) \
    X(reverbLow) \
    X(reverbHigh) \
    X(pan) \
    X(width) \
    X(fxMix) \
    X(ceiling) \
    X(limitRelease) \
    X(toneOn) \
    X(compOn) \
    X(driveOn) \
    X(modOn) \
    X(delayOn) \
    X(reverbOn) \
    X(limiterOn) \
    X(driveType) \
    X(modType) \
    X(reverbType) \
    X(tuneLowE) \
    X(stringLowE) \
    X(tuneA) \
    X(stringA) \
    X(tuneD) \
    X(stringD) \
    X(tuneG) \
    X(stringG) \
    X(tuneB) \
    X(stringB) \
    X(tuneHighE) \
    X(stringHighE) \
    X(capo) \
    X(guitarModel) \
    X(pedalEnabled) \
    X(pedalModel) \
    X(pedalDrive) \
    X(pedalTone) \
    X(pedalLevel) \
    X(pedalMix) \
    X(sStyle) \
    X(tStyle) \
    X(tPickup) \
    X(tArticulation) \
    X(gestureLevel) \
    X(gestureKeys) \
    X(archtopGestureKeys) \
    X(sgLead) \
    X(leadArticulation) \
    X(rhythm) \
    X(rhythmGrid) \
    X(rhythmBars) \
    X(rhythmSwing) \
    X(rhythmLatch) \
    X(rhythmChange) \
    X(chordSplit) \
    X(chordRecognition)
// clang-format on

// clang-format off
enum class Param : int
{
#define CORVEL_PARAMETER_ENUMERATOR(name) name,
    CORVEL_PARAMETERS(CORVEL_PARAMETER_ENUMERATOR)
#undef CORVEL_PARAMETER_ENUMERATOR
    count
};
// clang-format on

inline constexpr int parameterCount = static_cast<int>(Param::count);

inline constexpr std::array<std::string_view, parameterCount> parameterIds{
#define CORVEL_PARAMETER_ID(name) #name,
    CORVEL_PARAMETERS(CORVEL_PARAMETER_ID)
#undef CORVEL_PARAMETER_ID
};

constexpr std::string_view parameterId(Param p) noexcept
{
    return parameterIds[static_cast<size_t>(p)];
}

// Index of a parameter ID in creation order, or -1 when the ID names no parameter.
int parameterIndexOf(std::string_view id) noexcept;

// The six open-string tuning parameters and chord-string switches, low E first.
inline constexpr std::array<Param, guitarStringCount> stringTuningParams{
    Param::tuneLowE, Param::tuneA, Param::tuneD, Param::tuneG, Param::tuneB, Param::tuneHighE};
inline constexpr std::array<Param, guitarStringCount> stringSwitchParams{
    Param::stringLowE, Param::stringA, Param::stringD, Param::stringG, Param::stringB, Param::stringHighE};

} // namespace rasmet
