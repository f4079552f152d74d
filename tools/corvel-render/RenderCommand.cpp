/*
 * Runs the command line from parsed options to finished files. Listings are answered at once;
 * otherwise render builds a script from a MIDI file or chart, sets up the processor, plays the
 * script and writes the outputs. Outputs are opened early, so that a bad path fails before the
 * long work, but they replace existing files only after all of them are finished. An interrupt
 * sets one shared flag, which is polled between the stages and by the render loop.
 */
#include "corvel-render/RenderCommand.h"

#include "common/FileIdentity.h"
#include "core/CorvelProcessor.h"
#include "corvel-render/ChartScript.h"
#include "corvel-render/ConsolePlatform.h"
#include "corvel-render/InfoReport.h"
#include "corvel-render/InstrumentHooks.h"
#include "corvel-render/MidiFileScript.h"
#include "corvel-render/OfflineRender.h"
#include "corvel-render/ParameterAssignments.h"
#include "corvel-render/PatternChoice.h"
#include "corvel-render/PlayLog.h"
#include "corvel-render/PlayedOutputs.h"
#include "corvel-render/ProgressBar.h"
#include "corvel-render/RenderOptions.h"
#include "corvel-render/ScriptPasses.h"
#include "corvel-render/SoundOptions.h"
#include "corvel-render/WavFileSink.h"
#include "samples/SampleLibrary.h"

#include <cmath>
#include <cstdio>

