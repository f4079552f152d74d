#pragma once

#include "engine/PerformanceSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace rasmet
{

class ChordLibrary;
struct SampleSet;

// The guitar model between MIDI and the recordings: places notes on strings, strums and picks
// chords, and renders the sample voices one frame at a time. Audio thread only.
class GuitarEngine
{
public:
    explicit GuitarEngine(const ChordLibrary& chords);

    void prepare(double sampleRate);
    void applySettings(const PerformanceSettings& settings);
    void setSampleSet(const SampleSet* set) noexcept;
    void handleMidi(const juce::MidiMessage& message);
    void playFretNote(int string, int fret, float velocity);
    void triggerGesture(int gesture, float velocity, int channel);
    void strumChord(int direction, bool pickChord, int note, int channel, int skipMask);
    void allNotesOff();

    // Overwrites one output sample pair.
    void renderFrame(float* left, float* right) noexcept;

    const PerformanceSettings& settings() const noexcept { return current; }

private:
    const ChordLibrary& chordLibrary;
    PerformanceSettings current;
    const SampleSet* sampleSet = nullptr;
    double sampleRate = 48000.0;
};

} // namespace rasmet
