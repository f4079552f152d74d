/*
 * Synthesises guitar recordings from a recipe and a seed. The raw performance is rendered first,
 * as plucked strings, filtered noise or body resonances; it is then coloured by pickup or
 * microphone filters, and finally scaled, faded and interleaved as floats. Times inside a sound
 * are counted from the end of a silent pre-roll, which the Timeline carries along. One random
 * generator runs through the whole rendering, so the order of its draws is part of the result:
 * moving or adding a draw changes the sound for a given seed.
 */
#include "DemoSounds.h"

#include "StringModel.h"
#include "common/GuitarStrings.h"

#include <algorithm>
#include <cmath>

namespace rasmet::demo
{
namespace
{

// Higher strings die away faster, by the square root of the frequency ratio: 82.4 Hz gives 10 and
// two octaves higher gives 5, with the result held between 1.2 and 12.
double fundamentalDecay(double note)
{
    return std::clamp(10.0 * std::sqrt(82.4 / midiToHz(note)), 1.2, 12.0);
}

// Peak level by dynamic layer: a harder pick is louder as well as brighter.
double layerLevel(int layer)
{
    static const double levels[] = {0.2, 0.34, 0.55, 0.82};
    return levels[std::clamp(layer, 0, 3)];
}

// The four layers give 0.3, 0.5, 0.7 and 0.9; a layer outside 0 to 3 takes the nearest end.
double layerBrightness(int layer)
{
    return 0.3 + 0.2 * double(std::clamp(layer, 0, 3));
}

struct Timeline
{
    double rate;
    std::size_t preRoll;
    // Length of the whole buffer in samples, pre-roll included.
    std::size_t total;
};

Timeline timeline(double rate, double seconds)
{
    const auto preRoll = std::size_t(preRollSeconds * rate);
    // At least 8 samples follow the pre-roll, however short the requested sound is.
    return {rate, preRoll, std::max<std::size_t>(preRoll + 8, std::size_t(seconds * rate))};
}

// One string, optionally moving in pitch at a given time.
std::vector<double> renderString(const Timeline& t, DemoRandom& random, double startNote, double endNote,
                                 double moveAt, double moveSeconds, bool reexcite, double decay,
                                 double brightness, double pickPosition)
{
    WaveguideString string(t.rate);
    string.setPitch(startNote);
    string.setLoss(decay, brightness);
    std::vector<double> out(t.total, 0.0);
    // The move time counts from the pluck, so the pre-roll has to be added to get a buffer index.
    const auto moveStart = t.preRoll + std::size_t(moveAt * t.rate);
    // A length of at least one sample keeps the progress division below from dividing by zero.
    const auto moveLength = std::max<std::size_t>(1, std::size_t(moveSeconds * t.rate));
    bool excited = false, tapped = false;
    for (std::size_t i = t.preRoll; i < t.total; ++i)
    {
        if (!excited)
        {
            string.excite(random, 1.0, brightness, pickPosition);
            excited = true;
        }
        if (startNote != endNote && i >= moveStart)
        {
            // The glide is linear in semitones: from 57 to 59, half the move stands at 58. After
            // the move, progress stays at 1 and holds the end note.
            const double progress = std::min(1.0, double(i - moveStart) / double(moveLength));
            string.setPitch(startNote + (endNote - startNote) * progress);
            // A legato gets one weaker second pluck at the moment the pitch starts to move, like a
            // finger landing on the string.
            if (reexcite && !tapped)
            {
                string.excite(random, 0.35, brightness * 0.8, 0.3);
                tapped = true;
            }
        }
        out[i] = string.tick();
    }
    return out;
}

void addNoiseBurst(std::vector<double>& out, const Timeline& t, DemoRandom& random, double at, double level,
                   double decaySeconds, double lowHz, double highHz)
{
    auto high = Biquad::highPass(t.rate, lowHz, 0.7);
    auto low = Biquad::lowPass(t.rate, highHz, 0.7);
    const auto start = t.preRoll + std::size_t(at * t.rate);
    const double perSample = std::exp(-1.0 / (decaySeconds * t.rate));
    double envelope = level;
    for (std::size_t i = start; i < out.size() && envelope > 1e-6; ++i, envelope *= perSample)
        out[i] += envelope * low.process(high.process(random.bipolar()));
}

std::vector<double> renderBody(const Timeline& t, DemoRandom& random, int variant)
{
    std::vector<double> out(t.total, 0.0);
    // The variant shifts the lowest and highest resonance, so knocks differ: variant 0 has 95 and
    // 480 Hz, variant 1 has 105 and 520 Hz.
    Biquad modes[] = {Biquad::bandPass(t.rate, 95.0 + 10.0 * variant, 8.0),
                      Biquad::bandPass(t.rate, 210.0, 6.0),
                      Biquad::bandPass(t.rate, 480.0 + 40.0 * variant, 4.0)};
    const double weights[] = {1.0, 0.6, 0.35};
    for (std::size_t i = t.preRoll; i < t.total; ++i)
    {
        const auto n = i - t.preRoll;
        // The strike is a ramp of 40 samples falling to zero; after that only the resonances ring
        // on.
        const double hit = n < 40 ? (1.0 - double(n) / 40.0) * (0.6 + 0.4 * random.bipolar()) : 0.0;
        double sum = 0.0;
        for (int m = 0; m < 3; ++m)
            sum += weights[m] * modes[m].process(hit);
        out[i] = sum;
    }
    addNoiseBurst(out, t, random, 0.0, 0.05, 0.01, 800.0, 6000.0);
    return out;
}

std::vector<double> renderPerformance(const SoundRecipe& recipe, const Timeline& t, DemoRandom& random)
{
    // Undoes the pitch ratio to find the note the string itself is tuned to: pitch 64 with ratio 2
    // is rendered as 52.
    const double note = recipe.pitch - 12.0 * std::log2(recipe.pitchRatio);
    // These two draws happen for every kind, even where the values go unused, so they belong to
    // each seed's sequence.
    const double brightness = layerBrightness(recipe.layer) + 0.04 * random.bipolar();
    const double pick = 0.11 + 0.03 * random.unit();
    const double seconds = double(t.total) / t.rate;
    const auto openNote = [](int string)
    { return static_cast<double>(standardOpenNotes[static_cast<std::size_t>(string % guitarStringCount)]); };

    switch (recipe.kind)
    {
    case SoundKind::note:
        return renderString(t, random, note, note, 0, 0, false, fundamentalDecay(note), brightness, pick);
    case SoundKind::harmonic:
    {
        // Touching the node leaves the string ringing at the harmonic: smooth and bell-like.
        auto out = renderString(t, random, note, note, 0, 0, false, fundamentalDecay(note) * 1.5, 0.15, 0.5);
        addNoiseBurst(out, t, random, 0.0, 0.02, 0.004, 2000.0, 8000.0);
        return out;
    }
    case SoundKind::slide:
    case SoundKind::legato:
    {
        const bool slide = recipe.kind == SoundKind::slide;
        const double moveAt = transitionStart(seconds);
        const double moveTime = transitionLength(recipe.kind, seconds);
        // The string starts the interval below its target and arrives on the note: for 59 with
        // interval 2 it begins at 57. A slide glides without a new pluck and gets finger noise
        // instead.
        auto out = renderString(t, random, note - recipe.interval, note, moveAt, moveTime, !slide,
                                fundamentalDecay(note), brightness, pick);
        if (slide)
            addNoiseBurst(out, t, random, moveAt, 0.015, moveTime, 1500.0, 5000.0);
        return out;
    }
    case SoundKind::palmMute:
        return renderString(t, random, note, note, 0, 0, false, 0.18, 0.25, pick);
    case SoundKind::release:
    {
        // The later scaling to a common peak removes absolute loudness, so the factor 0.3 matters
        // only as the balance between string and noise.
        auto out = renderString(t, random, note, note, 0, 0, false, 0.05, 0.5, pick);
        for (auto& x : out)
            x *= 0.3;
        addNoiseBurst(out, t, random, 0.0, 0.25, 0.03, 900.0, 4000.0);
        return out;
    }
    case SoundKind::mutedString:
        // The pitch comes from the string chosen by the variant, not from the recipe's pitch.
        return renderString(t, random, openNote(recipe.variant) + 3, openNote(recipe.variant) + 3, 0, 0,
                            false, 0.06, 0.55, pick);
    case SoundKind::mutedStrings:
    {
        std::vector<double> out(t.total, 0.0);
        // Variants 0 to 3 strum two to five strings, then the pattern repeats.
        const int count = 2 + recipe.variant % 4;
        for (int s = 0; s < count; ++s)
        {
            Timeline shifted = t;
            // Each string starts 12 ms after the one before, so the fifth enters at 48 ms. The
            // check below stops the strum when too little of the buffer is left.
            shifted.preRoll = t.preRoll + std::size_t(0.012 * s * t.rate);
            if (shifted.preRoll + 8 >= t.total)
                break;
            const auto one =
                renderString(shifted, random, openNote(s) + 2, openNote(s) + 2, 0, 0, false, 0.07, 0.5, pick);
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] += one[i];
        }
        return out;
    }
    case SoundKind::knock:
        return renderBody(t, random, recipe.variant);
    case SoundKind::fingerSqueak:
    {
        std::vector<double> out(t.total, 0.0);
        auto band = Biquad::bandPass(t.rate, 2500.0, 3.0);
        for (std::size_t i = t.preRoll; i < t.total; ++i)
        {
            const double x = double(i - t.preRoll) / t.rate;
            // The band's centre climbs from 2000 to 4000 Hz in 0.25 seconds, recalculated every 64
            // samples to save work.
            if ((i & 63) == 0)
                band = [&]
                {
                    auto next = Biquad::bandPass(t.rate, 2000.0 + 8000.0 * std::min(x, 0.25), 3.0);
                    // Carrying over the filter's past samples avoids a click at each change of
                    // coefficients.
                    next.x1 = band.x1, next.x2 = band.x2, next.y1 = band.y1, next.y2 = band.y2;
                    return next;
                }();
            // A half sine swells to its peak at 0.125 seconds and is back near zero at 0.25, where
            // it stays.
            out[i] = band.process(random.bipolar()) * std::sin(3.14159265 * std::min(1.0, x / 0.25));
        }
        return out;
    }
    case SoundKind::pickRest:
    {
        auto out = renderString(t, random, 52.0, 52.0, 0, 0, false, 0.04, 0.7, pick);
        addNoiseBurst(out, t, random, 0.0, 0.6, 0.003, 3000.0, 12000.0);
        return out;
    }
    }
    return std::vector<double>(t.total, 0.0);
}

// A pickup hears the string at one point: a comb of its distance from the bridge, then the
// resonance of its coil.
std::vector<double> pickupTone(const std::vector<double>& in, double rate, double periodSamples,
                               double position, double resonanceHz, double q)
{
    // The delay is the wave's trip from the pickup to the bridge and back: a period of 100 samples
    // at position 0.12 gives 24 samples. Frequencies that fit this delay a whole number of times
    // are weakened to 0.3 rather than removed.
    const auto delay = std::max<std::size_t>(1, std::size_t(2.0 * position * periodSamples));
    auto high = Biquad::highPass(rate, 70.0, 0.7);
    auto low = Biquad::lowPass(rate, resonanceHz, q);
    std::vector<double> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = low.process(high.process(in[i] - 0.7 * (i >= delay ? in[i - delay] : 0.0)));
    return out;
}

} // namespace

