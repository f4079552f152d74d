/*
 * Turns the bytes of a MIDI file into a render script: the chunks are tidied, the framework parses
 * them, and the channel messages of all tracks are gathered, sorted by tick and given times in
 * seconds. clockError must accept the time format and tempos before a TickClock is built, because
 * the clock divides by them without checking. One clock times the events, the tempo map and the
 * script's length, so the three agree. The file variant only reads the bytes, then hands them to
 * the memory variant.
 */
#include "corvel-render/MidiFileScript.h"

#include "common/RegularFileRead.h"
#include "corvel-render/MidiFileChunks.h"

#include <algorithm>

namespace rasmet::render
{
namespace
{
constexpr juce::int64 maximumFileBytes = 16 * 1024 * 1024;
// Needed beside the byte limit: with running status an event can take three bytes or fewer, so 16
// MiB can hold more than 5 million.
constexpr size_t maximumEvents = 4'000'000;

// Ticks to seconds for a metrical file, built from the merged tempo events; its time format and
// tempos have passed `clockError`.
class TickClock
{
public:
    TickClock(short timeFormat, const juce::MidiMessageSequence& tempoEvents)
    {
        // A negative format means SMPTE time: the high byte is minus the frame rate, the low byte
        // the ticks per frame. 0xE728 is 25 frames of 40 ticks, so 1000 ticks a second. Tempo
        // events have no effect on such a file.
        if (timeFormat < 0)
        {
            const int framesPerSecond = -(timeFormat >> 8);
            const int ticksPerFrame = timeFormat & 0xff;
            // The format can only store whole rates, so 29 stands for 29.97, exactly 30000 / 1001.
            const double fps = framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond;
            smpteTicksPerSecond = fps * ticksPerFrame;
            return;
        }
        ticksPerQuarter = timeFormat;
        for (const auto* holder : tempoEvents)
        {
            const double tick = holder->message.getTimeStamp();
            const double secondsPerQuarter = holder->message.getTempoSecondsPerQuarterNote();
            // Each change starts where the previous tempo has brought the time, so the events must
            // come in tick order. With 480 ticks per quarter at 0.5 s, a change at tick 960 starts
            // at 960 / 480 * 0.5 = 1 s. The reference must not be used after the push_back, which
            // can move the elements.
            const auto& last = changes.back();
            const double seconds =
                last.seconds + (tick - last.tick) / ticksPerQuarter * last.secondsPerQuarter;
            // A second tempo at the same tick replaces the first, so a tempo at tick 0 overrides
            // the 120 BPM default and no two changes share a tick.
            if (tick == last.tick)
                changes.back().secondsPerQuarter = secondsPerQuarter;
            else
                changes.push_back({tick, seconds, secondsPerQuarter});
        }
    }

    double seconds(double tick) const
    {
        if (smpteTicksPerSecond > 0.0)
            return tick / smpteTicksPerSecond;
        // Finds the first change after the tick; the one before it is in force, so a tick exactly
        // on a change already uses the new tempo. The entry at tick 0 guarantees a predecessor for
        // ticks of 0 or more. With 1 s per quarter from tick 960 at 1 s, tick 1440 falls at 1 +
        // 480 / 480 * 1 = 2 s.
        auto it = std::upper_bound(changes.begin(), changes.end(), tick,
                                   [](double t, const Change& c) { return t < c.tick; });
        const auto& change = *std::prev(it);
        return change.seconds + (tick - change.tick) / ticksPerQuarter * change.secondsPerQuarter;
    }

    std::vector<TempoPoint> tempoMap() const
    {
        std::vector<TempoPoint> map;
        if (smpteTicksPerSecond > 0.0)
            return {TempoPoint{}};
        // Seconds per quarter become beats per minute here, 0.5 giving 60 / 0.5 = 120; the
        // division needs the tempos above 0 that clockError demands.
        for (const auto& change : changes)
            map.push_back({change.seconds, change.tick / ticksPerQuarter, 60.0 / change.secondsPerQuarter});
        return map;
    }

private:
    // A tempo in force from its tick on, with the seconds elapsed up to that tick stored so that a
    // lookup need not add up earlier changes.
    struct Change
    {
        double tick;
        double seconds;
        double secondsPerQuarter;
    };

