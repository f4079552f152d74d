/*
 * Shows the guitar choice with the controls and notes that belong to it, the presets, the string
 * chips and the master meter. updateModelControls switches the controls when the guitar family
 * changes, whether the change came from the combo or from elsewhere. refresh compares the strings,
 * level and voice count with those last shown and repaints just the areas that changed. Paint then
 * draws from the stored model and strings, while the meter is read afresh.
 */
#include "ui/sections/HeaderSection.h"

#include "core/EditorFacade.h"
#include "core/GuitarSelection.h"
#include "harmony/NoteNames.h"
#include "ui/MeterReadout.h"
#include "ui/sections/SectionText.h"

namespace rasmet
{
namespace
{
using Box = juce::Rectangle<int>;

const Box guitarModelBox{380, 35, 266, 38};
// This box covers the same place as the two T-style boxes below (108 + 7 + 108 = 223). They can
// share it because updateModelControls shows the controls of one guitar family at a time.
const Box leadArticulationBox{675, 44, 223, 31};
const Box tPickupBox{675, 44, 108, 31};
const Box tArticulationBox{790, 44, 108, 31};
const Box microphoneBox{675, 18, 105, 86};
const Box releaseNoiseBox{790, 18, 105, 86};
const Box aboutButtonBox{230, 39, 92, 32};
const Box presetBarBox{917, 7, 214, 98};
// Must enclose all the chips, which paintStringChips draws from x 26 to 321 and y 79 to 102, since
// only this area is repainted when the strings change.
const Box stringChipsArea{24, 76, 332, 30};
const Box meterArea{1155, 12, 148, 94};

const juce::Colour headerTop{0xff1c344b};
const juce::Colour headerBottom{0xff1a2026};
const juce::Colour hotSegment{0xffff856f};
constexpr float chipCorner = 4.0f;

const char* const guitarModelTooltip =
    "Five recorded guitars. SG Lead has picked, slide, legato and natural harmonic recordings. T-style has "
    "separate direct bridge/neck recordings, three sustain dynamics and recorded mutes; one take per note. "
    "S-style has one mp dynamic and three takes per string. Existing automation retains its original "
    "meaning.";
const char* const leadArticulationTooltip =
    "In Notes mode overlap two notes one or two semitones apart for a recorded slide, hammer-on or pull-off. "
    "Natural harmonics play at sounding pitch.";
const char* const tPickupTooltip =
    "Choose the separately recorded T-style pickup. No synthesized or phase-unverified blend.";
const char* const tArticulationTooltip =
    "Sustain: three recorded dynamics. Muted: actual damped-string recordings, independent of playing "
    "strength. Palm damping on Playing adds further envelope damping.";

// Indexed by the guitar family number, so the order must follow the families.
const std::array<const char*, guitarFamilyCount> modelDescriptions{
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
constexpr int noteCaptionY = 18, noteValueY = 49, noteLineY = 80;

// A null text is skipped, which leaves its line free for a combo placed over the column.
void paintColumn(juce::Graphics& g, const NoteColumn& c)
{
    if (c.caption != nullptr)
        paintCaption(g, c.caption, {c.x, noteCaptionY, c.width, 20}, 12.0f, true, palette::muted);
    if (c.value != nullptr)
        paintCaption(g, c.value, {c.x, noteValueY, c.width, 24}, 14.0f, false, palette::accent);
    if (c.note != nullptr)
        paintCaption(g, c.note, {c.x, noteLineY, c.width, 20}, 12.0f, false, palette::muted);
}

int activeVoices(const EditorFacade& facade)
{
    // Relaxed order is enough, as the count is only displayed and no other data is read on the
    // strength of it.
    return facade.engine().voices.activeVoices.load(std::memory_order_relaxed);
}
} // namespace

// The about button belongs to the caller; the header only places it and adds it as a child.
HeaderSection::HeaderSection(EditorFacade& f, juce::Button& aboutButton)
    : facade(f), microphone(f, Param::microphone, "Mic blend", microphoneBox),
      releaseNoise(f, Param::releaseNoise, "Release noise", releaseNoiseBox),
      presets(f.userPresets(), [this](int sound) { facade.applyFactorySound(sound); })
{
    guitarModel.setComponentID("guitar-model");
    for (int family = 0; family < guitarFamilyCount; ++family)
        guitarModel.addItem(guitarFamilyNames[static_cast<size_t>(family)], family + 1);
    guitarModel.onChange = [this]
    {
        // Family numbers start at 0 and IDs at 1. The controls are updated right after the choice,
        // without waiting for the next refresh.
        if (guitarModel.getSelectedId() > 0)
            facade.selectGuitarFamily(guitarModel.getSelectedId() - 1);
        updateModelControls();
    };
    guitarModel.setBounds(guitarModelBox);
    guitarModel.setTooltip(guitarModelTooltip);
    addAndMakeVisible(guitarModel);

    struct ModelCombo
    {
        ParameterCombo& combo;
        const char* componentId;
        Param parameter;
        juce::StringArray items;
        Box bounds;
        const char* tooltip;
    };
    // The T-style articulations use short names that fit the 108 pixel box in place of the
    // parameter's own texts, so they must stand in the order of the parameter's choices.
    const ModelCombo modelCombos[] = {
        {leadArticulation, "sg-lead-articulation", Param::leadArticulation,
         ParameterCombo::choicesOf(facade.parameter(Param::leadArticulation)), leadArticulationBox,
         leadArticulationTooltip},
        {tPickup, "t-style-pickup", Param::tPickup,
         ParameterCombo::choicesOf(facade.parameter(Param::tPickup)), tPickupBox, tPickupTooltip},
        {tArticulation, "t-style-articulation", Param::tArticulation,
         choiceTexts(tStyleArticulationShortNames), tArticulationBox, tArticulationTooltip},
    };
    for (const auto& m : modelCombos)
    {
        m.combo.setComponentID(m.componentId);
        m.combo.addItemList(m.items, 1);
        m.combo.setBounds(m.bounds);
        m.combo.setTooltip(m.tooltip);
        // Added hidden; updateModelControls makes a combo visible when its guitar is selected.
        addChildComponent(m.combo);
        m.combo.bind(facade, m.parameter);
    }

    addAndMakeVisible(microphone);
    addAndMakeVisible(releaseNoise);

    aboutButton.setBounds(aboutButtonBox);
    addAndMakeVisible(aboutButton);

    presets.setBounds(presetBarBox);
    addAndMakeVisible(presets);

    updateModelControls();
}

void HeaderSection::updateModelControls()
{
    const int model = facade.guitarFamily();
    // Keeps the call cheap on each refresh and stops the repaint and the callback from running
    // when the family is unchanged.
    if (model == shownModel)
        return;
    // Set before onModelChanged, so that a listener that leads back here returns at once.
    shownModel = model;
    // Silent, because a notification would run onChange and select the family again.
    guitarModel.setSelectedId(model + 1, juce::dontSendNotification);
    leadArticulation.setVisible(model == sgLeadFamily);
    tPickup.setVisible(model == tStyleFamily);
    tArticulation.setVisible(model == tStyleFamily);
    microphone.setVisible(model == archtopFamily);
    // The archtop shows both dials. The humbucker guitar shows only this one, and its pickup note
    // takes the microphone dial's place.
    releaseNoise.setVisible(model == archtopFamily || model == humbuckerFamily);
    if (onModelChanged)
        onModelChanged();
    // The description and the notes both depend on the model, so the whole header is repainted.
    repaint();
}

void HeaderSection::repaintStringChips()
{
    repaint(stringChipsArea);
}

void HeaderSection::refresh()
{
    updateModelControls();

    if (const auto strings = StringsShown::now(facade); strings != shownStrings)
    {
        shownStrings = strings;
        repaintStringChips();
    }

    // Compared in tenths of a decibel, so smaller movements cause no repaint: -12.34 and -12.31
    // both give -123.
    const int tenths = juce::roundToInt(meter::decibels(facade.outputMeter()) * 10.0f);
    const int voices = activeVoices(facade);
    if (tenths != shownMeterTenths || voices != shownVoices)
    {
        shownMeterTenths = tenths;
        shownVoices = voices;
        repaint(meterArea);
    }
}

//==============================================================================
void HeaderSection::paint(juce::Graphics& g)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    g.setGradientFill(juce::ColourGradient(headerTop, 0.0f, 0.0f, headerBottom, 880.0f, 114.0f, false));
    g.fillRect(0.0f, 0.0f, width, height);
    g.setColour(palette::accent.withAlpha(0.42f));
    g.fillRect(0.0f, height - 1.0f, width, 1.0f);

