#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace rasmet::render
{

// A number typed by the user: the whole trimmed text must be one finite decimal number.
inline std::optional<double> parseNumber(const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(utf8.c_str(), &end);
    if (errno != 0 || end != utf8.c_str() + utf8.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

inline std::optional<int> parseInteger(const juce::String& text)
{
    const auto value = parseNumber(text);
    if (!value || *value != std::floor(*value) || std::abs(*value) > 1.0e9)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace rasmet::render
