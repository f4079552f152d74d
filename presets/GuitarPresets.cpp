/*
 * Moves user presets between files, the processor and the record of the current sound. Loading
 * validates a file into a detached tree, stamps the record's properties on it and hands it to the
 * processor as one state block. Saving validates a copy, takes the folder lock, writes the file
 * and only then updates the record. The record and its baseline values are shared under `lock`.
 * Baseline, live values and parameter list use one index, the order of the ranged parameters, so
 * the three must stay in step.
 */
#include "presets/GuitarPresets.h"

#include "common/AppDataPaths.h"
#include "common/InstrumentState.h"
#include "common/SafeFileWrite.h"
#include "presets/PresetFileReader.h"
#include "presets/PresetFolderLock.h"
#include "presets/PresetName.h"

#include <cmath>

namespace rasmet
{
namespace
{
// Properties on the state's root that carry the record through the host's saved state. savePreset
// strips them, so a saved file does not carry another preset's record.
const juce::Identifier soundPresetId{"soundPreset"};
const juce::Identifier userPresetNameId{"userPresetName"};
const juce::Identifier userPresetFileId{"userPresetFile"};
const juce::Identifier userPresetBaselineId{"userPresetBaseline"};

constexpr float modifiedTolerance = 0.0001f;

// Parameters of other kinds are skipped, so an index here need not equal the processor's own
// parameter index.
juce::Array<juce::RangedAudioParameter*> rangedParametersOf(juce::AudioProcessor& processor)
{
    juce::Array<juce::RangedAudioParameter*> result;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            result.add(ranged);
    return result;
}

juce::File defaultPresetFolder(const juce::String& productName)
{
    return makerProductFolder(productName).getChildFile("Presets");
}

// Nine decimals keep the rounding error far below modifiedTolerance, so a restored baseline does
// not make an unedited preset look modified.
juce::String joinBaseline(const std::vector<float>& values)
{
    juce::StringArray texts;
    for (const float v : values)
        texts.add(juce::String(static_cast<double>(v), 9));
    return texts.joinIntoString(",");
}
} // namespace

// Members are initialised in the order the class declares them: productName must stay ahead of
// presetFolder, and stateType and rangedParameters ahead of validator, because the later ones are
// built from the earlier. The object keeps a reference to `state` and pointers into it, so `state`
// must outlive it.
GuitarPresets::GuitarPresets(juce::AudioProcessorValueTreeState& state, juce::String ext,
                             juce::StringArray factorySoundNames, std::vector<int> olderSchemaParameterCounts,
                             juce::File folder)
    : parameters(state), productName(state.processor.getName()), fileExtension(std::move(ext)),
      factoryNames(std::move(factorySoundNames)),
      presetFolder(folder == juce::File() ? defaultPresetFolder(productName) : std::move(folder)),
      stateType(state.state.getType()), rangedParameters(rangedParametersOf(state.processor)),
      validator(rangedParameters, stateType, std::move(olderSchemaParameterCounts))
{
    // Later loops dereference these pointers unchecked, so each ranged parameter of the processor
    // must also belong to the value tree state.
    for (auto* parameter : rangedParameters)
        liveValues.push_back(parameters.getRawParameterValue(parameter->getParameterID()));
}

bool GuitarPresets::isValidPresetName(const juce::String& name)
{
    // The qualified name reaches the free function; unqualified, the method would call itself.
    return rasmet::isValidPresetName(name);
}

// Edits the tree in place, appending parameters an older schema lacked, so pass a copy if the
// original must stay as it is.
juce::Result GuitarPresets::validateState(juce::ValueTree& state, bool completeValues) const
{
    return validator.validate(state, completeValues);
}

// Runs size check, parsing, name check and validation in turn. `name` and `state` are assigned
// only after all of them pass.
juce::Result GuitarPresets::readPresetFile(const juce::File& file, juce::String& name,
                                           juce::ValueTree& state) const
{
    juce::MemoryBlock bytes;
    if (auto read = readPresetBytes(file, bytes); read.failed())
        return read;
    PresetDocument document;
    if (auto parsed = parsePresetDocument(bytes, file.getFileNameWithoutExtension(), productName, document);
        parsed.failed())
        return parsed;
    if (!isValidPresetName(document.name))
        return juce::Result::fail("Invalid preset name.");
    // A bare document may leave out values and the schema number, which are then filled in; an
    // enveloped one must state both.
    if (auto valid = validateState(document.state, document.bare); valid.failed())
        return valid;
    name = document.name;
    state = document.state;
    return juce::Result::ok();
}

juce::Result GuitarPresets::listPresets(std::vector<PresetEntry>& list) const
{
    list.clear();
    // A folder that does not exist yet is no error: the search finds nothing and the result is an
    // empty list.
    if (presetFolder.exists() && !presetFolder.isDirectory())
        return juce::Result::fail("The preset folder cannot be opened.");

    // One bad file does not end the listing. The result then reports a failure, yet `list` still
    // holds every preset that could be read.
    int failures = 0;
    for (const auto& file : presetFolder.findChildFiles(juce::File::findFiles, false, "*" + fileExtension))
    {
        juce::String name;
        juce::ValueTree state;
        if (readPresetFile(file, name, state).wasOk())
            list.push_back({name, file});
        else
            ++failures;
    }
    // Names come from inside the files, so two files may share one. The path settles such ties and
    // keeps the order the same from one listing to the next.
    std::sort(list.begin(), list.end(),
              [](const PresetEntry& a, const PresetEntry& b)
              {
                  if (const int byName = a.name.compareIgnoreCase(b.name); byName != 0)
                      return byName < 0;
                  return a.file.getFullPathName().compare(b.file.getFullPathName()) < 0;
              });
    if (failures > 0)
        return juce::Result::fail(juce::String(failures) + " unreadable preset file(s).");
    return juce::Result::ok();
}

juce::Result GuitarPresets::loadPreset(const juce::File& file)
{
    juce::String name;
    juce::ValueTree state;
    if (auto read = readPresetFile(file, name, state); read.failed())
        return read;

    // readPresetInfo takes these properties back out of the state to set the current record.
    state.setProperty(userPresetNameId, name, nullptr);
    // The file name is kept only for a file directly in the preset folder, since the record stores
    // no path.
    state.setProperty(userPresetFileId, file.getParentDirectory() == presetFolder ? file.getFileName() : "",
                      nullptr);
    // A host capture may bring the baseline of an earlier session. Without one, readPresetInfo
    // takes the file's own values, so the preset starts unmodified.
    state.removeProperty(userPresetBaselineId, nullptr);
    state.setProperty(soundPresetId, -1, nullptr);

    juce::MemoryBlock block;
    writeStateBlock(state, block);
    // This call returns no result, so everything that can be refused has to be refused before it.
    parameters.processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    notifyHost();
    return juce::Result::ok();
}

// Goes through the same bytes the host would store, so the tree includes whatever the processor
// adds when it saves. Bytes that are not such a state give an invalid tree, which savePreset
// refuses at validation.
juce::ValueTree GuitarPresets::currentStateForSaving() const
{
    juce::MemoryBlock block;
    parameters.processor.getStateInformation(block);
    if (const auto xml =
            juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize())))
        return juce::ValueTree::fromXml(*xml);
    return {};
}

