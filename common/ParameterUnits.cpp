/*
 * Chooses the unit of each float parameter and builds the two text conversions a host calls with
 * it. The unit is looked up once, when the attributes are made, and captured in both functions, so
 * showing and parsing agree.
 */
#include "common/ParameterUnits.h"

#include "common/EffectParameterTable.h"

#include <algorithm>

namespace rasmet
{

ValueUnit hostValueUnit(Param p)
{
    // The table is asked first, so the lists below matter only for parameters without a row;
    // whatever they leave out is shown in percent.
    for (const auto& row : effectParameterTable)
        if (row.param == p)
            return unitOfEffectCode(row.unit);

    const auto any = [p](std::initializer_list<Param> list)
    { return std::find(list.begin(), list.end(), p) != list.end(); };
    if (any({Param::ampGain, Param::ampBass, Param::ampMid, Param::ampTreble, Param::ampLevel,
             Param::pedalLevel}))
        return ValueUnit::decibels;
    if (any({Param::strum, Param::release}))
        return ValueUnit::milliseconds;
    if (p == Param::tempo)
        return ValueUnit::beatsPerMinute;
    if (p == Param::velocity)
        return ValueUnit::plain;
    return ValueUnit::percent;
}

juce::AudioParameterFloatAttributes hostTextAttributes(Param p, float defaultValue)
{
    const auto unit = hostValueUnit(p);
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction(
            [unit](float value, int maximumLength)
            {
                const auto text = valueText(unit, value);
                // A maximum length of 0 or less means no limit.
                return maximumLength > 0 ? text.substring(0, maximumLength) : text;
            })
        .withValueFromStringFunction(
            [unit, defaultValue](const juce::String& text)
            { return static_cast<float>(valueFromText(unit, text).value_or(defaultValue)); });
}

} // namespace rasmet
