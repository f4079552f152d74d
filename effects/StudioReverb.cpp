#include "effects/StudioReverb.h"
#include "core/common/ParameterChoices.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CORVEL_REVERB_SSE2 1
#endif

namespace rasmet
{
namespace
{
constexpr std::array<double, StudioReverb::lineCount> baseSeconds{0.0297, 0.0371, 0.0411, 0.0437,
                                                                  0.0531, 0.0593, 0.0617, 0.0713};
constexpr std::array<double, 3> spaceScale{0.7, 1.25, 0.9}; // Room, Hall, Plate
constexpr std::array<std::array<double, 2>, 2> diffuserMs{{{3.7, 7.9}, {5.3, 11.1}}};
constexpr float diffuserGain = 0.6f;
constexpr float injection = 0.23f;
constexpr double preDelaySeconds = 0.26;
constexpr double lineSeconds = 0.2;
constexpr double diffuserSeconds = 0.025;
constexpr double networkRampSeconds = 0.08;
constexpr double characterSeconds = 0.05;
} // namespace

void StudioReverb::prepare(double sampleRate, int type)
{
    rate = sampleRate;
    preDelay.setMaximumDelay(preDelaySeconds, sampleRate);
    for (size_t k = 0; k < diffusers.size(); ++k)
    {
        diffusers[k].setMaximumDelay(diffuserSeconds, sampleRate);
        for (size_t ch = 0; ch < 2; ++ch)
            diffuserTaps[k][ch] =
                diffusers[k].tap(static_cast<float>(sampleRate * diffuserMs[ch][k] / 1000.0));
    }
    lines.setMaximumDelay(lineSeconds, sampleRate);
    for (size_t k = 0; k < lineCount; ++k)
    {
        lengths[k].setRampLength(networkRampSeconds, sampleRate);
        gains[k].setRampLength(networkRampSeconds, sampleRate);
    }
    character.setRampLength(characterSeconds, sampleRate);
    character.setCurrentAndTarget(
        static_cast<float>(std::clamp(type, 0, lastChoiceIndex(reverbCharacterNames))));
    reset();
}

void StudioReverb::reset() noexcept
{
    preDelay.clear();
    for (auto& d : diffusers)
        d.clear();
    highCut.fill(0.0f);
    lowCut.fill(0.0f);
    lines.clear();
    damped.fill(0.0f);
}

bool StudioReverb::isClear() const noexcept
{
    const auto zero = [](float x) { return x == 0.0f; };
    return std::all_of(highCut.begin(), highCut.end(), zero) &&
           std::all_of(lowCut.begin(), lowCut.end(), zero) &&
           std::all_of(damped.begin(), damped.end(), zero) && preDelay.isSilent() &&
           diffusers[0].isSilent() && diffusers[1].isSilent() && lines.isSilent();
}

void StudioReverb::setTargets(const StudioEffectSettings& settings) noexcept
{
    const int type = std::clamp(settings.reverbType, 0, 2);
    character.setTarget(static_cast<float>(type));
    const double size = 0.45 + 0.0135 * settings.values[rowIndex(StudioRow::room)];
    const double decay =
        std::max(0.01, static_cast<double>(settings.values[rowIndex(StudioRow::reverbDecay)]));
    for (size_t k = 0; k < lineCount; ++k)
    {
        const double seconds = size * baseSeconds[k] * spaceScale[static_cast<size_t>(type)];
        lengths[k].setTarget(static_cast<float>(seconds * rate));
        gains[k].setTarget(static_cast<float>(std::pow(0.001, seconds / decay)));
    }
}

void StudioReverb::snapNetwork() noexcept
{
    for (size_t k = 0; k < lineCount; ++k)
    {
        lengths[k].skip(1000000);
        gains[k].skip(1000000);
    }
}

void StudioReverb::skip(int n) noexcept
{
    preDelay.advance(n);
    for (auto& d : diffusers)
        d.advance(n);
    lines.advance(n);
    for (size_t k = 0; k < lineCount; ++k)
    {
        lengths[k].skip(n);
        gains[k].skip(n);
    }
    character.skip(n);
}

void StudioReverb::process(float* left, float* right, int n, const StudioLanes& lanes,
                           RampSmoother& reverbOn) noexcept
{
    const float* mixLane = lanes.lane(StudioRow::reverb);
    const float* preDelayLane = lanes.lane(StudioRow::preDelay);
    const float* dampingLane = lanes.lane(StudioRow::damping);
    const float* widthLane = lanes.lane(StudioRow::reverbWidth);
    const float* lowLane = lanes.lane(StudioRow::reverbLow);
    const float* highLane = lanes.lane(StudioRow::reverbHigh);
    const float fs = static_cast<float>(rate);

    // Read positions and gains that hold still over the chunk are worked out once; a smoother that
    // stands still returns its target on every tick.
    const auto still = [](const RampSmoother& r) { return !r.isRamping(); };
    const bool lengthsStill = std::all_of(lengths.begin(), lengths.end(), still);
    const bool gainsStill = std::all_of(gains.begin(), gains.end(), still);
    std::array<NetworkLines::Tap, lineCount> taps{};
    std::array<float, lineCount> gain{};
    for (size_t k = 0; k < lineCount; ++k)
    {
        taps[k] = lines.tap(lengths[k].targetValue());
        gain[k] = gains[k].targetValue();
    }
    const bool preDelayStill = lanes.isSteady(StudioRow::preDelay);
    const float steadyP = fs * preDelayLane[0] / 1000.0f;
    const auto steadyPreTap = preDelay.tap(steadyP);
    // The same quotients as per sample, once for a lane that holds one value.
    const bool mixStill = lanes.isSteady(StudioRow::reverb);
    const float steadyMix = mixLane[0] / 100.0f;
    const bool widthStill = lanes.isSteady(StudioRow::reverbWidth);
    const float steadyWidth = widthLane[0] / 100.0f;

    // The states in locals for the chunk, off the members' memory on the recurrences' paths.
    auto d = damped;
    auto high = highCut;
    auto low = lowCut;
    for (int s = 0; s < n; ++s)
    {
        const float m = (mixStill ? steadyMix : mixLane[s] / 100.0f) * reverbOn.tick();
        const float t = character.tick();
        const float amount = t <= 1.0f ? 0.25f + 0.5f * t : 0.75f + 0.25f * (t - 1.0f);
        const float l = left[s];
        const float r = right[s];

        const float p = preDelayStill ? steadyP : fs * preDelayLane[s] / 1000.0f;
        const auto preTap = preDelayStill ? steadyPreTap : preDelay.tap(p);
        std::array<float, 2> x{p < 1.0f ? l : preDelay.read(0, preTap),
                               p < 1.0f ? r : preDelay.read(1, preTap)};
        preDelay.write({l, r});

        // Two Schroeder all-passes per channel, then the diffusion amount against the pre-delayed input.
        const std::array<float, 2> v = x;
        for (size_t k = 0; k < diffusers.size(); ++k)
        {
            float* written = diffusers[k].nextFrame();
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const float y =
                    diffusers[k].read(static_cast<int>(ch), diffuserTaps[k][ch]) - diffuserGain * x[ch];
                written[ch] = x[ch] + diffuserGain * y;
                x[ch] = y;
            }
            diffusers[k].step();
        }
        const float inLeft = v[0] + (x[0] - v[0]) * amount;
        const float inRight = v[1] + (x[1] - v[1]) * amount;

        if (!lengthsStill)
            for (size_t k = 0; k < lineCount; ++k)
                taps[k] = lines.tap(lengths[k].tick());
        if (!gainsStill)
            for (size_t k = 0; k < lineCount; ++k)
                gain[k] = gains[k].tick();
        const float ad = dampingLane[s];
        float* written = lines.nextFrame();
#if CORVEL_REVERB_SSE2
        // The eight lines in two registers: the same operations lane by lane, the sum in line order.
        alignas(16) float delayed[lineCount];
        for (size_t k = 0; k < lineCount; ++k)
            delayed[k] = lines.read(static_cast<int>(k), taps[k]);
        const __m128 keep = _mm_set1_ps(1.0f - ad);
        const __m128 pull = _mm_set1_ps(ad);
        const __m128 d0 =
            _mm_add_ps(_mm_mul_ps(_mm_load_ps(delayed), keep), _mm_mul_ps(pull, _mm_loadu_ps(d.data())));
        const __m128 d1 = _mm_add_ps(_mm_mul_ps(_mm_load_ps(delayed + 4), keep),
                                     _mm_mul_ps(pull, _mm_loadu_ps(d.data() + 4)));
        _mm_storeu_ps(d.data(), d0);
        _mm_storeu_ps(d.data() + 4, d1);
        float sum = 0.0f;
        for (size_t k = 0; k < lineCount; ++k)
            sum += d[k];
        const __m128 quarter = _mm_set1_ps(sum / 4.0f);
        const __m128 fed =
            _mm_setr_ps(injection * inLeft, injection * inRight, injection * inLeft, injection * inRight);
        _mm_storeu_ps(written,
                      _mm_add_ps(_mm_mul_ps(_mm_sub_ps(quarter, d0), _mm_loadu_ps(gain.data())), fed));
        _mm_storeu_ps(written + 4,
                      _mm_add_ps(_mm_mul_ps(_mm_sub_ps(quarter, d1), _mm_loadu_ps(gain.data() + 4)), fed));
#else
        float sum = 0.0f;
        for (size_t k = 0; k < lineCount; ++k)
        {
            d[k] = lines.read(static_cast<int>(k), taps[k]) * (1.0f - ad) + ad * d[k];
            sum += d[k];
        }
        for (size_t k = 0; k < lineCount; ++k)
            written[k] = (sum / 4.0f - d[k]) * gain[k] + injection * (k % 2 == 0 ? inLeft : inRight);
#endif
        lines.step();

        const std::array<float, 2> out{(d[0] + d[2] - d[4] + d[6]) / 2.0f,
                                       (d[1] - d[3] + d[5] + d[7]) / 2.0f};
        std::array<float, 2> band{};
        for (size_t ch = 0; ch < 2; ++ch)
        {
            high[ch] = (1.0f - highLane[s]) * out[ch] + highLane[s] * high[ch];
            low[ch] = (1.0f - lowLane[s]) * high[ch] + lowLane[s] * low[ch];
            band[ch] = high[ch] - low[ch];
        }
        const float mid = (band[0] + band[1]) / 2.0f;
        const float side = (widthStill ? steadyWidth : widthLane[s] / 100.0f) * (band[0] - band[1]) / 2.0f;
        left[s] = l + (mid + side - l) * m;
        right[s] = r + (mid - side - r) * m;
    }
    damped = d;
    highCut = high;
    lowCut = low;
}

} // namespace rasmet
