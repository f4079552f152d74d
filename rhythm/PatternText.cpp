#include "rhythm/PatternText.h"

#include <optional>

namespace rasmet
{
namespace
{
std::optional<PatternStep> stepOf(juce::juce_wchar c) noexcept
{
    PatternStep step;
    switch (c)
    {
    case 'D':
        step.kind = StepKind::down;
        break;
    case 'd':
        step.kind = StepKind::down;
        step.soft = true;
        break;
    case 'U':
        step.kind = StepKind::up;
        break;
    case 'u':
        step.kind = StepKind::up;
        step.soft = true;
        break;
    case 'X':
        step.kind = StepKind::mute;
        break;
    case 'P':
    case 'p':
        step.kind = StepKind::pick;
        break;
    case 'B':
        step.kind = StepKind::bass;
        break;
    case 'A':
        step.kind = StepKind::alternateBass;
        break;
    case '.':
        step.kind = StepKind::rest;
        break;
    case '-':
        step.kind = StepKind::stop;
        break;
    default:
        if (c < '1' || c > '6')
            return std::nullopt;
        step.kind = StepKind::string;
        // 1 is the high E string, the engine's string 5.
        step.string = static_cast<std::int8_t>(guitarStringCount - static_cast<int>(c - '0'));
        break;
    }
    return step;
}

juce::String shown(juce::juce_wchar c)
{
    if (c > ' ' && c < 127)
        return "'" + juce::String::charToString(c) + "'";
    return "U+" + juce::String::toHexString(static_cast<int>(c)).paddedLeft('0', 4).toUpperCase();
}

bool separates(juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '|';
}
} // namespace

PatternTextResult readPatternText(const juce::String& text)
{
    PatternTextResult result;
    if (text.length() > maxPatternTextLength)
    {
        result.error = "The pattern is longer than " + juce::String(maxPatternTextLength) + " characters.";
        return result;
    }
    PatternSteps steps;
    int accentAt = 0; // 1-based position of a pending '>', 0 for none
    int position = 0;
    int total = 0;
    for (auto c : text)
    {
        ++position;
        if (separates(c))
            continue;
        if (c == '>')
        {
            if (accentAt != 0)
            {
                result.error = "The accent '>' at position " + juce::String(accentAt) +
                               " must stand right before a stroke.";
                return result;
            }
            accentAt = position;
            continue;
        }
        auto step = stepOf(c);
        if (!step)
        {
            result.error = "The pattern character " + shown(c) + " at position " + juce::String(position) +
                           " is not a step (D U d u X P B A 1-6 . - and > before a stroke).";
            return result;
        }
        if (accentAt != 0)
        {
            if (!step->sounds())
            {
                result.error = "The accent '>' at position " + juce::String(accentAt) +
                               " must stand right before a stroke.";
                return result;
            }
            step->accent = true;
            accentAt = 0;
        }
        if (++total <= maxPatternSteps)
            steps.steps[static_cast<size_t>(total - 1)] = *step;
    }
    if (accentAt != 0)
        result.error =
            "The accent '>' at position " + juce::String(accentAt) + " must stand right before a stroke.";
    else if (total == 0)
        result.error = "The pattern has no steps.";
    else if (total > maxPatternSteps)
        result.error = "The pattern has " + juce::String(total) + " steps; at most " +
                       juce::String(maxPatternSteps) + " fit.";
    if (result.ok())
    {
        steps.count = total;
        result.steps = steps;
    }
    return result;
}

juce::juce_wchar stepCharacter(const PatternStep& step) noexcept
{
    switch (step.kind)
    {
    case StepKind::stop:
        return '-';
    case StepKind::down:
        return step.soft ? 'd' : 'D';
    case StepKind::up:
        return step.soft ? 'u' : 'U';
    case StepKind::mute:
        return 'X';
    case StepKind::pick:
        return 'P';
    case StepKind::bass:
        return 'B';
    case StepKind::alternateBass:
        return 'A';
    case StepKind::string:
        return static_cast<juce::juce_wchar>('0' + guitarStringCount - step.string);
    case StepKind::rest:
    default:
        return '.';
    }
}

juce::String patternText(const PatternSteps& steps)
{
    juce::String text;
    for (int i = 0; i < steps.count; ++i)
    {
        const auto& step = steps.steps[static_cast<size_t>(i)];
        if (step.accent)
            text << '>';
        text << juce::String::charToString(stepCharacter(step));
    }
    return text;
}

} // namespace rasmet
