// One host, both plug-in formats: the VST3 bundle through the framework's VST3 hosting and the LV2
// bundle through lilv, run side by side in the same process on the same work, in interleaved rounds.
// Reports the CPU time of their audio calls per second of audio, and the wall time of a
// validator-style pass over sample rates and block sizes (prepare, a few blocks, release).
#include "tools/support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Counts CPU time of the calling thread only, so time spent blocked or preempted is left out, and
// so is work a plug-in hands to threads of its own.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The clock's starting point is arbitrary, so only the difference between two readings means
// anything.
double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Plays blocks of the same work in either format: a chord struck at the first block, then held.
class Player
{
public:
    virtual ~Player() = default;
    // Has to return true before block() or release() may be called. It is called again after each
    // release(), with a new rate and block size.
    virtual bool prepare(double rate, int block) = 0;
    // One block; `strike` puts six note-ons at its first frame. Returns the thread CPU time it took.
    virtual double block(bool strike) = 0;
    virtual void release() = 0;
};

// MIDI note numbers of an E major chord, E2 to E4. Both players send them at velocity 100 on the
// first channel, so the two formats get the same work.
constexpr int chordNotes[] = {40, 47, 52, 56, 59, 64};

// Opens the plug-in once and keeps that instance through all later prepares, whereas Lv2Player
// opens a new one each time. The pass times of the two formats therefore include different amounts
// of loading.
class Vst3Player final : public Player
{
public:
    explicit Vst3Player(juce::String bundlePath) : bundle(std::move(bundlePath)) {}

    bool prepare(double rate, int blockSize) override
    {
        // Only the first prepare scans the bundle and creates the instance; after a failure the
        // pointer is still null, so a later call would try again.
        if (plugin == nullptr)
        {
            juce::VST3PluginFormat format;
            juce::OwnedArray<juce::PluginDescription> types;
            format.findAllTypesForFile(types, bundle);
            if (types.isEmpty())
                return false;
            juce::String error;
            plugin = format.createInstanceFromDescription(*types[0], rate, blockSize, error);
            if (plugin == nullptr)
                return false;
        }
        block_ = blockSize;
        // No inputs and two outputs, set before prepareToPlay so that the plug-in prepares for the
        // layout and block size that processBlock will get.
        plugin->setPlayConfigDetails(0, 2, rate, blockSize);
        plugin->prepareToPlay(rate, blockSize);
        buffer.setSize(2, blockSize);
        return true;
    }

    double block(bool strike) override
    {
        // processBlock can also write MIDI into this buffer, and the strike's notes stay in it, so
        // without clearing it the next block could play them again.
        midi.clear();
        if (strike)
            for (const int note : chordNotes)
                midi.addEvent(juce::MidiMessage::noteOn(1, note, static_cast<juce::uint8>(100)), 0);
        buffer.clear();
        // The clock starts after the events and the silent buffer are ready, so only the plug-in's
        // own call is measured.
        const double start = threadCpuSeconds();
        plugin->processBlock(buffer, midi);
        return threadCpuSeconds() - start;
    }

    void release() override { plugin->releaseResources(); }

private:
    juce::String bundle;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int block_ = 0;
};

// Acts as a small LV2 host: it supplies the URID map, the options and the port buffers. The
// plug-in is given addresses of this object's members, so the object has to stay where it is while
// an instance is alive.
class Lv2Player final : public Player
{
public:
    Lv2Player(std::string bundlePath, std::string pluginUri) : uri(std::move(pluginUri))
    {
        world = lilv_world_new();
        // A bundle is a directory, and lilv expects its URI to end in a slash.
        LilvNode* bundleNode = lilv_new_file_uri(world, nullptr, (bundlePath + "/").c_str());
        lilv_world_load_bundle(world, bundleNode);
        lilv_node_free(bundleNode);
        map.handle = this;
        // A lambda without captures converts to the C function pointer LV2 wants; the handle
        // carries the object instead.
        map.map = [](LV2_URID_Map_Handle h, const char* u) { return static_cast<Lv2Player*>(h)->urid(u); };
        unmap.handle = this;
        unmap.unmap = [](LV2_URID_Unmap_Handle h, LV2_URID id) -> const char*
        {
            auto* self = static_cast<Lv2Player*>(h);
            return id >= 1 && id <= self->names.size() ? self->names[id - 1].c_str() : nullptr;
        };
        // Looked up once here, so block() does not have to search the name list.
        sequenceType = urid(LV2_ATOM__Sequence);
        chunkType = urid(LV2_ATOM__Chunk);
        midiEventType = urid(LV2_MIDI__MidiEvent);
    }