    paintCaption(g, "HALVERN AUDIO", {26, 15, 300, 23}, 12.0f, true, palette::accent);
    paintCaption(g, "CORVEL", {24, 34, 335, 43}, 31.0f, true, palette::ink);
    paintCaption(g, "GUITAR", {380, 9, 315, 19}, 12.0f, true, palette::muted);
    // Keeps the index inside the table even if shownModel holds no valid family.
    const int model = juce::jlimit(0, guitarFamilyCount - 1, shownModel);
    paintCaption(g, modelDescriptions[static_cast<size_t>(model)], {380, 80, 280, 23}, 13.0f, false,
                 palette::accent);

    paintStringChips(g);
    paintModelNotes(g);
    paintMeter(g);
}

void HeaderSection::paintStringChips(juce::Graphics& g) const
{
    const auto tuning = facade.tuning();
    g.setFont(CorvelLook::uiFont(14.0f, true));
    for (size_t s = 0; s < guitarStringCount; ++s)
    {
        // Chips are 45 wide and 50 apart; the sixth runs from 276 to 321.
        const auto chip = juce::Rectangle<float>(26.0f + 50.0f * static_cast<float>(s), 79.0f, 45.0f, 23.0f);
        const int fret = shownStrings.frets[s];
        int note = 0;
        juce::Colour ink;
        if (fret < 0)
        {
            g.setColour(palette::ink.withAlpha(0.075f));
            // A string outside the chord shows its open note raised by the capo: 40 with capo 2
            // gives 42. For a sounding string below, the fret is added alone, so 40 at fret 5
            // gives 45 with any capo.
            note = tuning.openNotes[s] + tuning.capo;
            // Bit s is the switch of string s; the text is dimmed when the string is switched off.
            ink = (shownStrings.switchBits >> s) & 1 ? palette::ink : palette::muted.withAlpha(0.55f);
        }
        else
        {
            g.setColour(palette::accent);
            note = tuning.openNotes[s] + fret;
            ink = palette::background;
        }
        g.fillRoundedRectangle(chip, chipCorner);
        g.setColour(ink);
        g.drawText(noteNameWithOctave(note), chip, juce::Justification::centred, true);
    }
}

void HeaderSection::paintModelNotes(juce::Graphics& g) const
{
    switch (shownModel)
    {
    case humbuckerFamily:
        paintColumn(g, {675, 108, "PICKUP SOURCE", "Both pickups", "Recorded DI"});
        break;
    case sStyleFamily:
        paintColumn(g, {675, 108, "PICKUP SOURCE", "Tex-Mex Strat", "Recorded signal"});
        paintColumn(g, {790, 108, "RELEASE", "Envelope only", "Playing tab"});
        break;
    case tStyleFamily:
        // The null value leaves the middle line, y 44 to 75, to the pickup combo; the caption
        // above and the note below frame it.
        paintColumn(g, {675, 108, "PICKUP", nullptr, "Recorded DI"});
        paintColumn(g, {790, 108, "ARTICULATION", nullptr, "1 recorded take"});
        break;
    case sgLeadFamily:
        paintColumn(g, {675, 223, "ARTICULATION", nullptr, "Overlap for slides and legato"});
        break;
    // Other families get no notes here; the archtop's two dials already fill both columns.
    default:
        break;
    }
}

void HeaderSection::paintMeter(juce::Graphics& g) const
{
    paintCaption(g, "MASTER", {1160, 11, 136, 21}, 13.0f, true, palette::muted);
    const float db = meter::decibels(facade.outputMeter());
    for (int i = 0; i < meter::segmentCount; ++i)
    {
        // Segments 0 to 17 are brass, 18 to 20 accent, and those from 21 on use the hot colour.
        // Unlit segments are drawn faintly below, so the full scale stays visible.
        const auto colour = i < 18 ? palette::brass : i < 21 ? palette::accent : hotSegment;
        g.setColour(meter::segmentLit(i, db) ? colour : palette::ink.withAlpha(0.12f));
        g.fillRoundedRectangle(1160.0f + 6.0f * static_cast<float>(i), 39.0f, 4.0f, 12.0f, 1.0f);
    }
    paintCaption(g, meter::levelText(db), {1160, 54, 136, 21}, 14.0f, false, palette::ink);
    paintCaption(g, meter::voiceText(activeVoices(facade)), {1160, 78, 136, 22}, 13.0f, false,
                 palette::muted);
}

} // namespace rasmet
