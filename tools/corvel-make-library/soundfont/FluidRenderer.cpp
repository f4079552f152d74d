/*
 * Renders single notes of a SoundFont program into float buffers through libfluidsynth, or, when
 * built without it, reports that this is unavailable. Opening creates settings, synthesiser and
 * file loader in that order, loads the file, selects the program on channel 0 and plays one
 * discarded note. Each later render silences the channel, resets and retunes it, then writes the
 * held part and the released part as whole blocks. Library errors reach the messages through a
 * thread-local string that is cleared at the start of both operations.
 */
#include "FluidRenderer.h"

#if CORVEL_HAVE_FLUIDSYNTH
#include <fluidsynth.h>

#include <cstdio>
#include <mutex>

#if !JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#endif

namespace rasmet::soundfont
{

#if CORVEL_HAVE_FLUIDSYNTH
namespace
{

// The synthesiser reports through one process-wide log function: errors land with the thread
// whose call caused them.
thread_local juce::String lastFluidError;

void captureError(int, const char* message, void*)
{
    // Keeps the first message after a clear, so that follow-up errors do not hide the cause.
    if (lastFluidError.isEmpty())
        lastFluidError = juce::String::fromUTF8(message);
}

// The log functions belong to the whole process, so they are installed once even when several
// threads open renderers together. A null function silences its level.
void quietLogs()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       fluid_set_log_function(FLUID_PANIC, captureError, nullptr);
                       fluid_set_log_function(FLUID_ERR, captureError, nullptr);
                       fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
                       fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
                       fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
                   });
}

// The synthesiser reads the file through these, so that a pipe or a device put in its place is
// refused rather than waited on.
void* openFile(const char* path)
{
#if JUCE_WINDOWS
    return std::fopen(path, "rb");
#else
    // Without O_NONBLOCK, opening a pipe for reading would wait until something opens it for
    // writing.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info
    {
    };
    // Asks about the open descriptor rather than the path, so the answer holds for the very file
    // that will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return nullptr;
    }
    // From here the FILE owns the descriptor and fclose closes both; only when fdopen fails must
    // the descriptor be closed by hand.
    auto* file = ::fdopen(fd, "rb");
    if (file == nullptr)
        ::close(fd);
    return file;
#endif
}

// A short read is a failure, since the library expects exactly `count` bytes. A negative count is
// refused first, as it would turn into a huge size_t.
int readFile(void* buffer, fluid_long_long_t count, void* handle)
{
    if (count < 0)
        return FLUID_FAILED;
    return std::fread(buffer, 1, size_t(count), static_cast<FILE*>(handle)) == size_t(count) ? FLUID_OK
                                                                                             : FLUID_FAILED;
}

