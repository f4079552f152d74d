/*
 * Turns the command-line arguments into an options record plus an error text, which stays empty on
 * success. One pass consumes the options in turn, offering each to the sound option reader first,
 * while small helpers check values that need more than a number range. Only after that pass ends
 * without an error are the options judged together, the last test being that no output is an input
 * file or another output. Errors gather in the argument list that the helpers share. The help text
 * is kept here too.
 */
#include "corvel-render/RenderOptions.h"

#include "common/FileIdentity.h"
#include "rhythm/PatternRecord.h"
#include "rhythm/RhythmPattern.h"

#include <algorithm>

namespace rasmet::render
{
namespace
{
// Serves one command line: the argument list is used up as it is read, so each object is good for
// one call of read(). The helpers below leave a field at its default when they refuse its value.
class ArgumentReader
{
public:
    ArgumentReader(const juce::StringArray& args, const juce::File& folder) : arguments(args, folder) {}

    ParsedOptions read()
    {
        while (!arguments.done())
            readOne(arguments.nextOption());
        // Options may come in any order, so tests that weigh one against another have to wait
        // until all are read.
        if (!arguments.failed())
            checkCombination();
        return {options, arguments.errorText()};
    }

private:
    // Handles one option and takes its value, if it has one, from the argument list. A repeated
    // --grid or --step overwrites the earlier one, so --step 1/8 --grid 1/16 leaves 1/16, while
    // --tab and --string-midi collect their files.
    void readOne(const juce::String& option)
    {
        // Noted by name because the record alone cannot show that they were given: --tempo 100
        // equals the default. --pattern, --grid and --swing are not in the list, since a MIDI file
        // can use them too.
        static const juce::StringArray chartOnly{"--tempo", "--bars-per-chord", "--beats-per-bar"};
        if (chartOnly.contains(option) && firstChartOption.isEmpty())
            firstChartOption = option;
        // The sound reader has taken the option when this is true; the last branch below can
        // therefore report whatever is left as unknown.
        if (readSoundOption(option, arguments, options))
            return;
        if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--info")
            options.info = true;
        else if (option == "--list-sounds")
            options.listSounds = true;
        else if (option == "--list-patterns")
            options.listPatterns = true;
        else if (option == "--quiet")
            options.quiet = true;
        else if (option == "--midi")
            arguments.readFile(option, options.midiFile);
        else if (option == "--chart")
            arguments.readText(option, options.chart);
        else if (option == "--pattern")
            arguments.readText(option, options.pattern);
        else if (option == "--step" || option == "--grid")
            readGrid(option);
        else if (option == "--swing")
            readSwing(option);
        else if (option == "--tempo")
            arguments.readReal(option, options.tempo, 30.0, 300.0);
        else if (option == "--bars-per-chord")
            arguments.readWhole(option, options.barsPerChord, 1, 64);
        else if (option == "--beats-per-bar")
            arguments.readWhole(option, options.beatsPerBar, 1, 16);
        else if (option == "--out")
            arguments.readFile(option, options.outFile);
        else if (option == "--tab")
            readOutput(option, options.tabFiles, {".musicxml", ".txt"});
        else if (option == "--string-midi")
            readOutput(option, options.stringMidiFiles, {".mid", ".midi"});
        else if (option == "--bits")
            readBits(option);
        else if (option == "--sample-rate")
            arguments.readReal(option, options.sampleRate, 8000.0, 384000.0);
        else if (option == "--block")
            arguments.readWhole(option, options.blockSize, 1, 16384);
        else if (option == "--tail")
            readTail(option);
        else if (option == "--remember-samples")
            options.rememberSamples = true;
        else
            arguments.fail("Unknown option " + option.quoted() + "; run with --help for the list.");
    }

    // The case of the extension does not matter: Take.TXT passes for --tab, Take.pdf is refused.
    // Accepted files are appended, so repeats keep their command-line order.
    void readOutput(const juce::String& option, std::vector<juce::File>& targets,
                    const juce::StringArray& extensions)
    {
        juce::File file;
        arguments.readFile(option, file);
        if (arguments.failed())
            return;
        if (!extensions.contains(file.getFileExtension(), true))
            arguments.fail(option + " needs a file name ending in " + extensions.joinIntoString(" or ") +
                           ", not " + file.getFileName().quoted() + ".");
        else
            targets.push_back(file);
    }

