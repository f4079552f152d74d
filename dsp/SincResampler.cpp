#include "dsp/SincResampler.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{

constexpr double pi = 3.14159265358979323846;
// 6 dB point of the kernel at unit speed, as a fraction of the Nyquist frequency: the passband
// edge (0.816 = 18 kHz at 44.1 kHz) plus half the window's transition band.
constexpr double cutoff = 0.88;
// Reading slower than unit speed moves the output's passband edge up the input's spectrum: the
// kernel widens with it, but stops short of the input's own Nyquist frequency so that its images
// stay out.
constexpr double widestCutoff = 0.97;
constexpr double kaiserBeta = 9.0;

double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 64 && term > 1e-14 * sum; ++k)
    {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

} // namespace

SincResampler::SincResampler() : table(size_t(halfTaps * tableSteps + 2), 0.0f)
{
    const double norm = besselI0(kaiserBeta);
    for (int i = 0; i <= halfTaps * tableSteps; ++i)
    {
        const double u = double(i) / tableSteps;
        const double x = cutoff * pi * u;
        const double sinc = i == 0 ? 1.0 : std::sin(x) / x;
        const double r = u / halfTaps;
        const double window = besselI0(kaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / norm;
        table[size_t(i)] = float(cutoff * sinc * window);
    }
}

float SincResampler::kernel(double distance) const noexcept
{
    const double scaled = distance * tableSteps;
    const auto i = int(scaled);
    if (i >= halfTaps * tableSteps)
        return 0.0f;
    const auto t = float(scaled - double(i));
    return table[size_t(i)] + t * (table[size_t(i) + 1] - table[size_t(i)]);
}

int SincResampler::reach(double speed) noexcept
{
    return int(std::ceil(halfTaps * std::max(cutoff / widestCutoff, speed))) + 1;
}

float SincResampler::at(const float* x, int length, double position, double speed) const noexcept
{
    // Reading faster narrows the passband by the same factor: the kernel spreads over more input.
    const double scale = speed > 1.0 ? 1.0 / speed : std::min(1.0 / speed, widestCutoff / cutoff);
    const double span = halfTaps / scale;
    const auto first = std::max(0, int(std::ceil(position - span)));
    const auto last = std::min(length - 1, int(std::floor(position + span)));
    double sum = 0.0;
    for (int n = first; n <= last; ++n)
        sum += double(x[n]) * double(kernel(std::abs(position - double(n)) * scale));
    return float(sum * scale);
}

std::vector<float> SincResampler::resample(const float* x, int length, double start, double speed,
                                           int outputLength) const
{
    std::vector<float> out(size_t(std::max(0, outputLength)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = at(x, length, start + double(i) * speed, speed);
    return out;
}

} // namespace rasmet
