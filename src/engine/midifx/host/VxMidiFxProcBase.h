#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/midifx/host/MidiFxNoteRecords.h"
#include "dsp/tables/SharedSCurveTables.h"

class NoteOutputTracker;

// Base of the MIDI-effect host and of every MIDI-effect unit engine. Units
// work on the block's note lists in chain order (processNotes); the note echo
// and the arpeggiator also run after the played notes were rendered
// (generateTimedNotes).
class VxMidiFxProcBase : public juce::dsp::ProcessorBase
{
public:
    VxMidiFxProcBase() = default;
    ~VxMidiFxProcBase() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    virtual void processChain (juce::MidiBuffer&, NoteOutputTracker&, MidiFxNoteEventList&, MidiFxHeldKeyList&,
                               int /*channel*/, double /*samplesPerBeat*/, int /*numSamples*/) {}

    // May change, drop (velocity 0 or note -1) or add notes of the block.
    virtual void processNotes (juce::MidiBuffer& /*out*/, NoteOutputTracker&, MidiFxNoteEventList& /*noteEvents*/,
                               MidiFxHeldKeyList& /*heldKeys*/, ArpNoteList& /*arpNotes*/,
                               AddedNoteList& /*harmonyNotes*/, AddedNoteList& /*echoNotes*/,
                               double /*samplesPerBeat*/, int /*channel*/, int /*numSamples*/) {}

    virtual void generateTimedNotes (juce::MidiBuffer& /*out*/, MidiFxNoteEventList& /*noteEvents*/,
                                     ReleasedNoteList& /*releasedArpNotes*/, MidiFxEchoReleaseList& /*echoReleases*/,
                                     MidiFxHeldKeyList& /*heldKeys*/, int /*channel*/, int /*numSamples*/) {}

    virtual void processTimedUnits (juce::MidiBuffer&, MidiFxNoteEventList&, MidiFxEchoReleaseList&,
                                    MidiFxHeldKeyList&, int /*channel*/, int /*numSamples*/) {}

protected:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
};
