#pragma once

#include "ImportSource.h"

#include "dsp/SincResampler.h"

namespace rasmet::import
{

// A slide or a legato move between two recorded notes, with the generator's timing: the first
// note rings, then over the move its pitch glides to the second note's while the second note
// (gliding into place from the first's pitch) fades in; after the move only the second note sounds.
// A slide keeps the ringing string (the second note continues where the first is in its decay);
// a hammer-on or pull-off sounds the second note's own attack, at the ringing string's level.
struct GlideMove
{
    double start = 0.18;   // seconds from the first sound
    double length = 0.09;  // seconds
    bool reattack = false; // legato: the second note starts with its attack
};

// Both notes at the output rate, each at its own pitch; the result is as long as the second note
// allows, at most `seconds`.
Audio glide(const Audio& first, double firstPitch, const Audio& second, double secondPitch,
            const GlideMove& move, double seconds, const SincResampler& resampler);

} // namespace rasmet::import
