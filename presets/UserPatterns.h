#pragma once

#include "rhythm/PatternRecord.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace rasmet
{

// The user's own strum patterns: one pattern file each (see rhythm/PatternFile.h) in the folder
// "Patterns" beside the user presets, named after the pattern. Files from outside are read
// size-limited and field by field; saving goes through the safe write under the preset folders'
// lock, so a failed save keeps the old file byte for byte. Message thread.
class UserPatterns
{
public:
    static constexpr int mostFilesListed = 500;

    UserPatterns(juce::String productName, juce::File folder);

    const juce::File& folder() const noexcept { return patternFolder; }

    struct Entry
    {
        PatternRecord pattern;
        juce::File file;
    };
    // The readable patterns by name; `unreadable` counts the files that were refused.
    std::vector<Entry> list(int* unreadable = nullptr) const;

    static juce::Result load(const juce::File& file, PatternRecord& pattern);
    // Whether saving under the name would replace a file (names compare without letter case).
    bool exists(const juce::String& name) const;
    juce::Result save(const PatternRecord& pattern, bool overwrite) const;

private:
    juce::File fileFor(const juce::String& name) const;

    juce::String productName;
    juce::File patternFolder;
};

} // namespace rasmet
