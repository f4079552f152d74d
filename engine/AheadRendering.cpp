#include "engine/VoiceEngine.h"

#include <algorithm>

// How VoiceEngine serves short calls from frames rendered ahead of the clock, and how it settles
// the voices back to the clock when something looks at or changes them.

namespace rasmet
{
void VoiceEngine::renderStretch(float* left, float* right, int frames) noexcept
{
    frames = std::clamp(frames, 1, maxStretch);
    while (frames > 0)
    {
        if (ahead.frames == 0)
        {
            // As many frames ahead as have passed untouched: a window that an event cuts short
            // costs at most as much again as the frames it served.
            const int window = std::min(untouchedFrames, longestWindow);
            if (window <= frames || window < minAheadFrames)
            {
                publishActive(mix(left, right, frames));
                frameClock += frames;
                untouchedFrames = std::min(untouchedFrames + frames, maxStretch);
                return;
            }
            openWindow(window);
        }
        const int n = std::min(frames, ahead.frames - ahead.served);
        serve(left, right, n);
        left += n;
        right += n;
        frames -= n;
    }
}

void VoiceEngine::renderStretchBending(float* left, float* right, int frames, int channel,
                                       const float* ratios) noexcept
{
    frames = std::clamp(frames, 1, maxStretch);
    // Every frame changes the voices: nothing can be rendered ahead.
    settle();
    bendLane = {channel, ratios};
    publishActive(mix(left, right, frames));
    bendLane = {};
    controllers[channel].pitchBendRatio = ratios[frames - 1];
    frameClock += frames;
}

void VoiceEngine::openWindow(int frames) noexcept
{
    ahead.start = frameClock;
    ahead.strings.copyUsed(strings);
    ahead.releases.copyUsed(releases);
    ahead.gestures.copyUsed(gestures);
    ahead.microphone = microphone;
    ahead.releaseNoise = releaseNoise;
    ahead.gestureLevel = gestureLevel;
    ahead.vibratoPhase = vibratoPhase;
    int sounding = 0;
    for (int i = 0; i < strings.highWater(); ++i)
        sounding += strings[i].isFree() ? 0 : 1;
    ahead.soundingAtStart = sounding;

    ahead.endCount = 0;
    ahead.endsApplied = 0;
    deferEnds = true;
    mix(ahead.left, ahead.right, frames);
    deferEnds = false;
    // Frame by frame the ends come in frame order, and within a frame in slot order: a stable
    // insertion sort (the ends are few, and a library sort may take memory).
    for (int i = 1; i < ahead.endCount; ++i)
    {
        const auto end = ahead.ends[i];
        int j = i;
        for (; j > 0 && ahead.ends[j - 1].frame > end.frame; --j)
            ahead.ends[j] = ahead.ends[j - 1];
        ahead.ends[j] = end;
    }
    ahead.frames = frames;
    ahead.served = 0;
}

void VoiceEngine::serve(float* left, float* right, int frames) noexcept
{
    std::copy(ahead.left + ahead.served, ahead.left + ahead.served + frames, left);
    std::copy(ahead.right + ahead.served, ahead.right + ahead.served + frames, right);
    ahead.served += frames;
    // A voice that ends at frame e has sounded in every frame before it.
    const auto until = ahead.start + ahead.served;
    while (ahead.endsApplied < ahead.endCount && ahead.ends[ahead.endsApplied].frame < until)
        applyEnd(ahead.ends[ahead.endsApplied++]);
    publishActive(ahead.soundingAtStart - ahead.endsApplied);
    frameClock += frames;
    untouchedFrames = std::min(untouchedFrames + frames, maxStretch);
    if (ahead.served == ahead.frames)
        ahead.frames = 0;
}

void VoiceEngine::rewind() noexcept
{
    // Back to the window's start, then the frames already served again: the ends among them have
    // taken effect, so they are only noted, and the output is what was served.
    strings.copyUsed(ahead.strings);
    releases.copyUsed(ahead.releases);
    gestures.copyUsed(ahead.gestures);
    microphone = ahead.microphone;
    releaseNoise = ahead.releaseNoise;
    gestureLevel = ahead.gestureLevel;
    vibratoPhase = ahead.vibratoPhase;
    const int served = ahead.served;
    ahead.frames = 0;
    if (served == 0)
        return;
    const auto now = frameClock;
    frameClock = ahead.start;
    ahead.endCount = 0;
    deferEnds = true;
    mix(ahead.left, ahead.right, served);
    deferEnds = false;
    ahead.endCount = 0;
    frameClock = now;
}

void VoiceEngine::applyEnd(const AheadWindow::End& end) noexcept
{
    if (!end.fading)
    {
        StringVoice ended;
        ended.serial = end.serial;
        ended.string = end.string;
        ended.note = end.note;
        recordEnd(ended, VoiceEndCause::faded, end.frame);
    }
    if (lastVoice[static_cast<std::size_t>(end.string)] == end.slot)
    {
        lastVoice[static_cast<std::size_t>(end.string)] = -1;
        observed.setShownFret(end.string, -1);
    }
}

void VoiceEngine::publishActive(int sounding) noexcept
{
    if (sounding != activeVoices)
    {
        activeVoices = sounding;
        observed.activeVoices.store(sounding, std::memory_order_relaxed);
    }
}

} // namespace rasmet
