#pragma once

#include <cstdint>
#include <vector>

namespace rasmet::demo
{

// What one demo recording is: which guitar's character, which kind of sound, at which pitch.
enum class Character
{
    archtopPickup, // renders the microphone twin alongside
    humbucker,
    sStyle, // stereo: two pickup positions
    tStyleBridge,
    tStyleNeck,
    lead
};

enum class SoundKind
{
    note,
    release,     // the fretting hand letting go
    mutedString, // one string damped by the palm
    mutedStrings,
    knock, // a tap on the body
    fingerSqueak,
    pickRest,
    harmonic,
    slide,
    legato,
    palmMute
};

struct SoundRecipe
{
    Character character = Character::humbucker;
    SoundKind kind = SoundKind::note;
    double pitch = 60.0;     // where the sound ends up (fractional MIDI note)
    int interval = 0;        // slides and legato start this many semitones below pitch
    double pitchRatio = 1.0; // the recording sounds at pitch's frequency divided by this
    int layer = 2;           // dynamic layer 0 (soft) .. 3 (hard)
    int variant = 0;         // gesture number
    double seconds = 3.0;
};

// Renders one sound at a sample rate: one or two channels of the main file and, for the
// archtop, the microphone recording of the same performance (same length).
struct RenderedSound
{
    std::vector<float> main; // interleaved
    int channels = 1;
    std::vector<float> microphone;
};

RenderedSound renderSound(const SoundRecipe& recipe, double sampleRate, std::uint64_t seed);

// Silence before a recording's first sound.
inline constexpr double preRollSeconds = 0.003;

// When a slide or legato recording of `seconds` moves from its first note to its second (after
// the pre-roll), and for how long.
double transitionStart(double seconds);
double transitionLength(SoundKind kind, double seconds);

// A microphone in front of the top: the body's air and wood modes and an early reflection, applied
// to a string's (or a pickup's) signal.
std::vector<double> microphoneTone(const std::vector<double>& in, double rate);

} // namespace rasmet::demo
