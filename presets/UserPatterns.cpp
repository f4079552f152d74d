#include "presets/UserPatterns.h"

#include "common/RegularFileRead.h"
#include "common/SafeFileWrite.h"
#include "presets/PresetFolderLock.h"
#include "presets/PresetName.h"
#include "rhythm/PatternFile.h"
#include "rhythm/PatternText.h"

#include <algorithm>

namespace rasmet
{

UserPatterns::UserPatterns(juce::String product, juce::File folder)
    : productName(std::move(product)), patternFolder(std::move(folder))
{
}

juce::Result UserPatterns::load(const juce::File& file, PatternRecord& pattern)
{
    juce::MemoryBlock bytes;
    switch (readRegularFile(file, maximumPatternFileBytes, bytes))
    {
    case FileReadOutcome::read:
        break;
    case FileReadOutcome::tooLarge:
        return juce::Result::fail("The pattern file is larger than 8 KiB.");
    case FileReadOutcome::missing:
        return juce::Result::fail("The pattern file does not exist.");
    case FileReadOutcome::unreadable:
    case FileReadOutcome::incomplete:
    case FileReadOutcome::stopped:
        return juce::Result::fail("The pattern file cannot be read.");
    }
    const auto read = readPatternFile(bytes.getData(), bytes.getSize());
    if (!read.ok())
        return juce::Result::fail(read.error);
    pattern = read.pattern;
    return juce::Result::ok();
}

std::vector<UserPatterns::Entry> UserPatterns::list(int* unreadable) const
{
    std::vector<Entry> entries;
    int refused = 0;
    if (patternFolder.isDirectory())
    {
        auto files = patternFolder.findChildFiles(juce::File::findFiles, false,
                                                  juce::String("*") + patternFileExtension);
        files.sort();
        for (int i = 0; i < files.size() && i < mostFilesListed; ++i)
        {
            Entry entry;
            entry.file = files[i];
            if (load(entry.file, entry.pattern).wasOk())
                entries.push_back(entry);
            else
                ++refused;
        }
        refused += std::max(0, files.size() - mostFilesListed);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b)
                     { return a.pattern.name.compareNatural(b.pattern.name) < 0; });
    if (unreadable != nullptr)
        *unreadable = refused;
    return entries;
}

juce::File UserPatterns::fileFor(const juce::String& name) const
{
    // An existing pattern keeps the letter case of its file name.
    auto target = patternFolder.getChildFile(name + patternFileExtension);
    if (!target.exists() && patternFolder.isDirectory())
        for (const auto& existing : patternFolder.findChildFiles(juce::File::findFilesAndDirectories, false))
            if (existing.getFileName().equalsIgnoreCase(target.getFileName()))
                return existing;
    return target;
}

bool UserPatterns::exists(const juce::String& name) const
{
    return isValidPresetName(name) && fileFor(name).exists();
}

juce::Result UserPatterns::save(const PatternRecord& pattern, bool overwrite) const
{
    if (!isValidPresetName(pattern.name))
        return juce::Result::fail(juce::String::fromUTF8("Use 1\xe2\x80\x93"
                                                         "48 characters without path characters or reserved "
                                                         "names."));
    if (const auto read = readPatternText(pattern.steps); !read.ok())
        return juce::Result::fail(read.error);
    const auto text = writePatternFile(pattern);
    if (!readPatternFile(text.toRawUTF8(), text.getNumBytesAsUTF8()).ok())
        return juce::Result::fail("The pattern's style or feel cannot be saved.");

    PresetFolderLock folderLock(productName, patternFolder);
    if (!folderLock.enter())
        return juce::Result::fail("Another instance is saving patterns. Try again.");
    if (!patternFolder.isDirectory() && patternFolder.createDirectory().failed())
        return juce::Result::fail("The pattern folder could not be created.");

    const auto target = fileFor(pattern.name);
    if (target.exists() && !overwrite)
        return juce::Result::fail("A pattern with this name already exists.");

    const auto written = writeFileSafely(target, text);
    if (!written.ok())
        return juce::Result::fail(written.message());
    return juce::Result::ok();
}

} // namespace rasmet
