#pragma once

#include "harmony/StringTuning.h"
#include "ui/CorvelLook.h"
#include "ui/EffectsPanel.h"
#include "ui/Fretboard.h"
#include "ui/GesturesPanel.h"
#include "ui/GuitarPresetBar.h"
#include "ui/PedalPanel.h"
#include "ui/shared/InstrumentAbout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

namespace rasmet
{

class CorvelProcessor;

// The one component of the editor: header, fretboard, strum and MIDI row, the chord library,
// performance and effects cards and the status line, laid out once in 1320 x 850 design pixels.
// It reads and writes the processor's parameters through attachments, posts play events into the
// processor's queue and polls the processor's observables 24 times a second, repainting only what
// changed. Message thread only.
class InstrumentView : public juce::Component, public juce::Timer, private juce::AsyncUpdater
{
public:
    static constexpr int pageCount = 5;

    explicit InstrumentView(CorvelProcessor& processor);
    ~InstrumentView() override;

    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void timerCallback() override;

    void setPerformancePage(int page);
    int performancePage() const noexcept { return page; }
    void updateModelControls();
    void refreshShapes();
    void fillTuningPresets();
    void saveTuning();

private:
    void handleAsyncUpdate() override { refreshShapes(); }

    // A rotary dial with its caption; the tag says when it shows: 0..4 on that page, -1 always,
    // -2 for the archtop only, -3 for the archtop and humbucker.
    struct Dial
    {
        int tag = 0;
        juce::Slider slider;
        juce::Label caption;
        std::unique_ptr<juce::SliderParameterAttachment> attachment;
    };
    static constexpr int alwaysShown = -1;
    static constexpr int archtopOnly = -2;
    static constexpr int pickupGuitarsOnly = -3;

    Dial& addDial(const juce::String& parameterId, const juce::String& caption, int x, int y, int width,
                  int height);
    void bindCombo(juce::ComboBox& combo, const juce::String& parameterId, bool resetsVoicing);
    void buildHeader();
    void buildStrumRow();
    void buildChordCard();
    void buildPerformanceCard();
    void buildTuningPage();
    void buildStatusLine();
    void setTooltips();

    void post(int kind, int string = 0, int fret = 0, float velocity = 0.8f);
    void stroke(int kind, int strokeValue);
    void pluckString(int string);
    void stepShape(int direction);
    void searchChord();
    void chooseTuningPreset();
    void locateSamplesFolder();
    bool dialShown(int tag) const;
    void showDials();
    int currentRoot() const;
    int currentChordKey() const;

    void paintHeader(juce::Graphics& g) const;
    void paintStringChips(juce::Graphics& g) const;
    void paintModelNotes(juce::Graphics& g) const;
    void paintMeter(juce::Graphics& g) const;
    void paintCards(juce::Graphics& g) const;

    CorvelProcessor& processor;

    // Members in construction order; destruction runs in reverse, attachments before their controls.
    CorvelLook look;
    Fretboard fretboard;
    EffectsPanel effects;
    halvern::InstrumentAbout about;
    GuitarPresetBar presetBar;
    PedalPanel pedals;
    GesturesPanel gestures;
    juce::TextButton strumDown{"Strum down"}, strumUp{"Strum up"}, pickChord{"Pick chord"}, stop{"Stop"};
    juce::TextButton previousShape{"<"}, nextShape{">"};
    juce::TextButton locateSamples{"Locate samples"};
    juce::ToggleButton autoPick{"Auto pick"}, letRing{"Let ring"}, smoothChanges{"Smooth changes"};
    juce::ComboBox root, quality, bass, voicing, midiMode, guitarModel, tPickup, tArticulation,
        leadArticulation, ampModel, pattern, division, tuningPreset, capo;
    std::array<juce::TextButton, pageCount> pageTabs;
    juce::TextButton saveTuningButton{"Save tuning..."};
    std::array<juce::ComboBox, 6> stringTuning;
    std::array<juce::Label, 6> stringLabel;
    std::array<juce::TextButton, 6> chordNote;
    std::array<std::unique_ptr<juce::ButtonParameterAttachment>, 6> chordNoteAttachment;
    juce::TextEditor chordSearch;
    juce::Label chordTitle, spare, shapeStatus, libraryStatus, tempoLabel, searchHint;
    std::vector<std::unique_ptr<Dial>> dials;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> comboAttachments;
    std::unique_ptr<juce::ParameterAttachment> voicingAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> autoPickAttachment, letRingAttachment, smoothAttachment;
    std::unique_ptr<juce::FileChooser> folderChooser;
    int page = 0;

    // What the view last showed; "unknown" values that never occur make the first tick refresh all.
    struct Shown
    {
        int root = -10, quality = -10, bass = -10, voicing = -10, chordKey = -10;
        StringTuning tuning{{-1, -1, -1, -1, -1, -1}, -1};
        int enabledBits = -1;
        std::array<int, 6> frets{-2, -2, -2, -2, -2, -2};
        int stringBits = -1;
        int meterTenths = -10;
        int voices = -1;
        int model = -1;
        double tempo = -1.0;
    } shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InstrumentView)
};

} // namespace rasmet
