/*
 * Runs the SoundFont reader over small fonts built in memory: what it finds in a whole one, how it
 * refuses a damaged one, and how it reads from disk. twoZones() describes a font, build() turns it
 * into bytes, and the reader answers with an empty string or an error. Most damage cases copy good
 * bytes, locate a chunk with find() and overwrite one field.
 */
#include "soundfont/SoundFontFile.h"

#include "support/TinySoundFont.h"
#include "tools/import/ImportFixtures.h"

#include <gtest/gtest.h>

using namespace rasmet;
using namespace rasmet::soundfont;

namespace
{

// Three zones, since velocity splits the upper keys: 0 to 54 at every velocity, then 55 to 127 for
// velocities 0 to 90 and again for 91 to 127. Key 60 at velocity 64 falls in the second, at 100 in
// the third.
test::TinySoundFont twoZones()
{
    test::TinySoundFont font;
    font.zones.push_back({test::pluckedTone(48.0, 44100.0, 0.1, 0.5), 48, 0, 54, 0, 127});
    font.zones.push_back({test::pluckedTone(62.0, 44100.0, 0.1, 0.5), 62, 55, 127, 0, 90});
    font.zones.push_back({test::pluckedTone(63.0, 44100.0, 0.1, 0.5), 63, 55, 127, 91, 127});
    return font;
}

// Where a four-byte tag starts in the file.
size_t find(const juce::MemoryBlock& bytes, const char* tag)
{
    // Adding to i keeps a block shorter than four bytes from wrapping the unsigned size.
    for (size_t i = 0; i + 4 <= bytes.getSize(); ++i)
        if (std::memcmp(bytes.begin() + i, tag, 4) == 0)
            return i;
    // Also the answer for a missing tag, so ask only for tags the file has.
    return 0;
}

// Low byte first, as RIFF stores numbers; the four bytes must already exist.
void put32(juce::MemoryBlock& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xff);
}

} // namespace

TEST(SoundFontFile, ListsProgramsAndFindsZones)
{
    auto font = twoZones();
    font.extraPresets = 3; // banks 1.., programs 0..2: listed after bank 0
    SoundFontFile file;
    ASSERT_EQ(file.readData(font.build(), "tiny.sf2"), "");
    ASSERT_EQ(file.presets().size(), 4u);
    EXPECT_EQ(SoundFontFile::describe(file.presets().front()), "000:024 Test Guitar");
    EXPECT_EQ(SoundFontFile::describe(file.presets().back()), "001:002 Extra");
    ASSERT_NE(file.firstGuitar(), nullptr);
    EXPECT_EQ(file.firstGuitar()->program, 24);
    EXPECT_EQ(file.find(1, 1)->name, "Extra");
    EXPECT_EQ(file.find(0, 25), nullptr);

    const auto& guitar = *file.firstGuitar();
    const auto low = file.samplesAt(guitar, 50, 64);
    ASSERT_EQ(low.size(), 1u);
    EXPECT_EQ(low[0].sample, 0);
    EXPECT_EQ(low[0].rootKey, 48);
    EXPECT_EQ(file.samplesAt(guitar, 60, 64).at(0).sample, 1);
    EXPECT_EQ(file.samplesAt(guitar, 60, 100).at(0).sample, 2);
}

// Every broken or oversized table is refused with one message naming the file, before any
// synthesiser sees it.
TEST(SoundFontFile, RefusesBrokenAndHugeTables)
{
    const auto good = twoZones().build();
    struct Case
    {
        const char* name;
        // Captures good by reference, so good must outlive the table.
        std::function<juce::MemoryBlock()> make;
        const char* expected;
    };
    const Case cases[] = {
        {"not a SoundFont", [] { return juce::MemoryBlock("RIFF\0\0\0\0WAVE", 12); }, "not a SoundFont"},
        {"truncated",
         [&]
         {
             auto b = good;
             // The sizes in the headers stay as they were and now claim more than is there.
             b.setSize(good.getSize() - 100);
             return b;
         },
         "runs past the end"},
        {"huge header count",
         [&]
         {
             auto b = good;
             // A phdr record is 38 bytes, so 3,800,000,000 is a whole number of records, fits 32
             // bits and fails on length alone.
             put32(b, find(b, "phdr") + 4, 38u * 100000000u);
             return b;
         },
         "runs past"},
        {"bag out of range",
         [&]
         {
             auto b = good;
             // Past tag and size (8), then name, program and bank (20 + 2 + 2).
             b[find(b, "phdr") + 8 + 24] = char(50); // the first preset's bag
             return b;
         },
         "a preset points outside its zones"},
        {"sample out of range",
         [&]
         {
             auto b = good;
             const auto shdr = find(b, "shdr") + 8;
             put32(b, shdr + 24, 0x7fffffff); // the first sample's end
             return b;
         },
         "lies outside the sample data"},
        {"record size",
         [&]
         {
             auto b = good;
             const auto at = find(b, "pmod");
             // A pmod record has 10 bytes.
             put32(b, at + 4, 9);
             return b;
         },
         "not a whole number of records"},
    };
    for (const auto& c : cases)
    {
        SoundFontFile file;
        const auto error = file.readData(c.make(), "bad.sf2");
        EXPECT_TRUE(error.startsWith("bad.sf2: ")) << c.name << ": " << error;
        EXPECT_TRUE(error.contains(c.expected)) << c.name << ": " << error;
    }

    // More presets than allowed, in a file that is otherwise whole.
    auto many = twoZones();
    // With the guitar preset that makes 201.
    many.extraPresets = 200;
    Limits limits;
    limits.maxPresets = 100;
    SoundFontFile file;
    EXPECT_TRUE(file.readData(many.build(), "many.sf2", limits).contains("more than the 100 allowed"));
}

TEST(SoundFontFile, ReadsFilesWithoutReadingTheirSamples)
{
    test::TemporaryFolder folder;
    const auto bytes = twoZones().build();
    const auto path = folder.child("tiny.sf2");
    path.replaceWithData(bytes.getData(), bytes.getSize());
    SoundFontFile file;
    EXPECT_EQ(file.read(path), "");
    EXPECT_EQ(file.presets().size(), 1u);
    EXPECT_EQ(file.read(folder.child("none.sf2")), "none.sf2: no such file");
}
