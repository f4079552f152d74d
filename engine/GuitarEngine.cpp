#include "engine/GuitarEngine.h"

namespace rasmet
{

GuitarEngine::GuitarEngine(const ChordLibrary& chords) : chordLibrary(chords) {}

void GuitarEngine::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
}

void GuitarEngine::applySettings(const PerformanceSettings& settings)
{
    current = settings;
}

void GuitarEngine::setSampleSet(const SampleSet* set) noexcept
{
    sampleSet = set;
}

void GuitarEngine::handleMidi(const juce::MidiMessage&) {}

void GuitarEngine::playFretNote(int, int, float) {}

void GuitarEngine::triggerGesture(int, float, int) {}

void GuitarEngine::strumChord(int, bool, int, int, int) {}

void GuitarEngine::allNotesOff() {}

void GuitarEngine::renderFrame(float* left, float* right) noexcept
{
    *left = 0.0f;
    *right = 0.0f;
}

} // namespace rasmet
