/*
 * Writes a take as a MIDI file by building one event track per listed pass and letting JUCE
 * serialise them. Parts that a stroke change cut from a ringing voice are first joined back into
 * one note; times then pass through the tempo map to ticks and are sorted before they enter the
 * track. The position of an entry in the track list is its pass number, so notes of passes beyond
 * the list are not written.
 */
#include "notation/StringMidiFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace rasmet::notation
{
namespace
{
constexpr int trackNameMeta = 3;

// Times before the file start are held at tick 0.
double tickAt(const MusicTimeline& timeline, double seconds)
{
    return std::round(ppqAtSeconds(timeline.tempo, std::max(seconds, 0.0)) * stringMidiTicksPerQuarter);
}

juce::MidiMessageSequence passTrack(const MusicTimeline& timeline, const PlayedTake& take, int pass,
                                    const StringMidiTrack& info)
{
    struct Timed
    {
        double tick;
        int order; // at one tick, note-offs before note-ons
        juce::MidiMessage message;
    };
    std::vector<Timed> events;
    std::vector<const PlayedNote*> notes;
    for (const auto& note : take.notes)
        if (note.pass == pass)
            notes.push_back(&note);
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto& note = *notes[i];
        if (note.joinsPrevious)
            continue; // its first part sounds on through it
        // A kept string's later parts: the note ends where the last one does.
        double end = note.endSeconds;
        // One pass over the later notes follows a whole chain, as they are in start order: parts 0
        // to 1, 1 to 2 and 2 to 3 end at 3. The exact comparison works because both times come
        // from one frame.
        for (std::size_t j = i + 1; j < notes.size(); ++j)
            if (notes[j]->joinsPrevious && notes[j]->string == note.string && notes[j]->startSeconds == end)
                end = notes[j]->endSeconds;
        const int channel = 6 - note.string;
        // The floor of 1 matters: a note-on with velocity 0 means note-off in MIDI. A loudness of
        // 0.5 gives 64.
        const int velocity = std::clamp(static_cast<int>(std::lround(note.loudness * 127.0f)), 1, 127);
        const double on = tickAt(timeline, note.startSeconds + info.offsetSeconds);
        const double off = std::max(on, tickAt(timeline, end + info.offsetSeconds));
        events.push_back(
            {on, 1, juce::MidiMessage::noteOn(channel, note.note, static_cast<juce::uint8>(velocity))});
        events.push_back({off, 0, juce::MidiMessage::noteOff(channel, note.note)});
    }
    // When a pitch is repeated at the tick where it ended, the old note-off must come first or it
    // would silence the new note on that channel.
    std::stable_sort(events.begin(), events.end(),
                     [](const Timed& a, const Timed& b)
                     { return a.tick < b.tick || (a.tick == b.tick && a.order < b.order); });

    juce::MidiMessageSequence track;
    track.addEvent(juce::MidiMessage::textMetaEvent(trackNameMeta, info.name), 0.0);
    if (pass == 0)
    {
        for (const auto& meter : timeline.meters)
            track.addEvent(juce::MidiMessage::timeSignatureMetaEvent(meter.numerator, meter.denominator),
                           std::round(meter.ppq * stringMidiTicksPerQuarter));
        // Tempo is stored as microseconds per quarter: 120 bpm gives 500000. The bpm must not be
        // zero.
        for (const auto& point : timeline.tempo)
            track.addEvent(
                juce::MidiMessage::tempoMetaEvent(static_cast<int>(std::lround(60.0e6 / point.bpm))),
                std::round(point.ppq * stringMidiTicksPerQuarter));
    }
    for (const auto& event : events)
        track.addEvent(event.message, event.tick);
    double last = 0.0;
    for (const auto* holder : track)
        last = std::max(last, holder->message.getTimeStamp());
    // Placed at the latest time stamp, so that no event follows the end of the track.
    track.addEvent(juce::MidiMessage::endOfTrack(), last);
    return track;
}
} // namespace

juce::MemoryBlock stringMidiFile(const MusicTimeline& fileTimeline, const PlayedTake& take,
                                 const std::vector<StringMidiTrack>& tracks)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote(stringMidiTicksPerQuarter);
    const std::vector<StringMidiTrack> one{StringMidiTrack{"Guitar", 0.0}};
    const auto& list = tracks.empty() ? one : tracks;
    for (std::size_t pass = 0; pass < list.size(); ++pass)
        file.addTrack(passTrack(fileTimeline, take, static_cast<int>(pass), list[pass]));
    juce::MemoryOutputStream stream;
    // Format 0 holds a single track; several need format 1, where they play together.
    file.writeTo(stream, file.getNumTracks() == 1 ? 0 : 1);
    return stream.getMemoryBlock();
}

} // namespace rasmet::notation
