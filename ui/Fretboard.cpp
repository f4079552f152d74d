/*
 * Draws the playable neck and turns mouse gestures on it into note events posted to the facade.
 * fretX and the string spacing tie pixels to frets and strings for both drawing and hit testing,
 * so a geometry change moves both. A press fixes the gesture's mode: in the strum zone, drags walk
 * across the strings of the chord shape; elsewhere, each newly entered cell sounds. Tuning, capo,
 * chord and sounding frets are read from the facade when needed, not kept here. The repaints made
 * here follow hover changes only.
 */
#include "ui/Fretboard.h"

#include "common/GuitarStrings.h"
#include "core/EditorFacade.h"
#include "harmony/NoteNames.h"
#include "ui/CorvelLook.h"

#include <array>
#include <cmath>

namespace rasmet
{
namespace
{
// Neck geometry in the component's pixels; the neck's length follows the width.
constexpr float nutX = 146.0f;
constexpr float neckEndMargin = 111.0f; // fret 20 sits this far from the right edge
// The string with the highest index lies here, string 0 at the bottom: with six strings, y runs
// from 54 to 199.
constexpr float highStringY = 54.0f;
constexpr float stringSpacing = 29.0f;
constexpr float cellTop = 39.0f, cellBottom = 214.0f;
constexpr float openColumnLeft = 2.0f, openColumnRight = 112.0f;
constexpr float openNoteX = 82.0f;
constexpr float neckLeft = 134.0f;
constexpr float neckCellSlack = 10.0f;  // clicks just past fret 20 still count as fret 20
constexpr float strumThreshold = 26.0f; // a press this far past fret 20 starts a strum
// Placed from the right edge, while inStrumZone measures from fret 20. The hit area starts 111 -
// 26 = 85 pixels from the edge and the drawing 83, so move them together.
constexpr float strumZoneInset = 83.0f, strumZoneWidth = 57.0f;

const juce::Colour secondaryGrey{0xffaeb4b6};
const juce::Colour boardTop{0xff414955}, boardBottom{0xff12151b}, boardOutline{0xffbea978};
const juce::Colour grain{0xffa1a9b5};
const juce::Colour openColumnFill{0xff0f1214}, openColumnOutline{0xff40464a};
const juce::Colour numberStrip{0xff16191b};
const juce::Colour inlay{0xffd0c6ad};
const juce::Colour wireDark{0xff666d70}, wireLight{0xffede9dc}, wireHighlight{0xfff8f1db};
const juce::Colour woundString{0xffc4a06a}, plainString{0xffd8dadd};
const juce::Colour litMarkerText{0xff111517}, unlitMarker{0xff242a2e};
const juce::Colour noteText{0xff121716};
const juce::Colour glow{0xffffe1aa}, ring{0xffffe6ba};
const juce::Colour capoLight{0xffb2b9b8}, capoDark{0xff323d40};
const juce::Colour strumFill{0xff111719};

constexpr std::array<int, 8> inlayFrets{3, 5, 7, 9, 12, 15, 17, 19};
constexpr int doubleInlayFret = 12;
constexpr std::array<float, guitarStringCount> stringThickness{1.7f, 1.4f, 1.1f, 0.75f, 0.75f, 0.75f};
constexpr int woundStrings = 3;

// C++ remainders keep the dividend's sign, so 12 is added before the second remainder: -1 becomes
// 11.
int pitchClass(int note) noexcept
{
    return ((note % 12) + 12) % 12;
}

void drawText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size, bool bold,
              juce::Justification justification = juce::Justification::centred)
{
    g.setFont(CorvelLook::uiFont(size, bold));
    g.drawText(text, area, justification, false);
}
} // namespace

Fretboard::Fretboard(EditorFacade& f) : facade(f)
{
    setComponentID("fretboard");
    setTitle("Playable guitar fretboard");
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus(true);
}

