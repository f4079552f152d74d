// How much a distortion aliases: a sine through the pedal (or a recording of another pedal's output),
// and the strongest component below 20 kHz that is neither the sine nor one of its harmonics, in dB
// under the fundamental. Aliases are the harmonics above the oversampled Nyquist frequency folded
// back into the audio band.
//
//   corvel-pedal-alias --model 0..3 --freq HZ [--level L] [--drive PERCENT] [--out FILE.raw]
//       renders the pedal's model at full drive (or the given one), tone and level at their defaults,
//       on a sine of amplitude L (0.5); --out keeps the output as raw 32-bit floats, stereo
//   corvel-pedal-alias --raw FILE.raw --freq HZ
//       measures a raw 32-bit float stereo recording at 48 kHz (as lv2chain -o writes)
#include "effects/DistortionPedal.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int order = 16; // 65536 samples, 0.73 Hz a bin
constexpr int length = 1 << order;
constexpr int settle = 24000;

// The strongest non-harmonic component below 20 kHz, in dB under the fundamental, of the left channel.
double aliasLevel(const std::vector<float>& left, double frequency)
{
    std::vector<float> data(2 * length, 0.0f);
    // A four-term Blackman-Harris window: side lobes 92 dB down, so leakage does not pass for aliases.
    for (int i = 0; i < length; ++i)
    {
        const double x = 2.0 * juce::MathConstants<double>::pi * i / (length - 1);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        data[static_cast<size_t>(i)] = static_cast<float>(w * left[static_cast<size_t>(settle + i)]);
    }
    juce::dsp::FFT fft(order);
    fft.performFrequencyOnlyForwardTransform(data.data());
    const double binHz = rate / length;
    const auto magnitudeAt = [&](double hz)
    {
        const int centre = static_cast<int>(std::lround(hz / binHz));
        float peak = 0.0f;
        for (int b = std::max(0, centre - 6); b <= centre + 6 && b < length / 2; ++b)
            peak = std::max(peak, data[static_cast<size_t>(b)]);
        return static_cast<double>(peak);
    };
    const double fundamental = magnitudeAt(frequency);
    double strongest = 0.0;
    for (int b = static_cast<int>(20.0 / binHz); b < static_cast<int>(20000.0 / binHz); ++b)
    {
        const double hz = b * binHz;
        // The window's main lobe is four bins either side of a component; harmonics are left out.
        const double harmonic = std::round(hz / frequency);
        if (harmonic >= 1.0 && std::abs(hz - harmonic * frequency) <= 8.0 * binHz)
            continue;
        strongest = std::max(strongest, static_cast<double>(data[static_cast<size_t>(b)]));
    }
    return 20.0 * std::log10(std::max(strongest, 1.0e-30) / fundamental);
}

std::vector<float> renderPedal(int model, double frequency, float level, float drive, const char* out)
{
    rasmet::PedalSettings settings;
    settings.enabled = true;
    settings.model = model;
    settings.drive = drive;
    rasmet::DistortionPedal pedal;
    constexpr int block = 512;
    pedal.prepare(rate, block, settings);
    const juce::ScopedNoDenormals noDenormals;
    const int total = settle + length + block;
    std::vector<float> left;
    std::vector<float> interleaved;
    juce::AudioBuffer<float> buffer(2, block);
    for (int start = 0; start < total; start += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto v = static_cast<float>(
                level * std::sin(2.0 * juce::MathConstants<double>::pi * frequency * (start + i) / rate));
            buffer.setSample(0, i, v);
            buffer.setSample(1, i, v);
        }
        pedal.process(buffer, 0, block);
        for (int i = 0; i < block; ++i)
        {
            left.push_back(buffer.getSample(0, i));
            interleaved.push_back(buffer.getSample(0, i));
            interleaved.push_back(buffer.getSample(1, i));
        }
    }
    if (out != nullptr)
        std::ofstream(out, std::ios::binary)
            .write(reinterpret_cast<const char*>(interleaved.data()),
                   static_cast<std::streamsize>(interleaved.size() * sizeof(float)));
    // The pedal's latency does not matter here: the measurement starts well after it.
    return left;
}

std::vector<float> readRaw(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<float> interleaved;
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        interleaved.push_back(frame[0]);
    return interleaved;
}
} // namespace

int main(int argc, char** argv)
{
    int model = -1;
    double frequency = 0.0;
    float level = 0.5f;
    float drive = 100.0f;
    const char* raw = nullptr;
    const char* out = nullptr;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--model")
            model = std::atoi(argv[i + 1]);
        else if (option == "--freq")
            frequency = std::atof(argv[i + 1]);
        else if (option == "--level")
            level = static_cast<float>(std::atof(argv[i + 1]));
        else if (option == "--drive")
            drive = static_cast<float>(std::atof(argv[i + 1]));
        else if (option == "--raw")
            raw = argv[i + 1];
        else if (option == "--out")
            out = argv[i + 1];
    }
    if (frequency <= 0.0 || frequency >= 20000.0 || (raw == nullptr && (model < 0 || model > 3)))
    {
        std::fprintf(stderr, "usage: corvel-pedal-alias (--model 0..3 | --raw FILE.raw) --freq HZ [--level L] "
                             "[--drive PERCENT] [--out FILE.raw]\n");
        return 2;
    }
    const auto left = raw != nullptr ? readRaw(raw) : renderPedal(model, frequency, level, drive, out);
    if (static_cast<int>(left.size()) < settle + length)
    {
        std::fprintf(stderr, "the recording is shorter than %d frames\n", settle + length);
        return 1;
    }
    std::printf("%.1f\n", aliasLevel(left, frequency));
    return 0;
}
