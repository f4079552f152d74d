#pragma once

#include "ImportedSounds.h"

namespace rasmet::import
{

// What an import did, per model: how many slots came from their own note and how many were
// shifted (and how far at most), what was made and from what, the peak level of each dynamic
// layer, and what the source held that was not read. Built on one thread once writing is done.
struct ModelReport
{
    juce::String model;
    bool fromSource = false;
    int files = 0;
    int ownNote = 0, shifted = 0;
    double largestShift = 0.0; // semitones
    int limited = 0, repeatingTakes = 0;
    std::map<juce::String, int> made;      // what was made from the source -> files
    std::map<juce::String, int> generated; // what came from the generator -> files
    std::map<int, float> layerPeaks;       // dynamic layer -> loudest note file
};

struct ImportReport
{
    juce::String source, root;
    double seconds = 0.0;
    std::vector<ModelReport> models;
    std::map<juce::String, int> ignored;

    juce::var toJson() const;
    juce::String toText() const;
};

ImportReport makeReport(const demo::LibraryLayout& layout, const ImportPlan& plan,
                        const std::vector<FileOutcome>& outcomes, const ImportSource& source);

} // namespace rasmet::import
