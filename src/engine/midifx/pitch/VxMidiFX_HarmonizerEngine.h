#pragma once

#include "engine/midifx/host/VxMidiFxProcBase.h"

#include <vector>

class MidiFxHarmonizerData;

// Adds up to six shifted copies of every note that reaches it. Each copy
// carries the id of its source, so the host ends it with that source. A new
// voice set is taken only while no key is held, and the unit then stays quiet
// for three blocks.
class VxMidiFX_HarmonizerEngine : public VxMidiFxProcBase
{
public:
    explicit VxMidiFX_HarmonizerEngine (MidiFxHarmonizerData* data);

    void processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                       AddedNoteList& echoNotes, double samplesPerBeat, int channel, int numSamples) override;

    // Rebuilds the voice list from the model; answers whether it holds a voice.
    bool rebuildVoices();

    struct Voice
    {
        float velocityFactor = 1.0f;
        int shift = 0;
    };

    const std::vector<Voice>& getVoices() const noexcept { return voices; }

private:
    static float copyVelocity (float velocity, float factor) noexcept
    {
        return juce::jlimit (0.001f, 1.0f, velocity * factor);
    }

    MidiFxHarmonizerData* data;
    std::vector<Voice> voices;
    int countdown = 0;
};
