#include "effects/AmpChannel.h"

#include <cmath>

namespace rasmet
{

AmpCoefficients AmpCoefficients::at(double oversampledRate) noexcept
{
    const auto pole = [oversampledRate](double f)
    { return static_cast<float>(std::exp(-6.283185307179586 * f / oversampledRate)); };
    AmpCoefficients k;
    k.toneLow = pole(240.0);
    k.toneHigh = pole(2200.0);
    k.preShaper = pole(6000.0);
    k.cabinetLow = pole(85.0);
    k.cabinetHigh = pole(4200.0);
    return k;
}

} // namespace rasmet