// Each fret shortens the string by the factor 2^(-1/12). Dividing by the share at fret 20 puts
// fret 0 on nutX and fret 20 at neckEndMargin from the right edge; fret 12 is then 0.5 / 0.685,
// about 73% of the way. The width must exceed 257 for x to grow with the fret, which cellAt's
// search relies on.
float Fretboard::fretX(int fret) const noexcept
{
    const float span = static_cast<float>(getWidth()) - nutX - neckEndMargin;
    const float full = 1.0f - std::pow(2.0f, -static_cast<float>(fretCount) / 12.0f);
    return (1.0f - std::pow(2.0f, -static_cast<float>(fret) / 12.0f)) * span / full + nutX;
}

float Fretboard::stringY(int string) noexcept
{
    return static_cast<float>(guitarStringCount - 1 - string) * stringSpacing + highStringY;
}

// Gives the middle of the cell before the fret wire. A note at the capo fret is an open string and
// goes to the open column instead; fret 0 without a capo takes that path too, so no wire before
// the nut is asked for.
juce::Point<float> Fretboard::noteCentre(int string, int fret, int capo) const noexcept
{
    const float x = fret == capo ? openNoteX : 0.5f * (fretX(fret - 1) + fretX(fret));
    return {x, stringY(string)};
}

// There is no right limit, so the strip beyond the painted zone strums too.
bool Fretboard::inStrumZone(float x) const noexcept
{
    return x > fretX(fretCount) + strumThreshold;
}

int Fretboard::capoFret() const
{
    return facade.tuning().capo;
}

Fretboard::Cell Fretboard::cellAt(juce::Point<float> position) const
{
    const float x = position.x, y = position.y;
    if (y < cellTop || y > cellBottom)
        return {};
    // Rows count down from the top, strings up from the bottom. With six strings, y 100 gives 46 /
    // 29 = 1.59, row 2, string 3. At y 214 the quotient 5.52 rounds to row 6, which would be
    // string -1, so the clamp is needed.
    const int string =
        juce::jlimit(0, guitarStringCount - 1,
                     guitarStringCount - 1 - static_cast<int>(std::round((y - highStringY) / stringSpacing)));
    const int capo = capoFret();
    if (x >= openColumnLeft && x <= openColumnRight)
        return {string, capo};
    if (x >= neckLeft && x <= fretX(fretCount) + neckCellSlack)
    {
        // The first wire at or right of x ends the cell, so the stretch from neckLeft to the nut
        // is fret 0. An x past the last wire finds none and keeps fret 20.
        int fret = fretCount;
        for (int n = 0; n <= fretCount; ++n)
            if (x <= fretX(n))
            {
                fret = n;
                break;
            }
        // Between the nut and the capo bar the strings are stopped by the capo.
        if (fret >= capo && (capo == 0 || x >= fretX(capo)))
            return {string, fret};
    }
    return {};
}

//==============================================================================
void Fretboard::mouseMove(const juce::MouseEvent& event)
{
    // Compares cells, not pixels, so the repaint runs only when the pointer enters another cell.
    // Outside the cells both values are -1, which clears the highlight.
    const auto cell = cellAt(event.position);
    if (cell != Cell{hoverString, hoverFret})
    {
        hoverString = cell.string;
        hoverFret = cell.fret;
        repaint();
    }
}

void Fretboard::mouseExit(const juce::MouseEvent&)
{
    hoverString = hoverFret = -1;
    repaint();
}

void Fretboard::mouseDown(const juce::MouseEvent& event)
{
    if (isShowing()) // keys then reach the view's shortcuts
        grabKeyboardFocus();
    lastString = -1;
    playedMask = 0;
    // Holds for the whole gesture: a strum dragged onto the neck stays a strum, and a drag from
    // the neck into the zone does not start one.
    strumming = inStrumZone(event.position.x);
    handlePosition(event.position);
}

void Fretboard::mouseDrag(const juce::MouseEvent& event)
{
    handlePosition(event.position);
}

