/*
 * Runs an import from the options to the written library and its report. importLibrary checks the
 * options, opens the source, plans every file, has the source decode what the plan uses, measures
 * one gain per model and then writes the layout with a sound maker from a factory. The order
 * matters: decoding needs the plan, measuring needs decoded recordings, and writing needs the
 * final gains. The plan, gains, resampler and outcomes live in importLibrary and are shared by
 * reference with the makers. The first step to fail ends the run with its message.
 */
#include "Importer.h"

#include "Parallel.h"
#include "SfzSource.h"
#include "SoundFontSource.h"
#include "SoundShaping.h"

#include "../DemoLibrary.h"
#include "../RootReplacement.h"

#include <mutex>
#include <numeric>
#include <set>
#include <tuple>

namespace rasmet::import
{
namespace
{

using Kind = FilePlan::Kind;

// Each imported model's gain: the first take of every note and layer, made once, sets the level.
juce::String measureGains(const demo::LibraryLayout& layout, const ImportPlan& plan,
                          const ImportSource& source, const SincResampler& resampler, int jobs,
                          ModelGains& gains)
{
    std::vector<const demo::LayoutFile*> probes;
    // Files that agree in all four values are rendered once, the first in layout order standing
    // for the rest. Pitches are compared in whole cents, so 60.001 and 60.004 both give 6000.
    std::set<std::tuple<int, int, int, long>> seen; // model, recording, velocity, pitch in cents
    for (const auto& file : layout.files)
    {
        const auto& p = plan.files[size_t(file.index)];
        if (p.kind != Kind::note || file.slot.take != 0)
            continue;
        if (seen.insert({file.slot.model, p.pick.recording, p.velocity, std::lround(p.pitch * 100.0)}).second)
            probes.push_back(&file);
    }

    std::array<float, 5> peaks{};
    std::mutex lock;
    juce::String firstError;
    // Needed just to construct the makers: makeAudio neither writes outcomes nor applies gains, so
    // the peaks below are taken before levelling.
    std::vector<FileOutcome> unused(layout.files.size());
    forEachParallelWith(
        probes.size(), jobs,
        [&]
        {
            juce::String error;
            auto renderer = source.makeRenderer(error);
            return std::make_unique<ImportedSounds>(plan, std::move(renderer), gains, resampler, unused);
        },
        [&](std::unique_ptr<ImportedSounds>& sounds, size_t i)
        {
            Audio audio;
            juce::String error;
            const auto& file = *probes[i];
            if (!sounds->makeAudio(file, audio, error))
            {
                const std::lock_guard<std::mutex> hold(lock);
                if (firstError.isEmpty())
                    firstError = error;
                return false;
            }
            // The peaks are shared by the worker threads, hence the lock; the costly rendering is
            // done before it is taken.
            const std::lock_guard<std::mutex> hold(lock);
            peaks[size_t(file.slot.model)] = std::max(peaks[size_t(file.slot.model)], peakOf(audio));
            return true;
        });
    if (firstError.isNotEmpty())
        return firstError;
    // A loudest peak of 0.41 gives a gain of 2. A model with no probes, such as one left to the
    // generator, keeps a peak of 0 and gets 1, which also avoids dividing by zero.
    for (size_t m = 0; m < gains.size(); ++m)
        gains[m] = peaks[m] > 1e-7f ? importedPeak / double(peaks[m]) : 1.0;
    return {};
}

// Lists the recordings that makeAudio will ask the renderer for, with their pitches. The two must
// stay in step: a new renderNote call there needs its pick added here, or prepare is not told of
// it. Duplicates are passed on as they are.
std::vector<std::pair<SourcePick, double>> usesOf(const ImportPlan& plan)
{
    std::vector<std::pair<SourcePick, double>> uses;
    for (const auto& p : plan.files)
    {
        if (p.kind == Kind::generated)
            continue;
        uses.emplace_back(p.pick, p.pitch);
        if (p.matchLevel)
            uses.emplace_back(p.levelOf, p.pitch);
        if (p.kind == Kind::glide)
            uses.emplace_back(p.from, p.fromPitch);
    }
    return uses;
}

} // namespace

std::unique_ptr<ImportSource> openSource(const juce::File& file, const juce::String& program,
                                         juce::String& error)
{
    const auto extension = file.getFileExtension().toLowerCase();
    if (extension == ".sfz")
    {
        if (program.isNotEmpty())
        {
            error = "--program is for SoundFonts; an SFZ file is one instrument";
            return nullptr;
        }
        return SfzSource::open(file, error);
    }
    if (extension == ".sf2" || extension == ".sf3")
        return SoundFontSource::open(file, program, error);
    error = file.getFileName() + ": not an .sfz, .sf2 or .sf3 file";
    return nullptr;
}

ImportResult importLibrary(const ImportOptions& options)
{
    ImportResult result;
    // A reference into the result, so each early return below carries the message with it.
    auto& error = result.error;
    if (error = demo::unknownModel(options.models); error.isNotEmpty())
        return result;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(options.noteSeconds >= demo::shortestNoteSeconds &&
          options.noteSeconds <= demo::longestNoteSeconds))
    {
        error = "The note length must be between 0.001 and 60 seconds.";
        return result;
    }
    if (!options.source.existsAsFile())
    {
        error = options.source.getFullPathName() + ": no such file";
        return result;
    }
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto layout = demo::makeLayout({}, options.noteSeconds, options.seed, demo::LayoutPitches::exact);
    // Checked before the source is opened or anything is written, as swapping in the new root
    // could otherwise remove the very file being imported.
    if (demo::RootReplacement::wouldReplace(options.root, layout.models, options.source))
    {
        error = "The output " + options.root.getFullPathName() + " would replace the source " +
                options.source.getFullPathName() + "; choose another folder.";
        return result;
    }

