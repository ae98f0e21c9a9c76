#pragma once

#include "dsp/tables/InterpolatedTable.h"
#include "engine/midifx/host/VxMidiFxProcBase.h"
#include "engine/midifx/models/MidiFxVeloData.h"

// Reshapes the velocity of the notes inside a velocity range: scatters it by
// a random amount, then sends it through the drawn curve. A velocity the curve
// makes 0 drops the note.
class VxMidiFX_VeloEngine : public VxMidiFxProcBase
{
public:
    explicit VxMidiFX_VeloEngine (MidiFxVeloData* data);

    void processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                       AddedNoteList& echoNotes, double samplesPerBeat, int channel, int numSamples) override;

    const vxdsp::InterpolatedTable& getCurve() const noexcept { return curve; }

    // Reseeds the generator (tests use it for repeatable draws).
    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    float shape (float v, float amount) noexcept;

    MidiFxVeloData* data;
    vxdsp::InterpolatedTable curve { MidiFxVeloData::curveSize, true };
    MidiFxVeloData::Curve receive {};
    juce::Random random;
};
