#include "ui/InstrumentView.h"
#include "ui/ParameterIdText.h"

#include "core/CorvelProcessor.h"
#include "core/GuitarSelection.h"
#include "samples/SampleLibrary.h"
#include "ui/DialText.h"
#include "ui/MeterReadout.h"
#include "ui/ViewLayout.h"

namespace rasmet
{
namespace
{
constexpr double viewTimerHz = 24.0;
constexpr float buttonVelocity = 0.8f;
constexpr float dialStartAngle = 1.22f * juce::MathConstants<float>::pi;
constexpr float dialEndAngle = 2.78f * juce::MathConstants<float>::pi;
constexpr int dialCaptionHeight = 19;
constexpr int dialCaptionTop = 16;
constexpr int dialTextBoxHeight = 20;

// Stroke parameter values, as its choice list orders them.
constexpr int strokeDown = 0;
constexpr int strokeUp = 1;
constexpr int strokePick = 2;

const std::array<const char*, InstrumentView::pageCount> pageNames{"Playing", "Tuning", "Amp", "Distortion",
                                                                   "Noises"};
const std::array<const char*, InstrumentView::pageCount> pageIds{"performance-playing", "performance-tuning",
                                                                 "performance-amp", "performance-pedals",
                                                                 "performance-gestures"};
constexpr int playingPage = 0;
constexpr int tuningPage = 1;
constexpr int ampPage = 2;
constexpr int pedalsPage = 3;
constexpr int gesturesPage = 4;

void styleLabel(juce::Label& label, float size, bool bold = false)
{
    label.setFont(CorvelLook::uiFont(size, bold));
    label.setInterceptsMouseClicks(false, false);
}
} // namespace

InstrumentView::InstrumentView(CorvelProcessor& p)
    : processor(p), fretboard(p), effects(p), about(palette::accent, "Sampled Corvel Guitar"),
      presetBar(p.userPresets(), [this](int sound) { processor.applyFactorySound(sound); }), pedals(p),
      gestures(p)
{
    setLookAndFeel(&look);
    setSize(layout::designWidth, layout::designHeight);
    setOpaque(true);
    setWantsKeyboardFocus(true);
    fretboard.setWantsKeyboardFocus(true);

    buildHeader();
    buildStrumRow();
    buildChordCard();
    buildStatusLine();
    buildPerformanceCard();
    setTooltips();

    setPerformancePage(processor.performancePage());
    updateModelControls();
    refreshShapes();
    startTimerHz(static_cast<int>(viewTimerHz));
}

InstrumentView::~InstrumentView()
{
    stopTimer();
    cancelPendingUpdate();
    setLookAndFeel(nullptr);
}

//==============================================================================
void InstrumentView::buildHeader()
{
    guitarModel.setComponentID("guitar-model");
    guitarModel.addItemList(CorvelProcessor::guitarModelNames(), 1);
    guitarModel.onChange = [this]
    {
        if (guitarModel.getSelectedId() > 0)
            processor.selectGuitarFamily(guitarModel.getSelectedId() - 1);
        updateModelControls();
    };
    guitarModel.setBounds(layout::guitarModel);
    addAndMakeVisible(guitarModel);

    leadArticulation.setComponentID("sg-lead-articulation");
    leadArticulation.addItemList({"Picked", "Slide", "Legato", "Natural harmonic"}, 1);
    leadArticulation.setBounds(layout::leadArticulation);
    addChildComponent(leadArticulation);
    bindCombo(leadArticulation, parameterIdText(Param::leadArticulation), false);

    tPickup.setComponentID("t-style-pickup");
    tPickup.addItemList({"Bridge", "Neck"}, 1);
    tPickup.setBounds(layout::tPickup);
    addChildComponent(tPickup);
    bindCombo(tPickup, parameterIdText(Param::tPickup), false);

    tArticulation.setComponentID("t-style-articulation");
    tArticulation.addItemList({"Sustain", "Muted"}, 1);
    tArticulation.setBounds(layout::tArticulation);
    addChildComponent(tArticulation);
    bindCombo(tArticulation, parameterIdText(Param::tArticulation), false);

    const auto& mic = layout::microphoneDial;
    addDial(parameterIdText(Param::microphone), "Mic blend", mic.getX(), mic.getY(), mic.getWidth(),
            mic.getHeight())
        .tag = archtopOnly;
    const auto& release = layout::releaseNoiseDial;
    addDial(parameterIdText(Param::releaseNoise), "Release noise", release.getX(), release.getY(),
            release.getWidth(), release.getHeight())
        .tag = pickupGuitarsOnly;

    about.getOpenButton().setBounds(layout::aboutButton);
    addAndMakeVisible(about.getOpenButton());
    about.setBounds(getLocalBounds());
    addChildComponent(about);

    presetBar.setBounds(layout::presetBar);
    addAndMakeVisible(presetBar);
}

void InstrumentView::buildStrumRow()
{
    struct StrokeButton
    {
        juce::TextButton& button;
        const char* componentId;
        const juce::Rectangle<int>& bounds;
        std::function<void()> click;
    };
    const StrokeButton buttons[] = {
        {strumDown, "strum-down", layout::strumDown, [this] { stroke(EditorEvent::StrumDown, strokeDown); }},
        {strumUp, "strum-up", layout::strumUp, [this] { stroke(EditorEvent::StrumUp, strokeUp); }},
        {pickChord, "pick-chord", layout::pickChord,
         [this]
         {
             processor.setParameterFromEditor(parameterIdText(Param::stroke), strokePick);
             post(EditorEvent::PickChord);
         }},
        {stop, "stop", layout::stop,
         [this]
         {
             processor.setParameterFromEditor(parameterIdText(Param::arp), 0.0f);
             post(EditorEvent::Stop);
         }},
    };
    for (const auto& b : buttons)
    {
        b.button.setComponentID(b.componentId);
        b.button.setBounds(b.bounds);
        b.button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
        b.button.onClick = b.click;
        addAndMakeVisible(b.button);
    }

    autoPick.setComponentID("auto-pick");
    autoPick.setBounds(layout::autoPick);
    addAndMakeVisible(autoPick);
    autoPickAttachment = std::make_unique<juce::ButtonParameterAttachment>(
        *processor.parameterState().getParameter(parameterIdText(Param::arp)), autoPick);
    autoPick.onClick = [this]
    {
        if (autoPick.getToggleState())
            processor.setParameterFromEditor(parameterIdText(Param::stroke), strokePick);
    };

    fretboard.setBounds(layout::fretboard);
    addAndMakeVisible(fretboard);
    effects.setBounds(layout::effectsCard);
    addAndMakeVisible(effects);
    pedals.setBounds(layout::pagePanel);
    addChildComponent(pedals);
    gestures.setBounds(layout::pagePanel);
    addChildComponent(gestures);

    midiMode.setComponentID("midi-mode");
    midiMode.addItemList({"Notes", "Chord keys"}, 1);
    midiMode.setBounds(layout::midiMode);
    addAndMakeVisible(midiMode);
    bindCombo(midiMode, parameterIdText(Param::midiMode), false);

    pattern.setComponentID("pattern");
    pattern.addItemList({"Ascending", "Descending", "Up and down", "Random"}, 1);
    pattern.setBounds(layout::pattern);
    addAndMakeVisible(pattern);
    bindCombo(pattern, parameterIdText(Param::pattern), false);

    division.setComponentID("division");
    division.addItemList({"1/4", "1/8", "1/16", "1/8 triplet"}, 1);
    division.setBounds(layout::division);
    addAndMakeVisible(division);
    bindCombo(division, parameterIdText(Param::division), false);

    styleLabel(tempoLabel, 13.0f);
    tempoLabel.setComponentID("tempo-label");
    tempoLabel.setFont(CorvelLook::uiFont(12.0f));
    tempoLabel.setBounds(layout::tempoLabel);
    addAndMakeVisible(tempoLabel);
}

void InstrumentView::buildStatusLine()
{
    styleLabel(libraryStatus, 13.0f);
    libraryStatus.setComponentID("library-status");
    libraryStatus.setFont(CorvelLook::uiFont(12.0f));
    libraryStatus.setColour(juce::Label::textColourId, palette::muted);
    libraryStatus.setBounds(layout::libraryStatus);
    addAndMakeVisible(libraryStatus);

    styleLabel(spare, 13.0f);
    addChildComponent(spare);

    locateSamples.setComponentID("locate-samples");
    locateSamples.setBounds(layout::locateSamples);
    locateSamples.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    locateSamples.onClick = [this] { locateSamplesFolder(); };
    addAndMakeVisible(locateSamples);
}

void InstrumentView::buildPerformanceCard()
{
    for (int i = 0; i < pageCount; ++i)
    {
        auto& tab = pageTabs[static_cast<size_t>(i)];
        tab.setButtonText(pageNames[static_cast<size_t>(i)]);
        tab.setComponentID(pageIds[static_cast<size_t>(i)]);
        tab.setBounds(layout::pageTabs[static_cast<size_t>(i)]);
        tab.setMouseCursor(juce::MouseCursor::PointingHandCursor);
        tab.onClick = [this, i] { setPerformancePage(i); };
        addAndMakeVisible(tab);
    }

    struct DialPlace
    {
        Param parameter;
        const char* caption;
    };
    const DialPlace playing[] = {{Param::velocity, "Pick strength"}, {Param::strum, "Strum time"},
                                 {Param::human, "Humanize"},         {Param::palm, "Palm damping"},
                                 {Param::release, "Note release"},   {Param::tempo, "Tempo"}};
    const DialPlace amp[] = {{Param::ampGain, "Gain"},       {Param::ampBass, "Bass"},
                             {Param::ampMid, "Middle"},      {Param::ampTreble, "Treble"},
                             {Param::ampCabinet, "Cabinet"}, {Param::ampLevel, "Amp level"}};
    const auto placeDials = [this](const DialPlace(&dialsOfPage)[6], const std::array<int, 2>& rows, int tag)
    {
        for (size_t k = 0; k < 6; ++k)
            addDial(parameterIdText(dialsOfPage[k].parameter), dialsOfPage[k].caption,
                    layout::dialColumns[k % 3], rows[k / 3], layout::dialWidth, layout::dialHeight)
                .tag = tag;
    };
    placeDials(playing, layout::playingDialRows, playingPage);

    letRing.setComponentID("let-ring");
    letRing.setBounds(layout::letRing);
    addChildComponent(letRing);
    letRingAttachment = std::make_unique<juce::ButtonParameterAttachment>(
        *processor.parameterState().getParameter(parameterIdText(Param::ring)), letRing);
    smoothChanges.setComponentID("smooth-changes");
    smoothChanges.setBounds(layout::smoothChanges);
    addChildComponent(smoothChanges);
    smoothAttachment = std::make_unique<juce::ButtonParameterAttachment>(
        *processor.parameterState().getParameter(parameterIdText(Param::legato)), smoothChanges);

    buildTuningPage();

    ampModel.setComponentID("amp-model");
    ampModel.addItemList({"Direct / DI", "Clean", "Crunch", "Lead"}, 1);
    ampModel.setBounds(layout::ampModel);
    addChildComponent(ampModel);
    bindCombo(ampModel, parameterIdText(Param::ampType), false);
    placeDials(amp, layout::ampDialRows, ampPage);
}

void InstrumentView::setTooltips()
{
    guitarModel.setTooltip(
        "Five recorded guitars. SG Lead has picked, slide, legato and natural harmonic recordings. T-style "
        "has "
        "separate direct bridge/neck recordings, three sustain dynamics and recorded mutes; one take per "
        "note. "
        "S-style has one mp dynamic and three takes per string. Existing automation retains its original "
        "meaning.");
    leadArticulation.setTooltip("In Notes mode overlap two notes one or two semitones apart for a recorded "
                                "slide, hammer-on or pull-off. Natural harmonics play at sounding pitch.");
    tPickup.setTooltip(
        "Choose the separately recorded T-style pickup. No synthesized or phase-unverified blend.");
    tArticulation.setTooltip("Sustain: three recorded dynamics. Muted: actual damped-string recordings, "
                             "independent of playing strength. Palm damping on Playing adds further envelope "
                             "damping.");
    strumDown.setTooltip(
        "Choose down strum for MIDI Chord keys and audition the chord. Low E to high E. MIDI "
        "C1 (24) always triggers a down strum.");
    strumUp.setTooltip("Choose up strum for MIDI Chord keys and audition the chord. High E to low E. Up "
                       "arrow / MIDI D1 (26).");
    pickChord.setTooltip(
        "Choose picking for MIDI Chord keys and audition the selected pattern. Pattern, rate, "
        "tempo and pick strength apply to MIDI too. Auto pick repeats while a chord key is "
        "held (or Let ring / pedal holds it). MIDI E1 (28).");
    stop.setTooltip("Stop notes, queued picks, delay and reverb. Escape / MIDI F1 (29).");
    midiMode.setTooltip("Notes: direct MIDI pitches. Chord keys: keys select the root and octave for the "
                        "current quality. C3-B3 uses the lower selected voicing; octaves above move higher "
                        "within the physical fretboard. Channel and poly aftertouch add vibrato. C1/D1/E1/F1 "
                        "remain performance keys. C4 = MIDI 60.");
    letRing.setTooltip("Let MIDI notes decay naturally after key release. Re-plucking the same string still "
                       "damps its previous note. CC64 sustain is supported.");
    smoothChanges.setTooltip(
        "MIDI Chord keys: keep common notes on the same strings across different chords, "
        "damp changed frets, and keep Auto pick on its existing rhythmic grid. Repeating "
        "the same chord still rearticulates it. Short key-release gaps up to 40 ms can "
        "connect common notes. Off: retrigger every chord.");
    bass.setTooltip(
        "Filter chord shapes by the lowest sounding pitch. Some extended chords have no shape for "
        "a particular bass; choose Any bass to see all shapes.");
}

//==============================================================================
InstrumentView::Dial& InstrumentView::addDial(const juce::String& parameterId, const juce::String& caption,
                                              int x, int y, int width, int height)
{
    auto dial = std::make_unique<Dial>();
    auto& slider = dial->slider;
    slider.setComponentID(parameterId);
    slider.setName(caption);
    slider.setTitle(caption);
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setRotaryParameters(dialStartAngle, dialEndAngle, true);
    slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, width - 4, dialTextBoxHeight);
    // The text box takes its colours when it is made, before the slider sits in the view.
    slider.setColour(juce::Slider::textBoxTextColourId, palette::accent);
    slider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider.setBounds(x, y + dialCaptionTop, width, height - dialCaptionTop);
    addAndMakeVisible(slider);

