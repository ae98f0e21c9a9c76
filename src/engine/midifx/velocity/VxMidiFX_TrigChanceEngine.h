#pragma once

#include "engine/midifx/host/VxMidiFxProcBase.h"

#include <array>

class MidiFxNoteChanceData;

// Lets each target note through only with the set chance; a dropped note keeps
// its place in the lists with velocity 0. Targets are the notes inside the key
// range whose pitch class the twelve-key mask enables.
class VxMidiFX_TrigChanceEngine : public VxMidiFxProcBase
{
public:
    explicit VxMidiFX_TrigChanceEngine (MidiFxNoteChanceData* data);

    void processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                       AddedNoteList& echoNotes, double samplesPerBeat, int channel, int numSamples) override;

    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    MidiFxNoteChanceData* data;
    std::array<bool, 12> mask { true, true, true, true, true, true, true, true, true, true, true, true };
    juce::Random random;
};
