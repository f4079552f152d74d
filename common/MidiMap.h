#pragma once

namespace rasmet
{

// The MIDI controllers and keys the instrument answers to, apart from its notes.
namespace midiController
{
inline constexpr int modWheel = 1;
inline constexpr int volume = 7;
inline constexpr int expression = 11;
inline constexpr int sustain = 64;
inline constexpr int allSoundOff = 120;
inline constexpr int resetAllControllers = 121;
inline constexpr int allNotesOff = 123;

// The sustain pedal is down from this value on.
inline constexpr int sustainDownFrom = 64;
} // namespace midiController

namespace midiKey
{
// Key switches that play the current chord.
inline constexpr int strumDown = 24;
inline constexpr int strumUp = 26;
inline constexpr int pickChord = 28;
// Stops every voice and cuts the effect tails.
inline constexpr int stop = 29;
} // namespace midiKey

} // namespace rasmet
