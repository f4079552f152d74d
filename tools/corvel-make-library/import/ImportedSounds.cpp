/*
 * Makes the samples of one layout file as its plan says. make hands generated files to the
 * generator; for the others makeAudio renders one or two source notes through renderNote, shapes
 * them and fits channels and length. make then applies the model's gain, holds the peak under the
 * ceiling, interleaves the channels and derives the microphone sound. Level measuring calls
 * makeAudio directly, so it hears files before any model gain.
 */
#include "ImportedSounds.h"

#include "Glide.h"
#include "SoundShaping.h"

#include "engine/VelocityCurve.h"

#include <cmath>

namespace rasmet::import
{

using Kind = FilePlan::Kind;

// The renderer is owned; the plan, gains, resampler and outcomes are held by reference and must
// outlive this object. The outcomes need an entry for every layout file before make is called.
ImportedSounds::ImportedSounds(const ImportPlan& importPlan, std::unique_ptr<SourceRenderer> sourceRenderer,
                               const ModelGains& modelGains, const SincResampler& sharedResampler,
                               std::vector<FileOutcome>& fileOutcomes)
    : plan(importPlan), renderer(std::move(sourceRenderer)), gains(modelGains), resampler(sharedResampler),
      outcomes(fileOutcomes)
{
}

bool ImportedSounds::renderNote(const SourcePick& pick, double pitch, double rate, double seconds, Audio& out,
                                juce::String& error)
{
    if (renderer == nullptr || !renderer->render(pick, pitch, rate, seconds, out, error))
    {
        if (error.isEmpty())
            error = "The source cannot be played.";
        return false;
    }
    trimLeadingSilence(out);
    trimTrailingSilence(out);
    // Rejecting silence here is what lets makeAudio divide by the peak of a rendered note.
    if (out.frames() < 4 || peakOf(out) <= 0.0f)
    {
        error = "A source recording is silent at note " + juce::String(pitch, 2) + ".";
        return false;
    }
    return true;
}

bool ImportedSounds::makeAudio(const demo::LayoutFile& file, Audio& audio, juce::String& error)
{
    const auto& p = plan.files[size_t(file.index)];
    const double rate = file.sampleRate;
    const double seconds = file.sound.seconds;
    switch (p.kind)
    {
    case Kind::generated:
        audio = {};
        return true;
    case Kind::note:
    case Kind::release:
        if (!renderNote(p.pick, p.pitch, rate, seconds, audio, error))
            return false;
        if (p.matchLevel)
        {
            Audio first;
            if (!renderNote(p.levelOf, p.pitch, rate, seconds, first, error))
                return false;
            // If the first take peaks at 0.6 and the borrowed one at 0.3, the gain is 2. Both are
            // rendered at the same pitch and length, so the peaks compare like with like.
            applyGain(audio, double(peakOf(first)) / double(peakOf(audio)));
        }
        break;
    case Kind::mute:
        if (!renderNote(p.pick, p.pitch, rate, std::min(seconds, 1.0), audio, error))
            return false;
        dampIntoMute(audio);
        break;
    case Kind::harmonic:
        if (!renderNote(p.pick, p.pitch, rate, seconds, audio, error))
            return false;
        filterIntoHarmonic(audio, p.pitch);
        break;
    case Kind::glide:
    {
        Audio first, second;
        if (!renderNote(p.from, p.fromPitch, rate, seconds, first, error) ||
            !renderNote(p.pick, p.pitch, rate, seconds, second, error))
            return false;
        GlideMove move;
        move.start = demo::transitionStart(seconds);
        move.length = demo::transitionLength(file.sound.kind, seconds);
        // The flag is set for legato moves and stays off for slides.
        move.reattack = file.sound.kind == demo::SoundKind::legato;
        audio = glide(first, p.fromPitch, second, p.pitch, move, seconds, resampler);
        break;
    }
    }
    // The source's own response to velocity is in the recording; the engine applies its velocity
    // law on top, so that much comes out again.
    if (p.kind != Kind::release)
        applyGain(audio, 1.0 / double(velocityCurve(float(p.velocity) / 127.0f)));
    toChannels(audio, file.channels);
    if (file.slot.model == demo::tStyleModel && file.slot.pickup == 1)
        darkenForNeck(audio);
    // The cut comes last, so the length holds whatever the shaping before it did.
    cutToLength(audio, seconds);
    return true;
}

bool ImportedSounds::make(const demo::LayoutFile& file, demo::RenderedSound& sound, juce::String& error)
{
    auto& outcome = outcomes[size_t(file.index)];
    // Generated files skip the model gain and the ceiling: their peak is recorded as it is and
    // limited stays false.
    if (plan.files[size_t(file.index)].kind == Kind::generated)
    {
        sound = demo::renderSound(file.sound, double(file.sampleRate), file.seed);
        for (const auto x : sound.main)
            outcome.peak = std::max(outcome.peak, std::abs(x));
        return true;
    }
    Audio audio;
    if (!makeAudio(file, audio, error))
    {
        error = file.path + ": " + error;
        return false;
    }
    applyGain(audio, gains[size_t(file.slot.model)]);
    outcome.peak = peakOf(audio);
    if (outcome.peak > ceilingPeak)
    {
        // A peak of 1.4 gets a gain of 0.7, and the recorded peak becomes the ceiling itself.
        // Levels are set from first takes of plain notes, so other sounds can still land above it.
        applyGain(audio, ceilingPeak / outcome.peak);
        outcome.peak = ceilingPeak;
        outcome.limited = true;
    }
    sound.channels = int(audio.channels.size());
    sound.main.resize(size_t(audio.frames()) * audio.channels.size());
    // Frames are interleaved: in stereo, frame 3 of channel 1 goes to index 7. Every channel must
    // be as long as the first, which sets the frame count.
    for (size_t c = 0; c < audio.channels.size(); ++c)
        for (size_t i = 0; i < size_t(audio.frames()); ++i)
            sound.main[i * audio.channels.size() + c] = audio.channels[c][i];
    if (file.micPath.isNotEmpty())
    {
        // Derived after gain and ceiling, so the microphone sound follows the level of the pickup
        // sound, and cut to the same duration.
        sound.microphone = microphoneTwin(audio);
        Audio twin{{sound.microphone}, audio.rate};
        cutToLength(twin, double(audio.frames()) / audio.rate);
        sound.microphone = std::move(twin.channels.front());
    }
    return true;
}

} // namespace rasmet::import
