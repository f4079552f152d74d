/*
 * Runs renderScript over a CorvelProcessor into a sink that keeps block positions instead of
 * audio, and checks how the render is cut into blocks and how it ends. prepareForOfflineRender
 * comes first and returns the latency, which the first test subtracts to turn processed frames
 * into written ones. The second test uses one prepared processor for three renders and reads each
 * outcome from the error in the returned stats.
 */
#include "corvel-render/OfflineRender.h"
#include "core/CorvelProcessor.h"

#include <gtest/gtest.h>

namespace rasmet::render
{
namespace
{
struct RecordingSink : AudioSink
{
    std::vector<juce::int64> blockStarts;
    juce::int64 frames = 0;
    bool refuse = false;
    juce::String reason;

    bool write(const juce::AudioBuffer<float>&, int, int numSamples) override
    {
        // Noted before the count moves on, so each entry is the frame where a block starts, the
        // first being 0. A refused block is recorded too.
        blockStarts.push_back(frames);
        frames += numSamples;
        return !refuse;
    }
    juce::String writeFailure() const override { return reason; }
};

TimedControl parameterAt(double seconds, const char* id, float value)
{
    TimedControl control;
    control.seconds = seconds;
    control.parameterId = id;
    control.value = value;
    return control;
}
} // namespace

TEST(OfflineRender, RendersMusicPlusTailWithBlocksSplitAtEveryEditorAction)
{
    constexpr double rate = 48000.0;
    CorvelProcessor processor;
    const int latency = prepareForOfflineRender(processor, rate, 512);
    ASSERT_TRUE(processor.isNonRealtime());

    RenderScript script;
    script.lengthSeconds = 2400 / rate;
    // Neither 1000 nor 1700 falls on a multiple of 512, so a block can start there only if the
    // renderer cuts one short.
    script.controls.push_back(parameterAt(1000 / rate, "capo", 3.0f));
    script.controls.push_back(parameterAt(1700 / rate, "capo", 5.0f));

    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = 512;
    settings.tailSeconds = 480 / rate;
    RecordingSink sink;
    const auto stats = renderScript(processor, script, settings, sink);

    ASSERT_TRUE(stats.error.isEmpty()) << stats.error;
    EXPECT_EQ(stats.frames, 2400 + 480); // latency compensated: the output is exactly music + tail
    EXPECT_EQ(sink.frames, stats.frames);
    EXPECT_EQ(processor.getParameterValue("capo"), 5.0f);
    // In processed frames a block starts at each action and where the music ends.
    for (juce::int64 boundary : {1000, 1700, 2400})
        EXPECT_NE(std::find(sink.blockStarts.begin(), sink.blockStarts.end(), boundary - latency),
                  sink.blockStarts.end())
            << boundary;
}

TEST(OfflineRender, StopsAtAFailedWriteOrAnInterruption)
{
    CorvelProcessor processor;
    prepareForOfflineRender(processor, 44100.0, 256);
    RenderScript script;
    script.lengthSeconds = 1.0;
    RenderSettings settings;
    settings.sampleRate = 44100.0;
    settings.blockSize = 256;
    settings.tailSeconds = 0.0;

    RecordingSink refusing;
    refusing.refuse = true;
    EXPECT_EQ(renderScript(processor, script, settings, refusing).error, "Cannot write the rendered audio.");
    // One second is about 173 blocks of 256 frames, so two writes at most show that the render
    // stopped early.
    EXPECT_LE(refusing.blockStarts.size(), 2u);
    RecordingSink saying;
    saying.refuse = true;
    saying.reason = "Cannot write /music/song.wav: the disk is full.";
    EXPECT_EQ(renderScript(processor, script, settings, saying).error, saying.reason);

    // Set before the render begins, so not a single frame may reach the sink.
    std::atomic<bool> cancel{true};
    settings.cancel = &cancel;
    RecordingSink sink;
    EXPECT_EQ(renderScript(processor, script, settings, sink).error,
              "Rendering was interrupted; no file was written.");
    EXPECT_EQ(sink.frames, 0);
}

} // namespace rasmet::render
