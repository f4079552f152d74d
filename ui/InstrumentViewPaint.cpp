// What the instrument view paints itself: background, header, string chips, model notes, the
// meter, the two cards it owns and the captions.
#include "core/CorvelProcessor.h"
#include "core/GuitarSelection.h"
#include "harmony/NoteNames.h"
#include "ui/InstrumentView.h"
#include "ui/MeterReadout.h"
#include "ui/ViewLayout.h"

namespace rasmet
{
namespace
{
using Box = juce::Rectangle<int>;

const juce::Colour headerTop{0xff1c344b};
const juce::Colour headerBottom{0xff1a2026};
const juce::Colour cardOutline{0xff3a495e};
const juce::Colour hotSegment{0xffff856f};
constexpr float cardCorner = 12.0f;
constexpr float chipCorner = 4.0f;

void text(juce::Graphics& g, const juce::String& s, Box box, float size, bool bold, juce::Colour colour)
{
    g.setColour(colour);
    g.setFont(CorvelLook::uiFont(size, bold));
    g.drawText(s, box, juce::Justification::centredLeft, false);
}

// Indexed by the model number, so the order matters; a further model needs an entry here and a
// wider clamp in paintHeader.
const std::array<const char*, 5> modelDescriptions{
    "4 dynamics / 4 recorded takes", "4 dynamics / 3 recorded takes", "1 mp layer / 3 takes per string",
    "3 sustain layers / recorded mute", "SG Standard / bridge pickup DI"};

// One column of the header's model notes: a caption, a value and a note, each optional.
struct NoteColumn
{
    int x;
    int width;
    const char* caption;
    const char* value;
    const char* note;
};
// Fixed rows shared by the columns, so captions, values and notes line up. A missing value leaves
// its row blank and does not move the note up.
constexpr int noteCaptionY = 18, noteValueY = 49, noteLineY = 80;

void paintColumn(juce::Graphics& g, const NoteColumn& c)
{
    if (c.caption != nullptr)
        text(g, c.caption, {c.x, noteCaptionY, c.width, 20}, 12.0f, true, palette::muted);
    if (c.value != nullptr)
        text(g, c.value, {c.x, noteValueY, c.width, 24}, 14.0f, false, palette::accent);
    if (c.note != nullptr)
        text(g, c.note, {c.x, noteLineY, c.width, 20}, 12.0f, false, palette::muted);
}
} // namespace

void InstrumentView::paint(juce::Graphics& g)
{
    g.fillAll(palette::background);
    paintHeader(g);
    paintStringChips(g);
    paintModelNotes(g);
    paintMeter(g);

    text(g, "THE FRETBOARD", {26, 120, 270, 23}, 12.0f, true, palette::accent);
    text(g, "Click a fret  /  Drag STRUM  /  Chord keys follow the highlighted stroke", {414, 120, 880, 23},
         14.0f, false, palette::muted);
    text(g, "MIDI", {1072, 435, 40, 25}, 12.0f, true, palette::muted);

    // The cards are filled opaquely over their whole area, so the captions that lie on them have
    // to be drawn afterwards.
    paintCards(g);
    text(g, "ROOT", {44, 527, 90, 20}, 12.0f, true, palette::muted);
    text(g, "CHORD TYPE", {141, 527, 253, 20}, 12.0f, true, palette::muted);
    text(g, "BASS", {44, 593, 112, 20}, 12.0f, true, palette::muted);
    text(g, "VOICING / POSITION", {166, 593, 226, 20}, 12.0f, true, palette::muted);
    if (page == 0)
        text(g, "PICK / STRUM / EXPRESSION", {448, 568, 343, 27}, 12.0f, true, palette::muted);
}

void InstrumentView::paintHeader(juce::Graphics& g) const
{
    const float width = static_cast<float>(getWidth());
    g.setGradientFill(juce::ColourGradient(headerTop, 0.0f, 0.0f, headerBottom, 880.0f, 114.0f, false));
    g.fillRect(0.0f, 0.0f, width, static_cast<float>(layout::headerHeight));
    g.setColour(palette::accent.withAlpha(0.42f));
    // The accent line takes the last pixel row of the header, so it stays inside the strip.
    g.fillRect(0.0f, static_cast<float>(layout::headerHeight - 1), width, 1.0f);

    text(g, "HALVERN AUDIO", {26, 15, 300, 23}, 12.0f, true, palette::accent);
    text(g, "CORVEL", {24, 34, 335, 43}, 31.0f, true, palette::ink);
    text(g, "GUITAR", {380, 9, 315, 19}, 12.0f, true, palette::muted);
    // Keeps the index inside the table: -1 shows the first description and 7 the last.
    const int model = juce::jlimit(0, 4, shown.model);
    text(g, modelDescriptions[static_cast<size_t>(model)], {380, 80, 280, 23}, 13.0f, false, palette::accent);
}

void InstrumentView::paintStringChips(juce::Graphics& g) const
{
    const auto tuning = processor.currentTuning();
    g.setFont(CorvelLook::uiFont(14.0f, true));
    for (size_t s = 0; s < 6; ++s)
    {
        // Chips are 45 wide and start every 50 pixels, so string 0 begins at x = 26 and string 5
        // at x = 276.
        const auto chip = juce::Rectangle<float>(26.0f + 50.0f * static_cast<float>(s), 79.0f, 45.0f, 23.0f);
        const int fret = shown.frets[s];
        int note = 0;
        juce::Colour ink;
        // A negative fret means no fretted note, so the chip shows the open string raised by the
        // capo: note 40 with capo 2 reads as 42.
        if (fret < 0)
        {
            g.setColour(palette::ink.withAlpha(0.075f));
            note = tuning.openNotes[s] + tuning.capo;
            // Bit s belongs to string s: a value of 5 (binary 101) brightens strings 0 and 2 and
            // leaves the others dim.
            ink = (shown.stringBits >> s) & 1 ? palette::ink : palette::muted.withAlpha(0.55f);
        }
        else
        {
            g.setColour(palette::accent);
            // The capo is not added here, so the fret counts from the nut: open note 40 at fret 3
            // gives 43.
            note = tuning.openNotes[s] + fret;
            ink = palette::background;
        }
        g.fillRoundedRectangle(chip, chipCorner);
        g.setColour(ink);
        g.drawText(noteNameWithOctave(note), chip, juce::Justification::centred, true);
    }
}

void InstrumentView::paintModelNotes(juce::Graphics& g) const
{
    // A family without a case gets no columns, and a null value draws only the caption and the
    // note.
    switch (shown.model)
    {
    case humbuckerFamily:
        paintColumn(g, {675, 108, "PICKUP SOURCE", "Both pickups", "Recorded DI"});
        break;
    case sStyleFamily:
        paintColumn(g, {675, 108, "PICKUP SOURCE", "Tex-Mex Strat", "Recorded signal"});
        paintColumn(g, {790, 108, "RELEASE", "Envelope only", "Playing tab"});
        break;
    case tStyleFamily:
        paintColumn(g, {675, 108, "PICKUP", nullptr, "Recorded DI"});
        paintColumn(g, {790, 108, "ARTICULATION", nullptr, "1 recorded take"});
        break;
    case sgLeadFamily:
        // The width of 223 spans both columns of the other families, since 675 + 223 equals 790 +
        // 108.
        paintColumn(g, {675, 223, "ARTICULATION", nullptr, "Overlap for slides and legato"});
        break;
    default:
        break;
    }
}

void InstrumentView::paintMeter(juce::Graphics& g) const
{
    text(g, "MASTER", {1160, 11, 136, 21}, 13.0f, true, palette::muted);
    const float db = meter::decibels(processor.outputMeter());
    for (int i = 0; i < meter::segmentCount; ++i)
    {
        // Segment i lights from 2i - 46 dB, so accent begins at segment 18 (-10 dB) and the hot
        // colour at segment 21 (-4 dB).
        const auto colour = i < 18 ? palette::brass : i < 21 ? palette::accent : hotSegment;
        g.setColour(meter::segmentLit(i, db) ? colour : palette::ink.withAlpha(0.12f));
        // With 23 segments at a 6 pixel pitch the last one ends at 1160 + 132 + 4 = 1296, level
        // with the right edge of the text boxes. A changed segment count or pitch breaks that
        // alignment.
        g.fillRoundedRectangle(1160.0f + 6.0f * static_cast<float>(i), 39.0f, 4.0f, 12.0f, 1.0f);
    }
    text(g, meter::levelText(db), {1160, 54, 136, 21}, 14.0f, false, palette::ink);
    // Relaxed order is enough because the count is only displayed and no other data is read on the
    // strength of it.
    const int voices =
        processor.guitarEngine().voiceObservables().activeVoices.load(std::memory_order_relaxed);
    text(g, meter::voiceText(voices), {1160, 78, 136, 22}, 13.0f, false, palette::muted);
}

void InstrumentView::paintCards(juce::Graphics& g) const
{
    struct Card
    {
        Box bounds;
        const char* tag;
        const char* title;
    };
    for (const Card& card :
         {Card{layout::chordCard, "01", "CHORD LIBRARY"}, Card{layout::performanceCard, "02", "PERFORMANCE"}})
    {
        const auto area = card.bounds.toFloat();
        g.setColour(palette::panel);
        g.fillRoundedRectangle(area, cardCorner);
        g.setColour(cardOutline);
        g.drawRoundedRectangle(area, cardCorner, 1.0f);
        const int x = card.bounds.getX(), y = card.bounds.getY();
        text(g, card.tag, {x + 18, y + 14, 30, 24}, 12.0f, true, palette::accent);
        // The 70 taken off the width is the 52 pixel indent of the title plus an 18 pixel right
        // margin, the same as the tag's left margin.
        text(g, card.title, {x + 52, y + 12, card.bounds.getWidth() - 70, 28}, 17.0f, true, palette::ink);
    }
}

} // namespace rasmet
