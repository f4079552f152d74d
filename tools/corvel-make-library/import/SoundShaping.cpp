/*
 * Reshapes rendered recordings: level, channel count, silence at the ends, length, and tone
 * changes that derive muted, harmonic, neck and microphone versions from a plain note. Nearly all
 * of it works in place on every channel alike, so channels stay aligned; the microphone version is
 * returned as a new signal. Silence is judged against the recording's own peak, so an earlier gain
 * does not move the cuts. The length cut also fades the end, and the mute finishes through it.
 */
#include "SoundShaping.h"

#include "../DemoSounds.h"
#include "../StringModel.h"

#include <algorithm>
#include <cmath>

namespace rasmet::import
{
namespace
{

// Level below which a recording counts as silent, relative to its peak: -66 dB.
constexpr float silenceFraction = 0.0005f;
// Both the room left after the last sound and the longest closing fade: 882 frames at 44100 Hz.
constexpr double endFadeSeconds = 0.02;

void filterEach(Audio& audio, demo::Biquad design)
{
    for (auto& channel : audio.channels)
    {
        // A fresh copy per channel, so the filter's memory of one channel does not run into the
        // next.
        auto f = design;
        for (auto& x : channel)
            x = float(f.process(double(x)));
    }
}

} // namespace

float peakOf(const Audio& audio)
{
    float peak = 0.0f;
    for (const auto& channel : audio.channels)
        for (const auto x : channel)
            peak = std::max(peak, std::abs(x));
    return peak;
}

void applyGain(Audio& audio, double gain)
{
    for (auto& channel : audio.channels)
        for (auto& x : channel)
            x = float(double(x) * gain);
}

// Folds to mono or doubles mono to stereo; other combinations are left as they are.
void toChannels(Audio& audio, int channels)
{
    const auto frames = size_t(audio.frames());
    if (channels == 1 && audio.channels.size() > 1)
    {
        std::vector<float> mono(frames, 0.0f);
        // An average, not a sum, so folding cannot raise the peak: two channels count half each.
        const auto scale = 1.0f / float(audio.channels.size());
        for (const auto& channel : audio.channels)
            for (size_t i = 0; i < frames; ++i)
                mono[i] += channel[i] * scale;
        audio.channels = {std::move(mono)};
    }
    else if (channels == 2 && audio.channels.size() == 1)
        audio.channels.push_back(audio.channels.front());
}

void trimLeadingSilence(Audio& audio)
{
    const float threshold = peakOf(audio) * silenceFraction;
    // Becomes the earliest sound in any channel, and one common cut keeps the channels in step.
    int first = audio.frames();
    for (const auto& channel : audio.channels)
        for (int i = 0; i < std::min(first, int(channel.size())); ++i)
            if (std::abs(channel[size_t(i)]) > threshold)
            {
                first = i;
                break;
            }
    // Some pre-roll stays before the first sound. A cut that would take the whole recording is not
    // made.
    const int cut = std::max(0, first - int(demo::preRollSeconds * audio.rate));
    if (cut > 0 && cut < audio.frames())
        for (auto& channel : audio.channels)
            channel.erase(channel.begin(), channel.begin() + cut);
}

void trimTrailingSilence(Audio& audio)
{
    // A tenth of the leading threshold, about -86 dB from the peak, so a long quiet decay is kept.
    const float threshold = peakOf(audio) * silenceFraction * 0.1f;
    int last = 0;
    for (const auto& channel : audio.channels)
        for (int i = int(channel.size()) - 1; i > last; --i)
            if (std::abs(channel[size_t(i)]) > threshold)
            {
                last = i;
                break;
            }
    // A little room after the last sound, for the fade.
    const auto keep = size_t(std::min(audio.frames(), last + 1 + int(endFadeSeconds * audio.rate)));
    // At least 8 frames remain; a shorter channel is filled with zeros.
    for (auto& channel : audio.channels)
        channel.resize(std::max<size_t>(keep, 8));
}

// Shortens but does not lengthen, then fades the end to zero.
void cutToLength(Audio& audio, double seconds)
{
    const auto frames = std::min(audio.frames(), std::max(8, int(std::lround(seconds * audio.rate))));
    for (auto& channel : audio.channels)
        channel.resize(size_t(frames));
    // At most a quarter of the length: 1000 frames at 44100 Hz fade over 250, not 882.
    const int fade = std::min(frames / 4, int(endFadeSeconds * audio.rate));
    for (auto& channel : audio.channels)
        for (int i = 0; i < fade; ++i)
            channel[size_t(frames - 1 - i)] *= float(i) / float(fade);
}

void dampIntoMute(Audio& audio)
{
    filterEach(audio, demo::Biquad::lowPass(audio.rate, 1400.0, 0.6));
    // The level falls to about 37 percent every 0.12 seconds, which leaves about 0.0002 of it
    // after one second.
    const double perSample = std::exp(-1.0 / (0.12 * audio.rate));
    for (auto& channel : audio.channels)
    {
        double envelope = 1.0;
        for (auto& x : channel)
        {
            x = float(double(x) * envelope);
            envelope *= perSample;
        }
    }
    // At most one second long; a shorter recording keeps its length but still gets the closing
    // fade.
    cutToLength(audio, std::min(1.0, double(audio.frames()) / audio.rate));
}

void filterIntoHarmonic(Audio& audio, double pitch)
{
    const double hz = 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0);
    // Pitch 69 is 440 Hz and gives a corner of 968 Hz. The cap keeps the corner of high notes
    // below half the sample rate, where the filter design needs it.
    const double corner = std::min(0.4 * audio.rate, 2.2 * hz);
    filterEach(audio, demo::Biquad::lowPass(audio.rate, corner, 0.7));
    // The second pass doubles the attenuation in decibels, for a steeper slope.
    filterEach(audio, demo::Biquad::lowPass(audio.rate, corner, 0.7));
    // A finger lifted off the node, not a pick: the tone swells in over a few milliseconds.
    const int swell = int(0.008 * audio.rate);
    for (auto& channel : audio.channels)
        for (int i = 0; i < std::min(swell, int(channel.size())); ++i)
            channel[size_t(i)] *= float(i) / float(swell);
}

void darkenForNeck(Audio& audio)
{
    filterEach(audio, demo::Biquad::lowPass(audio.rate, 3600.0, 0.8));
}

// Reads the first channel, which must exist, so fold stereo with `toChannels` beforehand.
std::vector<float> microphoneTwin(const Audio& mono)
{
    const auto& in = mono.channels.front();
    const std::vector<double> signal(in.begin(), in.end());
    const auto body = demo::microphoneTone(signal, mono.rate);
    // Tiny starting values keep the division below defined for silent input.
    double peakIn = 1e-12, peakOut = 1e-12;
    for (size_t i = 0; i < in.size(); ++i)
    {
        peakIn = std::max(peakIn, double(std::abs(in[i])));
        peakOut = std::max(peakOut, std::abs(body[i]));
    }
    std::vector<float> out(in.size());
    // Brings the new peak back to the input's: 0.5 in and 0.8 out scale by 0.625.
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = float(body[i] * peakIn / peakOut);
    return out;
}

} // namespace rasmet::import
