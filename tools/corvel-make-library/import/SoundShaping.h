#pragma once

#include "ImportSource.h"

namespace rasmet::import
{

// What the importer does to a source recording to fit a layout file, and the kinds of sound it
// makes from plain notes where a source has none of its own. Plain functions over `Audio`; any
// thread.

float peakOf(const Audio& audio);
void applyGain(Audio& audio, double gain);

// Mono as the mean of the channels; two channels as they are, or the one channel twice.
void toChannels(Audio& audio, int channels);

// Drops what comes before the first sound but the generator's pre-roll.
void trimLeadingSilence(Audio& audio);
// Drops the silence after the last sound.
void trimTrailingSilence(Audio& audio);
// Cuts to `seconds` with a short fade at the end, or keeps a shorter recording whole (it still ends
// with the fade, so that it never stops on a click).
void cutToLength(Audio& audio, double seconds);

// A palm-muted note from an open one: the highs and the ring damped within a fraction of a second.
void dampIntoMute(Audio& audio);
// A natural harmonic's bell-like tone from a picked note at its pitch: the lowest partials only,
// without the pick's attack.
void filterIntoHarmonic(Audio& audio, double pitch);
// The neck pickup's warmer tone from the same recordings.
void darkenForNeck(Audio& audio);
// The archtop's microphone recording made from its pickup recording: the body and room model the
// generator uses, at the pickup's peak level.
std::vector<float> microphoneTwin(const Audio& mono);

} // namespace rasmet::import
