#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace rasmet::soundfont
{

// Plays one program of a SoundFont note by note, offline, through the SoundFont synthesis model of
// libfluidsynth: dry (no reverb, no chorus), at a chosen sample rate, each note from silence. One
// renderer belongs to one thread; several may run side by side. Built without libfluidsynth it
// opens nothing and says so.
class FluidRenderer
{
public:
    ~FluidRenderer();

    // Whether this build can render SoundFonts at all.
    static bool available();

    // Loads the file and selects the program; null with a message when that fails.
    static std::unique_ptr<FluidRenderer> open(const juce::File& file, int bank, int program,
                                               double sampleRate, juce::String& error);

    // `key` at `velocity`, sounding at `pitch` (a fractional MIDI note: the key is retuned; the
    // synthesiser plays a retuned key from the zone of the pitch it arrives at, so a pitch far from
    // the key plays another key's sample), held for `holdSeconds`, then released, for
    // `totalSeconds` in all. Two channels.
    bool render(int key, int velocity, double pitch, double holdSeconds, double totalSeconds,
                std::vector<float>& left, std::vector<float>& right, juce::String& error);

    double sampleRate() const { return rate; }

private:
    FluidRenderer() = default;
    struct Synth;
    std::unique_ptr<Synth> synth;
    double rate = 44100.0;
};

} // namespace rasmet::soundfont
