#include "effects/StudioMod.h"
#include "common/ParameterChoices.h"

#include "dsp/FastMath.h"
#include "dsp/Simd.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr float pi = 3.14159265358979f;
constexpr double lineSeconds = 0.08;
constexpr double characterSeconds = 0.05;
// The phaser sweeps 100 Hz to 5 kHz around the centre, two octaves either way at full depth.
constexpr float ln50 = 3.91202300543f;
constexpr float ln2 = 0.69314718056f;
constexpr float quarterPi = pi / 4.0f;

inline float phaserCoefficient(float w, float centre, float fs) noexcept
{
    const float frequency =
        std::clamp(100.0f * fastExp(ln50 * centre / 100.0f + ln2 * 2.0f * w), 40.0f, 0.4f * fs);
    // (1 - tan x) / (1 + tan x) is tan(pi / 4 - x); x stays within (0, 0.4 pi], so the argument
    // stays within pi / 4 and needs no range reduction.
    return fastTanQuarter(quarterPi - pi * frequency / fs);
}

// The per-sample passes off the serial chains, each run in a baseline build and, where the processor
// has them, a build on 256-bit vectors; both give the same bits.
struct SinePass
{
    const double* phase;
    float* lfo;
    CORVEL_ALWAYS_INLINE void operator()(size_t s) const noexcept
    {
        lfo[s] = static_cast<float>(fastSin(phase[s]));
    }
};

// The chorus read: 0.5 to 30.5 ms around the centre, +/-8 ms at full depth.
inline float chorusDelay(float w, float centre, float fs) noexcept
{
    return fs * std::max(0.5f + 0.3f * centre + 8.0f * w, 0.1f) / 1000.0f;
}

// The flanger read: 0.1 to 5.1 ms around the centre, +/-2 ms at full depth.
inline float flangerDelay(float w, float centre, float fs) noexcept
{
    return fs * std::max(0.1f + 0.05f * centre + 2.0f * w, 0.05f) / 1000.0f;
}

// One of the curves above over a block: the modulation w = lfo x depth and the centre, sample by sample.
template <float (*curve)(float w, float centre, float fs)>
struct ModulatedPass
{
    const float* lfo;
    const float* depth;
    const float* centre;
    float fs;
    float* out;
    CORVEL_ALWAYS_INLINE void operator()(size_t s) const noexcept
    {
        out[s] = curve(lfo[s] * depth[s], centre[s], fs);
    }
};
using ChorusDelayPass = ModulatedPass<chorusDelay>;
using FlangerDelayPass = ModulatedPass<flangerDelay>;
using PhaserCoefficientPass = ModulatedPass<phaserCoefficient>;

template <class Pass>
CORVEL_ALWAYS_INLINE void runPass(Pass pass, size_t n) noexcept
{
    for (size_t s = 0; s < n; ++s)
        pass(s);
}

template <class Pass>
void run(Pass pass, size_t n) noexcept
{
    runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { runPass(pass, n); });
}

inline double nextPhase(double phase, double step) noexcept
{
    phase += step;
    return phase > twoPi ? phase - twoPi : phase;
}

// True when every read of the block reaches back before all of its writes (delay >= ahead + 1 with
// the line's clamp), so the reads can all come first.
bool reachesBeforeBlock(const FractionalDelayLine& line, const float* delay, int count) noexcept
{
    if (line.length() - 2 < count)
        return false;
    // An integer mask rather than a bool, so that the scan vectorises; a NaN delay counts as short.
    int shortRead = 0;
    for (size_t s = 0; s < static_cast<size_t>(count); ++s)
        shortRead |= static_cast<int>(!(delay[s] >= static_cast<float>(count)));
    return shortRead == 0;
}
} // namespace

void StudioMod::prepare(double sampleRate, int type)
{
    rate = sampleRate;
    for (auto& c : channels)
        c.line.setMaximumDelay(lineSeconds, sampleRate);
    character.setRampLength(characterSeconds, sampleRate);
    character.setCurrentAndTarget(
        static_cast<float>(std::clamp(type, 0, lastChoiceIndex(modCharacterNames))));
    reset();
}

void StudioMod::reset() noexcept
{
    for (auto& c : channels)
        c.line.clear();
    clearPhasers();
    phaserHeard = false;
    modPhase = 0.0;
}