    auto& label = dial->caption;
    label.setText(caption, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    styleLabel(label, 13.0f);
    label.setBounds(x - 3, y, width + 6, dialCaptionHeight);
    addAndMakeVisible(label);

    auto* parameter = processor.parameterState().getParameter(parameterId);
    jassert(parameter != nullptr);
    dial->attachment = std::make_unique<juce::SliderParameterAttachment>(*parameter, slider);
    // The attachment installs the parameter's own texts; the view shows its own units instead.
    slider.textFromValueFunction = [parameterId](double value) { return dialValueText(parameterId, value); };
    slider.valueFromTextFunction = [](const juce::String& text) { return text.getDoubleValue(); };
    slider.updateText();
    slider.setDoubleClickReturnValue(true, parameter->convertFrom0to1(parameter->getDefaultValue()));

    dials.push_back(std::move(dial));
    return *dials.back();
}

void InstrumentView::bindCombo(juce::ComboBox& combo, const juce::String& parameterId, bool resetsVoicing)
{
    auto* parameter = processor.parameterState().getParameter(parameterId);
    jassert(parameter != nullptr);
    auto attachment = std::make_unique<juce::ParameterAttachment>(
        *parameter, [&combo](float value)
        { combo.setSelectedId(static_cast<int>(value) + 1, juce::dontSendNotification); });
    attachment->sendInitialUpdate();
    auto* raw = attachment.get();
    combo.onChange = [this, &combo, raw, resetsVoicing]
    {
        if (combo.getSelectedId() <= 0)
            return;
        raw->setValueAsCompleteGesture(static_cast<float>(combo.getSelectedId() - 1));
        if (resetsVoicing)
        {
            // The engine drops the last chord key itself when the chord changes.
            processor.setParameterFromEditor(parameterIdText(Param::voicing), 0.0f);
            refreshShapes();
        }
    };
    comboAttachments.push_back(std::move(attachment));
}

//==============================================================================
void InstrumentView::post(int kind, int string, int fret, float velocity)
{
    EditorEvent event;
    event.kind = kind;
    event.index = string;
    event.fret = fret;
    event.velocity = velocity;
    event.sampleSetFilter = -1;
    processor.postEditorEvent(event);
}

void InstrumentView::stroke(int kind, int strokeValue)
{
    processor.setParameterFromEditor(parameterIdText(Param::stroke), static_cast<float>(strokeValue));
    processor.setParameterFromEditor(parameterIdText(Param::arp), 0.0f);
    post(kind);
}

void InstrumentView::pluckString(int string)
{
    const auto shape = processor.currentChordShape();
    const int fret = shape.frets[static_cast<size_t>(string)];
    if (fret < 0 || !processor.isStringEnabled(string))
        return;
    post(EditorEvent::FretNote, string, fret,
         processor.getParameterValue(parameterIdText(Param::velocity)) / 127.0f);
}

int InstrumentView::currentRoot() const
{
    const int midiRoot = processor.chordKeysRoot();
    return midiRoot != -1 ? midiRoot
                          : static_cast<int>(processor.getParameterValue(parameterIdText(Param::root)));
}

int InstrumentView::currentChordKey() const
{
    return processor.chordKeysRoot() != -1 ? processor.chordKey() : -1;
}

//==============================================================================
bool InstrumentView::dialShown(int tag) const
{
    const int model = shown.model;
    switch (tag)
    {
    case alwaysShown:
        return true;
    case archtopOnly:
        return model == archtopFamily;
    case pickupGuitarsOnly:
        return model == archtopFamily || model == humbuckerFamily;
    default:
        return tag == page;
    }
}

void InstrumentView::showDials()
{
    for (auto& dial : dials)
    {
        const bool visible = dialShown(dial->tag);
        dial->slider.setVisible(visible);
        dial->caption.setVisible(visible);
    }
}

void InstrumentView::setPerformancePage(int newPage)
{
    page = juce::jlimit(0, pageCount - 1, newPage);
    processor.setPerformancePage(page);
    for (int i = 0; i < pageCount; ++i)
        pageTabs[static_cast<size_t>(i)].setToggleState(i == page, juce::dontSendNotification);

    ampModel.setVisible(page == ampPage);
    pedals.setVisible(page == pedalsPage);
    gestures.setVisible(page == gesturesPage);
    letRing.setVisible(page == playingPage);
    smoothChanges.setVisible(page == playingPage);
    const bool tuning = page == tuningPage;
    tuningPreset.setVisible(tuning);
    saveTuningButton.setVisible(tuning);
    capo.setVisible(tuning);
    for (size_t i = 0; i < 6; ++i)
    {
        stringTuning[i].setVisible(tuning);
        stringLabel[i].setVisible(tuning);
    }
    showDials();
    repaint(layout::performanceCard);
}

void InstrumentView::updateModelControls()
{
    const int model = processor.guitarFamily();
    if (model == shown.model)
        return;
    shown.model = model;
    guitarModel.setSelectedId(model + 1, juce::dontSendNotification);
    leadArticulation.setVisible(model == sgLeadFamily);
    tPickup.setVisible(model == tStyleFamily);
    tArticulation.setVisible(model == tStyleFamily);
    showDials();
    refreshShapes();
    repaint(layout::header);
}

//==============================================================================
bool InstrumentView::keyPressed(const juce::KeyPress& key)
{
    if (about.isVisible())
    {
        if (key == juce::KeyPress::escapeKey)
        {
            about.close();
            return true;
        }
        return key != juce::KeyPress::tabKey;
    }
    if (key == juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0))
    {
        presetBar.getNavigator().openSearch();
        return true;
    }
    if (chordSearch.hasKeyboardFocus(true))
        return false;

