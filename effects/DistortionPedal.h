#pragma once

#include "dsp/GainSmoother.h"
#include "dsp/LatencyAlignedDelay.h"
#include "dsp/Oversampler.h"
#include "dsp/RampSmoother.h"
#include "effects/DryWetRows.h"
#include "effects/EffectEngine.h"
#include "effects/EffectSettings.h"
#include "effects/PedalCircuit.h"
#include "effects/PedalModels.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace rasmet
{

// The distortion pedal before the amplifier: four circuit models run at four times the host rate,
// crossfaded on a model change, blended against a latency-aligned dry path so that mix and bypass
// keep the same latency. Audio thread only: prepare sizes everything, applySettings, reset and
// process never allocate, lock or wait; process works in place on channels 0 and 1.
class DistortionPedal final : public EffectEngine<PedalSettings>
{
public:
    DistortionPedal();
    ~DistortionPedal() override;

    void prepare(double sampleRate, int maximumBlockSize, const PedalSettings& settings) override;
    void applySettings(const PedalSettings& settings) noexcept override;
    void reset() noexcept override;
    // A negative count means up to the end of the buffer.
    void process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept override;
    int latencySamples() const noexcept override { return latency; }

private:
    void processChunk(float* left, float* right, int n) noexcept;
    void bypassChunk(float* left, float* right, int n) noexcept;
    void clearCircuits() noexcept;
    void restartLawRefreshes() noexcept;
    void tickControls(int firstSample, int count) noexcept;
    void processOversampled(float* left, float* right, int firstSample, int count) noexcept;

    // The laws hold exponentials and divisions, so they follow the drive and tone ramps coarsely.
    static constexpr int lawRefreshInterval = 16;
    // Oversampled samples whose controls are ticked ahead of the circuits (a multiple of four).
    static constexpr int controlBlockSize = 64;

    // The per-sample controls of one control block, and the points where the laws are refreshed.
    struct LawRefresh
    {
        int sample = 0;
        float drive = 0.0f;
        float tone = 0.0f;
    };
    using ControlRow = std::array<float, controlBlockSize>;
    struct ControlBlock
    {
        std::array<ControlRow, pedalModelCount> weight{};
        ControlRow drive{}, tone{}, mix{}, enabled{};
        ControlRow gain{}, sumLeft{}, sumRight{}, circuitLeft{}, circuitRight{};
        std::array<LawRefresh, controlBlockSize / lawRefreshInterval + 1> refreshes{};
    };

    PedalSettings current;
    bool targetsSet = false; // the smoothers' targets are current's
    int largestChunk = 32;
    int latency = 0;
    StereoOversampler oversampler;
    LatencyAlignedDelay dryPath;
    DryWetRows rows;
    std::array<PedalCircuit, pedalModelCount> circuits;
    std::array<RampSmoother, pedalModelCount> weights;
    RampSmoother drive, tone, mix, enabled;
    GainSmoother level;
    ControlBlock controls;
    int refreshCount = 0;
    int refreshCounter = 0;
    // The law every circuit holds; a refresh that would bring the same law changes nothing.
    LawRefresh heldLaw;
    bool lawHeld = false;
    bool bypassed = false;
    // Bypassed in silence with a dry path cleared of all it held: silence then only moves it on.
    bool dryQuiet = false;
};

} // namespace rasmet
