#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace rasmet::render
{

// An output file written in full only when the render succeeds: its bytes go into a hidden
// temporary file next to the target, which replaces the target on `commit`. Until then, and on any
// failure, the target stays as it was and nothing is left behind.
class PendingOutput
{
public:
    // Checks that the target's folder takes a new file; on failure `error` says why and null is
    // returned.
    static std::unique_ptr<PendingOutput> open(const juce::File& target, juce::String& error);

    // Writes the whole content into the temporary file; an error text, empty on success.
    juce::String write(const void* data, size_t size);
    juce::String write(const juce::String& text);

    // Moves the written file into place; an error text, empty on success.
    juce::String commit();

    const juce::File& file() const noexcept { return target; }

private:
    explicit PendingOutput(const juce::File& target);

    juce::File target;
    juce::TemporaryFile temporary;
};

} // namespace rasmet::render