void Fretboard::mouseUp(const juce::MouseEvent&)
{
    lastString = -1;
    strumming = false;
}

void Fretboard::handlePosition(juce::Point<float> position)
{
    if (strumming)
    {
        strumTowards(position.y);
        return;
    }
    const auto cell = cellAt(position);
    // Points outside the cells leave the last cell as it is, so sliding off and back to the same
    // fret is silent; going by way of another cell plays it again.
    if (cell.isValid() && cell != Cell{lastString, lastFret})
    {
        postNote(cell.string, cell.fret);
        lastString = cell.string;
        lastFret = cell.fret;
    }
}

void Fretboard::strumTowards(float y)
{
    // Leaving the rows keeps lastString, so strings skipped meanwhile sound when the pointer
    // returns.
    if (y < cellTop || y > cellBottom)
        return;
    const auto shape = facade.chordShape();
    const int target = cellAt({openColumnLeft, y}).string;
    // The first position of a gesture visits just its own string. If a drag then jumps from string
    // 0 to 3, the loop visits 0, 1, 2 and 3, and the mask keeps 0 from sounding twice.
    const int start = lastString < 0 ? target : lastString;
    const int step = target >= start ? 1 : -1;
    // Every string crossed since the last position plays, in crossing order, once per gesture.
    for (int s = start;; s += step)
    {
        const auto bit = static_cast<std::uint8_t>(1 << s);
        const int fret = shape.frets[static_cast<size_t>(s)];
        // A muted string, whose fret is negative, or a disabled one is passed without setting its
        // bit, so it can still sound later in the gesture if that changes.
        if ((playedMask & bit) == 0 && fret >= 0 && facade.stringEnabled(s))
        {
            postNote(s, fret);
            playedMask = static_cast<std::uint8_t>(playedMask | bit);
        }
        if (s == target)
            break;
    }
    lastString = target;
}

// Frets count from the nut, not the capo: an open string with the capo at 3 is sent as fret 3.
void Fretboard::postNote(int string, int fret)
{
    EditorEvent event;
    event.kind = EditorEvent::FretNote;
    event.index = string;
    event.fret = fret;
    event.velocity = facade.value(Param::velocity) / 127.0f;
    event.sampleSetFilter = -1;
    facade.post(event);
}