    if (key == juce::KeyPress::spaceKey)
    {
        const int strokeValue = static_cast<int>(processor.getParameterValue(parameterIdText(Param::stroke)));
        post(strokeValue == strokeUp     ? EditorEvent::StrumUp
             : strokeValue == strokePick ? EditorEvent::PickChord
                                         : EditorEvent::StrumDown);
        return true;
    }
    if (key == juce::KeyPress::upKey)
    {
        stroke(EditorEvent::StrumUp, strokeUp);
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        processor.setParameterFromEditor(parameterIdText(Param::arp), 0.0f);
        post(EditorEvent::Stop);
        return true;
    }
    const auto character = key.getTextCharacter();
    const bool plainKey = !key.getModifiers().isCommandDown() && !key.getModifiers().isAltDown();
    if (plainKey && character >= '1' && character <= '6')
    {
        pluckString(static_cast<int>(character - '1'));
        return true;
    }
    return false;
}

//==============================================================================
void InstrumentView::timerCallback()
{
    if (getTopLevelComponent()->isOnDesktop() && !isShowing())
        return;

    const bool arp = processor.getParameterValue(parameterIdText(Param::arp)) > 0.5f;
    const int strokeValue = static_cast<int>(processor.getParameterValue(parameterIdText(Param::stroke)));
    strumDown.setToggleState(!arp && strokeValue == strokeDown, juce::dontSendNotification);
    strumUp.setToggleState(!arp && strokeValue == strokeUp, juce::dontSendNotification);
    pickChord.setToggleState(arp || strokeValue == strokePick, juce::dontSendNotification);

    updateModelControls();

    const auto tuning = processor.currentTuning();
    const auto shape = processor.currentChordShape();
    int enabledBits = 0;
    for (int s = 0; s < 6; ++s)
        if (shape.frets[static_cast<size_t>(s)] >= 0 && processor.isStringEnabled(s))
            enabledBits |= 1 << s;
    if (currentRoot() != shown.root || currentChordKey() != shown.chordKey ||
        static_cast<int>(processor.getParameterValue(parameterIdText(Param::quality))) != shown.quality ||
        static_cast<int>(processor.getParameterValue(parameterIdText(Param::bass))) - 1 != shown.bass ||
        static_cast<int>(processor.getParameterValue(parameterIdText(Param::voicing))) != shown.voicing ||
        tuning != shown.tuning || enabledBits != shown.enabledBits)
    {
        refreshShapes();
        fillTuningPresets();
    }

    if (processor.performancePage() != page)
        setPerformancePage(processor.performancePage());

    const auto status = processor.sampleLibrary().getStatus() + "  /  " +
                        juce::String(processor.chordLibrary().shapeCount()) + " chord shapes";
    libraryStatus.setText(status, juce::dontSendNotification);

    if (const double tempo = processor.currentTempo(); tempo != shown.tempo)
    {
        shown.tempo = tempo;
        tempoLabel.setText(juce::String(tempo, 1) + " bpm", juce::dontSendNotification);
    }

    locateSamples.setEnabled(!processor.sampleLibrary().isLoading());

    const auto& observed = processor.guitarEngine().voiceObservables();
    std::array<int, 6> frets{};
    int stringBits = 0;
    for (size_t s = 0; s < 6; ++s)
    {
        frets[s] = processor.liveFret(static_cast<int>(s));
        if (processor.isStringEnabled(static_cast<int>(s)))
            stringBits |= 1 << s;
    }
    if (frets != shown.frets || stringBits != shown.stringBits)
    {
        shown.frets = frets;
        shown.stringBits = stringBits;
        fretboard.repaint();
        repaint(layout::stringChips);
    }

    const int tenths = juce::roundToInt(meter::decibels(processor.outputMeter()) * 10.0f);
    const int voices = observed.activeVoices.load(std::memory_order_relaxed);
    if (tenths != shown.meterTenths || voices != shown.voices)
    {
        shown.meterTenths = tenths;
        shown.voices = voices;
        repaint(layout::meter);
    }
}

//==============================================================================
void InstrumentView::locateSamplesFolder()
{
    auto& library = processor.sampleLibrary();
    folderChooser = std::make_unique<juce::FileChooser>("Choose the Samples folder",
                                                        library.getSamplesFolder(), juce::String(), true);
    juce::Component::SafePointer<InstrumentView> safe(this);
    folderChooser->launchAsync(juce::FileBrowserComponent::openMode |
                                   juce::FileBrowserComponent::canSelectDirectories,
                               [safe](const juce::FileChooser& chooser)
                               {
                                   const auto folder = chooser.getResult();
                                   if (safe == nullptr || !folder.isDirectory())
                                       return;
                                   safe->processor.sampleLibrary().locate(folder, true);
                               });
}

} // namespace rasmet
