#pragma once

#include <cstdint>
#include <vector>

namespace rasmet::demo
{

// A small deterministic random source (splitmix64), so the same seed writes the same bytes.
class DemoRandom
{
public:
    explicit DemoRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t next() noexcept
    {
        auto z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // Uniform in -1..1.
    double bipolar() noexcept { return double(next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }
    // Uniform in 0..1.
    double unit() noexcept { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t state;
};

double midiToHz(double note) noexcept;

// A digital waveguide string: a delay loop of one period with a linear-phase loss filter, read
// through a four-point fractional delay so the pitch may move while it rings. Excitations are
// fed into the loop, so a pluck, a hammer-on and a fret tap are the same operation.
class WaveguideString
{
public:
    explicit WaveguideString(double sampleRate);

    // Pitch as a fractional MIDI note; may change every sample (slides).
    void setPitch(double note) noexcept;
    // Decay time of the fundamental in seconds and brightness 0 (dull) .. 1 (bright).
    void setLoss(double decaySeconds, double brightness) noexcept;

    // Queues one period of shaped noise: brightness sets its low-pass, pickPosition (0..0.5)
    // the comb notch of where the string was struck.
    void excite(DemoRandom& random, double amplitude, double brightness, double pickPosition);

    double tick() noexcept;

private:
    double sampleRate;
    std::vector<double> loop;
    std::size_t mask;
    std::size_t write = 0;
    double period = 100.0;
    double lossTap = 0.1;
    double decaySeconds = 2.0;
    double loopGain = 0.999;
    double previous1 = 0.0, previous2 = 0.0;
    std::vector<double> pendingInput;
    std::size_t pendingPosition = 0;

    void updateGain() noexcept;
};

// RBJ biquad used for the bodies and pickups.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad bandPass(double sampleRate, double hz, double q);
    static Biquad lowPass(double sampleRate, double hz, double q);
    static Biquad highPass(double sampleRate, double hz, double q);

    double process(double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace rasmet::demo
