#include "engine/midifx/host/VxMidiFX_MainEngine.h"

#include "engine/common/LeadingInteger.h"

#include "engine/midifx/host/NoteOutputTracker.h"

#include <cmath>

namespace
{
constexpr int numUnitKinds = 8;
constexpr int kindNoteEcho = 6;
constexpr int kindArpeggiator = 7;
} // namespace

VxMidiFX_MainEngine::VxMidiFX_MainEngine (SynthGlobalData* globalDataIn,
                                          MidiFxOctData* octDataIn,
                                          MidiFxHarmonizerData* harmonizerDataIn,
                                          MidiFxNoteChanceData* noteChanceDataIn,
                                          MidiFxNoteEchoData* noteEchoDataIn,
                                          MidiFxScaleData* scaleDataIn,
                                          MidiFxTranspData* transpDataIn,
                                          MidiFxVeloData* veloDataIn,
                                          MidiFxArpData* arpDataIn,
                                          juce::Value& midiFxOrder,
                                          MTSClient* tuningClientIn)
    : globalData (globalDataIn),
      octData (octDataIn),
      harmonizerData (harmonizerDataIn),
      noteChanceData (noteChanceDataIn),
      noteEchoData (noteEchoDataIn),
      scaleData (scaleDataIn),
      transpData (transpDataIn),
      veloData (veloDataIn),
      arpData (arpDataIn),
      tuningClient (tuningClientIn)
{
    currentOrder.ensureStorageAllocated (32);
    pendingOrder.ensureStorageAllocated (32);

    for (auto* list : { &soundingArpNotes, &soundingHarmonyNotes, &soundingEchoNotes })
        list->ensureStorageAllocated (128);

    orderValue.referTo (midiFxOrder);
    orderValue.addListener (this);
}

VxMidiFX_MainEngine::~VxMidiFX_MainEngine()
{
    orderValue.removeListener (this);
}

void VxMidiFX_MainEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate > 0.0)
        sampleRate = spec.sampleRate;

    samplesPerBeat = sampleRate * 60.0 / (double) clampedTempo;
}

void VxMidiFX_MainEngine::reset()
{
    soundingArpNotes.clearQuick();
    soundingHarmonyNotes.clearQuick();
    soundingEchoNotes.clearQuick();
}

juce::Array<int> VxMidiFX_MainEngine::parseOrderText (const juce::String& text)
{
    juce::Array<int> kinds;

    if (text.length() <= 7)
        return kinds;

    juce::StringArray tokens;
    tokens.addTokens (text.substring (7), " \t\r\n", "");

    for (const auto& token : tokens)
        kinds.add (juce::jlimit (0, numUnitKinds, leadingInteger (token) / 10 - 1));

    return kinds;
}

void VxMidiFX_MainEngine::valueChanged (juce::Value& value)
{
    auto kinds = parseOrderText (value.toString());

    const auto firstArp = kinds.indexOf (kindArpeggiator);
    const auto firstEcho = kinds.indexOf (kindNoteEcho);

    {
        const juce::ScopedLock sl (lock);
        pendingOrder.swapWith (kinds);
        orderPending = true;
    }

    arpBeforeEcho = firstArp >= 0 && (firstEcho < 0 || firstArp < firstEcho);
    arpInChain = firstArp >= 0;
}

void VxMidiFX_MainEngine::processChain (juce::MidiBuffer& blockMidi,
                                        NoteOutputTracker& tracker,
                                        juce::Array<MidiFxNoteEvent>& noteEvents,
                                        juce::Array<IdKeyPair>& heldNotes,
                                        int midiChannel,
                                        double samplesPerBeatIn,
                                        int numSamples)
{
    juce::ignoreUnused (tracker, noteEvents, heldNotes, samplesPerBeatIn);

    if (orderPending.load())
    {
        // Never wait for the message thread: a busy parser hands over next block.
        const juce::ScopedTryLock sl (lock);

        if (sl.isLocked())
        {
            currentOrder.swapWith (pendingOrder);
            orderPending = false;
        }
    }

    if (bypassed.load())
    {
        if (! releaseOnBypass.exchange (false))
            return;

        reset();

        const auto lastSample = juce::jmax (numSamples - 1, 0);

        for (int note = 0; note < 128; ++note)
            NoteOutputTracker::addNoteOff (blockMidi, midiChannel, note, lastSample);

        return;
    }

    releaseOnBypass = true;

    // The unit engines do not exist yet: every kind in the order leaves the
    // events unchanged, so the played notes pass through as they came.
}

void VxMidiFX_MainEngine::processTimedUnits (juce::MidiBuffer& blockMidi,
                                             juce::Array<MidiFxNoteEvent>& noteEvents,
                                             juce::Array<IdKeyPair>& echoReleases,
                                             juce::Array<IdKeyPair>& heldNotes,
                                             int midiChannel,
                                             int numSamples)
{
    juce::ignoreUnused (blockMidi, noteEvents, echoReleases, heldNotes, midiChannel, numSamples);

    // Without the arpeggiator and note echo there is nothing timed to run.
}

void VxMidiFX_MainEngine::sendNoteOffs (juce::MidiBuffer& midi, juce::Array<SoundingNote>& notes,
                                        int midiChannel, int samplePosition)
{
    for (const auto& sounding : notes)
        NoteOutputTracker::addNoteOff (midi, midiChannel, sounding.note, samplePosition);

    notes.clearQuick();
}

void VxMidiFX_MainEngine::flushPendingNoteOffs (juce::MidiBuffer& blockMidi, int midiChannel, int numSamples)
{
    const auto lastSample = juce::jmax (numSamples - 1, 0);
    sendNoteOffs (blockMidi, soundingArpNotes, midiChannel, lastSample);
    sendNoteOffs (blockMidi, soundingHarmonyNotes, midiChannel, lastSample);
    sendNoteOffs (blockMidi, soundingEchoNotes, midiChannel, lastSample);
}

void VxMidiFX_MainEngine::setTempo (double bpm) noexcept
{
    // A tempo that is not a finite number counts as the floor.
    const auto safeBpm = std::isfinite (bpm) ? bpm : 10.0;
    tempo = (float) safeBpm;
    clampedTempo = (float) juce::jmax (safeBpm, 10.0);
    samplesPerBeat = sampleRate * 60.0 / (double) clampedTempo;
}

void VxMidiFX_MainEngine::setBypass (bool shouldBypass) noexcept
{
    bypassed = shouldBypass;

    if (shouldBypass)
        releaseOnBypass = true;
}

bool VxMidiFX_MainEngine::isArpHoldingNotes() const noexcept
{
    // Holding needs a switched-on arpeggiator unit with hold on; no unit runs yet.
    return false;
}

bool VxMidiFX_MainEngine::isNoteEchoWaiting() const noexcept
{
    // Only the note echo keeps delayed notes; it does not run yet.
    return false;
}
