#include "dsp/SincResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace rasmet;

namespace
{

constexpr double pi = 3.14159265358979323846;

std::vector<float> sine(double cyclesPerSample, int length)
{
    std::vector<float> x(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        x[size_t(i)] = float(std::sin(2.0 * pi * cyclesPerSample * i));
    return x;
}

// Amplitude of the component at one frequency, by a least-squares fit of a sine and a cosine.
double amplitudeAt(const std::vector<float>& y, double cyclesPerSample, size_t from, size_t to)
{
    double cc = 0, ss = 0, cs = 0, yc = 0, ys = 0;
    for (size_t i = from; i < to; ++i)
    {
        const double c = std::cos(2.0 * pi * cyclesPerSample * double(i));
        const double s = std::sin(2.0 * pi * cyclesPerSample * double(i));
        cc += c * c, ss += s * s, cs += c * s, yc += y[i] * c, ys += y[i] * s;
    }
    const double det = cc * ss - cs * cs;
    const double a = (yc * ss - ys * cs) / det, b = (ys * cc - yc * cs) / det;
    return std::sqrt(a * a + b * b);
}

double dB(double x)
{
    return 20.0 * std::log10(x);
}

} // namespace

// Within 0.1 dB from low frequencies to 18 kHz at 44.1 kHz, at unit speed between the samples,
// shifting down and up by semitones, and converting 48 and 96 kHz to 44.1 kHz.
TEST(SincResampler, PassbandIsFlatTo18kHz)
{
    const SincResampler resampler;
    const double rate = 44100.0;
    for (const double speed : {1.0, 0.943874, 0.9, 1.122462, 48000.0 / 44100.0, 96000.0 / 44100.0})
        for (const double outputHz : {50.0, 1000.0, 6000.0, 12000.0, 16000.0, 18000.0})
        {
            const double inputCycles = outputHz / rate / speed;
            const auto x = sine(inputCycles, 12000);
            const auto y = resampler.resample(x.data(), int(x.size()), 0.37, speed, 4000);
            const double level = dB(amplitudeAt(y, outputHz / rate, 200, 3500));
            EXPECT_NEAR(level, 0.0, 0.1) << "speed " << speed << ", " << outputHz << " Hz";
        }
}

// Reading faster moves content above the Nyquist frequency: it must vanish, not fold back.
TEST(SincResampler, FastReadsDoNotAlias)
{
    const SincResampler resampler;
    const double speed = 1.5;
    const double inputCycles = 20000.0 / 44100.0; // lands at 30 kHz, folds to 14.1 kHz if aliased
    const auto x = sine(inputCycles, 12000);
    const auto y = resampler.resample(x.data(), int(x.size()), 0.0, speed, 6000);
    const double folded = 1.0 - inputCycles * speed;
    EXPECT_LT(dB(amplitudeAt(y, folded, 300, 5500)), -80.0);
    // A tone that stays below the new Nyquist passes.
    const auto low = sine(5000.0 / 44100.0, 12000);
    const auto z = resampler.resample(low.data(), int(low.size()), 0.0, speed, 6000);
    EXPECT_NEAR(dB(amplitudeAt(z, 5000.0 / 44100.0 * speed, 300, 5500)), 0.0, 0.1);
}

// Beyond the ends the signal is silence, and a read's reach covers its kernel.
TEST(SincResampler, EdgesReadSilence)
{
    const SincResampler resampler;
    const std::vector<float> ones(100, 1.0f);
    EXPECT_NEAR(resampler.at(ones.data(), 100, 50.5, 1.0), 1.0f, 1e-4f);
    EXPECT_EQ(resampler.at(ones.data(), 100, -double(SincResampler::reach(1.0)), 1.0), 0.0f);
    EXPECT_EQ(resampler.at(ones.data(), 100, 99.0 + SincResampler::reach(2.0), 2.0), 0.0f);
    EXPECT_NEAR(resampler.at(ones.data(), 100, -0.5, 1.0), 0.5f, 0.05f);
}
