/*
 * Runs the MIDI effect units over a block in the user's order and turns the notes they hand back
 * into MIDI, remembering each generated note until its note-off is written. A block first passes
 * through the units, then their lists become note messages, then the tracker renders the played
 * notes, and last the timed units run and request endings. The order text is parsed outside the
 * audio path and handed over through a lock that the block only tries to take. Writing goes
 * through one collecting writer, so a scope must be open around the helpers that use it.
 */
#include "engine/midifx/host/VxMidiFX_MainEngine.h"

#include "dsp/kernels/LeadingInteger.h"
#include "engine/midifx/host/NoteOutputTracker.h"
#include "engine/midifx/models/MidiFxModels.h"

#include <cmath>

namespace
{
constexpr int blockListRoom = 512;
constexpr int soundingRoom = 256;

// An empty block yields 0 rather than -1, which keeps the limits in clampToBlock in order.
int lastSampleOf (int numSamples) noexcept { return juce::jmax (numSamples - 1, 0); }

int clampToBlock (int pos, int numSamples) noexcept { return juce::jlimit (0, lastSampleOf (numSamples), pos); }
} // namespace

VxMidiFX_MainEngine::VxMidiFX_MainEngine (SynthGlobalData* globalDataIn,
                                          MidiFxModels& models,
                                          juce::Value& midiFxOrder,
                                          MTSClient*)
    : octEngine (&models.oct),
      transpEngine (&models.transp),
      harmonizerEngine (&models.harmonizer),
      scalerEngine (&models.scale),
      veloEngine (&models.velo),
      chanceEngine (&models.noteChance),
      noteEchoEngine (&models.noteEcho),
      arpEngine (globalDataIn, &models.arp, this),
      arpData (&models.arp)
{
    // The position here is the unit kind that parseOrderText produces, so the sequence must match
    // the kind constants.
    units = { &octEngine, &transpEngine, &harmonizerEngine, &scalerEngine,
              &veloEngine, &chanceEngine, &noteEchoEngine, &arpEngine };

    currentOrder.ensureStorageAllocated (64);
    pendingOrder.ensureStorageAllocated (64);

    // Reserved up front so that filling the lists during a block does not normally allocate.
    arpNotes.reserve (blockListRoom);
    harmonyNotes.reserve (blockListRoom);
    echoNotes.reserve (blockListRoom);
    releasedArpNotes.reserve (blockListRoom);

    soundingArpNotes.reserve (soundingRoom);

    orderValue.referTo (midiFxOrder);
    orderValue.addListener (this);
}

VxMidiFX_MainEngine::~VxMidiFX_MainEngine()
{
    orderValue.removeListener (this);
}

void VxMidiFX_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    // An unusable rate leaves the previous one in force, since the beat length is computed from
    // it.
    if (newSpec.sampleRate > 0.0 && std::isfinite (newSpec.sampleRate))
        sampleRate = newSpec.sampleRate;

    for (auto* unit : units)
        unit->prepare (newSpec);

    // Repeats the current tempo because the samples per beat depend on the rate just stored.
    setTempo (tempo);
}

void VxMidiFX_MainEngine::resetUnits()
{
    harmonizerEngine.reset();
    noteEchoEngine.reset();
    arpEngine.reset();
}

// Drops the records of sounding notes without writing note-offs, so a caller that needs silence
// must send them itself, as the bypass branch of runUnits does.
void VxMidiFX_MainEngine::reset()
{
    resetUnits();
    soundingArpNotes.clear();
    soundingHarmonyNotes.clear();
    soundingEchoNotes.clear();
}

void VxMidiFX_MainEngine::clearBlockLists() noexcept
{
    arpNotes.clear();
    harmonyNotes.clear();
    echoNotes.clear();
    releasedArpNotes.clear();
}

