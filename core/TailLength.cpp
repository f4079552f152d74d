#include "core/TailLength.h"

#include "core/ParameterValues.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rasmet
{

double tailLengthSeconds(const ParameterValues& values, double tempo) noexcept
{
    double factor = 1.0;
    for (size_t s = 0; s < 6; ++s)
    {
        const double down = standardTuning[s] - values.integer(stringTuningParams[s]);
        factor = std::max(factor, std::pow(2.0, down / 12.0));
    }
    double tail = 8.0 * factor;

    if (values.on(Param::reverbOn) && values.get(Param::reverb) > 0.0f)
        tail += values.get(Param::reverbDecay) * 1.5 + values.get(Param::preDelay) * 0.001;

    if (values.on(Param::delayOn) && values.get(Param::delay) > 0.0f)
    {
        static constexpr std::array<double, 6> beats{0.25, 0.5, 0.75, 1.0, 1.5, 2.0};
        const int sync = std::clamp(values.integer(Param::delaySync), 0, 6);
        const double delaySeconds =
            sync == 0 ? values.get(Param::delayTime) * 0.001
                      : beats[static_cast<size_t>(sync - 1)] * 60.0 / std::clamp(tempo, 30.0, 300.0);
        const double feedback = values.get(Param::feedback) * 0.01;
        if (feedback > 0.001)
            tail += std::ceil(std::log(0.0001) / std::log(feedback)) * delaySeconds;
        else
            tail += delaySeconds;
    }
    return tail;
}

} // namespace rasmet
