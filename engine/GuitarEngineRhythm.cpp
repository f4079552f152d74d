/*
 * Drives the rhythm player from the engine's clock and turns its due steps into strums, plucks and
 * damping. The song position and the parameter chord's hold feed `rhythm`; tickRhythm then takes
 * what is due and hands it to playStep or endRhythm. Notes from keys carry their key and the
 * parameter chord's carry -1, which is how the release code tells them apart.
 */
#include "engine/GuitarEngine.h"

#include <algorithm>
#include <utility>

namespace rasmet
{
namespace
{
// More steps than this in one frame means a broken clock, not music.
constexpr int mostStepsPerFrame = 4;
} // namespace

bool GuitarEngine::rhythmFollowsKeys() const noexcept
{
    return current.rhythm.on && rhythm.source() == RhythmPlayer::Source::keys;
}

void GuitarEngine::followSong(const SongPosition& song) noexcept
{
    rhythm.follow(song, current.rhythm, current.tempo, clock());
}

void GuitarEngine::holdRhythm(bool hold) noexcept
{
    // A rhythm driven by keys is left alone here, so the parameter chord can neither take it over
    // nor stop it.
    if (!current.rhythm.on || rhythm.source() == RhythmPlayer::Source::keys)
        return;
    if (hold)
        rhythm.chordArrived(RhythmPlayer::Source::parameters, clock());
    else
        rhythm.requestStop();
}

void GuitarEngine::tickRhythm() noexcept
{
    // After four steps the rest wait for the next call.
    for (int i = 0; i < mostStepsPerFrame && rhythm.playing() && clock() >= rhythm.nextFrame(); ++i)
    {
        const auto due = rhythm.take(clock());
        if (due.ends)
            endRhythm(due.source);
        else
            playStep(due);
    }
}

void GuitarEngine::playStep(const RhythmPlayer::Due& due) noexcept
{
    const bool fromKeys = due.source == RhythmPlayer::Source::keys;
    const int key = fromKeys ? chord.lastKey : -1;
    const int channel = fromKeys && chord.lastKey >= 0 ? chord.lastKeyChannel : 1;
    // The held key's velocity through the pick strength, as the arpeggiator takes it; the parameter
    // chord plays at the pick strength, as the strum buttons do.
    const float velocity =
        fromKeys ? std::clamp(current.velocity * chord.lastKeyVelocity / (100.0f / 127.0f), 0.008f, 1.0f)
                 : current.velocity;
    // A key velocity of 100/127 leaves the pick strength as it is; the step's own strength scales
    // the result after the clamp.
    const auto action = stepAction(due.step, due.handDown, currentChordShape());
    const float strength = velocity * action.strength;
    switch (action.kind)
    {
    case StepAction::Kind::strum:
    case StepAction::Kind::pick:
    {
        const bool pick = action.kind == StepAction::Kind::pick;
        strum(action.direction, pick, key, channel, 0, strength,
              beginStroke(strokeDirection(action.direction, pick)), action.muted);
        break;
    }
    case StepAction::Kind::pluck:
    {
        NoteEvent e;
        if (pluckNote(currentChordShape(), action.string, strokeRequest(key, channel, strength, 0), random,
                      e))
        {
            // The stroke begins only once there is a note, so a pluck that finds none leaves no
            // empty stroke.
            e.stroke = beginStroke(StrokeDirection::pick);
            queue.push(e);
        }
        break;
    }
    case StepAction::Kind::damp:
        dampChord();
        break;
    case StepAction::Kind::none:
    default:
        break;
    }
}

void GuitarEngine::dampChord() noexcept
{
    // Chord notes still waiting go too, or the rest of a slow strum would sound after the damping.
    queue.removeIf([](const NoteEvent& e) { return e.chordNote; });
    // A release of 180 ms gives 32.4 ms; settings above 250 ms all give 45.
    const double ms = std::clamp(static_cast<double>(current.releaseMs) * 0.18, 12.0, 45.0);
    auto& pool = voiceLayer.stringVoices();
    for (int i = 0; i < pool.highWater(); ++i)
        if (auto& v = pool[i]; !v.isFree() && v.chordNote)
            voiceLayer.releaseVoice(v, ms);
}

void GuitarEngine::endRhythm(RhythmPlayer::Source source) noexcept
{
    // The parameter chord's strums ring on, as the strum buttons' do; the keys' end as their keys.
    if (source == RhythmPlayer::Source::keys)
        releaseKeyChordNotes(false);
}

void GuitarEngine::releaseKeyChordNotes(bool onlyUnheld) noexcept
{
    const auto now = clock();
    // onlyUnheld plays no part here: a queued note goes only when its key is up and its channel
    // holds no notes.
    queue.removeIf(
        [this](const NoteEvent& e)
        { return e.chordNote && e.key >= 0 && !heldKeys.held(e.channel, e.key) && !holdsNotes(e.channel); });
    auto& pool = voiceLayer.stringVoices();
    for (int i = 0; i < pool.highWater(); ++i)
    {
        auto& v = pool[i];
        if (v.isFree() || !v.chordNote || v.key < 0 || (onlyUnheld && heldKeys.held(v.channel, v.key)))
            continue;
        // Marked once, so a later call keeps the first release time. The mark is set even where
        // the channel holds its notes and the voice sounds on.
        if (!v.keyReleased)
        {
            v.keyReleased = true;
            v.releaseTime = now;
        }
        if (!holdsNotes(v.channel))
            voiceLayer.releaseVoice(v, current.releaseMs);
    }
}

} // namespace rasmet
