/*
 * Builds one sample set of 103 lead recordings from a bank folder and its map. Each region is
 * checked, loaded and filed under its rounded pitch, in the picked table or in that of its
 * articulation. The tables are then widened with their nearest recordings, and the picked one is
 * copied to the sustain layers. The set owns the recordings, the tables just point to them. A
 * rejected field or file, a clash or a stop request gives null, so the caller gets a whole bank or
 * nothing.
 */
#include "samples/LeadBank.h"

#include "samples/MapFields.h"

#include <cmath>
#include <set>

namespace rasmet
{
namespace
{

constexpr int leadRegions = 103;

// The table a technique and interval fill: -1 for the picked notes, else an articulation table;
// -2 when the combination is not allowed.
int tableFor(const juce::String& technique, int interval)
{
    if (technique == "nat-harmonic" && interval == 0)
        return ArticulationBlock::naturalHarmonics;
    if ((technique == "slide-halftone" && (interval == -1 || interval == 1)) ||
        (technique == "slide-wholetone" && (interval == -2 || interval == 2)))
        return ArticulationBlock::slideTable(interval);
    // Hammer-ons go up and pull-offs go down, so the sign of the interval keeps them apart in the
    // legato tables.
    if ((technique == "hammer-on" && (interval == 1 || interval == 2)) ||
        (technique == "pull-off" && (interval == -1 || interval == -2)))
        return ArticulationBlock::legatoTable(interval);
    if (technique == "ordinario" && interval == 0)
        return -1;
    return -2;
}

} // namespace

int roundedPitch(double pitch)
{
    const double lower = std::floor(pitch);
    const double fraction = pitch - lower;
    const auto base = int(lower);
    if (fraction > 0.5)
        return base + 1;
    if (fraction < 0.5)
        return base;
    // An exact half goes to the even side: 60.5 gives 60, 61.5 gives 62.
    return base % 2 == 0 ? base : base + 1;
}

bool isLeadFileName(const juce::String& name)
{
    // No slash or backslash is allowed, so the name stays directly inside the bank folder.
    return name.endsWith(".wav") && name.containsOnly("abcdefghijklmnopqrstuvwxyz0123456789-+.") &&
           !name.contains("..");
}

bool fillNearest(NoteTable& table, int maxDistance)
{
    // The search reads a copy. If notes filled in this pass could serve as sources, one recording
    // would creep upwards past maxDistance.
    const NoteTable before = table;
    bool any = false;
    for (const auto* r : before)
        any = any || r != nullptr;
    for (int note = 0; note < 128; ++note)
    {
        const Recording* nearest = nullptr;
        // Distance 0 comes first, so a note with its own recording keeps it. With recordings at 60
        // and 64, note 62 takes the lower one and note 63 takes 64.
        for (int d = 0; d <= maxDistance && nearest == nullptr; ++d)
        {
            if (note - d >= 0 && before[size_t(note - d)] != nullptr)
                nearest = before[size_t(note - d)];
            else if (note + d < 128 && before[size_t(note + d)] != nullptr)
                nearest = before[size_t(note + d)];
        }
        table[size_t(note)] = nearest;
    }
    return any;
}

std::unique_ptr<SampleSet> buildLeadBank(const juce::File& bankFolder, const StopCheck& shouldStop)
{
    return buildLeadBank(bankFolder, parseMapFile(bankFolder.getChildFile("map.json")), shouldStop);
}

std::unique_ptr<SampleSet> buildLeadBank(const juce::File& bankFolder, const juce::var& map,
                                         const StopCheck& shouldStop)
{
    juce::String format;
    const auto regions = map.getProperty("regions", {});
    if (!readString(map, "format", format) || format != "sg-lead-1" || !regions.isArray() ||
        regions.getArray()->size() != leadRegions)
        return nullptr;

    auto set = std::make_unique<SampleSet>();
    set->valid = true;
    set->stringMapped = false;
    set->sustainTakes = 1;
    set->releaseTakes = 0;
    set->layerThresholds = {127, 127, 127};
    set->gain = 1.0f;
    set->articulations = std::make_unique<ArticulationBlock>();
    auto& tables = set->articulations->tables;
    NoteTable picked{};
    std::set<juce::String> usedNames;

    for (const auto& region : *regions.getArray())
    {
        if (shouldStop && shouldStop())
            return nullptr;
        juce::String file, technique;
        double pitch = 0.0;
        int interval = 0;
        // A file may serve one region only, so its root and tuning are set once.
        if (!readString(region, "file", file) || !isLeadFileName(file) || !usedNames.insert(file).second)
            return nullptr;
        // The range also keeps the rounded root inside the 128-note tables.
        if (!readNumber(region, "pitch", pitch) || !std::isfinite(pitch) || pitch < 39.0 || pitch > 100.0)
            return nullptr;
        const int root = roundedPitch(pitch);
        if (!readString(region, "technique", technique) || !readInt(region, "interval", interval))
            return nullptr;
        const int tableIndex = tableFor(technique, interval);
        if (tableIndex == -2)
            return nullptr;
        auto& table = tableIndex < 0 ? picked : tables[size_t(tableIndex)];
        // Two pitches that round to the same note in one table, such as 60.1 and 59.9, are
        // refused.
        if (table[size_t(root)] != nullptr)
            return nullptr;

        auto recording = std::make_unique<Recording>();
        if (!recording->loadFromFile(bankFolder.getChildFile(file), shouldStop) ||
            recording->sampleRate != 48000 || recording->bytesPerSample != 3 || recording->channelCount != 1)
            return nullptr;
        recording->gain = 2.0f;
        recording->startOffset = 0;
        recording->fadeFrames = 0;
        recording->rootNote = root;
        // The ratio corrects the distance from pitch to root: a recording at 60.2 is filed under
        // 60 with about 0.9885, slightly slower.
        recording->tuningRatio = std::pow(2.0, (double(root) - pitch) / 12.0);
        table[size_t(root)] = recording.get();
        set->totalBytes += juce::int64(recording->data.getSize());
        set->recordings.push_back(std::move(recording));
    }

    // A reach of 127 covers the whole table, so this fails only if the table held nothing.
    if (!fillNearest(picked, 127) || !fillNearest(tables[ArticulationBlock::naturalHarmonics], 127))
        return nullptr;
    // Each slide and legato table needs at least one recording. Notes more than seven semitones
    // from one stay null.
    for (int interval : {-2, -1, 1, 2})
        if (!fillNearest(tables[size_t(ArticulationBlock::slideTable(interval))], 7) ||
            !fillNearest(tables[size_t(ArticulationBlock::legatoTable(interval))], 7))
            return nullptr;

    // There is one picked layer, so it is copied to each velocity layer; the microphone side is
    // left unset.
    for (auto& layer : set->sustain)
        for (size_t note = 0; note < 128; ++note)
            layer[0][note].pickup = picked[note];
    set->recordingCount = int(set->recordings.size());
    return set;
}

} // namespace rasmet
