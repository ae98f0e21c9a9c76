#pragma once

#include "engine/midifx/arp/VxMidiFX_ArpSeqEngine.h"
#include "engine/midifx/host/VxMidiFxProcBase.h"

#include <vector>

class MidiFxArpData;
class SynthGlobalData;
class VxMidiFX_MainEngine;

// The arpeggiator as the chain host runs it: two sequencer units that listen
// to the same input. Neither unit starts a note number the other one sounds.
class VxMidiFX_ArpEngineHandler : public VxMidiFxProcBase
{
public:
    VxMidiFX_ArpEngineHandler (SynthGlobalData* globals, MidiFxArpData* data, VxMidiFX_MainEngine* host);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    void processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                       AddedNoteList& echoNotes, double samplesPerBeat, int channel, int numSamples) override;

    void generateTimedNotes (juce::MidiBuffer& out, MidiFxNoteEventList& noteEvents,
                             ReleasedNoteList& releasedArpNotes, MidiFxEchoReleaseList& echoReleases,
                             MidiFxHeldKeyList& heldKeys, int channel, int numSamples) override;

    void setTempo (float bpm) noexcept;

    // A switched-on unit holds at least one note.
    bool switchedOnUnitsHoldNotes() const noexcept;

    VxMidiFX_ArpSeqEngine unit1, unit2;

private:
    MidiFxArpData* data;
    VxMidiFX_MainEngine* host;
    MidiFxNoteEventList eventCopy;
    AddedNoteList harmonyCopy;
};
