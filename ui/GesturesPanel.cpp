/*
 * Shows the current guitar's recorded gestures as pads that flash when their gesture starts, with
 * a level dial and a switch for their MIDI keys. update() compares family, slot and sample set
 * with those last shown and refreshes the pads only when one differs. The timer calls it before
 * reading the voices' start counters, so flashes belong to the guitar on show. A click only posts
 * an event; the flash comes from the counter. Without gestures, paint says why in place of the
 * pads.
 */
#include "ui/GesturesPanel.h"

#include "common/ParameterUnits.h"
#include "core/EditorFacade.h"
#include "core/GuitarSelection.h"
#include "harmony/NoteNames.h"
#include "samples/SampleLibrary.h"
#include "samples/SampleSet.h"
#include "ui/CorvelLook.h"
#include "ui/DialText.h"
#include "ui/ParameterIdText.h"

namespace rasmet
{
namespace
{
constexpr int refreshHz = 24;
constexpr float flashDecay = 0.76f; // per tick: a flash fades in about a third of a second
// Decay alone would go on shrinking the flash and repainting on each tick. From 1.0 it reaches
// 0.0094 after 17 ticks and the 18th sets exactly 0, about 0.75 s at 24 Hz.
constexpr float flashFloor = 0.01f;

constexpr std::array<const char*, GesturesPanel::padCount> archtopGestures{
    "String 1", "String 2", "String 3", "String 4", "String 5", "String 6", "Group 1",
    "Group 2",  "Group 3",  "Group 4",  "Perc 1",   "Perc 2",   "Perc 3",   "Perc 4"};
constexpr std::array<const char*, 7> humbuckerGestures{"Fret move",  "Dead hit 1", "Dead hit 2", "Dead hit 3",
                                                       "Dead hit 4", "Dead hit 5", "Pick rest"};

const char* const levelTooltip = "Volume of recorded string gestures only. 0% is silent, 100% uses full "
                                 "calibrated level. Pickup, release noises and ordinary notes keep their "
                                 "separate controls. Double-click: 50%.";
const char* const keysTooltip =
    "Enable the displayed MIDI notes for this guitar in Notes and Chord keys modes. "
    "One-shots finish naturally; Stop clears them.";

const juce::Colour padOff{0xff2c3543};
const juce::Colour padOutline{0xff52667c};

// Every family but the archtop takes the humbucker names. Past those seven a number is used, so
// index 7 reads Gesture 8. For the archtop, index must stay below padCount.
juce::String gestureName(int family, int index)
{
    if (family == archtopFamily)
        return archtopGestures[static_cast<size_t>(index)];
    if (index < static_cast<int>(humbuckerGestures.size()))
        return humbuckerGestures[static_cast<size_t>(index)];
    return "Gesture " + juce::String(index + 1);
}

// The archtop has four columns, other families three. Archtop pad 13 is column 1, row 3: x = 18 +
// 87 = 105 and y = 23 + 93 = 116. Its bottom at 145 clears the level label at 148.
juce::Rectangle<int> padBounds(int family, int index)
{
    if (family == archtopFamily)
        return {18 + 87 * (index % 4), 23 + 31 * (index / 4), 84, 29};
    return {18 + 116 * (index % 3), 31 + 42 * (index / 3), 112, 36};
}

juce::String rangeText(int family)
{
    return family == archtopFamily ? "F#6 - G7\nMIDI 90 - 103" : "F#6 - C7\nMIDI 90 - 96";
}
} // namespace

GesturesPanel::Pad::Pad() : juce::Button({}) {}

void GesturesPanel::Pad::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const float f = down ? 1.0f : juce::jlimit(0.0f, 1.0f, flash);
    auto fill = padOff.interpolatedWith(palette::accent, f);
    if (highlighted)
        fill = fill.brighter(0.08f);
    const auto bounds = getLocalBounds().toFloat().reduced(0.5f);
    g.setColour(fill);
    g.fillRoundedRectangle(bounds, 6.0f);
    const bool focused = hasKeyboardFocus(false);
    g.setColour(focused ? palette::accent : padOutline);
    g.drawRoundedRectangle(bounds, 6.0f, focused ? 2.0f : 1.0f);

    // Pads are 36 pixels high in the three-column grid and 29 in the archtop's, where the two text
    // lines sit closer.
    const bool tall = getHeight() >= 36;
    const float w = static_cast<float>(getWidth());
    // Keeps the text readable on a lit pad: as a flash fades through 1, 0.76, 0.58 and 0.44, the
    // fourth step returns to light text.
    g.setColour(f > 0.5f ? palette::background : palette::ink);
    g.setFont(CorvelLook::uiFont(13.5f, true));
    g.drawText(getName(), juce::Rectangle<float>(0.0f, tall ? 1.0f : 0.0f, w, tall ? 18.0f : 15.0f),
               juce::Justification::centred, false);
    g.setFont(CorvelLook::uiFont(12.0f));
    g.drawText(subtitle, juce::Rectangle<float>(0.0f, tall ? 19.0f : 14.0f, w, 15.0f),
               juce::Justification::centred, false);
}

