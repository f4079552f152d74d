/*
 * Translates the view's buttons and keys into parameter changes and queued editor events. Each
 * action sets its parameters first and posts its event last; the sound itself is made by whoever
 * reads the queue.
 */
#include "ui/sections/PlayActions.h"

#include "common/GuitarStrings.h"
#include "core/EditorFacade.h"

namespace rasmet
{
namespace
{
constexpr float buttonVelocity = 0.8f;
constexpr float midiVelocityScale = 127.0f;

void post(EditorFacade& facade, int kind, int string = 0, int fret = 0, float velocity = buttonVelocity)
{
    EditorEvent event;
    event.kind = kind;
    event.index = string;
    event.fret = fret;
    event.velocity = velocity;
    event.sampleSetFilter = -1;
    facade.post(event);
}

int eventOf(StrokeKind stroke)
{
    switch (stroke)
    {
    case StrokeKind::strumUp:
        return EditorEvent::StrumUp;
    case StrokeKind::pickChord:
        return EditorEvent::PickChord;
    case StrokeKind::strumDown:
    default:
        // A stored stroke number that matches no enumerator also plays as a down strum.
        return EditorEvent::StrumDown;
    }
}
} // namespace

void playStroke(EditorFacade& facade, StrokeKind stroke)
{
    facade.set(Param::stroke, static_cast<float>(choiceIndex(stroke)));
    if (stroke != StrokeKind::pickChord)
        facade.set(Param::arp, 0.0f);
    post(facade, eventOf(stroke));
}

void playCurrentStroke(EditorFacade& facade)
{
    post(facade, eventOf(static_cast<StrokeKind>(facade.integer(Param::stroke))));
}

void stopPlaying(EditorFacade& facade)
{
    facade.set(Param::arp, 0.0f);
    post(facade, EditorEvent::Stop);
}

void pluckString(EditorFacade& facade, int string)
{
    // The range check must come first, as the string number indexes the fret array below.
    if (string < 0 || string >= guitarStringCount)
        return;
    const int fret = facade.chordShape().frets[static_cast<size_t>(string)];
    // A negative fret marks a muted string; fret 0 is the open string and does sound.
    if (fret < 0 || !facade.stringEnabled(string))
        return;
    // The parameter counts in MIDI velocities and the event in 0 to 1: 127 becomes 1.0, 64 about
    // 0.5.
    post(facade, EditorEvent::FretNote, string, fret, facade.value(Param::velocity) / midiVelocityScale);
}

} // namespace rasmet