juce::Result GuitarPresets::savePreset(const juce::String& name, const juce::ValueTree& state, bool overwrite)
{
    if (!isValidPresetName(name))
        return juce::Result::fail(juce::String::fromUTF8("Use 1\xe2\x80\x93"
                                                         "48 characters without path characters or reserved "
                                                         "names."));
    // Letter case is ignored, so a factory name in other capitals is refused too.
    for (const auto& factoryName : factoryNames)
        if (factoryName.equalsIgnoreCase(name))
            return juce::Result::fail("Choose a name different from the factory sounds.");

    // Validation may append parameters and the record properties are removed below; the copy keeps
    // both changes away from the caller's tree.
    auto copy = state.createCopy();
    if (auto valid = validateState(copy, false); valid.failed())
        return valid;
    for (const auto& id : {soundPresetId, userPresetNameId, userPresetFileId, userPresetBaselineId})
        copy.removeProperty(id, nullptr);

    // Held until the function returns, on every path, so no other instance can create the same
    // preset between the existence check and the write.
    PresetFolderLock folderLock(productName, presetFolder);
    if (!folderLock.enter())
        return juce::Result::fail("Another instance is saving presets. Try again.");

    if (!presetFolder.isDirectory() && presetFolder.createDirectory().failed())
        return juce::Result::fail("The preset folder could not be created.");

    // An existing preset keeps the letter case of its file name. Where names ignore letter case
    // (Windows) exists() finds it under any case, so the folder's listing gives its own.
    auto target = presetFolder.getChildFile(name + fileExtension);
    // Where case matters, an exact match is kept and the listing is searched only without one.
    // With "Blues" on disk, saving "blues" therefore targets the "Blues" file.
    if (!target.exists() || !juce::File::areFileNamesCaseSensitive())
        for (const auto& existing : presetFolder.findChildFiles(juce::File::findFilesAndDirectories, false))
            if (existing.getFileName().equalsIgnoreCase(target.getFileName()))
                target = existing;
    // Tested after the search above, so a file that differs only in letter case also needs
    // `overwrite`.
    if (target.exists() && !overwrite)
        return juce::Result::fail("A preset with this name already exists.");
    // A folder in the preset's place is never replaced (Wine's file replacement would do it).
    if (target.isDirectory())
        return juce::Result::fail("Cannot replace the preset file.");

    // The reader accepts an envelope only with this tag and format "1", so a change here needs one
    // there.
    juce::XmlElement envelope(stateType.toString() + "Preset");
    envelope.setAttribute("format", 1);
    envelope.setAttribute("name", name);
    envelope.addChildElement(copy.createXml().release());
    const auto text = envelope.toString();
    const auto textBytes = text.getNumBytesAsUTF8();
    // The same limit the reader applies: 262144 bytes may be written, 262145 would give a file
    // that cannot be loaded again.
    if (textBytes > static_cast<size_t>(maximumPresetFileSize))
        return juce::Result::fail("Preset exceeds 256 KiB.");

    // An old preset of this name survives any failure here byte for byte.
    const auto written = writeFileSafely(target, text.toRawUTF8(), textBytes);
    // Sorts the failed step into messages: the first two concern the file being replaced, the next
    // two the new data.
    if (written.failedStep == WriteStep::check || written.failedStep == WriteStep::replace)
        return juce::Result::fail("Cannot replace the preset file.");
    if (written.failedStep == WriteStep::open || written.failedStep == WriteStep::write)
        return juce::Result::fail("Cannot write the preset.");
    // Past the writes (the last bytes' flush, the sync, the close) the system's own reason is the
    // only one that says what is wrong: a full disk shows itself there.
    if (!written.ok())
        return juce::Result::fail(written.message());

    {
        // The baseline comes from what was written, not from the live values, so an edit made
        // during the save shows as modified. The scope ends before notifyHost, which keeps the
        // lock out of the host's callback.
        const juce::ScopedLock scoped(lock);
        current = {name, target.getFileName(), -1, false};
        baseline = valuesOf(copy);
    }
    notifyHost();
    return juce::Result::ok();
}

