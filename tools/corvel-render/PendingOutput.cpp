/*
 * Holds one output file back until it is complete. The calls go open, write, commit: open proves
 * that the folder takes a file, write replaces the partial file's whole content and notes its
 * size, and commit compares that size before the rename. An object destroyed without a successful
 * commit deletes its partial file.
 */
#include "corvel-render/PendingOutput.h"

#include "corvel-render/ConsolePlatform.h"
#include "corvel-render/PartialFile.h"

namespace rasmet::render
{

PendingOutput::PendingOutput(const juce::File& targetFile, const juce::File& partialFile)
    : target(targetFile), partial(partialFile)
{
}

PendingOutput::~PendingOutput()
{
    if (!committed)
        partial.deleteFile();
}

juce::String PendingOutput::failure() const
{
    return "Cannot write the output file " + target.getFullPathName() + ".";
}

std::unique_ptr<PendingOutput> PendingOutput::open(const juce::File& target, juce::String& error)
{
    if (target.isDirectory())
    {
        error = "The output path " + target.getFullPathName() + " is a folder.";
        return nullptr;
    }
    if (!target.getParentDirectory().isDirectory())
    {
        error = "The output folder " + target.getParentDirectory().getFullPathName() + " does not exist.";
        return nullptr;
    }
    // This keeps files of running processes, this one included, so the run's own partial file is
    // deleted separately below.
    removePartialLeftovers(target);
    std::unique_ptr<PendingOutput> output(new PendingOutput(target, partialFileFor(target)));
    output->partial.deleteFile();
    // The temporary stream creates an empty file and closes at once, which shows before the render
    // whether writing is possible.
    if (!juce::FileOutputStream(output->partial).openedOk())
    {
        error = output->failure();
        return nullptr;
    }
    return output;
}

juce::String PendingOutput::write(const void* data, size_t size)
{
    partial.deleteFile(); // the framework's stream appends
    {
        // The inner scope closes the stream before the file's size is read.
        juce::FileOutputStream stream(partial);
        if (!stream.openedOk() || !stream.write(data, size))
            return failure();
        stream.flush();
        if (stream.getStatus().failed())
            return failure();
    }
    written = static_cast<juce::int64>(size);
    // A full disk can cut the file short without the stream noticing.
    return partial.getSize() == written ? juce::String() : failure();
}

juce::String PendingOutput::write(const juce::String& text)
{
    const auto utf8 = text.toStdString();
    return write(utf8.data(), utf8.size());
}

juce::String PendingOutput::commit()
{
    // A size of -1 means write never got through. The data is synced before the rename, so that
    // the target's name does not come to point at content still missing from the disk.
    if (written < 0 || partial.getSize() != written || !syncFileToDisk(partial) ||
        !replaceFileAtomically(partial, target))
        return failure();
    committed = true;
    return {};
}

} // namespace rasmet::render
