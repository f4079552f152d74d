// corvel-make-library: writes a complete samples root, synthesised or imported from an SFZ
// instrument or a SoundFont program.
#include "DemoLibrary.h"
#include "LibraryArguments.h"
#include "common/FileIdentity.h"
#include "common/SafeFileWrite.h"
#include "import/Importer.h"
#include "import/SoundFontSource.h"

#include <atomic>
#include <csignal>
#include <iostream>

namespace
{

// The handler sets this flag, and both the writer's stop check and the exit codes below read it.
// It is atomic because a signal can arrive while another thread is reading it.
std::atomic<bool> interrupted{false};

// An interrupt lets the writer stop between files and leave the old root as it was.
extern "C" void onSignal(int)
{
    // One atomic store is all the handler may do. Printing or allocating here could deadlock on a
    // lock that the interrupted code already holds.
    interrupted = true;
}

void catchInterrupts()
{
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
#ifdef SIGHUP
    std::signal(SIGHUP, onSignal);
#endif
}

void progress(const juce::String& text)
{
    // The carriage return rewrites the same console line and no newline follows, so messages
    // printed after the work begin with a newline of their own.
    std::cout << "\r" << text << std::flush;
}

// What a generated and an imported root are both written with.
template <typename Options>
Options rootOptions(const rasmet::demo::LibraryArguments& arguments)
{
    // Generation and import have separate option types, and this template fills the fields they
    // share. Both types must therefore keep these member names, or one of the two calls stops
    // compiling.
    Options options;
    options.root = arguments.output;
    options.models = arguments.models;
    options.noteSeconds = arguments.noteSeconds;
    options.seed = arguments.seed;
    options.jobs = arguments.jobs;
    options.progress = progress;
    // The writer polls this callback instead of being stopped from outside, so an interrupt takes
    // effect only when it next asks.
    options.shouldStop = [] { return interrupted.load(); };
    return options;
}

int generate(const rasmet::demo::LibraryArguments& arguments)
{
    const auto options = rootOptions<rasmet::demo::DemoLibraryOptions>(arguments);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    if (const auto error = rasmet::demo::writeDemoLibrary(options); error.isNotEmpty())
    {
        std::cerr << "\n" << error << "\n";
        // 130 is the shell's code for a program ended by SIGINT (128 + 2), and it is used here for
        // whichever signal was caught. An interrupt that comes too late to make the writer fail
        // still ends with 0.
        return interrupted ? 130 : 1;
    }
    std::cout << "\nWrote " << options.root.getFullPathName() << " in "
              << juce::String((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0, 1) << " s\n";
    return 0;
}

int import(const rasmet::demo::LibraryArguments& arguments)
{
    auto options = rootOptions<rasmet::import::ImportOptions>(arguments);
    options.source = arguments.source;
    options.program = arguments.program;
    // Checked before the import starts, because the report is written last and would replace the
    // source after all the work was done. The comparison is by file identity, so another path to
    // the source is caught too.
    if (arguments.report != juce::File() && rasmet::isSameFile(arguments.report, arguments.source))
    {
        std::cerr << "The report " << arguments.report.getFullPathName() << " would overwrite the source.\n";
        return 2;
    }
    const auto result = rasmet::import::importLibrary(options);
    if (result.error.isNotEmpty())
    {
        std::cerr << "\n" << result.error << "\n";
        return interrupted ? 130 : 1;
    }
    std::cout << "\n" << result.report.toText() << "\n";
    // By now the import has succeeded. A report that cannot be written changes the exit code to 1
    // but does not undo the import.
    if (arguments.report != juce::File())
    {
        const auto json = juce::JSON::toString(result.report.toJson(), false) + "\n";
        if (const auto written = rasmet::writeFileSafely(arguments.report, json); !written.ok())
        {
            std::cerr << written.message() << "\n";
            return 1;
        }
    }
    return 0;
}

int listPrograms(const rasmet::demo::LibraryArguments& arguments)
{
    juce::StringArray lines;
    if (const auto error = rasmet::import::listPrograms(arguments.source, lines); error.isNotEmpty())
    {
        std::cerr << error << "\n";
        return 1;
    }
    for (const auto& line : lines)
        std::cout << line << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Arguments are taken from index 1, past the program's name, and read as UTF-8 so that paths
    // with accented letters survive.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));
    rasmet::demo::LibraryArguments parsed;
    if (const auto error =
            rasmet::demo::parseLibraryArguments(arguments, juce::File::getCurrentWorkingDirectory(), parsed);
        error.isNotEmpty())
    {
        std::cerr << error << "\n\n" << rasmet::demo::libraryUsage();
        return 2;
    }
    // Installed only after parsing, so a usage error ends the program with the default signal
    // behaviour still in place.
    catchInterrupts();
    switch (parsed.task)
    {
    case rasmet::demo::LibraryArguments::Task::help:
        std::cout << rasmet::demo::libraryUsage();
        return 0;
    case rasmet::demo::LibraryArguments::Task::listPrograms:
        return listPrograms(parsed);
    case rasmet::demo::LibraryArguments::Task::import:
        return import(parsed);
    case rasmet::demo::LibraryArguments::Task::generate:
        break;
    }
    return generate(parsed);
}