juce::Array<int> VxMidiFX_MainEngine::parseOrderText (const juce::String& text)
{
    juce::Array<int> kinds;

    // The first seven characters are a prefix that is skipped; text with nothing after it gives an
    // empty order.
    if (text.length() <= 7)
        return kinds;

    juce::StringArray tokens;
    tokens.addTokens (text.substring (7), " \t\r\n", "");

    // A token with leading integer 30 gives 30 / 10 - 1 = 2, the harmonizer's place in units.
    // Anything below 20 becomes 0, and a number that is too large becomes numUnitKinds, which
    // runUnits passes over.
    for (const auto& token : tokens)
        kinds.add (juce::jlimit (0, (int) numUnitKinds, vxdsp::leadingInteger (token) / 10 - 1));

    return kinds;
}

void VxMidiFX_MainEngine::valueChanged (juce::Value& value)
{
    const auto text = value.toString();
    auto kinds = parseOrderText (text);

    const auto firstArp = kinds.indexOf (kindArpeggiator);
    const auto firstEcho = kinds.indexOf (kindNoteEcho);

    // Empty text leaves the previous arpeggiator and echo sequence untouched; otherwise the
    // arpeggiator goes first only if it is present and no echo precedes it.
    if (text.isNotEmpty())
        arpBeforeEcho = firstArp >= 0 && (firstEcho < 0 || firstArp < firstEcho);

    {
        const juce::ScopedLock sl (lock);
        // A swap keeps the locked section short, and the list it replaces is freed after the lock
        // is released, when kinds goes out of scope.
        pendingOrder.swapWith (kinds);
        orderPending = true;
    }

    arpInChain = firstArp >= 0;

    // The arpeggiator may be running on the audio thread right now: its reset
    // happens at the start of the next block.
    if (firstArp < 0)
        arpResetPending = true;
}

bool VxMidiFX_MainEngine::isArpActive() const noexcept
{
    return arpData != nullptr && (arpData->units[0].unitOn.load() || arpData->units[1].unitOn.load());
}

void VxMidiFX_MainEngine::endAll (juce::MidiBuffer& midi, std::vector<SoundingNote>& notes, int midiChannel, int samplePosition)
{
    const MidiBlockWriter::Scope scope (writer, midi);
    endCollected (notes, midiChannel, samplePosition);
}

void VxMidiFX_MainEngine::endAll (juce::MidiBuffer& midi, SoundingHarmonyNotes& notes, int midiChannel, int samplePosition)
{
    const MidiBlockWriter::Scope scope (writer, midi);
    for (const auto& sounding : notes.getNotes())
        NoteOutputTracker::addNoteOff (writer, midiChannel, sounding.note, samplePosition);

    notes.clear();
}

// Expects the caller to have a collecting scope open, unlike the endAll overloads, which open
// their own.
void VxMidiFX_MainEngine::endCollected (std::vector<SoundingNote>& notes, int midiChannel, int samplePosition)
{
    for (const auto& sounding : notes)
        NoteOutputTracker::addNoteOff (writer, midiChannel, sounding.note, samplePosition);

    notes.clear();
}

// Writes only what the units generated; the played notes are not rendered here and the timed units
// are left to processTimedUnits.
void VxMidiFX_MainEngine::processChain (juce::MidiBuffer& blockMidi,
                                        NoteOutputTracker& tracker,
                                        MidiFxNoteEventList& noteEvents,
                                        MidiFxHeldKeyList& heldKeys,
                                        int midiChannel,
                                        double samplesPerBeatIn,
                                        int numSamples)
{
    if (! runUnits (blockMidi, tracker, noteEvents, heldKeys, midiChannel, samplesPerBeatIn, numSamples))
        return;

    const MidiBlockWriter::Scope scope (writer, blockMidi);
    addChainNotes (noteEvents, midiChannel, numSamples);
}

