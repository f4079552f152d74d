#pragma once

#include "dsp/AlignedDryTap.h"
#include "dsp/RampSmoother.h"
#include "dsp/StereoDcBlocker.h"
#include "effects/EffectEngine.h"
#include "effects/EffectSettings.h"
#include "effects/QuietWatch.h"
#include "effects/StudioComp.h"
#include "effects/StudioDelay.h"
#include "effects/StudioDrive.h"
#include "effects/StudioLanes.h"
#include "effects/StudioMod.h"
#include "effects/StudioOutput.h"
#include "effects/StudioReverb.h"
#include "effects/StudioTone.h"

#include <array>
#include <vector>

namespace rasmet
{

// The studio chain: tone, compressor, drive, modulation, delay, reverb and output with limiter, in
// series, with one constant latency (the Drive section's oversampler) on every path.
// Audio thread only; only prepare allocates. process() works in place on channels 0 and 1.
class StudioEffects final : public EffectEngine<StudioEffectSettings>
{
public:
    void prepare(double sampleRate, int maximumBlockSize, const StudioEffectSettings& settings) override;
    void applySettings(const StudioEffectSettings& settings) noexcept override;
    void reset() noexcept override;
    void process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept override;
    int latencySamples() const noexcept override { return latency; }

    // The chain's share of the plug-in's tail, from the settings of the last block.
    double tailSeconds() const noexcept;

    // Observers for tests: the silent shortcut is armed until the first non-zero sample after a reset.
    bool isFresh() const noexcept { return fresh; }
    const StudioEffectSettings& settings() const noexcept { return current; }
    // Measurements compare the silent shortcut with processing the same silence in full.
    void setSilentShortcutEnabled(bool enabled) noexcept { silentShortcut = enabled; }
    // Tests compare switched-off sections that skip their work with ones that run it under a mix of 0.
    void setSleepEnabled(bool enabled) noexcept { sleepEnabled = enabled; }
    // True while a switched-off section skips its work (see wakeFor).
    bool isAsleep(StudioSection section) const noexcept { return asleep[sectionIndex(section)]; }
    // Tests compare the phaser's coefficients and the compressors' powers with the library's functions.
    void setReferenceArithmetic(bool enabled) noexcept
    {
        mod.setReferenceArithmetic(enabled);
        comp.setReferenceArithmetic(enabled);
        output.setReferenceArithmetic(enabled);
    }

private:
    void processChunk(float* left, float* right, int n) noexcept;
    void processSilence(float* left, float* right, int n) noexcept;
    bool isClear() const noexcept;
    void armSilentShortcut() noexcept;
    RampSmoother& sectionRamp(StudioSection section) noexcept { return sectionRamps[sectionIndex(section)]; }
    // Whether a section runs this chunk. A section switched off with its crossfade ended multiplies
    // its wet signal by exactly 0, so its output is its input: it sleeps and skips its work. Falling
    // asleep clears its filters, envelopes, phasers and the reverb; only the Mod and Delay lines keep
    // taking their input's share meanwhile, so that the first delayed samples after it wakes are the
    // input's own history and no step. Switched on again, it fades in under its ramp from 0.
    bool wakeFor(StudioSection section) noexcept;
    void fallAsleep(StudioSection section) noexcept;

    StudioEffectSettings current;
    double sampleRate = 48000.0;
    int largestChunk = 0; // 0 until prepared: process then leaves the buffer alone
    int latency = 0;
    bool initialised = false;
    bool fresh = true;
    bool silentShortcut = true;
    bool sleepEnabled = true;
    std::array<bool, static_cast<size_t>(StudioSection::count)> asleep{};
    QuietWatch quiet;

    StudioLanes lanes;
    std::array<RampSmoother, static_cast<size_t>(StudioSection::count)> sectionRamps;

    StereoDcBlocker dcBlocker;
    AlignedDryTap dryTapA;
    AlignedDryTap dryTapB;
    std::vector<float> dryA; // two channels of the largest chunk each
    std::vector<float> dryB;
    size_t stride = 0;

    StudioTone tone;
    StudioComp comp;
    StudioDrive drive;
    StudioMod mod;
    StudioDelay echo;
    StudioReverb reverb;
    StudioOutput output;
};

} // namespace rasmet
