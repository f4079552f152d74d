#pragma once

#include <array>

namespace rasmet
{

// One distortion pedal circuit model (0 TS808, 1 DS-1, 2 RAT, 3 Big Muff) for two channels: a chain
// of one-pole stages, gain and diode clipping stages, run at the pedal's oversampled rate.
class PedalCircuit
{
public:
    static constexpr int stageCount = 7;
    static constexpr int channelCount = 2;

    // Stores the rate and model, sets the model's stage frequencies, re-applies the stored drive and
    // tone, and clears the state.
    void prepare(double tickRate, int model) noexcept;

    // Drive and tone in 0..1 (clamped). Recomputes the model's gain, resistance and, for the RAT,
    // its op-amp bandwidth and filter.
    void setDriveAndTone(float drive, float tone) noexcept;

    float process(int channel, float x) noexcept;
    void clear() noexcept;

    int model() const noexcept { return modelIndex; }

    // Stage frequencies in Hz by model; 0 marks a stage the model leaves unused.
    static const std::array<std::array<float, stageCount>, 4> stageFrequencies;

private:
    struct ChannelState
    {
        std::array<float, stageCount> s{};
        float slew = 0.0f;
        float lastInput = 0.0f;
        float lastOutput = 0.0f;
    };

    float smoothingFactor(double frequency) const noexcept;
    float modelStage(ChannelState& c, float x) noexcept;

    double fs = 192000.0;
    int modelIndex = 0;
    float drive = 0.45f;
    float tone = 0.5f;
    float gain = 1.0f;
    float resistance = 51000.0f;
    float slewLimit = 300000.0f / 192000.0f;
    float outputHighPass = 1.0f;
    std::array<float, stageCount> alpha{};
    std::array<ChannelState, channelCount> channels{};
};

} // namespace rasmet
