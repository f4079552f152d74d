#pragma once

namespace rasmet
{

// The four interpolation taps of a voice's last direct read of one recording channel. A voice keeps
// its windows from one run of frames to the next, so that a read moving on by one frame decodes one
// new sample even when every frame is a run of its own. An index of -2 marks an empty window.
struct ReadWindow
{
    int index = -2;
    float y0 = 0.0f, y1 = 0.0f, y2 = 0.0f, y3 = 0.0f;

    void invalidate() noexcept { index = -2; }
};

// The channels a voice reads: pickup left and right, microphone left and right.
struct VoiceReadWindows
{
    ReadWindow pickupLeft, pickupRight, micLeft, micRight;
};

} // namespace rasmet
