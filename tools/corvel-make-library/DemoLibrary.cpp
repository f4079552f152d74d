#include "DemoLibrary.h"

#include "DemoSounds.h"
#include "StringModel.h"

#include "common/SafeFileWrite.h"
#include "samples/BuiltInGuitars.h"
#include "samples/ManifestRules.h"
#include "tools/support/WavWriter.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>

namespace rasmet::demo
{
namespace
{

struct FileJob
{
    juce::String path;    // below the root
    juce::String micPath; // archtop twin, or empty
    SoundRecipe sound;
    int sampleRate = 44100;
    int bits = 24;
    std::uint64_t seed = 0;
};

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
    DemoRandom r(hashText(name, 77));
    return spread * r.bipolar();
}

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

void addArchtop(std::vector<FileJob>& jobs, double seconds)
{
    const auto rules = manifestRules(BuiltInGuitar::archtop);
    for (const auto& region : rules.regions)
    {
        FileJob job{"shinyguitar/Samples/" + region.pickup,
                    "shinyguitar/Samples/" + region.microphone,
                    {},
                    44100,
                    24};
        job.sound = regionSound(Character::archtopPickup, region, seconds);
        jobs.push_back(job);
    }
    for (const auto& g : rules.gestures)
    {
        FileJob job{"shinyguitar/Samples/" + g.pickup, "shinyguitar/Samples/" + g.microphone, {}, 44100, 24};
        const auto kind = g.index < 6    ? SoundKind::mutedString
                          : g.index < 10 ? SoundKind::mutedStrings
                                         : SoundKind::knock;
        job.sound = {
            Character::archtopPickup, kind, 52.0, 0, 1.0, 2, g.index < 6 ? g.index : g.index % 4, seconds};
        jobs.push_back(job);
    }
}

void addHumbucker(std::vector<FileJob>& jobs, double seconds)
{
    const auto rules = manifestRules(BuiltInGuitar::humbucker);
    for (const auto& region : rules.regions)
    {
        FileJob job{"emilyguitar/" + region.pickup, {}, {}, 44100, 24};
        job.sound = regionSound(Character::humbucker, region, seconds);
        jobs.push_back(job);
    }
    for (const auto& g : rules.gestures)
    {
        FileJob job{"emilyguitar/" + g.pickup, {}, {}, 44100, 24};
        const auto kind = g.index == 0   ? SoundKind::fingerSqueak
                          : g.index == 6 ? SoundKind::pickRest
                          : g.index < 3  ? SoundKind::mutedString
                                         : SoundKind::mutedStrings;
        job.sound = {Character::humbucker, kind, 52.0, 0, 1.0, 2, g.index + g.take, seconds};
        jobs.push_back(job);
    }
}

void addSStyle(std::vector<FileJob>& jobs, double seconds)
{
    const auto rules = manifestRules(BuiltInGuitar::sStyle);
    std::set<juce::String> written;
    for (const auto& region : rules.regions)
    {
        if (!written.insert(region.pickup).second)
            continue;
        // The recording really is off by its ratio; the manifest's ratio puts it back in tune.
        FileJob job{"nyanshell-strat/samples/" + region.pickup, {}, {}, 44100, 16};
        job.sound = {Character::sStyle, SoundKind::note, double(region.root), 0, region.tuningRatio, 1,
                     region.take,       seconds};
        jobs.push_back(job);
    }
    // Open strings and the note above the last fret: in the folder, unused by the map.
    for (const auto& extra : rules.unreferenced)
    {
        FileJob job{"nyanshell-strat/samples/" + extra.pickup, {}, {}, 44100, 16};
        job.sound = {Character::sStyle, SoundKind::note, double(extra.root), 0, extra.tuningRatio, 1,
                     extra.take,        seconds};
        jobs.push_back(job);
    }
}

struct TStyleRegion
{
    int note;
    int layer; // -1 = mute
    double ratio;
    juce::String file;
};

std::vector<TStyleRegion> tStyleRegions(const juce::String& pickup)
{
    std::vector<TStyleRegion> regions;
    for (int note = 40; note <= 84; ++note)
        for (int layer = -1; layer < 3; ++layer)
        {
            const auto file = tStyleFileName(note, layer);
            const double ratio = std::round((1.0 + detuneOf(pickup + file, 0.03)) * 1.0e6) / 1.0e6;
            regions.push_back({note, layer, ratio, file});
        }
    return regions;
}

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

void addTStyle(std::vector<FileJob>& jobs, std::vector<std::pair<juce::String, juce::String>>& maps,
               double seconds)
{
    for (const juce::String pickup : {"bridge", "neck"})
    {
        const auto regions = tStyleRegions(pickup);
        const auto folder = "tstyle-gpl/" + pickup + "/";
        maps.emplace_back(folder + "map.json", tStyleMap(regions));
        for (const auto& r : regions)
        {
            FileJob job{folder + "notes/" + r.file, {}, {}, 44100, 16};
            job.sound = {pickup == "bridge" ? Character::tStyleBridge : Character::tStyleNeck,
                         r.layer < 0 ? SoundKind::palmMute : SoundKind::note,
                         double(r.note),
                         0,
                         r.ratio,
                         r.layer < 0 ? 1 : r.layer + 1,
                         0,
                         seconds};
            jobs.push_back(job);
        }
    }
}

struct LeadRegion
{
    juce::String file;
    double pitch;
    int interval;
    juce::String technique;
};

std::vector<LeadRegion> leadRegions()
{
    std::vector<LeadRegion> regions;
    auto pitchOf = [](const juce::String& file, int note)
    { return std::round((note + detuneOf(file, 0.3)) * 1000.0) / 1000.0; };
    auto add = [&](const juce::String& stem, int note, int interval, const char* technique)
    {
        const auto file = stem + "-" + juce::String(note).paddedLeft('0', 3) + ".wav";
        regions.push_back({file, pitchOf(file, note), interval, technique});
    };
    for (int note = 40; note <= 92; note += 2)
        add("ord", note, 0, "ordinario");
    for (int note : {52, 57, 62, 64, 67, 69, 71, 74, 76, 79, 83, 88})
        add("harm", note, 0, "nat-harmonic");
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

void addLead(std::vector<FileJob>& jobs, std::vector<std::pair<juce::String, juce::String>>& maps,
             double seconds)
{
    const auto regions = leadRegions();
    juce::StringArray lines;
    for (const auto& r : regions)
    {
        lines.add("    {\"file\": \"" + r.file + "\", \"pitch\": " + juce::String(r.pitch, 3) +
                  ", \"interval\": " + juce::String(r.interval) + ", \"technique\": \"" + r.technique +
                  "\"}");
        FileJob job{"sg-lead/" + r.file, {}, {}, 48000, 24};
        const auto kind = r.technique == "ordinario"        ? SoundKind::note
                          : r.technique == "nat-harmonic"   ? SoundKind::harmonic
                          : r.technique.startsWith("slide") ? SoundKind::slide
                                                            : SoundKind::legato;
        job.sound = {Character::lead, kind, r.pitch, r.interval, 1.0, 2, 0, seconds};
        jobs.push_back(job);
    }
    maps.emplace_back("sg-lead/map.json", "{\n  \"format\": \"sg-lead-1\",\n  \"regions\": [\n" +
                                              lines.joinIntoString(",\n") + "\n  ]\n}\n");
}

// Thousands of generated files that a rerun makes again: each is checked, none synced on its own.
FileWriteResult writeRecording(const juce::File& file, const std::vector<float>& interleaved, int channels,
                               int rate, int bits)
{
    const auto frames = int(interleaved.size()) / channels;
    const auto bytes = encodeWav(interleaved.data(), frames, channels, rate, bits);
    return writeFileSafely(file, bytes.getData(), bytes.getSize(), Durability::unsynced);
}

} // namespace

juce::String tStyleFileName(int note, int layer)
{
    return flatNoteName(note) + (layer < 0 ? juce::String("_mute") : "_sustain" + juce::String(layer + 1)) +
           ".wav";
}

juce::String writeDemoLibrary(const DemoLibraryOptions& options)
{
    auto models = options.models.isEmpty() ? demoModelNames : options.models;
    for (const auto& m : models)
        if (!demoModelNames.contains(m))
            return "Unknown model \"" + m + "\"; choose from " + demoModelNames.joinIntoString(", ") + ".";
    if (!(options.noteSeconds >= 0.001 && options.noteSeconds <= 60.0))
        return "The note length must be between 0.001 and 60 seconds.";

    std::vector<FileJob> jobs;
    std::vector<std::pair<juce::String, juce::String>> maps;
    if (models.contains("shinyguitar"))
        addArchtop(jobs, options.noteSeconds);
    if (models.contains("emilyguitar"))
        addHumbucker(jobs, options.noteSeconds);
    if (models.contains("nyanshell-strat"))
        addSStyle(jobs, options.noteSeconds);
    if (models.contains("tstyle-gpl"))
        addTStyle(jobs, maps, options.noteSeconds);
    if (models.contains("sg-lead"))
        addLead(jobs, maps, options.noteSeconds);

    std::set<juce::String> folders;
    for (auto& job : jobs)
    {
        job.seed = hashText(job.path, options.seed);
        folders.insert(job.path.upToLastOccurrenceOf("/", false, false));
        if (job.micPath.isNotEmpty())
            folders.insert(job.micPath.upToLastOccurrenceOf("/", false, false));
    }
    for (const auto& folder : folders)
        if (!options.root.getChildFile(folder).createDirectory())
            return "Cannot create " + options.root.getChildFile(folder).getFullPathName();
    for (const auto& [path, text] : maps)
        if (const auto written = writeFileSafely(options.root.getChildFile(path), text, Durability::unsynced);
            !written.ok())
            return written.message();

    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> failed{false};
    std::mutex failureLock;
    juce::String firstFailure;
    auto worker = [&]
    {
        for (auto i = next++; i < jobs.size() && !failed; i = next++)
        {
            const auto& job = jobs[i];
            const auto sound = renderSound(job.sound, double(job.sampleRate), job.seed);
            auto written = writeRecording(options.root.getChildFile(job.path), sound.main, sound.channels,
                                          job.sampleRate, job.bits);
            if (written.ok() && job.micPath.isNotEmpty())
                written = writeRecording(options.root.getChildFile(job.micPath), sound.microphone, 1,
                                         job.sampleRate, job.bits);
            if (!written.ok())
            {
                const std::lock_guard<std::mutex> scoped(failureLock);
                if (!failed.exchange(true))
                    firstFailure = written.message();
            }
            ++done;
        }
    };

    const int threadCount =
        options.jobs > 0 ? options.jobs : std::max(1, int(std::thread::hardware_concurrency()) / 2);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back(worker);
    std::size_t reported = 0;
    while (done < jobs.size() && !failed)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto now = done.load();
        if (options.progress && now != reported)
            options.progress(juce::String(int(now)) + " / " + juce::String(int(jobs.size())) + " recordings");
        reported = now;
    }
    for (auto& t : threads)
        t.join();
    if (failed)
        return firstFailure;
    return {};
}

} // namespace rasmet::demo
