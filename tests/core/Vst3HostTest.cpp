// Loads the built VST3 bundle through the framework's plug-in hosting, exactly as a DAW does.
#include "DemoLibrary.h"
#include "core/CorvelProcessor.h"
#include "support/ExpectedParameters.h"
#include "support/Patience.h"
#include "tools/support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <map>

#ifdef CORVEL_VST3_BUNDLE

namespace
{
// Holds no shared state: each test loads its own instance. Several tests also build a
// CorvelProcessor in the test program itself and use it as the reference for what the loaded
// module should report.
struct Vst3Host : ::testing::Test
{
    // Scans the module and creates its first plug-in type. The result is null when the scan finds
    // nothing or creation fails, so callers assert on it before use.
    static std::unique_ptr<juce::AudioPluginInstance> load(double sampleRate = 44100.0, int blockSize = 512)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(types, CORVEL_VST3_MODULE);
        if (types.isEmpty())
            return nullptr;
        juce::String error;
        auto instance = format.createInstanceFromDescription(*types[0], sampleRate, blockSize, error);
        // A non-fatal check, because GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value. The message reaches the log and the caller's null check ends the test.
        EXPECT_TRUE(error.isEmpty()) << error;
        return instance;
    }
};
} // namespace

TEST_F(Vst3Host, DescribesAnInstrumentWithMidiInAndOneStereoBus)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, CORVEL_VST3_MODULE);
    // Exactly one type, so types[0] here and in load() is the same plug-in.
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types[0]->name, "Halvern Corvel");
    EXPECT_EQ(types[0]->manufacturerName, "Halvern Audio");
    EXPECT_EQ(types[0]->version, "5.2.0");
    EXPECT_TRUE(types[0]->isInstrument);
    EXPECT_TRUE(types[0]->category.contains("Instrument")) << types[0]->category;
    EXPECT_TRUE(types[0]->category.contains("Sampler")) << types[0]->category;

    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getName(), "Halvern Corvel");
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_FALSE(plugin->producesMidi());
    EXPECT_EQ(plugin->getBusCount(true), 0);
    ASSERT_EQ(plugin->getBusCount(false), 1);
    EXPECT_EQ(plugin->getBus(false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());

    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add(juce::AudioChannelSet::mono());
    EXPECT_FALSE(plugin->checkBusesLayoutSupported(mono));
}

// The framework's host keys a VST3 class by this hash of its class ID's sixteen bytes.
TEST_F(Vst3Host, ParametersShowTheirUnitsInTheHost)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    // Maps each parameter's display name to the text of its default. getText takes the normalised
    // 0 to 1 value, which is what getDefaultValue returns.
    std::map<juce::String, juce::String> shown;
    for (auto* p : plugin->getParameters())
        shown[p->getName(64)] = p->getText(p->getDefaultValue(), 64);
    EXPECT_EQ(shown["Note release"], "180 ms");
    EXPECT_EQ(shown["Amp gain"], "12.0 dB");
    EXPECT_EQ(shown["Tone"], "8.83 kHz");
    EXPECT_EQ(shown["Humanize"], "30 %");
}

// Computes the host's 32-bit hash of a class ID given as hex digits: for each byte, the value so
// far times 31 plus that byte. "0102" gives 1, then 1 * 31 + 2 = 33. It is needed because
// moduleinfo.json holds the full ID while the loaded description holds only the hash.
static int hashOfClassId(const juce::String& hex)
{
    // Unsigned, so that overflow wraps modulo 2^32; the same steps on a signed int would be
    // undefined behaviour.
    juce::uint32 value = 0;
    // Two digits make one byte, so sixteen bytes take 32 digits. An odd digit at the end is left
    // out.
    for (int i = 0; i + 1 < hex.length(); i += 2)
        value = value * 31 +
                static_cast<juce::uint32>(static_cast<char>(hex.substring(i, i + 2).getHexValue32()));
    return static_cast<int>(value);
}