//==============================================================================
GesturesPanel::GesturesPanel(EditorFacade& f) : facade(f)
{
    setComponentID("recorded-gestures");
    setSize(380, 244);

    // The pads are made once and start hidden; update() names, places and shows as many as the set
    // has gestures.
    for (int i = 0; i < padCount; ++i)
    {
        auto& padPtr = pads[static_cast<size_t>(i)];
        padPtr = std::make_unique<Pad>();
        auto& pad = *padPtr;
        pad.setComponentID("gesture-pad-" + juce::String(i));
        pad.setBounds(padBounds(humbuckerFamily, i));
        pad.setWantsKeyboardFocus(true);
        pad.setMouseCursor(juce::MouseCursor::PointingHandCursor);
        pad.onClick = [this, i]
        {
            EditorEvent event;
            event.kind = EditorEvent::Gesture;
            event.index = i;
            event.fret = 0;
            event.velocity = facade.value(Param::velocity) / 127.0f;
            // Only the guitar whose pads were shown plays it, should the guitar change meanwhile.
            event.sampleSetFilter = shownSlot;
            facade.post(event);
        };
        addChildComponent(pad);
    }

    levelSlider.setComponentID(parameterIdText(Param::gestureLevel));
    levelSlider.setName("Recorded gesture level");
    levelSlider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    // The angles lie evenly about 2 pi, the top of the dial, leaving a gap of 0.44 pi at the
    // bottom. The last argument stops a drag at the ends instead of wrapping round.
    levelSlider.setRotaryParameters(1.22f * juce::MathConstants<float>::pi,
                                    2.78f * juce::MathConstants<float>::pi, true);
    levelSlider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 100, 20);
    levelSlider.setBounds(146, 167, 104, 73);
    levelSlider.setColour(juce::Slider::textBoxTextColourId, palette::accent);
    levelSlider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    levelSlider.setTooltip(levelTooltip);
    addChildComponent(levelSlider);
    auto& level = facade.parameter(Param::gestureLevel);
    levelAttachment = std::make_unique<juce::SliderParameterAttachment>(level, levelSlider);
    // The attachment's constructor puts its own range, text functions and double-click value on
    // the slider, so the panel's settings must come after it.
    useDialTexts(levelSlider, hostValueUnit(Param::gestureLevel));
    levelSlider.setDoubleClickReturnValue(true, level.convertFrom0to1(level.getDefaultValue()),
                                          juce::ModifierKeys::altModifier);

    levelLabel.setText("Gesture level", juce::dontSendNotification);
    levelLabel.setFont(CorvelLook::uiFont(13.0f));
    levelLabel.setJustificationType(juce::Justification::centred);
    levelLabel.setBounds(142, 148, 112, 18);
    levelLabel.setInterceptsMouseClicks(false, false);
    addChildComponent(levelLabel);

    keysToggle.setComponentID("gesture-keys");
    keysToggle.setBounds(258, 168, 104, 27);
    keysToggle.setTooltip(keysTooltip);
    addChildComponent(keysToggle);

    rangeLabel.setText(rangeText(humbuckerFamily), juce::dontSendNotification);
    rangeLabel.setFont(CorvelLook::uiFont(12.0f));
    rangeLabel.setJustificationType(juce::Justification::centred);
    rangeLabel.setBounds(256, 198, 108, 35);
    rangeLabel.setInterceptsMouseClicks(false, false);
    addChildComponent(rangeLabel);

    // Needs every pad to exist, as it writes to all of them. Running it here fills the panel
    // before the first tick.
    update();
    startTimerHz(refreshHz);
}

GesturesPanel::~GesturesPanel()
{
    stopTimer();
}

// Zero without a sample set. The upper limit keeps a set with more gestures from indexing past the
// pads.
int GesturesPanel::shownGestureCount() const noexcept
{
    return shownSet != nullptr ? juce::jlimit(0, padCount, shownSet->gestureCount) : 0;
}

int GesturesPanel::visiblePadCount() const noexcept
{
    int n = 0;
    for (const auto& p : pads)
        n += p->isVisible() ? 1 : 0;
    return n;
}