void VxMidiFX_MainEngine::processBlockNotes (juce::MidiBuffer& blockMidi,
                                             NoteOutputTracker& tracker,
                                             MidiFxNoteEventList& noteEvents,
                                             MidiFxEchoReleaseList& echoReleases,
                                             MidiFxHeldKeyList& heldKeys,
                                             int midiChannel,
                                             double samplesPerBeatIn,
                                             int numSamples)
{
    const bool chained = runUnits (blockMidi, tracker, noteEvents, heldKeys, midiChannel, samplesPerBeatIn, numSamples);

    // The units may have written to the buffer themselves: collecting starts
    // after them, and nothing reads or writes the buffer until it ends.
    const MidiBlockWriter::Scope scope (writer, blockMidi);

    if (chained)
        addChainNotes (noteEvents, midiChannel, numSamples);

    // Must follow addChainNotes, which may delay a note-on to make room for a harmony note's end,
    // and precede the timed units, where a running arpeggiator consumes the events. It also runs
    // under bypass, so played notes still sound.
    tracker.renderEvents (writer, noteEvents, numSamples);

    if (! bypassed.load())
        runTimedUnits (noteEvents, echoReleases, heldKeys, midiChannel, numSamples, blockMidi);
}

bool VxMidiFX_MainEngine::runUnits (juce::MidiBuffer& blockMidi,
                                    NoteOutputTracker& tracker,
                                    MidiFxNoteEventList& noteEvents,
                                    MidiFxHeldKeyList& heldKeys,
                                    int midiChannel,
                                    double samplesPerBeatIn,
                                    int numSamples)
{
    if (orderPending.load())
    {
        // Never wait for the message thread: a busy parser hands over next block.
        const juce::ScopedTryLock sl (lock);

        if (sl.isLocked())
        {
            // The old order goes back into pendingOrder, so the audio thread neither copies nor
            // frees a list here. If the lock was busy, the flag stays set and the current order
            // serves one more block.
            currentOrder.swapWith (pendingOrder);
            orderPending = false;
        }
    }

    // The exchange consumes the request, so one removal from the chain causes one reset.
    if (arpResetPending.exchange (false))
        arpEngine.reset();

    // Notes started in earlier blocks may end anywhere in this one.
    for (auto& s : soundingArpNotes)
        s.onPos = 0;
    soundingHarmonyNotes.beginBlock();
    soundingEchoNotes.beginBlock();

    const auto last = lastSampleOf (numSamples);

    if (bypassed.load())
    {
        // The flag lets the release below happen once per bypass; later bypassed blocks leave at
        // once.
        if (! releaseOnBypass.exchange (false))
            return false;

        clearBlockLists();
        reset();

        const MidiBlockWriter::Scope scope (writer, blockMidi);
        // The reset has just emptied the records of sounding notes, so every pitch gets a note-off
        // instead of only the recorded ones.
        for (int note = 0; note < 128; ++note)
            NoteOutputTracker::addNoteOff (writer, midiChannel, note, last);

        return false;
    }

    // Each active block arms the release again for the next time bypass is switched on.
    releaseOnBypass = true;
    clearBlockLists();

    // The units share the same lists, so a unit later in the order works on what earlier ones left
    // there.
    for (const auto kind : currentOrder)
        if (kind >= 0 && kind < numUnitKinds)
            units[(size_t) kind]->processNotes (blockMidi, tracker, noteEvents, heldKeys, arpNotes, harmonyNotes,
                                                echoNotes, samplesPerBeatIn, midiChannel, numSamples);

    return true;
}