    // Both --step and --grid arrive here, and the error text names the one that was typed.
    void readGrid(const juce::String& option)
    {
        juce::String value;
        if (!arguments.value(option, value))
            return;
        if (RhythmGrid grid; gridFromName(value, grid))
            options.grid = grid;
        else
            arguments.fail(option + " must be 1/4, 1/8, 1/16, 1/8t or 1/16t, not " + value.quoted() + ".");
    }

    // The field is set only after a good value, since its mere presence counts: --swing 0 replaces
    // a pattern's own swing and makes wantsPattern() true, whereas leaving the option out does
    // neither.
    void readSwing(const juce::String& option)
    {
        double percent = 0.0;
        arguments.readReal(option, percent, 0.0, maxSwingPercent);
        if (!arguments.failed())
            options.swingPercent = static_cast<float>(percent);
    }

    // Compares text, not numbers, so 24.0 is refused and getIntValue() only meets the two accepted
    // spellings.
    void readBits(const juce::String& option)
    {
        juce::String value;
        if (!arguments.value(option, value))
            return;
        if (value == "24" || value == "32")
            options.bits = value.getIntValue();
        else
            arguments.fail(option + " must be 24 (integer) or 32 (float), not " + value.quoted() + ".");
    }

    // An unset field differs from --tail 0: unset leaves the length to the instrument, zero asks
    // for no tail.
    void readTail(const juce::String& option)
    {
        double seconds = 0.0;
        arguments.readReal(option, seconds, 0.0, 600.0);
        if (!arguments.failed())
            options.tailSeconds = seconds;
    }

    // Reports one problem at most, and later tests lean on earlier ones: once exactly one input is
    // known to be given, hasMidi() alone tells which it is.
    void checkCombination()
    {
        // Help and the lists need no input or output, so --help --tab x.txt passes without further
        // tests.
        if (options.help || options.listSounds || options.listPatterns)
            return;
        // With --info the sound options and --remember-samples are still tested, but neither an
        // input nor --out is asked for. Equal answers from hasMidi() and hasChart() mean that both
        // or neither was given; one message covers the two cases.
        if (auto error = checkSoundOptions(options); error.isNotEmpty())
            arguments.fail(error);
        else if (options.rememberSamples && options.samplesRoot == juce::File())
            arguments.fail("--remember-samples needs --samples ROOT.");
        else if (options.info && options.wantsPlayedNotes())
            arguments.fail("--tab and --string-midi need a render; --info renders nothing.");
        else if (options.info)
            return;
        else if (options.hasMidi() == options.hasChart())
            arguments.fail("Give either --midi FILE or --chart \"| C | G | ... |\".");
        else if (options.hasMidi() && firstChartOption.isNotEmpty())
            arguments.fail(firstChartOption +
                           " applies to --chart only; a MIDI file brings its own tempo and notes.");
        else if (options.outFile == juce::File())
            arguments.fail("Give the output file with --out FILE.wav.");
        else
            checkOutputsDiffer();
    }

    // By the files the paths name, not by their text: a link or another spelling is the same file.
    void checkOutputsDiffer()
    {
        std::vector<juce::File> outputs{options.outFile};
        outputs.insert(outputs.end(), options.tabFiles.begin(), options.tabFiles.end());
        outputs.insert(outputs.end(), options.stringMidiFiles.begin(), options.stringMidiFiles.end());
        std::vector<juce::File> inputs;
        // An option that was not given leaves an empty juce::File, which names nothing and must
        // not be compared.
        for (const auto& input : {options.midiFile, options.presetFile})
            if (input != juce::File())
                inputs.push_back(input);
        if (auto error = checkOutputFiles(outputs, inputs); error.isNotEmpty())
            arguments.fail(error);
    }

