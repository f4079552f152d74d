/*
 * Plans a samples root without writing anything: which files exist, the recipe and table slot of
 * each, and the text of the maps that go with them. makeLayout picks the models and calls one add
 * function per guitar. Three guitars take their regions from the manifest rules, while the T-style
 * and lead guitars build their own region lists and derive both map and files from them. A last
 * pass gives each file its seed and index, once the list is complete.
 */
#include "LibraryLayout.h"

#include "StringModel.h"
#include "samples/BuiltInGuitars.h"
#include "samples/ExternalBank.h"
#include "samples/ManifestRules.h"

#include <cmath>
#include <set>

namespace rasmet::demo
{
namespace
{

// Mixes the seed into the starting value, then folds in each UTF-8 byte by XOR and multiplication,
// wrapping in 64 bits. The same text and seed give the same result on every run.
std::uint64_t hashText(const juce::String& text, std::uint64_t seed)
{
    auto h = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL);
    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
        h = (h ^ std::uint8_t(*p)) * 0x100000001b3ULL;
    return h;
}

// A per-file detuning in -spread..spread, fixed by the file's name.
double detuneOf(const juce::String& name, double spread)
{
    // The seed here is a constant, not the user's, so changing --seed alters the sounds but leaves
    // the detuning and the map texts as they are.
    DemoRandom r(hashText(name, 77));
    return spread * r.bipolar();
}

// The velocities that choose a layer, from a set's three upper bounds.
void setLayer(LayoutSlot& slot, int layer, const std::array<int, 3>& thresholds)
{
    // Ranges join without gaps: each layer starts one above the previous bound, the lowest at 1
    // because velocity 0 is not a strike, the highest ending at 127. With bounds 40, 80 and 110,
    // layer 1 covers 41..80 and layer 3 covers 111..127. `layer` must be 0..3, as it indexes the
    // bounds.
    slot.layer = layer;
    slot.velocityLow = layer == 0 ? 1 : thresholds[size_t(layer - 1)] + 1;
    slot.velocityHigh = layer < 3 ? thresholds[size_t(layer)] : 127;
}

// Fills in only the paths and the format. The caller sets the recipe and slot, and makeLayout the
// seed and index.
LayoutFile fileAt(const juce::String& path, int rate, int bits, int channels = 1,
                  const juce::String& micPath = {})
{
    LayoutFile file;
    file.path = path;
    file.micPath = micPath;
    file.sampleRate = rate;
    file.bits = bits;
    file.channels = channels;
    return file;
}

// Interval 0 and ratio 1.0 make a steady sound exactly at the region's root. The take doubles as
// the gesture number, so takes of one note differ in their recipe as well as in their seed.
SoundRecipe regionSound(Character character, const ManifestRegion& region, double seconds)
{
    return {character,
            region.release ? SoundKind::release : SoundKind::note,
            double(region.root),
            0,
            1.0,
            region.layer,
            region.take,
            seconds};
}

// A release answers every velocity and keeps layer 0, whereas sustains get the range of their
// layer. The string and pickup stay at their defaults, so a model that needs them sets them
// afterwards.
LayoutSlot regionSlot(int model, const BuiltInGuitar& guitar, const ManifestRegion& region)
{
    LayoutSlot slot;
    slot.model = model;
    slot.note = region.root;
    slot.take = region.take;
    slot.takes = region.release ? guitar.releaseTakes : guitar.sustainTakes;
    if (region.release)
        slot.velocityLow = 1, slot.velocityHigh = 127;
    else
        setLayer(slot, region.layer, guitar.layerThresholds);
    return slot;
}

void addArchtop(LibraryLayout& layout, double seconds)
{
    const auto& guitar = builtInGuitars[BuiltInGuitar::archtop];
    const auto rules = manifestRules(BuiltInGuitar::archtop);
    for (const auto& region : rules.regions)
    {
        auto file = fileAt("shinyguitar/Samples/" + region.pickup, 44100, 24, 1,
                           "shinyguitar/Samples/" + region.microphone);
        file.sound = regionSound(Character::archtopPickup, region, seconds);
        file.slot = regionSlot(archtopModel, guitar, region);
        layout.files.push_back(file);
    }
    for (const auto& g : rules.gestures)
    {
        auto file =
            fileAt("shinyguitar/Samples/" + g.pickup, 44100, 24, 1, "shinyguitar/Samples/" + g.microphone);
        // Gesture indices 0..5 are single muted strings, 6..9 several strings, and from 10 on
        // knocks on the body.
        const auto kind = g.index < 6    ? SoundKind::mutedString
                          : g.index < 10 ? SoundKind::mutedStrings
                                         : SoundKind::knock;
        // Single strings keep their index as variant 0..5. The others wrap into 0..3, so index 6
        // gives variant 2 and index 8 gives variant 0.
        file.sound = {
            Character::archtopPickup, kind, 52.0, 0, 1.0, 2, g.index < 6 ? g.index : g.index % 4, seconds};
        file.slot.model = archtopModel;
        file.slot.take = g.take;
        file.slot.takes = g.index < 10 ? 5 : 4;
        layout.files.push_back(file);
    }
}

void addHumbucker(LibraryLayout& layout, double seconds)
{
    const auto& guitar = builtInGuitars[BuiltInGuitar::humbucker];
    const auto rules = manifestRules(BuiltInGuitar::humbucker);
    for (const auto& region : rules.regions)
    {
        auto file = fileAt("emilyguitar/" + region.pickup, 44100, 24);
        file.sound = regionSound(Character::humbucker, region, seconds);
        file.slot = regionSlot(humbuckerModel, guitar, region);
        layout.files.push_back(file);
    }
    for (const auto& g : rules.gestures)
    {
        auto file = fileAt("emilyguitar/" + g.pickup, 44100, 24);
        // Indices 0 and 6 are tested before the range, so `< 3` only ever sees 1 and 2 here.
        // Whatever is left, such as 3..5, becomes several muted strings.
        const auto kind = g.index == 0   ? SoundKind::fingerSqueak
                          : g.index == 6 ? SoundKind::pickRest
                          : g.index < 3  ? SoundKind::mutedString
                                         : SoundKind::mutedStrings;
        // Index plus take can coincide: index 1 take 2 and index 2 take 1 both give variant 3.
        // Their recordings still get seeds from their own paths.
        file.sound = {Character::humbucker, kind, 52.0, 0, 1.0, 2, g.index + g.take, seconds};
        file.slot.model = humbuckerModel;
        file.slot.take = g.take;
        file.slot.takes = GestureSlot::maxTakes;
        layout.files.push_back(file);
    }
}

void addSStyle(LibraryLayout& layout, double seconds)
{
    const auto& guitar = builtInGuitars[BuiltInGuitar::sStyle];
    const auto rules = manifestRules(BuiltInGuitar::sStyle);
    // Several map regions may name the same recording. Only the first one adds a file, so that no
    // path is made and written twice, and its slot is the one the file keeps.
    std::set<juce::String> written;
    auto add = [&](const ManifestRegion& region)
    {
        // The recording really is off by its ratio; the manifest's ratio puts it back in tune.
        auto file = fileAt("nyanshell-strat/samples/" + region.pickup, 44100, 16, 2);
        // The recipe has a fixed layer 1, while the slot below takes its layer and velocities from
        // the region.
        file.sound = {Character::sStyle, SoundKind::note, double(region.root), 0, region.tuningRatio, 1,
                      region.take,       seconds};
        file.slot = regionSlot(sStyleModel, guitar, region);
        file.slot.string = region.string;
        layout.files.push_back(file);
    };
    for (const auto& region : rules.regions)
        if (written.insert(region.pickup).second)
            add(region);
    // Open strings and the note above the last fret: in the folder, unused by the map.
    for (const auto& extra : rules.unreferenced)
        add(extra);
}

// One recording of a T-style pickup, kept as a single record so that the map line and the audio
// file are made from the same values.
struct TStyleRegion
{
    int note;
    int layer; // -1 = mute
    double ratio;
    juce::String file;
};

// Lists 45 notes, 40..84, each with a mute and three sustain layers: 180 regions per pickup.
std::vector<TStyleRegion> tStyleRegions(const juce::String& pickup, LayoutPitches pitches)
{
    std::vector<TStyleRegion> regions;
    for (int note = 40; note <= 84; ++note)
        for (int layer = -1; layer < 3; ++layer)
        {
            const auto file = tStyleFileName(note, layer);
            // The detuned ratio lies within 0.97..1.03. It is rounded to six decimals because the
            // map prints six, so the pitch rendered and the correction written are the same
            // number. The pickup is part of the hashed name, which gives bridge and neck separate
            // detunings for equal file names.
            const double ratio = pitches == LayoutPitches::exact
                                     ? 1.0
                                     : std::round((1.0 + detuneOf(pickup + file, 0.03)) * 1.0e6) / 1.0e6;
            regions.push_back({note, layer, ratio, file});
        }
    return regions;
}

// Each region covers a single key, with low, high and root equal. A mute's layer -1 is written as
// 0 and told apart by its kind. The bits, rate and channels in the header must match the format
// addTStyle gives its files.
juce::String tStyleMap(const std::vector<TStyleRegion>& regions)
{
    juce::StringArray lines;
    for (const auto& r : regions)
        lines.add("    {\"kind\": \"" + juce::String(r.layer < 0 ? "mute" : "sustain") +
                  "\", \"low\": " + juce::String(r.note) + ", \"high\": " + juce::String(r.note) +
                  ", \"root\": " + juce::String(r.note) +
                  ", \"layer\": " + juce::String(std::max(0, r.layer)) + ", \"take\": 0, \"tuningRatio\": " +
                  juce::String(r.ratio, 6) + ", \"pickup\": \"notes/" + r.file + "\"}");
    return "{\n  \"format\": \"halvern-corvel-external-1\",\n  \"bits\": 16,\n  \"rate\": 44100,\n  "
           "\"channels\": 1,\n"
           "  \"takes\": 1,\n  \"regions\": [\n" +
           lines.joinIntoString(",\n") + "\n  ]\n}\n";
}

void addTStyle(LibraryLayout& layout, double seconds, LayoutPitches pitches)
{
    for (const juce::String pickup : {"bridge", "neck"})
    {
        const auto regions = tStyleRegions(pickup, pitches);
        const auto folder = "tstyle-gpl/" + pickup + "/";
        layout.maps.emplace_back(folder + "map.json", tStyleMap(regions));
        for (const auto& r : regions)
        {
            auto file = fileAt(folder + "notes/" + r.file, 44100, 16);
            // Sustain layers 0..2 are rendered with dynamics 1..3, one step harder than their slot
            // number, and the mute with dynamic 1. The region's ratio goes into the recipe, so the
            // sound is off by just what the map states.
            file.sound = {pickup == "bridge" ? Character::tStyleBridge : Character::tStyleNeck,
                          r.layer < 0 ? SoundKind::palmMute : SoundKind::note,
                          double(r.note),
                          0,
                          r.ratio,
                          r.layer < 0 ? 1 : r.layer + 1,
                          0,
                          seconds};
            file.slot.model = tStyleModel;
            file.slot.note = r.note;
            file.slot.pickup = pickup == "bridge" ? 0 : 1;
            // The recorded mute serves every velocity; it is made from a middle layer.
            setLayer(file.slot, r.layer < 0 ? 1 : r.layer, tStyleLayerThresholds);
            layout.files.push_back(file);
        }
    }
}

// One lead recording. The pitch is where the sound ends, and a negative interval means it starts
// above that.
struct LeadRegion
{
    juce::String file;
    double pitch;
    int interval;
    juce::String technique;
};

// Gives 103 regions: 27 plain notes, 12 harmonics, and eight slides or legatos at each of eight
// target notes.
std::vector<LeadRegion> leadRegions(LayoutPitches pitches)
{
    std::vector<LeadRegion> regions;
    // Moves a note by up to 0.3 semitones and rounds to three decimals, the precision the map
    // prints, so recipe and map agree.
    auto pitchOf = [&](const juce::String& file, int note)
    {
        return pitches == LayoutPitches::exact ? double(note)
                                               : std::round((note + detuneOf(file, 0.3)) * 1000.0) / 1000.0;
    };
    // The file name carries the nominal note padded to three digits, as in "slide+2-045.wav", and
    // the detuning is derived from that name. Renaming a file therefore also changes its pitch.
    auto add = [&](const juce::String& stem, int note, int interval, const char* technique)
    {
        const auto file = stem + "-" + juce::String(note).paddedLeft('0', 3) + ".wav";
        regions.push_back({file, pitchOf(file, note), interval, technique});
    };
    for (int note = 40; note <= 92; note += 2)
        add("ord", note, 0, "ordinario");
    for (int note : {52, 57, 62, 64, 67, 69, 71, 74, 76, 79, 83, 88})
        add("harm", note, 0, "nat-harmonic");
    // The note is the target. At 45, "slide+2" starts at 43 and "slide-2" at 47, both ending on
    // 45.
    for (int note = 45; note <= 87; note += 6)
    {
        add("slide-2", note, -2, "slide-wholetone");
        add("slide-1", note, -1, "slide-halftone");
        add("slide+1", note, 1, "slide-halftone");
        add("slide+2", note, 2, "slide-wholetone");
        add("pull-2", note, -2, "pull-off");
        add("pull-1", note, -1, "pull-off");
        add("hammer+1", note, 1, "hammer-on");
        add("hammer+2", note, 2, "hammer-on");
    }
    return regions;
}

void addLead(LibraryLayout& layout, double seconds, LayoutPitches pitches)
{
    const auto regions = leadRegions(pitches);
    juce::StringArray lines;
    for (const auto& r : regions)
    {
        lines.add("    {\"file\": \"" + r.file + "\", \"pitch\": " + juce::String(r.pitch, 3) +
                  ", \"interval\": " + juce::String(r.interval) + ", \"technique\": \"" + r.technique +
                  "\"}");
        auto file = fileAt("sg-lead/" + r.file, 48000, 24);
        // The kind follows from the technique's text, so these strings must match those in
        // leadRegions. Pull-offs and hammer-ons both fall through to legato.
        const auto kind = r.technique == "ordinario"        ? SoundKind::note
                          : r.technique == "nat-harmonic"   ? SoundKind::harmonic
                          : r.technique.startsWith("slide") ? SoundKind::slide
                                                            : SoundKind::legato;
        file.sound = {Character::lead, kind, r.pitch, r.interval, 1.0, 2, 0, seconds};
        file.slot.model = leadModel;
        // The detuning stays below half a semitone, so rounding recovers the nominal note: 45.3
        // goes back to 45.
        file.slot.note = int(std::lround(r.pitch));
        layout.files.push_back(file);
    }
    layout.maps.emplace_back("sg-lead/map.json", "{\n  \"format\": \"sg-lead-1\",\n  \"regions\": [\n" +
                                                     lines.joinIntoString(",\n") + "\n  ]\n}\n");
}

} // namespace