//==============================================================================
void Fretboard::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const auto tuning = facade.tuning();
    const int capo = tuning.capo;
    const auto shape = facade.chordShape();
    const int root = pitchClass(facade.chordRoot());
    const auto cellMid = [this](int n) { return 0.5f * (fretX(n - 1) + fretX(n)); };

    // Board and grain.
    const juce::Rectangle<float> board{123.0f, 33.0f, w - 125.0f, 188.0f};
    g.setGradientFill(juce::ColourGradient(boardTop, 123.0f, 33.0f, boardBottom, 123.0f, 221.0f, false));
    g.fillRoundedRectangle(board, 5.0f);
    g.setColour(boardOutline);
    g.drawRoundedRectangle(board, 5.0f, 2.0f);
    for (int i = 0; i < 30; ++i)
    {
        const float y = 38.0f + 6.0f * static_cast<float>(i);
        g.setColour(grain.withAlpha(i % 3 == 0 ? 0.035f : 0.015f));
        g.drawLine(124.0f, y, w - 3.0f, y, 1.0f);
    }

    // Open-string column and the fret-number strip.
    const juce::Rectangle<float> openColumn{2.0f, 33.0f, 109.0f, 187.0f};
    g.setColour(openColumnFill);
    g.fillRoundedRectangle(openColumn, 8.0f);
    g.setColour(openColumnOutline);
    g.drawRoundedRectangle(openColumn, 8.0f, 1.0f);
    g.setColour(numberStrip.withAlpha(0.94f));
    g.fillRect(juce::Rectangle<float>(122.0f, 225.0f, w - 122.0f, 25.0f));
    g.setColour(secondaryGrey);
    drawText(g, "OPEN STRINGS", {4.0f, 6.0f, 108.0f, 20.0f}, 12.0f, true);

    // Inlays.
    g.setColour(inlay.withAlpha(0.55f));
    for (const int n : inlayFrets)
    {
        const float x = cellMid(n) - 3.0f;
        if (n == doubleInlayFret)
        {
            g.fillEllipse(x, 94.0f, 6.0f, 6.0f);
            g.fillEllipse(x, 150.0f, 6.0f, 6.0f);
        }
        else
            g.fillEllipse(x, 123.0f, 6.0f, 6.0f);
    }

    // Frets and their numbers.
    for (int n = 1; n <= fretCount; ++n)
    {
        const float x = fretX(n);
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        g.fillRect(juce::Rectangle<float>(x + 1.0f, 38.0f, 2.7f, 179.0f));
        g.setGradientFill(juce::ColourGradient(wireDark, x - 1.2f, 0.0f, wireLight, x + 0.6f, 0.0f, false));
        g.fillRoundedRectangle(x - 1.2f, 37.0f, 2.8f, 181.0f, 1.0f);
        g.setColour(wireHighlight.withAlpha(0.6f));
        g.drawLine(x, 39.0f, x, 217.0f, 1.0f);
        g.setColour(secondaryGrey);
        drawText(g, juce::String(n), {cellMid(n) - 14.0f, 229.0f, 28.0f, 20.0f}, 12.0f, false);
    }

    // Strings, each with its open note, open-string marker, chord note and sounding note.
    for (int s = 0; s < guitarStringCount; ++s)
    {
        const auto si = static_cast<size_t>(s);
        const float y = stringY(s);
        const float t = stringThickness[si];
        const bool wound = s < woundStrings;
        const auto c = wound ? woundString : plainString;
        // Four strokes from back to front: shadow, dark edge, body and a thin highlight set
        // slightly higher.
        g.setColour(juce::Colours::black.withAlpha(0.58f));
        g.drawLine(nutX, y + 2.0f, w, y + 2.0f, t + 1.0f);
        g.setColour(c.darker(0.3f));
        g.drawLine(nutX, y, w, y, t + 0.6f);
        g.setColour(c);
        g.drawLine(nutX, y - 0.35f, w, y - 0.35f, t);
        g.setColour(juce::Colours::white.withAlpha(0.45f));
        g.drawLine(nutX, y - 0.8f, w, y - 0.8f, 0.35f);
        if (wound)
        {
            // One stroke for the whole winding: a line call per turn costs milliseconds a repaint.
            juce::Path winding;
            for (float x = 147.0f; x < w; x += 3.2f)
            {
                winding.startNewSubPath(x, y - 0.7f);
                winding.lineTo(x + 0.5f, y + 0.6f);
            }
            g.setColour(juce::Colours::black.withAlpha(0.25f));
            g.strokePath(winding, juce::PathStrokeType(0.4f));
        }

        const int open = tuning.openNotes[si];
        const int fret = shape.frets[si];
        const bool on = facade.stringEnabled(s);

        g.setColour(palette::ink);
        drawText(g, noteNameWithOctave(open + capo), {12.0f, y - 11.0f, 42.0f, 22.0f}, 14.0f, true,
                 juce::Justification::centredLeft);

        // In the shape, the capo fret means open and a higher fret means stopped. Only an open,
        // enabled string lights up, in accent when it is the root: open note 40 with capo 2 is 42,
        // class 6, which matches a root of 54.
        const bool openLit = fret == capo && on;
        g.setColour(openLit ? (pitchClass(open + capo) == root ? palette::accent : palette::brass)
                            : unlitMarker);
        g.fillRoundedRectangle(openNoteX - 17.0f, y - 10.0f, 34.0f, 20.0f, 6.0f);
        g.setColour(openLit ? litMarkerText : secondaryGrey);
        // A stopped string also reads 0, but unlit; x is for muted and disabled strings.
        drawText(g, fret < 0 || !on ? "x" : "0", {openNoteX - 15.0f, y - 10.0f, 30.0f, 20.0f}, 13.0f, true);

        if (fret > capo)
        {
            const auto centre = noteCentre(s, fret, capo);
            g.setColour(juce::Colours::black.withAlpha(0.4f));
            g.fillEllipse(centre.x - 11.0f, centre.y - 9.0f, 23.0f, 23.0f);
            const auto fill = pitchClass(open + fret) == root ? palette::accent : palette::brass;
            g.setColour(fill.withAlpha(on ? 0.94f : 0.22f));
            g.fillEllipse(centre.x - 10.5f, centre.y - 10.5f, 21.0f, 21.0f);
            g.setColour(noteText);
            drawText(g, noteName(open + fret), {centre.x - 13.0f, centre.y - 10.0f, 26.0f, 20.0f}, 12.0f,
                     true);
        }

        const int live = facade.engine().voices.fretShownOn(s);
        // Frets below the capo, negative values included, draw nothing. A string sounding at the
        // capo fret gets its ring around the open marker.
        if (live >= capo && live <= fretCount)
        {
            const auto centre = noteCentre(s, live, capo);
            g.setColour(glow.withAlpha(0.16f));
            g.fillEllipse(centre.x - 18.0f, centre.y - 18.0f, 36.0f, 36.0f);
            g.setColour(ring);
            g.drawRoundedRectangle(centre.x - 15.0f, centre.y - 12.0f, 30.0f, 24.0f, 7.0f, 1.5f);
        }
    }

    // Capo: the strings below it are dead.
    if (capo > 0)
    {
        const float m = fretX(capo);
        g.setColour(juce::Colours::black.withAlpha(0.42f));
        // Ends at m - 4, underneath the bar that starts at m - 9, so no gap shows between them.
        // Drawn after the strings, it dims them and their markers too.
        g.fillRect(juce::Rectangle<float>(nutX, 35.0f, m - 150.0f, 185.0f));
        g.setGradientFill(juce::ColourGradient(capoLight, m - 9.0f, 0.0f, capoDark, m + 3.0f, 0.0f, false));
        g.fillRoundedRectangle(m - 9.0f, 34.0f, 12.0f, 188.0f, 4.0f);
        g.setColour(palette::ink);
        drawText(g, "CAPO " + juce::String(capo), {m - 35.0f, 4.0f, 80.0f, 21.0f}, 12.0f, true);
    }

    if (hoverString >= 0 && hoverFret >= 0)
    {
        const auto centre = noteCentre(hoverString, hoverFret, capo);
        g.setColour(palette::ink.withAlpha(0.65f));
        g.drawRoundedRectangle(centre.x - 15.0f, centre.y - 12.0f, 30.0f, 24.0f, 7.0f, 1.0f);
        g.setColour(palette::ink);
        // hoverFret already includes the capo, since the open column reports the capo fret; adding
        // the capo again would name the wrong note.
        drawText(g, noteNameWithOctave(hoverFret + tuning.openNotes[static_cast<size_t>(hoverString)]),
                 {7.0f, 230.0f, 105.0f, 19.0f}, 13.0f, false);
    }

    const float h = w - strumZoneInset;
    const juce::Rectangle<float> zone{h, 37.0f, strumZoneWidth, 181.0f};
    g.setColour(strumFill.withAlpha(0.5f));
    g.fillRoundedRectangle(zone, 7.0f);
    g.setColour(palette::accent.withAlpha(0.4f));
    g.drawRoundedRectangle(zone, 7.0f, 1.0f);
    g.setColour(palette::ink);
    drawText(g, "STRUM", {h - 2.0f, 6.0f, 62.0f, 20.0f}, 12.0f, true);
}

} // namespace rasmet