// Uses the 64-bit seek on Windows, where long has 32 bits, and turns the C result of 0 into the
// library's own success code.
int seekFile(void* handle, fluid_long_long_t offset, int origin)
{
#if JUCE_WINDOWS
    return _fseeki64(static_cast<FILE*>(handle), offset, origin) == 0 ? FLUID_OK : FLUID_FAILED;
#else
    return ::fseeko(static_cast<FILE*>(handle), off_t(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
#endif
}

fluid_long_long_t tellFile(void* handle)
{
#if JUCE_WINDOWS
    return _ftelli64(static_cast<FILE*>(handle));
#else
    return ::ftello(static_cast<FILE*>(handle));
#endif
}

int closeFile(void* handle)
{
    return std::fclose(static_cast<FILE*>(handle)) == 0 ? FLUID_OK : FLUID_FAILED;
}

constexpr int fluidBlock = 64; // the synthesiser renders in blocks of this many frames

} // namespace

// Owns the library objects. Either may still be null when opening gives up halfway, and the
// synthesiser goes first because it was built on the settings.
struct FluidRenderer::Synth
{
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    ~Synth()
    {
        if (synth != nullptr)
            delete_fluid_synth(synth);
        if (settings != nullptr)
            delete_fluid_settings(settings);
    }
};

// Defined here because the header only declares Synth, and destroying the unique_ptr needs the
// complete type.
FluidRenderer::~FluidRenderer() = default;

bool FluidRenderer::available()
{
    return true;
}

std::unique_ptr<FluidRenderer> FluidRenderer::open(const juce::File& file, int bank, int program,
                                                   double sampleRate, juce::String& error)
{
    quietLogs();
    lastFluidError.clear();
    // The constructor is private, so std::make_unique cannot reach it. Every early return below
    // frees whatever has been created so far through this pointer.
    std::unique_ptr<FluidRenderer> renderer(new FluidRenderer());
    renderer->rate = sampleRate;
    renderer->synth = std::make_unique<Synth>();
    auto& s = *renderer->synth;
    s.settings = new_fluid_settings();
    if (s.settings == nullptr)
    {
        error = "The synthesiser cannot be created.";
        return nullptr;
    }
    // The settings are filled in before the synthesiser is created from them.
    fluid_settings_setnum(s.settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(s.settings, "synth.reverb.active", 0);
    fluid_settings_setint(s.settings, "synth.chorus.active", 0);
    fluid_settings_setnum(s.settings, "synth.gain", 0.5);
    fluid_settings_setint(s.settings, "synth.polyphony", 64);
    fluid_settings_setint(s.settings, "synth.cpu-cores", 1);
    // Only the chosen program's samples are loaded (and decoded, in a compressed file).
    fluid_settings_setint(s.settings, "synth.dynamic-sample-loading", 1);
    s.synth = new_fluid_synth(s.settings);
    if (s.synth == nullptr)
    {
        error = "The synthesiser cannot be created.";
        return nullptr;
    }
    // The library's own SoundFont loader, with only its file access replaced by the functions
    // above.
    auto* loader = new_fluid_defsfloader(s.settings);
    if (loader == nullptr ||
        fluid_sfloader_set_callbacks(loader, openFile, readFile, seekFile, tellFile, closeFile) != FLUID_OK)
    {
        error = "The synthesiser cannot read files.";
        return nullptr;
    }
    // The synthesiser takes over the loader and deletes it with itself. It must be added before
    // the load, or the file would not be opened through the callbacks.
    fluid_synth_add_sfloader(s.synth, loader);
    const int id = fluid_synth_sfload(s.synth, file.getFullPathName().toRawUTF8(), 0);
    if (id == FLUID_FAILED)
    {
        error = file.getFileName() + ": the synthesiser cannot load it" +
                (lastFluidError.isNotEmpty() ? " (" + lastFluidError.trim() + ")" : juce::String()) + ".";
        return nullptr;
    }
    // With dynamic loading the samples are read here rather than by the load above, so a sample
    // that cannot be read may first show up at this point.
    if (fluid_synth_program_select(s.synth, 0, id, bank, program) != FLUID_OK)
    {
        error = file.getFileName() + ": program " + juce::String(bank) + ":" + juce::String(program) +
                " cannot be played" +
                (lastFluidError.isNotEmpty() ? " (" + lastFluidError.trim() + ")" : juce::String()) + ".";
        return nullptr;
    }
    // Channel -1 means all channels.
    fluid_synth_set_interp_method(s.synth, -1, FLUID_INTERP_HIGHEST);
    // The synthesiser's first note starts from a state no later note sees again; one thrown away
    // makes every note that follows start alike.
    std::vector<float> left, right;
    renderer->render(60, 64, 60.0, 0.01, 0.02, left, right, error);
    return renderer;
}

// Replaces the contents of both vectors. The order of steps matters: old voices are ended and
// flushed, then the key is tuned, and only then does the note start.
bool FluidRenderer::render(int key, int velocity, double pitch, double holdSeconds, double totalSeconds,
                           std::vector<float>& left, std::vector<float>& right, juce::String& error)
{
    auto* fs = synth->synth;
    lastFluidError.clear();
    fluid_synth_all_sounds_off(fs, 0);
    fluid_synth_cc(fs, 0, 121, 0); // reset controllers: every note starts from the same state
    {
        // Voices sounded off end in the next block: a note started before that plays differently.
        float silence[2 * fluidBlock];
        // Runs 128 frames, two blocks. Both channels go to the same array, since the output is
        // thrown away.
        fluid_synth_write_float(fs, 2 * fluidBlock, silence, 0, 1, silence, 0, 1);
    }

    // The table gives an absolute pitch in cents for every key, 100 per semitone. Only the played
    // key departs from it: key 60 at pitch 60.25 gets 6025 cents.
    double cents[128];
    for (int k = 0; k < 128; ++k)
        cents[k] = 100.0 * k;
    cents[juce::jlimit(0, 127, key)] = 100.0 * pitch;
    if (fluid_synth_activate_key_tuning(fs, 0, 0, "corvel", cents, 0) != FLUID_OK ||
        fluid_synth_activate_tuning(fs, 0, 0, 0, 0) != FLUID_OK)
    {
        error = "The synthesiser cannot tune a key.";
        return false;
    }

    // Whole blocks only: a partial block would carry this note's end into the next one.
    auto blocksOf = [](double frames) { return int(std::ceil(frames / fluidBlock)) * fluidBlock; };
    // Rounds up: 0.01 s at 44100 Hz is 441 frames, 6.89 blocks, so 7 blocks or 448 frames are
    // rendered.
    const int holdFrames = blocksOf(holdSeconds * rate);
    // Never shorter than the hold, so the length of the released part below cannot be negative.
    const int totalFrames = std::max(holdFrames, blocksOf(totalSeconds * rate));
    left.assign(size_t(totalFrames), 0.0f);
    right.assign(size_t(totalFrames), 0.0f);
    // The velocity starts at 1 because a note-on with velocity 0 means note-off in MIDI.
    if (fluid_synth_noteon(fs, 0, juce::jlimit(0, 127, key), juce::jlimit(1, 127, velocity)) != FLUID_OK)
    {
        error = "The synthesiser cannot play key " + juce::String(key) +
                (lastFluidError.isNotEmpty() ? " (" + lastFluidError.trim() + ")" : juce::String()) + ".";
        return false;
    }
    bool ok = fluid_synth_write_float(fs, holdFrames, left.data(), 0, 1, right.data(), 0, 1) == FLUID_OK;
    fluid_synth_noteoff(fs, 0, key);
    // Continues in the same buffers right after the held frames. With equal lengths there is no
    // released part to write, and the next render ends the voice.
    if (ok && totalFrames > holdFrames)
        ok = fluid_synth_write_float(fs, totalFrames - holdFrames, left.data() + holdFrames, 0, 1,
                                     right.data() + holdFrames, 0, 1) == FLUID_OK;
    if (!ok)
        error = "The synthesiser failed while rendering.";
    return ok;
}
#else
// Empty, but still defined: the unique_ptr member needs a complete type to be destroyed.
struct FluidRenderer::Synth
{
};

FluidRenderer::~FluidRenderer() = default;

bool FluidRenderer::available()
{
    return false;
}

// Always fails, and with the constructor private no renderer can come into being in this build.
std::unique_ptr<FluidRenderer> FluidRenderer::open(const juce::File&, int, int, double, juce::String& error)
{
    error = "SoundFont import is not available in this build.";
    return nullptr;
}

bool FluidRenderer::render(int, int, double, double, double, std::vector<float>&, std::vector<float>&,
                           juce::String& error)
{
    error = "SoundFont import is not available in this build.";
    return false;
}
#endif

} // namespace rasmet::soundfont
