// Every text of the instrument view fits the box it is drawn in, in the typeface the look chose,
// on every page and for every guitar.
#include "ViewFixture.h"

namespace rasmet::test
{
namespace
{
// Room the framework's drawing leaves around a text in each kind of control.
constexpr float labelPadding = 10.0f;  // the label's default border, 5 px a side
constexpr float buttonPadding = 8.0f;  // the text button's indent on either side
constexpr float comboPadding = 36.0f;  // the arrow's area and the label's border
constexpr float togglePadding = 36.0f; // the tick and the gap after it

float widthOf(const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat(text);
}

struct Misfit
{
    juce::String where;
    juce::String text;
    float width;
    float room;
};

void checkComponent(juce::Component& c, CorvelLook& look, std::vector<Misfit>& misfits)
{
    if (!c.isVisible())
        return;
    const float width = static_cast<float>(c.getWidth());
    const auto check = [&](const juce::String& text, const juce::Font& font, float padding)
    {
        for (const auto& line : juce::StringArray::fromLines(text))
        {
            const float needed = widthOf(font, line);
            if (needed > width - padding)
                misfits.push_back({c.getComponentID(), line, needed, width - padding});
        }
    };
    if (auto* toggle = dynamic_cast<juce::ToggleButton*>(&c))
        check(toggle->getButtonText(), juce::Font(juce::jmin(15.0f, c.getHeight() * 0.75f)), togglePadding);
    else if (auto* button = dynamic_cast<juce::TextButton*>(&c))
        check(button->getButtonText(), look.getTextButtonFont(*button, c.getHeight()), buttonPadding);
    else if (auto* combo = dynamic_cast<juce::ComboBox*>(&c))
    {
        for (int i = 0; i < combo->getNumItems(); ++i)
            check(combo->getItemText(i), look.getComboBoxFont(*combo), comboPadding);
        check(combo->getTextWhenNothingSelected(), look.getComboBoxFont(*combo), comboPadding);
    }
    else if (auto* label = dynamic_cast<juce::Label*>(&c))
    {
        // Status lines may be cut short by the library's own long messages; the view's captions may not.
        if (c.getComponentID() != "library-status")
            check(label->getText(), label->getFont(), labelPadding);
    }
    for (auto* child : c.getChildren())
        checkComponent(*child, look, misfits);
}
} // namespace

struct TextFit : ViewFixture
{
};

TEST_F(TextFit, EveryControlsTextFitsOnEveryPageForEveryGuitar)
{
    CorvelLook look;
    std::vector<Misfit> misfits;
    for (int model = 0; model < 5; ++model)
    {
        processor.selectGuitarFamily(model);
        for (int page = 0; page < InstrumentView::pageCount; ++page)
        {
            view().setPerformancePage(page);
            view().timerCallback();
            checkComponent(view(), look, misfits);
        }
    }
    for (const auto& m : misfits)
        ADD_FAILURE() << m.where << ": \"" << m.text << "\" needs " << m.width << " px of " << m.room
                      << " in " << CorvelLook::uiFont(12.0f).getTypefaceName();
}

TEST_F(TextFit, EveryPaintedCaptionFitsItsBox)
{
    struct Caption
    {
        const char* text;
        int boxWidth;
        float size;
        bool bold;
    };
    // The view's and the fretboard's painted texts with the widest of each kind of box.
    const Caption captions[] = {
        {"HALVERN AUDIO", 300, 12, true},
        {"CORVEL", 335, 31, true},
        {"3 sustain layers / recorded mute", 280, 13, false},
        {"1 mp layer / 3 takes per string", 280, 13, false},
        {"PICKUP SOURCE", 108, 12, true},
        {"ARTICULATION", 108, 12, true},
        {"Tex-Mex Strat", 108, 14, false},
        {"Both pickups", 108, 14, false},
        {"Envelope only", 108, 14, false},
        {"Recorded signal", 108, 12, false},
        {"1 recorded take", 108, 12, false},
        {"Overlap for slides and legato", 223, 12, false},
        {"MASTER", 136, 13, true},
        {"-100.0 dBFS", 136, 14, false},
        {"128 voices", 136, 13, false},
        {"Click a fret  /  Drag STRUM  /  Chord keys follow the highlighted stroke", 880, 14, false},
        {"THE FRETBOARD", 270, 12, true},
        {"CHORD TYPE", 253, 12, true},
        {"VOICING / POSITION", 226, 12, true},
        {"PICK / STRUM / EXPRESSION", 343, 12, true},
        {"CHORD LIBRARY", 320, 17, true},
        {"PERFORMANCE", 310, 17, true},
        {"Ab4", 45, 14, true},
        {"OPEN STRINGS", 108, 12, true},
        {"CAPO 12", 80, 12, true},
        {"STRUM", 62, 12, true},
        {"C#4", 105, 13, false},
    };
    for (const auto& c : captions)
    {
        const float needed = widthOf(CorvelLook::uiFont(c.size, c.bold), c.text);
        EXPECT_LE(needed, static_cast<float>(c.boxWidth))
            << c.text << " in " << CorvelLook::uiFont(12.0f).getTypefaceName();
    }
}

} // namespace rasmet::test
