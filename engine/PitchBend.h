#pragma once

namespace rasmet
{

// The ratio a pitch-wheel value (0..16383, centre 8192) bends the voices of its channel by: a range
// of +/-2 semitones, 2^((v - 8192) / 8192 x 2 / 12), from a table made at the first call (the engine
// makes the first one when it is constructed, off the audio thread). Values outside are clamped.
float pitchBendRatio(int wheelValue) noexcept;

// A pitch-wheel message of one channel at a frame of a run rendered with the bend as a lane.
struct PitchBendPoint
{
    int frame = 0;
    int value = 8192;
};

} // namespace rasmet
