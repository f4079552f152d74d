#include "ui/DialText.h"

#include <cmath>

namespace rasmet
{

juce::String dialValueText(const juce::String& parameterId, double value)
{
    const auto whole = juce::String(juce::roundToInt(value));
    if (parameterId == "strum" || parameterId == "release" || parameterId == "delayTime")
        return whole + " ms";
    if (parameterId == "output" || parameterId == "body" ||
        (parameterId.startsWith("amp") && parameterId != "ampCabinet"))
        return juce::String(value, 1) + " dB";
    if (parameterId == "tempo")
        return whole + " bpm";
    if (parameterId == "velocity")
        return whole;
    return whole + " %";
}

} // namespace rasmet
