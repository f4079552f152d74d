/*
 * Builds the text report on a processor's sample library and timing. It asks the library for its
 * folder, its status and a summary of each slot, then the processor for latency and tail, and
 * joins the lines into one string that ends in a newline.
 */
#include "corvel-render/InfoReport.h"

#include "core/CorvelProcessor.h"
#include "corvel-render/InstrumentHooks.h"
#include "samples/SampleLibrary.h"

namespace rasmet::render
{
namespace
{
// Indexed by slot number, so the order must match the library's slots. A slot added without a name
// here would leave a null pointer in the array.
const char* const slotNames[SampleLibrary::slotCount] = {"Archtop",
                                                         "Humbucker",
                                                         "S-style",
                                                         "T-style bridge",
                                                         "T-style neck",
                                                         "T-style bridge, recorded mute",
                                                         "T-style neck, recorded mute",
                                                         "SG Lead"};

juce::String slotLine(int slot, const SlotSummary& summary)
{
    // The longest name has 29 characters, so padding to 31 keeps the states in one column with at
    // least two spaces before them.
    auto line = "  slot " + juce::String(slot) + "  " + juce::String(slotNames[slot]).paddedRight(' ', 31);
    if (!summary.loaded)
        return line + "not loaded";
    return line + "loaded, " + juce::String(summary.recordings) + " recordings, " +
           juce::String(summary.bytes) + " bytes";
}
} // namespace

juce::String infoReport(CorvelProcessor& processor)
{
    auto& library = processor.sampleLibrary();
    const auto root = librarySamplesFolder(library);
    juce::StringArray lines;
    // A default-constructed File stands for no folder, and its path would print as an empty text.
    lines.add("Sample root:  " +
              (root == juce::File() ? juce::String("(none found)") : root.getFullPathName()));
    lines.add("Library:      " + libraryStatus(library));
    lines.add("Guitars:");
    for (int slot = 0; slot < SampleLibrary::slotCount; ++slot)
        lines.add(slotLine(slot, librarySlot(library, slot)));
    lines.add("Latency:      " + juce::String(processor.getLatencySamples()) + " samples");
    lines.add("Tail:         " + juce::String(processor.getTailLengthSeconds(), 2) + " s");
    return lines.joinIntoString("\n") + "\n";
}

} // namespace rasmet::render
