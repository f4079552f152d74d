#pragma once

#include "ImportSource.h"

#include "../LibraryLayout.h"

namespace rasmet::import
{

// What each file of a layout is made from: a source recording at a pitch, a glide between two,
// a recording reworked into another kind of sound, or the generator. Decided before anything is
// rendered, so that takes can be spread over distinct recordings and the report can say what was
// made. Any thread; the plan is plain data.
struct FilePlan
{
    enum class Kind
    {
        generated, // the demo generator's sound (gestures; release noises the source lacks)
        note,      // a source recording at the slot's pitch
        release,   // a source release noise
        mute,      // a source note damped into a recorded mute
        harmonic,  // a source note filtered into a natural harmonic
        glide      // a slide or a legato move between two source notes
    };

    Kind kind = Kind::generated;
    SourcePick pick;
    double pitch = 60.0; // where the recording is made to sound
    SourcePick from;     // glide: the note it starts on
    double fromPitch = 60.0;
    int velocity = 100;
    bool repeatsTake = false; // the source had too few recordings to keep takes apart
    // A take borrowed from another dynamic layer is brought to the level of the slot's first take.
    bool matchLevel = false;
    SourcePick levelOf;
};

struct ImportPlan
{
    std::vector<FilePlan> files; // by layout file index
    juce::StringArray sourceModels;
};

// The velocity a layer is played at: three quarters up its range.
int layerVelocity(const demo::LayoutSlot& slot);

// Which of `distinct` recordings each of `takes` cycled takes plays, so that no take follows
// itself, the last one wrapping to the first included, wherever the count allows.
std::vector<int> takeOrder(int distinct, int takes);

// The sounding pitch of a layout file (its recipe's pitch off by its ratio).
double targetPitch(const demo::LayoutFile& file);

ImportPlan planImport(const demo::LibraryLayout& layout, const ImportSource& source,
                      const juce::StringArray& sourceModels);

} // namespace rasmet::import
