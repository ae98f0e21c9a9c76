/*
 * Rewrites the pitch of each block's notes through a twelve-entry map and a root. processNotes
 * first takes a waiting map and root if no note is in the block, then maps played notes, arpeggio
 * notes and added notes with quantiseNote. Two keys can land on one pitch, so for a played note it
 * also ends a tracked note that already sounds there, before the new one starts.
 */
#include "engine/midifx/pitch/VxMidiFX_ScalerEngine.h"

#include "engine/midifx/host/NoteOutputTracker.h"
#include "engine/midifx/models/MidiFxScaleData.h"

VxMidiFX_ScalerEngine::VxMidiFX_ScalerEngine (MidiFxScaleData* d) : data (d)
{
    soundingNotes.reserve (256);
}

int VxMidiFX_ScalerEngine::quantiseNote (int n, int r, const Table& t, bool rootShift) noexcept
{
    int m = rootShift ? n : n - r;

    // With rootShift off, notes below the root read class 0: n = 1 at root 5 gives m = 0, so an
    // identity map returns 5.
    if (m < 1)
        m = 0;

    const auto octave = m / 12;
    const auto mapped = t[(size_t) (m % 12)];

    if (mapped < 0)
        return -1;

    // With an identity map and root 2, note 61 gives 48 + 11 + 2 = 61 when rootShift is off and 60
    // + 1 + 2 = 63 when it is on.
    return juce::jlimit (0, 127, 12 * octave + juce::jlimit (0, 12, (int) mapped) + r);
}

void VxMidiFX_ScalerEngine::processNotes (juce::MidiBuffer&, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                                          MidiFxHeldKeyList&, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                                          AddedNoteList& echoNotes, double, int, int numSamples)
{
    if (data == nullptr || ! data->enabled.load())
        return;

    const bool quiet = noteEvents.isEmpty() && arpNotes.empty() && harmonyNotes.empty() && echoNotes.empty();

    if (quiet && data->tableChanged.load() && data->takePendingTable (receiveBuffer))
        activeTable = receiveBuffer;

    if (quiet && data->rootChanged.load())
    {
        const auto root = data->root.load();
        rootInUse = std::isfinite (root) ? juce::jlimit (0, 11, (int) root) : 0;
        data->rootChanged.store (false);
    }

    const bool shift = data->rootShift.load();
    const auto count = noteEvents.size();

    // Only a note that already sounds; one of this block has not started yet.
    soundingNotes.clear();
    for (int t = 0; t < tracker.trackedNotes.size(); ++t)
        if (tracker.trackedNotes.getReference (t).sounding)
            soundingNotes.push_back (t);

    for (int i = 0; i < count; ++i)
    {
        // Edited as a copy and written back at the end, because adding note-offs to the list can
        // move its storage. count was read before the loop, so those note-offs are not visited.
        auto event = noteEvents.getReference (i);

        if (! event.isNoteOn || event.outputNote < 0 || event.samplePosition < 0)
            continue;

        event.outputNote = quantiseNote (event.outputNote, rootInUse, activeTable, shift);
        bool endedOther = false;

        if (event.outputNote >= 0)
        {
            for (const auto t : soundingNotes)
            {
                const auto& tracked = tracker.trackedNotes.getReference (t);
                if (tracked.mappedNote != event.outputNote || tracked.noteId == event.id)
                    continue;

                MidiFxNoteEvent off;
                off.isNoteOn = false;
                off.id = tracked.noteId;
                // A hit at sample 100 puts the note-off at 90 and the new note-on at 110; near the
                // edges both stay inside the block.
                off.samplePosition = juce::jmax (event.samplePosition - 10, 0);
                off.velocity = 0.0f;
                off.outputNote = event.outputNote;
                off.keyNote = tracked.note;
                noteEvents.add (off);
                endedOther = true;
            }
        }

        if (endedOther)
            event.samplePosition = juce::jmin (event.samplePosition + 10, juce::jmax (numSamples - 1, 0));

        noteEvents.getReference (i) = event;
    }

    for (auto& a : arpNotes)
        if (a.isNoteOn && a.note >= 0 && a.noteId >= 0)
            a.note = quantiseNote (a.note, rootInUse, activeTable, shift);

    for (auto* list : { &harmonyNotes, &echoNotes })
        for (auto& a : *list)
            if (a.note >= 0 && a.noteId >= 0)
                a.note = quantiseNote (a.note, rootInUse, activeTable, shift);
}
