#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace rasmet::soundfont
{

// The structure of a SoundFont 2 file (.sf2, or .sf3 with compressed samples), read and checked
// before the synthesiser sees it: the chunks, the preset and instrument tables with every index in
// range, and the samples' positions inside the sample data. The sample data itself is not read.
// Answers which sample a program plays at a key and velocity. Immutable once read; any thread.
struct Preset
{
    juce::String name;
    int bank = 0;
    int program = 0;
    int index = 0; // in the file's preset table
};

struct ZoneSample
{
    int sample = -1; // index in the file's sample table
    int rootKey = 60;
};

struct Limits
{
    juce::int64 maxFileBytes = juce::int64(2) * 1024 * 1024 * 1024;
    juce::int64 maxPresetDataBytes = 64 * 1024 * 1024;
    int maxPresets = 65536, maxInstruments = 65536, maxSamples = 262144;
    int maxBags = 1 << 20, maxModulators = 1 << 20, maxGenerators = 1 << 22;
};

class SoundFontFile
{
public:
    // Empty on success, else one message naming the file and what is wrong.
    juce::String read(const juce::File& file, const Limits& limits = {});
    juce::String readData(const juce::MemoryBlock& bytes, const juce::String& name,
                          const Limits& limits = {});

    // Sorted by bank, then program.
    const std::vector<Preset>& presets() const { return presetList; }
    bool compressed() const { return versionMajor >= 3; }

    // The samples a preset plays at a key and velocity (several for stereo or layered zones).
    std::vector<ZoneSample> samplesAt(const Preset& preset, int key, int velocity) const;

    // The first program that is a guitar: General MIDI programs 24 to 31 in bank 0, then any
    // whose name says guitar; null when there is none.
    const Preset* firstGuitar() const;
    const Preset* find(int bank, int program) const;

    // "BANK:PROGRAM NAME", as --list-programs prints it and --program reads it.
    static juce::String describe(const Preset& preset);

    // Bytes at a position of the file (or of bytes in memory); false when they are not all there.
    using ReadAt = std::function<bool(juce::int64 position, size_t size, juce::MemoryBlock& out)>;

private:
    struct Bag
    {
        int generator, modulator;
    };
    struct Generator
    {
        int type;
        int amount; // raw 16 bits
    };
    struct PresetHeader
    {
        int bag;
    };
    struct Instrument
    {
        int bag;
    };
    struct Sample
    {
        int originalPitch;
    };

    std::vector<Preset> presetList;
    std::vector<PresetHeader> presetHeaders;
    std::vector<Bag> presetBags, instrumentBags;
    std::vector<Generator> presetGenerators, instrumentGenerators;
    std::vector<Instrument> instruments;
    std::vector<Sample> samples;
    int versionMajor = 0;

    juce::String readVia(const ReadAt& readAt, juce::int64 total, const juce::String& name,
                         const Limits& limits);
    juce::String readLists(const juce::MemoryBlock& info, const juce::MemoryBlock& presetData,
                           juce::int64 sampleDataBytes, const Limits& limits);
};

} // namespace rasmet::soundfont
