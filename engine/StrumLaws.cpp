/*
 * Holds the arithmetic of a stroke: which strings play in what order, when each one falls, and how
 * loud and bright it is. `pickOrder` starts from the low-to-high result of `strumOrder` and
 * rearranges it. Apart from the generator used for the random order, results depend on the
 * arguments alone.
 */
#include "engine/StrumLaws.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{

StringOrder strumOrder(const std::array<int, guitarStringCount>& frets,
                       const std::array<int, guitarStringCount>& openNotes, int direction) noexcept
{
    StringOrder order;
    for (int i = 0; i < engineConfig::stringCount; ++i)
    {
        const int s = direction >= 0 ? i : engineConfig::stringCount - 1 - i;
        if (stringSounds(frets[static_cast<std::size_t>(s)], openNotes[static_cast<std::size_t>(s)]))
            order.add(s);
    }
    return order;
}

StringOrder pickOrder(const std::array<int, guitarStringCount>& frets,
                      const std::array<int, guitarStringCount>& openNotes, int pattern,
                      EngineRandom& random) noexcept
{
    StringOrder order = strumOrder(frets, openNotes, +1);
    const int n = order.count;
    switch (pattern)
    {
    case 1:
        std::reverse(order.strings.begin(), order.strings.begin() + n);
        break;
    case 2:
        // Six strings give 0 1 2 3 4 5 4 3 2 1: neither end repeats, and the ten entries just fill
        // the array.
        if (n >= 2)
            for (int i = n - 2; i >= 1; --i)
                order.add(order[i]);
        break;
    case 3:
        for (int j = n - 1; j >= 1; --j)
        {
            // `min` keeps the index within 0 to j should the product reach j + 1.
            const int r = std::min(static_cast<int>(random.next() * (j + 1)), j);
            std::swap(order.strings[static_cast<std::size_t>(j)], order.strings[static_cast<std::size_t>(r)]);
        }
        break;
    default:
        break;
    }
    return order;
}

double strumOffset(double spreadFrames, int i, int n) noexcept
{
    if (n < 2)
        return 0.0;
    // Over six strings the first gap takes about 25% of the spread and the last about 17%.
    return spreadFrames * std::pow(static_cast<double>(i) / (n - 1), 0.86);
}

float strokeLoudness(StrokeKind kind, int i, int s) noexcept
{
    switch (kind)
    {
    case StrokeKind::pickChord:
        return i == 0 ? 1.0f : 0.92f;
    case StrokeKind::strumUp:
        // Up strums favour the high strings, from 0.78 on string 0 to 1.01 on string 5.
        return 0.78f + 0.046f * static_cast<float>(s);
    case StrokeKind::strumDown:
    default:
        return 1.0f - 0.023f * static_cast<float>(s);
    }
}

float strokeBrightness(StrokeKind kind) noexcept
{
    switch (kind)
    {
    case StrokeKind::pickChord:
        return 0.0f;
    case StrokeKind::strumUp:
        return 0.08f;
    case StrokeKind::strumDown:
    default:
        return -0.035f;
    }
}

double arpeggiatorStepLength(double sampleRate, double tempo, int division) noexcept
{
    constexpr std::array<double, 4> beats{1.0, 0.5, 0.25, 1.0 / 3.0};
    const double bpm = std::clamp(std::isfinite(tempo) ? tempo : 100.0, 30.0, 300.0);
    // At 48000 Hz, 120 bpm and division 1, a beat of 24000 frames times 0.5 gives 12000.
    return sampleRate * 60.0 / bpm * beats[static_cast<std::size_t>(std::clamp(division, 0, 3))];
}

} // namespace rasmet
