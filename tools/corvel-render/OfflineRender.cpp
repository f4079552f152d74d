/*
 * Plays a script of timed MIDI and control actions through a processor, block by block, and hands
 * the sound to a sink. prepareForOfflineRender has to run first, because renderScript only reads
 * the latency and never prepares; it releases the processor's resources at the end, so another
 * render needs another preparation. Every time in seconds becomes a frame through the same
 * rounding function, which keeps the loop limits, block splits and MIDI offsets in agreement.
 * Controls and MIDI are each walked with one forward index, so both lists must be sorted by time.
 */
#include "corvel-render/OfflineRender.h"

#include "core/CorvelProcessor.h"
#include "corvel-render/RenderPlayHead.h"
#include "corvel-render/ThreadCpuClock.h"

#include <algorithm>
#include <cmath>

namespace rasmet::render
{
namespace
{
// Rounds to the nearest frame and moves negative times to frame 0: 0.5 s at 48000 Hz is frame
// 24000, and -0.1 s is frame 0.
juce::int64 frameAt(double seconds, double sampleRate)
{
    return static_cast<juce::int64>(std::llround(juce::jmax(0.0, seconds) * sampleRate));
}

void performControl(CorvelProcessor& processor, const TimedControl& control, const RenderSettings& settings)
{
    switch (control.kind)
    {
    case TimedControl::Kind::Parameter:
        processor.setParameterFromEditor(control.parameterId, control.value);
        break;
    case TimedControl::Kind::Editor:
        processor.postEditorEvent(control.event);
        break;
    case TimedControl::Kind::Pass:
        // The callback is optional; without one the sound simply stays as it is from pass to pass.
        if (settings.startPass)
            settings.startPass(control.pass);
        break;
    case TimedControl::Kind::Pattern:
        processor.setRhythmPattern(control.pattern, true);
        break;
    case TimedControl::Kind::RhythmHold:
        // The float carries a switch: anything above 0.5 holds, the rest lets go.
        processor.holdRhythm(control.value > 0.5f);
        break;
    // A mark changes nothing in the processor, but like any control it splits the block at its
    // frame and may lengthen the render.
    case TimedControl::Kind::Mark:
        break;
    }
}
} // namespace

int prepareForOfflineRender(CorvelProcessor& processor, double sampleRate, int blockSize)
{
    // Set before prepareToPlay, so that the processor already knows it runs offline while it
    // prepares.
    processor.setNonRealtime(true);
    processor.setPlayConfigDetails(0, 2, sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    return processor.getLatencySamples();
}

RenderStats renderScript(CorvelProcessor& processor, const RenderScript& script,
                         const RenderSettings& settings, AudioSink& sink)
{
    RenderStats stats;
    const double rate = settings.sampleRate;
    const juce::int64 latency = juce::jmax(0, processor.getLatencySamples());

    // The main part must contain the last MIDI event, not end on it, hence the extra frame: an
    // event at 1 s and 48000 Hz needs at least 48001 frames. A control adds that frame only when
    // it is flagged as lengthening.
    juce::int64 mainFrames = frameAt(script.lengthSeconds, rate);
    for (const auto& event : script.midi)
        mainFrames = juce::jmax(mainFrames, frameAt(event.seconds, rate) + 1);
    for (const auto& control : script.controls)
        mainFrames = juce::jmax(mainFrames, frameAt(control.seconds, rate) + (control.lengthens ? 1 : 0));

    const auto tailFrames = [&]
    {
        // A tail given by the user is taken uncapped. The processor's own is limited, since a
        // plug-in may report a very long or infinite one.
        const double seconds = settings.tailSeconds
                                   ? *settings.tailSeconds
                                   : juce::jmin(processor.getTailLengthSeconds(), settings.tailCapSeconds);
        return frameAt(seconds, rate);
    };
    // The tail is taken again once the music has played: tempo-synced delays follow the last tempo.
    juce::int64 total = mainFrames + latency + tailFrames();
    bool tailSettled = false;

    RenderPlayHead playHead(script, rate);
    processor.setPlayHead(&playHead);

    juce::AudioBuffer<float> buffer(2, settings.blockSize);
    juce::MidiBuffer midi;
    size_t nextControl = 0;
    size_t nextMidi = 0;
    juce::int64 position = 0;
    const double cpuStart = threadCpuSeconds();

    while (position < total)
    {
        if (settings.cancel != nullptr && settings.cancel->load())
        {
            stats.error = interruptionMessage;
            break;
        }
        // Until the tail is settled no block crosses mainFrames, so this runs exactly when the
        // main part has been played. The new total may be shorter than the old one, even leaving
        // nothing more to render.
        if (!tailSettled && position >= mainFrames)
        {
            tailSettled = true;
            total = mainFrames + latency + tailFrames();
            if (position >= total)
                break;
        }

        while (nextControl < script.controls.size() &&
               frameAt(script.controls[nextControl].seconds, rate) <= position)
            performControl(processor, script.controls[nextControl++], settings);

        // The block ends at the nearest of the render's end, the block size, the end of the main
        // part and the next control. At position 1000 with blocks of 512 and a control at 1200 it
        // is 200 frames long. Controls already due were performed above, so the next one lies
        // after position and the length is at least 1.
        juce::int64 end = juce::jmin(total, position + settings.blockSize);
        if (!tailSettled)
            end = juce::jmin(end, mainFrames);
        if (nextControl < script.controls.size())
            end = juce::jmin(end, frameAt(script.controls[nextControl].seconds, rate));
        const int length = static_cast<int>(end - position);

        midi.clear();
        // Earlier blocks took the events before position, so the offsets here run from 0 to length
        // - 1.
        while (nextMidi < script.midi.size() && frameAt(script.midi[nextMidi].seconds, rate) < end)
        {
            const auto& event = script.midi[nextMidi++];
            midi.addEvent(event.message, static_cast<int>(frameAt(event.seconds, rate) - position));
        }

        playHead.setFrame(position);
        // Reuses the memory already allocated when a split makes the block shorter; old samples
        // are not cleared.
        buffer.setSize(2, length, false, false, true);
        processor.processBlock(buffer, midi);
        if (settings.afterBlock)
            settings.afterBlock();

        // The first `latency` frames are the effects' delay, not music: they are dropped.
        const int skip = static_cast<int>(
            std::clamp(latency - position, juce::int64{0}, static_cast<juce::int64>(length)));
        // With a latency of 700 and blocks of 512, the first block is dropped whole, and the
        // second skips 188 frames and writes 324.
        if (skip < length)
        {
            for (int channel = 0; channel < 2; ++channel)
                stats.peak = juce::jmax(stats.peak, buffer.getMagnitude(channel, skip, length - skip));
            if (!sink.write(buffer, skip, length - skip))
            {
                stats.error = sink.writeFailure();
                if (stats.error.isEmpty())
                    stats.error = "Cannot write the rendered audio.";
                break;
            }
            stats.frames += length - skip;
        }
        position = end;
        // Counted without the latency, so a finished render reports done equal to total.
        if (settings.progress)
            settings.progress(std::max(juce::int64{0}, position - latency), total - latency);
    }

    stats.cpuSeconds = threadCpuSeconds() - cpuStart;
    // Reached after a cancel or a failed write too. The play head is a local object, so the
    // processor must let go of it before this function returns.
    processor.setPlayHead(nullptr);
    processor.releaseResources();
    return stats;
}

} // namespace rasmet::render
