// Where every control of the instrument view sits in design pixels, what it shows and when, per page
// and per guitar, whichever section or page holds it.
#include "ViewFixture.h"

namespace rasmet::test
{
namespace
{
using Box = juce::Rectangle<int>;

// One control the view is expected to hold. The bounds are compared in the view's own coordinates,
// so a row says nothing about the control's parent.
struct Row
{
    // The component ID handed to find, not a caption.
    const char* id;
    Box bounds;
    const char* text = nullptr; // the shown text, where the control has one
};

// Tries the three kinds of control that carry text, one after the other. Any other component gives
// an empty string, so a row for a slider or a custom panel must leave its text null or the
// comparison fails.
juce::String shownText(juce::Component& c)
{
    if (auto* button = dynamic_cast<juce::Button*>(&c))
        return button->getButtonText();
    if (auto* combo = dynamic_cast<juce::ComboBox*>(&c))
        return combo->getText();
    if (auto* label = dynamic_cast<juce::Label*>(&c))
        return label->getText();
    return {};
}

// A dial at (x, y, 104, 85) of the performance card: its slider below its 16 px caption.
Row dial(const char* id, int x, int y)
{
    // The slider keeps the full width and the 85 - 16 = 69 px left below the caption.
    // dial("velocity", 445, 605) therefore expects the slider at (445, 621, 104, 69); the caption
    // itself is not checked.
    return {id, {x, y + 16, 104, 69}};
}

// The position in this list is the page number: the test clicks tabIds[n] and expects
// performancePage() to return n. Keep the order in step with the pages table below.
const juce::StringArray tabIds{"performance-playing", "performance-tuning",   "performance-amp",
                               "performance-pedals",  "performance-gestures", "performance-rhythm"};

// Shown on every page and for every guitar.
const std::vector<Row> everywhere{
    {"guitar-model", {380, 35, 266, 38}},
    {"open-about", {230, 39, 92, 32}, "ABOUT"},
    {"preset-bar", {917, 7, 214, 98}},
    {"fretboard", {24, 158, 1272, 250}},
    {"strum-down", {24, 427, 141, 40}, "Strum down"},
    {"strum-up", {174, 427, 130, 40}, "Strum up"},
    {"pick-chord", {313, 427, 130, 40}, "Pick chord"},
    {"stop", {452, 427, 82, 40}, "Stop"},
    {"auto-pick", {549, 428, 112, 38}, "Auto pick"},
    {"pattern", {661, 431, 150, 33}, "Ascending"},
    {"division", {820, 431, 112, 33}, "1/8"},
    {"tempo-label", {944, 435, 145, 25}, "100.0 bpm"},
    {"midi-mode", {1118, 431, 178, 33}, "Notes"},
    {"effects", {826, 486, 470, 326}},
    {"root", {44, 550, 87, 33}, "C"},
    {"quality", {141, 550, 253, 33}, "Major"},
    {"bass", {44, 616, 112, 33}, "Any bass"},
    {"voicing", {166, 616, 166, 33}},
    {"shape-previous", {340, 616, 25, 33}, "<"},
    {"shape-next", {369, 616, 25, 33}, ">"},
    {"chord-search", {44, 666, 350, 34}},
    {"chord-title", {45, 716, 328, 30}, "C"},
    {"shape-status", {45, 790, 350, 19}},
    {"library-status", {24, 821, 760, 22}},
    {"locate-samples", {1146, 819, 150, 25}, "Locate samples"},
    {"performance-playing", {448, 530, 56, 30}, "Playing"},
    {"performance-tuning", {508, 530, 52, 30}, "Tuning"},
    {"performance-amp", {564, 530, 40, 30}, "Amp"},
    {"performance-pedals", {608, 530, 70, 30}, "Distortion"},
    {"performance-gestures", {682, 530, 52, 30}, "Noises"},
    {"performance-rhythm", {738, 530, 56, 30}, "Rhythm"},
};

// Indexed by page number, in the order of tabIds. The rows of a page are also used as the list of
// what must be hidden on each other page, so a control that stays up on several pages belongs in
// the table above instead. Both tables need an entry for each page up to
// InstrumentView::pageCount.
const std::array<std::vector<Row>, 6> pages{{
    {dial("velocity", 445, 605), dial("strum", 562, 605), dial("human", 679, 605), dial("palm", 445, 697),
     dial("release", 562, 697), dial("tempo", 679, 697), Row{"let-ring", {446, 787, 155, 26}, "Let ring"},
     Row{"smooth-changes", {610, 787, 190, 26}, "Smooth changes"}},
    {Row{"tuning-preset", {449, 575, 208, 31}, "Standard E"},
     Row{"save-tuning", {666, 575, 123, 31}, "Save tuning..."}, Row{"tuneLowE", {449, 643, 106, 31}, "E2"},
     Row{"tuneA", {565, 643, 106, 31}, "A2"}, Row{"tuneD", {681, 643, 106, 31}, "D3"},
     Row{"tuneG", {449, 715, 106, 31}, "G3"}, Row{"tuneB", {565, 715, 106, 31}, "B3"},
     Row{"tuneHighE", {681, 715, 106, 31}, "E4"}, Row{"capo", {449, 773, 340, 31}, "No capo"}},
    {Row{"amp-model", {449, 573, 340, 32}, "Clean"}, dial("ampGain", 445, 616), dial("ampBass", 562, 616),
     dial("ampMid", 679, 616), dial("ampTreble", 445, 710), dial("ampCabinet", 562, 710),
     dial("ampLevel", 679, 710)},
    {Row{"distortion-pedals", {430, 568, 380, 244}}},
    {Row{"recorded-gestures", {430, 568, 380, 244}}},
    {Row{"rhythm-on", {446, 598, 84, 26}, "Player"},
     Row{"rhythm-pattern", {534, 598, 200, 26}, "Pop eighths"},
     Row{"rhythm-save", {738, 598, 56, 26}, "Save..."}, Row{"rhythm-steps", {446, 630, 348, 72}},
     Row{"rhythm-grid", {446, 708, 80, 26}, "1/8"}, Row{"rhythm-bars", {530, 708, 84, 26}, "1 bar"},
     Row{"rhythm-swing", {666, 708, 128, 26}}, Row{"rhythm-latch", {446, 740, 80, 26}, "Latch"},
     Row{"rhythm-change", {530, 740, 112, 26}, "Next step"}, Row{"rhythm-play", {646, 740, 72, 26}, "Play"},
     Row{"rhythm-midi", {726, 740, 68, 26}},
     Row{"chord-recognition", {446, 772, 168, 26}, "Chord recognition"},
     Row{"chord-split", {666, 772, 84, 26}, "C4"}},
}};

// What the header shows for one guitar. The name must equal the text of the guitar combo, while
// the two lists split the controls that come and go with the choice.
struct ModelRows
{
    const char* name;
    std::vector<Row> shown;
    // IDs only, since a hidden control has no place to check. They are still looked up, so the
    // control must exist while it is hidden.
    std::vector<const char*> hidden;
};

// The position is the family number passed to selectGuitarFamily. The header has two slots, at x
// 675 and x 790. The T-style fills both with 108 px combos, and the single SG combo spans them:
// 675 + 223 = 898 = 790 + 108.
const std::array<ModelRows, 5> models{{
    {"Archtop / Shinyguitar",
     {{"microphone", {675, 34, 105, 70}}, {"releaseNoise", {790, 34, 105, 70}}},
     {"sg-lead-articulation", "t-style-pickup", "t-style-articulation"}},
    {"Humbucker / Emily",
     {{"releaseNoise", {790, 34, 105, 70}}},
     {"microphone", "sg-lead-articulation", "t-style-pickup", "t-style-articulation"}},
    {"S-style / Tex-Mex", {}, {"microphone", "releaseNoise", "sg-lead-articulation", "t-style-pickup"}},
    {"T-style / FlameStudios",
     {{"t-style-pickup", {675, 44, 108, 31}, "Bridge"},
      {"t-style-articulation", {790, 44, 108, 31}, "Sustain"}},
     {"microphone", "releaseNoise", "sg-lead-articulation"}},
    {"SG Lead / EG-IPT",
     {{"sg-lead-articulation", {675, 44, 223, 31}, "Picked"}},
     {"microphone", "releaseNoise", "t-style-pickup", "t-style-articulation"}},
}};
} // namespace

struct InstrumentViewLayout : ViewFixture
{
    // The checks are EXPECTs, so one misplaced control does not hide the others. The where text
    // goes into each message because the same row is checked again on each page or for each
    // guitar.
    void expectShown(const Row& row, const std::string& where)
    {
        auto& c = find<juce::Component>(row.id);
        EXPECT_TRUE(shown(c)) << row.id << " " << where;
        EXPECT_EQ(boundsInView(c), row.bounds) << row.id << " " << where;
        // Rows without a text, such as the voicing combo or the dials, are checked for place only.
        if (row.text != nullptr)
        {
            EXPECT_EQ(shownText(c), row.text) << row.id << " " << where;
        }
    }
};

TEST_F(InstrumentViewLayout, EveryPageShowsItsControlsInPlaceAndHidesTheOthers)
{
    // Walks the pages in one view, so each step also proves that the controls of the page before
    // it are taken away again.
    for (int shownPage = 0; shownPage < InstrumentView::pageCount; ++shownPage)
    {
        auto& tab = find<juce::Button>(tabIds[shownPage]);
        // A click at the tab's centre, in the tab's own coordinates, goes through the button's
        // mouse handling rather than setting the page directly.
        MouseDriver(tab).click(tab.getLocalBounds().toFloat().getCentre());
        // Runs the view's tick by hand, so the test does not have to wait for a timer.
        view().timerCallback();
        // Stops here if the page did not change, since the checks below would then all fail for
        // that one reason.
        ASSERT_EQ(view().performancePage(), shownPage);
        EXPECT_EQ(processor.performancePage(), shownPage) << "the page is kept by the processor";
        const auto where = "on page " + std::to_string(shownPage);
        for (const auto& row : everywhere)
            expectShown(row, where);
        for (int other = 0; other < InstrumentView::pageCount; ++other)
            for (const auto& row : pages[static_cast<size_t>(other)])
            {
                // Each page's rows are visited on every pass: one page must be in place, the rest
                // hidden.
                if (other == shownPage)
                    expectShown(row, where);
                else
                    EXPECT_FALSE(shown(find<juce::Component>(row.id))) << row.id << " " << where;
            }
        // Checks each tab, not just the clicked one, so a tab that stays lit after leaving its
        // page is caught.
        for (int p = 0; p < InstrumentView::pageCount; ++p)
            EXPECT_EQ(find<juce::Button>(tabIds[p]).getToggleState(), p == shownPage)
                << "tab " << p << " " << where;
    }
}

TEST_F(InstrumentViewLayout, EachGuitarShowsItsOwnHeaderControls)
{
    for (int model = 0; model < 5; ++model)
    {
        // The change is made in the processor, so this covers the path from the processor to the
        // view at the next tick.
        processor.selectGuitarFamily(model);
        view().timerCallback();
        const auto& rows = models[static_cast<size_t>(model)];
        const auto where = "for model " + std::to_string(model);
        EXPECT_EQ(find<juce::ComboBox>("guitar-model").getText(), rows.name) << where;
        for (const auto& row : rows.shown)
            expectShown(row, where);
        for (const auto* hidden : rows.hidden)
            EXPECT_FALSE(shown(find<juce::Component>(hidden))) << hidden << " " << where;
    }
    // The loop ends on the SG, which shows neither dial. Going back to family 0 proves that a
    // control hidden along the way can come back.
    processor.selectGuitarFamily(0);
    view().timerCallback();
    EXPECT_TRUE(shown(find<juce::Component>("microphone"))) << "back on the archtop, both dials return";
    EXPECT_TRUE(shown(find<juce::Component>("releaseNoise")));
}

TEST_F(InstrumentViewLayout, ChoosingAGuitarInTheComboSelectsItsFamily)
{
    auto& combo = find<juce::ComboBox>("guitar-model");
    // Combo item IDs start at 1 and families at 0, so ID 4 is family 3, the T-style. The
    // synchronous notification runs the listeners inside this call, and the checks below need no
    // tick.
    combo.setSelectedId(4, juce::sendNotificationSync);
    EXPECT_EQ(processor.guitarFamily(), 3);
    EXPECT_TRUE(shown(find<juce::Component>("t-style-pickup")));
    combo.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(processor.guitarFamily(), 1);
    EXPECT_FALSE(shown(find<juce::Component>("t-style-pickup")));
}

} // namespace rasmet::test
