/*
 * Turns the command line into a LibraryArguments value, or into a message saying what is wrong
 * with it. Options are read left to right as name and value pairs, with numbers passing through
 * two strict readers that check syntax before range. Checks that depend on several options
 * together run after the loop, because options may come in any order. A help request ends the
 * parsing at once and skips those checks.
 */
#include "LibraryArguments.h"

#include "LibraryLayout.h"

namespace rasmet::demo
{
namespace
{

// Accepts digits with at most one dot, so signs, exponents and units fail. A text without a dot
// passes because both searches then return -1. `out` is already overwritten when the range check
// fails, so callers use it only on true.
bool readNumber(const juce::String& text, double low, double high, double& out)
{
    const auto t = text.trim();
    if (t.isEmpty() || !t.containsOnly("0123456789.") || t.indexOfChar('.') != t.lastIndexOfChar('.'))
        return false;
    out = t.getDoubleValue();
    return out >= low && out <= high;
}

bool readWhole(const juce::String& text, juce::int64 low, juce::int64 high, juce::int64& out)
{
    const auto t = text.trim();
    // At most 18 digits keeps the value below the 64-bit limit, which has 19, so the conversion
    // cannot overflow before the range is checked.
    if (t.isEmpty() || t.length() > 18 || !t.containsOnly("0123456789"))
        return false;
    out = t.getLargeIntValue();
    return out >= low && out <= high;
}

} // namespace

juce::String libraryUsage()
{
    return "Usage: corvel-make-library --output ROOT [--models a,b,...] [--length SECONDS] [--seed N] "
           "[--jobs N]\n"
           "       corvel-make-library --import SOURCE --output ROOT [--program BANK:PROGRAM]\n"
           "                           [--models a,b,...] [--length SECONDS] [--jobs N] [--report "
           "FILE.json]\n"
           "       corvel-make-library --list-programs SOURCE.sf2\n"
           "Writes a samples root with every guitar model. Without --import the recordings are synthesised\n"
           "plucked strings; with --import SOURCE (an .sfz instrument, or an .sf2/.sf3 SoundFont program,\n"
           "by default its first guitar) the models named by --models are made from the source's\n"
           "recordings and the others synthesised. The root is replaced only once it is complete.\n"
           "Models: " +
           demoModelNames.joinIntoString(", ") +
           " (default: all).\n"
           "Length: seconds of each recording (default 3). --list-programs prints BANK:PROGRAM NAME lines.\n";
}

juce::String parseLibraryArguments(const juce::StringArray& arguments, const juce::File& workingFolder,
                                   LibraryArguments& out)
{
    // Starts from the defaults, so nothing from an earlier parse survives in `out`.
    out = {};
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        if (arg == "--help" || arg == "-h")
        {
            out.task = LibraryArguments::Task::help;
            return {};
        }
        // Every option except help needs a value, so a last argument standing alone is rejected
        // here, whether or not its name is known.
        if (i + 1 >= arguments.size())
            return "Unknown option or missing value: " + arg;
        const auto value = arguments[++i];
        juce::int64 whole = 0;
        if (arg == "--output" || arg == "-o")
            out.output = workingFolder.getChildFile(value);
        else if (arg == "--import")
        {
            out.task = LibraryArguments::Task::import;
            out.source = workingFolder.getChildFile(value);
        }
        else if (arg == "--list-programs")
        {
            out.task = LibraryArguments::Task::listPrograms;
            out.source = workingFolder.getChildFile(value);
        }
        else if (arg == "--program")
            out.program = value;
        else if (arg == "--report")
            out.report = workingFolder.getChildFile(value);
        else if (arg == "--models")
        {
            // Tokens are appended, so a repeated --models adds to the list. "a, b,," becomes "a"
            // and "b" after trimming and dropping empties.
            out.models.addTokens(value, ",", "");
            out.models.trim();
            out.models.removeEmptyStrings();
        }
        else if (arg == "--length")
        {
            if (!readNumber(value, 0.001, 60.0, out.noteSeconds))
                return "--length takes seconds between 0.001 and 60 (got \"" + value + "\")";
        }
        else if (arg == "--seed")
        {
            if (!readWhole(value, 0, std::numeric_limits<juce::int64>::max(), whole))
                return "--seed takes a whole number (got \"" + value + "\")";
            out.seed = std::uint64_t(whole);
        }
        else if (arg == "--jobs")
        {
            if (!readWhole(value, 1, 256, whole))
                return "--jobs takes a number of threads, 1 to 256 (got \"" + value + "\")";
            out.jobs = int(whole);
        }
        else
            return "Unknown option: " + arg;
    }
    if (auto problem = unknownModel(out.models); problem.isNotEmpty())
        return problem;
    // Listing programs writes no root, so it returns before the output folder is required.
    if (out.task == LibraryArguments::Task::listPrograms)
        return {};
    if (out.output == juce::File())
        return "--output ROOT is required";
    if (out.task == LibraryArguments::Task::generate &&
        (out.program.isNotEmpty() || out.report != juce::File()))
        return "--program and --report go with --import";
    return {};
}

} // namespace rasmet::demo
