#pragma once

#include "samples/SampleSet.h"
#include "samples/SampleSlots.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace rasmet
{

// The recordings of every installed guitar model, one slot per model (0..7), loaded on a
// background thread and shared by all plug-in instances of the process.
//
// Threads: the message thread constructs, calls `locate` and reads the status; the loader thread
// ("Corvel sample loader") builds each set privately, appends it to `ownedSets`, then stores its
// pointer into the slot with release semantics; the audio thread reads slots with acquire
// semantics and no lock. A slot goes from null to a set once and published sets are never changed
// or freed while the library lives, so a reader may keep a set pointer across blocks. The lock
// guards only the status text, the folder, the remember flag and the samples.path problem, and is
// never held while loading.
class SampleLibrary : private juce::Thread
{
public:
    static constexpr int slotCount = sampleSlotCount;
    static constexpr int waitLimitMs = 120000;
    static constexpr int stopTimeoutMs = 15000;
    // Linux refuses thread names over 15 bytes and then leaves the thread unnamed.
    static constexpr std::string_view loaderThreadName = "Corvel samples";
    static_assert(loaderThreadName.size() <= 15);

    // Where the library looks for the samples root; tests supply their own.
    struct Environment
    {
        juce::File moduleFile;        // the plug-in module (or executable) itself
        juce::String samplesVariable; // HALVERN_CORVEL_SAMPLES, empty when unset
        juce::File pathFile;          // samples.path
        bool loadOnDemand = false;    // models load when first waited for (see loadOnlyWhatIsWaitedFor)

        static Environment fromSystem();
    };

    SampleLibrary();
    explicit SampleLibrary(Environment environment);
    ~SampleLibrary() override;

    // Any thread, the audio thread included: the published set of a slot, or null while it is not
    // loaded. No lock.
    const SampleSet* getSampleSet(int slot) const noexcept;

    // Offline rendering only: blocks until the slot's set is loaded, its files are known to be
    // missing, the loader stops, or 120 s pass. On demand (below), this is what asks for the set.
    void waitForSampleSet(int slot);

    // For a program that plays only some guitars (the offline renderer), called before the first
    // library of the process is made: its models then load when a slot is first waited for, not all
    // at start, so that only the guitars played are held in memory. The plug-in never calls it.
    static void loadOnlyWhatIsWaitedFor() noexcept;

    // Message thread: loads the models of another samples root (or of the parent of a picked model
    // folder); ignored while a load runs.
    void locate(const juce::File& folder, bool remember);

    juce::String getStatus() const;
    // Why the last write of samples.path failed (the old file then stays as it was); empty when it
    // succeeded or none was made.
    juce::String getPathFileProblem() const;
    juce::String getStatusText() const { return getStatus(); }
    juce::File getSamplesFolder() const;
    bool isLoading() const noexcept { return loading.load(); }

    // The samples root a new library starts from.
    static juce::File findSamplesRoot(const Environment& environment);
    static bool hasCoreModels(const juce::File& root);
    // Whether the files of a slot's model exist below a root.
    static bool isInstalled(const juce::File& root, int slot);
    // The status line once loading is done, from which slots hold sets.
    static juce::String readyText(bool sStyle, bool tStyleBridge, bool tStyleNeck, bool sgLead);

    static constexpr juce::int64 maxPathFileBytes = 64 * 1024;

private:
    void run() override;
    bool isWanted(int slot) const noexcept;
    bool isAnswered(int slot) const noexcept;
    void ask(int slot);
    bool loadBuiltIns(const juce::File& root);
    bool loadTStyle(const juce::File& root);
    bool loadLead(const juce::File& root);
    void publish(int slot, std::unique_ptr<SampleSet> set);
    void setStatus(const juce::String& text);
    void writePathFile(const juce::File& root);
    bool everyInstalledModelPublished(const juce::File& root) const;
    juce::String currentReadyText() const;

    const Environment environment;
    std::array<std::atomic<const SampleSet*>, slotCount> sampleSets{};
    std::vector<std::unique_ptr<SampleSet>> ownedSets;
    std::atomic<bool> loading{false};
    // On demand: the slots asked for, those the loader has gone through (loaded, or found to hold
    // nothing), and whether a loader runs at all. It idles between requests; a waiter sets its bit,
    // wakes it and waits for the answer.
    const bool onDemand;
    std::atomic<std::uint32_t> wantedSlots{0};
    std::atomic<std::uint32_t> answeredSlots{0};
    std::atomic<bool> serving{false};

    juce::CriticalSection lock;
    juce::String status;
    juce::File samplesFolder;
    bool rememberFolder = false;
    juce::String pathFileProblem;

    JUCE_DECLARE_NON_COPYABLE(SampleLibrary)
};

} // namespace rasmet