    auto source = openSource(options.source, options.program, error);
    if (source == nullptr)
        return result;
    // An empty choice means every model. The names decide what is planned from the source, while
    // the layout above is made without them.
    const auto sourceModels = options.models.isEmpty() ? demo::demoModelNames : options.models;
    const auto plan = planImport(layout, *source, sourceModels);
    const int jobs = demo::writerThreads(options.jobs);
    if (options.progress)
        options.progress("Reading the source's recordings");
    if (error = source->prepare(usesOf(plan), options.noteSeconds, jobs); error.isNotEmpty())
        return result;

    const SincResampler resampler;
    ModelGains gains{};
    gains.fill(1.0);
    if (options.progress)
        options.progress("Measuring levels");
    if (error = measureGains(layout, plan, *source, resampler, jobs, gains); error.isNotEmpty())
        return result;

    // Sized once and never resized: the makers keep a reference and each file writes its own
    // element, so no lock is needed.
    std::vector<FileOutcome> outcomes(layout.files.size());
    std::mutex rendererLock;
    juce::String rendererError;
    const auto* sourceForMakers = source.get();
    demo::SoundMakerFactory makers = [&]() -> std::unique_ptr<demo::SoundMaker>
    {
        juce::String problem;
        auto renderer = sourceForMakers->makeRenderer(problem);
        if (renderer == nullptr)
        {
            const std::lock_guard<std::mutex> hold(rendererLock);
            rendererError = problem;
        }
        // A maker is returned even when its renderer is null. It can still make generated files,
        // while a file from the source fails in renderNote with a message.
        return std::make_unique<ImportedSounds>(plan, std::move(renderer), gains, resampler, outcomes);
    };
    // Glides make two notes each, imported notes one; the generator's files are quickest.
    std::vector<int> order(layout.files.size());
    std::iota(order.begin(), order.end(), 0);
    auto cost = [&](int i)
    {
        const auto kind = plan.files[size_t(i)].kind;
        return kind == Kind::glide ? 2 : kind == Kind::generated ? 0 : 1;
    };
    // Costliest first, with layout order kept among equals: kinds generated, note, glide, mute
    // come out as indices 2, 1, 3, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cost(a) > cost(b); });
    error =
        demo::writeLayout(layout, makers, {options.root, jobs, options.progress, options.shouldStop, order});
    if (error.isNotEmpty())
        return result;
    result.report = makeReport(layout, plan, outcomes, *source);
    // makeReport knows neither value. The time runs from before the layout was made, so it covers
    // planning, decoding and measuring as well as writing.
    result.report.root = options.root.getFullPathName();
    result.report.seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    return result;
}

} // namespace rasmet::import