    ~Lv2Player() override
    {
        // The instance runs code from a plug-in that belongs to the world, so it has to go first.
        drop();
        lilv_world_free(world);
    }

    bool prepare(double newRate, int blockSize) override
    {
        // An LV2 plug-in is instantiated at its sample rate and told its largest block then: as the
        // framework's LV2 host does, every prepare opens a new instance, before the old one goes.
        rate = newRate;
        // Set before instantiate(), which passes it on as the block length option; block() later
        // runs exactly this many frames.
        maxBlock = blockSize;
        const double t0 = wallSeconds();
        LilvInstance* old = instance;
        instance = nullptr;
        const bool opened = instantiate();
        if (old != nullptr)
            lilv_instance_free(old);
        // On failure the instance may be null, or open but without two audio ports. Either way it
        // must not be run; the next prepare or the destructor frees it.
        if (!opened)
            return false;
        const double t1 = wallSeconds();
        // The span since t0 also covers freeing the previous instance. Failed attempts are not
        // counted.
        instantiateSeconds += t1 - t0;
        ++instantiations;
        // Resizing can move the samples, so the ports are connected only afterwards. A new
        // instance starts without connections, so this is repeated on every prepare.
        for (auto& channel : audio)
            channel.assign(static_cast<size_t>(blockSize), 0.0f);
        lilv_instance_connect_port(instance, audioPorts[0], audio[0].data());
        lilv_instance_connect_port(instance, audioPorts[1], audio[1].data());
        lilv_instance_activate(instance);
        activateSeconds += wallSeconds() - t1;
        return true;
    }

    // Wall time of opening instances and of activating them, over the whole run.
    double instantiateSeconds = 0.0, activateSeconds = 0.0;
    int instantiations = 0;

    double block(bool strike) override
    {
        // The sequence is rebuilt in place for each block. Its size excludes the atom header but
        // includes the 8-byte sequence body, so an empty sequence has size 8. Unit 0 means that
        // time stamps are in frames.
        auto* in = reinterpret_cast<LV2_Atom_Sequence*>(atomIn.data());
        in->atom.type = sequenceType;
        in->atom.size = sizeof(LV2_Atom_Sequence_Body);
        in->body.unit = 0;
        in->body.pad = 0;
        if (strike)
            for (const int note : chordNotes)
            {
                struct
                {
                    LV2_Atom_Event event;
                    std::uint8_t message[3];
                } e{};
                e.event.time.frames = 0;
                e.event.body.type = midiEventType;
                e.event.body.size = 3;
                e.message[0] = 0x90;
                e.message[1] = static_cast<std::uint8_t>(note);
                e.message[2] = 100;
                const auto bytes = static_cast<std::uint32_t>(sizeof(LV2_Atom_Event) + 3);
                // The size so far, counted from the body, is also the offset of the next event. An
                // event is 16 bytes of header plus 3 of MIDI, 19, padded to 24 because events in a
                // sequence are 8-byte aligned. Six notes take the size from 8 to 152.
                std::memcpy(reinterpret_cast<std::uint8_t*>(&in->body) + in->atom.size, &e, bytes);
                in->atom.size += lv2_atom_pad_size(bytes);
            }
        // By LV2 convention the host states the room in an output atom port as a chunk, here 65528
        // bytes, and the plug-in overwrites that header with its own. It therefore has to be
        // written again before each run.
        auto* out = reinterpret_cast<LV2_Atom*>(atomOut.data());
        out->type = chunkType;
        out->size = static_cast<std::uint32_t>(atomOut.size() - sizeof(LV2_Atom));
        const double start = threadCpuSeconds();
        lilv_instance_run(instance, static_cast<std::uint32_t>(maxBlock));
        return threadCpuSeconds() - start;
    }

