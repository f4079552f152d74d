/*
 * Writes a planned layout to disk with several threads and puts it into the root only when all of
 * it has succeeded. Folders and maps are written first on the calling thread, then workers claim
 * recordings from a shared counter, have their makers produce the sound and write the files. The
 * calling thread meanwhile reports progress and watches for an error or a stop. It joins the
 * workers before it reads the outcome and commits.
 */
#include "LibraryWriter.h"

#include "RootReplacement.h"

#include "common/SafeFileWrite.h"
#include "tools/support/WavWriter.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace rasmet::demo
{
namespace
{

// Holds no state and cannot fail, because the recipe, rate and seed in the layout file determine
// the sound.
class GeneratedSounds final : public SoundMaker
{
public:
    bool make(const LayoutFile& file, RenderedSound& sound, juce::String&) override
    {
        sound = renderSound(file.sound, double(file.sampleRate), file.seed);
        return true;
    }
};

// Thousands of files in a folder nobody sees yet: each is checked, none synced on its own; the
// whole folder is flushed once before it is moved into the root.
FileWriteResult writeRecording(const juce::File& file, const std::vector<float>& interleaved, int channels,
                               int rate, int bits)
{
    // The vector holds interleaved samples, so a stereo recording of 200 values has 100 frames.
    // `channels` must not be 0.
    const auto frames = int(interleaved.size()) / channels;
    const auto bytes = encodeWav(interleaved.data(), frames, channels, rate, bits);
    return writeFileSafely(file, bytes.getData(), bytes.getSize(), Durability::unsynced);
}

// The promise about the old root holds because this is used only for writes that come before the
// commit.
juce::String cannotWrite(const juce::File& root, const FileWriteResult& result)
{
    return "Cannot write the new samples root " + root.getFullPathName() + ": " + result.reason +
           ". The old root is unchanged.";
}

} // namespace

SoundMakerFactory generatedSounds()
{
    return [] { return std::make_unique<GeneratedSounds>(); };
}

juce::String writeLayout(const LibraryLayout& layout, const SoundMakerFactory& makers,
                         const LayoutWriteOptions& options)
{
    RootReplacement replacement(options.root);
    if (auto error = replacement.begin(); error.isNotEmpty())
        return error;
    const auto folder = replacement.folder();

    // A set, so each folder is created once although many recordings share it.
    std::set<juce::String> folders;
    for (const auto& file : layout.files)
    {
        folders.insert(file.path.upToLastOccurrenceOf("/", false, false));
        if (file.micPath.isNotEmpty())
            folders.insert(file.micPath.upToLastOccurrenceOf("/", false, false));
    }
    // All folders must exist before the maps and workers write. Creating "tstyle-gpl/bridge/notes"
    // also creates its parent, where that pickup's map goes.
    for (const auto& name : folders)
        if (!folder.getChildFile(name).createDirectory())
            return "Cannot create " + folder.getChildFile(name).getFullPathName();
    for (const auto& [path, text] : layout.maps)
        if (const auto written = writeFileSafely(folder.getChildFile(path), text, Durability::unsynced);
            !written.ok())
            return cannotWrite(options.root, written);

    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    juce::String firstError;
    // Keeps the first message only. It is stored before the flag is raised, and later failures on
    // other threads do not replace it.
    auto fail = [&](const juce::String& message)
    {
        const std::lock_guard<std::mutex> hold(errorLock);
        if (firstError.isEmpty())
            firstError = message;
        failed = true;
    };
    // Called by the workers and the waiting thread alike, so `shouldStop` must allow calls from
    // several threads at once.
    auto stopped = [&] { return failed || (options.shouldStop && options.shouldStop()); };
    auto worker = [&]
    {
        auto maker = makers();
        // The atomic increment gives each position to one thread. A stop is noticed between
        // recordings, so one already begun is finished first.
        for (auto i = next++; i < layout.files.size() && !stopped(); i = next++)
        {
            // A non-empty order must have an entry for every file, each a valid index and none
            // repeated, or files would be left out or written twice.
            const auto& file = layout.files[options.order.empty() ? i : size_t(options.order[i])];
            RenderedSound sound;
            juce::String error;
            if (!maker->make(file, sound, error))
            {
                fail(error);
                break;
            }
            auto written = writeRecording(folder.getChildFile(file.path), sound.main, sound.channels,
                                          file.sampleRate, file.bits);
            if (written.ok() && file.micPath.isNotEmpty())
                written = writeRecording(folder.getChildFile(file.micPath), sound.microphone, 1,
                                         file.sampleRate, file.bits);
            if (!written.ok())
            {
                fail(cannotWrite(options.root, written));
                break;
            }
            // Counted only after the recording and its microphone twin are both written, as the
            // waiting loop takes a full count as completion.
            ++done;
        }
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < writerThreads(options.jobs); ++t)
        threads.emplace_back(worker);
    std::size_t reported = 0;
    // Wakes about ten times a second and reports only when the count has changed. `progress` runs
    // on the calling thread, so it needs no locking against the workers.
    while (done < layout.files.size() && !stopped())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto now = done.load();
        if (options.progress && now != reported)
            options.progress(juce::String(int(now)) + " / " + juce::String(int(layout.files.size())) +
                             " recordings");
        reported = now;
    }
    // The workers use this function's locals by reference, so they must end before any return.
    // After the join, `firstError` can be read without its lock.
    for (auto& t : threads)
        t.join();
    if (failed)
        return firstError;
    // Asked once more because a stop can arrive after the last recording is done. Failures are
    // checked first, so their message wins over the interruption.
    if (options.shouldStop && options.shouldStop())
        return "Interrupted: " + options.root.getFullPathName() + " is unchanged.";
    return replacement.commit(layout.models);
}

} // namespace rasmet::demo