namespace rasmet::render
{
namespace
{
constexpr int exitFailure = 1;
// A separate code lets a calling script tell a bad command line from a failed render.
constexpr int exitUsage = 2;
constexpr int libraryWaitMs = 120000;
constexpr double longestRenderSeconds = 3600.0; // a typo in a tempo map must not fill the disk

// Returns the exit code, so that a caller can report and leave in one statement.
int fail(const juce::String& message, int code = exitFailure)
{
    std::fprintf(stderr, "corvel-render: %s\n", message.toRawUTF8());
    return code;
}

// The instrument must have the guitar it is about to play; silence is not a render.
juce::String checkSamples(CorvelProcessor& processor)
{
    auto& library = processor.sampleLibrary();
    const int slot = processor.sampleSetIndex();
    // A loaded set settles the matter. The checks after it go from the general cause to the
    // particular one, so the message names the first thing to put right: no sample root, then a
    // missing model, then a failed load.
    if (library.getSampleSet(slot) != nullptr)
        return {};
    const auto root = librarySamplesFolder(library);
    if (!hasCoreModels(root))
        return "No sample root with the core models (shinyguitar, emilyguitar) was found; give one with "
               "--samples ROOT.";
    // The library never loads a model that is not there, so its status would only be stale.
    if (!isModelInstalled(root, slot))
        return "The guitar " + guitarModelName(processor) + " is not installed in " + root.getFullPathName() +
               ".";
    return "The recordings of the chosen guitar are not loaded from " + root.getFullPathName() + ": " +
           libraryStatus(library);
}

juce::String decibelText(float peak)
{
    // The logarithm of 0 has no finite value, so silence gets its own text. A peak of 0.5 reads as
    // -6.0 dBFS.
    if (peak <= 0.0f)
        return "-inf dBFS";
    return juce::String(20.0 * std::log10(static_cast<double>(peak)), 1) + " dBFS";
}

// Atomic because it is raised from outside the normal flow of the run while the render loop reads
// it through RenderSettings::cancel.
std::atomic<bool> interrupted{false};

// The guitar a pass plays, read once its sound is set.
notation::PassGuitar passGuitar(const CorvelProcessor& processor, const RenderOptions& options,
                                int soundIndex)
{
    notation::PassGuitar guitar;
    // A factory sound names the guitar before a preset file does; an index of -1 means that no
    // factory sound was chosen.
    if (soundIndex >= 0)
        guitar.name = soundNames()[soundIndex];
    else if (options.presetFile != juce::File())
        guitar.name = options.presetFile.getFileNameWithoutExtension();
    else
        guitar.name = "Guitar";
    guitar.tuning = processor.currentTuning();
    guitar.midiProgram = notation::guitarMidiProgram(processor.guitarFamily());
    return guitar;
}

// The MIDI file's chord keys play through the pattern: it is chosen and the player switched on first.
void playThroughPattern(RenderScript& script, const PatternRecord& pattern)
{
    TimedControl choose;
    choose.kind = TimedControl::Kind::Pattern;
    choose.pattern = pattern;
    TimedControl on;
    on.parameterId = "rhythm";
    on.value = 1.0f;
    // Controls at the same frame are performed in list order, so the front place puts the pattern
    // in before the player is switched on, and both before the file's own controls there.
    script.controls.insert(script.controls.begin(), {choose, on});
}

int render(const RenderOptions& options)
{
    // Before anything is written: an interruption at any point then ends the run cleanly.
    raiseOnInterrupt(interrupted);
    const auto interruptedRun = [] { return fail(interruptionMessage); };

    if (auto error = chooseSampleRoot(options); error.isNotEmpty())
        return fail(error);

    RenderScript script;
    if (options.hasMidi())
    {
        auto midi = readMidiFileScript(options.midiFile);
        if (midi.error.isNotEmpty())
            return fail(midi.error);
        script = std::move(midi.script);
    }
    // Charts always play through the rhythm player, MIDI files when a pattern option asks.
    PatternChoice pattern;
    if (options.wantsPattern())
    {
        // A chart counts in quarters, so 3 beats per bar make 3/4; a MIDI file lends the first
        // meter of its script. The conditional yields a temporary, which the reference keeps alive
        // to the end of this block.
        const auto& meter =
            options.hasChart() ? MeterPoint{0.0, options.beatsPerBar, 4} : script.meters.front();
        // A chart's pattern lasts at least as long as one chord, while for a MIDI file one bar is
        // the least.
        pattern =
            choosePattern(options.pattern, options.grid, options.swingPercent,
                          options.hasChart() ? options.barsPerChord : 1, meter.numerator, meter.denominator);
        if (pattern.error.isNotEmpty())
            return fail(pattern.error);
    }
    if (options.hasMidi() && options.wantsPattern())
        playThroughPattern(script, pattern.pattern);

    // Stays null for an info run, which returns before the sink is used.
    std::unique_ptr<WavFileSink> sink;
    if (!options.info)
    {
        juce::String error;
        sink = WavFileSink::open(options.outFile, options.sampleRate, options.bits, error);
        if (sink == nullptr)
            return fail(error);
    }

    // Until commit succeeds, each early return below destroys these writers and the sink without
    // having moved anything into place.
    std::vector<std::unique_ptr<SafeFileWriter>> playedOutputs;
    for (const auto& file : playedOutputFiles(options))
    {
        FileWriteResult failure;
        playedOutputs.push_back(SafeFileWriter::open(file, failure));
        if (playedOutputs.back() == nullptr)
            return fail(failure.message());
    }

    // May stay empty when no factory sound is asked for; -1 then stands in for the index further
    // down.
    std::vector<int> sounds;
    if (auto error = resolveSounds(options, sounds); error.isNotEmpty())
        return fail(error);

    CorvelProcessor processor;
    if (interrupted)
        return interruptedRun();
    // Later passes may play other guitars: each must be there before the render starts.
    for (size_t pass = sounds.size(); pass-- > 1;)
    {
        // Counts down and leaves out pass 0: three sounds are tried as 2, then 1, and an empty
        // list ends the loop at once. The first sound is applied after the loop, so the processor
        // starts the render with it.
        applySoundOptions(processor, options, sounds[pass]);
        processor.sampleLibrary().waitForSampleSet(processor.sampleSetIndex());
        // An info run goes on without the guitar, since reporting what is installed is its
        // purpose.
        if (auto error = checkSamples(processor); error.isNotEmpty() && !options.info)
            return fail(error);
    }
    if (auto error = applySoundOptions(processor, options, sounds.empty() ? -1 : sounds.front());
        error.isNotEmpty())
        return fail(error);

    // The player plays held chord keys: in Notes mode a pattern for a MIDI file would do nothing.
    if (options.hasMidi() && options.wantsPattern() &&
        static_cast<MidiMode>(static_cast<int>(processor.getParameterValue("midiMode"))) == MidiMode::notes)
        return fail(
            "A pattern plays the chords a MIDI file holds on chord keys: add --set midiMode=\"Chord keys\".");
    if (options.hasChart())
    {
        // Charts are built only now because their chord symbols are read through the processor,
        // which must exist and have its options applied.
        ChartRequest request{options.chart, pattern.pattern, options.tempo, options.barsPerChord,
                             options.beatsPerBar};
        auto chart = buildChartScript(request, [&processor](const juce::String& symbol)
                                      { return readChordSymbol(processor, symbol); });
        if (chart.error.isNotEmpty())
            return fail(chart.error);
        script = std::move(chart.script);
    }

    // The single pass is kept because the tab and the pass period are worked out from it, while
    // the render and the MIDI files use the chained script.
    const RenderScript once = script;
    // Starts with the first pass's guitar; startPass adds one more whenever the render reaches a
    // pass control, so the order follows the playing.
    std::vector<notation::PassGuitar> passes{
        passGuitar(processor, options, sounds.empty() ? -1 : sounds.front())};
    script = chainPasses(script, static_cast<int>(sounds.size()));
    // Checked after chaining, so all passes count together, but the tail does not. An input of
    // 5400 s is refused as 90 minutes.
    if (script.lengthSeconds > longestRenderSeconds)
        return fail("The input lasts " + juce::String(juce::roundToInt(script.lengthSeconds / 60.0)) +
                    " minutes; at most 60 can be rendered.");
    // The returned latency is not needed here, as renderScript asks the processor for it.
    prepareForOfflineRender(processor, options.sampleRate, options.blockSize);

    // Both uses depend on what the library has loaded, so they wait for it, for two minutes at
    // most.
    if (options.info || options.rememberSamples)
        waitForLibrary(processor.sampleLibrary(), libraryWaitMs);
    if (interrupted)
        return interruptedRun();
    if (options.rememberSamples)
        if (auto error = rememberSamplesFolder(processor.sampleLibrary(), normaliseRoot(options.samplesRoot));
            error.isNotEmpty())
            return fail(error);
    if (options.info)
    {
        std::fputs(infoReport(processor).toRawUTF8(), stdout);
        // The report says which model failed; the exit code must say that something did.
        return everyInstalledModelLoaded(processor.sampleLibrary()) ? 0 : exitFailure;
    }
    // Covers the first pass's guitar; those of later passes were checked in the loop above. Info
    // runs have already returned.
    if (auto error = checkSamples(processor); error.isNotEmpty())
        return fail(error);
    if (interrupted)
        return interruptedRun();

    RenderSettings settings;
    settings.sampleRate = options.sampleRate;
    settings.blockSize = options.blockSize;
    settings.tailSeconds = options.tailSeconds;
    settings.cancel = &interrupted;
    // Called by the render loop between two blocks, before the block that starts on the pass's
    // frame. The pass number indexes sounds. The lambda holds references to locals of this
    // function, which outlive the render.
    settings.startPass = [&](int pass)
    {
        applySoundOptions(processor, options, sounds[static_cast<size_t>(pass)]);
        passes.push_back(passGuitar(processor, options, sounds[static_cast<size_t>(pass)]));
    };
    std::unique_ptr<PlayLog> played;
    if (options.wantsPlayedNotes())
    {
        // Attached before the first block, so no played note is missed. Draining after each block
        // keeps the fixed-size queue from filling up over a long render.
        played = std::make_unique<PlayLog>(processor);
        settings.afterBlock = [&played] { played->drain(); };
    }
    std::unique_ptr<ProgressBar> progress;
    // Without a terminal the control characters would only clutter a log, so no bar is made.
    if (!options.quiet && isTerminal(stderr))
    {
        progress = std::make_unique<ProgressBar>(stderr, options.sampleRate);
        settings.progress = [&progress](juce::int64 done, juce::int64 total)
        { progress->update(done, total); };
    }

    const auto stats = renderScript(processor, script, settings, *sink);
    // Destroying the bar clears its line, so it has to happen before an error or the summary is
    // printed.
    progress.reset();
    if (stats.error.isNotEmpty())
        return fail(stats.error);
    if (played != nullptr)
    {
        // Takes what is still queued after the last block; the drop count is checked before the
        // records are used, because a gap would spoil every file made from them.
        played->drain();
        if (auto error = played->droppedError(); error.isNotEmpty())
            return fail(error);
        // Holds references to the locals above, so it must not outlive them. The engine's clock,
        // read after the render, gives the frame at which the take ends.
        PlayedRender render{once,
                            script,
                            passes,
                            played->records(),
                            options.sampleRate,
                            passPeriodSeconds(once),
                            processor.guitarEngine().clock()};
        if (auto error = writePlayedOutputs(render, playedOutputs); error.isNotEmpty())
            return fail(error);
    }
    // Every output whole on the disk before the first one replaces an old file.
    if (auto error = sink->finish(); error.isNotEmpty())
        return fail(error);
    // The last look at the flag: up to here the targets are untouched, and from here on the
    // commits run through without asking again.
    if (interrupted)
        return interruptedRun();
    if (auto error = sink->commit(); error.isNotEmpty())
        return fail(error);
    for (auto& output : playedOutputs)
        if (auto result = output->commit(); !result.ok())
            return fail(result.message());

    // With an output streamed to standard output, the report must not land in it.
    auto* report = stdout;
    for (const auto& file : playedOutputFiles(options))
        if (isSameFile(file, juce::File("/dev/stdout")))
            report = stderr;
    if (isSameFile(options.outFile, juce::File("/dev/stdout")))
        report = stderr;
    const double seconds = static_cast<double>(stats.frames) / options.sampleRate;
    // CPU seconds per second of sound, so smaller is faster: 2 CPU seconds for 40 s of audio give
    // 0.05. An empty render reports 0 instead of dividing by zero.
    const double factor = seconds > 0.0 ? stats.cpuSeconds / seconds : 0.0;
    std::fprintf(report, "%s: %.2f s, peak %s, %.3f CPU s, real-time factor %.4f\n",
                 options.outFile.getFullPathName().toRawUTF8(), seconds, decibelText(stats.peak).toRawUTF8(),
                 stats.cpuSeconds, factor);
    for (const auto& output : playedOutputs)
        std::fprintf(report, "%s\n", output->target().getFullPathName().toRawUTF8());
    return 0;
}
} // namespace

int runRenderCommand(const juce::StringArray& arguments)
{
    const auto parsed = parseRenderOptions(arguments, juce::File::getCurrentWorkingDirectory());
    if (parsed.error.isNotEmpty())
        return fail(parsed.error, exitUsage);
    const auto& options = parsed.options;
    // Help and the listings return before a processor is built or samples are looked for, so they
    // work without an installed guitar. If several are given, help comes first, then patterns,
    // then sounds.
    if (options.help)
    {
        std::fputs(usageText().toRawUTF8(), stdout);
        return 0;
    }
    if (options.listPatterns)
    {
        std::fputs(patternListing().toRawUTF8(), stdout);
        return 0;
    }
    if (options.listSounds)
    {
        const auto names = soundNames();
        // The number printed is the index into soundNames, the same one passGuitar uses to look up
        // a name.
        for (int i = 0; i < names.size(); ++i)
            std::printf("%2d  %s\n", i, names[i].toRawUTF8());
        return 0;
    }
    return render(options);
}

} // namespace rasmet::render