void GesturesPanel::update()
{
    const int family = facade.guitarFamily();
    const int slot = juce::jlimit(0, SampleLibrary::slotCount - 1, facade.sampleSetIndex());
    const auto* set = facade.sampleLibrary().getSampleSet(slot);
    // Keeps the ticks cheap. The set pointer is compared too, since a set can arrive in a slot
    // while family and slot stay the same.
    if (family == shownFamily && slot == shownSlot && set == shownSet)
        return;
    shownFamily = family;
    shownSlot = slot;
    shownSet = set;

    const int count = shownGestureCount();
    // The old attachment must go before the new one is made: connecting sets the toggle to the new
    // parameter's value, and the old one, still listening, would write that into the previous
    // guitar's parameter.
    keysAttachment.reset();
    if (count > 0)
        keysAttachment = std::make_unique<juce::ButtonParameterAttachment>(
            facade.parameter(family == archtopFamily ? Param::archtopGestureKeys : Param::gestureKeys),
            keysToggle);
    rangeLabel.setText(rangeText(family), juce::dontSendNotification);

    for (int i = 0; i < padCount; ++i)
    {
        auto& pad = *pads[static_cast<size_t>(i)];
        pad.flash = 0.0f;
        // Takes the present count as seen, so starts from before the change do not flash the
        // relabelled pads.
        lastSeen[static_cast<size_t>(i)] = facade.engine().voices.gestureStarts(i);
        pad.setVisible(i < count);
        if (i >= count)
            continue;
        // set cannot be null here, because a count above zero requires one.
        const auto& gesture = set->gestures[static_cast<size_t>(i)];
        pad.setName(gestureName(family, i));
        pad.setTitle(pad.getName());
        pad.setBounds(padBounds(family, i));
        pad.subtitle = noteNameWithOctave(gesture.key) + " / " + juce::String(gesture.key);
        pad.setTooltip(pad.getName() + juce::String::fromUTF8(" \xe2\x80\x94 ") +
                       juce::String(gesture.takeCount) + " recorded takes. MIDI " + pad.subtitle);
        pad.repaint();
    }

    const bool any = count > 0;
    levelSlider.setVisible(any);
    levelLabel.setVisible(any);
    keysToggle.setVisible(any);
    rangeLabel.setVisible(any);
    repaint();
}

// A parent installs its look before it adds the panel: the knobs' text boxes, made at construction,
// must be rebuilt in that look.
void GesturesPanel::parentHierarchyChanged()
{
    sendLookAndFeelChange();
}

void GesturesPanel::timerCallback()
{
    update();
    // Only the sign is used: a negative value clears every flash at once instead of letting it
    // fade.
    const int last = facade.engine().voices.lastGesture.load(std::memory_order_relaxed);
    for (int i = 0; i < padCount; ++i)
    {
        auto& pad = *pads[static_cast<size_t>(i)];
        auto& seen = lastSeen[static_cast<size_t>(i)];
        const auto counter = facade.engine().voices.gestureStarts(i);
        float next = 0.0f;
        // Any difference counts as a start, so a counter that wraps round still works, and several
        // starts within one tick make one flash.
        if (last >= 0)
            next = counter != seen ? 1.0f : (pad.flash > flashFloor ? pad.flash * flashDecay : 0.0f);
        // Stored even while last is negative, so starts counted then do not flash later.
        seen = counter;
        // Pads at rest stay at 0 and cost no repaint. A hidden panel still follows the counters
        // but does not draw.
        if (next != pad.flash)
        {
            pad.flash = next;
            if (isVisible())
                pad.repaint();
        }
    }
}

// An empty result means pads are shown, and paint then writes no message. The two families with
// gestures get one line, which depends on whether the library is still loading; other families get
// two.
juce::StringArray GesturesPanel::availabilityLines() const
{
    if (shownGestureCount() > 0)
        return {};
    if (shownFamily == archtopFamily || shownFamily == humbuckerFamily)
        return {facade.sampleLibrary().isLoading() ? "Loading recorded gestures..."
                                                   : "Check the sample library."};
    return {"Recorded gestures are available", "on Archtop and Humbucker."};
}

void GesturesPanel::paint(juce::Graphics& g)
{
    g.setColour(palette::muted);
    g.setFont(CorvelLook::uiFont(12.0f, true));
    g.drawText("RECORDED STRING GESTURES", juce::Rectangle<float>(18.0f, 0.0f, 344.0f, 23.0f),
               juce::Justification::centredLeft, false);

    const auto lines = availabilityLines();
    if (lines.isEmpty())
        return;
    g.setColour(palette::ink);
    g.setFont(CorvelLook::uiFont(15.0f));
    if (lines.size() == 1)
        g.drawText(lines[0], juce::Rectangle<float>(18.0f, 74.0f, 344.0f, 30.0f),
                   juce::Justification::centred, false);
    else
        for (int i = 0; i < lines.size(); ++i)
            g.drawText(lines[i],
                       juce::Rectangle<float>(18.0f, 69.0f + 28.0f * static_cast<float>(i), 344.0f, 26.0f),
                       juce::Justification::centred, false);
}

} // namespace rasmet
