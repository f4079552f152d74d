#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace rasmet
{

// The rules the built-in region manifests follow: which recording plays which notes, layers and
// takes, and which are release noises and gestures. The manifest tool writes the embedded JSON
// from these, the demo library generator writes the matching recordings, and a test keeps the
// committed resources equal to them.
struct ManifestRegion
{
    bool release = false;
    int low = 0;
    int high = 0;
    int root = 0;
    int layer = 0;
    int take = 0;
    juce::String pickup;
    juce::String microphone;
    int string = -1;          // S-style only
    double tuningRatio = 1.0; // S-style only
};

struct ManifestGesture
{
    int index = 0;
    int key = 0;
    int take = 0;
    juce::String pickup;
    juce::String microphone;
};

struct ManifestRules
{
    std::vector<ManifestRegion> regions;
    std::vector<ManifestGesture> gestures;
    // Recordings the S-style folder holds beyond those the manifest names (open strings and the
    // note above the last fret).
    std::vector<ManifestRegion> unreferenced;
};

ManifestRules manifestRules(int row);

// The manifest document exactly as it is embedded.
juce::String manifestJson(int row);

// "C", "Db", ... "B" plus the octave, middle C = "C4".
juce::String flatNoteName(int midiNote);

} // namespace rasmet