// Ends come before starts in each group: harmony notes yield to played notes first, then
// arpeggiator, harmony and echo lists are written. Notes with no end yet go into the sounding
// records, which later blocks use to finish them.
void VxMidiFX_MainEngine::addChainNotes (MidiFxNoteEventList& noteEvents, int midiChannel, int numSamples)
{
    jassert (writer.isCollecting());
    const auto last = lastSampleOf (numSamples);

    // A played note on the pitch of a sounding harmony note replaces it.
    for (auto& event : noteEvents)
    {
        if (! event.isNoteOn)
            continue;

        // The harmony note ends at its own start, which is 0 if it began in an earlier block, and
        // the played note moves ten samples later, for example from 100 to 110, so the end comes
        // first.
        soundingHarmonyNotes.endPitch (event.outputNote, [&] (const SoundingNote& sounding)
        {
            NoteOutputTracker::addNoteOff (writer, midiChannel, sounding.note, sounding.onPos);
            event.samplePosition += 10;
        });
    }

    // Arpeggiator notes.
    if (isArpActive())
    {
        // Notes held from earlier blocks are ended before the new ones below are recorded, so an
        // id reused within this block cannot end its new note here.
        for (const auto& off : arpNotes)
        {
            if (off.isNoteOn)
                continue;

            for (auto it = soundingArpNotes.begin(); it != soundingArpNotes.end();)
            {
                if (it->noteId == off.noteId)
                {
                    // The end is brought into the block and never placed before the note's own
                    // start.
                    const auto pos = juce::jmax (clampToBlock (off.samplePos, numSamples), it->onPos);
                    NoteOutputTracker::addNoteOff (writer, midiChannel, it->note, pos);
                    releasedArpNotes.push_back ({ it->noteId, pos, it->note });
                    it = soundingArpNotes.erase (it);
                }
                else
                {
                    ++it;
                }
            }
        }

        for (const auto& on : arpNotes)
        {
            // Written as a negated comparison so that a velocity that is not a number is rejected
            // too.
            if (! on.isNoteOn || ! (on.velocity > 0.0f) || on.note < 0)
                continue;

            const auto onPos = clampToBlock (on.samplePos, numSamples);
            NoteOutputTracker::addNoteOn (writer, midiChannel, on.note, on.velocity, onPos);

            bool ended = false;
            // Earliest end for a note that stops in the same block, one sample after its start. In
            // a block of 512, a note on at 100 with its off also at 100 ends at 101. One that
            // starts at 511 has no later sample, so it ends at 511 as well, and an off at 600 is
            // pulled back to 511.
            const auto lo = juce::jlimit (0, juce::jmax (numSamples - 2, 1), on.samplePos + 1);

            for (const auto& off : arpNotes)
            {
                if (off.isNoteOn || off.noteId != on.noteId)
                    continue;

                const auto pos = juce::jmax (onPos, juce::jmin (juce::jmax (off.samplePos, lo), last));
                NoteOutputTracker::addNoteOff (writer, midiChannel, on.note, pos);
                ended = true;
            }

            // With no matching off in this list, the note is kept so that an off in a later block
            // can find it by id.
            if (! ended)
                soundingArpNotes.push_back ({ on.noteId, on.note, onPos });
        }
    }
    else if (! soundingArpNotes.empty())
    {
        // With both arpeggiator units off, no further ends are taken from the list for these
        // notes, so they stop at the last sample and are reported as released to the echo.
        for (const auto& s : soundingArpNotes)
        {
            NoteOutputTracker::addNoteOff (writer, midiChannel, s.note, last);
            releasedArpNotes.push_back ({ s.noteId, last, s.note });
        }

        soundingArpNotes.clear();
    }

    // Every arpeggiator note that ended counts as released, also one that
    // started in this block or was never sounded: the note echo waits for it.
    for (const auto& off : arpNotes)
        if (! off.isNoteOn)
            releasedArpNotes.push_back ({ off.noteId, clampToBlock (off.samplePos, numSamples), off.note });

    // Harmony notes: a copy on the pitch of a sounding one replaces it.
    for (auto& added : harmonyNotes)
    {
        soundingHarmonyNotes.endPitch (added.note, [&] (const SoundingNote& sounding)
        {
            // For a copy at 200, the sounding note ends at 190 and the copy starts at 210. The end
            // still cannot come before the old note's start.
            const auto pos = juce::jmax (clampToBlock (added.samplePos - 10, numSamples), sounding.onPos);
            NoteOutputTracker::addNoteOff (writer, midiChannel, sounding.note, pos);
            added.samplePos += 10;
        });

        if (added.note >= 0 && added.samplePos >= 0 && added.velocity > 0.0f)
        {
            const auto pos = juce::jmin (added.samplePos, last);
            // The ten-sample shift can pass the end of the block: in a block of 512, 505 becomes
            // 515 and is written at 511.
            NoteOutputTracker::addNoteOn (writer, midiChannel, added.note, added.velocity, pos);
            // The endPitch call above has freed the pitch, which start requires.
            soundingHarmonyNotes.start ({ added.noteId, added.note, pos });
        }
    }

    // Echo repeats: a repeat on the pitch of a sounding one takes it over.
    for (const auto& added : echoNotes)
    {
        // Takes over before the new repeat is recorded, so one later request with this id ends old
        // and new repeats together. Each repeat still gets a note-off of its own, matching the
        // note-ons already sent.
        soundingEchoNotes.takeOver (added.note, added.noteId);

        if (added.note >= 0 && added.samplePos >= 0 && added.velocity > 0.0f)
        {
            const auto pos = juce::jmin (added.samplePos, last);
            NoteOutputTracker::addNoteOn (writer, midiChannel, added.note, added.velocity, pos);
            soundingEchoNotes.start (added.noteId, added.note, pos);
        }
    }
}

