#pragma once

#include "DemoSounds.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace rasmet::demo
{

// Every file of a samples root in the layouts the sample library reads: where it goes, its format,
// which slot of which guitar model it fills, and the generator's recipe for it. The generator and
// the importer write the same layout and differ only in where the sounds come from.

// The guitar models by their folder below the root, in family order.
inline const juce::StringArray demoModelNames{"shinyguitar", "emilyguitar", "nyanshell-strat", "tstyle-gpl",
                                              "sg-lead"};

enum ModelIndex : int
{
    archtopModel = 0,
    humbuckerModel,
    sStyleModel,
    tStyleModel,
    leadModel
};

// Where one file sits in its model's tables.
struct LayoutSlot
{
    int model = archtopModel;
    int string = -1; // S-style: 0 = low E
    int note = 60;   // the table note the recording is made for (a region's root)
    int layer = 0;   // dynamic layer, and the velocities that choose it
    int velocityLow = 1;
    int velocityHigh = 127;
    int take = 0; // among `takes` recordings the voice engine cycles through
    int takes = 1;
    int pickup = 0; // T-style: 0 bridge, 1 neck
};

struct LayoutFile
{
    juce::String path;    // below the root
    juce::String micPath; // the archtop's microphone twin, or empty
    SoundRecipe sound;
    int sampleRate = 44100;
    int bits = 24;
    int channels = 1;
    LayoutSlot slot;
    std::uint64_t seed = 0;
    int index = 0; // in the layout's files
};

struct LibraryLayout
{
    std::vector<LayoutFile> files;
    std::vector<std::pair<juce::String, juce::String>> maps; // path below the root, text
    juce::StringArray models;                                // the model folders it fills
};

// The generator detunes the T-style and SG Lead recordings a little, as recorded sets are, and
// writes the maps that put them back in tune; imported recordings are written at their exact
// pitch.
enum class LayoutPitches
{
    detuned,
    exact
};

// Empty models = all five. Unknown names are the caller's to reject (see `unknownModel`).
LibraryLayout makeLayout(const juce::StringArray& models, double noteSeconds, std::uint64_t seed,
                         LayoutPitches pitches);

// An error message when a name is not one of `demoModelNames`, else empty.
juce::String unknownModel(const juce::StringArray& models);

// The T-style bank layout: file name of a note's sustain layer (0..2) or mute (layer -1).
juce::String tStyleFileName(int note, int layer);

} // namespace rasmet::demo