// Mixes the direct string with three body resonances and one reflection 6.3 ms later, then trims
// both ends of the spectrum.
std::vector<double> microphoneTone(const std::vector<double>& in, double rate)
{
    Biquad modes[] = {Biquad::bandPass(rate, 105.0, 3.0), Biquad::bandPass(rate, 230.0, 4.0),
                      Biquad::bandPass(rate, 520.0, 2.5)};
    auto air = Biquad::lowPass(rate, 9000.0, 0.7);
    auto high = Biquad::highPass(rate, 60.0, 0.7);
    const auto reflection = std::size_t(0.0063 * rate);
    std::vector<double> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const double x = in[i];
        const double body = 0.9 * modes[0].process(x) + 0.6 * modes[1].process(x) + 0.4 * modes[2].process(x);
        const double echo = i >= reflection ? 0.22 * in[i - reflection] : 0.0;
        out[i] = air.process(high.process(0.65 * x + body + echo));
    }
    return out;
}

namespace
{

// All channels must be equally long, and there must be at least one. They share one peak, which
// keeps the balance between two pickups.
std::vector<float> finish(const std::vector<std::vector<double>>& channels, double level, double rate)
{
    // The tiny starting peak keeps a silent sound from being divided by zero.
    double peak = 1e-12;
    for (const auto& c : channels)
        for (auto x : c)
            peak = std::max(peak, std::abs(x));
    const auto frames = channels.front().size();
    // The fade lasts 20 ms, or a quarter of a very short sound. At 48000 Hz that is 960 frames,
    // falling from 1 to 1/960 so that the recording ends without a click.
    const auto fade = std::min<std::size_t>(frames / 4, std::size_t(0.02 * rate));
    std::vector<float> out(frames * channels.size());
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double tail = i + fade >= frames && fade > 0 ? double(frames - i) / double(fade) : 1.0;
        for (std::size_t c = 0; c < channels.size(); ++c)
            out[i * channels.size() + c] = float(channels[c][i] / peak * level * tail);
    }
    return out;
}

