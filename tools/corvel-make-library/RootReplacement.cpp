/*
 * Builds a samples root in a hidden staging folder and moves it into place with renames, so that a
 * reader finds either old or new model folders. A caller runs begin, writes below the staging
 * folder, then runs commit; the destructor deletes whatever the staging folder holds at the end.
 * That covers an unfinished root after a failure and the swapped-out models after a success. The
 * platform helpers at the top do the flushing and renaming, and commit undoes its earlier renames
 * when a later one fails.
 */
#include "RootReplacement.h"

#include "common/FileIdentity.h"
#include "common/FileSystemCalls.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rasmet::demo
{
namespace
{

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
// Opens the folder only to get a descriptor to flush through. With wholeFileSystem on Linux,
// syncfs writes out everything on that file system, including the files deep below the folder,
// which fsync on the folder would not cover.
bool syncFolder(const juce::File& folder, bool wholeFileSystem)
{
    const int fd = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
#if JUCE_LINUX
    const bool ok = (wholeFileSystem ? ::syncfs(fd) : ::fsync(fd)) == 0;
#else
    juce::ignoreUnused(wholeFileSystem);
    const bool ok = ::fsync(fd) == 0;
#endif
    ::close(fd);
    return ok;
}

// Swaps two existing paths in one step where the file system can; otherwise moves the old one
// aside first (the window between the two renames is the only moment without the folder).
bool exchange(const juce::File& fresh, const juce::File& old, const juce::File& aside)
{
#if JUCE_LINUX && defined(RENAME_EXCHANGE)
    // After the exchange the old folder sits at the path of the fresh one, so it still has to be
    // renamed to the aside path.
    if (::renameat2(AT_FDCWD, fresh.getFullPathName().toRawUTF8(), AT_FDCWD,
                    old.getFullPathName().toRawUTF8(), RENAME_EXCHANGE) == 0)
        return fresh.getFullPathName() != aside.getFullPathName()
                   ? ::rename(fresh.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) == 0
                   : true;
    // These three codes mean that the kernel or file system does not offer the exchange, so the
    // two-step way below is tried. Any other code is a real failure that the second way would meet
    // as well.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    if (::rename(old.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) != 0)
        return false;
    // If the fresh folder cannot take the place, the old one is renamed back, so a failure here
    // does not leave the path empty.
    if (::rename(fresh.getFullPathName().toRawUTF8(), old.getFullPathName().toRawUTF8()) == 0)
        return true;
    ::rename(aside.getFullPathName().toRawUTF8(), old.getFullPathName().toRawUTF8());
    return false;
}

bool move(const juce::File& from, const juce::File& to)
{
    // A plain rename works only within one file system, which is why the staging folder is made
    // inside the root or right beside it.
    return ::rename(from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}
#else
bool syncFolder(const juce::File&, bool)
{
    return true;
}

bool exchange(const juce::File& fresh, const juce::File& old, const juce::File& aside)
{
    if (!old.moveFileTo(aside))
        return false;
    if (fresh.moveFileTo(old))
        return true;
    aside.moveFileTo(old);
    return false;
}

bool move(const juce::File& from, const juce::File& to)
{
    return from.moveFileTo(to);
}
#endif

// Removes the folders named `prefix` + process id + "-..." whose process no longer runs.
void removeAbandoned(const juce::File& folder, const juce::String& prefix)
{
    if (!folder.isDirectory())
        return;
    for (const auto& name : filesystem::namesStartingWith(folder, prefix))
    {
        // For the prefix ".corvel-new-", the name ".corvel-new-1234-ab12" gives "1234". A name
        // without a plain number there is left alone, and so is a folder whose process is still
        // running, such as another run of this tool.
        const auto pid = name.substring(prefix.length()).upToFirstOccurrenceOf("-", false, false);
        if (pid.isNotEmpty() && pid.containsOnly("0123456789") && pid.length() <= 10 &&
            !filesystem::processIsRunning(pid.getIntValue()))
            folder.getChildFile(name).deleteRecursively();
    }
}

} // namespace

RootReplacement::RootReplacement(const juce::File& target) : root(target) {}

RootReplacement::~RootReplacement()
{
    // After a commit into an existing root this still finds the staging folder, now holding the
    // replaced models under their ".old" names, and deletes them.
    if (staging != juce::File() && staging.exists())
        staging.deleteRecursively();
}

juce::String RootReplacement::begin()
{
    if (root.existsAsFile())
        return root.getFullPathName() + " is a file, not a folder.";
    const auto parent = root.getParentDirectory();
    if (!parent.createDirectory())
        return "Cannot create " + parent.getFullPathName();
    // New roots that ended processes left half written (a power cut, a kill) go first.
    const auto inside = juce::String(".corvel-new-"), beside = "." + root.getFileName() + ".new-";
    // Both places are searched, because an earlier run may have started before the root existed
    // and staged beside it.
    removeAbandoned(root, inside);
    removeAbandoned(parent, beside);
    // Inside an existing root the new model folders are on its file system, which a root that is
    // a mount point of its own needs; a new root is made beside where it will be.
    const auto home = root.isDirectory() ? root : parent;
    const auto prefix = root.isDirectory() ? inside : beside;
    // The process id lets a later run recognise the folder as abandoned, and the random part
    // separates several stagings of one process. Only a name already taken is tried again; a
    // folder that cannot be created ends the search at once.
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const auto candidate =
            home.getChildFile(prefix + juce::String(filesystem::currentProcessId()) + "-" +
                              juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));
        if (candidate.exists())
            continue;
        if (!candidate.createDirectory())
            return "Cannot create a folder in " + home.getFullPathName();
        staging = candidate;
        return {};
    }
    return "Cannot create a folder in " + home.getFullPathName();
}

