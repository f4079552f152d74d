/*
 * Turns a folder of 180 mono recordings and its map into two linked sample sets, one for sustained
 * notes and one for muted ones. The files are loaded and checked first and indexed by their path
 * within the bank; the map's regions are then checked against that index and written into the note
 * tables as pointers. The sustain set owns the recordings of both. A bad field, duplicate, gap or
 * wrong count ends in a message, a stop request in an empty result.
 */
#include "samples/ExternalBank.h"

#include "samples/MapFields.h"

#include <cmath>
#include <map>

namespace rasmet
{
namespace
{

// 45 notes (40 to 84) times three sustain layers and one mute make 180, so these three constants
// change together.
constexpr int bankRecordings = 180;
constexpr int lowestNote = 40;
constexpr int highestNote = 84;

ExternalBankResult failed(const juce::String& message)
{
    return {nullptr, nullptr, message};
}

bool metadataMatches(const juce::var& map)
{
    juce::String format;
    int bits = 0, rate = 0, channels = 0, takes = 0;
    // The read stands before its comparison in each pair, so a missing field fails just as a wrong
    // value does.
    return readString(map, "format", format) && format == "halvern-corvel-external-1" &&
           readInt(map, "bits", bits) && bits == 16 && readInt(map, "rate", rate) && rate == 44100 &&
           readInt(map, "channels", channels) && channels == 1 && readInt(map, "takes", takes) && takes == 1;
}

std::unique_ptr<SampleSet> makeBankSet(std::array<int, 3> thresholds)
{
    auto set = std::make_unique<SampleSet>();
    set->valid = true;
    set->stringMapped = false;
    set->sustainTakes = 1;
    set->releaseTakes = 0;
    set->layerThresholds = thresholds;
    set->gain = 1.0f;
    return set;
}

} // namespace

ExternalBankResult buildExternalBank(const juce::File& bankFolder, const StopCheck& shouldStop)
{
    return buildExternalBank(bankFolder, parseMapFile(bankFolder.getChildFile("map.json")), shouldStop);
}

ExternalBankResult buildExternalBank(const juce::File& bankFolder, const juce::var& map,
                                     const StopCheck& shouldStop)
{
    if (!metadataMatches(map))
        return failed("Invalid external T-style bank metadata.");
    const auto regions = map.getProperty("regions", {});
    if (!regions.isArray() || regions.getArray()->size() != bankRecordings)
        return failed("Incomplete external T-style mapping.");

    auto sustain = makeBankSet(tStyleLayerThresholds);
    auto mute = makeBankSet({127, 127, 127});
    mute->mutedStrings = true;

    std::vector<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator(bankFolder.getChildFile("notes"), false, "*.wav",
                                                           juce::File::findFiles))
        files.push_back(entry.getFile());
    // A wrong count fails anyway: every file is still checked, but none is kept.
    const bool keep = int(files.size()) == bankRecordings;

    std::map<juce::String, Recording*> index;
    for (const auto& file : files)
    {
        if (shouldStop && shouldStop())
            return {};
        auto recording = std::make_unique<Recording>();
        const bool loaded = recording->loadFromFile(file, shouldStop);
        // A stop request can also make the load fail, so it is asked for again here; otherwise a
        // cancelled load would be reported as a bad recording.
        if (!loaded && shouldStop && shouldStop())
            return {};
        if (!loaded || recording->sampleRate != 44100 || recording->channelCount != 1 ||
            recording->bytesPerSample != 2)
            return failed("Invalid T-style PCM16 source recording.");
        if (!keep)
            continue;
        recording->gain = 0.5f;
        // 10 ms at the 44100 Hz checked above.
        recording->fadeFrames = 441;
        // The index keeps a plain pointer. It stays good after the move below, because moving the
        // unique_ptr leaves the recording at its address.
        index[relativeRecordingPath(file, bankFolder)] = recording.get();
        sustain->totalBytes += juce::int64(recording->data.getSize());
        sustain->recordings.push_back(std::move(recording));
    }
    // After a wrong file count nothing was kept and the index is empty, so this one check covers
    // that case too.
    if (int(index.size()) != bankRecordings)
        return failed("T-style needs all 180 recordings per pickup.");

    // Slot 0..2: sustain layers, 3: the mute.
    std::array<std::array<bool, 128>, 4> taken{};
    for (const auto& region : *regions.getArray())
    {
        juce::String kind, path;
        int low = -1, high = -1, root = -1, layer = -1, take = -1;
        double ratio = 0.0;
        const bool read = readString(region, "kind", kind) && readInt(region, "low", low) &&
                          readInt(region, "high", high) && readInt(region, "root", root) &&
                          readInt(region, "layer", layer) && readInt(region, "take", take) &&
                          readNumber(region, "tuningRatio", ratio) && readString(region, "pickup", path);
        const bool isMute = kind == "mute";
        const auto found = index.find(path);
        // A region covers a single note, so low, high and root must agree. The unread defaults of
        // -1 fail the range checks, and a mute may use layer 0 only.
        const bool valid = read && (isMute || kind == "sustain") && low == high && high == root &&
                           root >= lowestNote && root <= highestNote &&
                           (isMute ? layer == 0 : (layer >= 0 && layer <= 2)) && take == 0 &&
                           found != index.end() && std::isfinite(ratio) && ratio >= 0.95 && ratio <= 1.05;
        if (!valid)
            return failed("Invalid T-style region.");

        const auto slot = size_t(isMute ? 3 : layer);
        // Without this a second region for the same layer and note would silently replace the
        // first.
        if (taken[slot][size_t(root)])
            return failed("Duplicate T-style region.");
        taken[slot][size_t(root)] = true;

        auto* recording = found->second;
        recording->rootNote = root;
        recording->tuningRatio = ratio;
        if (isMute)
        {
            // The mute was recorded at one strength, so each velocity layer points to the same
            // recording, which is counted once.
            for (auto& layerTable : mute->sustain)
                layerTable[0][size_t(root)].pickup = recording;
            ++mute->recordingCount;
        }
        else
            sustain->sustain[size_t(layer)][0][size_t(root)].pickup = recording;
    }

    for (int note = lowestNote; note <= highestNote; ++note)
        for (const auto& slot : taken)
            if (!slot[size_t(note)])
                return failed("T-style mapping has a gap.");
    // The fourth layer has no recordings in this bank and repeats the third. This runs after the
    // gap check, so the copied entries are known to be filled.
    for (int note = lowestNote; note <= highestNote; ++note)
        sustain->sustain[3][0][size_t(note)] = sustain->sustain[2][0][size_t(note)];

    sustain->recordingCount = bankRecordings;
    // Moving the sets leaves the recordings where they are, so the mute set's pointers still hold.
    return {std::move(sustain), std::move(mute), {}};
}

} // namespace rasmet
