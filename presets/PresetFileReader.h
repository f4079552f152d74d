#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace rasmet
{

inline constexpr juce::int64 maximumPresetFileSize = 262144;
inline constexpr juce::int64 minimumPresetFileSize = 8;

// A preset file's document before its state is validated: the envelope's name and state, or a
// bare state document or host capture named after its file.
struct PresetDocument
{
    juce::String name;
    juce::ValueTree state;
    bool bare = false;
};

// Reads a preset file whole, refusing files below 8 bytes or above 256 KiB before reading them.
juce::Result readPresetBytes(const juce::File& file, juce::MemoryBlock& bytes);

// Unwraps, checks and parses the bytes of a preset file. Nothing is parsed that is not strict
// UTF-8 or that declares a document type.
juce::Result parsePresetDocument(const juce::MemoryBlock& bytes, const juce::String& fileStem,
                                 const juce::String& productName, PresetDocument& document);

} // namespace rasmet