// The limits only shorten: a recipe of 3 seconds gives a release of 0.35, while one of 0.2 keeps
// its 0.2.
double soundLength(const SoundRecipe& recipe)
{
    const auto k = recipe.kind;
    if (k == SoundKind::release)
        return std::min(recipe.seconds, 0.35);
    if (k == SoundKind::mutedString || k == SoundKind::mutedStrings || k == SoundKind::knock ||
        k == SoundKind::fingerSqueak || k == SoundKind::pickRest)
        return std::min(recipe.seconds, 0.5);
    if (k == SoundKind::palmMute)
        return std::min(recipe.seconds, 1.0);
    return recipe.seconds;
}

double soundLevel(const SoundRecipe& recipe, DemoRandom& random)
{
    // Drawn before the kind is looked at, so each sound uses exactly one draw for its level.
    const double variation = 1.0 + 0.04 * random.bipolar();
    if (recipe.kind == SoundKind::release)
        return 0.12 * variation;
    if (recipe.kind == SoundKind::note || recipe.kind == SoundKind::palmMute)
        return layerLevel(recipe.layer) * variation;
    return 0.5 * variation;
}

} // namespace

double transitionStart(double seconds)
{
    // Sounds shorter than 0.72 seconds move at a quarter of their length, so that a short
    // recording still holds the move: 0.4 seconds gives 0.1.
    return std::min(0.18, seconds * 0.25);
}

