/*
 * Turns the command line into a SnapshotOptions and builds the help text. Each option name is
 * offered first to the shared sound options, then to the view option table, and last to the few
 * options handled here. Errors are collected in the ArgumentList rather than returned by the
 * readers, and the caller gets them as text beside the options. Checks that need the whole command
 * line run after the loop.
 */
#include "corvel-snapshot/SnapshotOptions.h"

#include "corvel-render/NumberText.h"
#include "corvel-render/RenderOptions.h"

namespace rasmet::snapshot
{
namespace
{
void readSize(const juce::String& option, render::ArgumentList& arguments, SnapshotOptions& options)
{
    juce::String text;
    if (!arguments.value(option, text))
        return;
    // The separator is matched without regard to case, so "1320x850" and "1320X850" both give 1320
    // and 850.
    const auto width = render::parseInteger(text.upToFirstOccurrenceOf("x", false, true));
    const auto height = render::parseInteger(text.fromFirstOccurrenceOf("x", false, true));
    const auto fits = [](std::optional<int> side)
    { return side && *side >= smallestSide && *side <= largestSide; };
    // The separator needs its own test because without one the width part is the whole text.
    // "50x850" is refused since 50 is below the smallest side.
    if (!text.containsIgnoreCase("x") || !fits(width) || !fits(height))
        arguments.fail(option + " takes WIDTHxHEIGHT, each from " + juce::String(smallestSide) + " to " +
                       juce::String(largestSide) + ", not " + text.quoted() + ".");
    else
    {
        // Both sides are stored together after both have passed, so a refused size leaves the
        // defaults in place.
        options.width = *width;
        options.height = *height;
    }
}

bool readViewOption(const juce::String& option, render::ArgumentList& arguments, SnapshotOptions& options)
{
    for (const auto& candidate : viewOptions())
    {
        if (option != candidate.name)
            continue;
        // The request keeps a pointer into the table, which stays valid because the table is a
        // static that is never changed.
        ViewRequest request{&candidate, {}};
        if (candidate.valueName != nullptr && arguments.value(option, request.value))
            if (auto error = candidate.check(option, request.value.trim()); error.isNotEmpty())
                arguments.fail(error);
        // Trimmed here as well, so that the text applied later is the same text that was checked.
        request.value = request.value.trim();
        options.view.push_back(request);
        return true;
    }
    return false;
}
} // namespace

ParsedOptions parseSnapshotOptions(const juce::StringArray& args, const juce::File& workingFolder)
{
    render::ArgumentList arguments(args, workingFolder);
    SnapshotOptions options;
    while (!arguments.done())
    {
        const auto option = arguments.nextOption();
        // The order matters: a name taken by the sound options never reaches the view table, and
        // neither can be overridden by the names below.
        if (render::readSoundOption(option, arguments, options) || readViewOption(option, arguments, options))
            continue;
        if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--out")
            arguments.readFile(option, options.outFile);
        else if (option == "--size")
            readSize(option, arguments, options);
        else
            arguments.fail("Unknown option " + option.quoted() + "; run with --help for the list.");
    }
    // Skipped for --help, which therefore works without --out, and after an earlier error, so that
    // a bad option is not followed by a complaint about a missing one.
    if (!arguments.failed() && !options.help)
    {
        if (auto error = render::checkSoundOptions(options); error.isNotEmpty())
            arguments.fail(error);
        else if (options.sounds.size() > 1)
            arguments.fail("Give --sound once: a snapshot shows one sound.");
        else if (options.outFile == juce::File())
            arguments.fail("Give the output file with --out FILE.png.");
        else if (options.presetFile != juce::File())
            arguments.fail(render::checkOutputFiles({options.outFile}, {options.presetFile}));
    }
    return {options, arguments.errorText()};
}

juce::String usageText()
{
    juce::String text = R"(Writes the Halvern Corvel editor as a PNG picture, as a host would show it.

usage: corvel-snapshot --out FILE.png [options]
       (without a display, run it under xvfb-run -a)

picture
  --out FILE.png         written only when the picture was taken
  --size WxH             the editor window's size (default 1320x850); the design scales to it
)";
    // The lines come from the same table the parser searches, so a new entry appears in the help
    // by itself.
    for (const auto& option : viewOptions())
    {
        auto line = juce::String("  ") + option.name;
        if (option.valueName != nullptr)
            line << " " << option.valueName;
        // Pads to the column used by the fixed text above: "  --page 0..5" has 13 characters and
        // gets 12 spaces.
        text << line.paddedRight(' ', 25) << option.help << "\n";
    }
    return text + "\n" + render::soundOptionsUsage();
}

} // namespace rasmet::snapshot