void StudioMod::clearLines() noexcept
{
    for (auto& c : channels)
        c.line.clear();
}

bool StudioMod::isClear() const noexcept
{
    for (const auto& c : channels)
    {
        if (c.feedback != 0.0f || !c.line.isSilent())
            return false;
        for (size_t k = 0; k < stageCount; ++k)
            if (c.stageInput[k] != 0.0f || c.stageOutput[k] != 0.0f)
                return false;
    }
    return true;
}

void StudioMod::setCharacter(int type) noexcept
{
    character.setTarget(static_cast<float>(std::clamp(type, 0, lastChoiceIndex(modCharacterNames))));
}

float StudioMod::processChannel(Channel& c, float x, float lfo, float depth, float centre, float f,
                                float morph) noexcept
{
    const float w = lfo * depth;
    const float fs = static_cast<float>(rate);
    const auto chorus = [&] { return c.line.read(chorusDelay(w, centre, fs)); };
    const auto flanger = [&] { return c.line.read(flangerDelay(w, centre, fs)); };

    // Only the reads the morph gives weight to.
    float y;
    if (reference)
    {
        const float ch = chorus();
        const float fl = flanger();
        y = morph <= 1.0f ? ch + (fl - ch) * morph : fl + (phaser(c, x, w, centre, f) - fl) * (morph - 1.0f);
    }
    else if (morph <= 0.0f)
        y = chorus();
    else if (morph <= 1.0f)
    {
        const float ch = chorus();
        y = ch + (flanger() - ch) * morph;
    }
    else if (morph >= 2.0f)
        y = phaser(c, x, w, centre, f);
    else
    {
        const float fl = flanger();
        y = fl + (phaser(c, x, w, centre, f) - fl) * (morph - 1.0f);
    }
    c.line.write((1.0f - std::abs(f) / 2.0f) * x + f * y);
    return y;
}

float StudioMod::phaser(Channel& c, float x, float w, float centre, float f) noexcept
{
    float a;
    if (reference)
    {
        const float fs = static_cast<float>(rate);
        const float exact =
            std::clamp(100.0f * std::exp(ln50 * centre / 100.0f + ln2 * 2.0f * w), 40.0f, 0.4f * fs);
        const float t = std::tan(pi * exact / fs);
        a = (1.0f - t) / (1.0f + t);
    }
    else
        a = phaserCoefficient(w, centre, static_cast<float>(rate));
    float p = x + f * c.feedback;
    for (size_t k = 0; k < stageCount; ++k)
    {
        const float y = c.stageInput[k] - a * p + a * c.stageOutput[k];
        c.stageInput[k] = p;
        c.stageOutput[k] = y;
        p = y;
    }
    c.feedback = fastTanh(p);
    return c.feedback;
}

void StudioMod::clearPhasers() noexcept
{
    for (auto& c : channels)
    {
        c.stageInput.fill(0.0f);
        c.stageOutput.fill(0.0f);
        c.feedback = 0.0f;
    }
}

void StudioMod::process(float* left, float* right, int n, const StudioLanes& lanes,
                        RampSmoother& modOn) noexcept
{
    for (int start = 0; start < n; start += blockLength)
        processBlock(left + start, right + start, std::min(blockLength, n - start), start, lanes, modOn);
}

