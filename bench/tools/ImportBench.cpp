/*
 * Compares a complete SoundFont import with merely writing its resulting files. Each iteration
 * imports into one folder, reads the result into memory with the timer paused, then writes those
 * bytes to a second folder through the same kind of root replacement. The two durations are summed
 * separately, and their quotient shows how much of an import goes beyond writing.
 */
#include "import/Importer.h"
#include "import/Parallel.h"
#include "soundfont/FluidRenderer.h"

#include "LibraryWriter.h"
#include "RootReplacement.h"

#include "common/SafeFileWrite.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using namespace rasmet;

const juce::File fluidR3("/usr/share/sounds/sf2/FluidR3_GM.sf2");

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same files written again as the import writes them: a new folder beside the root, the files
// through the safe write on as many threads, one flush, the swap.
juce::String writeSameBytes(const juce::File& root,
                            const std::vector<std::pair<juce::String, juce::MemoryBlock>>& files, int jobs)
{
    // Files go into the replacement's own folder, and the root is handed over only by commit at
    // the end. An early return on error never reaches that step.
    demo::RootReplacement replacement(root);
    if (auto error = replacement.begin(); error.isNotEmpty())
        return error;
    // All directories are made here on one thread, so the parallel writers below find their
    // parents in place.
    for (const auto& [path, bytes] : files)
        replacement.folder().getChildFile(path).getParentDirectory().createDirectory();
    // Shared by the writers. Once one fails, the short-circuit below makes later items skip their
    // write, and returning false reports the failure to the loop.
    std::atomic<bool> failed{false};
    import::forEachParallel(files.size(), jobs,
                            [&](size_t i)
                            {
                                const auto& [path, bytes] = files[i];
    failed = failed || !writeFileSafely(replacement.folder().getChildFile(path), bytes.getData(),
                                        bytes.getSize(), Durability::unsynced)
                            .ok();
    return !failed;
});
if (failed)
    return "cannot write";
juce::StringArray models;
// Not recursive: the names of the top-level folders are what commit receives as the models.
for (const auto& entry :
     juce::RangedDirectoryIterator(replacement.folder(), false, "*", juce::File::findDirectories))
    models.add(entry.getFile().getFileName());
return replacement.commit(models);
} // namespace
} // namespace

// FluidR3's nylon guitar imported into the archtop, humbucker and S-style models (the T-style and
// SG Lead generated), 3 s recordings, --jobs at its default; then the same bytes written again the
// way the import writes them. import_s and write_s are seconds per run, ratio their quotient.
static void BM_ImportFluidR3NylonIntoThreeModels(benchmark::State& state)
{
    if (!fluidR3.existsAsFile() || !soundfont::FluidRenderer::available())
    {
        state.SkipWithError(
            "needs /usr/share/sounds/sf2/FluidR3_GM.sf2 (fluid-soundfont-gm) and libfluidsynth");
        return;
    }
    // The random suffix keeps simultaneous runs out of each other's folders, and makes the removal
    // at the end affect this run only.
    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory)
            .getChildFile("corvel-import-bench-" + juce::String::toHexString(juce::Random().nextInt64()));
    const auto imported = folder.getChildFile("Imported"), written = folder.getChildFile("Written");
    double importSeconds = 0.0, writeSeconds = 0.0;
    juce::int64 bytes = 0;
    for (auto _ : state)
    {
        import::ImportOptions options;
        options.source = fluidR3;
        options.program = "0:24";
        options.root = imported;
        options.models = {"shinyguitar", "emilyguitar", "nyanshell-strat"};
        auto start = std::chrono::steady_clock::now();
        const auto result = import::importLibrary(options);
        importSeconds += secondsSince(start);
        if (result.error.isNotEmpty())
        {
            state.SkipWithError(result.error.toRawUTF8());
            break;
        }

        // Reading the import back is neither importing nor writing, so it is kept out of the
        // benchmark's time as well as both sums.
        state.PauseTiming();
        std::vector<std::pair<juce::String, juce::MemoryBlock>> files;
        // Reset on each pass, so the MB counter gives the size of one import and not the sum of
        // three.
        bytes = 0;
        for (const auto& entry : juce::RangedDirectoryIterator(imported, true, "*", juce::File::findFiles))
        {
            juce::MemoryBlock data;
            entry.getFile().loadFileAsData(data);
            bytes += juce::int64(data.getSize());
            // Relative paths let the same tree be laid out again under the other root.
            files.emplace_back(entry.getFile().getRelativePathFrom(imported), std::move(data));
        }
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        if (const auto error = writeSameBytes(written, files, demo::writerThreads(0)); error.isNotEmpty())
        {
            state.SkipWithError(error.toRawUTF8());
            break;
        }
        writeSeconds += secondsSince(start);
    }
    folder.deleteRecursively();
    const auto runs = double(state.iterations());
    state.counters["import_s"] = importSeconds / runs;
    state.counters["write_s"] = writeSeconds / runs;
    state.counters["ratio"] = importSeconds / writeSeconds;
    state.counters["MB"] = double(bytes) / 1.0e6;
}
BENCHMARK(BM_ImportFluidR3NylonIntoThreeModels)->Unit(benchmark::kSecond)->Iterations(3);
