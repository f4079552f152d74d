#include "corvel-render/PendingOutput.h"

namespace rasmet::render
{

PendingOutput::PendingOutput(const juce::File& file)
    : target(file), temporary(file, juce::TemporaryFile::useHiddenFile)
{
}

std::unique_ptr<PendingOutput> PendingOutput::open(const juce::File& target, juce::String& error)
{
    const auto name = target.getFullPathName();
    if (target.isDirectory())
    {
        error = "The output path " + name + " is a folder.";
        return nullptr;
    }
    if (!target.getParentDirectory().isDirectory())
    {
        error = "The output folder " + target.getParentDirectory().getFullPathName() + " does not exist.";
        return nullptr;
    }
    std::unique_ptr<PendingOutput> output(new PendingOutput(target));
    // Creating the temporary file now proves the folder writable before anything is rendered.
    if (!output->temporary.getFile().create().wasOk())
    {
        error = "Cannot write the output file " + name + ".";
        return nullptr;
    }
    return output;
}

juce::String PendingOutput::write(const void* data, size_t size)
{
    const auto failure = "Cannot write the output file " + target.getFullPathName() + ".";
    juce::FileOutputStream stream(temporary.getFile());
    if (!stream.openedOk() || !stream.setPosition(0) || !stream.truncate().wasOk())
        return failure;
    if (!stream.write(data, size))
        return failure;
    stream.flush();
    return stream.getStatus().wasOk() ? juce::String() : failure;
}

juce::String PendingOutput::write(const juce::String& text)
{
    const auto utf8 = text.toStdString();
    return write(utf8.data(), utf8.size());
}

juce::String PendingOutput::commit()
{
    if (!temporary.overwriteTargetFileWithTemporary())
        return "Cannot write the output file " + target.getFullPathName() + ".";
    return {};
}

} // namespace rasmet::render
