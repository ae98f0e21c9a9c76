#pragma once

#include "engine/midifx/host/VxMidiFxProcBase.h"
#include "dsp/phase/SwingWarpTable.h"
#include "dsp/phase/TempoPhasor.h"

#include <array>
#include <vector>

class MidiFxArpData;
class SynthGlobalData;
struct MidiFxArpUnitRecord;

// One arpeggiator unit: a 32-step pattern sequencer that plays the notes held
// at the input in one of 13 orders across up to four octaves, clocked by a
// tempo phasor (16 steps per cycle) with swing. It takes the played note-ons
// out of the block and writes its own notes into the host's arpeggiator list;
// every note it starts it also ends.
class VxMidiFX_ArpSeqEngine : public VxMidiFxProcBase
{
public:
    struct HeldNote
    {
        bool released = false;
        bool added = false;   // came from a harmony note, not from a played key
        int noteId = -1;
        int note = 0;         // the note to arpeggiate
        int inNote = 0;       // the key as received
    };

    struct ActiveArpNote
    {
        int note = 0;
        int remaining = 0;    // samples from the start of this block until its note-off
        int noteId = -1;
        bool slide = false;
    };

    VxMidiFX_ArpSeqEngine (SynthGlobalData* globals, MidiFxArpData* data, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    void processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                       AddedNoteList& echoNotes, double samplesPerBeat, int channel, int numSamples) override;

    void generateTimedNotes (juce::MidiBuffer& out, MidiFxNoteEventList& noteEvents,
                             ReleasedNoteList& releasedArpNotes, MidiFxEchoReleaseList& echoReleases,
                             MidiFxHeldKeyList& heldKeys, int channel, int numSamples) override;

    // out = this unit's sounding notes while it is switched on, else empty.
    void copyActiveNotes (std::vector<ActiveArpNote>& out) const;

    void setTempo (float bpm) noexcept;

    void updateStepRate() noexcept;
    void scheduleSteps (juce::MidiBuffer& out, NoteOutputTracker& tracker, int channel, int numSamples,
                        ArpNoteList& arpNotes);
    void releaseExpiredNotes (ArpNoteList& arpNotes, int numSamples);
    void rebuildSequence();

    bool isSwitchedOn() const noexcept;
    bool holdsNotes() const noexcept { return ! heldNotes.empty(); }

    // The "Random Once" order: a fresh MT19937 (seed 5489) shuffles in place.
    static void shuffleOnce (std::vector<int>& values);

    const std::vector<int>& getSequence() const noexcept { return sequence; }
    const std::vector<HeldNote>& getHeldNotes() const noexcept { return heldNotes; }
    const std::vector<ActiveArpNote>& getActiveNotes() const noexcept { return activeNotes; }
    int getStepCounter() const noexcept { return stepCounter; }

    // Reseeds the unit's generator (tests use it for repeatable draws).
    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    std::vector<ActiveArpNote> otherUnitNotes;

private:
    MidiFxArpUnitRecord& unit() const noexcept;
    void updateHeldNotes (NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents, MidiFxHeldKeyList& heldKeys,
                          AddedNoteList& harmonyNotes, AddedNoteList& echoNotes);
    void takeNewNotes (NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents, MidiFxHeldKeyList& heldKeys,
                       AddedNoteList& harmonyNotes, AddedNoteList& echoNotes, bool& changed);
    void latchNewChord (MidiFxHeldKeyList& heldKeys);
    void runStepClock (juce::MidiBuffer& out, NoteOutputTracker& tracker, int channel, int numSamples,
                       ArpNoteList& arpNotes);
    void startNote (int note, int length, bool slide, int samplePos, float velocity, NoteOutputTracker& tracker,
                    ArpNoteList& arpNotes);
    void sendModulation (juce::MidiBuffer& out, int channel, float value, int samplePos) const;
    int modSwitch() const noexcept;

    SynthGlobalData* globals;
    MidiFxArpData* data;
    int unitIndex = 0;

    float tempo = 120.0f;
    int stepCounter = -1;
    int phaseStep = -1;
    int stepPos = 0;
    bool prevSlide = false;
    float lastVelocity = 0.0f;
    int stepLength = 0;
    bool wasActive = false;

    std::vector<HeldNote> heldNotes;
    std::vector<int> sequence, randomBag, lowestNotes, chordNotes, scratch;
    std::vector<ActiveArpNote> activeNotes;
    std::vector<MidiFxNoteEvent> keptEvents;  // the block's note-offs while its note-ons leave

    std::array<float, 10> beatLengths { 32.0f, 16.0f, 8.0f, 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f };
    std::array<float, 10> phasorDivisors { 8.0f, 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f };
    std::array<std::pair<int, int>, 30> speedTable {};

    juce::Random random;
    vxdsp::TempoPhasor phasor;
    juce::AudioBuffer<float> phaseBlock;
    juce::dsp::LookupTableTransform<float> shuffleCurve;
    vxdsp::SwingWarpTable swingWarp;
    int inputLow = 0, inputHigh = 127;
};