// Layers count from 0 in the code but from 1 in the names: layer 0 ends in "_sustain1.wav", and
// any negative layer in "_mute.wav".
juce::String tStyleFileName(int note, int layer)
{
    return flatNoteName(note) + (layer < 0 ? juce::String("_mute") : "_sustain" + juce::String(layer + 1)) +
           ".wav";
}

// Reports the first unknown name only. The comparison is case-sensitive, and an empty list passes.
juce::String unknownModel(const juce::StringArray& models)
{
    for (const auto& m : models)
        if (!demoModelNames.contains(m))
            return "Unknown model \"" + m + "\"; choose from " + demoModelNames.joinIntoString(", ") + ".";
    return {};
}

LibraryLayout makeLayout(const juce::StringArray& models, double noteSeconds, std::uint64_t seed,
                         LayoutPitches pitches)
{
    LibraryLayout layout;
    // Walking the known names instead of the request puts the models in family order and drops
    // duplicates.
    for (const auto& name : demoModelNames)
        if (models.isEmpty() || models.contains(name))
            layout.models.add(name);
    if (layout.models.contains("shinyguitar"))
        addArchtop(layout, noteSeconds);
    if (layout.models.contains("emilyguitar"))
        addHumbucker(layout, noteSeconds);
    if (layout.models.contains("nyanshell-strat"))
        addSStyle(layout, noteSeconds);
    if (layout.models.contains("tstyle-gpl"))
        addTStyle(layout, noteSeconds, pitches);
    if (layout.models.contains("sg-lead"))
        addLead(layout, noteSeconds, pitches);
    for (auto& file : layout.files)
    {
        // The seed depends on the path and the user's seed alone, so a file sounds the same
        // whether its model is made by itself or with the others.
        file.seed = hashText(file.path, seed);
        // The loop must go by reference, since the index is the element's distance from the start
        // of the vector. Files added or reordered after this pass would carry wrong indices.
        file.index = int(&file - layout.files.data());
    }
    return layout;
}

} // namespace rasmet::demo
