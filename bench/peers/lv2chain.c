/* A minimal LV2 host for timing a chain of plug-ins over a WAV file in fixed blocks, stereo.
 * Mono plug-ins run as one instance per channel. Control ports keep their defaults unless set.
 * Prints one line per stage and a total: CPU seconds (every thread of the process) per second
 * of audio, with the output's level so a bypassed stage shows.
 *
 * Usage: lv2chain -i IN.wav -b BLOCK -s SECONDS [-r RATE] [-o OUT.raw] STAGE...
 *        STAGE = PLUGIN_URI[,symbol=value...]
 * -o writes the chain's output as raw 32-bit floats, stereo interleaved.
 */
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define MAX_STAGES 16
#define MAX_PORTS 64
#define MAX_URIDS 256
#define ATOM_CAPACITY 8192

/* A URID is the slot's index plus one, so entries are never removed or moved. The copied strings
   stay for the whole run, which keeps the pointers handed out by unmapUri valid. */
static char* uridNames[MAX_URIDS];
static uint32_t uridCount = 0;

/* Searches linearly and appends a URI it has not seen: the first one mapped gets 1, and asking for
   it again returns 1. A full table yields 0, the value LV2 reserves for a failed mapping. */
static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri)
{
    (void)handle;
    for (uint32_t i = 0; i < uridCount; ++i)
        if (strcmp(uridNames[i], uri) == 0)
            return i + 1;
    if (uridCount == MAX_URIDS)
        return 0;
    uridNames[uridCount] = strdup(uri);
    return ++uridCount;
}

static const char* unmapUri(LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    (void)handle;
    /* The lower bound matters as much as the upper: URID 0 would otherwise read the slot before
       the table. */
    return urid >= 1 && urid <= uridCount ? uridNames[urid - 1] : NULL;
}

/* Offline rendering may do a plug-in's scheduled work at once; replies wait for the end of run(). */
typedef struct
{
    LilvInstance* instance;
    const LV2_Worker_Interface* iface;
    /* Packed records, each a four-byte size followed by that many payload bytes with no padding. A
       10-byte reply takes 14 bytes, and replyBytes is where the next record starts. */
    uint8_t replies[ATOM_CAPACITY];
    uint32_t replyBytes;
} Worker;

/* Called by the plug-in from inside its work() to queue one reply. The data is copied, so the
   plug-in's buffer need not outlive the call. */
static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data)
{
    Worker* w = handle;
    /* The size header counts towards the space, so an empty queue takes a payload of at most 8188
       bytes. A reply that does not fit is refused whole and leaves the queued ones intact. */
    if (w->replyBytes + sizeof(uint32_t) + size > sizeof(w->replies))
        return LV2_WORKER_ERR_NO_SPACE;
    /* Records follow each other at any byte offset, so the size is copied bytewise instead of
       being stored through a uint32_t pointer. */
    memcpy(w->replies + w->replyBytes, &size, sizeof(uint32_t));
    memcpy(w->replies + w->replyBytes + sizeof(uint32_t), data, size);
    w->replyBytes += (uint32_t)sizeof(uint32_t) + size;
    return LV2_WORKER_SUCCESS;
}

/* Runs the work on the calling thread before returning, so work scheduled from run() is charged to
   that stage's CPU time. Its replies go through respond into the same Worker. */
static LV2_Worker_Status scheduleWork(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data)
{
    Worker* w = handle;
    /* The interface is NULL for a plug-in without a worker, and also while a plug-in is being
       instantiated, because main fills it in only afterwards. */
    if (!w->iface || !w->iface->work)
        return LV2_WORKER_ERR_UNKNOWN;
    return w->iface->work(lilv_instance_get_handle(w->instance), respond, w, size, data);
}

/* Must follow each run() of the same instance: it hands over the queued replies in order, empties
   the queue and then signals the end of the cycle, even when there was no reply. */
static void deliverReplies(Worker* w)
{
    if (!w->iface)
        return;
    /* replyBytes is read again on each pass, so if a response schedules more work, the replies
       that work appends are delivered in this same loop. */
    for (uint32_t at = 0; at < w->replyBytes;)
    {
        uint32_t size;
        memcpy(&size, w->replies + at, sizeof(uint32_t));
        if (w->iface->work_response)
            w->iface->work_response(lilv_instance_get_handle(w->instance), size, w->replies + at + sizeof(uint32_t));
        at += (uint32_t)sizeof(uint32_t) + size;
    }
    /* Emptied before end_run is called, so replies to work scheduled from there start a new queue
       and wait for the next block. */
    w->replyBytes = 0;
    if (w->iface->end_run)
        w->iface->end_run(lilv_instance_get_handle(w->instance));
}

