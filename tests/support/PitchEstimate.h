#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace rasmet::test
{

// Fundamental by normalised autocorrelation over a window of an interleaved recording (its first
// channel), searched between 60 and 1500 Hz, refined between lags by a parabola.
inline double estimateHz(const std::vector<float>& x, int channels, double rate, double fromSeconds,
                         double seconds)
{
    const auto start = size_t(fromSeconds * rate);
    const auto length = size_t(seconds * rate);
    auto at = [&](size_t i) { return double(x[(start + i) * size_t(channels)]); };
    // The first lag near the best score: later multiples of the period score about as well.
    const size_t minLag = size_t(rate / 1500.0), maxLag = size_t(rate / 60.0);
    std::vector<double> scores(maxLag + 2, 0.0);
    double best = 0.0;
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0, e0 = 1e-12, e1 = 1e-12;
        for (size_t i = 0; i < length; ++i)
        {
            sum += at(i) * at(i + lag);
            e0 += at(i) * at(i);
            e1 += at(i + lag) * at(i + lag);
        }
        scores[lag] = sum / std::sqrt(e0 * e1);
        best = std::max(best, scores[lag]);
    }
    size_t bestLag = minLag + 1;
    for (size_t lag = minLag + 1; lag <= maxLag; ++lag)
        if (scores[lag] >= 0.9 * best && scores[lag] >= scores[lag - 1] && scores[lag] >= scores[lag + 1])
        {
            bestLag = lag;
            break;
        }
    auto score = [&](size_t lag)
    {
        double sum = 0.0;
        for (size_t i = 0; i < length; ++i)
            sum += at(i) * at(i + lag);
        return sum;
    };
    const double a = score(bestLag - 1), b = score(bestLag), c = score(bestLag + 1);
    const double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
    return rate / (double(bestLag) + shift);
}

inline double centsBetween(double a, double b)
{
    return 1200.0 * std::log2(a / b);
}

inline double midiHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

} // namespace rasmet::test
