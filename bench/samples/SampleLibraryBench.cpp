// Loading the full demo root against merely reading its bytes, the memory that costs, and the
// per-sample read the voices make.
//
// The root is CORVEL_BENCH_SAMPLES when set, else a demo root written once at the default note
// length into a temporary folder.

#include "DemoLibrary.h"

#include "samples/SampleLibrary.h"
#include "tools/support/WavWriter.h"

#include <benchmark/benchmark.h>

#include <set>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace
{

// The second field of statm is the resident set in pages, hence the multiplication by the page
// size. Other platforms get 0, which makes the reported memory ratio 0 too.
std::int64_t residentBytes()
{
#if defined(__linux__)
    long pages = 0, resident = 0;
    if (auto* f = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return std::int64_t(resident) * std::int64_t(sysconf(_SC_PAGESIZE));
#else
    return 0;
#endif
}

// The sample folder under test, either supplied through the environment or generated. Only a
// generated one is marked as owned and removed at the end, so a supplied folder is left in place.
struct DemoRoot
{
    juce::File root;
    bool owned = false;

    DemoRoot()
    {
        const auto given = juce::SystemStats::getEnvironmentVariable("CORVEL_BENCH_SAMPLES", {});
        if (given.isNotEmpty())
        {
            root = juce::File(given);
            return;
        }
        root = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvel-bench-root");
        // An earlier run that was killed may have left files here, and they would count towards
        // the reading side of the comparison.
        root.deleteRecursively();
        rasmet::demo::DemoLibraryOptions options;
        options.root = root;
        if (rasmet::demo::writeDemoLibrary(options).isNotEmpty())
            std::abort();
        owned = true;
    }

    ~DemoRoot()
    {
        if (owned)
            root.deleteRecursively();
    }

    std::vector<juce::File> files() const
    {
        std::vector<juce::File> all;
        for (const auto& entry : juce::RangedDirectoryIterator(root, true, "*"))
            if (!entry.isDirectory())
                all.push_back(entry.getFile());
        return all;
    }
};

// Built on first use and kept until the program exits, so the generation cost is paid once and
// stays outside the timed section.
const DemoRoot& demoRoot()
{
    static DemoRoot root;
    return root;
}

double secondsSince(double startMs)
{
    return (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
}

// Reads each file and discards the contents, so that loading and plain reading both start from the
// system's file cache and the first one timed does not pay for the disk.
void warmFileCache(const std::vector<juce::File>& files)
{
    std::vector<char> buffer(1 << 20);
    for (const auto& file : files)
    {
        juce::FileInputStream in(file);
        while (in.openedOk() && !in.isExhausted())
            in.read(buffer.data(), int(buffer.size()));
    }
}

void LoadDemoRootAgainstReadingIt(benchmark::State& state)
{
    const auto& demo = demoRoot();
    const auto files = demo.files();
    warmFileCache(files);
    const auto scratch = juce::File::createTempFile("corvel-bench");
    scratch.createDirectory();

    double loadSeconds = 0.0, readSeconds = 0.0, memoryRatio = 0.0;
    std::int64_t totalBytes = 0;
    bool first = true;
    for (auto _ : state)
    {
        const auto before = residentBytes();
        auto started = juce::Time::getMillisecondCounterHiRes();
        auto library = std::make_unique<rasmet::SampleLibrary>(
            rasmet::SampleLibrary::Environment{scratch.getChildFile("module.so"), demo.root.getFullPathName(),
                                               scratch.getChildFile("samples.path")});
        // Loading goes on after the constructor returns, so it is polled. The 1 ms sleep can add
        // about that much to the measured time.
        while (library->isLoading())
            juce::Thread::sleep(1);
        const double load = secondsSince(started);
        // The exact text is required, so a supplied root must produce this same status or the
        // benchmark stops with the status as its error.
        if (library->getStatus() != "5 guitars ready / SG Lead articulations")
        {
            state.SkipWithError(library->getStatus().toRawUTF8());
            break;
        }
        // Several slots may share one sample set; collecting the pointers in a set counts its
        // bytes once.
        std::set<const rasmet::SampleSet*> sets;
        for (int slot = 0; slot < rasmet::SampleLibrary::slotCount; ++slot)
            sets.insert(library->getSampleSet(slot));
        totalBytes = 0;
        for (const auto* set : sets)
            totalBytes += set->totalBytes;
        // Taken on the first pass only, as memory freed by an earlier pass can remain resident and
        // hide the growth of a later one.
        if (first)
            memoryRatio = double(residentBytes() - before) / double(totalBytes);
        first = false;
        // Released before the plain read, so the two copies of the samples are not in memory
        // together.
        library.reset();

        // The bytes are kept, as the library keeps them: both pay for the same memory.
        started = juce::Time::getMillisecondCounterHiRes();
        std::vector<juce::MemoryBlock> kept(files.size());
        std::int64_t readBytes = 0;
        for (size_t i = 0; i < files.size(); ++i)
        {
            files[i].loadFileAsData(kept[i]);
            readBytes += juce::int64(kept[i].getSize());
        }
        const double read = secondsSince(started);
        kept.clear();
        // Only the load is reported as the iteration's time. The plain read appears in the
        // counters.
        state.SetIterationTime(load);
        loadSeconds += load;
        readSeconds += read;
        benchmark::DoNotOptimize(readBytes);
    }
    scratch.deleteRecursively();
    state.counters["load_s"] = loadSeconds / double(state.iterations());
    state.counters["read_s"] = readSeconds / double(state.iterations());
    state.counters["load_per_read"] = loadSeconds / readSeconds;
    state.counters["rss_per_totalBytes"] = memoryRatio;
    state.counters["totalMiB"] = double(totalBytes) / 1048576.0;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * totalBytes);
}
BENCHMARK(LoadDemoRootAgainstReadingIt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void InterpolatedRead(benchmark::State& state)
{
    const int bits = int(state.range(0));
    const int channels = int(state.range(1));
    const int frames = 441000;
    std::vector<float> noise(size_t(frames * channels));
    // The fixed seed gives each run and each format the same sequence of random values, scaled
    // below to between -0.8 and 0.8.
    juce::Random random(7);
    for (auto& x : noise)
        x = random.nextFloat() * 1.6f - 0.8f;
    rasmet::Recording recording;
    if (!recording.loadFromData(rasmet::encodeWav(noise.data(), frames, channels, 44100, bits)))
        std::abort();
    recording.fadeFrames = 441;

    double position = 0.0;
    // A step that is not a whole number keeps changing the fractional position, so the reads
    // really fall between frames.
    const double step = 1.0137;
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < 4096; ++i)
        {
            sum += recording.interpolatedAt(0, position) + recording.interpolatedAt(1, position);
            position += step;
            // Subtracting the length instead of resetting to zero keeps the fraction across the
            // wrap.
            if (position >= double(frames))
                position -= double(frames);
        }
        benchmark::DoNotOptimize(sum);
    }
    // One item is one stereo frame: two interpolated reads (a mono file reads its one channel twice).
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 4096);
}
BENCHMARK(InterpolatedRead)
    ->ArgNames({"bits", "channels"})
    ->Args({16, 1})
    ->Args({24, 1})
    ->Args({16, 2})
    ->Args({24, 2});

} // namespace
