/*
 * Checks the requested models and note length, then lays out the demo library and writes it with
 * generated sounds, returning an error text or the writer's own result.
 */
#include "DemoLibrary.h"

#include "LibraryWriter.h"

namespace rasmet::demo
{

juce::String writeDemoLibrary(const DemoLibraryOptions& options)
{
    if (auto error = unknownModel(options.models); error.isNotEmpty())
        return error;
    // Negating the range test also refuses NaN, for which every comparison is false.
    if (!(options.noteSeconds >= shortestNoteSeconds && options.noteSeconds <= longestNoteSeconds))
        return "The note length must be between 0.001 and 60 seconds.";
    const auto layout = makeLayout(options.models, options.noteSeconds, options.seed, LayoutPitches::detuned);
    return writeLayout(layout, generatedSounds(),
                       {options.root, options.jobs, options.progress, options.shouldStop, {}});
}

} // namespace rasmet::demo
