/*
 * Builds the sample set of a built-in guitar from a recordings folder and a JSON manifest, by
 * default the one compiled in. buildManifestSet first loads the WAV files, checks their format and
 * indexes them by relative path. Then placeRegions fills the note tables, checkGaps makes sure the
 * playing range is covered and, except for S-style, placeGestures fills the gesture slots. The
 * tables hold plain pointers to recordings the set owns. An error in any step drops the whole set,
 * and stop requests are polled during loading and once more before the result is handed over.
 */
#include "samples/ManifestSet.h"

#include "samples/MapFields.h"

#include <CorvelResources.h>

#include <map>

namespace rasmet
{

// placeGestures checks its index against the row's gestureCount, not against the size of the set's
// array, so the two limits are compared here at compile time.
static_assert(
    []
    {
        for (const auto& row : builtInGuitars)
            if (row.gestureCount > SampleSet::maxGestures)
                return false;
        return true;
    }(),
    "a built-in guitar has more gestures than a sample set holds");
namespace
{

const juce::String invalidRecording = "Invalid or missing instrument recording.";
const juce::String invalidGestures = "Incomplete or inconsistent recorded gesture map.";

using PathIndex = std::map<juce::String, Recording*>;

// Null stands both for a missing field and for a path with no loaded recording. The caller decides
// whether that is an error: the microphone is required for Archtop only.
Recording* lookUp(const PathIndex& index, const juce::var& region, const juce::Identifier& key)
{
    juce::String path;
    if (!readString(region, key, path))
        return nullptr;
    const auto found = index.find(path);
    return found == index.end() ? nullptr : found->second;
}

bool inRange(int v, int low, int high)
{
    return v >= low && v <= high;
}

// Returns an empty string on success. It stops at the first bad region and leaves the set partly
// filled, so the caller must drop the set on any message.
juce::String placeRegions(const BuiltInGuitar& row, const juce::var& regions, const PathIndex& index,
                          SampleSet& set)
{
    const bool sStyle = row.row == BuiltInGuitar::sStyle;
    const bool archtop = row.row == BuiltInGuitar::archtop;
    for (const auto& region : *regions.getArray())
    {
        juce::String kind;
        readString(region, "kind", kind);
        // Any kind other than "release" is handled as a sustain.
        const bool release = kind == "release";
        // The -1 defaults lie outside the ranges checked below.
        int low = -1, high = -1, root = -1, layer = -1, take = -1;
        auto* pickup = lookUp(index, region, "pickup");
        auto* microphone = lookUp(index, region, "microphone");
        const bool fieldsRead = readInt(region, "low", low) && readInt(region, "high", high) &&
                                readInt(region, "root", root) && readInt(region, "layer", layer) &&
                                readInt(region, "take", take);
        // An Archtop pair must have equal length. The take limit depends on the kind: with
        // releaseTakes at 0, as for S-style, no release region can pass.
        const bool valid =
            fieldsRead && pickup != nullptr &&
            (!archtop || (microphone != nullptr && microphone->frameCount == pickup->frameCount)) &&
            inRange(low, 0, 127) && inRange(high, 0, 127) && low <= high && inRange(root, 0, 127) &&
            inRange(layer, 0, 3) && take >= 0 && take < (release ? set.releaseTakes : set.sustainTakes);
        if (!valid)
            return invalidRecording;

        pickup->rootNote = root;
        int string = -1;
        // The tuning ratio is stored in the recording, so regions that share a file share its
        // ratio. S-style recordings keep the start offset they already have, while the others are
        // set to 0.
        if (sStyle)
        {
            double ratio = 0.0;
            // The range test is written as a negation so that a NaN ratio fails too.
            if (!readInt(region, "string", string) || !inRange(string, 0, 5) ||
                !readNumber(region, "tuningRatio", ratio) || !(ratio >= 0.9 && ratio <= 1.1))
                return "Invalid S-style string or tuning.";
            pickup->tuningRatio = ratio;
        }
        else
            pickup->startOffset = 0;
        if (microphone != nullptr)
        {
            microphone->rootNote = root;
            microphone->startOffset = 0;
        }

        // A zone of 33 to 38 puts the same pointers into six notes. S-style has a table per string
        // and take, with no velocity layer.
        for (int m = low; m <= high; ++m)
        {
            if (sStyle)
                set.strings[size_t(string)][size_t(take)][size_t(m)] = pickup;
            else if (release)
                set.release[size_t(take)][size_t(m)] = {pickup, microphone};
            else
                set.sustain[size_t(layer)][size_t(take)][size_t(m)] = {pickup, microphone};
        }
    }
    return {};
}

juce::String checkGaps(const SampleSet& set, bool sStyle)
{
    if (sStyle)
    {
        // Each string needs 21 notes, from open to fret 20, in all three takes.
        for (int s = 0; s < guitarStringCount; ++s)
            for (int m = standardOpenNotes[size_t(s)]; m <= standardOpenNotes[size_t(s)] + 20; ++m)
                for (int take = 0; take < 3; ++take)
                    if (set.strings[size_t(s)][size_t(take)][size_t(m)] == nullptr)
                        return "S-style string mapping has a gap.";
        return {};
    }
    // Note 40 is the low open E and 84 is fret 20 on the high E string. Zones may reach beyond
    // this range, but nothing outside it is required. Checking the pickup is enough, since
    // placeRegions has already insisted on Archtop's microphone.
    for (int m = 40; m <= 84; ++m)
        for (int layer = 0; layer < SampleSet::layerCount; ++layer)
            for (int take = 0; take < set.sustainTakes; ++take)
                if (set.sustain[size_t(layer)][size_t(take)][size_t(m)].pickup == nullptr)
                    return "Instrument sustain mapping has a gap.";
    for (int m = 40; m <= 84; ++m)
        for (int take = 0; take < set.releaseTakes; ++take)
            if (set.release[size_t(take)][size_t(m)].pickup == nullptr)
                return "Instrument release mapping has a gap.";
    return {};
}

bool placeGestures(const BuiltInGuitar& row, const juce::var& gestures, const PathIndex& index,
                   SampleSet& set)
{
    const bool archtop = row.row == BuiltInGuitar::archtop;
    // Archtop has ten gestures of five takes and four of four, 66 in all; Humbucker has seven of
    // five, 35.
    const int expectedEntries = archtop ? 66 : 35;
    if (!gestures.isArray() || gestures.getArray()->size() != expectedEntries)
        return false;
    set.gestureCount = row.gestureCount;
    for (const auto& entry : *gestures.getArray())
    {
        int slotIndex = -1, take = -1, key = -1;
        if (!readInt(entry, "index", slotIndex) || !readInt(entry, "take", take) ||
            !readInt(entry, "key", key))
            return false;
        if (!inRange(slotIndex, 0, set.gestureCount - 1))
            return false;
        // The same split as in archtopRules; the two must change together.
        const int takeLimit = archtop && slotIndex >= 10 ? 4 : 5;
        if (!inRange(take, 0, takeLimit - 1) ||
            !inRange(key, firstGestureKey, firstGestureKey + set.gestureCount - 1))
            return false;
        auto* pickup = lookUp(index, entry, archtop ? "pickup" : "file");
        auto& slot = set.gestures[size_t(slotIndex)];
        // A take may be filled once, and all takes of a slot must agree on the key. A negative key
        // marks a slot no entry has reached yet.
        if (pickup == nullptr || slot.takes[size_t(take)].pickup != nullptr ||
            (slot.key >= 0 && slot.key != key))
            return false;
        // 10 ms at 44100 Hz.
        pickup->fadeFrames = 441;
        Recording* microphone = nullptr;
        if (archtop)
        {
            microphone = lookUp(index, entry, "microphone");
            if (microphone == nullptr || microphone->frameCount != pickup->frameCount)
                return false;
            pickup->startOffset = 0;
            microphone->startOffset = 0;
            microphone->fadeFrames = 441;
        }
        slot.takes[size_t(take)] = {pickup, microphone};
        slot.key = key;
        slot.takeCount = takeLimit;
    }

    // The entries were checked one by one; this pass looks at the whole. Each slot must have been
    // reached, own a key no earlier slot uses and have all its takes.
    for (int i = 0; i < set.gestureCount; ++i)
    {
        const auto& slot = set.gestures[size_t(i)];
        if (slot.key < 0)
            return false;
        for (int j = 0; j < i; ++j)
            if (set.gestures[size_t(j)].key == slot.key)
                return false;
        for (int take = 0; take < slot.takeCount; ++take)
            if (slot.takes[size_t(take)].pickup == nullptr)
                return false;
    }
    return true;
}

} // namespace

juce::String embeddedManifest(const BuiltInGuitar& row)
{
    switch (row.row)
    {
    case BuiltInGuitar::archtop:
        return juce::String::fromUTF8(CorvelResources::samplemap_json, CorvelResources::samplemap_jsonSize);
    case BuiltInGuitar::humbucker:
        return juce::String::fromUTF8(CorvelResources::emilymap_json, CorvelResources::emilymap_jsonSize);
    // Any other row gets the S-style manifest, as in manifestRules.
    default:
        return juce::String::fromUTF8(CorvelResources::stratmap_json, CorvelResources::stratmap_jsonSize);
    }
}

SetBuildResult buildManifestSet(const BuiltInGuitar& row, const juce::File& recordingsFolder,
                                const StopCheck& shouldStop)
{
    return buildManifestSet(row, recordingsFolder, shouldStop, embeddedManifest(row));
}

SetBuildResult buildManifestSet(const BuiltInGuitar& row, const juce::File& recordingsFolder,
                                const StopCheck& shouldStop, const juce::String& manifestText)
{
    const bool sStyle = row.row == BuiltInGuitar::sStyle;
    auto set = std::make_unique<SampleSet>();
    set->valid = true;
    set->stringMapped = sStyle;
    set->sustainTakes = row.sustainTakes;
    set->releaseTakes = row.releaseTakes;
    set->layerThresholds = row.layerThresholds;
    set->gain = row.setGain;

    std::vector<juce::File> files;
    // Subfolders are searched too, because the manifest paths contain them; linked folders are
    // followed without running in circles.
    for (const auto& entry : juce::RangedDirectoryIterator(
             recordingsFolder, true, "*.wav", juce::File::findFiles, juce::File::FollowSymlinks::noCycles))
        files.push_back(entry.getFile());
    // With the wrong number of files the set fails anyway: check each one, but keep none, so a
    // wrongly chosen folder full of recordings cannot fill the memory first.
    const bool keep = int(files.size()) == row.expectedFiles;

    PathIndex index;
    for (const auto& file : files)
    {
        if (shouldStop && shouldStop())
            return SetBuildResult::stopped();
        auto recording = std::make_unique<Recording>();
        const bool loaded = recording->loadFromFile(file, shouldStop);
        // A load can fail because of a stop request, so that is asked first; otherwise a cancelled
        // build would be reported as an invalid WAV.
        if (!loaded && shouldStop && shouldStop())
            return SetBuildResult::stopped();
        if (!loaded || recording->sampleRate != builtInSampleRate ||
            recording->channelCount != row.channels || recording->bytesPerSample != row.bytesPerSample)
            return SetBuildResult::failed("Invalid source WAV: " + file.getFileName());
        if (!keep)
            continue;
        if (sStyle)
        {
            recording->gain = 4.0f;
            recording->fadeFrames = 441;
        }
        else
            recording->gain = 1.0f;
        // The pointer stays good when the unique_ptr is moved into the set below. The size must be
        // read before that move, which leaves recording empty.
        index[relativeRecordingPath(file, recordingsFolder)] = recording.get();
        set->totalBytes += juce::int64(recording->data.getSize());
        set->recordings.push_back(std::move(recording));
    }
    // This comes after the loop, so a file in the wrong format is reported ahead of a wrong count.
    if (!keep)
        return SetBuildResult::failed("Incomplete " + juce::String(row.label) + " library: expected " +
                                      juce::String(row.expectedFiles) + " recordings.");
    set->recordingCount = int(set->recordings.size());

    const auto manifest = parseMapText(manifestText);
    const auto regions = manifest.getProperty("regions", {});
    if (!regions.isArray())
        return SetBuildResult::failed("Invalid instrument map.");

    // The order matters: checkGaps reads the tables that placeRegions fills.
    if (const auto message = placeRegions(row, regions, index, *set); message.isNotEmpty())
        return SetBuildResult::failed(message);
    if (const auto message = checkGaps(*set, sStyle); message.isNotEmpty())
        return SetBuildResult::failed(message);
    if (!sStyle && !placeGestures(row, manifest.getProperty("gestures", {}), index, *set))
        return SetBuildResult::failed(invalidGestures);

    // A last look, so that a request made while the manifest was being placed still discards the
    // set.
    if (shouldStop && shouldStop())
        return SetBuildResult::stopped();
    return {std::move(set), {}};
}

} // namespace rasmet