    void release() override { lilv_instance_deactivate(instance); }

private:
    // Maps a name to its position in the list plus one, adding it if it is new. Zero stays free,
    // as LV2 reserves it for no URID. The constructor's three names get 1, 2 and 3.
    LV2_URID urid(const char* name)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<LV2_URID>(i + 1);
        names.emplace_back(name);
        return static_cast<LV2_URID>(names.size());
    }

    // Opens an instance at the current rate and maxBlock and connects its atom and control ports;
    // the audio ports are only noted. Can return false with the instance already set.
    bool instantiate()
    {
        LilvNode* uriNode = lilv_new_uri(world, uri.c_str());
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uriNode);
        lilv_node_free(uriNode);
        if (plugin == nullptr)
            return false;
        // The options hold the address of this value, so it is a member of the exact type they
        // declare. Minimum, maximum and nominal are all the same, which announces blocks of one
        // fixed length.
        blockLength = maxBlock;
        options = {{LV2_OPTIONS_INSTANCE, 0, urid(LV2_BUF_SIZE__maxBlockLength), sizeof(std::int32_t),
                    urid(LV2_ATOM__Int), &blockLength},
                   {LV2_OPTIONS_INSTANCE, 0, urid(LV2_BUF_SIZE__minBlockLength), sizeof(std::int32_t),
                    urid(LV2_ATOM__Int), &blockLength},
                   {LV2_OPTIONS_INSTANCE, 0, urid(LV2_BUF_SIZE__nominalBlockLength), sizeof(std::int32_t),
                    urid(LV2_ATOM__Int), &blockLength},
                   {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        mapFeature = {LV2_URID__map, &map};
        unmapFeature = {LV2_URID__unmap, &unmap};
        optionsFeature = {LV2_OPTIONS__options, options.data()};
        boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
        const LV2_Feature* features[] = {&mapFeature, &unmapFeature, &optionsFeature, &boundedFeature,
                                         nullptr};
        instance = lilv_plugin_instantiate(plugin, rate, features);
        if (instance == nullptr)
            return false;

        LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
        LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
        LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
        LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
        int audioCount = 0;
        const auto ports = lilv_plugin_get_num_ports(plugin);
        // One slot per port, sized before the loop because the plug-in keeps pointers into it.
        controls.assign(ports, 0.0f);
        for (std::uint32_t p = 0; p < ports; ++p)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
            const bool input = lilv_port_is_a(plugin, port, inputClass);
            // Only the index is kept, since the audio buffers get their size later, in prepare().
            if (lilv_port_is_a(plugin, port, audioClass) && audioCount < 2)
                audioPorts[audioCount++] = p;
            else if (lilv_port_is_a(plugin, port, atomClass))
                lilv_instance_connect_port(instance, p, input ? atomIn.data() : atomOut.data());
            else if (lilv_port_is_a(plugin, port, controlClass))
            {
                const char* symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
                // The plug-in's own defaults are not read: each control port gets 0 except the one
                // with the symbol "enabled", where 0 would mean bypass.
                controls[p] = std::strcmp(symbol, "enabled") == 0 ? 1.0f : 0.0f; // not freewheeling
                lilv_instance_connect_port(instance, p, &controls[p]);
            }
        }
        lilv_node_free(audioClass);
        lilv_node_free(atomClass);
        lilv_node_free(inputClass);
        lilv_node_free(controlClass);
        return audioCount == 2;
    }

    void drop()
    {
        if (instance != nullptr)
            lilv_instance_free(instance);
        instance = nullptr;
    }

    std::string uri;
    LilvWorld* world = nullptr;
    LilvInstance* instance = nullptr;
    // Only ever appended to, since a plug-in may store the ids it was given and an id is a
    // position here.
    std::vector<std::string> names;
    LV2_URID_Map map{};
    LV2_URID_Unmap unmap{};
    LV2_URID sequenceType = 0, chunkType = 0, midiEventType = 0;
    std::int32_t blockLength = 512;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature{}, unmapFeature{}, optionsFeature{}, boundedFeature{};
    std::uint32_t audioPorts[2]{};
    std::vector<float> audio[2];
    std::vector<float> controls;
    // A struck chord fills 160 bytes: 8 of atom header and 152 of sequence.
    std::vector<std::uint8_t> atomIn = std::vector<std::uint8_t>(65536);
    std::vector<std::uint8_t> atomOut = std::vector<std::uint8_t>(65536);
    double rate = 0.0;
    int maxBlock = 512;
};