juce::String RootReplacement::commit(const juce::StringArray& modelFolders)
{
    // Data must reach the disk before any rename. Otherwise a power cut could leave the new names
    // pointing at files whose contents were never written.
    if (!syncFolder(staging, true))
        return "Cannot flush the new recordings to the disk below " + staging.getFullPathName();
    const auto parent = root.getParentDirectory();
    // With no root to preserve, the whole staging folder becomes the root in one rename and the
    // list of model folders is not needed.
    if (!root.exists())
    {
        if (!move(staging, root))
            return "Cannot move the new samples root to " + root.getFullPathName();
        committed = true;
        // The path has moved away, so it is forgotten; folder() returns an empty file from here
        // on.
        staging = juce::File();
        syncFolder(parent, false);
        return {};
    }

    // Kept apart because they are undone differently: a swapped folder has an old one to bring
    // back, an added one only has to leave the root.
    juce::StringArray swapped, added;
    auto undo = [&]
    {
        // The same exchange run backwards: the ".old" folder returns to the root and the new one
        // goes back to its first name in staging, where the destructor removes it.
        for (const auto& name : swapped)
            exchange(staging.getChildFile(name + ".old"), root.getChildFile(name),
                     staging.getChildFile(name));
        for (const auto& name : added)
            move(root.getChildFile(name), staging.getChildFile(name));
    };
    for (const auto& name : modelFolders)
    {
        const auto fresh = staging.getChildFile(name);
        const auto old = root.getChildFile(name);
        // A link whose target is gone does not count as existing, yet it occupies the name and
        // must be swapped out like a folder.
        const bool existed = old.exists() || old.isSymbolicLink();
        const bool ok =
            existed ? exchange(fresh, old, staging.getChildFile(name + ".old")) : move(fresh, old);
        if (!ok)
        {
            undo();
            return "Cannot move the new " + name + " folder into " + root.getFullPathName();
        }
        (existed ? swapped : added).add(name);
    }
    committed = true;
    syncFolder(root, false);
    return {};
}

bool RootReplacement::wouldReplace(const juce::File& target, const juce::StringArray& modelFolders,
                                   const juce::File& file)
{
    // Compared as files, not as spellings: a link or another path to the same folder counts.
    for (auto folder = file; folder.getParentDirectory() != folder; folder = folder.getParentDirectory())
        for (const auto& name : modelFolders)
            if (isSameFile(folder, target.getChildFile(name)))
                return true;
    // The walk went from the file itself up to the top of the file system without meeting a model
    // folder. For a file at root/Model/a.wav it would have stopped at the second step.
    return false;
}

} // namespace rasmet::demo
