#pragma once

#include "engine/midifx/host/VxMidiFxProcBase.h"

#include <vector>

class MidiFxNoteEchoData;

// Repeats every note that reaches it up to eight times at a fixed delay; each
// repeat lasts as long as its note was held. Repeats go to the host's echo
// list, their ends to the echo releases; the host starts and ends them.
class VxMidiFX_NoteEchoEngine : public VxMidiFxProcBase
{
public:
    struct EchoSource
    {
        int noteId = -1;
        int duration = -1;   // samples the note was held; -1 until its note-off
        float velocity = 0.0f;
        int pitch = 0;
        int repeat = 0;      // repeats done
        int elapsed = 0;     // samples since the note started, less the delays used
    };

    struct PendingEchoRelease
    {
        int sourceId = -1;
        int duration = -1;
        int echoId = -1;
        int age = 0;
    };

    struct EchoSourceAge
    {
        int age = 0;
        int noteId = -1;
    };

    explicit VxMidiFX_NoteEchoEngine (MidiFxNoteEchoData* data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    void processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                       AddedNoteList& echoNotes, double samplesPerBeat, int channel, int numSamples) override;

    void generateTimedNotes (juce::MidiBuffer& out, MidiFxNoteEventList& noteEvents,
                             ReleasedNoteList& releasedArpNotes, MidiFxEchoReleaseList& echoReleases,
                             MidiFxHeldKeyList& heldKeys, int channel, int numSamples) override;

    // The delay between repeats in samples (at least 1024).
    int delaySamples (double samplesPerBeat) const noexcept;

    // Repeats still to come or still sounding.
    bool hasPendingWork() const noexcept { return ! sources.empty() || ! pendingReleases.empty(); }

    const std::vector<EchoSource>& getSources() const noexcept { return sources; }

private:
    void addSource (int noteId, float velocity, int pitch, int samplePos, bool withAge);

    MidiFxNoteEchoData* data;
    std::vector<EchoSource> sources;
    std::vector<PendingEchoRelease> pendingReleases;
    std::vector<EchoSourceAge> sourceAges;
    int echoCounter = 0;
};
