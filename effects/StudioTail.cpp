/*
 * Adds the reverb's and the echoes' ring-out; a section that is switched off or at zero level adds
 * nothing.
 */
#include "effects/StudioTail.h"

#include "effects/StudioDelay.h"
#include "effects/StudioRows.h"

#include <cmath>

namespace rasmet
{

double studioTailSeconds(const StudioEffectSettings& settings) noexcept
{
    const auto value = [&](StudioRow row) { return static_cast<double>(settings.values[rowIndex(row)]); };
    double tail = 0.0;
    if (settings.switches[sectionIndex(StudioSection::reverb)] && value(StudioRow::reverb) > 0.0)
        tail += value(StudioRow::preDelay) / 1000.0 + 1.5 * value(StudioRow::reverbDecay);

    if (settings.switches[sectionIndex(StudioSection::delay)] && value(StudioRow::delay) > 0.0)
    {
        const double t = studioDelaySeconds(settings);
        const double g = value(StudioRow::feedback) / 100.0;
        // With 50 % feedback, log(0.0001) / log(0.5) is 13.29, so 14 delay times count; at 0.1 %
        // or less a single echo does.
        tail += g > 0.001 ? t * std::ceil(std::log(0.0001) / std::log(g)) : t;
    }
    return tail;
}

} // namespace rasmet
