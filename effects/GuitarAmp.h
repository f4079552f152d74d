#pragma once

#include "dsp/GainSmoother.h"
#include "dsp/LatencyAlignedDelay.h"
#include "dsp/Oversampler.h"
#include "dsp/RampSmoother.h"
#include "effects/AmpChannel.h"
#include "effects/DryWetRows.h"
#include "effects/EffectEngine.h"
#include "effects/EffectSettings.h"
#include "effects/QuietWatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace rasmet
{

// The amplifier (Direct / DI, Clean, Crunch, Lead) with its tone stack and speaker cabinet, run at
// four times the host rate. The type is a ramped continuous value, so a type change crossfades the
// shapers, and the amplifier against the latency-aligned input below Clean. Audio thread only:
// prepare sizes everything, applySettings, reset and process never allocate, lock or wait; process
// works in place on channels 0 and 1.
class GuitarAmp final : public EffectEngine<AmpSettings>
{
public:
    GuitarAmp();
    ~GuitarAmp() override;

    void prepare(double sampleRate, int maximumBlockSize, const AmpSettings& settings) override;
    void applySettings(const AmpSettings& settings) noexcept override;
    void reset() noexcept override;
    // A negative count means up to the end of the buffer.
    void process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept override;
    int latencySamples() const noexcept override { return latency; }

    // Observers for tests: the silent shortcut is armed after a reset and once a tail has decayed.
    bool isFresh() const noexcept { return fresh; }
    // Measurements compare the silent shortcut with processing the same silence in full.
    void setSilentShortcutEnabled(bool enabled) noexcept { silentShortcut = enabled; }
    // Tests compare "Direct / DI" passing its dry path alone with the amplifier blended away in full.
    void setBypassEnabled(bool enabled) noexcept { bypassEnabled = enabled; }
    // True while "Direct / DI" is fully dry and the amplifier skips its work (see processChunk).
    bool isBypassed() const noexcept { return bypassed; }
    // Tests compare the pre-shaper worked out only when needed with it worked out on every sample.
    void setReferenceArithmetic(bool enabled) noexcept { referenceArithmetic = enabled; }

private:
    void processChunk(float* left, float* right, int n) noexcept;
    void skipSmoothers(int ticks) noexcept;
    void tickControls(int firstSample, int count) noexcept;
    bool controlsSteady() const noexcept;
    void holdControls(int firstSample, int count) noexcept;

    AmpSettings current;
    bool targetsSet = false; // the smoothers' targets are current's
    double sampleRate = 48000.0;
    int largestChunk = 32;
    int latency = 0;
    bool fresh = true;
    bool silentShortcut = true;
    bool bypassEnabled = true;
    bool bypassed = false;
    QuietWatch quiet;
    StereoOversampler oversampler;
    LatencyAlignedDelay dryPath;
    DryWetRows rows;
    RampSmoother type, cabinet;
    GainSmoother gain, bass, mid, treble, level;
    AmpCoefficients coefficients;
    AmpControlBlock controls;
    bool referenceArithmetic = false;
    AmpChannels channels;
};

} // namespace rasmet
