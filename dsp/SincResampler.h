#pragma once

#include <vector>

namespace rasmet
{

// Band-limited reading of a sampled signal at any fractional position and speed, for offline work
// (pitch-shifting and rate-converting recordings). A Kaiser-windowed sinc, flat within 0.01 dB up
// to 0.82 of the output's Nyquist frequency (18 kHz at 44.1 kHz) for any read down to 0.9 times
// unit speed, and about 90 dB down past the Nyquist frequency; when a read runs faster than one
// input sample per output sample the kernel stretches, so nothing above the output's Nyquist folds
// back. Immutable once built: any thread may share one instance.
class SincResampler
{
public:
    // Zero crossings of the kernel on each side at unit speed.
    static constexpr int halfTaps = 48;

    SincResampler();

    // The signal between its samples: x[0..length) at `position` (in input samples), read at
    // `speed` input samples per output sample. Outside the signal it is silence.
    float at(const float* x, int length, double position, double speed) const noexcept;

    // `outputLength` samples read from `start` at a constant speed.
    std::vector<float> resample(const float* x, int length, double start, double speed,
                                int outputLength) const;

    // The frames a read at `speed` touches beyond its position on either side.
    static int reach(double speed) noexcept;

private:
    static constexpr int tableSteps = 1024; // kernel values per input sample at unit speed
    std::vector<float> table;               // one half of the symmetric kernel, with one guard value

    float kernel(double distance) const noexcept; // distance in kernel units (0 .. halfTaps)
};

} // namespace rasmet
