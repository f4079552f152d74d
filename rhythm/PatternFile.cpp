#include "rhythm/PatternFile.h"

#include "rhythm/PatternText.h"
#include "rhythm/RhythmPattern.h"

#include <optional>

namespace rasmet
{
namespace
{
constexpr const char* header = "halvern-corvel-pattern 1";
constexpr int longestLabel = 64;

bool isStrictUtf8(const char* bytes, size_t size)
{
    return juce::CharPointer_UTF8::isValidString(bytes, static_cast<int>(size));
}

std::optional<int> wholeNumber(const juce::String& text)
{
    if (text.isEmpty() || text.length() > 3 || !text.containsOnly("0123456789"))
        return std::nullopt;
    return text.getIntValue();
}

std::optional<float> percent(const juce::String& text)
{
    if (text.isEmpty() || text.length() > 8 || !text.containsOnly("0123456789.") ||
        text.indexOfChar('.') != text.lastIndexOfChar('.') || text.startsWithChar('.') ||
        text.endsWithChar('.'))
        return std::nullopt;
    const double value = text.getDoubleValue();
    if (value < 0.0 || value > maxSwingPercent)
        return std::nullopt;
    return static_cast<float>(value);
}
juce::String swingText(float swing)
{
    const int hundredths = juce::roundToInt(swing * 100.0f);
    return hundredths % 100 == 0 ? juce::String(hundredths / 100) : juce::String(hundredths / 100.0, 2);
}
} // namespace

bool isValidPatternLabel(const juce::String& text)
{
    if (text.isEmpty() || text.length() > longestLabel || text.trim() != text)
        return false;
    for (auto c : text)
        if (c < ' ' || c == 127)
            return false;
    return true;
}

PatternFileResult readPatternFile(const void* data, size_t size)
{
    PatternFileResult result;
    if (size > static_cast<size_t>(maximumPatternFileBytes))
    {
        result.error = "The pattern file is larger than 8 KiB.";
        return result;
    }
    const auto* bytes = static_cast<const char*>(data);
    if (size >= 3 && static_cast<unsigned char>(bytes[0]) == 0xef &&
        static_cast<unsigned char>(bytes[1]) == 0xbb && static_cast<unsigned char>(bytes[2]) == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }
    if (!isStrictUtf8(bytes, size) || std::memchr(bytes, 0, size) != nullptr)
    {
        result.error = "The pattern file is not UTF-8 text.";
        return result;
    }
    const auto lines = juce::StringArray::fromLines(juce::String::fromUTF8(bytes, static_cast<int>(size)));
    if (lines.isEmpty() || lines[0].trimEnd() != header)
    {
        result.error = "This is not a pattern file (its first line is not \"" + juce::String(header) + "\").";
        return result;
    }

    PatternRecord pattern;
    pattern.style = "User";
    juce::StringArray seen;
    const auto fault = [&result](int line, const juce::String& what)
    {
        result.error = "Line " + juce::String(line + 1) + " of the pattern file: " + what;
        return result;
    };
    for (int i = 1; i < lines.size(); ++i)
    {
        const auto line = lines[i].trimEnd();
        if (line.isEmpty())
            continue;
        const int colon = line.indexOfChar(':');
        if (colon <= 0)
            return fault(i, "it is not \"key: value\".");
        const auto key = line.substring(0, colon);
        const auto value = line.substring(colon + 1).trim();
        if (seen.contains(key))
            return fault(i, "\"" + key + "\" is given twice.");
        seen.add(key);
        if (key == "name" || key == "style")
        {
            if (!isValidPatternLabel(value))
                return fault(i, "the " + key + " must be 1 to 64 printable characters.");
            (key == "name" ? pattern.name : pattern.style) = value;
        }
        else if (key == "grid")
        {
            if (!gridFromName(value, pattern.grid))
                return fault(i, "the grid must be 1/4, 1/8, 1/16, 1/8t or 1/16t.");
        }
        else if (key == "bars")
        {
            const auto bars = wholeNumber(value);
            if (!bars || *bars < minPatternBars || *bars > maxPatternBars)
                return fault(i, "bars must be 1, 2, 3 or 4.");
            pattern.bars = *bars;
        }
        else if (key == "swing")
        {
            const auto swing = percent(value);
            if (!swing)
                return fault(i, "the swing must be a number from 0 to 75.");
            pattern.swingPercent = *swing;
        }
        else if (key == "steps")
        {
            const auto read = readPatternText(value);
            if (!read.ok())
                return fault(i, read.error);
            pattern.steps = patternText(read.steps);
        }
        else
            return fault(i, "\"" + key + "\" is no field of a pattern.");
    }
    if (pattern.name.isEmpty() || pattern.steps.isEmpty())
    {
        result.error =
            "The pattern file lacks its " + juce::String(pattern.name.isEmpty() ? "name." : "steps.");
        return result;
    }
    result.pattern = pattern;
    return result;
}

juce::String writePatternFile(const PatternRecord& pattern)
{
    juce::String text;
    text << header << "\n"
         << "name: " << pattern.name << "\n"
         << "style: " << (pattern.style.isEmpty() ? juce::String("User") : pattern.style) << "\n"
         << "grid: " << gridShortName(pattern.grid) << "\n"
         << "bars: " << pattern.bars << "\n"
         << "swing: " << swingText(pattern.swingPercent) << "\n"
         << "steps: " << pattern.steps << "\n";
    return text;
}

} // namespace rasmet