// Second half of the work for a caller that used processChain; processBlockNotes runs the same
// step within its own scope.
void VxMidiFX_MainEngine::processTimedUnits (juce::MidiBuffer& blockMidi,
                                             MidiFxNoteEventList& noteEvents,
                                             MidiFxEchoReleaseList& echoReleases,
                                             MidiFxHeldKeyList& heldKeys,
                                             int midiChannel,
                                             int numSamples)
{
    if (bypassed.load())
        return;

    const MidiBlockWriter::Scope scope (writer, blockMidi);
    runTimedUnits (noteEvents, echoReleases, heldKeys, midiChannel, numSamples, blockMidi);
}

void VxMidiFX_MainEngine::runTimedUnits (MidiFxNoteEventList& noteEvents,
                                         MidiFxEchoReleaseList& echoReleases,
                                         MidiFxHeldKeyList& heldKeys,
                                         int midiChannel,
                                         int numSamples,
                                         juce::MidiBuffer& blockMidi)
{
    // The timed units hand their notes back in the lists and never touch the
    // buffer: everything here goes through the collecting writer.
    jassert (writer.isCollecting());
    // A unit that is switched on does not count while the arpeggiator is absent from the order.
    const bool runArp = isArpActive() && arpInChain.load();

    // Harmony notes end with their played note. This runs before the timed
    // units, because a running arpeggiator consumes the note events.
    for (const auto& event : noteEvents)
    {
        if (event.isNoteOn)
            continue;

        soundingHarmonyNotes.endId (event.id, [&] (const SoundingNote& sounding)
        {
            const auto pos = juce::jmax (clampToBlock (event.samplePosition, numSamples), sounding.onPos);
            NoteOutputTracker::addNoteOff (writer, midiChannel, sounding.note, pos);
        });
    }

    // Echo repeats end as the note echo asks, also when a running arpeggiator
    // empties the request list afterwards.
    auto endEchoRepeats = [&]
    {
        for (const auto& release : echoReleases)
        {
            // A request at sample 100 ends its repeats at 99, but a repeat that started at 120 in
            // this block ends at 120, because the later of the two positions is used.
            const auto at = clampToBlock (release.first - 1, numSamples);
            soundingEchoNotes.end (release.second, [&] (int note, int onPos)
                                   { NoteOutputTracker::addNoteOff (writer, midiChannel, note, juce::jmax (at, onPos)); });
        }
    };

    auto runEcho = [&]
    {
        noteEchoEngine.generateTimedNotes (blockMidi, noteEvents, releasedArpNotes, echoReleases, heldKeys,
                                           midiChannel, numSamples);
        // Done directly after the echo and before a following arpeggiator can empty the requests.
        endEchoRepeats();
    };

    auto runArpUnits = [&]
    {
        if (runArp)
            arpEngine.generateTimedNotes (blockMidi, noteEvents, releasedArpNotes, echoReleases, heldKeys,
                                          midiChannel, numSamples);
    };

    // The sequence decides what the echo sees: after a running arpeggiator it works on what that
    // left of the events, before it on the full list.
    if (arpBeforeEcho.load())
    {
        runArpUnits();
        runEcho();
    }
    else
    {
        runEcho();
        runArpUnits();
    }

    // When no switched-on unit holds notes any more, nothing is left to release these, so they end
    // with the block.
    if (! soundingArpNotes.empty() && ! arpEngine.switchedOnUnitsHoldNotes())
        endCollected (soundingArpNotes, midiChannel, lastSampleOf (numSamples));
}

