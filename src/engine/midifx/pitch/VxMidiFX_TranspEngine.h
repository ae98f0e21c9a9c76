#pragma once

#include "engine/midifx/host/VxMidiFxProcBase.h"

class MidiFxTranspData;

// Moves every note of the chain by semitones. A new interval is taken only in
// a block in which no note passes this place in the chain, so note-ons and
// their note-offs always agree.
class VxMidiFX_TranspEngine : public VxMidiFxProcBase
{
public:
    explicit VxMidiFX_TranspEngine (MidiFxTranspData* data);

    void processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                       AddedNoteList& echoNotes, double samplesPerBeat, int channel, int numSamples) override;

    // Adds shift to every note-on of the lists, each result held to 0..127.
    static void shiftNotes (int shift, MidiFxNoteEventList& noteEvents, ArpNoteList& arpNotes,
                            AddedNoteList& harmonyNotes, AddedNoteList& echoNotes) noexcept;

    int getShiftInUse() const noexcept { return shiftInUse; }

private:
    MidiFxTranspData* data;
    int shiftInUse = 0;
};