// moduleinfo.json describes the plug-in to hosts without loading it, so each field is compared
// with what a scan of the real module yields.
TEST_F(Vst3Host, ModuleInfoSaysWhatTheLoadedModuleReports)
{
    const auto file = juce::File(CORVEL_VST3_BUNDLE).getChildFile("Contents/Resources/moduleinfo.json");
    ASSERT_TRUE(file.existsAsFile());
    const auto info = juce::JSON::parse(file);

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, CORVEL_VST3_MODULE);
    ASSERT_EQ(types.size(), 1);
    const auto& loaded = *types[0];

    EXPECT_EQ(info["Name"].toString(), "Halvern Corvel");
    EXPECT_EQ(info["Version"].toString(), loaded.version);
    EXPECT_EQ(info["Factory Info"]["Vendor"].toString(), loaded.manufacturerName);

    // Points into the array held by info, so info has to stay alive and unchanged while component
    // is in use.
    const juce::var* component = nullptr;
    if (auto* classes = info["Classes"].getArray())
        for (const auto& c : *classes)
            if (c["Category"].toString() == "Audio Module Class")
                component = &c;
    // Stops here if no audio class is listed, since the lines below dereference the pointer.
    ASSERT_NE(component, nullptr);
    EXPECT_EQ((*component)["Name"].toString(), loaded.name);
    EXPECT_EQ((*component)["Vendor"].toString(), loaded.manufacturerName);
    EXPECT_EQ((*component)["Version"].toString(), loaded.version);
    EXPECT_TRUE((*component)["SDKVersion"].toString().startsWith("VST 3."));
    // The file lists the sub-categories one by one, while the module reports one string joined by
    // "|", so both the entries and their order must match.
    juce::StringArray subCategories;
    for (const auto& s : *(*component)["Sub Categories"].getArray())
        subCategories.add(s.toString());
    EXPECT_EQ(subCategories.joinIntoString("|"), loaded.category);
    // Ties the file's class ID to the class that was actually loaded.
    EXPECT_EQ(hashOfClassId((*component)["CID"].toString()), loaded.deprecatedUid);
}

TEST_F(Vst3Host, ExposesTheParametersInOrderWithNamesAndDefaults)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    const auto& params = plugin->getParameters();
    // After ours come the wrapper's own: bypass, and the MIDI controller parameters through which
    // VST3 hosts deliver controllers and pitch bend.
    constexpr int ours = static_cast<int>(rasmet::test::expectedParameters.size());
    ASSERT_GE(params.size(), ours);
    // One bypass plus 16 * 130 = 2080 controller parameters follow the instrument's own. An exact
    // count also catches a parameter added to the plug-in but not to expectedParameters.
    ASSERT_EQ(params.size(), ours + 1 + 16 * 130);
    EXPECT_EQ(params[ours]->getName(100), "Bypass");
    EXPECT_TRUE(params[ours + 1]->getName(100).startsWith("MIDI CC"));

    // Supplies the defaults, matched by index, so the processor's own parameter order must be the
    // same as in expectedParameters.
    const rasmet::CorvelProcessor reference;
    for (int i = 0; i < static_cast<int>(rasmet::test::expectedParameters.size()); ++i)
    {
        const auto& expected = rasmet::test::expectedParameters[static_cast<size_t>(i)];
        EXPECT_EQ(params[i]->getName(100), expected.name) << "index " << i;
        // Compares the loaded plug-in's current value with the reference's default, which also
        // shows that a new instance starts at its defaults.
        EXPECT_NEAR(params[i]->getValue(), reference.getParameters()[i]->getDefaultValue(), 1e-4f)
            << expected.id;
    }
}

