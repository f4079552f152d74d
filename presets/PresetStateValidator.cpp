/*
 * Accepts only state trees that fit the parameter layout and completes older ones in place.
 * validate checks type, schema number and each child, then appends what an older schema lacked.
 * Older schemas are known by their parameter counts alone, so new parameters must go at the end of
 * the layout. A failure can leave the tree partly completed, so callers should pass one they can
 * discard.
 */
#include "presets/PresetStateValidator.h"

#include "common/InstrumentState.h"

#include <charconv>
#include <cmath>

namespace rasmet
{

// The whole text must be one finite number: "0.5x" is refused, and so is "1e39", which fits a
// double but not a float. `result` is untouched on failure.
bool parseFiniteFloat(const juce::String& text, float& result)
{
    const auto utf8 = text.toStdString();
    if (utf8.empty())
        return false;
    const char* first = utf8.data();
    const char* last = first + utf8.size();
    // std::from_chars does not accept a leading plus sign.
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || !std::isfinite(value))
        return false;
    const auto narrowed = static_cast<float>(value);
    if (!std::isfinite(narrowed))
        return false;
    result = narrowed;
    return true;
}

PresetStateValidator::PresetStateValidator(juce::Array<juce::RangedAudioParameter*> parametersInLayoutOrder,
                                           juce::Identifier type, std::vector<int> olderSchemaParameterCounts)
    : parameters(std::move(parametersInLayoutOrder)), stateType(std::move(type)),
      schemaCounts(std::move(olderSchemaParameterCounts))
{
}

// Schemas count from 1, so the count for schema 1 is element 0. Numbers outside the known range
// give -1, which callers use as the test for an unsupported version.
int PresetStateValidator::parameterCountOfSchema(int schema) const noexcept
{
    if (schema < 1 || schema > currentSchema())
        return -1;
    return schema == currentSchema() ? parameters.size() : schemaCounts[static_cast<size_t>(schema - 1)];
}

int PresetStateValidator::indexOf(const juce::String& id) const
{
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters.getUnchecked(i)->getParameterID() == id)
            return i;
    return -1;
}

juce::Result PresetStateValidator::validate(juce::ValueTree& state, bool completeValues) const
{
    if (!state.hasType(stateType))
        return juce::Result::fail("This preset belongs to another instrument.");

    // Without a schema number a bare document counts as version 1; any other gets 0, which the
    // next check refuses.
    const auto schemaText = state.hasProperty(stateIds::schema) ? state[stateIds::schema].toString()
                                                                : juce::String(completeValues ? 1 : 0);
    const int schema = schemaText.getIntValue();
    // Comparing the text with the number printed back refuses forms such as "02" or "2abc", which
    // both read as 2.
    if (schemaText != juce::String(schema) || parameterCountOfSchema(schema) < 0)
        return juce::Result::fail("Unsupported instrument state version.");

    // Indexed by layout position; it exposes duplicates in this loop and gaps in the next.
    std::vector<bool> seen(static_cast<size_t>(parameters.size()), false);
    bool seenRhythm = false;
    for (auto child : state)
    {
        // The rhythm pattern's element, read field by field by the processor on restore.
        if (child.hasType(stateIds::rhythm) && !seenRhythm && child.getNumChildren() == 0)
        {
            seenRhythm = true;
            continue;
        }
        const auto id = child[stateIds::id].toString();
        // Any other element, a second rhythm element included, gets -1 and is refused.
        const int index = child.hasType(stateIds::param) ? indexOf(id) : -1;
        if (index < 0 || seen[static_cast<size_t>(index)])
            return juce::Result::fail("Unknown or duplicate parameter: " + id);
        seen[static_cast<size_t>(index)] = true;

        auto* parameter = parameters.getUnchecked(index);
        // `child` is a handle to the node, so this writes into the caller's tree. The default is
        // stored normalised and must be converted to the parameter's units.
        if (completeValues && !child.hasProperty(stateIds::value))
            child.setProperty(stateIds::value, parameter->convertFrom0to1(parameter->getDefaultValue()),
                              nullptr);

        const auto& range = parameter->getNormalisableRange();
        float value = 0.0f;
        // The value must also sit on a step of the range: from 0 in steps of 0.1, 0.30001 passes
        // and 0.25 does not.
        if (!child.hasProperty(stateIds::value) ||
            !parseFiniteFloat(child[stateIds::value].toString().trim(), value) || value < range.start ||
            value > range.end || std::abs(range.snapToLegalValue(value) - value) > 0.0001f)
            return juce::Result::fail("Invalid parameter value: " + id);
    }

    const int documentCount = parameterCountOfSchema(schema);
    for (int i = 0; i < parameters.size(); ++i)
    {
        if (seen[static_cast<size_t>(i)])
            continue;
        auto* parameter = parameters.getUnchecked(i);
        const bool isLegato = parameter->getParameterID() == "legato";
        // Smooth chord changes arrived during version 1, so its documents may lack them.
        if (i < documentCount && !(isLegato && schema == 1))
            return juce::Result::fail("Missing parameter: " + parameter->getParameterID());
        // "legato" gets 0 rather than its default when the document lacks it.
        juce::ValueTree child(stateIds::param);
        child.setProperty(stateIds::id, parameter->getParameterID(), nullptr);
        child.setProperty(stateIds::value,
                          isLegato ? 0.0f : parameter->convertFrom0to1(parameter->getDefaultValue()),
                          nullptr);
        state.appendChild(child, nullptr);
    }
    return juce::Result::ok();
}

} // namespace rasmet
