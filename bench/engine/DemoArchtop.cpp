/*
 * Builds the demo archtop once per process and hands each caller the same set. The recordings stay
 * in a temporary folder, so later runs can skip writing them.
 */
#include "DemoArchtop.h"

#include "DemoLibrary.h"
#include "samples/ManifestSet.h"

#include <memory>
#include <stdexcept>

namespace rasmet::bench
{

const SampleSet& demoArchtop()
{
    // If the lambda throws, the static stays uninitialised and the next call tries again.
    static const std::unique_ptr<SampleSet> set = []
    {
        const auto root =
            juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvel-bench-demo");
        const auto& row = builtInGuitars[BuiltInGuitar::archtop];
        const auto folder = root.getChildFile(row.recordingsFolder);
        // Only the number of WAV files is compared, so an incomplete folder is written again but
        // changed contents go unnoticed.
        if (folder.findChildFiles(juce::File::findFiles, true, "*.wav").size() != row.expectedFiles)
        {
            demo::DemoLibraryOptions options;
            options.root = root;
            options.models = {"shinyguitar"};
            options.noteSeconds = 2.0;
            const auto problem = demo::writeDemoLibrary(options);
            if (problem.isNotEmpty())
                throw std::runtime_error(problem.toStdString());
        }
        auto result = buildManifestSet(row, folder, [] { return false; });
        if (result.set == nullptr)
            throw std::runtime_error(result.message.toStdString());
        return std::move(result.set);
    }();
    return *set;
}

} // namespace rasmet::bench
