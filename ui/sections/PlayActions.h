#pragma once

#include "common/ParameterChoices.h"

namespace rasmet
{

class EditorFacade;

// What the view's strum buttons and keys play, as play events into the processor's queue. Message
// thread only.

// A stroke button: strum down and up also switch Auto pick off; each sets the chord keys' stroke.
void playStroke(EditorFacade& facade, StrokeKind stroke);

// The chord keys' current stroke, changing nothing (the Space key).
void playCurrentStroke(EditorFacade& facade);

// Stops every note, queued pick and effect tail, and switches Auto pick off.
void stopPlaying(EditorFacade& facade);

// One string of the current chord shape at the pick strength; nothing when the shape mutes the
// string or its chord-string switch is off.
void pluckString(EditorFacade& facade, int string);

} // namespace rasmet