void StudioMod::processBlock(float* left, float* right, int count, int offset, const StudioLanes& lanes,
                             RampSmoother& modOn) noexcept
{
    const auto m = static_cast<size_t>(count);
    const float* mixLane = lanes.lane(StudioRow::chorus) + offset;
    const float* rateLane = lanes.lane(StudioRow::modRate) + offset;
    const float* depthLane = lanes.lane(StudioRow::modDepth) + offset;
    const float* centreLane = lanes.lane(StudioRow::modCentre) + offset;
    const float* feedbackLane = lanes.lane(StudioRow::modFeedback) + offset;
    const float* widthLane = lanes.lane(StudioRow::modWidth) + offset;

    // The modulator and the ramps first: what follows per channel then has no serial dependence on them.
    Block ramp, morph, mix, f, depth;
    std::array<Block, 2> lfo;
    std::array<std::array<double, static_cast<size_t>(blockLength)>, 2> phases;
    const bool characterStill = !character.isRamping();
    modOn.fill(ramp.data(), count);
    character.fill(morph.data(), count);
    float lowestMorph = morph[0];
    float highestMorph = morph[0];
    if (!characterStill)
        for (size_t s = 1; s < m; ++s)
        {
            lowestMorph = std::min(lowestMorph, morph[s]);
            highestMorph = std::max(highestMorph, morph[s]);
        }
    // The phase recurrence alone is serial: it runs in a local, the offsets and sines after it.
    double phase = modPhase;
    if (lanes.isSteady(StudioRow::modRate))
    {
        const double step = static_cast<double>(rateLane[0]) * twoPi / rate;
        for (size_t s = 0; s < m; ++s)
        {
            phases[0][s] = phase;
            phase = nextPhase(phase, step);
        }
    }
    else
        for (size_t s = 0; s < m; ++s)
        {
            phases[0][s] = phase;
            phase = nextPhase(phase, static_cast<double>(rateLane[s]) * twoPi / rate);
        }
    modPhase = phase;
    // A steady width's offset once, off the phase recurrence.
    if (lanes.isSteady(StudioRow::modWidth))
    {
        const double widthOffset = widthLane[0] / 100.0 * (twoPi / 2.0);
        for (size_t s = 0; s < m; ++s)
            phases[1][s] = phases[0][s] + widthOffset;
    }
    else
        for (size_t s = 0; s < m; ++s)
            phases[1][s] = phases[0][s] + widthLane[s] / 100.0 * (twoPi / 2.0);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        if (reference)
            for (size_t s = 0; s < m; ++s)
                lfo[ch][s] = static_cast<float>(std::sin(phases[ch][s]));
        else
            run(SinePass{phases[ch].data(), lfo[ch].data()}, m);
    }
    // Steady lanes' quotients once: the same values as per sample.
    const auto percent = [&](StudioRow row, const float* lane, Block& out)
    {
        if (lanes.isSteady(row))
            std::fill_n(out.begin(), m, lane[0] / 100.0f);
        else
            for (size_t s = 0; s < m; ++s)
                out[s] = lane[s] / 100.0f;
    };
    percent(StudioRow::modFeedback, feedbackLane, f);
    percent(StudioRow::modDepth, depthLane, depth);
    percent(StudioRow::chorus, mixLane, mix);
    for (size_t s = 0; s < m; ++s)
        mix[s] *= ramp[s];

    float* samples[2] = {left, right};
    // A morph that crosses 0 or 1 within the block, a glide between flanger and phaser, and the
    // reference arithmetic take the sample-by-sample path.
    const bool chorusOnly = highestMorph <= 0.0f;
    const bool flangerBlend = lowestMorph > 0.0f && highestMorph <= 1.0f;
    if (reference || !(chorusOnly || flangerBlend || lowestMorph >= 2.0f))
    {
        for (size_t s = 0; s < m; ++s)
        {
            if (morph[s] > 1.0f && !phaserHeard)
                clearPhasers();
            phaserHeard = morph[s] > 1.0f;
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const float x = samples[ch][s];
                const float y =
                    processChannel(channels[ch], x, lfo[ch][s], depth[s], centreLane[s], f[s], morph[s]);
                samples[ch][s] = x + (y - x) * mix[s];
            }
        }
        return;
    }

    const float fs = static_cast<float>(rate);
    if (chorusOnly || flangerBlend)
    {
        phaserHeard = false;
        for (size_t ch = 0; ch < 2; ++ch)
        {
            // The chorus read and, while the morph gives it weight, the flanger's.
            Block delay, flangerDelay;
            run(ChorusDelayPass{lfo[ch].data(), depth.data(), centreLane, fs, delay.data()}, m);
            if (flangerBlend)
                run(FlangerDelayPass{lfo[ch].data(), depth.data(), centreLane, fs, flangerDelay.data()}, m);
            auto& line = channels[ch].line;
            float* x = samples[ch];
            if (!reachesBeforeBlock(line, delay.data(), count) ||
                (flangerBlend && !reachesBeforeBlock(line, flangerDelay.data(), count)))
            {
                for (size_t s = 0; s < m; ++s)
                {
                    float y = line.read(delay[s]);
                    if (flangerBlend)
                        y = y + (line.read(flangerDelay[s]) - y) * morph[s];
                    line.write((1.0f - std::abs(f[s]) / 2.0f) * x[s] + f[s] * y);
                    x[s] = x[s] + (y - x[s]) * mix[s];
                }
                continue;
            }
            // Every read reaches back before the block's writes: the reads, then the writes and the
            // mix as passes.
            Block y, written;
            line.readEachAfter(delay.data(), y.data(), count);
            if (flangerBlend)
            {
                Block flanger;
                line.readEachAfter(flangerDelay.data(), flanger.data(), count);
                for (size_t s = 0; s < m; ++s)
                    y[s] = y[s] + (flanger[s] - y[s]) * morph[s];
            }
            for (size_t s = 0; s < m; ++s)
            {
                written[s] = (1.0f - std::abs(f[s]) / 2.0f) * x[s] + f[s] * y[s];
                x[s] = x[s] + (y[s] - x[s]) * mix[s];
            }
            line.writeBlock(written.data(), count);
        }
        return;
    }

    if (!phaserHeard)
        clearPhasers();
    phaserHeard = true;
    // The six stages and the saturated feedback form one chain per sample: the two channels' chains
    // run side by side, and everything off the chains runs in passes the compiler vectorises.
    std::array<Block, 2> coefficient, wet;
    for (size_t ch = 0; ch < 2; ++ch)
        run(PhaserCoefficientPass{lfo[ch].data(), depth.data(), centreLane, fs, coefficient[ch].data()}, m);
    auto& cl = channels[0];
    auto& cr = channels[1];
    auto inputL = cl.stageInput, outputL = cl.stageOutput;
    auto inputR = cr.stageInput, outputR = cr.stageOutput;
    float feedbackL = cl.feedback, feedbackR = cr.feedback;
    for (size_t s = 0; s < m; ++s)
    {
        const float aL = coefficient[0][s], aR = coefficient[1][s];
        float pL = left[s] + f[s] * feedbackL;
        float pR = right[s] + f[s] * feedbackR;
        for (size_t k = 0; k < stageCount; ++k)
        {
            const float yL = inputL[k] - aL * pL + aL * outputL[k];
            const float yR = inputR[k] - aR * pR + aR * outputR[k];
            inputL[k] = pL;
            outputL[k] = yL;
            pL = yL;
            inputR[k] = pR;
            outputR[k] = yR;
            pR = yR;
        }
        feedbackL = fastTanh(pL);
        feedbackR = fastTanh(pR);
        wet[0][s] = feedbackL;
        wet[1][s] = feedbackR;
    }
    cl.stageInput = inputL;
    cl.stageOutput = outputL;
    cl.feedback = feedbackL;
    cr.stageInput = inputR;
    cr.stageOutput = outputR;
    cr.feedback = feedbackR;
    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto& line = channels[ch].line;
        float* x = samples[ch];
        for (size_t s = 0; s < m; ++s)
        {
            line.write((1.0f - std::abs(f[s]) / 2.0f) * x[s] + f[s] * wet[ch][s]);
            x[s] = x[s] + (wet[ch][s] - x[s]) * mix[s];
        }
    }
}