    ArgumentList arguments;
    // Stays empty until a chart-only option is met; the error for a MIDI file then names it.
    juce::String firstChartOption;
    RenderOptions options;
};
} // namespace

// Stops at the first clash, comparing each output with the inputs and then with the outputs
// accepted before it. With a.txt, b.txt and a link to a.txt, the third meets the first.
juce::String checkOutputFiles(const std::vector<juce::File>& outputs, const std::vector<juce::File>& inputs)
{
    std::vector<std::pair<FileIdentity, juce::File>> seen;
    for (const auto& output : outputs)
    {
        const auto identity = FileIdentity::of(output);
        // Tested ahead of the device exception, so an output that is also an input is refused even
        // if it is a device.
        for (const auto& input : inputs)
            if (identity == FileIdentity::of(input))
                return "The output file " + output.getFullPathName() + " is the input file " +
                       input.getFullPathName() + "; it would be overwritten.";
        // A device such as /dev/null takes any number of outputs; no file is lost there.
        if (identity.isDevice())
            continue;
        for (const auto& [earlier, first] : seen)
            if (earlier == identity)
            {
                // Equal paths mean a plain repeat; different paths with one identity come from a
                // link or another spelling, so both are shown.
                return first == output ? "The output file " + output.getFileName() + " is given twice."
                                       : "The output files " + first.getFullPathName() + " and " +
                                             output.getFullPathName() + " are one file.";
            }
        seen.emplace_back(identity, output);
    }
    return {};
}

// Ignores case as readOutput() does, which lets only .musicxml and .txt through for --tab, so
// false means plain text there.
bool isMusicXmlTab(const juce::File& file)
{
    return file.hasFileExtension(".musicxml");
}

ParsedOptions parseRenderOptions(const juce::StringArray& arguments, const juce::File& workingFolder)
{
    return ArgumentReader(arguments, workingFolder).read();
}

// Ranges and defaults are typed by hand: a new limit in readOne() or default in RenderOptions has
// to be copied into this text.
juce::String usageText()
{
    return R"(Renders Halvern Corvel offline into a WAV file.

usage: corvel-render (--midi FILE | --chart CHART) [--pattern STEPS|NAME] --out FILE.wav [options]
       corvel-render --info [sound options]
       corvel-render --list-sounds
       corvel-render --list-patterns

input
  --midi FILE            Standard MIDI File; every track is merged and its tempo map honoured
  --chart CHART          bars between '|', e.g. "| C | G/B | Am7 | F |"; several chords in a bar
                         share it evenly ("| C G | Am |")
  --pattern STEPS|NAME   the rhythm player's pattern: a factory pattern by name (see
                         --list-patterns) or steps, one per grid cell: D U strum down / up, d u
                         the same soft, X a muted strum, P pick the chord, B the bass string,
                         A the alternate bass, 1-6 one string (1 = high E), . rest, - stop, >
                         before a step accents it; steps repeat to fill the pattern (charts: each
                         chord's bars, at most 4; default D.DU.UDU). A MIDI file plays its held
                         chords through it with --set midiMode="Chord keys"
  --grid 1/4|1/8|1/16|1/8t|1/16t   length of one step (default 1/8, or the pattern's own);
                         --step is another name for it
  --swing PERCENT        0 to 75: every second step moves later by that share of a step
                         (default 0, or the pattern's own)
  --list-patterns        the factory patterns: name, style, grid, length, swing and steps
  --tempo BPM            chart tempo, 30 to 300 (default 100)
  --bars-per-chord N     bars each chart cell lasts (default 1)
  --beats-per-bar N      quarter notes in a bar (default 4)

sound
  --sound NAME|INDEX     one of the factory sounds (see --list-sounds); given several times, the
                         input is played once with each sound in turn, a bar apart
  --preset FILE          a user preset file (.hcorvel)
  --guitar 0..4          archtop, humbucker, S-style, T-style, SG Lead
  --set ID=VALUE         any parameter by its ID in its own units, or a choice by its text;
                         repeatable, applied last

output
  --out FILE.wav         written only when the whole render succeeds; a pipe or device
                         (/dev/stdout, /dev/null) is written to as the render goes
  --tab FILE             also the tablature of what the guitar played: FILE.musicxml (MusicXML 4.0
                         with a TAB staff and the chart's chords) or FILE.txt (plain text);
                         repeatable; each --sound pass is a part (MusicXML) or a block (text)
  --string-midi FILE.mid also a MIDI file of the strings: channel 1 = high E ... 6 = low E, one
                         track per --sound pass
  --bits 24|32           24-bit integer or 32-bit float (default 24)
  --sample-rate HZ       default 48000
  --block N              block size in samples (default 512)
  --tail SECONDS         time rendered after the last event (default: the instrument's tail,
                         at most 30 s)
  --quiet                no progress bar

samples
  --samples ROOT         the samples root; default: the one the instrument finds itself
                         (HALVERN_CORVEL_SAMPLES, then samples.path)
  --remember-samples     also write ROOT into samples.path, so the plug-in finds it
  --info                 report the sample root, the loaded guitars, latency and tail; renders nothing
)";
}

} // namespace rasmet::render
