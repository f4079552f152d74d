/*
 * Finds the samples folder, loads its guitar sets on one background thread and publishes them to
 * lock-free readers. locate() checks a folder and starts run(), which passes through the built-in
 * guitars, the T-style bank and the lead bank, skipping slots already filled. Sets are handed over
 * through atomic pointers, while folder, status and path problem are shared under `lock`. In
 * on-demand mode the thread stays alive between passes and loads only the slots that ask() has
 * marked; otherwise it makes one pass and ends.
 */
#include "samples/SampleLibrary.h"

#include "common/AppDataPaths.h"
#include "common/ModuleFile.h"
#include "common/RegularFileRead.h"
#include "common/SafeFileWrite.h"
#include "samples/BuiltInGuitars.h"
#include "samples/ExternalBank.h"
#include "samples/LeadBank.h"
#include "samples/ManifestSet.h"

namespace rasmet
{
namespace
{

// Folders inside a samples root; locate() steps up to the parent when one of these is picked.
const juce::StringArray modelFolderNames{"shinyguitar", "emilyguitar", "nyanshell-strat", "tstyle-gpl",
                                         "sg-lead"};

// An absolute path comes back unchanged; a relative one starts at the working directory.
juce::File resolve(const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

// The framework's background priority, except on Linux, where it means SCHED_IDLE: there the
// loader would get no time at all while any other thread keeps the cores busy.
juce::Thread::Priority loaderPriority()
{
#if JUCE_LINUX || JUCE_BSD
    return juce::Thread::Priority::low;
#else
    return juce::Thread::Priority::background;
#endif
}

// Read once for each Environment built from the system, so it must be set before the library is
// constructed.
std::atomic<bool> loadsOnDemand{false};

// An unreadable or oversized file gives an empty string, which findSamplesRoot treats as no
// remembered folder. Trimming drops a final newline.
juce::String readPathFile(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (readRegularFile(file, SampleLibrary::maxPathFileBytes, bytes) != FileReadOutcome::read)
        return {};
    return juce::String::createStringFromData(bytes.getData(), int(bytes.getSize())).trim();
}

} // namespace

SampleLibrary::Environment SampleLibrary::Environment::fromSystem()
{
    return {ownModuleFile(), juce::SystemStats::getEnvironmentVariable("HALVERN_CORVEL_SAMPLES", {}),
            corvelDataFolder().getChildFile("samples.path"), loadsOnDemand.load()};
}

SampleLibrary::SampleLibrary() : SampleLibrary(Environment::fromSystem()) {}

SampleLibrary::SampleLibrary(Environment env)
    : juce::Thread(juce::String(loaderThreadName.data(), loaderThreadName.size())),
      environment(std::move(env)), onDemand(environment.loadOnDemand)
{
    // Loading may begin inside the constructor. The folder is not remembered, as it was found and
    // not picked by the user.
    locate(findSamplesRoot(environment), false);
}

SampleLibrary::~SampleLibrary()
{
    // The loader writes to this object's members, so it has to end before they are destroyed.
    stopThread(stopTimeoutMs);
}

bool SampleLibrary::hasCoreModels(const juce::File& root)
{
    return root.getChildFile("shinyguitar/Samples/corvel").isDirectory() &&
           root.getChildFile("emilyguitar/notes").isDirectory();
}

bool SampleLibrary::isInstalled(const juce::File& root, int slot)
{
    // The first two need no test because locate() accepts only roots that hold them. A mute slot
    // shares the folder of its sustain slot.
    switch (slot)
    {
    case archtopSlot:
    case humbuckerSlot:
        return true;
    case sStyleSlot:
        return root.getChildFile("nyanshell-strat/samples").isDirectory();
    case tStyleBridgeSlot:
    case tStyleBridgeMuteSlot:
        return root.getChildFile("tstyle-gpl/bridge").isDirectory();
    case tStyleNeckSlot:
    case tStyleNeckMuteSlot:
        return root.getChildFile("tstyle-gpl/neck").isDirectory();
    default:
        return root.getChildFile("sg-lead/map.json").existsAsFile();
    }
}

juce::File SampleLibrary::findSamplesRoot(const Environment& env)
{
    // A variable naming an unusable folder is passed over, and the search goes on with the next
    // place.
    if (env.samplesVariable.isNotEmpty())
        if (const auto fromVariable = resolve(env.samplesVariable); hasCoreModels(fromVariable))
            return fromVariable;

    const auto moduleFolder = env.moduleFile.getParentDirectory();
    const auto contents = moduleFolder.getParentDirectory();
    // Bundle layout: for X/Contents/Y/module the samples are in X/Contents/Resources/Samples.
    if (contents.getFileName() == "Contents")
        if (const auto bundled = contents.getChildFile("Resources/Samples"); hasCoreModels(bundled))
            return bundled;

    const auto besideModule = moduleFolder.getChildFile("Samples");
    if (hasCoreModels(besideModule))
        return besideModule;

    // A relative path in the file means the file's own folder, not whichever the host started in.
    if (const auto remembered = readPathFile(env.pathFile); remembered.isNotEmpty())
        if (const auto folder = env.pathFile.getParentDirectory().getChildFile(remembered);
            hasCoreModels(folder))
            return folder;

    // A development build: the module inside a "Build..." folder beside the source tree's
    // CMakeLists.txt and a "Samples" folder.
    auto folder = moduleFolder;
    // Climbs at most ten levels, and stops earlier at the file system root, whose parent is
    // itself.
    for (int step = 0; step < 10; ++step)
    {
        if (folder.getFileName().startsWithIgnoreCase("Build") &&
            folder.getSiblingFile("CMakeLists.txt").existsAsFile() &&
            hasCoreModels(folder.getSiblingFile("Samples")))
            return folder.getSiblingFile("Samples");
        const auto parent = folder.getParentDirectory();
        if (parent == folder)
            break;
        folder = parent;
    }
    // Nothing was found. locate() tests this folder again, fails and asks the user to pick one.
    return besideModule;
}

juce::String SampleLibrary::readyText(bool sStyle, bool bridge, bool neck, bool sgLead)
{
    // The first match wins, so the SG Lead is named only when all the other banks are there too.
    if (sgLead && sStyle && bridge && neck)
        return "5 guitars ready / SG Lead articulations";
    if (bridge && neck)
        return sStyle ? "4 guitars ready / T-style bridge, neck and recorded mute"
                      : "3 guitars ready / T-style bridge + neck / S-style not installed";
    if (bridge)
        return "T-style bridge ready / neck bank not installed";
    if (neck)
        return "T-style neck ready / bridge bank not installed";
    return sStyle ? "3 guitars ready / T-style bank not installed"
                  : "Archtop + Humbucker ready / optional banks not installed";
}

juce::String SampleLibrary::currentReadyText() const
{
    return readyText(getSampleSet(sStyleSlot) != nullptr, getSampleSet(tStyleBridgeSlot) != nullptr,
                     getSampleSet(tStyleNeckSlot) != nullptr, getSampleSet(sgLeadSlot) != nullptr);
}

const SampleSet* SampleLibrary::getSampleSet(int slot) const noexcept
{
    // Slots out of range are clamped, so -1 reads slot 0. The acquire pairs with the release in
    // publish(): a reader that sees the pointer also sees the finished set.
    return sampleSets[size_t(juce::jlimit(0, slotCount - 1, slot))].load(std::memory_order_acquire);
}

void SampleLibrary::loadOnlyWhatIsWaitedFor() noexcept
{
    loadsOnDemand = true;
}

bool SampleLibrary::isWanted(int slot) const noexcept
{
    return !onDemand || (wantedSlots.load() & (1u << slot)) != 0;
}

void SampleLibrary::ask(int slot)
{
    // The bit is set before the wake-up, so the loader finds the request when it looks. Bits are
    // not cleared here, and a later locate() serves them again.
    wantedSlots.fetch_or(1u << slot);
    notify();
}

bool SampleLibrary::isAnswered(int slot) const noexcept
{
    // With no loader serving, nothing more will come, so the slot counts as answered and waiters
    // give up.
    return !serving.load() || (answeredSlots.load() & (1u << slot)) != 0;
}

// Blocks the caller in 1 ms sleeps until the set is there, the loader is done with it or the time
// limit is reached. The slot may still be empty afterwards.
void SampleLibrary::waitForSampleSet(int slot)
{
    slot = juce::jlimit(0, slotCount - 1, slot);
    if (getSampleSet(slot) != nullptr || !isInstalled(getSamplesFolder(), slot))
        return;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto waiting = [this, slot, started]
    {
        if (getSampleSet(slot) != nullptr ||
            juce::Time::getMillisecondCounterHiRes() - started >= double(waitLimitMs))
            return false;
        // On demand, `loading` also goes false between passes, so only the slot's own answer bit
        // tells that its request was handled.
        return onDemand ? !isAnswered(slot) : loading.load();
    };
    if (onDemand)
        ask(slot);
    while (waiting())
        juce::Thread::sleep(1);
}

juce::String SampleLibrary::getStatus() const
{
    const juce::ScopedLock scope(lock);
    return status;
}

juce::File SampleLibrary::getSamplesFolder() const
{
    const juce::ScopedLock scope(lock);
    return samplesFolder;
}

void SampleLibrary::setStatus(const juce::String& text)
{
    const juce::ScopedLock scope(lock);
    status = text;
}

// Optional banks that are not installed do not count as missing.
bool SampleLibrary::everyInstalledModelPublished(const juce::File& root) const
{
    for (int slot = 0; slot < slotCount; ++slot)
        if (isInstalled(root, slot) && getSampleSet(slot) == nullptr)
            return false;
    return true;
}

void SampleLibrary::writePathFile(const juce::File& root)
{
    // Failing to remember the folder costs the user one more locate, not the folder remembered
    // before: the old file stays whole. The reason is kept for the tools that were asked to write.
    const auto& file = environment.pathFile;
    // Stays empty on success, which clears an earlier problem. The disk work is done before the
    // lock is taken, so readers of the status never wait for it.
    juce::String problem;
    if (!file.getParentDirectory().createDirectory())
        problem = "Cannot write " + file.getFullPathName() + ": its folder cannot be made.";
    else if (const auto written = writeFileSafely(file, root.getFullPathName()); !written.ok())
        problem = written.message();
    const juce::ScopedLock scope(lock);
    pathFileProblem = problem;
}

juce::String SampleLibrary::getPathFileProblem() const
{
    const juce::ScopedLock scope(lock);
    return pathFileProblem;
}

void SampleLibrary::locate(const juce::File& picked, bool remember)
{
    // A new folder is refused during a pass, since the loader works from its own copy of the old
    // one.
    if (loading.load())
        return;
    // An on-demand loader may be idle in wait(); it must end before the thread can be started
    // again.
    stopThread(stopTimeoutMs);

    auto folder = picked;
    // Picking ".../Samples/emilyguitar" is taken as ".../Samples".
    if (modelFolderNames.contains(folder.getFileName()))
        folder = folder.getParentDirectory();
    if (!hasCoreModels(folder))
    {
        setStatus("Locate Samples containing shinyguitar and emilyguitar.");
        return;
    }
    {
        const juce::ScopedLock scope(lock);
        samplesFolder = folder;
        rememberFolder = remember;
    }
    if (everyInstalledModelPublished(folder))
    {
        writePathFile(folder);
        setStatus(currentReadyText());
        return;
    }
    // Set before the thread starts, or a caller waiting right after locate() could take the load
    // for finished.
    loading = true;
    serving = true;
    answeredSlots = 0;
    setStatus("Loading corvel guitars...");
    if (!startThread(loaderPriority()))
    {
        // Takes the flags back so that waiters do not sit out their whole time limit.
        serving = false;
        loading = false;
        setStatus("Could not start loading the guitars.");
    }
}

void SampleLibrary::publish(int slot, std::unique_ptr<SampleSet> set)
{
    // Taken before the move, which leaves `set` empty. Ownership is settled before the pointer
    // becomes visible to readers.
    const auto* published = set.get();
    ownedSets.push_back(std::move(set));
    sampleSets[size_t(slot)].store(published, std::memory_order_release);
}

bool SampleLibrary::loadBuiltIns(const juce::File& root)
{
    for (const auto& row : builtInGuitars)
    {
        // Of these rows only the S-style is optional. Slots already published are left alone, so a
        // repeated locate() loads just what is missing.
        if ((row.row == BuiltInGuitar::sStyle && !isInstalled(root, sStyleSlot)) ||
            getSampleSet(row.row) != nullptr || !isWanted(row.row))
            continue;
        setStatus("Loading " + juce::String(row.label) + " recordings...");
        auto result = buildManifestSet(row, root.getChildFile(row.recordingsFolder),
                                       [this] { return threadShouldExit(); });
        // A failure ends the whole pass with its message left as the status; sets published before
        // it stay usable. A null set without a message means the build was stopped.
        if (result.message.isNotEmpty())
        {
            setStatus(result.message);
            return false;
        }
        if (result.set == nullptr || threadShouldExit())
            return false;
        publish(row.row, std::move(result.set));
    }
    return true;
}

bool SampleLibrary::loadTStyle(const juce::File& root)
{
    struct Pickup
    {
        const char* name;
        int sustainSlot, muteSlot;
    };
    for (const auto& pickup : {Pickup{"bridge", tStyleBridgeSlot, tStyleBridgeMuteSlot},
                               Pickup{"neck", tStyleNeckSlot, tStyleNeckMuteSlot}})
    {
        // One build yields both sets, so asking for either slot loads the pair.
        if (!isInstalled(root, pickup.sustainSlot) || getSampleSet(pickup.sustainSlot) != nullptr ||
            !(isWanted(pickup.sustainSlot) || isWanted(pickup.muteSlot)))
            continue;
        if (threadShouldExit())
            return false;
        setStatus("Loading T-style " + juce::String(pickup.name) + " recordings...");
        auto result = buildExternalBank(root.getChildFile("tstyle-gpl").getChildFile(pickup.name),
                                        [this] { return threadShouldExit(); });
        if (result.message.isNotEmpty())
        {
            setStatus(result.message);
            return false;
        }
        if (result.sustain == nullptr || threadShouldExit())
            return false;
        // The mute set points into the sustain set's recordings: both stay owned until the end.
        publish(pickup.muteSlot, std::move(result.mute));
        // Published last because this slot marks the pickup as loaded: whoever sees it also sees
        // the store to the mute slot.
        publish(pickup.sustainSlot, std::move(result.sustain));
    }
    return true;
}

bool SampleLibrary::loadLead(const juce::File& root)
{
    // Nothing to do counts as success, so run() carries on and marks the requests answered.
    if (!isInstalled(root, sgLeadSlot) || getSampleSet(sgLeadSlot) != nullptr || !isWanted(sgLeadSlot))
        return true;
    if (threadShouldExit())
        return false;
    setStatus("Loading SG Lead recordings...");
    auto set = buildLeadBank(root.getChildFile("sg-lead"), [this] { return threadShouldExit(); });
    // Tested before the null check, so that a stopped build is not reported as incomplete
    // recordings.
    if (threadShouldExit())
        return false;
    if (set == nullptr)
    {
        setStatus("Incomplete SG Lead recordings or map.");
        return false;
    }
    publish(sgLeadSlot, std::move(set));
    return true;
}

void SampleLibrary::run()
{
    juce::File root;
    bool remember = false;
    {
        const juce::ScopedLock scope(lock);
        root = samplesFolder;
        remember = rememberFolder;
    }
    for (;;)
    {
        // Taken before loading: a request arriving during the pass may have been skipped, so it
        // must not be marked answered by it.
        const auto asked = wantedSlots.load();
        if (!(loadBuiltIns(root) && loadTStyle(root) && loadLead(root)))
            break;
        answeredSlots.fetch_or(asked);
        const bool complete = everyInstalledModelPublished(root);
        // On demand the folder is remembered only once everything installed has loaded from it; a
        // full pass that gets here has already succeeded.
        if (remember && (complete || !onDemand))
            writePathFile(root);
        setStatus(complete || !onDemand ? currentReadyText()
                                        : juce::String("Guitars load as they are played."));
        if (!onDemand)
            break;
        // Idle until asked again; a request that came in meanwhile is served at once.
        loading = false;
        // A request made after this test is not lost, since notify() leaves the event signalled
        // and wait() then returns at once.
        if (wantedSlots.load() == asked)
            wait(-1);
        if (threadShouldExit())
            break;
        loading = true;
    }
    // Reached after a failure, a stop or a single full pass. Clearing both flags releases waiters
    // in either mode.
    serving = false;
    loading = false;
}

} // namespace rasmet
