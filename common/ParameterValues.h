#pragma once

#include "common/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace rasmet
{

// Lock-free reads of every parameter's real-unit value, resolved once from the parameter state.
// A parameter that is missing reads as 0.
class ParameterValues
{
public:
    ParameterValues() = default;
    explicit ParameterValues(juce::AudioProcessorValueTreeState& state);

    float get(Param p) const noexcept
    {
        const auto* v = values[static_cast<size_t>(p)];
        return v != nullptr ? v->load(std::memory_order_relaxed) : 0.0f;
    }
    bool on(Param p) const noexcept { return get(p) > 0.5f; }
    int integer(Param p) const noexcept { return static_cast<int>(get(p)); }

    std::atomic<float>* source(Param p) const noexcept { return values[static_cast<size_t>(p)]; }

private:
    std::array<std::atomic<float>*, parameterCount> values{};
};

} // namespace rasmet