void StudioMod::skip(int n, RampSmoother& rateSmoother) noexcept
{
    for (auto& c : channels)
        c.line.advance(n);
    character.skip(n);
    double phase = modPhase;
    for (int s = 0; s < n; ++s)
        phase = nextPhase(phase, static_cast<double>(rateSmoother.tick()) * twoPi / rate);
    modPhase = phase;
}

void StudioMod::keepInput(const float* left, const float* right, int n, const StudioLanes& lanes) noexcept
{
    const float* f = lanes.lane(StudioRow::modFeedback);
    const bool still = lanes.isSteady(StudioRow::modFeedback);
    const float stillShare = 1.0f - std::abs(f[0] / 100.0f) / 2.0f;
    for (size_t ch = 0; ch < channels.size(); ++ch)
    {
        const float* x = ch == 0 ? left : right;
        if (still)
            channels[ch].line.writeEach(n, [=](int s) { return stillShare * x[s]; });
        else
            channels[ch].line.writeEach(n, [=](int s)
                                        { return (1.0f - std::abs(f[s] / 100.0f) / 2.0f) * x[s]; });
    }
    character.skip(n);
}

void StudioMod::skipAsleep(int n) noexcept
{
    for (auto& c : channels)
        c.line.advance(n);
    character.skip(n);
}

} // namespace rasmet
