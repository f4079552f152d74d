/*
 * Generates the region and gesture lists of the three built-in guitars from naming patterns and
 * writes them out as JSON. manifestRules picks a builder by row: two of them loop over key zones,
 * layers and takes, the third over strings and frets. manifestJson formats those lists, adds an
 * identifier hashed from the region lines and varies the fields by row. The text depends on the
 * row alone, so loop order, number format and spacing are part of the result, and changing any of
 * them changes the document.
 */
#include "samples/ManifestRules.h"

#include "samples/BuiltInGuitars.h"

namespace rasmet
{
namespace
{

struct Zone
{
    // The keys low to high share the recording made at root. The token spells root in the file
    // names, as in 37 for "db2" with 60 as "c4".
    int low, high, root;
    const char* token;
};

// Archtop and Humbucker share zones 1..16; they differ above.
constexpr Zone sharedZones[] = {
    {33, 38, 37, "db2"}, {39, 40, 40, "e2"},  {41, 43, 42, "gb2"}, {44, 46, 45, "a2"},
    {47, 49, 48, "c3"},  {50, 52, 51, "eb3"}, {53, 55, 54, "gb3"}, {56, 58, 57, "a3"},
    {59, 61, 60, "c4"},  {62, 64, 63, "eb4"}, {65, 67, 66, "gb4"}, {68, 70, 69, "a4"},
    {71, 73, 72, "c5"},  {74, 76, 75, "eb5"}, {77, 79, 78, "gb5"}, {80, 82, 81, "a5"},
};

std::vector<Zone> zonesOf(int row)
{
    std::vector<Zone> zones(std::begin(sharedZones), std::end(sharedZones));
    // Archtop ends with one wide zone, 17 in all; Humbucker splits the top in two and has 18.
    if (row == BuiltInGuitar::archtop)
        zones.push_back({83, 91, 84, "c6"});
    else
    {
        zones.push_back({83, 84, 84, "c6"});
        zones.push_back({85, 89, 86, "d6"});
    }
    return zones;
}

juce::String num(int v)
{
    return juce::String(v);
}

// Each entry names two files, "_2" for the pickup and "_1" for the microphone. 17 zones give 272
// sustains and 85 releases; with 66 gestures that is 423 pairs, the 846 files builtInGuitars
// expects.
ManifestRules archtopRules()
{
    ManifestRules rules;
    const auto zones = zonesOf(BuiltInGuitar::archtop);
    for (const auto& z : zones)
        for (int layer = 0; layer < 4; ++layer)
            for (int take = 0; take < 4; ++take)
            {
                // Layers and takes count from 0 in the rules but from 1 in the file names.
                const auto stem = juce::String(z.token) + "_vl" + num(layer + 1) + "_rr" + num(take + 1);
                rules.regions.push_back({false, z.low, z.high, z.root, layer, take,
                                         "corvel/" + stem + "_2.wav", "rasmet/" + stem + "_1.wav"});
            }
    for (const auto& z : zones)
        for (int take = 0; take < 5; ++take)
        {
            const auto stem = juce::String(z.token) + "_release_rr" + num(take + 1);
            rules.regions.push_back({true, z.low, z.high, z.root, 0, take, "corvel/" + stem + "_2.wav",
                                     "rasmet/" + stem + "_1.wav"});
        }
    for (int i = 0; i < builtInGuitars[BuiltInGuitar::archtop].gestureCount; ++i)
    {
        // Index 0 to 5 gives mute_string1 to 6, 6 to 9 gives mute_strings1 to 4, and 10 to 13
        // gives perc_1 to 4.
        const auto name = i < guitarStringCount ? "mute_string" + num(i + 1)
                          : i < 10              ? "mute_strings" + num(i - 5)
                                                : "perc_" + num(i - 9);
        // placeGestures in ManifestSet.cpp expects these same take counts, five below index 10 and
        // four from there on.
        for (int take = 0; take < (i < 10 ? 5 : 4); ++take)
        {
            const auto stem = name + "_rr" + num(take + 1);
            rules.gestures.push_back(
                {i, firstGestureKey + i, take, "corvel/" + stem + "_2.wav", "rasmet/" + stem + "_1.wav"});
        }
    }
    return rules;
}

// One file per entry, with the microphone left empty. 18 zones give 216 sustains and 72 releases;
// with 35 gestures that makes the expected 323 files.
ManifestRules humbuckerRules()
{
    ManifestRules rules;
    const auto zones = zonesOf(BuiltInGuitar::humbucker);
    const char* dynamics[] = {"p", "mp", "mf", "f"};
    for (const auto& z : zones)
        for (int layer = 0; layer < 4; ++layer)
            for (int take = 0; take < 3; ++take)
                rules.regions.push_back({false,
                                         z.low,
                                         z.high,
                                         z.root,
                                         layer,
                                         take,
                                         "notes/" + juce::String(z.token) + "_" + dynamics[layer] + "_rr" +
                                             num(take + 1) + ".wav",
                                         {}});
    for (const auto& z : zones)
        for (int take = 0; take < 4; ++take)
            rules.regions.push_back(
                {true,
                 z.low,
                 z.high,
                 z.root,
                 0,
                 take,
                 "release/" + juce::String(z.token) + "_release_rr" + num(take + 1) + ".wav",
                 {}});
    struct Named
    {
        int key;
        const char* name;
    };
    // Keys do not strictly follow the index: muted3 has index 3 but key 94, and muted4 has index 4
    // but key 93. That is why each entry carries its own key.
    const Named gestures[] = {{90, "fingering1"}, {91, "muted1"}, {92, "muted2"},   {94, "muted3"},
                              {93, "muted4"},     {95, "muted5"}, {96, "pickrest1"}};
    for (int i = 0; i < 7; ++i)
        for (int take = 0; take < 5; ++take)
            rules.gestures.push_back(
                {i,
                 gestures[i].key,
                 take,
                 "noises/" + juce::String(gestures[i].name) + "_rr" + num(take + 1) + ".wav",
                 {}});
    return rules;
}

// Each S-style recording was tuned a little off; its ratio is fixed per file and lies in
// 0.99..1.06, like the set the layout comes from.
double sStyleRatio(int string, int note, int take)
{
    // The ratio comes from the three numbers alone, so every caller gets the same one for the same
    // recording. Unsigned arithmetic makes the wrap-around in the mixing well defined.
    auto h = std::uint32_t(string * 7919 + note * 104729 + take * 1299709 + 17);
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    // The remainder runs from 0 to 70000, so unit reaches both 0 and 1 and the ratio both 0.99 and
    // 1.06.
    const double unit = double(h % 70001) / 70000.0;
    // Rounded to the six decimals manifestJson writes, so that the printed ratio matches this one.
    return std::round((0.99 + 0.07 * unit) * 1.0e6) / 1.0e6;
}

// Six strings of 21 notes and three takes give 378 regions, but they name just 360 files, since
// the open string borrows the first fret's. The 36 unreferenced recordings bring the folder to the
// expected 396.
ManifestRules sStyleRules()
{
    struct Folder
    {
        const char* folder;
        const char* prefix;
    };
    const Folder folders[] = {{"e2_mp", "E2"}, {"a_mp", "A"}, {"d_mp", "D"},
                              {"g_mp", "G"},   {"b_mp", "B"}, {"e4_mp", "E4"}};
    auto pathOf = [&](int string, int note, int take)
    {
        // String 0, note 41, take 0 gives "e2_mp/E2_F2_mp_1.wav".
        return juce::String(folders[string].folder) + "/" + folders[string].prefix + "_" +
               flatNoteName(note) + "_mp_" + num(take + 1) + ".wav";
    };

    ManifestRules rules;
    for (int s = 0; s < guitarStringCount; ++s)
    {
        const int open = standardOpenNotes[size_t(s)];
        for (int m = open; m <= open + 20; ++m)
            for (int take = 0; take < 3; ++take)
            {
                // The open string plays the first fret's recording, with that fret as its root: on
                // the low E string, note 40 uses the files of 41.
                const int source = m == open ? open + 1 : m;
                ManifestRegion region{false, m, m, source, 0, take, pathOf(s, source, take), {}};
                region.string = s;
                // Taken from source, not m. Both regions that share a file must carry the same
                // ratio, because the loader stores it in the recording itself.
                region.tuningRatio = sStyleRatio(s, source, take);
                rules.regions.push_back(region);
            }
        for (int take = 0; take < 3; ++take)
            for (int note : {open, open + 21})
            {
                ManifestRegion extra{false, note, note, note, 0, take, pathOf(s, note, take), {}};
                extra.string = s;
                extra.tuningRatio = sStyleRatio(s, note, take);
                rules.unreferenced.push_back(extra);
            }
    }
    return rules;
}

juce::String quoted(const juce::String& s)
{
    // Nothing is escaped, so the text must hold no quotes or backslashes.
    return "\"" + s + "\"";
}

// 40 hexadecimal digits that change whenever the regions do.
juce::String revisionId(const juce::String& text)
{
    juce::String id;
    // Three runs of one byte hash from different starting values give 48 digits, of which the
    // first 40 are kept.
    for (std::uint64_t seed : {0xcbf29ce484222325ULL, 0x84222325cbf29ce4ULL, 0x9e3779b97f4a7c15ULL})
    {
        auto h = seed;
        for (auto* p = text.toRawUTF8(); *p != 0; ++p)
            h = (h ^ std::uint8_t(*p)) * 0x100000001b3ULL;
        // Without the padding a hash with leading zeros would come out short and shift the digits
        // after it.
        id << juce::String::toHexString(juce::int64(h)).paddedLeft('0', 16);
    }
    return id.substring(0, 40);
}

} // namespace

juce::String flatNoteName(int midiNote)
{
    static const char* names[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    // 40 gives "E2": 40 % 12 is 4, and 40 / 12 - 1 is 2. The note must not be negative, as it
    // indexes the table.
    return juce::String(names[midiNote % 12]) + num(midiNote / 12 - 1);
}

ManifestRules manifestRules(int row)
{
    if (row == BuiltInGuitar::archtop)
        return archtopRules();
    if (row == BuiltInGuitar::humbucker)
        return humbuckerRules();
    return sStyleRules();
}

juce::String manifestJson(int row)
{
    const auto rules = manifestRules(row);
    juce::StringArray regionLines;
    for (const auto& r : rules.regions)
    {
        juce::String line = "    {\"kind\": " + quoted(r.release ? "release" : "sustain") +
                            ", \"low\": " + num(r.low) + ", \"high\": " + num(r.high) +
                            ", \"root\": " + num(r.root) + ", \"layer\": " + num(r.layer) +
                            ", \"take\": " + num(r.take);
        if (row == BuiltInGuitar::sStyle)
            line << ", \"string\": " << r.string << ", \"tuningRatio\": " << juce::String(r.tuningRatio, 6);
        line << ", \"pickup\": " << quoted(r.pickup) << ", \"microphone\": " << quoted(r.microphone) << "}";
        regionLines.add(line);
    }
    juce::StringArray gestureLines;
    for (const auto& g : rules.gestures)
    {
        juce::String line =
            "    {\"index\": " + num(g.index) + ", \"key\": " + num(g.key) + ", \"take\": " + num(g.take);
        // The field names match what placeGestures looks up: a pickup and microphone pair for
        // Archtop, a single "file" otherwise.
        if (row == BuiltInGuitar::archtop)
            line << ", \"sourceKey\": " << g.key << ", \"pickup\": " << quoted(g.pickup)
                 << ", \"microphone\": " << quoted(g.microphone) << "}";
        else
            line << ", \"file\": " << quoted(g.pickup) << "}";
        gestureLines.add(line);
    }

    const auto regionsText = regionLines.joinIntoString(",\n");
    // The hash covers the region lines only; a change to the gestures alone leaves it as it is.
    const auto commit = revisionId(regionsText);
    juce::String json = "{\n  \"commit\": " + quoted(commit) + ",\n";
    if (row == BuiltInGuitar::sStyle)
        json << "  \"source\": \"corvel-make-library demo recordings, string by string\",\n";
    json << "  \"regions\": [\n" << regionsText << "\n  ]";
    // S-style has no gesture list, and buildManifestSet does not ask for one on that row.
    if (row != BuiltInGuitar::sStyle)
        json << ",\n  \"gestures\": [\n" << gestureLines.joinIntoString(",\n") << "\n  ]";
    json << "\n}\n";
    return json;
}

} // namespace rasmet
