#include "corvel-render/RenderOptions.h"

#include "corvel-render/NumberText.h"

namespace rasmet::render
{
namespace
{
// Step lengths in beats, by the names the picking-rate control uses.
std::optional<double> stepBeatsFromText(const juce::String& text)
{
    if (text == "1/4")
        return 1.0;
    if (text == "1/8")
        return 0.5;
    if (text == "1/16")
        return 0.25;
    if (text == "1/8t")
        return 1.0 / 3.0;
    return std::nullopt;
}

class ArgumentReader
{
public:
    ArgumentReader(const juce::StringArray& args, const juce::File& folder) : arguments(args), cwd(folder) {}

    ParsedOptions read()
    {
        while (error.isEmpty() && position < arguments.size())
            readOne(arguments[position++]);
        if (error.isEmpty())
            checkCombination();
        return {options, error};
    }

private:
    void readOne(const juce::String& option)
    {
        static const juce::StringArray chartOnly{"--pattern", "--step", "--tempo", "--bars-per-chord",
                                                 "--beats-per-bar"};
        if (chartOnly.contains(option) && firstChartOption.isEmpty())
            firstChartOption = option;
        if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--info")
            options.info = true;
        else if (option == "--list-sounds")
            options.listSounds = true;
        else if (option == "--quiet")
            options.quiet = true;
        else if (option == "--midi")
            readFile(option, options.midiFile);
        else if (option == "--chart")
            readText(option, options.chart);
        else if (option == "--pattern")
            readText(option, options.pattern);
        else if (option == "--step")
            readStep(option);
        else if (option == "--tempo")
            readReal(option, options.tempo, 30.0, 300.0);
        else if (option == "--bars-per-chord")
            readWhole(option, options.barsPerChord, 1, 64);
        else if (option == "--beats-per-bar")
            readWhole(option, options.beatsPerBar, 1, 16);
        else if (option == "--sound")
            readSound(option);
        else if (option == "--preset")
            readFile(option, options.presetFile);
        else if (option == "--set")
            readAssignment(option);
        else if (option == "--guitar")
            readGuitar(option);
        else if (option == "--out")
            readFile(option, options.outFile);
        else if (option == "--bits")
            readBits(option);
        else if (option == "--sample-rate")
            readReal(option, options.sampleRate, 8000.0, 384000.0);
        else if (option == "--block")
            readWhole(option, options.blockSize, 1, 16384);
        else if (option == "--tail")
            readTail(option);
        else if (option == "--samples")
            readFile(option, options.samplesRoot);
        else if (option == "--remember-samples")
            options.rememberSamples = true;
        else
            error = "Unknown option " + option.quoted() + "; run with --help for the list.";
    }

    bool next(const juce::String& option, juce::String& value)
    {
        if (position >= arguments.size())
        {
            error = option + " needs a value.";
            return false;
        }
        value = arguments[position++];
        return true;
    }

    void readText(const juce::String& option, juce::String& target)
    {
        juce::String value;
        if (!next(option, value))
            return;
        if (value.trim().isEmpty())
            error = option + " needs a value.";
        else
            target = value;
    }

    void readFile(const juce::String& option, juce::File& target)
    {
        juce::String value;
        if (!next(option, value))
            return;
        if (value.trim().isEmpty())
            error = option + " needs a file name.";
        else
            target = cwd.getChildFile(value);
    }

    void readReal(const juce::String& option, double& target, double low, double high)
    {
        juce::String value;
        if (!next(option, value))
            return;
        const auto number = parseNumber(value);
        if (!number || *number < low || *number > high)
            error = option + " must be a number from " + juce::String(low) + " to " + juce::String(high) +
                    ", not " + value.quoted() + ".";
        else
            target = *number;
    }