// Returns one value per ranged parameter. Where the tree has no readable value the live one stands
// in, so that parameter does not count as edited at this point.
std::vector<float> GuitarPresets::valuesOf(const juce::ValueTree& state) const
{
    std::vector<float> values(liveValues.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto child =
            state.getChildWithProperty(stateIds::id, rangedParameters[static_cast<int>(i)]->getParameterID());
        float value = 0.0f;
        values[i] = child.isValid() && parseFiniteFloat(child[stateIds::value].toString().trim(), value)
                        ? value
                        : liveValues[i]->load(std::memory_order_relaxed);
    }
    return values;
}

void GuitarPresets::notifyHost()
{
    // The record is part of the saved state but not a parameter, so the host has to be told
    // separately that it changed.
    parameters.processor.updateHostDisplay(
        juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged(true));
}

// `modified` is worked out on a copy at each call, so turning a control back to its saved value
// clears it again. With an empty baseline, as for a factory sound, the loop does not run.
PresetInfo GuitarPresets::getCurrentPreset() const
{
    const juce::ScopedLock scoped(lock);
    auto info = current;
    for (size_t i = 0; i < baseline.size() && i < liveValues.size(); ++i)
        if (std::abs(baseline[i] - liveValues[i]->load(std::memory_order_relaxed)) > modifiedTolerance)
            info.modified = true;
    return info;
}