    int ticksPerQuarter = 480;
    // Above 0 only for SMPTE files, so it also tells the two kinds of time apart; ticksPerQuarter
    // and changes are not used then.
    double smpteTicksPerSecond = 0.0;
    std::vector<Change> changes{{0.0, 0.0, 0.5}}; // 120 BPM until the file says otherwise
};

// Why the file's clock cannot time its events, or empty: a division of 0 ticks, SMPTE frames at a
// rate no time code has or of 0 ticks, a tempo of 0.
juce::String clockError(short timeFormat, const juce::MidiMessageSequence& tempoEvents)
{
    if (timeFormat == 0)
        return " has a time division of 0 ticks per quarter note.";
    if (timeFormat < 0)
    {
        const int framesPerSecond = -(timeFormat >> 8);
        if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
            return " counts time in SMPTE frames at " + juce::String(framesPerSecond) +
                   " a second; only 24, 25, 29.97 and 30 exist.";
        if ((timeFormat & 0xff) == 0)
            return " counts time in SMPTE frames of 0 ticks.";
        // Frame-based time ignores tempos, so a tempo of 0 is no reason to reject such a file.
        return {};
    }
    for (const auto* holder : tempoEvents)
        if (holder->message.getTempoSecondsPerQuarterNote() <= 0.0)
            return " sets a tempo of 0 microseconds per quarter note.";
    return {};
}

bool isChannelMessage(const juce::MidiMessage& message)
{
    // getChannel gives 0 for system messages such as the timing clock, so they are left out along
    // with meta events and SysEx.
    return !message.isMetaEvent() && !message.isSysEx() && message.getRawDataSize() <= 3 &&
           message.getChannel() > 0;
}
} // namespace

MidiScriptResult readMidiScript(const void* data, size_t size, const juce::String& displayName)
{
    MidiScriptResult result;
    // The smallest header chunk has 14 bytes, 8 for type and length and 6 of data. Shorter input
    // skips the tidying and ends in the same error as input the reader refuses.
    const auto tidied = size < 14 ? std::nullopt : tidyMidiFileChunks(data, size);
    juce::MidiFile file;
    bool read = false;
    if (tidied)
    {
        // The stream reads the tidied block in place, so the block must outlive it. The false
        // passed to readFrom keeps the framework from adding note-offs of its own.
        juce::MemoryInputStream stream(*tidied, false);
        read = file.readFrom(stream, false);
    }
    if (!read || file.getNumTracks() == 0)
    {
        result.error = displayName + " is not a Standard MIDI File.";
        return result;
    }

    juce::MidiMessageSequence tempoEvents;
    file.findAllTempoEvents(tempoEvents);
    if (auto error = clockError(file.getTimeFormat(), tempoEvents); error.isNotEmpty())
    {
        result.error = displayName + error;
        return result;
    }
    const TickClock clock(file.getTimeFormat(), tempoEvents);

    struct Entry
    {
        double tick;
        int track;
        int order;
        juce::MidiMessage message;
    };
    std::vector<Entry> entries;
    double lastTick = 0.0;
    for (int track = 0; track < file.getNumTracks(); ++track)
    {
        const auto* sequence = file.getTrack(track);
        for (int i = 0; i < sequence->getNumEvents(); ++i)
        {
            const auto& message = sequence->getEventPointer(i)->message;
            // Taken before the filter, so a meta event later than the last channel message still
            // extends the script's length.
            lastTick = juce::jmax(lastTick, message.getTimeStamp());
            if (!isChannelMessage(message))
                continue;
            if (entries.size() >= maximumEvents)
            {
                result.error = displayName + " holds more than 4 million events.";
                return result;
            }
            entries.push_back({message.getTimeStamp(), track, i, message});
        }
    }
    if (entries.empty())
    {
        result.error = displayName + " holds no notes or controllers.";
        return result;
    }

    // Equal times keep the order of the tracks and, inside a track, the file's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b)
                     { return a.tick < b.tick || (a.tick == b.tick && a.track < b.track); });

    // Later ticks never get earlier seconds, since tempos are positive, so the sorted order also
    // holds for the times.
    result.script.midi.reserve(entries.size());
    for (auto& entry : entries)
        result.script.midi.push_back({clock.seconds(entry.tick), entry.message});
    result.script.tempo = clock.tempoMap();

    juce::MidiMessageSequence signatures;
    file.findAllTimeSigEvents(signatures);
    // 0 marks a file without quarter notes and keeps the position below from dividing by a
    // negative format.
    const double ticksPerQuarter = file.getTimeFormat() > 0 ? file.getTimeFormat() : 0.0;
    for (int i = 0; i < signatures.getNumEvents(); ++i)
    {
        const auto& message = signatures.getEventPointer(i)->message;
        int numerator = 4, denominator = 4;
        message.getTimeSignatureInfo(numerator, denominator);
        // A meter the notation cannot write is passed over, and the meter before it stays in
        // force.
        if (!notation::isWritableMeter(numerator, denominator))
            continue;
        // SMPTE files count no quarter notes: their first signature alone holds.
        const double ppq = ticksPerQuarter > 0.0 ? message.getTimeStamp() / ticksPerQuarter : 0.0;
        auto& meters = result.script.meters;
        // Only the first signature can set the bar length, counted in quarter notes: 6/8 gives 6 *
        // 4 / 8 = 3. The lower limit lifts a meter shorter than a quarter from 0 to 1.
        if (meters.size() == 1 && meters.front().ppq == 0.0 && i == 0)
            result.script.beatsPerBar = juce::jlimit(1, 32, numerator * 4 / denominator);
        // In a metrical file, a signature at the start replaces the starting meter. A later one
        // overwrites the last point if both share a position, and is appended otherwise.
        if (ppq <= 0.0)
            meters = {MeterPoint{0.0, numerator, denominator}};
        else if (meters.back().ppq == ppq)
            meters.back() = {ppq, numerator, denominator};
        else if (ticksPerQuarter > 0.0)
            meters.push_back({ppq, numerator, denominator});
    }
    result.script.lengthSeconds = clock.seconds(lastTick);
    return result;
}

MidiScriptResult readMidiFileScript(const juce::File& file)
{
    MidiScriptResult result;
    const auto name = file.getFullPathName();
    juce::MemoryBlock bytes;
    switch (readRegularFile(file, maximumFileBytes, bytes))
    {
    case FileReadOutcome::read:
        return readMidiScript(bytes.getData(), bytes.getSize(), "The file " + name);
    case FileReadOutcome::missing:
        // A folder, pipe or device is there but is no file to read.
        result.error =
            "The MIDI file " + name + (file.exists() ? " is not a regular file." : " does not exist.");
        return result;
    case FileReadOutcome::tooLarge:
        result.error = "The MIDI file " + name + " exceeds 16 MiB.";
        return result;
    // These outcomes share the general message after the switch, while the cases above return
    // their own.
    case FileReadOutcome::unreadable:
    case FileReadOutcome::incomplete:
    case FileReadOutcome::stopped:
        break;
    }
    result.error = "Cannot read the MIDI file " + name + ".";
    return result;
}

} // namespace rasmet::render
