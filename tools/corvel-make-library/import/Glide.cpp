#include "Glide.h"

#include "../DemoSounds.h"

#include <algorithm>
#include <cmath>

namespace rasmet::import
{
namespace
{

double rmsAround(const std::vector<float>& x, int from, int frames)
{
    double sum = 0.0;
    int n = 0;
    for (int i = std::max(0, from); i < std::min(int(x.size()), from + frames); ++i, ++n)
        sum += double(x[size_t(i)]) * double(x[size_t(i)]);
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

} // namespace

Audio glide(const Audio& first, double firstPitch, const Audio& second, double secondPitch,
            const GlideMove& move, double seconds, const SincResampler& resampler)
{
    const double rate = second.rate;
    const double interval = secondPitch - firstPitch;
    const int moveStart = int((demo::preRollSeconds + move.start) * rate);
    const int moveFrames = std::max(1, int(move.length * rate));
    // A slide continues the second note where it would be in its decay; legato starts it afresh.
    const int skipped = move.reattack ? moveStart : 0;
    const int frames = std::min(int(seconds * rate), second.frames() + skipped);

    Audio out;
    out.rate = rate;
    const auto channels = std::max(first.channels.size(), second.channels.size());
    out.channels.assign(channels, std::vector<float>(size_t(std::max(0, frames)), 0.0f));
    for (size_t c = 0; c < channels; ++c)
    {
        const auto& a = first.channels[std::min(c, first.channels.size() - 1)];
        const auto& b = second.channels[std::min(c, second.channels.size() - 1)];
        // The second note joins at the ringing string's level; a hammered or pulled note is never
        // louder than the string it sets going again.
        const int window = int(0.05 * rate);
        const double level = rmsAround(a, moveStart - window, window);
        const double entering = rmsAround(b, moveStart - skipped, window);
        const double match =
            entering > 1e-9 ? std::clamp(level / entering, 0.1, move.reattack ? 1.0 : 2.0) : 1.0;
        // The second note's reads during the move add up to a whole number of frames, so that
        // afterwards it is copied sample for sample; likewise the first note before the move.
        double moveReads = 0.0;
        for (int i = moveStart; i < moveStart + moveFrames; ++i)
        {
            const double progress = std::clamp(double(i - moveStart) / moveFrames, 0.0, 1.0);
            moveReads += std::pow(2.0, (interval * progress - interval) / 12.0);
        }
        double readA = 0.0, readB = double(moveStart - skipped) - (moveReads - std::floor(moveReads));
        for (int i = 0; i < frames; ++i)
        {
            if (i < moveStart)
            {
                out.channels[c][size_t(i)] = i < int(a.size()) ? a[size_t(i)] : 0.0f;
                readA += 1.0;
                continue;
            }
            if (i >= moveStart + moveFrames)
            {
                const auto at = std::lround(readB) + (i - moveStart - moveFrames);
                out.channels[c][size_t(i)] =
                    at >= 0 && at < long(b.size()) ? float(match) * b[size_t(at)] : 0.0f;
                continue;
            }
            const double progress = double(i - moveStart) / moveFrames;
            const double moved = interval * progress; // semitones the string has moved
            // A linear crossfade: the two notes are of one string, so their sum must not swell.
            const double fadeOut = 1.0 - progress;
            const double fadeIn = progress;
            double sample = 0.0;
            const double speedA = std::pow(2.0, moved / 12.0);
            sample += fadeOut * resampler.at(a.data(), int(a.size()), readA, speedA);
            readA += speedA;
            // Gliding into place: off its own pitch by what the string has still to move.
            const double speedB = std::pow(2.0, (moved - interval) / 12.0);
            sample += fadeIn * match * resampler.at(b.data(), int(b.size()), readB, speedB);
            readB += speedB;
            out.channels[c][size_t(i)] = float(sample);
        }
    }
    return out;
}

} // namespace rasmet::import
