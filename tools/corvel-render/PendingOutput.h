#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace rasmet::render
{

// An output file written in full only when the render succeeds: its bytes go into the target's
// partial file (see PartialFile.h), which replaces the target in one rename on `commit`, once it is
// on disk. Until then, and on any failure, the target stays as it was and the partial file is
// removed with this object.
class PendingOutput
{
public:
    // Checks that the target's folder takes a new file, before anything is rendered; on failure
    // `error` says why and null is returned.
    static std::unique_ptr<PendingOutput> open(const juce::File& target, juce::String& error);
    ~PendingOutput();

    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // Writes the whole content into the partial file; an error text, empty on success.
    juce::String write(const void* data, size_t size);
    juce::String write(const juce::String& text);

    // Moves the written file into place; an error text, empty on success.
    juce::String commit();

    const juce::File& file() const noexcept { return target; }

private:
    PendingOutput(const juce::File& target, const juce::File& partial);
    juce::String failure() const;

    juce::File target;
    juce::File partial;
    juce::int64 written = -1; // bytes that should be on disk; -1 before `write`
    bool committed = false;
};

} // namespace rasmet::render
