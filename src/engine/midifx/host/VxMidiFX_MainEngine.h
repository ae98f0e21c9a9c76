#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/midifx/arp/VxMidiFX_ArpEngineHandler.h"
#include "engine/midifx/echo/VxMidiFX_NoteEchoEngine.h"
#include "engine/midifx/host/MidiBlockWriter.h"
#include "engine/midifx/host/MidiFxNoteRecords.h"
#include "engine/midifx/host/SoundingEchoNotes.h"
#include "engine/midifx/host/SoundingHarmonyNotes.h"
#include "engine/midifx/host/VxMidiFxProcBase.h"
#include "engine/midifx/pitch/VxMidiFX_HarmonizerEngine.h"
#include "engine/midifx/pitch/VxMidiFX_OctEngine.h"
#include "engine/midifx/pitch/VxMidiFX_ScalerEngine.h"
#include "engine/midifx/pitch/VxMidiFX_TranspEngine.h"
#include "engine/midifx/velocity/VxMidiFX_TrigChanceEngine.h"
#include "engine/midifx/velocity/VxMidiFX_VeloEngine.h"

#include <array>
#include <atomic>

class NoteOutputTracker;
class SynthGlobalData;
class MidiFxArpData;
class MidiFxModels;
struct MTSClient;

// The MIDI-effect chain host. Once per block it runs the units in the order
// of the "MIDIFX:" order text over the block's note lists, starts the notes
// the units added (harmony, echo, arpeggiator) and ends each of them by its
// note id, so that no added note outlives its source.
class VxMidiFX_MainEngine : public VxMidiFxProcBase,
                            private juce::Value::Listener
{
public:
    using IdKeyPair = MidiFxIdKeyPair;

    enum UnitKind
    {
        kindOctave = 0,
        kindTranspose,
        kindHarmonizer,
        kindScaler,
        kindVelocity,
        kindChance,
        kindNoteEcho,
        kindArpeggiator,
        numUnitKinds
    };

    // Each unit engine gets its model from the aggregate.
    VxMidiFX_MainEngine (SynthGlobalData* globalData,
                         MidiFxModels& models,
                         juce::Value& midiFxOrder,
                         MTSClient* tuningClient);
    ~VxMidiFX_MainEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    // Once per block: takes over a pending order, then either applies the
    // bypass or runs the units in chain order over the events.
    void processChain (juce::MidiBuffer& blockMidi,
                       NoteOutputTracker& tracker,
                       MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys,
                       int midiChannel,
                       double samplesPerBeat,
                       int numSamples) override;

    // The block's whole note road at once: processChain, the tracker's
    // renderEvents and processTimedUnits in turn, with the notes all three add
    // collected and added to the buffer together (the same buffer as the three
    // calls give, one merge instead of three).
    void processBlockNotes (juce::MidiBuffer& blockMidi,
                            NoteOutputTracker& tracker,
                            MidiFxNoteEventList& noteEvents,
                            MidiFxEchoReleaseList& echoReleases,
                            MidiFxHeldKeyList& heldKeys,
                            int midiChannel,
                            double samplesPerBeat,
                            int numSamples);

    // After the played notes were rendered: runs the note echo and the
    // arpeggiator and ends added notes whose source ended.
    void processTimedUnits (juce::MidiBuffer& blockMidi,
                            MidiFxNoteEventList& noteEvents,
                            MidiFxEchoReleaseList& echoReleases,
                            MidiFxHeldKeyList& heldKeys,
                            int midiChannel,
                            int numSamples) override;

    // Ends every note the host itself started and still sounds.
    void flushPendingNoteOffs (juce::MidiBuffer& blockMidi, int midiChannel, int numSamples);

    // Ends the sounding harmony notes alone.
    void sendPendingNoteOffs (juce::MidiBuffer& blockMidi, int midiChannel, int numSamples);

    void setTempo (double bpm) noexcept;
    float getTempo() const noexcept { return tempo; }
    float getClampedTempo() const noexcept { return clampedTempo; }
    double getSamplesPerBeat() const noexcept { return samplesPerBeat; }

    // Sets the bypass as the "byp_midifx" parameter does.
    void setBypass (bool shouldBypass) noexcept;

    // Idle-release queries of the processor.
    bool isArpInChain() const noexcept { return arpInChain.load(); }
    bool isArpHoldingNotes() const noexcept;
    bool isNoteEchoWaiting() const noexcept;

    // Parses an order text into unit kinds: the first seven characters are
    // skipped, tokens split at blanks, tabs, CR and LF, each token's leading
    // integer / 10 - 1 limited to 0..8 (8 names no unit).
    static juce::Array<int> parseOrderText (const juce::String& text);

    // The order the audio thread runs; audio thread (or when no block runs).
    const juce::Array<int>& getCurrentOrder() const noexcept { return currentOrder; }

    // The arpeggiator counts as active when either unit is switched on.
    bool isArpActive() const noexcept;

    // Message thread: the order text changed.
    void valueChanged (juce::Value& value) override;

    const std::vector<SoundingNote>& getSoundingHarmonyNotes() const noexcept { return soundingHarmonyNotes.getNotes(); }
    const std::vector<SoundingNote>& getSoundingArpNotes() const noexcept { return soundingArpNotes; }
    int getNumSoundingEchoNotes() const noexcept { return soundingEchoNotes.size(); }

    VxMidiFX_OctEngine octEngine;
    VxMidiFX_TranspEngine transpEngine;
    VxMidiFX_HarmonizerEngine harmonizerEngine;
    VxMidiFX_ScalerEngine scalerEngine;
    VxMidiFX_VeloEngine veloEngine;
    VxMidiFX_TrigChanceEngine chanceEngine;
    VxMidiFX_NoteEchoEngine noteEchoEngine;
    VxMidiFX_ArpEngineHandler arpEngine;

    std::atomic<bool> bypassed { false };
    std::atomic<bool> releaseOnBypass { false };

private:
    void resetUnits();
    void clearBlockLists() noexcept;
    void endAll (juce::MidiBuffer& midi, std::vector<SoundingNote>& notes, int midiChannel, int samplePosition);
    void endAll (juce::MidiBuffer& midi, SoundingHarmonyNotes& notes, int midiChannel, int samplePosition);
    // The same into the writer, which is collecting already.
    void endCollected (std::vector<SoundingNote>& notes, int midiChannel, int samplePosition);
    // The first part of processChain: takes over a pending order, then applies
    // the bypass (answering false) or runs the units (true).
    bool runUnits (juce::MidiBuffer& blockMidi, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                   MidiFxHeldKeyList& heldKeys, int midiChannel, double samplesPerBeat, int numSamples);
    // The rest of it and of processTimedUnits, into the collecting writer.
    void addChainNotes (MidiFxNoteEventList& noteEvents, int midiChannel, int numSamples);
    void runTimedUnits (MidiFxNoteEventList& noteEvents, MidiFxEchoReleaseList& echoReleases,
                        MidiFxHeldKeyList& heldKeys, int midiChannel, int numSamples, juce::MidiBuffer& blockMidi);

    MidiFxArpData* arpData;
    std::array<VxMidiFxProcBase*, numUnitKinds> units {};

    juce::Value orderValue;
    juce::Array<int> currentOrder, pendingOrder;
    std::atomic<bool> orderPending { false };
    std::atomic<bool> arpBeforeEcho { false };
    std::atomic<bool> arpInChain { false };
    std::atomic<bool> arpResetPending { false };

    ArpNoteList arpNotes;
    AddedNoteList harmonyNotes, echoNotes;
    ReleasedNoteList releasedArpNotes;
    std::vector<SoundingNote> soundingArpNotes;
    SoundingHarmonyNotes soundingHarmonyNotes;
    SoundingEchoNotes soundingEchoNotes;
    // The host's own notes of a pass, added to the block's MIDI at its end;
    // room for a dense block's played notes and their copies.
    MidiBlockWriter writer { 4 * MidiBlockWriter::eventsWithoutGrowing };

    double sampleRate = 44100.0;
    float tempo = 120.0f;
    float clampedTempo = 120.0f;
    double samplesPerBeat = 44100.0 * 60.0 / 120.0;

    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_MainEngine)
};
