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

} // namespace rasmet::demo
