#pragma once

#include "dsp/FractionalDelayLine.h"
#include "dsp/RampSmoother.h"
#include "effects/StudioLanes.h"

#include <array>

namespace rasmet
{

// The Mod section: a chorus, a flanger or a six-stage phaser, morphing continuously as the character
// glides between them, with one sine modulator whose right-channel phase is offset by "Stereo phase".
class StudioMod
{
public:
    void prepare(double sampleRate, int character);
    void reset() noexcept;
    void setCharacter(int character) noexcept;

    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& modOn) noexcept;

    // The silent path: lines and character skip, the phase advances exactly as processing would.
    void skip(int n, RampSmoother& rate) noexcept;
    // While the section sleeps (switched off, its crossfade ended): its lines keep the input's share
    // of what processing writes, (1 - |f| / 2) x, so that it wakes with the recent input to read; the
    // modulator stands still and the character glide moves on. Falling asleep clears the phasers and
    // the feedback, which that history does not cover.
    void fallAsleep() noexcept { clearPhasers(); }
    void keepInput(const float* left, const float* right, int n, const StudioLanes& lanes) noexcept;
    // The silent path while asleep: the lines take silence, the character glide moves on.
    void skipAsleep(int n) noexcept;

    double phase() const noexcept { return modPhase; }

    // Tests compare with the library's sin, exp and tan and with every read blended, as this section
    // once computed its modulator and phaser.
    void setReferenceArithmetic(bool enabled) noexcept { reference = enabled; }

    // Empties the lines without moving the modulator (their readable part is already silent).
    void clearLines() noexcept;

    // Every filter state and line holds exact zero: silence in gives silence out, unchanged.
    bool isClear() const noexcept;

private:
    static constexpr int stageCount = 6;
    // Per block the modulator and ramps run first, then each channel in one pass per character.
    static constexpr int blockLength = 64;
    using Block = std::array<float, static_cast<size_t>(blockLength)>;

    struct Channel
    {
        FractionalDelayLine line;
        std::array<float, stageCount> stageInput{};
        std::array<float, stageCount> stageOutput{};
        float feedback = 0.0f;
    };

    float processChannel(Channel& c, float x, float lfo, float depth, float centre, float f,
                         float morph) noexcept;
    // The phaser runs only while the morph gives it weight, starting from cleared stages each time it
    // comes in (its weight then rises from 0).
    float phaser(Channel& c, float x, float w, float centre, float f) noexcept;
    void processBlock(float* left, float* right, int count, int offset, const StudioLanes& lanes,
                      RampSmoother& modOn) noexcept;
    void clearPhasers() noexcept;

    std::array<Channel, 2> channels;
    RampSmoother character;
    double rate = 48000.0;
    double modPhase = 0.0;
    bool phaserHeard = false;
    bool reference = false;
};

} // namespace rasmet
