#pragma once

#include "common/GuitarStrings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

namespace rasmet
{

// A named tuning: the six open-string MIDI notes, low E string first.
struct TuningEntry
{
    juce::String name;
    std::array<int, guitarStringCount> notes{};
};

// True when a note lies within the range of the string's tuning parameter (openNoteSpan either way).
bool isValidOpenNote(int string, int note) noexcept;

// The user entries of a tunings file's text; entries with a bad name or bad notes are skipped.
std::vector<TuningEntry> readUserTunings(const juce::String& fileText);

// The named tunings: nine built-ins followed by the user's own, kept in a JSON file that is read once at
// construction and rewritten on every successful save. Message thread only.
class TuningStore
{
public:
    static constexpr int builtInCount = 9;
    static constexpr int maxNameLength = 48;
    static constexpr juce::int64 maxFileBytes = 1 << 20;

    explicit TuningStore(juce::File userFile);

    const juce::File& userFile() const noexcept { return file; }
    const std::vector<TuningEntry>& entries() const noexcept { return tuningEntries; }

    // Index of the first entry with exactly these notes, or -1 (a custom tuning).
    int indexOf(const std::array<int, guitarStringCount>& notes) const noexcept;

    // Sets the six open-string parameters to an entry's notes, each as one host change gesture.
    // Indexes outside the list do nothing.
    void applyTuning(int index, juce::AudioProcessorValueTreeState& parameters) const;

    // Stores the notes under the name (trimmed, cut to 48 characters), replacing a user entry of exactly
    // that name. Fails for an empty or built-in name (letter case ignored), invalid notes, or a file that
    // cannot be written; a failed save changes neither the file nor the entries.
    bool saveTuning(const juce::String& name, const std::array<int, guitarStringCount>& notes);
    // The same, with the message that says why a save failed.
    juce::Result trySaveTuning(const juce::String& name, const std::array<int, guitarStringCount>& notes);

private:
    juce::File file;
    std::vector<TuningEntry> tuningEntries;
};

} // namespace rasmet
