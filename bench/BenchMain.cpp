#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
// Benchmarks build processors, whose sample library reads and (on a locate) writes samples.path,
// and whose stores read tunings and presets: all of that goes into a home of the run's own, as in
// the tests, never into the user's. Before the framework starts, so that it sees only this one.
class PrivateHome
{
public:
    PrivateHome()
    {
#if !JUCE_WINDOWS
        folder.createDirectory();
        const auto path = folder.getFullPathName();
        setenv("HOME", path.toRawUTF8(), 1);
        for (const auto& [name, sub] : {std::pair{"XDG_CONFIG_HOME", ".config"},
                                        {"XDG_DATA_HOME", ".local/share"},
                                        {"XDG_CACHE_HOME", ".cache"}})
            setenv(name, folder.getChildFile(sub).getFullPathName().toRawUTF8(), 1);
        // A samples root of the user's would make the benchmarks load (and time) the real guitars.
        unsetenv("HALVERN_CORVEL_SAMPLES");
#endif
    }
    ~PrivateHome()
    {
        folder.deleteRecursively();
    }

private:
    juce::File folder{
        juce::File::getSpecialLocation(juce::File::tempDirectory)
            .getChildFile("corvel-bench-home-" + juce::String::toHexString(juce::Random().nextInt64()))};
};
} // namespace

int main(int argc, char** argv)
{
    const PrivateHome home;
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
