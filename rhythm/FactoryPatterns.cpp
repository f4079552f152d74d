#include "rhythm/FactoryPatterns.h"

namespace rasmet
{
namespace
{
constexpr auto q = RhythmGrid::quarter;
constexpr auto e = RhythmGrid::eighth;
constexpr auto s = RhythmGrid::sixteenth;
constexpr auto et = RhythmGrid::eighthTriplet;
} // namespace

// Spaces and bar lines in the steps only help reading; the bass steps (B, A) and single strings
// follow the chord's shape, so one pattern fits every chord.
const std::array<FactoryPattern, factoryPatternCount> factoryPatterns{{
    {"Pop eighths", "Pop", e, 1, 0.0f, 4, 4, "D.DU.UDU"},
    {"Pop straight", "Pop", e, 1, 0.0f, 4, 4, "DUDUDUDU"},
    {"Pop backbeat", "Pop", e, 1, 0.0f, 4, 4, "D.>DU D.>DU"},
    {"Pop two-bar", "Pop", e, 2, 0.0f, 4, 4, "D.DU.UDU | D.DU.U.U"},
    {"Pop swing sixteenths", "Pop", s, 1, 25.0f, 4, 4, "D.DU.UDU D.DU.UDU"},

    {"Rock eighths", "Rock", e, 1, 0.0f, 4, 4, ">D D D D >D D D D"},
    {"Rock drive", "Rock", e, 1, 0.0f, 4, 4, "D.D.DUDU"},
    {"Rock anthem", "Rock", e, 2, 0.0f, 4, 4, ">D.DUDUDU | >D...D.DU"},
    {"Rock gallop", "Rock", s, 1, 0.0f, 4, 4, "D.DD D.DD D.DD D.DD"},

    {"Folk sixteenths", "Folk", s, 1, 0.0f, 4, 4, "D.DU.UDU D.DU.UDU"},
    {"Folk drive", "Folk", s, 1, 0.0f, 4, 4, "D.DU D.DU D.DU D.DU"},
    {"Folk gentle", "Folk", s, 1, 0.0f, 4, 4, "D... D.dU D... D.dU"},
    {"Folk campfire", "Folk", s, 1, 0.0f, 4, 4, "D.D. DUDU D.D. DUDU"},

    {"Country boom-chick", "Country", e, 1, 0.0f, 4, 4, "B.D.A.D."},
    {"Country boom-chicka", "Country", e, 1, 0.0f, 4, 4, "B.DUA.DU"},
    {"Country two-step", "Country", e, 2, 0.0f, 4, 4, "B.D.A.D. | B.DUA.DU"},
    {"Country train", "Country", s, 1, 0.0f, 4, 4, "B.dU D.dU A.dU D.dU"},

    {"Reggae skank", "Reggae", e, 1, 0.0f, 4, 4, "..D-..D-"},
    {"Reggae one drop", "Reggae", s, 1, 0.0f, 4, 4, "....D-.. ....D-.."},
    {"Reggae double skank", "Reggae", s, 1, 0.0f, 4, 4, "....DU-. ....DU-."},

    {"Ska off-beats", "Ska", e, 1, 0.0f, 4, 4, "-U-U-U-U"},
    {"Ska upstrokes", "Ska", e, 1, 0.0f, 4, 4, ".U.U.U.U"},
    {"Ska rush", "Ska", s, 1, 0.0f, 4, 4, "..U-..U- ..U-..U-"},

    {"Funk chucks", "Funk", s, 1, 0.0f, 4, 4, "D.XU.UXU D.XU.UXU"},
    {"Funk scratch", "Funk", s, 1, 0.0f, 4, 4, "XX>DX XX>UX XXX>DX XXX"},
    {"Funk syncopated", "Funk", s, 1, 10.0f, 4, 4, ">D.XU.UXU >D.XU.UXU"},
    {"Funk sparse", "Funk", s, 1, 0.0f, 4, 4, "D..X ..DU .UX. .DXU"},

    {"Ballad quarters", "Ballad", q, 1, 0.0f, 4, 4, "DDDD"},
    {"Ballad half notes", "Ballad", q, 1, 0.0f, 4, 4, "D.D."},
    {"Ballad open", "Ballad", e, 1, 0.0f, 4, 4, "D...D.DU"},
    {"Ballad gentle", "Ballad", e, 1, 0.0f, 4, 4, "D.dUd.DU"},

    {"Travis basic", "Travis picking", e, 1, 0.0f, 4, 4, "B3A2B3A2"},
    {"Travis country", "Travis picking", e, 1, 0.0f, 4, 4, "B2A1B2A3"},
    {"Travis rolling", "Travis picking", s, 1, 0.0f, 4, 4, "B.32A.21 B.32A.21"},

    {"Waltz boom-chick-chick", "Waltz", e, 1, 0.0f, 3, 4, "B.D.D."},
    {"Waltz strum", "Waltz", e, 1, 0.0f, 3, 4, "D.DUDU"},
    {"Waltz alternating", "Waltz", e, 2, 0.0f, 3, 4, "B.D.D. | A.D.D."},
    {"Waltz picked", "Waltz", e, 1, 0.0f, 3, 4, "B32123"},

    {"Six-eight strum", "6/8", e, 1, 0.0f, 6, 8, "D.UD.U"},
    {"Six-eight rock", "6/8", e, 1, 0.0f, 6, 8, ">DDD>DDD"},
    {"Six-eight arpeggio", "6/8", e, 1, 0.0f, 6, 8, "B32A32"},
    {"Six-eight folk", "6/8", s, 1, 0.0f, 6, 8, "D.DUDU D.DUDU"},

    {"Shuffle strum", "Shuffle", e, 1, 33.0f, 4, 4, "DUDUDUDU"},
    {"Shuffle boogie", "Shuffle", e, 1, 33.0f, 4, 4, "BABABABA"},
    {"Shuffle triplets", "Shuffle", et, 1, 0.0f, 4, 4, "D.UD.UD.UD.U"},
    {"Shuffle backbeat", "Shuffle", e, 1, 33.0f, 4, 4, "D.>DU D.>DU"},

    {"Bossa nova", "Bossa nova", e, 2, 0.0f, 4, 4, "B.d.Ad.d | B.d.A.d."},
    {"Bossa nova sixteenths", "Bossa nova", s, 1, 0.0f, 4, 4, "B..dA.d. B.d.A..d"},
    {"Bossa nova simple", "Bossa nova", e, 1, 0.0f, 4, 4, "B.dAd.d."},

    {"Punk downstrokes", "Punk", e, 1, 0.0f, 4, 4, "DDDDDDDD"},
    {"Punk sixteenths", "Punk", s, 1, 0.0f, 4, 4, "D.D.D.D. DDDDD.D."},
    {"Punk chug", "Punk", e, 1, 0.0f, 4, 4, "XX>DX XX>DX"},

    {"Arpeggio up and down", "Arpeggio", e, 1, 0.0f, 4, 4, "BA32123A"},
    {"Arpeggio descending", "Arpeggio", e, 1, 0.0f, 4, 4, "123A123B"},
    {"Arpeggio rolling", "Arpeggio", s, 1, 0.0f, 4, 4, "B.321.23 A.321.23"},
    {"Arpeggio triplets", "Arpeggio", et, 1, 0.0f, 4, 4, "B23 123 A23 123"},
}};

PatternRecord factoryPatternRecord(int index)
{
    PatternRecord record;
    if (index < 0 || index >= factoryPatternCount)
        return record;
    const auto& p = factoryPatterns[static_cast<size_t>(index)];
    record.name = p.name;
    record.style = p.style;
    record.grid = p.grid;
    record.bars = p.bars;
    record.swingPercent = p.swingPercent;
    record.steps = juce::String(p.steps).removeCharacters(" |");
    return record;
}

int findFactoryPattern(const juce::String& name)
{
    const auto wanted = name.trim();
    for (int i = 0; i < factoryPatternCount; ++i)
        if (wanted.equalsIgnoreCase(factoryPatterns[static_cast<size_t>(i)].name))
            return i;
    return -1;
}

juce::StringArray factoryPatternStyles()
{
    juce::StringArray styles;
    for (const auto& p : factoryPatterns)
        styles.addIfNotAlreadyThere(p.style);
    return styles;
}

} // namespace rasmet
