#pragma once

#include "corvel-render/RenderScript.h"

#include <atomic>
#include <functional>

namespace rasmet
{
class CorvelProcessor;
}

namespace rasmet::render
{

// Where rendered audio goes, block by block.
class AudioSink
{
public:
    virtual ~AudioSink() = default;
    // Returns false when the audio could not be stored; the render then stops.
    virtual bool write(const juce::AudioBuffer<float>& buffer, int start, int numSamples) = 0;
    // After a refused write: one sentence naming the file and why ("... the disk is full."), or
    // empty where the sink cannot say.
    virtual juce::String writeFailure() const { return {}; }
};

inline constexpr const char* interruptionMessage = "Rendering was interrupted; no file was written.";

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double tailCapSeconds = 30.0;      // for the instrument's own tail length
    std::optional<double> tailSeconds; // given by the user: used as is
    std::function<void(juce::int64 done, juce::int64 total)> progress;
    std::function<void(int pass)> startPass; // sets the pass's sound, as the preset bar would
    std::function<void()> afterBlock;        // runs after every processed block
    const std::atomic<bool>* cancel = nullptr;
};

struct RenderStats
{
    juce::int64 frames = 0;
    float peak = 0.0f;
    double cpuSeconds = 0.0;
    juce::String error; // empty on success
};

// Prepares the processor for non-realtime rendering as an offline host does (it then waits for its
// samples) and returns its latency in samples.
int prepareForOfflineRender(CorvelProcessor& processor, double sampleRate, int blockSize);

// Plays the script through a prepared processor, then the tail. Blocks are split wherever an editor
// action falls so it takes effect at its exact frame; MIDI goes into the blocks at its exact sample.
// The processor's latency is compensated, so an event at time t sounds at time t in the output.
RenderStats renderScript(CorvelProcessor& processor, const RenderScript& script,
                         const RenderSettings& settings, AudioSink& sink);

} // namespace rasmet::render
