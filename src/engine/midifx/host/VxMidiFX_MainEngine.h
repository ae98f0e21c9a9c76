#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/midifx/host/MidiFxNoteEvent.h"

#include <atomic>
#include <utility>

class NoteOutputTracker;
class SynthGlobalData;
class MidiFxOctData;
class MidiFxHarmonizerData;
class MidiFxNoteChanceData;
class MidiFxNoteEchoData;
class MidiFxScaleData;
class MidiFxTranspData;
class MidiFxVeloData;
class MidiFxArpData;
struct MTSClient;

// The MIDI-effect chain host. It keeps the chain order from the "MIDIFX:"
// order text and applies the rack bypass. The unit engines are not built yet,
// so a running chain leaves the played notes as they are.
//
// Held notes and echo releases are (int, int) pairs: first the note id, second
// the key (or, for echo releases, sample position and note id).
class VxMidiFX_MainEngine : public juce::dsp::ProcessorBase,
                            private juce::Value::Listener
{
public:
    using IdKeyPair = std::pair<int, int>;

    VxMidiFX_MainEngine (SynthGlobalData* globalData,
                         MidiFxOctData* octData,
                         MidiFxHarmonizerData* harmonizerData,
                         MidiFxNoteChanceData* noteChanceData,
                         MidiFxNoteEchoData* noteEchoData,
                         MidiFxScaleData* scaleData,
                         MidiFxTranspData* transpData,
                         MidiFxVeloData* veloData,
                         MidiFxArpData* arpData,
                         juce::Value& midiFxOrder,
                         MTSClient* tuningClient);
    ~VxMidiFX_MainEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override;

    // Once per block: takes over a pending order, then either applies the
    // bypass or runs the units in chain order over the events.
    void processChain (juce::MidiBuffer& blockMidi,
                       NoteOutputTracker& tracker,
                       juce::Array<MidiFxNoteEvent>& noteEvents,
                       juce::Array<IdKeyPair>& heldNotes,
                       int midiChannel,
                       double samplesPerBeat,
                       int numSamples);

    // Runs the arpeggiator and the note echo for the block.
    void processTimedUnits (juce::MidiBuffer& blockMidi,
                            juce::Array<MidiFxNoteEvent>& noteEvents,
                            juce::Array<IdKeyPair>& echoReleases,
                            juce::Array<IdKeyPair>& heldNotes,
                            int midiChannel,
                            int numSamples);

    // Ends every note the host itself started and still sounds.
    void flushPendingNoteOffs (juce::MidiBuffer& blockMidi, int midiChannel, int numSamples);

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

    // Message thread: the order text changed.
    void valueChanged (juce::Value& value) override;

    std::atomic<bool> bypassed { false };
    std::atomic<bool> releaseOnBypass { false };

private:
    struct SoundingNote
    {
        int noteId = 0;
        int note = 0;
    };

    static void sendNoteOffs (juce::MidiBuffer& midi, juce::Array<SoundingNote>& notes, int midiChannel, int samplePosition);

    SynthGlobalData* globalData;
    MidiFxOctData* octData;
    MidiFxHarmonizerData* harmonizerData;
    MidiFxNoteChanceData* noteChanceData;
    MidiFxNoteEchoData* noteEchoData;
    MidiFxScaleData* scaleData;
    MidiFxTranspData* transpData;
    MidiFxVeloData* veloData;
    MidiFxArpData* arpData;
    MTSClient* tuningClient;

    juce::Value orderValue;
    juce::Array<int> currentOrder, pendingOrder;
    std::atomic<bool> orderPending { false };
    std::atomic<bool> arpBeforeEcho { false };
    std::atomic<bool> arpInChain { false };

    juce::Array<SoundingNote> soundingArpNotes, soundingHarmonyNotes, soundingEchoNotes;

    double sampleRate = 44100.0;
    float tempo = 120.0f;
    float clampedTempo = 120.0f;
    double samplesPerBeat = 44100.0 * 60.0 / 120.0;

    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_MainEngine)
};
