/*
 * Writes small SFZ instruments to disk, reads them back and checks the regions, the counts of what
 * was ignored, or the error. An instrument's error is empty on success and otherwise one line that
 * starts with the file at fault. Note names and the velocity gain are checked on their own,
 * without files. Size and nesting limits are reached with generated text, or by passing smaller
 * limits to the reader.
 */
#include "sfz/SfzInstrument.h"

#include "support/TemporaryFolder.h"
#include "tools/import/ImportFixtures.h"

#include <gtest/gtest.h>

using namespace rasmet;
using namespace rasmet::sfz;

namespace
{

// Holds the files of one instrument. The parent folder is created before a text is written because
// names such as inc/group.sfz contain one. Samples are real, short recordings, since the reader
// reports a region whose sample is missing.
struct Folder
{
    test::TemporaryFolder temporary;

    juce::File write(const juce::String& name, const juce::String& text) const
    {
        auto file = temporary.child(name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
        return file;
    }

    void sample(const juce::String& name) const
    {
        test::writeWav(temporary.child(name), test::pluckedTone(60.0, 44100.0, 0.05, 0.5));
    }
};

} // namespace

// Scopes merge from global to region, later opcodes win, defines and includes apply in order, and
// values keep their spaces; what the importer does not read is counted.
TEST(SfzInstrument, MergesScopesDefinesAndIncludes)
{
    Folder f;
    f.sample("wav/a b.wav");
    f.sample("wav/c.wav");
    // $TOP is defined in the main file before the include, so the included group sees it and its
    // hivel becomes 90.
    f.write("inc/group.sfz", "<group> lovel=10 hivel=$TOP tune=-12.5 // a comment\n");
    const auto sfz = f.write("i.sfz", "#define $TOP 90\n<control> default_path=wav\\\n"
                                      "<global> volume=-6 amp_veltrack=50 cutoff=800\n"
                                      "#include \"inc/group.sfz\"\n"
                                      "<region> sample=a b.wav key=c#4 /* block\ncomment */ transpose=2\n"
                                      "<region>sample=c.wav lokey=40 hikey=eb3 pitch_keycenter=41 hivel=127\n"
                                      "trigger=release seq_length=3 seq_position=2 offset=100 end=2000\n"
                                      "<curve> v000=0\n<region> key=-1 sample=c.wav\n");
    const auto instrument = readInstrument(sfz);
    ASSERT_EQ(instrument.error, "");
    ASSERT_EQ(instrument.regions.size(), 2u);
    const auto& a = instrument.regions[0];
    // The default path ends in a backslash and must act as a folder separator. The space in the
    // name belongs to the value, which runs on until the next opcode.
    EXPECT_EQ(a.sample, f.temporary.child("wav/a b.wav"));
    // key sets both ends of the range and the key centre at once: c4 is 60, so c#4 is 61.
    EXPECT_EQ(a.loKey, 61);
    EXPECT_EQ(a.hiKey, 61);
    EXPECT_EQ(a.keyCenter, 61);
    EXPECT_EQ(a.loVel, 10);
    EXPECT_EQ(a.hiVel, 90);
    EXPECT_DOUBLE_EQ(a.tune, -12.5);
    EXPECT_EQ(a.transpose, 2);
    EXPECT_DOUBLE_EQ(a.volume, -6.0);
    EXPECT_FALSE(a.release);
    const auto& c = instrument.regions[1];
    EXPECT_EQ(c.loKey, 40);
    EXPECT_EQ(c.hiKey, 51);
    EXPECT_EQ(c.keyCenter, 41);
    // The region's own hivel=127 replaces the 90 inherited from the group.
    EXPECT_EQ(c.hiVel, 127);
    EXPECT_TRUE(c.release);
    EXPECT_EQ(c.seqLength, 3);
    EXPECT_EQ(c.seqPosition, 2);
    EXPECT_EQ(c.offset, 100);
    EXPECT_EQ(c.end, 2000);
    EXPECT_EQ(c.where.where(), "i.sfz:7"); // after a comment over two lines
    // cutoff stands once in the global scope and is counted once, however many regions inherit it.
    EXPECT_EQ(instrument.ignoredOpcodes.at("cutoff"), 1);
    EXPECT_EQ(instrument.ignoredHeaders.at("<curve>"), 1);
    EXPECT_EQ(instrument.skippedRegions, 1); // key=-1: no key plays it
}

// A new region tracks velocity fully at 0 dB, so velocity 64 gives (64/127) squared, about 0.25.
// With tracking at 0 velocity no longer matters and -6 dB alone gives about 0.5. At 50 half of the
// gain is fixed, so velocity 0 still sounds at 0.5.
TEST(SfzInstrument, VelocityTrackingFollowsTheSquareLaw)
{
    Region r;
    EXPECT_NEAR(r.gainAt(127), 1.0, 1e-9);
    EXPECT_NEAR(r.gainAt(64), std::pow(64.0 / 127.0, 2.0), 1e-9);
    r.ampVeltrack = 0.0;
    r.volume = -6.0;
    EXPECT_NEAR(r.gainAt(1), std::pow(10.0, -6.0 / 20.0), 1e-9);
    r.ampVeltrack = 50.0;
    r.volume = 0.0;
    EXPECT_NEAR(r.gainAt(0), 0.5, 1e-9);
}

TEST(SfzInstrument, ReadsNoteNames)
{
    // Octaves count from c-1 = 0, so g9 is 10 * 12 + 7 = 127, the highest key. cb4 crosses the
    // octave boundary down to 59, the same key as b3.
    const std::pair<const char*, int> names[] = {{"c4", 60},  {"C-1", 0}, {"g9", 127}, {"f#2", 42},
                                                 {"Eb3", 51}, {"b3", 59}, {"cb4", 59}, {"69", 69}};
    for (const auto& [text, key] : names)
    {
        // Starts at a value that no listed name stands for, so a result that was never written
        // shows up.
        int parsed = -2;
        EXPECT_TRUE(parseKey(text, parsed)) << text;
        EXPECT_EQ(parsed, key) << text;
    }
    // c10 would be 132 and is refused like 128, both being above 127.
    for (const char* bad : {"h4", "c10", "c", "128", "4c", "c#", ""})
    {
        int parsed = 0;
        EXPECT_FALSE(parseKey(bad, parsed)) << bad;
    }
}

// Each hostile instrument gets one message naming the file and line of the fault.
TEST(SfzInstrument, HostileInstrumentsGetOneMessageNamingFileAndLine)
{
    struct Case
    {
        const char* name;
        juce::String text;
        const char* expected;
    };
    juce::String manyRegions;
    for (int i = 0; i < 70000; ++i)
        manyRegions << "<region>\n";
    const Case cases[] = {
        {"include cycle", "<region> sample=s.wav\n#include \"cycle.sfz\"\n",
         "cycle.sfz:1: #include \"main.sfz\" includes itself (an include cycle)"},
        {"path leaving the folder", "\n<region> sample=../outside.wav\n",
         "main.sfz:2: sample \"../outside.wav\" leaves the instrument's folder"},
        {"absolute path", "<region> sample=/etc/passwd\n",
         "main.sfz:1: sample \"/etc/passwd\" is an absolute path"},
        {"missing sample", "<region> sample=s.wav\n<region>\nsample=missing.wav\n",
         "main.sfz:3: sample \"missing.wav\" is missing"},
        {"huge header counts", manyRegions, "main.sfz:65537: more than 65536 regions"},
        {"bad value", "<region> sample=s.wav\n lokey=c99\n", "main.sfz:2: lokey=\"c99\" is not a note"},
        {"unterminated comment", "<region> sample=s.wav /* and then\n\n",
         "main.sfz:1: a comment opened here is never closed"},
        {"broken header", "<region sample=s.wav\n", "main.sfz:1: a header must be a name"},
        {"include missing", "#include \"none.sfz\"\n", "main.sfz:1: #include \"none.sfz\": no such file"},
        {"include leaving", "#include \"../x.sfz\"\n", "main.sfz:1: #include \"../x.sfz\" leaves"},
        {"nothing to play", "<region> key=60\n", "main.sfz: no region with a sample"},
    };
    for (const auto& c : cases)
    {
        Folder f;
        // s.wav and cycle.sfz are there in each case, so the fault under test is the one that gets
        // reported.
        f.sample("s.wav");
        f.write("cycle.sfz", "#include \"main.sfz\"\n");
        const auto sfz = f.write("main.sfz", c.text);
        const auto instrument = readInstrument(sfz);
        EXPECT_TRUE(instrument.error.startsWith(c.expected)) << c.name << ": " << instrument.error;
        EXPECT_FALSE(instrument.error.containsChar('\n')) << c.name;
    }
}

TEST(SfzInstrument, LimitsIncludeDepthAndSize)
{
    Folder f;
    f.sample("s.wav");
    // Each file includes the next, so d20.sfz lies 21 includes below top.sfz, past the limit of
    // 16.
    for (int i = 0; i < 20; ++i)
        f.write("d" + juce::String(i) + ".sfz", "#include \"d" + juce::String(i + 1) + ".sfz\"\n");
    f.write("d20.sfz", "<region> sample=s.wav\n");
    const auto deep = readInstrument(f.write("top.sfz", "#include \"d0.sfz\"\n"));
    EXPECT_TRUE(deep.error.contains("includes nested deeper than 16")) << deep.error;

    InstrumentLimits small;
    small.parser.maxFileBytes = 64;
    // Ten lines of 11 characters make 110 bytes against a limit of 64. Size alone decides, as the
    // text holds nothing but comments.
    const auto large =
        readInstrument(f.write("big.sfz", juce::String::repeatedString("// padding\n", 10)), small);
    EXPECT_TRUE(large.error.startsWith("big.sfz: larger than")) << large.error;

    // A define cannot blow a value up beyond its limit.
    juce::String bomb = "#define $A " + juce::String::repeatedString("x", 1000) + "\n<region> sample=";
    // 100 uses of a 1000-character define expand to 100000 characters, over the 64 KB limit, from
    // a file of little more than 1200.
    bomb << juce::String::repeatedString("$A", 100) << "\n";
    const auto blown = readInstrument(f.write("bomb.sfz", bomb));
    EXPECT_TRUE(blown.error.contains("the defines make this value longer than 64 KB")) << blown.error;
    // A value that long as written is not blamed on defines the file does not have.
    const auto written = readInstrument(
        f.write("long.sfz", "<region> sample=" + juce::String::repeatedString("x", 70000) + ".wav\n"));
    // Matching the end of the message ensures that nothing about defines follows it.
    EXPECT_TRUE(written.error.endsWith("long.sfz:1: this value is longer than 64 KB")) << written.error;
}
