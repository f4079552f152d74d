/*
 * Builds the rhythm controls and keeps them in step with the facade, which owns the current
 * pattern. A menu choice, a click in the step grid or a save writes a PatternRecord to the facade,
 * then refresh() reads it back and redraws what differs from the copy last shown. The switches,
 * the combos and the swing slider skip that path, being bound straight to parameters. The lit step
 * and the Play button have no binding, so they follow the facade only as often as refresh() is
 * called.
 */
#include "ui/sections/RhythmPage.h"

#include "core/EditorFacade.h"
#include "harmony/NoteNames.h"
#include "presets/UserPatterns.h"
#include "rhythm/FactoryPatterns.h"
#include "rhythm/PatternText.h"
#include "ui/CorvelAlertWindow.h"
#include "ui/sections/SectionText.h"

namespace rasmet
{
namespace
{
// Menu ids come in two ranges: factory patterns take 1 to factoryPatternCount, the user's start
// here. The ranges must not meet, so the factory table can hold at most 1000 patterns. Id 0 is
// what a ComboBox reports when nothing is selected.
constexpr int firstUserPatternId = 1001;

// Boxes are x, y, width, height in the page's own coordinates. The rows from the player switch
// down to the latch switch end at x = 364, for example 308 + 56 for Save and 16 + 348 for the
// steps, so widening one box means narrowing a neighbour.
const juce::Rectangle<int> captionBox{18, 0, 343, 27};
const juce::Rectangle<int> playerBox{16, 30, 84, 26};
const juce::Rectangle<int> patternBox{104, 30, 200, 26};
const juce::Rectangle<int> saveBox{308, 30, 56, 26};
const juce::Rectangle<int> stepsBox{16, 62, 348, 72};
const juce::Rectangle<int> gridBox{16, 140, 80, 26};
const juce::Rectangle<int> barsBox{100, 140, 84, 26};
const juce::Rectangle<int> swingCaptionBox{192, 140, 44, 26};
const juce::Rectangle<int> swingBox{236, 140, 128, 26};
const juce::Rectangle<int> latchBox{16, 172, 80, 26};
const juce::Rectangle<int> changeBox{100, 172, 112, 26};
const juce::Rectangle<int> playBox{216, 172, 72, 26};
const juce::Rectangle<int> midiBox{296, 172, 68, 26};
const juce::Rectangle<int> recognitionBox{16, 204, 168, 26};
const juce::Rectangle<int> splitCaptionBox{192, 204, 44, 26};
const juce::Rectangle<int> splitBox{236, 204, 84, 26};

const char* const playerTooltip =
    "Chord keys play the pattern in time with the song: hold a chord, hear the rhythm part. Without a "
    "playing host it runs from the first chord at the tempo.";
const char* const playTooltip = "Play the pattern over the chord chosen in the chord library, without keys.";
const char* const latchTooltip = "Keep playing the last chord after the keys are let go.";
const char* const changeTooltip = "A new chord sounds at the next step of the pattern, or at once.";
const char* const recognitionTooltip =
    "Chord keys: keys below the split form a chord, named and voiced as a guitarist plays it (E G C is "
    "C/E); keys above it play single notes.";

// Leaves out name and style, since a renamed pattern still plays the same. Steps are compared as
// text, so a pattern written out over more cells counts as different even when it repeats to the
// same rhythm.
bool sameFeel(const PatternRecord& a, const PatternRecord& b)
{
    return a.steps == b.steps && a.grid == b.grid && a.bars == b.bars && a.swingPercent == b.swingPercent;
}
} // namespace

// Controls are set up first and the pattern is read last, because fillPatternMenu() and refresh()
// write into the menu and the grid.
RhythmPage::RhythmPage(EditorFacade& f) : facade(f), midi(f)
{
    setComponentID("rhythm-page");
    struct Switch
    {
        juce::ToggleButton& toggle;
        const char* componentId;
        juce::Rectangle<int> bounds;
        const char* tooltip;
    };
    // The list copies its Switch entries, but each copy refers to the same member button, so the
    // loop configures the real controls.
    for (const auto& sw : {Switch{player, "rhythm-on", playerBox, playerTooltip},
                           Switch{latch, "rhythm-latch", latchBox, latchTooltip},
                           Switch{play, "rhythm-play", playBox, playTooltip},
                           Switch{recognition, "chord-recognition", recognitionBox, recognitionTooltip}})
    {
        sw.toggle.setComponentID(sw.componentId);
        sw.toggle.setBounds(sw.bounds);
        sw.toggle.setTooltip(sw.tooltip);
        addAndMakeVisible(sw.toggle);
    }
    // An attachment ties button and parameter both ways and refers to the button for its whole
    // life. The attachments are declared after the buttons in the class, so they are destroyed
    // first.
    playerAttachment =
        std::make_unique<juce::ButtonParameterAttachment>(facade.parameter(Param::rhythm), player);
    latchAttachment =
        std::make_unique<juce::ButtonParameterAttachment>(facade.parameter(Param::rhythmLatch), latch);
    recognitionAttachment = std::make_unique<juce::ButtonParameterAttachment>(
        facade.parameter(Param::chordRecognition), recognition);
    // Play has no parameter behind it. The click passes the new toggle state to the facade, and
    // refresh() sets the button from rhythmHeld(), so the button also follows a hold that ends
    // without a click.
    play.onClick = [this] { facade.holdRhythm(play.getToggleState()); };

    patternMenu.setComponentID("rhythm-pattern");
    patternMenu.setBounds(patternBox);
    patternMenu.setTooltip("The factory patterns by style, and your own.");
    // Refilling just before the popup opens picks up patterns saved or removed since the last
    // fill.
    patternMenu.beforePopup = [this] { fillPatternMenu(); };
    patternMenu.onChange = [this] { choosePattern(); };
    addAndMakeVisible(patternMenu);

    save.setComponentID("rhythm-save");
    save.setBounds(saveBox);
    save.setTooltip("Save the pattern among your own, beside your presets.");
    save.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    save.onClick = [this] { openSaveDialog(); };
    addAndMakeVisible(save);

    steps.setBounds(stepsBox);
    steps.setTooltip("Click a step to change its stroke, right-click to go back, shift-click to accent it.");
    // The grid does not keep an edit itself. The new steps appear once edit() has stored them and
    // refresh() has passed them back to the grid.
    steps.onEdit = [this](const PatternSteps& edited) { edit(edited); };
    addAndMakeVisible(steps);

    struct Choice
    {
        ParameterCombo& combo;
        const char* componentId;
        Param parameter;
        juce::Rectangle<int> bounds;
        juce::StringArray items;
    };
    // Names are added in the order of the enum values, so an item's position equals the value it
    // stands for.
    juce::StringArray gridNames;
    for (int g = 0; g <= lastChoiceIndex(rhythmGridNames); ++g)
        gridNames.add(gridShortName(static_cast<RhythmGrid>(g)));
    juce::StringArray barNames{"1 bar", "2 bars", "3 bars", "4 bars"};
    juce::StringArray keyNames;
    // One name for each MIDI key from 0 to 127, so the position in the list is the key number.
    for (int key = 0; key < 128; ++key)
        keyNames.add(noteNameWithOctave(key));
    for (const auto& c : {Choice{grid, "rhythm-grid", Param::rhythmGrid, gridBox, gridNames},
                          Choice{bars, "rhythm-bars", Param::rhythmBars, barsBox, barNames},
                          Choice{change, "rhythm-change", Param::rhythmChange, changeBox,
                                 ParameterCombo::choicesOf(facade.parameter(Param::rhythmChange))},
                          Choice{split, "chord-split", Param::chordSplit, splitBox, keyNames}})
    {
        c.combo.setComponentID(c.componentId);
        c.combo.setBounds(c.bounds);
        // The items go in before bind(), so that the parameter's value has an item to select.
        c.combo.addItemList(c.items, 1);
        addAndMakeVisible(c.combo);
        c.combo.bind(facade, c.parameter);
    }
    change.setTooltip(changeTooltip);
    split.setTooltip("The lowest key of the melody zone: chord recognition names the keys below it.");

    swing.setComponentID("rhythm-swing");
    swing.setSliderStyle(juce::Slider::LinearHorizontal);
    swing.setTextBoxStyle(juce::Slider::TextBoxRight, false, 48, 22);
    swing.setBounds(swingBox);
    // Worked for eighths: the off-beat lies 0.5 of a quarter after the beat, and 33 % of a step
    // adds about 0.17, which puts it at 0.67, the last third of a triplet.
    swing.setTooltip(
        "Every second step moves later by this share of a step: 50 % puts an eighth's off-beat a "
        "sixteenth late, 33 % swings it in triplets.");
    addAndMakeVisible(swing);
    swingAttachment =
        std::make_unique<juce::SliderParameterAttachment>(facade.parameter(Param::rhythmSwing), swing);

    midi.setBounds(midiBox);
    addAndMakeVisible(midi);

    // The fill also writes the pattern's name, which does not depend on visibility, whereas
    // refresh() returns at once while the page is hidden.
    fillPatternMenu();
    refresh();
}

void RhythmPage::paint(juce::Graphics& g)
{
    paintCaption(g, "RHYTHM PLAYER", captionBox, 12.0f, true, palette::muted);
    paintCaption(g, "SWING", swingCaptionBox, 12.0f, true, palette::muted);
    paintCaption(g, "SPLIT", splitCaptionBox, 12.0f, true, palette::muted);
}

// Rebuilds the list and the userPatterns copy together, because choosePattern() turns an id back
// into an index of that copy.
void RhythmPage::fillPatternMenu()
{
    // Clearing must stay silent: a notification would run choosePattern() in the middle of the
    // rebuild.
    patternMenu.clear(juce::dontSendNotification);
    juce::String style;
    for (int i = 0; i < factoryPatternCount; ++i)
    {
        const auto& p = factoryPatterns[static_cast<size_t>(i)];
        // A heading is added whenever the style differs from the previous entry's, so factory
        // patterns of one style must stand next to each other or the heading appears twice.
        if (style != p.style)
        {
            style = p.style;
            patternMenu.addSectionHeading(style);
        }
        patternMenu.addItem(p.name, i + 1);
    }
    userPatterns.clear();
    for (const auto& entry : facade.userPatterns().list())
        userPatterns.push_back(entry.pattern);
    if (!userPatterns.empty())
    {
        patternMenu.addSectionHeading("My patterns");
        for (size_t j = 0; j < userPatterns.size(); ++j)
            patternMenu.addItem(userPatterns[j].name, firstUserPatternId + static_cast<int>(j));
    }
    // Clearing the menu also blanked its text, so the current name is put back.
    showPatternName(facade.rhythmPattern());
}

void RhythmPage::showPatternName(const PatternRecord& pattern)
{
    // The name, marked when the steps or feel no longer match the pattern of that name.
    const int factory = findFactoryPattern(pattern.name);
    // The name is looked up among the factory patterns only; a negative index means there is
    // nothing to compare with, and the name is shown without a mark.
    const bool edited = factory >= 0 && !sameFeel(factoryPatternRecord(factory), pattern);
    // Setting a text that equals an item selects that item. The marked text matches none, which
    // leaves nothing selected, so choosing the factory pattern again counts as a change and brings
    // its steps back.
    patternMenu.setText(pattern.name + (edited ? " (edited)" : ""), juce::dontSendNotification);
}

// Turns the selected id into a record: 1 gives factory pattern 0, and 1002 gives userPatterns[1].
// An id outside both ranges, such as 0 for no selection, leaves the current pattern alone.
void RhythmPage::choosePattern()
{
    const int id = patternMenu.getSelectedId();
    PatternRecord chosen;
    if (id >= 1 && id <= factoryPatternCount)
        chosen = factoryPatternRecord(id - 1);
    else if (id >= firstUserPatternId && id - firstUserPatternId < static_cast<int>(userPatterns.size()))
        chosen = userPatterns[static_cast<size_t>(id - firstUserPatternId)];
    else
        return;
    facade.setRhythmPattern(chosen, true);
    refresh();
}

// Replaces only the step text, so name, style, grid, bars and swing carry over. Keeping the name
// is what lets showPatternName() mark a changed factory pattern.
void RhythmPage::edit(const PatternSteps& edited)
{
    auto pattern = facade.rhythmPattern();
    pattern.steps = patternText(edited);
    facade.setRhythmPattern(pattern, false);
    refresh();
}

// Cheap to call often: the grid and the name are touched only when the pattern or the time
// signature differs from the last one shown. While hidden it leaves the shown copy alone, so the
// first call after the page appears catches up.
void RhythmPage::refresh()
{
    if (!isVisible())
        return;
    const auto pattern = facade.rhythmPattern();
    const auto meter = facade.songTimeSignature();
    // The meter is compared too, because it changes the number of cells in a bar while the pattern
    // stays the same.
    if (pattern != shown || meter != shownMeter)
    {
        steps.show(readPatternText(pattern.steps).steps, pattern.grid, meter.first, meter.second,
                   pattern.bars);
        if (pattern.name != shown.name || !sameFeel(pattern, shown))
            showPatternName(pattern);
        shown = pattern;
        shownMeter = meter;
    }
    // These two change while the pattern stays the same, so they are outside the test. The light
    // comes after show(), since it checks the cell against the grid's current size.
    steps.light(facade.rhythmCell());
    play.setToggleState(facade.rhythmHeld(), juce::dontSendNotification);
}

// Suggests a name that keeps clear of the factory ones: a factory pattern called "Slow Waltz"
// would be offered as "My slow waltz", while any other name is offered unchanged.
void RhythmPage::openSaveDialog()
{
    const auto pattern = facade.rhythmPattern();
    auto* window = new CorvelAlertWindow("Save pattern", "Save this pattern among your own.",
                                         juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor(
        "name", findFactoryPattern(pattern.name) >= 0 ? "My " + pattern.name.toLowerCase() : pattern.name,
        "Name");
    window->addTextEditor("style", pattern.style.isNotEmpty() ? pattern.style : "User", "Style");
    window->addButton("Save", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
    // The dialog outlives this call, and the page may be closed while it is open, so the callback
    // holds pointers that turn null instead of plain ones.
    const SafePointer<RhythmPage> page(this);
    const SafePointer<juce::AlertWindow> dialog(window);
    // The last argument makes the window delete itself when dismissed, so nothing here owns it.
    // The callback runs before that deletion, while the text fields can still be read.
    window->enterModalState(true,
                            juce::ModalCallbackFunction::create(
                                [page, dialog](int result)
                                {
                                    if (result == 1 && page != nullptr && dialog != nullptr)
                                        page->saveNamed(dialog->getTextEditorContents("name").trim(),
                                                        dialog->getTextEditorContents("style").trim(), false);
                                }),
                            true);
}

// Works in up to two passes. With overwrite false, a name already taken opens a question and saves
// nothing; a yes calls this method again with overwrite true, which skips the question. Each pass
// reads the pattern from the facade afresh, so what is saved is the pattern current at the time of
// the answer.
void RhythmPage::saveNamed(const juce::String& name, const juce::String& style, bool overwrite)
{
    auto pattern = facade.rhythmPattern();
    pattern.name = name;
    pattern.style = style.isNotEmpty() ? style : "User";
    if (!overwrite && facade.userPatterns().exists(name))
    {
        auto* question =
            new CorvelAlertWindow("Replace saved pattern?", "Replace \"" + name + "\" with this pattern?",
                                  juce::MessageBoxIconType::InfoIcon, this);
        question->addButton("Replace", 1, juce::KeyPress(juce::KeyPress::returnKey));
        question->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
        const SafePointer<RhythmPage> page(this);
        // Name and style are captured by value, because the references passed in may be gone when
        // the answer arrives.
        question->enterModalState(true,
                                  juce::ModalCallbackFunction::create(
                                      [page, name, style](int result)
                                      {
                                          if (result == 1 && page != nullptr)
                                              page->saveNamed(name, style, true);
                                      }),
                                  true);
        return;
    }
    const auto saved = facade.userPatterns().save(pattern, overwrite);
    // On failure the current pattern keeps its old name and style, as the facade is updated only
    // after a successful save.
    if (saved.failed())
    {
        CorvelAlertWindow::showMessage(juce::MessageBoxIconType::WarningIcon, "Could not save the pattern",
                                       saved.getErrorMessage(), this);
        return;
    }
    // The renamed pattern goes to the facade before the menu is refilled, since the refill takes
    // the name it shows from there.
    facade.setRhythmPattern(pattern, false);
    fillPatternMenu();
    refresh();
}

} // namespace rasmet
