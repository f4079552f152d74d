#pragma once

#include "ImportReport.h"

#include <functional>

namespace rasmet::import
{

// Builds a samples root from an SFZ instrument or a SoundFont program: the chosen models from the
// source, the others from the generator, written beside the root and swapped in at the end.
struct ImportOptions
{
    juce::File source;    // .sfz, .sf2 or .sf3
    juce::String program; // SoundFonts: "BANK:PROGRAM", empty = the first guitar program
    juce::File root;
    juce::StringArray models; // filled from the source; empty = all five
    double noteSeconds = 3.0;
    std::uint64_t seed = 1;
    int jobs = 0;
    std::function<void(const juce::String&)> progress;
    std::function<bool()> shouldStop;
};

struct ImportResult
{
    juce::String error; // empty on success; the root is then as it was
    ImportReport report;
};

ImportResult importLibrary(const ImportOptions& options);

// The source as an import reads it, chosen by the file's extension; null with a message.
std::unique_ptr<ImportSource> openSource(const juce::File& file, const juce::String& program,
                                         juce::String& error);

} // namespace rasmet::import