    void readWhole(const juce::String& option, int& target, int low, int high)
    {
        juce::String value;
        if (!next(option, value))
            return;
        const auto number = parseInteger(value);
        if (!number || *number < low || *number > high)
            error = option + " must be a whole number from " + juce::String(low) + " to " +
                    juce::String(high) + ", not " + value.quoted() + ".";
        else
            target = *number;
    }

    void readStep(const juce::String& option)
    {
        juce::String value;
        if (!next(option, value))
            return;
        if (const auto beats = stepBeatsFromText(value.trim()))
            options.stepBeats = *beats;
        else
            error = option + " must be 1/4, 1/8, 1/16 or 1/8t, not " + value.quoted() + ".";
    }

    void readSound(const juce::String& option)
    {
        juce::String value;
        readText(option, value);
        if (error.isEmpty())
            options.sounds.add(value);
    }

    void readAssignment(const juce::String& option)
    {
        juce::String value;
        if (!next(option, value))
            return;
        const int equals = value.indexOfChar('=');
        if (equals <= 0 || equals == value.length() - 1)
            error = option + " takes ID=VALUE, not " + value.quoted() + ".";
        else
            options.assignments.push_back(
                {value.substring(0, equals).trim(), value.substring(equals + 1).trim()});
    }

    void readGuitar(const juce::String& option)
    {
        int family = 0;
        readWhole(option, family, 0, 4);
        if (error.isEmpty())
            options.guitar = family;
    }

    void readBits(const juce::String& option)
    {
        juce::String value;
        if (!next(option, value))
            return;
        if (value == "24" || value == "32")
            options.bits = value.getIntValue();
        else
            error = option + " must be 24 (integer) or 32 (float), not " + value.quoted() + ".";
    }

    void readTail(const juce::String& option)
    {
        double seconds = 0.0;
        readReal(option, seconds, 0.0, 600.0);
        if (error.isEmpty())
            options.tailSeconds = seconds;
    }

    void checkCombination()
    {
        if (options.help || options.listSounds)
            return;
        if (!options.sounds.isEmpty() && options.presetFile != juce::File())
            error = "Use either --sound or --preset, not both.";
        else if (options.rememberSamples && options.samplesRoot == juce::File())
            error = "--remember-samples needs --samples ROOT.";
        else if (options.info)
            return;
        else if (options.hasMidi() == options.hasChart())
            error = "Give either --midi FILE or --chart \"| C | G | ... |\".";
        else if (options.hasMidi() && firstChartOption.isNotEmpty())
            error =
                firstChartOption + " applies to --chart only; a MIDI file brings its own tempo and notes.";
        else if (options.outFile == juce::File())
            error = "Give the output file with --out FILE.wav.";
        else if (options.outFile == options.midiFile || options.outFile == options.presetFile)
            error = "The output file must not be one of the input files.";
    }

    const juce::StringArray& arguments;
    juce::File cwd;
    int position = 0;
    juce::String firstChartOption;
    RenderOptions options;
    juce::String error;
};
} // namespace

ParsedOptions parseRenderOptions(const juce::StringArray& arguments, const juce::File& workingFolder)
{
    return ArgumentReader(arguments, workingFolder).read();
}

juce::String usageText()
{
    return R"(Renders Halvern Corvel offline into a WAV file.

usage: corvel-render (--midi FILE | --chart CHART [--pattern STEPS]) --out FILE.wav [options]
       corvel-render --info [sound options]
       corvel-render --list-sounds

input
  --midi FILE            Standard MIDI File; every track is merged and its tempo map honoured
  --chart CHART          bars between '|', e.g. "| C | G/B | Am7 | F |"; several chords in a bar
                         share it evenly ("| C G | Am |")
  --pattern STEPS        one bar of strokes, repeated: D strum down, U strum up, P pick the chord,
                         . rest (default D.DU.UDU)
  --step 1/4|1/8|1/16|1/8t   length of one pattern step (default 1/8)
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
  --out FILE.wav         written only when the whole render succeeds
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
