/*
 * Writes the logged notes of each pass as one track of a Standard MIDI File held in memory.
 * stringMidiFile calls passTrack once per pass; that picks out the pass's notes, turns their
 * seconds into ticks through the tempo map, sorts them and closes the track.
 */
#include "corvel-render/StringMidiFile.h"

#include "corvel-render/TempoMap.h"

#include <algorithm>
#include <cmath>

namespace rasmet::render
{
namespace
{
constexpr int trackNameMeta = 3;

double tickAt(const RenderScript& once, double seconds)
{
    // File ticks are whole numbers and start at zero, so earlier times are moved to 0. At 120 BPM,
    // 0.5 s is one quarter note, which is tick 960.
    return std::round(ppqAtSeconds(once.tempo, std::max(seconds, 0.0)) * stringMidiTicksPerQuarter);
}

juce::MidiMessageSequence passTrack(const RenderScript& once, const std::vector<PlayedNote>& notes, int pass,
                                    const juce::String& name)
{
    struct Timed
    {
        double tick;
        int order; // at one tick, note-offs before note-ons
        juce::MidiMessage message;
    };
    std::vector<Timed> events;
    for (const auto& note : notes)
    {
        if (note.pass != pass)
            continue;
        const int channel = 6 - note.string;
        // The floor of 1 matters because MIDI reads a note-on with velocity 0 as a note-off. A
        // loudness of 0.5 gives 63.5, rounded to 64.
        const int velocity = std::clamp(static_cast<int>(std::lround(note.loudness * 127.0f)), 1, 127);
        const double on = tickAt(once, note.startSeconds);
        const double off = std::max(on, tickAt(once, note.endSeconds));
        events.push_back(
            {on, 1, juce::MidiMessage::noteOn(channel, note.note, static_cast<juce::uint8>(velocity))});
        events.push_back({off, 0, juce::MidiMessage::noteOff(channel, note.note)});
    }
    // Putting note-offs first keeps the end of one note from cutting a repeat of the same pitch
    // that starts on that tick. Notes equal in both keys stay in log order.
    std::stable_sort(events.begin(), events.end(),
                     [](const Timed& a, const Timed& b)
                     { return a.tick < b.tick || (a.tick == b.tick && a.order < b.order); });

    juce::MidiMessageSequence track;
    track.addEvent(juce::MidiMessage::textMetaEvent(trackNameMeta, name), 0.0);
    if (pass == 0)
    {
        track.addEvent(juce::MidiMessage::timeSignatureMetaEvent(once.timeNumerator, once.timeDenominator),
                       0.0);
        // MIDI stores a tempo as microseconds per quarter note: 120 BPM becomes 500000.
        for (const auto& point : once.tempo)
            track.addEvent(
                juce::MidiMessage::tempoMetaEvent(static_cast<int>(std::lround(60.0e6 / point.bpm))),
                std::round(point.ppq * stringMidiTicksPerQuarter));
    }
    for (const auto& event : events)
        track.addEvent(event.message, event.tick);
    // The end marker takes the latest time in the track, tempo changes included, as nothing may
    // follow it.
    double last = 0.0;
    for (const auto* holder : track)
        last = std::max(last, holder->message.getTimeStamp());
    track.addEvent(juce::MidiMessage::endOfTrack(), last);
    return track;
}
} // namespace

juce::MemoryBlock stringMidiFile(const RenderScript& once, const std::vector<PlayedNote>& notes,
                                 const juce::StringArray& passNames)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote(stringMidiTicksPerQuarter);
    // Without any pass names there is still one track, with an empty name, for pass 0.
    for (int pass = 0; pass < std::max(passNames.size(), 1); ++pass)
        file.addTrack(passTrack(once, notes, pass, passNames[pass]));
    juce::MemoryOutputStream stream;
    file.writeTo(stream, file.getNumTracks() == 1 ? 0 : 1);
    return stream.getMemoryBlock();
}

} // namespace rasmet::render
