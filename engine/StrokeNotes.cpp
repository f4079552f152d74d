/*
 * Turns a chord shape and a stroke request into timed note events, and a pattern step into the
 * action that calls for them. `strokeNotes` takes the string order from the strum laws, then gives
 * each entry a time, loudness and brightness; `pluckNote` builds a single note that starts at
 * once. Random draws happen in a fixed order, so adding, moving or skipping one changes the values
 * later notes get.
 */
#include "engine/StrokeNotes.h"

#include "engine/EngineConfig.h"
#include "engine/StrumLaws.h"

#include <algorithm>

namespace rasmet
{
namespace
{
// -1 stands for a string that is not played, but a fretted string can also come out negative when
// its open note is, so test for below zero.
int noteOf(const ChordShape& shape, int s) noexcept
{
    const int fret = shape.frets[static_cast<std::size_t>(s)];
    return fret >= 0 ? fret + shape.openNotes[static_cast<std::size_t>(s)] : -1;
}
} // namespace

StrokeDirection strokeDirectionOf(int direction, bool pick) noexcept
{
    if (pick)
        return StrokeDirection::pick;
    return direction < 0 ? StrokeDirection::up : StrokeDirection::down;
}

int strokeNotes(const ChordShape& shape, const StrokeRequest& r, EngineRandom& random,
                std::array<NoteEvent, 10>& notes) noexcept
{
    const StrokeKind kind =
        r.pick ? StrokeKind::pickChord : (r.direction < 0 ? StrokeKind::strumUp : StrokeKind::strumDown);
    const StringOrder order = r.pick ? pickOrder(shape.frets, shape.openNotes, r.pickPattern, random)
                                     : strumOrder(shape.frets, shape.openNotes, r.direction);
    const int n = order.count;
    const double human = std::clamp(r.human, 0.0, 1.0);
    // With `human` at 0, 70 ms at 48000 Hz becomes 3360 frames; a draw of 0.5 leaves that
    // unchanged at any `human`.
    const double spread =
        ((random.next() - 0.5) * human * 0.08 + 1.0) * std::max(0.0, r.strumMs) * 0.001 * r.sampleRate;
    const double jitterScale = human * r.sampleRate * (r.pick ? 0.008 : 0.004);
    std::int64_t previous = r.now;
    int count = 0;

    for (int i = 0; i < n; ++i)
    {
        const int s = order[i];
        // A left-out string makes no draws, but `i` still advances, so the others keep their
        // places in the spread.
        if ((r.skipMask & (1 << s)) != 0)
            continue;
        const double offset = r.pick ? r.pickStepFrames * i : strumOffset(spread, i, n);
        const double jitter = i == 0 ? 0.0 : (random.next() - 0.5) * jitterScale;
        // Jitter may pull a note ahead of its neighbour; raising it to `previous` keeps the times
        // from running backwards.
        const auto time =
            std::max(r.now + static_cast<std::int64_t>(std::max(offset + jitter, 0.0)), previous);
        previous = time;

        const float loudness = strokeLoudness(kind, i, s);
        const float humanised = static_cast<float>(1.0 + (random.next() - 0.5) * human * 0.12);
        NoteEvent& e = notes[static_cast<std::size_t>(count++)];
        e = NoteEvent{};
        e.time = time;
        e.string = s;
        e.note = noteOf(shape, s);
        e.key = r.key;
        e.channel = std::clamp(r.channel, 1, engineConfig::channelCount);
        e.velocity = std::clamp(humanised * loudness * r.velocity, 0.008f, 1.0f);
        e.brightness = strokeBrightness(kind) + (r.muted ? engineConfig::mutedBrightness : 0.0f);
        e.chordNote = true;
        e.stroke = r.stroke;
        e.direction = strokeDirectionOf(r.direction, r.pick);
        e.muted = r.muted;
    }
    return count;
}

bool pluckNote(const ChordShape& shape, int s, const StrokeRequest& r, EngineRandom& random,
               NoteEvent& e) noexcept
{
    // The range test comes first because `noteOf` indexes by `s`. A refusal leaves `e` and the
    // generator untouched.
    if (s < 0 || s >= engineConfig::stringCount || noteOf(shape, s) < 0 ||
        !stringSounds(shape.frets[static_cast<std::size_t>(s)], shape.openNotes[static_cast<std::size_t>(s)]))
        return false;
    const double human = std::clamp(r.human, 0.0, 1.0);
    const float humanised = static_cast<float>(1.0 + (random.next() - 0.5) * human * 0.12);
    e = NoteEvent{};
    e.time = r.now;
    e.string = s;
    e.note = noteOf(shape, s);
    e.key = r.key;
    e.channel = std::clamp(r.channel, 1, engineConfig::channelCount);
    e.velocity =
        std::clamp(humanised * strokeLoudness(StrokeKind::pickChord, 0, s) * r.velocity, 0.008f, 1.0f);
    e.brightness = strokeBrightness(StrokeKind::pickChord);
    e.chordNote = true;
    e.stroke = r.stroke;
    e.direction = StrokeDirection::pick;
    return true;
}

StepAction stepAction(const PatternStep& step, bool handDown, const ChordShape& shape) noexcept
{
    StepAction action;
    // Both flags may be set, and then the factors multiply.
    if (step.soft)
        action.strength *= engineConfig::softStepStrength;
    if (step.accent)
        action.strength *= engineConfig::accentStrength;
    switch (step.kind)
    {
    case StepKind::down:
    case StepKind::up:
        action.kind = StepAction::Kind::strum;
        action.direction = step.kind == StepKind::up ? -1 : +1;
        break;
    case StepKind::mute:
        action.kind = StepAction::Kind::strum;
        action.direction = handDown ? +1 : -1;
        action.muted = true;
        break;
    case StepKind::pick:
        action.kind = StepAction::Kind::pick;
        break;
    case StepKind::bass:
    case StepKind::alternateBass:
    {
        // Frets -1, 3, 2, 0, 1, 0 give string 1 for the bass and string 2 for the alternate bass.
        // A chord with one sounding string gives that string for both, and a silent chord leaves
        // the action at none.
        const StringOrder low = strumOrder(shape.frets, shape.openNotes, +1);
        if (low.count > 0)
        {
            action.kind = StepAction::Kind::pluck;
            action.string = low[step.kind == StepKind::alternateBass && low.count >= 2 ? 1 : 0];
        }
        break;
    }
    case StepKind::string:
        // Passed on unchecked; `pluckNote` turns down a string that is out of range or does not
        // sound.
        action.kind = StepAction::Kind::pluck;
        action.string = step.string;
        break;
    case StepKind::stop:
        action.kind = StepAction::Kind::damp;
        break;
    case StepKind::rest:
    default:
        break;
    }
    return action;
}

} // namespace rasmet
