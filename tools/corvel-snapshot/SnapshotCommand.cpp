/*
 * Takes a picture of the plug-in editor without a host. The options pass through a fixed order:
 * the sample root and the output file are settled first, then the processor gets its sound, the
 * library is waited for, and the editor is built on that processor, sized and brought to the
 * requested view. Queued messages are delivered before the snapshot so that pending updates can
 * reach the picture. The image then goes to the writer opened at the start.
 */
#include "corvel-snapshot/SnapshotCommand.h"

#include "common/FileIdentity.h"
#include "common/SafeFileWrite.h"
#include "core/CorvelProcessor.h"
#include "corvel-render/InstrumentHooks.h"
#include "corvel-snapshot/SnapshotOptions.h"
#include "samples/SampleLibrary.h"
#include "tools/support/MessagePump.h"
#include "ui/CorvelEditor.h"

#include <cstdio>

namespace rasmet::snapshot
{
namespace
{
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr int libraryWaitMs = 120000;
constexpr int settleMs = 50; // lets the attachments' and the view's queued updates run

int fail(const juce::String& message, int code = exitFailure)
{
    std::fprintf(stderr, "corvel-snapshot: %s\n", message.toRawUTF8());
    return code;
}

juce::String writePng(const juce::Image& image, SafeFileWriter& out)
{
    // When the output itself has failed, this text is skipped and the message comes from the
    // commit instead.
    if (!juce::PNGImageFormat().writeImageToStream(image, out) && !out.hasFailed())
        return "Cannot encode the picture as PNG.";
    return out.commit().message();
}

int snapshot(const SnapshotOptions& options)
{
    if (auto error = render::chooseSampleRoot(options); error.isNotEmpty())
        return fail(error);
    // Before anything is built: an output that cannot be written fails at once.
    FileWriteResult failure;
    auto out = SafeFileWriter::open(options.outFile, failure);
    if (out == nullptr)
        return fail(failure.message());
    std::vector<int> sounds;
    if (auto error = render::resolveSounds(options, sounds); error.isNotEmpty())
        return fail(error);

    CorvelProcessor processor;
    // With no sound asked for, -1 is passed in place of an index, since front() must not be called
    // on an empty vector.
    if (auto error = render::applySoundOptions(processor, options, sounds.empty() ? -1 : sounds.front());
        error.isNotEmpty())
        return fail(error);
    auto& library = processor.sampleLibrary();
    render::waitForLibrary(library, libraryWaitMs);
    // A missing sample set is only a warning: the editor can still be drawn, so the run goes on
    // and may still return 0.
    if (library.getSampleSet(processor.sampleSetIndex()) == nullptr)
        std::fprintf(stderr, "corvel-snapshot: the chosen guitar is not loaded: %s\n",
                     render::libraryStatus(library).toRawUTF8());

    CorvelEditor editor(processor);
    editor.setSize(options.width, options.height);
    // Requests run in command-line order, so a later one acts on the view an earlier one left.
    for (const auto& request : options.view)
        request.option->apply(editor, request.value);
    // Runs one view tick by hand, before the pump below delivers whatever that tick queued.
    editor.instrumentView().timerCallback();
    // The condition never holds, so the pump runs for the whole settle time instead of stopping
    // early.
    pumpMessagesUntil([] { return false; }, settleMs);

    const auto image = editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
    if (auto error = writePng(image, *out); error.isNotEmpty())
        return fail(error);
    // A picture streamed to standard output must not get the report appended.
    std::fprintf(isSameFile(options.outFile, juce::File("/dev/stdout")) ? stderr : stdout, "%s: %d x %d\n",
                 options.outFile.getFullPathName().toRawUTF8(), image.getWidth(), image.getHeight());
    return 0;
}
} // namespace

int runSnapshotCommand(const juce::StringArray& arguments)
{
    const auto parsed = parseSnapshotOptions(arguments, juce::File::getCurrentWorkingDirectory());
    if (parsed.error.isNotEmpty())
        return fail(parsed.error, exitUsage);
    if (parsed.options.help)
    {
        std::fputs(usageText().toRawUTF8(), stdout);
        return 0;
    }
    return snapshot(parsed.options);
}

} // namespace rasmet::snapshot