TEST_F(Vst3Host, ReportsTheEffectChainsLatencyAfterPrepare)
{
    rasmet::CorvelProcessor reference;
    reference.prepareToPlay(48000.0, 512);
    const int expected = reference.getLatencySamples();
    // Guards the comparison below: with an expected latency of 0, a host that was never told
    // anything would pass as well.
    EXPECT_GT(expected, 0);

    auto plugin = load(48000.0, 512);
    ASSERT_NE(plugin, nullptr);
    // The host side's rate, block size and channel counts (no inputs, two outputs) are set to
    // match before it prepares the plug-in.
    plugin->setPlayConfigDetails(0, 2, 48000.0, 512);
    plugin->prepareToPlay(48000.0, 512);
    // The plug-in announces its latency through the host's message loop after activation.
    EXPECT_TRUE(rasmet::pumpMessagesUntil([&] { return plugin->getLatencySamples() == expected; },
                                          rasmet::test::patienceMs))
        << "host sees " << plugin->getLatencySamples() << ", processor reports " << expected;
    plugin->releaseResources();
}

TEST_F(Vst3Host, ProcessesEveryBlockSizeAtEveryRateWithMidi)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
        for (const int size : {1, 64, 512, 4096})
        {
            // A new instance for each of the twelve combinations, so no voice or effect tail
            // carries over from another rate or size.
            auto plugin = load(rate, size);
            ASSERT_NE(plugin, nullptr);
            plugin->setPlayConfigDetails(0, 2, rate, size);
            plugin->prepareToPlay(rate, size);
            juce::AudioBuffer<float> buffer(2, size);
            for (int block = 0; block < 4; ++block)
            {
                juce::MidiBuffer midi;
                midi.addEvent(juce::MidiMessage::noteOn(1, 52 + block, 0.8f), 0);
                // On the block's last sample. With a block size of 1 that is sample 0, so note-on
                // and note-off fall on the same frame.
                midi.addEvent(juce::MidiMessage::noteOff(1, 52 + block), size - 1);
                buffer.clear();
                plugin->processBlock(buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < size; ++i)
                        ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i))) << rate << " " << size;
            }
            plugin->releaseResources();
        }
}

namespace
{
// A host's transport: playing at 120 BPM in 4/4 from a quarter-note position.
struct PlayingTransport : juce::AudioPlayHead
{
    // Position in quarter notes. The test moves it on after each block, so it holds still while
    // one is processed.
    double ppq = 0.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(true);
        info.setBpm(120.0);
        info.setTimeSignature(TimeSignature{4, 4});
        info.setPpqPosition(ppq);
        // A 4/4 bar spans four quarters: at 5.5 the bar began at floor(1.375) * 4 = 4.
        info.setPpqPositionOfLastBarStart(std::floor(ppq / 4.0) * 4.0);
        return info;
    }
};
} // namespace

namespace
{
// Changes the environment of the whole test process, which the plug-in shares because it is loaded
// into it. Call it before loading a plug-in that should use the folder.
void setSamplesVariable(const char* value)
{
#if JUCE_WINDOWS
    _putenv_s("HALVERN_CORVEL_SAMPLES", value);
#else
    setenv("HALVERN_CORVEL_SAMPLES", value, 1);
#endif
}
} // namespace

