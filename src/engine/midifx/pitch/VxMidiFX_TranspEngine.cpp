/*
 * Adds a semitone shift to the notes that pass through, using the octave engine's shiftNotes for
 * the arithmetic. processNotes first picks up a changed interval, held to one octave either way,
 * and then shifts, so one block has one interval.
 */
#include "engine/midifx/pitch/VxMidiFX_TranspEngine.h"

#include "engine/midifx/models/MidiFxTranspData.h"
#include "engine/midifx/pitch/VxMidiFX_OctEngine.h"

VxMidiFX_TranspEngine::VxMidiFX_TranspEngine (MidiFxTranspData* d) : data (d) {}

void VxMidiFX_TranspEngine::shiftNotes (int shift, MidiFxNoteEventList& noteEvents, ArpNoteList& arpNotes,
                                        AddedNoteList& harmonyNotes, AddedNoteList& echoNotes) noexcept
{
    VxMidiFX_OctEngine::shiftNotes (shift, noteEvents, arpNotes, harmonyNotes, echoNotes);
}

void VxMidiFX_TranspEngine::processNotes (juce::MidiBuffer&, NoteOutputTracker&, MidiFxNoteEventList& noteEvents,
                                          MidiFxHeldKeyList&, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                                          AddedNoteList& echoNotes, double, int, int)
{
    if (data == nullptr || ! data->enabled.load())
        return;

    if (data->changed.load() && noteEvents.isEmpty() && arpNotes.empty() && harmonyNotes.empty() && echoNotes.empty())
    {
        // Cleared before the value is read, so a change flagged during the read is picked up by a
        // later quiet block.
        data->changed.store (false);
        shiftInUse = juce::jlimit (-12, 12, (int) data->semitones.load());
    }

    if (shiftInUse != 0)
        shiftNotes (shiftInUse, noteEvents, arpNotes, harmonyNotes, echoNotes);
}
