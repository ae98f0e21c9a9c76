/*
 * Shifts the notes of the four lists in place by a semitone count derived from the octave value.
 * processNotes() keeps that count in shiftInUse and applies it through shiftNotes() in each block
 * while the unit is enabled.
 */
#include "engine/midifx/pitch/VxMidiFX_OctEngine.h"

#include "engine/midifx/models/MidiFxOctData.h"

VxMidiFX_OctEngine::VxMidiFX_OctEngine (MidiFxOctData* d) : data (d) {}

void VxMidiFX_OctEngine::shiftNotes (int shift, MidiFxNoteEventList& noteEvents, ArpNoteList& arpNotes,
                                     AddedNoteList& harmonyNotes, AddedNoteList& echoNotes) noexcept
{
    // Note-offs and entries with a negative note or position are passed over. Results are held to
    // the MIDI range: 120 + 12 gives 127.
    for (auto& e : noteEvents)
        if (e.isNoteOn && e.outputNote >= 0 && e.samplePosition >= 0)
            e.outputNote = juce::jlimit (0, 127, e.outputNote + shift);

    for (auto& a : arpNotes)
        if (a.isNoteOn && a.note >= 0 && a.noteId >= 0)
            a.note = juce::jlimit (0, 127, a.note + shift);

    for (auto* list : { &harmonyNotes, &echoNotes })
        for (auto& a : *list)
            if (a.note >= 0 && a.noteId >= 0)
                a.note = juce::jlimit (0, 127, a.note + shift);
}

void VxMidiFX_OctEngine::processNotes (juce::MidiBuffer&, NoteOutputTracker&, MidiFxNoteEventList& noteEvents,
                                       MidiFxHeldKeyList&, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                                       AddedNoteList& echoNotes, double, int, int)
{
    if (data == nullptr || ! data->enabled.load())
        return;

    // A new octave is taken only in a block without notes; until then the old shift stays in force
    // and changed stays raised.
    if (data->changed.load() && noteEvents.isEmpty() && arpNotes.empty() && harmonyNotes.empty() && echoNotes.empty())
    {
        data->changed.store (false);
        // An octave of -2 gives -24 semitones.
        shiftInUse = (int) (data->octave.load() * 12.0f);
    }

    if (shiftInUse != 0)
        shiftNotes (shiftInUse, noteEvents, arpNotes, harmonyNotes, echoNotes);
}
