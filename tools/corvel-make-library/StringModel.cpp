/*
 * Synthesises a plucked string as a waveguide and supplies the filters that shape its sound. Noise
 * bursts queued by excite enter a circular delay line in tick, which reads them back about one
 * period later, damps them and writes them in again, so the delay sets the pitch and the damping
 * sets the decay. Pitch and loss may change between ticks; both setters recompute the gain per
 * pass, because it depends on the two together.
 */
#include "StringModel.h"

#include <algorithm>
#include <cmath>

namespace rasmet::demo
{

double midiToHz(double note) noexcept
{
    // Note 69 gives 440 Hz and note 81, an octave up, gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

WaveguideString::WaveguideString(double rate) : sampleRate(rate)
{
    std::size_t size = 1;
    // Room for one period at 15 Hz plus the interpolation's extra reads, rounded up to a power of
    // two so that a mask can wrap the index. At 48000 Hz that is 3208, so 4096. A much lower pitch
    // would read past the oldest sample and wrap round.
    while (size < std::size_t(rate / 15.0) + 8)
        size <<= 1;
    loop.assign(size, 0.0);
    mask = size - 1;
}

void WaveguideString::setPitch(double note) noexcept
{
    period = std::max(4.0, sampleRate / midiToHz(note));
    updateGain();
}

void WaveguideString::setLoss(double seconds, double brightness) noexcept
{
    decaySeconds = std::max(0.005, seconds);
    // Runs from 0.02 when bright to 0.24 when dull. The filter's gain at the highest frequency is
    // 1 - 4 * lossTap, so staying below 0.25 keeps it positive.
    lossTap = 0.02 + 0.22 * (1.0 - std::clamp(brightness, 0.0, 1.0));
    updateGain();
}

void WaveguideString::updateGain() noexcept
{
    const double periodsToSilence = decaySeconds * sampleRate / period;
    // Each pass takes an equal share of a 60 dB fall. Two seconds at 48000 Hz with a period of 100
    // samples is 960 passes, giving a gain of about 0.9928.
    loopGain = std::pow(0.001, 1.0 / std::max(1.0, periodsToSilence));
}

void WaveguideString::excite(DemoRandom& random, double amplitude, double brightness, double pickPosition)
{
    const auto length = std::size_t(std::max(4.0, period));
    std::vector<double> burst(length);
    // A one-pole low-pass on white noise: a hard pick lets more of the top through.
    const double smoothing = 0.05 + 0.9 * (1.0 - std::clamp(brightness, 0.0, 1.0));
    double state = 0.0;
    for (auto& x : burst)
    {
        state += (1.0 - smoothing) * (random.bipolar() - state);
        x = state;
    }
    // The loss filter passes a constant offset unchanged, so any mean left in the burst would
    // circulate as long as the note rings.
    double mean = 0.0;
    for (auto x : burst)
        mean += x;
    mean /= double(length);
    // Subtracting a delayed copy weakens the harmonics that have a node at the pick. Position 0.25
    // in a period of 200 samples delays by 50 and thins out every fourth harmonic.
    const auto notch = std::size_t(std::clamp(pickPosition, 0.02, 0.5) * double(length));
    std::vector<double> shaped(length);
    // The tiny start value keeps the division below defined when the burst is silent.
    double peak = 1e-9;
    for (std::size_t i = 0; i < length; ++i)
    {
        shaped[i] = (burst[i] - mean) - (i >= notch ? burst[i - notch] - mean : 0.0);
        peak = std::max(peak, std::abs(shaped[i]));
    }
    // A drained queue is replaced, while one still playing is lengthened as needed and the new
    // burst is added on top of it.
    if (pendingPosition >= pendingInput.size())
    {
        pendingInput.assign(length, 0.0);
        pendingPosition = 0;
    }
    else if (pendingInput.size() - pendingPosition < length)
        pendingInput.resize(pendingPosition + length, 0.0);
    for (std::size_t i = 0; i < length; ++i)
        pendingInput[pendingPosition + i] += shaped[i] * amplitude / peak;
}

double WaveguideString::tick() noexcept
{
    // Four-point Lagrange read. The loop also delays by one sample at the write and one in the
    // loss filter, so the read sits two samples short of a period.
    const double delay = std::max(2.0, period - 2.0);
    // A period of 100.3 asks for a delay of 98.3: whole is 98, d is 0.3, and the four reads are 97
    // to 100 samples back.
    const auto whole = std::size_t(delay);
    const double d = delay - double(whole);
    const auto at = [this](std::size_t back) { return loop[(write - back) & mask]; };
    const double xm1 = at(whole - 1), x0 = at(whole), x1 = at(whole + 1), x2 = at(whole + 2);
    const double out = -d * (d - 1.0) * (d - 2.0) / 6.0 * xm1 + (d + 1.0) * (d - 1.0) * (d - 2.0) * 0.5 * x0 -
                       (d + 1.0) * d * (d - 2.0) * 0.5 * x1 + (d + 1.0) * d * (d - 1.0) / 6.0 * x2;

    const double filtered = lossTap * out + (1.0 - 2.0 * lossTap) * previous1 + lossTap * previous2;
    previous2 = previous1;
    previous1 = out;

    double input = 0.0;
    if (pendingPosition < pendingInput.size())
        input = pendingInput[pendingPosition++];
    write = (write + 1) & mask;
    // Written after the index moves, so at(0) is the newest sample. Input joins after the damping
    // and is first heard about a period later.
    loop[write] = filtered * loopGain + input;
    return out;
}

namespace
{

// Dividing by a0 lets Biquad::process leave that coefficient out.
Biquad fromNormalised(double b0, double b1, double b2, double a0, double a1, double a2)
{
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

} // namespace

Biquad Biquad::bandPass(double sampleRate, double hz, double q)
{
    // The cap at 0.45 of the rate keeps the angle below pi, where the formulas would break down;
    // at 48000 Hz it is 21600 Hz. q must be above zero.
    const double w = 2.0 * 3.14159265358979323846 * std::min(hz, sampleRate * 0.45) / sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    return fromNormalised(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos(w), 1.0 - alpha);
}

Biquad Biquad::lowPass(double sampleRate, double hz, double q)
{
    const double w = 2.0 * 3.14159265358979323846 * std::min(hz, sampleRate * 0.45) / sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    return fromNormalised((1.0 - c) * 0.5, 1.0 - c, (1.0 - c) * 0.5, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad Biquad::highPass(double sampleRate, double hz, double q)
{
    const double w = 2.0 * 3.14159265358979323846 * std::min(hz, sampleRate * 0.45) / sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    return fromNormalised((1.0 + c) * 0.5, -(1.0 + c), (1.0 + c) * 0.5, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

} // namespace rasmet::demo
