#pragma once

#include "engine/midifx/host/VxMidiFxProcBase.h"

#include <array>
#include <vector>

class MidiFxScaleData;

// Forces every note into a scale: a map of the twelve pitch classes (-1 drops
// the note, 12 is the next octave's first class), moved to a root. A new map
// or root is taken only in a block in which no note reaches the unit.
class VxMidiFX_ScalerEngine : public VxMidiFxProcBase
{
public:
    using Table = std::array<int32_t, 12>;

    explicit VxMidiFX_ScalerEngine (MidiFxScaleData* data);

    void processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                       AddedNoteList& echoNotes, double samplesPerBeat, int channel, int numSamples) override;

    // The note n in the scale t at root r; -1 when the map drops it. With
    // rootShift off the map is read from the root, with it on from the
    // multiples of 12 and the result moves up by the root.
    static int quantiseNote (int n, int r, const Table& t, bool rootShift) noexcept;

    const Table& getActiveTable() const noexcept { return activeTable; }
    int getRootInUse() const noexcept { return rootInUse; }

private:
    MidiFxScaleData* data;
    int rootInUse = 0;
    Table receiveBuffer { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    std::vector<int> soundingNotes;  // tracked notes that already sound, by index
    Table activeTable { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
};