double transitionLength(SoundKind kind, double seconds)
{
    return kind == SoundKind::slide ? std::min(0.09, seconds * 0.2) : 0.004;
}

RenderedSound renderSound(const SoundRecipe& recipe, double sampleRate, std::uint64_t seed)
{
    DemoRandom random(seed);
    const auto t = timeline(sampleRate, soundLength(recipe));
    const auto raw = renderPerformance(recipe, t, random);
    const double period = sampleRate / midiToHz(recipe.pitch);
    // Has to stay after the performance, because both draw from the same generator.
    const double level = soundLevel(recipe, random);

    RenderedSound sound;
    switch (recipe.character)
    {
    case Character::archtopPickup:
        // Pickup and microphone hear the same performance, but each is scaled to the level on its
        // own.
        sound.main = finish({pickupTone(raw, sampleRate, period, 0.12, 4800.0, 1.3)}, level, sampleRate);
        sound.microphone = finish({microphoneTone(raw, sampleRate)}, level, sampleRate);
        break;
    case Character::humbucker:
        sound.main = finish({pickupTone(raw, sampleRate, period, 0.16, 3300.0, 1.8)}, level, sampleRate);
        break;
    case Character::sStyle:
        // Must match the number of tones passed to finish, which interleaves them frame by frame.
        sound.channels = 2;
        sound.main = finish({pickupTone(raw, sampleRate, period, 0.07, 6200.0, 1.6),
                             pickupTone(raw, sampleRate, period, 0.19, 4600.0, 1.4)},
                            level, sampleRate);
        break;
    case Character::tStyleBridge:
        sound.main = finish({pickupTone(raw, sampleRate, period, 0.06, 7000.0, 2.0)}, level, sampleRate);
        break;
    case Character::tStyleNeck:
        sound.main = finish({pickupTone(raw, sampleRate, period, 0.22, 3600.0, 1.2)}, level, sampleRate);
        break;
    case Character::lead:
    {
        // A little amplifier grit, as a lead guitar is recorded.
        auto tone = pickupTone(raw, sampleRate, period, 0.15, 4200.0, 1.4);
        // Dividing by the peak first makes the distortion independent of the raw level: the
        // loudest sample reaches tanh(2.5), about 0.99, and one half as loud about 0.85.
        double peak = 1e-12;
        for (auto x : tone)
            peak = std::max(peak, std::abs(x));
        for (auto& x : tone)
            x = std::tanh(2.5 * x / peak);
        sound.main = finish({tone}, level, sampleRate);
        break;
    }
    }
    return sound;
}

} // namespace rasmet::demo
