#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where everything of the instrument view sits, in design pixels of the 1320 x 850 view. The view
// is laid out once from these; the editor scales it as a whole.
namespace rasmet::layout
{
using Box = juce::Rectangle<int>;

inline constexpr int designWidth = 1320;
inline constexpr int designHeight = 850;
inline constexpr int headerHeight = 112;

// Header band.
inline const Box guitarModel{380, 35, 266, 38};
inline const Box leadArticulation{675, 44, 223, 31};
inline const Box tPickup{675, 44, 108, 31};
inline const Box tArticulation{790, 44, 108, 31};
inline const Box microphoneDial{675, 18, 105, 86};
inline const Box releaseNoiseDial{790, 18, 105, 86};
inline const Box aboutButton{230, 39, 92, 32};
inline const Box presetBar{917, 7, 214, 98};

// Fretboard and the strum and MIDI row.
inline const Box fretboard{24, 158, 1272, 250};
inline const Box strumDown{24, 427, 141, 40};
inline const Box strumUp{174, 427, 130, 40};
inline const Box pickChord{313, 427, 130, 40};
inline const Box stop{452, 427, 82, 40};
inline const Box autoPick{549, 428, 112, 38};
inline const Box pattern{661, 431, 150, 33};
inline const Box division{820, 431, 112, 33};
inline const Box tempoLabel{944, 435, 145, 25};
inline const Box midiMode{1118, 431, 178, 33};

// Cards.
inline const Box chordCard{24, 486, 390, 326};
inline const Box performanceCard{430, 486, 380, 326};
inline const Box effectsCard{826, 486, 470, 326};

// Performance card: page buttons, then each page's controls.
inline const std::array<Box, 5> pageTabs{Box{448, 530, 68, 30}, Box{522, 530, 60, 30}, Box{588, 530, 46, 30},
                                         Box{640, 530, 85, 30}, Box{731, 530, 61, 30}};
inline constexpr std::array<int, 3> dialColumns{445, 562, 679};
inline constexpr int dialWidth = 104;
inline constexpr int dialHeight = 85;
inline constexpr std::array<int, 2> playingDialRows{605, 697};
inline constexpr std::array<int, 2> ampDialRows{616, 710};
inline const Box letRing{446, 787, 155, 26};
inline const Box smoothChanges{610, 787, 190, 26};
inline const Box tuningPreset{449, 575, 208, 31};
inline const Box saveTuning{666, 575, 123, 31};
inline const Box capo{449, 773, 340, 31};
inline const Box ampModel{449, 573, 340, 32};
inline const Box pagePanel{430, 568, 380, 244};

// String i of the tuning page: caption and note combo, three to a line.
inline Box stringLabel(int i)
{
    return {449 + 116 * (i % 3), 620 + 72 * (i / 3), 106, 20};
}
inline Box stringTuning(int i)
{
    return {449 + 116 * (i % 3), 643 + 72 * (i / 3), 106, 31};
}

// Chord library card.
inline const Box root{44, 550, 87, 33};
inline const Box quality{141, 550, 253, 33};
inline const Box bass{44, 616, 112, 33};
inline const Box voicing{166, 616, 166, 33};
inline const Box previousShape{340, 616, 25, 33};
inline const Box nextShape{369, 616, 25, 33};
inline const Box chordSearch{44, 666, 350, 34};
inline const Box searchHint{44, 701, 350, 17};
inline const Box chordTitle{45, 716, 328, 30};
inline const Box shapeStatus{45, 790, 350, 19};
inline constexpr int chordNoteX = 44;
inline constexpr int chordNoteY = 751;
inline constexpr int chordNoteHeight = 35;
inline constexpr int chordNoteRowWidth = 356;
inline constexpr int chordNoteGap = 6;

// Bottom line.
inline const Box libraryStatus{24, 821, 760, 22};
inline const Box locateSamples{1146, 819, 150, 25};

// Regions the timer repaints.
inline const Box stringChips{24, 76, 332, 30};
inline const Box meter{1155, 12, 148, 94};
inline const Box header{0, 0, designWidth, headerHeight};

} // namespace rasmet::layout
