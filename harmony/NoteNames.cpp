/*
 * Writes MIDI notes as names with an octave and reads typed note names back as pitch classes.
 */
#include "harmony/NoteNames.h"

namespace rasmet
{

juce::String noteNameWithOctave(int midiNote)
{
    return juce::String(noteName(midiNote)) + juce::String(midiNote / 12 - 1);
}

int parseNoteName(const juce::String& text) noexcept
{
    const int length = text.length();
    if (length == 0 || length > 2)
        return -1;

    // Semitones above C, so A is 9 and the values drop to 0 at C.
    static constexpr std::array<int, 7> letterPitch{9, 11, 0, 2, 4, 5, 7}; // A..G
    const auto letter = juce::CharacterFunctions::toUpperCase(text[0]);
    if (letter < 'A' || letter > 'G')
        return -1;
    int value = letterPitch[static_cast<size_t>(letter - 'A')];

    if (length == 2)
    {
        if (text[1] == '#')
            ++value;
        else if (text[1] == 'b')
            --value;
        else
            return -1;
    }
    // Wraps accidentals across the octave: Cb is -1 and becomes 11, B# is 12 and becomes 0.
    return (value + 12) % 12;
}

} // namespace rasmet
