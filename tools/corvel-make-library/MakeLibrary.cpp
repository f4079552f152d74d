// corvel-make-library: writes a complete demo samples root of plucked-string recordings.
#include "DemoLibrary.h"

#include <iostream>

namespace
{

void usage()
{
    std::cout
        << "Usage: corvel-make-library --output FOLDER [--models a,b,...] [--length SECONDS] [--seed N]\n"
           "                           [--jobs N]\n"
           "Models: shinyguitar, emilyguitar, nyanshell-strat, tstyle-gpl, sg-lead (default: all).\n"
           "Length: seconds of each sustained note (default 3). The same seed writes the same bytes.\n";
}

} // namespace

int main(int argc, char** argv)
{
    rasmet::demo::DemoLibraryOptions options;
    juce::String output;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        const bool hasValue = i + 1 < argc;
        if ((arg == "--output" || arg == "-o") && hasValue)
            output = argv[++i];
        else if (arg == "--models" && hasValue)
            options.models.addTokens(argv[++i], ",", "");
        else if (arg == "--length" && hasValue)
            options.noteSeconds = juce::String(argv[++i]).getDoubleValue();
        else if (arg == "--seed" && hasValue)
            options.seed = std::uint64_t(juce::String(argv[++i]).getLargeIntValue());
        else if (arg == "--jobs" && hasValue)
            options.jobs = juce::String(argv[++i]).getIntValue();
        else
        {
            usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    if (output.isEmpty())
    {
        usage();
        return 2;
    }
    options.models.trim();
    options.models.removeEmptyStrings();
    options.root = juce::File::getCurrentWorkingDirectory().getChildFile(output);
    options.progress = [](const juce::String& text) { std::cout << "\r" << text << std::flush; };

    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto error = rasmet::demo::writeDemoLibrary(options);
    if (error.isNotEmpty())
    {
        std::cerr << "\n" << error << "\n";
        return 1;
    }
    std::cout << "\nWrote " << options.root.getFullPathName() << " in "
              << juce::String((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0, 1) << " s\n";
    return 0;
}