// Takes a copy, so sorting leaves the caller's order alone. With an even count it returns the
// upper of the two middle values, such as the third of four.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// CPU seconds of the audio calls per second of audio over `seconds` of blocks.
double steadyShare(Player& player, int block, double seconds)
{
    // The player must already be prepared at 48 kHz with this block size. Four seconds at 512
    // frames make 375 blocks; at 8192 they make 23.4, cut to 23.
    const int blocks = static_cast<int>(seconds * 48000.0 / block);
    double cpu = 0.0;
    for (int b = 0; b < blocks; ++b)
        cpu += player.block(b == 0);
    // Divides by the audio really played, 3.93 s for those 23 blocks, so the rounding does not
    // skew the share.
    return cpu / (blocks * static_cast<double>(block) / 48000.0);
}

// A validator's audio-processing pass: every rate and block size, prepared, ten blocks, released.
double validatorPass(Player& player)
{
    // Wall time, so opening, preparing and releasing count along with the 150 blocks of the 15
    // combinations. A negative result means that a prepare failed.
    const double start = wallSeconds();
    for (const double rate : {44100.0, 48000.0, 96000.0})
        for (const int block : {64, 128, 256, 512, 1024})
        {
            if (!player.prepare(rate, block))
                return -1.0;
            for (int b = 0; b < 10; ++b)
                player.block(b == 0);
            player.release();
        }
    return wallSeconds() - start;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: corvel-format-bench VST3_BUNDLE LV2_BUNDLE LV2_URI [ROUNDS] [BLOCK]\n");
        return 2;
    }
    // Declared before the players so that it is destroyed after them; the hosted plug-ins need the
    // framework's message thread for their whole life.
    const juce::ScopedJuceInitialiser_GUI framework;
    // Text that is not a number reads as 0, which becomes one round here and a block of one frame
    // below.
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    const int block = argc > 5 ? std::clamp(std::atoi(argv[5]), 1, 8192) : 512;

    Vst3Player vst3(argv[1]);
    Lv2Player lv2(argv[2], argv[3]);
    std::map<std::string, std::vector<double>> figures;
    // Taking turns within each round spreads slow changes in machine load or clock speed over both
    // formats.
    for (int round = 0; round < rounds; ++round)
        for (auto [name, player] : {std::pair<const char*, Player*>{"VST3", &vst3}, {"LV2", &lv2}})
        {
            // The first VST3 pass also loads the plug-in. With several rounds the median keeps
            // that one slow value from deciding the result.
            const double pass = validatorPass(*player);
            // The pass ends released and at another rate, so the player is prepared again at the
            // 48 kHz that steadyShare assumes.
            if (pass < 0.0 || !player->prepare(48000.0, block))
            {
                std::fprintf(stderr, "the %s bundle could not be opened\n", name);
                return 1;
            }
            // The plug-in announces its latency after activation, through the message loop.
            rasmet::pumpMessagesUntil([] { return false; }, 20);
            figures[std::string(name) + " pass"].push_back(pass);
            figures[std::string(name) + " block"].push_back(steadyShare(*player, block, 4.0));
            player->release();
        }
    std::printf("blocks of %d at 48 kHz, medians of %d interleaved rounds\n", block, rounds);
    std::printf("| | VST3 | LV2 | LV2 / VST3 |\n|---|---|---|---|\n");
    const double vb = median(figures["VST3 block"]), lb = median(figures["LV2 block"]);
    const double vp = median(figures["VST3 pass"]), lp = median(figures["LV2 pass"]);
    // A ratio below 1 means that LV2 took less time.
    std::printf("| audio calls, ms CPU per s of audio | %.3f | %.3f | %.2f |\n", 1000.0 * vb, 1000.0 * lb,
                lb / vb);
    std::printf("| validator-style pass, ms wall | %.1f | %.1f | %.2f |\n", 1000.0 * vp, 1000.0 * lp,
                lp / vp);
    // Each round opens 16 instances, 15 in the pass and one for the steady run, so five rounds
    // make 80.
    std::printf("LV2: %d instances opened, %.2f ms each; activation %.2f ms each\n", lv2.instantiations,
                1000.0 * lv2.instantiateSeconds / std::max(1, lv2.instantiations),
                1000.0 * lv2.activateSeconds / std::max(1, lv2.instantiations));
    return 0;
}
