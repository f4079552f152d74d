/*
 * Keeps one list of guitar tunings, the built-in ones first and the user's after them, and sends a
 * chosen one to the string parameters. Writing the file and replacing an entry both rely on that
 * order, since they start at builtInCount to leave the built-ins alone. The constructor reads the
 * user's JSON file; a save rewrites it whole and changes the list in memory only once the write
 * has succeeded. Notes from the file and notes to be saved pass the same range check.
 */
#include "harmony/TuningStore.h"

#include "common/ParameterIds.h"
#include "common/RegularFileRead.h"
#include "common/SafeFileWrite.h"
#include "common/TextGuards.h"
#include "harmony/ChordShape.h"

namespace rasmet
{
namespace
{
const std::array<TuningEntry, TuningStore::builtInCount>& builtIns()
{
    static const std::array<TuningEntry, TuningStore::builtInCount> tunings{{
        {"Standard E", standardOpenNotes},
        {"Drop D", {38, 45, 50, 55, 59, 64}},
        {"DADGAD", {38, 45, 50, 55, 57, 62}},
        {"Open D", {38, 45, 50, 54, 57, 62}},
        {"Open G", {38, 43, 50, 55, 59, 62}},
        {"Open E", {40, 47, 52, 56, 59, 64}},
        {"Half step down", {39, 44, 49, 54, 58, 63}},
        {"Whole step down", {38, 43, 48, 53, 57, 62}},
        {"Double drop D", {38, 45, 50, 55, 59, 62}},
    }};
    return tunings;
}

// On failure some of the notes may already be overwritten, so the caller must discard the entry.
bool readNotes(const juce::var& value, std::array<int, guitarStringCount>& notes)
{
    const auto* list = value.getArray();
    if (list == nullptr || list->size() != guitarStringCount)
        return false;
    for (int s = 0; s < guitarStringCount; ++s)
    {
        const auto& v = list->getReference(s);
        if (!(v.isInt() || v.isInt64() || v.isDouble()))
            return false;
        const double number = static_cast<double>(v);
        if (!(number > -1000.0 && number < 1000.0)) // also rejects NaN before the cast
            return false;
        // Fractions are dropped before the range check, so 40.9 is judged and stored as 40.
        const int note = static_cast<int>(number);
        if (!isValidOpenNote(s, note))
            return false;
        notes[static_cast<size_t>(s)] = note;
    }
    return true;
}

juce::String fileText(const std::vector<TuningEntry>& entries)
{
    juce::Array<juce::var> list;
    // Starts after the built-ins, which are compiled in and do not belong in the user's file.
    for (size_t i = TuningStore::builtInCount; i < entries.size(); ++i)
    {
        // The object is reference counted; the var made from it below takes ownership, so there is
        // no delete.
        auto* object = new juce::DynamicObject();
        object->setProperty("name", entries[i].name);
        juce::Array<juce::var> notes;
        for (const int n : entries[i].notes)
            notes.add(n);
        object->setProperty("notes", notes);
        list.add(juce::var(object));
    }
    const auto text = juce::JSON::toString(juce::var(list), false, 15);
    // Line ends are first reduced to \n, since replacing \n directly would turn an existing \r\n
    // into \r\r\n.
    return text.replace("\r\n", "\n").replace("\n", "\r\n");
}

// The old file survives any failure byte for byte.
juce::Result writeReplacing(const juce::File& target, const juce::String& text)
{
    const auto cannotWrite = "The tunings file " + target.getFullPathName() + " could not be written: ";
    // An existing folder counts as success; a missing one is made before the file is written.
    if (const auto folder = target.getParentDirectory(); !folder.createDirectory())
        return juce::Result::fail(cannotWrite + "its folder cannot be made.");
    const auto written = writeFileSafely(target, text);
    return written.ok() ? juce::Result::ok() : juce::Result::fail(cannotWrite + written.reason + ".");
}
} // namespace

bool isValidOpenNote(int string, int note) noexcept
{
    // The string number is checked before the limits for that string are asked for.
    if (string < 0 || string >= guitarStringCount)
        return false;
    return note >= lowestOpenNote(string) && note <= highestOpenNote(string);
}

std::vector<TuningEntry> readUserTunings(const juce::String& text)
{
    std::vector<TuningEntry> result;
    const auto parsed = parseGuardedJson(text);
    const auto* list = parsed.getArray();
    if (list == nullptr)
        return result;

    for (const auto& element : *list)
    {
        const auto name = element["name"];
        // A bad entry is skipped by itself and the ones after it are still read.
        if (!name.isString())
            continue;
        TuningEntry entry;
        entry.name = name.toString().trim();
        if (entry.name.isEmpty() || !readNotes(element["notes"], entry.notes))
            continue;
        result.push_back(std::move(entry));
    }
    return result;
}

TuningStore::TuningStore(juce::File userFile) : file(std::move(userFile))
{
    tuningEntries.assign(builtIns().begin(), builtIns().end());
    juce::MemoryBlock bytes;
    // If the file cannot be read, the store holds the built-in tunings alone.
    if (readRegularFile(file, maxFileBytes, bytes) != FileReadOutcome::read)
        return;
    for (auto& entry :
         readUserTunings(juce::String::createStringFromData(bytes.getData(), int(bytes.getSize()))))
        tuningEntries.push_back(std::move(entry));
}

int TuningStore::indexOf(const std::array<int, guitarStringCount>& notes) const noexcept
{
    // The first match wins, so a built-in is found before a user tuning with the same notes.
    for (size_t i = 0; i < tuningEntries.size(); ++i)
        if (tuningEntries[i].notes == notes)
            return static_cast<int>(i);
    return -1;
}

void TuningStore::applyTuning(int index, juce::AudioProcessorValueTreeState& parameters) const
{
    if (index < 0 || index >= static_cast<int>(tuningEntries.size()))
        return;
    const auto& notes = tuningEntries[static_cast<size_t>(index)].notes;
    for (size_t s = 0; s < guitarStringCount; ++s)
    {
        const auto id = parameterId(stringTuningParams[s]);
        auto* parameter = parameters.getParameter(juce::String(id.data(), id.size()));
        if (parameter == nullptr)
            continue;
        // Each string is its own gesture, which tells the host where the change begins and ends.
        // The host expects a value from 0 to 1, hence the conversion from the MIDI note.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(notes[s])));
        parameter->endChangeGesture();
    }
}

bool TuningStore::saveTuning(const juce::String& name, const std::array<int, guitarStringCount>& notes)
{
    return trySaveTuning(name, notes).wasOk();
}

juce::Result TuningStore::trySaveTuning(const juce::String& typedName,
                                        const std::array<int, guitarStringCount>& notes)
{
    const auto badName = juce::Result::fail("Use a custom name and try again.");
    const auto name = typedName.trim().substring(0, maxNameLength);
    if (name.isEmpty())
        return badName;
    // Case is ignored here, so "drop d" is refused as well as "Drop D".
    for (const auto& builtIn : builtIns())
        if (name.equalsIgnoreCase(builtIn.name))
            return badName;
    for (int s = 0; s < guitarStringCount; ++s)
        if (!isValidOpenNote(s, notes[static_cast<size_t>(s)]))
            return juce::Result::fail("Every open string must lie within 12 semitones of standard tuning.");

    // The change is made on a copy, so a failed write leaves the current list as it was.
    auto updated = tuningEntries;
    auto replaced = updated.end();
    // User names are compared with case, so "Mine" and "mine" are separate tunings. If the file
    // held the same name twice, the last one is replaced.
    for (auto it = updated.begin() + builtInCount; it != updated.end(); ++it)
        if (it->name == name)
            replaced = it;
    // A replaced tuning keeps its index and a new one goes to the end, so the indices of the
    // others do not move.
    if (replaced != updated.end())
        replaced->notes = notes;
    else
        updated.push_back({name, notes});

    // The file comes first: on failure the reason is returned before the list in memory changes,
    // and the two stay in step.
    if (auto written = writeReplacing(file, fileText(updated)); written.failed())
        return written;
    tuningEntries = std::move(updated);
    return juce::Result::ok();
}

} // namespace rasmet
