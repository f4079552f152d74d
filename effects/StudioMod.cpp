#include "effects/StudioMod.h"
#include "core/common/ParameterChoices.h"

#include "effects/FastMath.h"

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
    const auto chorus = [&]
    { return c.line.read(fs * std::max(0.5f + 0.3f * centre + 8.0f * w, 0.1f) / 1000.0f); };
    const auto flanger = [&]
    { return c.line.read(fs * std::max(0.1f + 0.05f * centre + 2.0f * w, 0.05f) / 1000.0f); };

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
    // 100 Hz to 5 kHz around the centre, two octaves either way at full depth.
    constexpr float ln50 = 3.91202300543f;
    constexpr float ln2 = 0.69314718056f;
    constexpr float quarterPi = pi / 4.0f;
    const float fs = static_cast<float>(rate);
    const float frequency =
        std::clamp(100.0f * fastExp(ln50 * centre / 100.0f + ln2 * 2.0f * w), 40.0f, 0.4f * fs);
    // (1 - tan x) / (1 + tan x) is tan(pi / 4 - x); x stays within (0, 0.4 pi], so the argument
    // stays within pi / 4 and needs no range reduction.
    float a;
    if (reference)
    {
        const float exact =
            std::clamp(100.0f * std::exp(ln50 * centre / 100.0f + ln2 * 2.0f * w), 40.0f, 0.4f * fs);
        const float t = std::tan(pi * exact / fs);
        a = (1.0f - t) / (1.0f + t);
    }
    else
        a = fastTanQuarter(quarterPi - pi * frequency / fs);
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

void StudioMod::advancePhase(float rateHz) noexcept
{
    modPhase += static_cast<double>(rateHz) * twoPi / rate;
    if (modPhase > twoPi)
        modPhase -= twoPi;
}

void StudioMod::process(float* left, float* right, int n, const StudioLanes& lanes,
                        RampSmoother& modOn) noexcept
{
    const float* mixLane = lanes.lane(StudioRow::chorus);
    const float* rateLane = lanes.lane(StudioRow::modRate);
    const float* depthLane = lanes.lane(StudioRow::modDepth);
    const float* centreLane = lanes.lane(StudioRow::modCentre);
    const float* feedbackLane = lanes.lane(StudioRow::modFeedback);
    const float* widthLane = lanes.lane(StudioRow::modWidth);

    for (int s = 0; s < n; ++s)
    {
        const float ramp = modOn.tick();
        const float morph = character.tick();
        if (morph > 1.0f && !phaserHeard)
            clearPhasers();
        phaserHeard = morph > 1.0f;
        const float f = feedbackLane[s] / 100.0f;
        const float depth = depthLane[s] / 100.0f;
        const float mix = mixLane[s] / 100.0f * ramp;
        const float lfoLeft = static_cast<float>(std::sin(modPhase));
        const float lfoRight = static_cast<float>(std::sin(modPhase + widthLane[s] / 100.0 * (twoPi / 2.0)));

        const float l = left[s];
        const float r = right[s];
        left[s] = l + (processChannel(channels[0], l, lfoLeft, depth, centreLane[s], f, morph) - l) * mix;
        right[s] = r + (processChannel(channels[1], r, lfoRight, depth, centreLane[s], f, morph) - r) * mix;
        advancePhase(rateLane[s]);
    }
}

void StudioMod::skip(int n, RampSmoother& rateSmoother) noexcept
{
    for (auto& c : channels)
        c.line.advance(n);
    character.skip(n);
    for (int s = 0; s < n; ++s)
        advancePhase(rateSmoother.tick());
}

} // namespace rasmet