// Changes the record only; no parameter is written here.
void GuitarPresets::selectFactorySound(int index)
{
    const juce::ScopedLock scoped(lock);
    current = {"", "", index, false};
    baseline.clear();
}

void GuitarPresets::writePresetInfo(juce::ValueTree& state) const
{
    // Validation without completion wants a value on every parameter child, so children lacking
    // one get the live value. Values already present are left alone.
    for (size_t i = 0; i < liveValues.size(); ++i)
    {
        auto child =
            state.getChildWithProperty(stateIds::id, rangedParameters[static_cast<int>(i)]->getParameterID());
        if (child.isValid() && !child.hasProperty(stateIds::value))
            child.setProperty(stateIds::value, liveValues[i]->load(std::memory_order_relaxed), nullptr);
    }

    const juce::ScopedLock scoped(lock);
    // All four are written even when empty, so nothing left from an earlier record survives in the
    // tree.
    state.setProperty(soundPresetId, current.soundIndex, nullptr);
    state.setProperty(userPresetNameId, current.name, nullptr);
    state.setProperty(userPresetFileId, current.fileName, nullptr);
    state.setProperty(userPresetBaselineId, joinBaseline(baseline), nullptr);
}

// A valid user preset name decides the case: with one, the stored factory index is ignored.
void GuitarPresets::readPresetInfo(const juce::ValueTree& state)
{
    const auto name = state[userPresetNameId].toString();
    if (!isValidPresetName(name))
    {
        // An index outside the list becomes -1: with 27 names, 26 is kept and 27 is not.
        const int sound = static_cast<int>(state.getProperty(soundPresetId, -1));
        const juce::ScopedLock scoped(lock);
        current = {"", "", sound >= 0 && sound < factoryNames.size() ? sound : -1, false};
        baseline.clear();
        return;
    }

    auto fileName = state[userPresetFileId].toString();
    // The stem must pass the name rules, which refuse path separators, so a stored "../x" is
    // dropped while the preset's name is kept.
    const bool hasExtension = fileName.endsWithIgnoreCase(fileExtension) &&
                              isValidPresetName(fileName.dropLastCharacters(fileExtension.length()));
    if (!hasExtension)
        fileName = {};

    // Starts from the state's own values; the stored baseline then replaces those it can.
    auto values = valuesOf(state);
    juce::StringArray tokens;
    tokens.addTokens(state[userPresetBaselineId].toString(), ",", {});
    // An older state holds a shorter baseline. If its schema had 40 parameters and the layout now
    // has 43, tokens 0 to 39 are used and the last three keep the state's values. Any other length
    // is ignored whole.
    const int schemaCount = validator.parameterCountOfSchema(storedSchema(state));
    const bool fullLength = tokens.size() == static_cast<int>(values.size());
    const bool olderLength =
        schemaCount > 0 && storedSchema(state) < validator.currentSchema() && tokens.size() == schemaCount;
    if (fullLength || olderLength)
        for (int i = 0; i < tokens.size() && i < static_cast<int>(values.size()); ++i)
        {
            float value = 0.0f;
            if (parseFiniteFloat(tokens[i], value))
                values[static_cast<size_t>(i)] = value;
        }

    // Everything is computed beforehand, so the lock covers only the exchange.
    const juce::ScopedLock scoped(lock);
    current = {name, fileName, -1, false};
    baseline = std::move(values);
}

} // namespace rasmet