// Ends all generated notes at the last sample and empties their records, but leaves the units' own
// state alone. The echo scope opens only after both endAll calls, since each of those opens and
// closes its own.
void VxMidiFX_MainEngine::flushPendingNoteOffs (juce::MidiBuffer& blockMidi, int midiChannel, int numSamples)
{
    const auto last = lastSampleOf (numSamples);
    endAll (blockMidi, soundingArpNotes, midiChannel, last);
    endAll (blockMidi, soundingHarmonyNotes, midiChannel, last);

    const MidiBlockWriter::Scope scope (writer, blockMidi);
    soundingEchoNotes.endAll ([&] (int note, int) { NoteOutputTracker::addNoteOff (writer, midiChannel, note, last); });
}

// Covers harmony notes only; sounding arpeggiator notes and echo repeats stay recorded.
void VxMidiFX_MainEngine::sendPendingNoteOffs (juce::MidiBuffer& blockMidi, int midiChannel, int numSamples)
{
    endAll (blockMidi, soundingHarmonyNotes, midiChannel, lastSampleOf (numSamples));
}

void VxMidiFX_MainEngine::setTempo (double bpm) noexcept
{
    // A tempo that is not a finite number counts as the floor.
    const auto safeBpm = std::isfinite (bpm) ? bpm : 10.0;
    tempo = (float) safeBpm;
    clampedTempo = (float) juce::jmax (safeBpm, 10.0);
    // At 48000 Hz, 120 bpm gives 24000 samples per beat. A tempo of 5 is raised to 10 here and
    // gives 288000, while the arpeggiator receives the unclamped 5.
    samplesPerBeat = sampleRate * 60.0 / (double) clampedTempo;
    arpEngine.setTempo (tempo);
}

void VxMidiFX_MainEngine::setBypass (bool shouldBypass) noexcept
{
    bypassed = shouldBypass;

    // Arms the release in runUnits, even if bypass was already on, so the note-offs go out in the
    // next block rather than from this call.
    if (shouldBypass)
        releaseOnBypass = true;
}

bool VxMidiFX_MainEngine::isArpHoldingNotes() const noexcept
{
    // Notes already sent count even after the arpeggiator leaves the chain, because their
    // note-offs are still owed.
    return ! soundingArpNotes.empty() || (arpInChain.load() && arpEngine.switchedOnUnitsHoldNotes());
}

bool VxMidiFX_MainEngine::isNoteEchoWaiting() const noexcept
{
    // Sounding harmony notes count as well, so the result stays true until they have ended, even
    // with no echo at work.
    return ! soundingEchoNotes.empty() || ! soundingHarmonyNotes.empty() || noteEchoEngine.hasPendingWork();
}
