#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace rasmet
{

class EditorFacade;

// The playable neck: shows the tuning, capo, current chord shape and sounding strings, plays a note
// for each fret clicked or dragged over, and strums the chord string by string across its STRUM zone.
// Message thread only.
class Fretboard : public juce::Component
{
public:
    explicit Fretboard(EditorFacade& facade);

    struct Cell
    {
        int string = -1;
        int fret = -1;

        bool isValid() const noexcept { return string >= 0; }
        bool operator==(const Cell& o) const noexcept { return string == o.string && fret == o.fret; }
        bool operator!=(const Cell& o) const noexcept { return !(*this == o); }
    };

    static constexpr int fretCount = 20;

    // The string and fret under a point, or none; the open-string column gives the capo fret.
    Cell cellAt(juce::Point<float> position) const;

    float fretX(int fret) const noexcept;
    static float stringY(int string) noexcept;
    juce::Point<float> noteCentre(int string, int fret, int capo) const noexcept;
    bool inStrumZone(float x) const noexcept;

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    void handlePosition(juce::Point<float> position);
    void strumTowards(float y);
    void postNote(int string, int fret);
    int capoFret() const;

    EditorFacade& facade;
    int hoverString = -1, hoverFret = -1;
    int lastString = -1, lastFret = -1;
    std::uint8_t playedMask = 0;
    bool strumming = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Fretboard)
};

} // namespace rasmet
