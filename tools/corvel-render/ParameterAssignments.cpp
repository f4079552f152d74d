/*
 * Turns the texts a user gives for parameters and sounds into checked values. applyAssignments
 * works in two passes: the first resolves and checks every assignment without touching the
 * processor, the second sets them, so one bad entry leaves all parameters unchanged. Values are in
 * the parameter's own units, not normalised to 0 to 1. resolveSoundIndex does the same kind of
 * lookup for a list of sound names.
 */
#include "corvel-render/ParameterAssignments.h"

#include "core/CorvelProcessor.h"
#include "corvel-render/NumberText.h"

#include <cmath>

namespace rasmet::render
{
namespace
{
// An empty result is no error yet: the caller then tries the text as a number, which is how \"2\"
// can select a choice or \"1\" a switch.
std::optional<float> choiceByText(const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(&parameter))
    {
        // The position in the list is the parameter's value, and letter case is ignored.
        const int index = choice->choices.indexOf(text, true);
        if (index >= 0)
            return static_cast<float>(index);
    }
    if (dynamic_cast<const juce::AudioParameterBool*>(&parameter) != nullptr)
    {
        const auto word = text.toLowerCase();
        if (word == "on" || word == "true" || word == "yes")
            return 1.0f;
        if (word == "off" || word == "false" || word == "no")
            return 0.0f;
    }
    return std::nullopt;
}

juce::String rangeText(const juce::NormalisableRange<float>& range)
{
    return "(" + juce::String(range.start) + " to " + juce::String(range.end) + ")";
}

// What a value that is no number should have been, for the message.
juce::String notAValueText(const juce::RangedAudioParameter& parameter)
{
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(&parameter))
    {
        juce::StringArray quoted;
        for (const auto& text : choice->choices)
            quoted.add(text.quoted());
        // The numbers are zero-based, so three choices are offered as 0 to 2.
        return "none of its choices " + quoted.joinIntoString(", ") + " (or their numbers 0 to " +
               juce::String(choice->choices.size() - 1) + ")";
    }
    if (dynamic_cast<const juce::AudioParameterBool*>(&parameter) != nullptr)
        return "neither on nor off (nor 1 or 0)";
    return "not a number";
}

struct Checked
{
    juce::String id;
    float value = 0.0f;
};
} // namespace

juce::String applyAssignments(CorvelProcessor& processor, const std::vector<ParameterAssignment>& assignments)
{
    std::vector<Checked> checked;
    for (const auto& assignment : assignments)
    {
        auto* parameter = processor.parameterState().getParameter(assignment.id);
        if (parameter == nullptr)
            return "Unknown parameter ID '" + assignment.id + "'.";

        const auto& range = parameter->getNormalisableRange();
        // Text goes first, so a choice whose label looks like a number is matched by its label and
        // not by its position.
        auto value = choiceByText(*parameter, assignment.value);
        if (!value)
        {
            const auto number = parseNumber(assignment.value);
            if (!number)
                return "The value '" + assignment.value + "' for " + assignment.id + " is " +
                       notAValueText(*parameter) + ".";
            value = static_cast<float>(*number);
        }
        // Both ends are allowed. This also catches choice numbers past the end of the list.
        if (*value < range.start || *value > range.end)
            return "The value " + assignment.value + " is out of range for " + assignment.id + " " +
                   rangeText(range) + ".";
        // With a range from 0 and steps of 0.5, 1.3 would snap to 1.5 and is refused rather than
        // silently moved. The small tolerance lets through steps such as 0.1 that a float cannot
        // hold exactly. An interval of 0 means a continuous parameter.
        if (range.interval > 0.0f && std::abs(range.snapToLegalValue(*value) - *value) > 1.0e-4f)
            return "The value " + assignment.value + " for " + assignment.id + " must be a whole step of " +
                   juce::String(range.interval) + ".";
        checked.push_back({assignment.id, *value});
    }
    // Kept in the order given, so when an ID appears twice the later value stands.
    for (const auto& entry : checked)
        processor.setParameterFromEditor(entry.id, entry.value);
    return {};
}

// A name wins over an index, which matters only for a sound whose name is itself a number. An
// index must be whole and lie from 0 to the number of names less one.
int resolveSoundIndex(const juce::String& text, const juce::StringArray& names, juce::String& error)
{
    const int byName = names.indexOf(text.trim(), true);
    if (byName >= 0)
        return byName;
    if (const auto index = parseInteger(text); index && *index >= 0 && *index < names.size())
        return *index;
    error = "Unknown sound '" + text + "'; run with --list-sounds for the " + juce::String(names.size()) +
            " factory sounds.";
    return -1;
}

} // namespace rasmet::render
