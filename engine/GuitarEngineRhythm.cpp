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
    if (!current.rhythm.on || rhythm.source() == RhythmPlayer::Source::keys)
        return;
    if (hold)
        rhythm.chordArrived(RhythmPlayer::Source::parameters, clock());
    else
        rhythm.requestStop();
}

void GuitarEngine::tickRhythm() noexcept
{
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
    float velocity =
        fromKeys ? std::clamp(current.velocity * chord.lastKeyVelocity / (100.0f / 127.0f), 0.008f, 1.0f)
                 : current.velocity;
    if (due.step.soft)
        velocity *= engineConfig::softStepStrength;
    if (due.step.accent)
        velocity *= engineConfig::accentStrength;

    const auto strike = [&](int direction, bool pick, bool muted = false) {
        strum(direction, pick, key, channel, 0, velocity, beginStroke(strokeDirection(direction, pick)),
              muted);
    };
    switch (due.step.kind)
    {
    case StepKind::down:
        strike(+1, false);
        break;
    case StepKind::up:
        strike(-1, false);
        break;
    case StepKind::mute:
        strike(due.handDown ? +1 : -1, false, true);
        break;
    case StepKind::pick:
        strike(+1, true);
        break;
    case StepKind::bass:
    case StepKind::alternateBass:
    {
        const ChordShape shape = currentChordShape();
        const StringOrder low = strumOrder(shape.frets, shape.openNotes, +1);
        const int entry = due.step.kind == StepKind::alternateBass && low.count >= 2 ? 1 : 0;
        if (low.count > 0)
            pluckString(low[entry], key, channel, velocity);
        break;
    }
    case StepKind::string:
        pluckString(due.step.string, key, channel, velocity);
        break;
    case StepKind::stop:
        dampChord();
        break;
    case StepKind::rest:
    default:
        break;
    }
}

void GuitarEngine::pluckString(int s, int key, int channel, float velocity) noexcept
{
    if (s < 0 || s >= engineConfig::stringCount)
        return;
    const ChordShape shape = currentChordShape();
    const auto at = static_cast<std::size_t>(s);
    if (!stringSounds(shape.frets[at], shape.openNotes[at]))
        return;
    const double human = std::clamp(static_cast<double>(current.human), 0.0, 1.0);
    const float humanised = static_cast<float>(1.0 + (random.next() - 0.5) * human * 0.12);
    NoteEvent e;
    e.time = clock();
    e.string = s;
    e.note = shape.frets[at] + shape.openNotes[at];
    e.key = key;
    e.channel = std::clamp(channel, 1, engineConfig::channelCount);
    e.velocity = std::clamp(humanised * strokeLoudness(StrokeKind::pickChord, 0, s) * velocity, 0.008f, 1.0f);
    e.brightness = strokeBrightness(StrokeKind::pickChord);
    e.chordNote = true;
    e.direction = StrokeDirection::pick;
    e.stroke = beginStroke(e.direction);
    queue.push(e);
}

void GuitarEngine::dampChord() noexcept
{
    queue.removeIf([](const NoteEvent& e) { return e.chordNote; });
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
    queue.removeIf(
        [this](const NoteEvent& e)
        { return e.chordNote && e.key >= 0 && !heldKeys.held(e.channel, e.key) && !holdsNotes(e.channel); });
    auto& pool = voiceLayer.stringVoices();
    for (int i = 0; i < pool.highWater(); ++i)
    {
        auto& v = pool[i];
        if (v.isFree() || !v.chordNote || v.key < 0 || (onlyUnheld && heldKeys.held(v.channel, v.key)))
            continue;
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