// A chord key held in the host plays the rhythm pattern on the host's grid: started a sixteenth
// before beat two, the default pattern's first stroke is the down strum on beat two.
TEST_F(Vst3Host, TheRhythmPlayerPlaysAHeldChordOnTheHostsGrid)
{
    const auto root = juce::File::createTempFile("samples");
    rasmet::demo::DemoLibraryOptions options;
    options.root = root;
    options.models = {"shinyguitar", "emilyguitar"}; // a samples root has both core guitars
    // The test renders 40 blocks of 480 frames, 0.4 s at 48 kHz, so half-second notes outlast it.
    options.noteSeconds = 0.5;
    ASSERT_TRUE(rasmet::demo::writeDemoLibrary(options).isEmpty());
    // Has to come before load(), so that the plug-in finds the folder when it starts.
    setSamplesVariable(root.getFullPathName().toRawUTF8());

    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    {
        // The enclosing scope destroys the plug-in before the samples folder is deleted below.
        auto plugin = load(rate, blockSize);
        ASSERT_NE(plugin, nullptr);
        // A host sees display names rather than the processor's IDs, so the two switches are found
        // by name. Both take the normalised value 1.
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName(100) == "Rhythm player" || parameter->getName(100) == "MIDI play mode")
                parameter->setValueNotifyingHost(1.0f); // on; Chord keys
        PlayingTransport transport;
        transport.ppq = 0.75;
        plugin->setPlayHead(&transport);
        plugin->setNonRealtime(true); // an offline host: blocks wait for the samples
        plugin->setPlayConfigDetails(0, 2, rate, blockSize);
        plugin->prepareToPlay(rate, blockSize);
        // Rendered audio comes out this many frames late, so the expected stroke position is moved
        // by the same amount.
        const int latency = plugin->getLatencySamples();

        std::vector<float> output;
        juce::AudioBuffer<float> buffer(2, blockSize);
        for (int block = 0; block < 40; ++block)
        {
            juce::MidiBuffer midi;
            // No note-off ever follows, so the chord stays held for the whole render.
            if (block == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 48, 0.8f), 0);
            buffer.clear();
            plugin->processBlock(buffer, midi);
            for (int i = 0; i < blockSize; ++i)
                output.push_back(buffer.getSample(0, i));
            // 2.0 is quarters per second at 120 BPM, so each block moves on by 480 / 48000 * 2 =
            // 0.02 quarters. It must change together with the tempo in PlayingTransport.
            transport.ppq += blockSize / rate * 2.0;
        }
        plugin->releaseResources();

        // Beat two comes a sixteenth (6000 frames at 120 BPM) after the start.
        const int stroke = 6000 + latency;
        float before = 0.0f;
        float after = 0.0f;
        // Keeps separate peaks for the two sides of the stroke. The frame at index stroke itself
        // already belongs to after.
        for (int i = 0; i < static_cast<int>(output.size()); ++i)
            (i < stroke ? before : after) =
                std::max(i < stroke ? before : after, std::abs(output[static_cast<size_t>(i)]));
        // Two limits far apart, -120 dB and -60 dB of full scale, keep the result independent of
        // how loud the strum is.
        EXPECT_LT(before, 1.0e-6f) << "nothing before the step";
        EXPECT_GT(after, 1.0e-3f) << "the strum on the step";
    }
    setSamplesVariable("");
    root.deleteRecursively();
}

TEST_F(Vst3Host, StateSavedByTheHostRestoresEveryParameter)
{
    auto first = load();
    ASSERT_NE(first, nullptr);
    auto& params = first->getParameters();
    // A different, non-default position for every parameter. Stepped parameters snap it inside the
    // plug-in, so they are compared by their text, continuous ones by value as well.
    std::vector<float> stored;
    // Covers only the instrument's own parameters; bypass and the controller parameters behind
    // them are left alone.
    for (int i = 0; i < static_cast<int>(rasmet::test::expectedParameters.size()); ++i)
    {
        const float defaultValue = params[i]->getDefaultValue();
        // The index term gives parameters with equal defaults different targets, so values
        // restored to the wrong parameter show up. fmod wraps into range: default 0.5 at index 20
        // gives 1.13, which becomes 0.13.
        float target = std::fmod(defaultValue + 0.37f + 0.013f * static_cast<float>(i), 1.0f);
        // A stepped parameter can snap the target back to its default. It then goes to the far end
        // instead: a default of 0.3 moves to 1, one of 0.7 to 0.
        if (params[i]->getText(target, 100) == params[i]->getText(defaultValue, 100))
            target = defaultValue < 0.5f ? 1.0f : 0.0f;
        params[i]->setValueNotifyingHost(target);
        stored.push_back(target);
    }
    // Sets this choice by its text, so the test need not know its position. The stored value is
    // read back so that the loop below expects the new one.
    params[11]->setValueNotifyingHost(params[11]->getValueForText("Minor seventh"));
    stored[11] = params[11]->getValue();
    juce::MemoryBlock state;
    first->getStateInformation(state);

    auto second = load();
    ASSERT_NE(second, nullptr);
    second->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    // Used only to tell continuous parameters from stepped ones: the loaded plug-in's parameters
    // are the host's own proxy objects, on which the cast below could not succeed.
    const rasmet::CorvelProcessor reference;
    for (int i = 0; i < static_cast<int>(rasmet::test::expectedParameters.size()); ++i)
    {
        const auto* restored = second->getParameters()[i];
        const auto id = rasmet::test::expectedParameters[static_cast<size_t>(i)].id;
        const auto expectedText = params[i]->getText(stored[static_cast<size_t>(i)], 100);
        // Without this, a parameter whose target reads like its default would pass even if nothing
        // had been restored.
        EXPECT_NE(expectedText, params[i]->getText(params[i]->getDefaultValue(), 100)) << id;
        EXPECT_EQ(restored->getText(restored->getValue(), 100), expectedText) << id;
        if (dynamic_cast<juce::AudioParameterFloat*>(reference.getParameters()[i]) != nullptr)
        {
            EXPECT_NEAR(restored->getValue(), stored[static_cast<size_t>(i)], 1e-4f) << id;
        }
    }
    EXPECT_EQ(second->getParameters()[11]->getText(second->getParameters()[11]->getValue(), 100),
              "Minor seventh");
}

