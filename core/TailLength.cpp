#include "core/TailLength.h"

#include "common/ParameterValues.h"
#include "core/SettingsGathering.h"
#include "effects/StudioTail.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rasmet
{

double tailLengthSeconds(const ParameterValues& values, double tempo) noexcept
{
    double factor = 1.0;
    for (size_t s = 0; s < guitarStringCount; ++s)
    {
        const double down = standardOpenNotes[s] - values.integer(stringTuningParams[s]);
        factor = std::max(factor, std::pow(2.0, down / 12.0));
    }
    double tail = 8.0 * factor;

    // The effects' share comes from the same settings record the studio chain gets each block.
    tail += studioTailSeconds(gatherStudioSettings(EffectValueSources::from(values), values, tempo));
    return tail;
}

} // namespace rasmet
