#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

namespace rasmet::import
{

// Audio the importer works on: one vector per channel at one rate.
struct Audio
{
    std::vector<std::vector<float>> channels;
    double rate = 44100.0;

    int frames() const { return channels.empty() ? 0 : int(channels.front().size()); }
};

// One recording of a source chosen for a slot: which recording, played how, and how far from its
// own pitch it has to move.
struct SourcePick
{
    int recording = -1; // the source's own index: an SFZ region, or a SoundFont key
    int distinct = -1;  // equal for picks that play the same recorded sample
    int key = 60;       // the key played (a SoundFont's zones follow it)
    int velocity = 100;
    double nativePitch = 60.0; // the pitch the recording sounds at when played unshifted
    bool ownNote = false;      // recorded at the slot's own note
    bool covers = false;       // the source plays it for this note and velocity (not a neighbour's)
    bool sameLayer = true;     // recorded for this velocity (not borrowed from another dynamic layer)
};

// Renders picks on one writer thread.
class SourceRenderer
{
public:
    virtual ~SourceRenderer() = default;
    // The pick at the output rate, sounding at `pitch`, about `seconds` long (a recording shorter
    // than that stays shorter). False with a message when it cannot be made.
    virtual bool render(const SourcePick& pick, double pitch, double rate, double seconds, Audio& out,
                        juce::String& error) = 0;
};

// An instrument to import from: an SFZ file or a SoundFont program.
class ImportSource
{
public:
    virtual ~ImportSource() = default;

    // "guitar.sfz", "FluidR3_GM.sf2 000:024 Nylon String Guitar".
    virtual juce::String description() const = 0;
    virtual bool hasReleases() const = 0;

    // Picks for a note at a velocity, nearest by key and velocity first, the note's own recordings
    // (its round robins) leading, with at least `count` different recordings where the source has
    // them; picks of a recording already listed may follow (other ways to play it). Release
    // noises when `release`.
    virtual std::vector<SourcePick> nearest(int note, int velocity, bool release, int count) const = 0;

    // Gets ready to render these picks at these pitches for up to `seconds` (decoding samples);
    // empty on success, else one message naming the file.
    virtual juce::String prepare(const std::vector<std::pair<SourcePick, double>>& uses, double seconds,
                                 int jobs) = 0;

    // A renderer for one thread; null with a message when it cannot be made.
    virtual std::unique_ptr<SourceRenderer> makeRenderer(juce::String& error) const = 0;

    // What the source holds that the importer left unread: opcode or header -> times written.
    virtual std::map<juce::String, int> ignored() const { return {}; }
};

} // namespace rasmet::import