// The host keeps a plug-in's own state as the component's part of a document of its own.
juce::MemoryBlock asHostState(const juce::MemoryBlock& pluginState)
{
    juce::XmlElement document("VST3PluginState");
    // XML cannot carry raw bytes, hence the text form. JUCE's MemoryBlock encoding is not standard
    // Base64, so it has to be read back with fromBase64Encoding.
    document.createNewChildElement("IComponent")->addTextElement(pluginState.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(document, block);
    return block;
}

// The reverse of asHostState. Data that is not such a document, or has no component part, gives an
// empty block, so callers check the size.
juce::MemoryBlock pluginPartOf(const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock pluginState;
    if (auto document = juce::AudioProcessor::getXmlFromBinary(hostState.getData(),
                                                               static_cast<int>(hostState.getSize())))
        if (auto* component = document->getChildByName("IComponent"))
            pluginState.fromBase64Encoding(component->getAllSubText());
    return pluginState;
}

TEST_F(Vst3Host, OpensAndClosesTheEditorWhichKeepsThePageOfTheState)
{
    // A state whose performance card shows the distortion page.
    rasmet::CorvelProcessor reference;
    reference.setPerformancePage(3);
    juce::MemoryBlock pluginState;
    reference.getStateInformation(pluginState);
    const auto state = asHostState(pluginState);

    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());
    plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    for (int open = 0; open < 2; ++open)
    {
        // createEditorIfNeeded returns the existing editor while one is open. Only because each
        // round destroys its own does the second round really build a new one.
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getWidth(), 1320);
        EXPECT_EQ(editor->getHeight(), 850);
        // The condition is never true, so this runs the message loop for the full 100 ms, and the
        // result is of no interest.
        rasmet::pumpMessagesUntil([] { return false; }, 100); // the view's timer ticks
        editor.reset();
    }

    // Opening the editor twice has not moved the page the state keeps.
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);
    // The loaded plug-in saves in the host's wrapping, while a CorvelProcessor used directly reads
    // only the inner part.
    const auto savedPart = pluginPartOf(saved);
    ASSERT_GT(savedPart.getSize(), 0u);
    rasmet::CorvelProcessor reread;
    reread.setStateInformation(savedPart.getData(), static_cast<int>(savedPart.getSize()));
    EXPECT_EQ(reread.performancePage(), 3);
}

#else
// The DISABLED_ prefix makes GoogleTest report the test as disabled, so a build without the bundle
// does not leave these tests out unnoticed.
TEST(Vst3Host, DISABLED_BundleNotBuilt) {}
#endif