/* One plug-in of the chain. Plug-ins hold pointers into this struct (control values, atom buffers,
   schedule features), so it must not move once its instances exist. Counts, flags and times rely
   on starting at zero. */
typedef struct
{
    const char* uri;
    Worker workers[2];
    LV2_Worker_Schedule schedules[2];
    LV2_Feature scheduleFeatures[2];
    LilvInstance* instances[2];
    int instanceCount; /* 1 for a stereo plug-in, 2 for a mono one */
    /* Indexed by port number, not by control number. Both instances of a mono plug-in connect to
       the same values, so one setting reaches both channels. */
    float controls[MAX_PORTS];
    /* Aligned because the buffers are accessed as LV2_Atom structures, not only as bytes. */
    uint8_t atomBuffers[MAX_PORTS][ATOM_CAPACITY] __attribute__((aligned(16)));
    int atomIsOutput[MAX_PORTS];
    /* Port numbers of the first two audio ports in each direction, in port order; index 0 becomes
       the left channel and index 1 the right. */
    int audioIn[2], audioOut[2];
    int audioInCount, audioOutCount;
    int portCount;
    double cpuSeconds;
} Stage;

/* Both clocks used here count CPU time, not elapsed time, so waiting does not add to a
   measurement. */
static double cpuNow(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* Assembles little-endian bytes whatever the host's order. The top byte is widened to unsigned
   first, since shifting 128 or more by 24 would overflow an int. */
static uint32_t readU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
static uint16_t readU16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

/* Reads a PCM (16, 24, 32-bit) or 32-bit float WAV into interleaved stereo floats. */
static float* readWav(const char* path, long* frames, int* rate)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return NULL;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    /* 44 bytes is a RIFF header, a 16-byte format chunk and a data chunk header. The upper limit
       keeps the remaining length, computed below, within 32 bits. */
    if (size < 44 || size > (1L << 31))
    {
        fclose(f);
        return NULL;
    }
    uint8_t* bytes = malloc((size_t)size);
    if (fread(bytes, 1, (size_t)size, f) != (size_t)size)
    {
        fclose(f);
        free(bytes);
        return NULL;
    }
    fclose(f);
    if (memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
    {
        free(bytes);
        return NULL;
    }
    int channels = 0, bits = 0, format = 0;
    const uint8_t* data = NULL;
    uint32_t dataSize = 0;
    /* Walks the chunks from just after the 12-byte RIFF header, and enters only while a whole
       chunk header is left. Unknown chunks are stepped over. */
    for (long at = 12; at + 8 <= size;)
    {
        uint32_t chunk = readU32(bytes + at + 4);
        /* A chunk that claims more than the file holds is cut to what is there, so a truncated
           recording is still read up to its end. */
        if (chunk > (uint32_t)(size - at - 8))
            chunk = (uint32_t)(size - at - 8);
        if (memcmp(bytes + at, "fmt ", 4) == 0 && chunk >= 16)
        {
            format = readU16(bytes + at + 8);
            channels = readU16(bytes + at + 10);
            *rate = (int)readU32(bytes + at + 12);
            bits = readU16(bytes + at + 22);
            /* 0xFFFE marks the extensible layout, where the actual format code opens the
               sub-format field, 24 bytes into the chunk body and so 32 from its header. */
            if (format == 0xFFFE && chunk >= 40)
                format = readU16(bytes + at + 32);
        }
        else if (memcmp(bytes + at, "data", 4) == 0)
        {
            data = bytes + at + 8;
            dataSize = chunk;
        }
        /* Chunks are padded to an even length that their size field leaves out: a 5-byte chunk
           advances by 8 + 5 + 1 = 14. */
        at += 8 + chunk + (chunk & 1);
    }
    int bytesPerSample = bits / 8;
    /* A file without a format chunk fails here as well, since its fields are still zero. Passing
       also guarantees a nonzero frame size for the division below. */
    if (!data || channels < 1 || channels > 2 || !((format == 1 && bits >= 16 && bits <= 32) || (format == 3 && bits == 32)))
    {
        free(bytes);
        return NULL;
    }
    *frames = (long)(dataSize / (uint32_t)(bytesPerSample * channels));
    float* out = malloc(sizeof(float) * 2 * (size_t)*frames);
    for (long i = 0; i < *frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            /* A mono file has no second channel, so its only one is read for both sides. */
            const uint8_t* p = data + (i * channels + (ch < channels ? ch : 0)) * bytesPerSample;
            float v;
            if (format == 3)
                memcpy(&v, p, 4);
            else
            {
                int32_t s = 0;
                /* Bytes are packed against the top of the 32-bit word, so each width shares one
                   full scale. A 16-bit 0x4000 becomes 0x40000000, and dividing by 2^31 gives 0.5. */
                for (int b = 0; b < bytesPerSample; ++b)
                    s |= (int32_t)p[b] << (8 * (4 - bytesPerSample + b));
                v = (float)s / 2147483648.0f;
            }
            out[2 * i + ch] = v;
        }
    free(bytes);
    return out;
}

int main(int argc, char** argv)
{
    const char* input = NULL;
    const char* output = NULL;
    int block = 512;
    double seconds = 10.0;
    int rate = 48000;
    const char* stageArgs[MAX_STAGES];
    int stageCount = 0;
    /* An option that lacks its value, an unknown option and a stage beyond MAX_STAGES all fall
       through to the usage message. */
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "-i") == 0 && i + 1 < argc)
            input = argv[++i];
        else if (strcmp(argv[i], "-b") == 0 && i + 1 < argc)
            block = atoi(argv[++i]);
        else if (strcmp(argv[i], "-s") == 0 && i + 1 < argc)
            seconds = atof(argv[++i]);
        else if (strcmp(argv[i], "-r") == 0 && i + 1 < argc)
            rate = atoi(argv[++i]);
        else if (strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (argv[i][0] != '-' && stageCount < MAX_STAGES)
            stageArgs[stageCount++] = argv[i];
        else
        {
            fprintf(stderr, "usage: lv2chain -i IN.wav -b BLOCK -s SECONDS [-r RATE] [-o OUT.raw] URI[,sym=val...]...\n");
            return 2;
        }
    }
    if (!input || stageCount == 0 || block < 1 || block > 8192 || seconds <= 0.0)
    {
        fprintf(stderr, "lv2chain: an input file, a block of 1 to 8192 frames and at least one plug-in\n");
        return 2;
    }
    long inFrames = 0;
    int inRate = 0;
    float* source = readWav(input, &inFrames, &inRate);
    if (!source || inFrames < block)
    {
        fprintf(stderr, "lv2chain: cannot read %s as a WAV file of at least one block\n", input);
        return 1;
    }
    /* Nothing is resampled. A 44100 Hz file run at 48000 Hz is fed sample for sample, so it plays
       about 8.8 % fast, which changes the signal but not the number of frames processed. */
    if (inRate != rate)
        fprintf(stderr, "lv2chain: note: %s is at %d Hz, run at %d Hz\n", input, inRate, rate);

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    const LilvPlugins* plugins = lilv_world_get_all_plugins(world);
    LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);

    LV2_URID_Map map = {NULL, mapUri};
    LV2_URID_Unmap unmap = {NULL, unmapUri};
    /* The options below point at this variable, so it has to outlive the instances. Minimum,
       maximum and nominal length are all the same because each run() gets exactly one full block. */
    int32_t blockLength = block;
    LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, mapUri(NULL, LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
         mapUri(NULL, LV2_ATOM__Int), &blockLength},
        {LV2_OPTIONS_INSTANCE, 0, mapUri(NULL, LV2_BUF_SIZE__minBlockLength), sizeof(int32_t),
         mapUri(NULL, LV2_ATOM__Int), &blockLength},
        {LV2_OPTIONS_INSTANCE, 0, mapUri(NULL, LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t),
         mapUri(NULL, LV2_ATOM__Int), &blockLength},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL}};
    LV2_Feature mapFeature = {LV2_URID__map, &map};
    LV2_Feature unmapFeature = {LV2_URID__unmap, &unmap};
    LV2_Feature optionsFeature = {LV2_OPTIONS__options, options};
    LV2_Feature boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, NULL};
    const LV2_URID sequenceType = mapUri(NULL, LV2_ATOM__Sequence);
    const LV2_URID chunkType = mapUri(NULL, LV2_ATOM__Chunk);

    /* Ports are connected to these four buffers once. Each stage reads bufs[0] and writes bufs[1],
       and the render loop copies the result back for the next stage. */
    float* bufs[2][2]; /* [in/out][channel] */
    for (int a = 0; a < 2; ++a)
        for (int ch = 0; ch < 2; ++ch)
            bufs[a][ch] = calloc((size_t)block, sizeof(float));

    Stage* stages = calloc((size_t)stageCount, sizeof(Stage));
    for (int s = 0; s < stageCount; ++s)
    {
        Stage* st = &stages[s];
        char* stageText = strdup(stageArgs[s]);
        /* Cuts the argument at its first comma, so the front part is the URI alone. The copy is
           not freed, because st->uri points into it until the final report. */
        char* settings = strchr(stageText, ',');
        if (settings)
            *settings++ = '\0';
        st->uri = stageText;
        LilvNode* uri = lilv_new_uri(world, stageText);
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(plugins, uri);
        lilv_node_free(uri);
        if (!plugin)
        {
            fprintf(stderr, "lv2chain: no plug-in %s\n", stageText);
            return 1;
        }
        st->portCount = (int)lilv_plugin_get_num_ports(plugin);
        if (st->portCount > MAX_PORTS)
        {
            fprintf(stderr, "lv2chain: %s has too many ports\n", stageText);
            return 1;
        }
        float defaults[MAX_PORTS];
        lilv_plugin_get_port_ranges_float(plugin, NULL, NULL, defaults);
        for (int p = 0; p < st->portCount; ++p)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, (uint32_t)p);
            const int isInput = lilv_port_is_a(plugin, port, inputClass);
            if (lilv_port_is_a(plugin, port, audioClass))
            {
                if (isInput && st->audioInCount < 2)
                    st->audioIn[st->audioInCount++] = p;
                else if (!isInput && st->audioOutCount < 2)
                    st->audioOut[st->audioOutCount++] = p;
            }
            /* lilv reports NaN for a port that declares no default; such a port starts at 0. */
            st->controls[p] = isnan(defaults[p]) ? 0.0f : defaults[p];
            st->atomIsOutput[p] = lilv_port_is_a(plugin, port, atomClass) && !isInput;
        }
        /* Runs after the defaults are stored so that the given values win. With
           "URI,gain=0.5,mix=1" it sets two ports by symbol; an item without an equals sign is
           skipped, while an unknown symbol ends the program. */
        for (char* item = settings ? strtok(settings, ",") : NULL; item; item = strtok(NULL, ","))
        {
            char* eq = strchr(item, '=');
            if (!eq)
                continue;
            *eq = '\0';
            LilvNode* symbol = lilv_new_string(world, item);
            const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, symbol);
            lilv_node_free(symbol);
            if (!port)
            {
                fprintf(stderr, "lv2chain: %s has no port %s\n", stageText, item);
                return 1;
            }
            st->controls[lilv_port_get_index(plugin, port)] = (float)atof(eq + 1);
        }
        /* An instrument (no audio input, a stereo output) replaces the chain's signal with its own. */
        const int instrument = st->audioInCount == 0 && st->audioOutCount == 2;
        if (!instrument &&
            (st->audioInCount < 1 || st->audioOutCount < 1 || st->audioInCount != st->audioOutCount))
        {
            fprintf(stderr, "lv2chain: %s is neither mono nor stereo\n", stageText);
            return 1;
        }
        /* One audio input means mono, hence one instance per channel. Stereo plug-ins and
           instruments, with two or no inputs, get one. */
        st->instanceCount = st->audioInCount == 1 ? 2 : 1;
        for (int k = 0; k < st->instanceCount; ++k)
        {
            /* The handle leads scheduleWork back to this instance's own Worker, so the two halves
               of a mono plug-in never mix their replies. */
            st->schedules[k] = (LV2_Worker_Schedule){&st->workers[k], scheduleWork};
            st->scheduleFeatures[k] = (LV2_Feature){LV2_WORKER__schedule, &st->schedules[k]};
            const LV2_Feature* features[] = {&mapFeature, &unmapFeature, &optionsFeature, &boundedFeature,
                                             &st->scheduleFeatures[k], NULL};
            LilvInstance* inst = lilv_plugin_instantiate(plugin, rate, features);
            if (!inst)
            {
                fprintf(stderr, "lv2chain: %s does not instantiate\n", stageText);
                return 1;
            }
            for (int p = 0; p < st->portCount; ++p)
            {
                const LilvPort* port = lilv_plugin_get_port_by_index(plugin, (uint32_t)p);
                if (lilv_port_is_a(plugin, port, controlClass))
                    lilv_instance_connect_port(inst, (uint32_t)p, &st->controls[p]);
                else if (lilv_port_is_a(plugin, port, atomClass))
                    lilv_instance_connect_port(inst, (uint32_t)p, st->atomBuffers[p]);
            }
            /* For a mono plug-in c is only ever 0 and the instance number picks the channel, so
               instance 1 works on the right buffers. Otherwise the port's position picks it. */
            for (int c = 0; c < st->audioOutCount; ++c)
            {
                const int ch = st->instanceCount == 2 ? k : c;
                /* An instrument has no audio inputs, so only its outputs are connected. */
                if (c < st->audioInCount)
                    lilv_instance_connect_port(inst, (uint32_t)st->audioIn[c], bufs[0][ch]);
                lilv_instance_connect_port(inst, (uint32_t)st->audioOut[c], bufs[1][ch]);
            }
            st->workers[k].instance = inst;
            st->workers[k].iface = lilv_instance_get_extension_data(inst, LV2_WORKER__interface);
            lilv_instance_activate(inst);
            st->instances[k] = inst;
        }
    }

    FILE* out = output ? fopen(output, "wb") : NULL;
    if (output && !out)
    {
        fprintf(stderr, "lv2chain: cannot write %s\n", output);
        return 1;
    }
    /* Rounds down to whole blocks: 10 s at 48000 Hz in blocks of 512 gives 937 blocks, or 479744
       frames. The report divides by this length, not by the requested one. */
    const long total = (long)(seconds * rate) / block * block;
    double inPower = 0.0, outPower = 0.0;
    long at = 0;
    const double processStart = cpuNow(CLOCK_PROCESS_CPUTIME_ID);
    for (long done = 0; done < total; done += block)
    {
        /* The read position wraps within a block, so a short input repeats without a gap until the
           requested time is filled. */
        for (int i = 0; i < block; ++i, at = (at + 1) % inFrames)
            for (int ch = 0; ch < 2; ++ch)
            {
                const float v = source[2 * at + ch];
                bufs[0][ch][i] = v;
                inPower += (double)v * v;
            }
        for (int s = 0; s < stageCount; ++s)
        {
            Stage* st = &stages[s];
            for (int p = 0; p < st->portCount; ++p)
            {
                LV2_Atom* atom = (LV2_Atom*)st->atomBuffers[p];
                if (st->atomIsOutput[p])
                {
                    /* An output port is offered its capacity through the size field: 8192 bytes
                       less the 8-byte atom header. This is repeated for each block because the
                       plug-in overwrites the header with its result. */
                    atom->type = chunkType;
                    atom->size = ATOM_CAPACITY - sizeof(LV2_Atom);
                }
                else
                {
                    /* An input gets a sequence whose size covers only the sequence's own body
                       header, which means it holds no events. */
                    atom->type = sequenceType;
                    atom->size = sizeof(LV2_Atom_Sequence_Body);
                }
            }
            /* The thread clock sees only work done on this thread. CPU time in threads a plug-in
               starts itself shows up only in the total, which uses the process clock. */
            const double t0 = cpuNow(CLOCK_THREAD_CPUTIME_ID);
            for (int k = 0; k < st->instanceCount; ++k)
            {
                lilv_instance_run(st->instances[k], (uint32_t)block);
                deliverReplies(&st->workers[k]);
            }
            st->cpuSeconds += cpuNow(CLOCK_THREAD_CPUTIME_ID) - t0;
            /* Copied instead of swapping pointers, because the ports stay connected to fixed
               addresses. After the last stage the chain's output is therefore in bufs[0]. */
            for (int ch = 0; ch < 2; ++ch)
                memcpy(bufs[0][ch], bufs[1][ch], sizeof(float) * (size_t)block);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                outPower += (double)bufs[0][ch][i] * bufs[0][ch][i];
        for (int i = 0; out && i < block; ++i)
        {
            const float frame[2] = {bufs[0][0][i], bufs[0][1][i]};
            fwrite(frame, sizeof(float), 2, out);
        }
    }
    if (out && fclose(out) != 0)
    {
        fprintf(stderr, "lv2chain: cannot write %s\n", output);
        return 1;
    }
    const double processCpu = cpuNow(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    const double audioSeconds = (double)total / rate;
    for (int s = 0; s < stageCount; ++s)
        printf("stage %s instances=%d cpu_per_s=%.6f\n", stages[s].uri, stages[s].instanceCount,
               stages[s].cpuSeconds / audioSeconds);
    /* Levels are the mean square over both channels in decibels, so a full-scale sine reads about
       -3.0. The tiny added term makes silence print as -300 instead of minus infinity. */
    printf("total cpu_per_s=%.6f block=%d seconds=%.1f in_dbfs=%.1f out_dbfs=%.1f\n", processCpu / audioSeconds,
           block, audioSeconds, 10.0 * log10(inPower / (2.0 * total) + 1e-30),
           10.0 * log10(outPower / (2.0 * total) + 1e-30));
    return 0;
}
