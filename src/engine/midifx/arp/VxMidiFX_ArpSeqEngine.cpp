/*
 * Turns held notes into a timed stream of notes. Each processed block first takes the incoming
 * note-ons into heldNotes and rebuilds the playing order, then runs the step clock, and last
 * writes the note-offs that fall due. That order lets a key struck in this block start step 0 in
 * the same block, and lets a note started here age together with the older ones. stepCounter links
 * the parts: it is -1 while idle, and otherwise picks both the pattern step and the place in the
 * sequence. activeNotes keeps the id of each started note so that its note-off carries the same
 * id.
 */
#include "engine/midifx/arp/VxMidiFX_ArpSeqEngine.h"

#include "engine/midifx/host/NoteOutputTracker.h"
#include "engine/midifx/models/MidiFxArpData.h"
#include "dsp/tables/CurveFunctions.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
// The values are the numbers held in the unit's pattern setting. Where it is read it is clamped to
// 0..12, so a new order needs those limits widened as well as a case in rebuildSequence().
enum Pattern
{
    patUp = 0,
    patDown,
    patUpDown1,
    patDownUp1,
    patUpDown2,
    patDownUp2,
    patConverge,
    patDiverge,
    patRandom,
    patRandom2,
    patRandomOnce,
    patPlayOrder,
    patChord
};

// Besides sizing the buffers, this bounds the held notes: take() drops a note once heldNotes has
// reached its capacity.
constexpr int roomForNotes = 512;

// Two power curves that meet at 0.5: -1 gives 0.2, 0 gives 0.5 and 1 gives 0.8. Both are flattest
// at their lower end, so small positive settings move the result very little.
float shuffleShape (float x) noexcept
{
    if (x < 0.0f)
        return 0.2f + 0.3f * std::pow (x + 1.0f, 2.5f);
    if (x > 0.0f)
        return 0.5f + 0.3f * std::pow (x, 2.5f);
    return 0.5f;
}

// A uniform index 0..i from one MT19937 output, redrawn as the order needs.
int drawIndex (std::mt19937& gen, int i)
{
    // Widened to 64 bits so that i + 1 cannot wrap.
    const auto range = (std::uint64_t) i + 1;
    const std::uint64_t maxValue = 0xffffffffu;

    for (;;)
    {
        // A plain remainder would favour low indices, so an output from the last, incomplete group
        // is drawn again. For i = 2 the range is 3 and 4294967295 % 3 is 0, so just the output
        // 4294967295 is rejected. For i = 1 the groups fit exactly and the first draw is taken.
        const std::uint64_t r = gen();
        if (r / range < maxValue / range || maxValue % range == (std::uint64_t) i)
            return (int) (r % range);
    }
}

int stepPhaseIndex (float p) noexcept
{
    // Written as a negated test so that a NaN phase also lands on step 0.
    if (! (p > 0.0f))
        return 0;
    // The factor just under 16 keeps a phase of exactly 1.0 on step 15.
    return juce::jlimit (0, 15, (int) (15.999999f * p));
}
} // namespace

VxMidiFX_ArpSeqEngine::VxMidiFX_ArpSeqEngine (SynthGlobalData* g, MidiFxArpData* d, int index)
    : globals (g), data (d), unitIndex (index)
{
    // The first number picks the note length, the second its kind: 0 straight, 1 triplet, 2
    // dotted. Speed 14 becomes { 4, 1 }, the triplet form of entry 4.
    for (int s = 0; s < 30; ++s)
        speedTable[(size_t) s] = { s % 10, s / 10 };

    shuffleCurve.initialise ([] (float x) { return shuffleShape (x); }, -1.0f, 1.0f, 128);
    random.setSeed (vxdsp::nextRandomSeed());

    // Working values for the time before prepare(): 48000 * 60 / 120 gives 24000 samples per beat.
    phasor.rate.setCurrentAndTargetValue (0.1f);
    phasor.sampleRate = 48000.0f;
    phasor.inverseSampleRate = 1.0f / 48000.0f;
    phasor.bpm = 120.0f;
    phasor.samplesPerBeat = 24000.0f;

    heldNotes.reserve (roomForNotes);
    for (auto* list : { &sequence, &randomBag, &lowestNotes, &chordNotes, &scratch })
        list->reserve (roomForNotes * 4);
    activeNotes.reserve (roomForNotes);
    otherUnitNotes.reserve (roomForNotes);
    keptEvents.reserve (roomForNotes);
}

MidiFxArpUnitRecord& VxMidiFX_ArpSeqEngine::unit() const noexcept
{
    // Dereferences data without a test, so callers check it for null first.
    return data->units[(size_t) juce::jlimit (0, 1, unitIndex)];
}

bool VxMidiFX_ArpSeqEngine::isSwitchedOn() const noexcept
{
    // Looks at the unit's own switch alone; the arpeggiator's main switch is tested separately in
    // processNotes().
    return data != nullptr && unit().unitOn.load();
}

void VxMidiFX_ArpSeqEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // At least one sample is allocated, and this size later caps how many phases runStepClock()
    // renders per block.
    phaseBlock.setSize (1, (int) juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize), false, true, false);
    phasor.prepare (newSpec);
    // Has to follow the phasor's own preparation, because samplesPerBeat is computed from
    // phasor.sampleRate.
    setTempo (tempo);
}

void VxMidiFX_ArpSeqEngine::reset()
{
    heldNotes.clear();
    randomBag.clear();
    lowestNotes.clear();
    chordNotes.clear();
    activeNotes.clear();
    otherUnitNotes.clear();
}

void VxMidiFX_ArpSeqEngine::setTempo (float bpm) noexcept
{
    tempo = bpm;
    // A tempo that is not finite or lies below 10 counts as 10 bpm, which keeps the divisions by
    // bpm here and in the step code finite.
    const auto clamped = std::isfinite (bpm) ? juce::jmax (bpm, 10.0f) : 10.0f;
    phasor.bpm = clamped;
    phasor.samplesPerBeat = phasor.sampleRate * 60.0f / clamped;
}

void VxMidiFX_ArpSeqEngine::copyActiveNotes (std::vector<ActiveArpNote>& out) const
{
    // Cleared before the test, so a switched-off unit leaves an empty list and not the notes of an
    // earlier call.
    out.clear();

    if (isSwitchedOn())
        out.insert (out.end(), activeNotes.begin(), activeNotes.end());
}

int VxMidiFX_ArpSeqEngine::modSwitch() const noexcept
{
    if (globals == nullptr)
        return 0;
    // scheduleSteps() sends modulation when this value is 1; without globals the result is 0 and
    // nothing is sent.
    return unitIndex == 0 ? globals->modSourceOverride1.load() : globals->modSourceOverride2.load();
}

void VxMidiFX_ArpSeqEngine::sendModulation (juce::MidiBuffer& out, int channel, float value, int samplePos) const
{
    // Channels arrive counted from 1, while the status byte carries 0..15.
    const auto ch = juce::jlimit (0, 15, channel - 1);
    // Truncates, so 0.5 becomes 63 and 1.0 becomes 127.
    const auto v = (juce::uint8) (((int) (juce::jlimit (0.0f, 1.0f, value) * 127.0f)) & 0x7f);

    if (unitIndex == 0)
    {
        // The first unit sends channel pressure, a two-byte message.
        const juce::uint8 bytes[2] = { (juce::uint8) (0xd0 + ch), v };
        out.addEvent (bytes, 2, samplePos);
    }
    else
    {
        // The other unit sends controller 1, the modulation wheel, so the two units do not
        // overwrite each other's value.
        const juce::uint8 bytes[3] = { (juce::uint8) (0xb0 + ch), 1, v };
        out.addEvent (bytes, 3, samplePos);
    }
}

void VxMidiFX_ArpSeqEngine::processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker,
                                          MidiFxNoteEventList& noteEvents, MidiFxHeldKeyList& heldKeys,
                                          ArpNoteList& arpNotes, AddedNoteList& harmonyNotes, AddedNoteList& echoNotes,
                                          double, int channel, int numSamples)
{
    if (data == nullptr)
        return;

    auto& u = unit();

    if (data->arpOn.load() && u.unitOn.load())
    {
        wasActive = true;

        // The exchange stands first so that the flag is consumed whatever the hold state is.
        // Turning hold off drops the latched notes, since their keys may have been released long
        // ago and would send no further note-off.
        if (u.holdChanged.exchange (false) && ! u.hold.load())
            heldNotes.clear();

        // With hold on, a transport stop is what ends a latched chord; with hold off the flag is
        // just consumed.
        if (u.transportStopped.exchange (false) && u.hold.load())
            heldNotes.clear();

        // Comes before the test for held notes, so the first key of a phrase is heard in the block
        // that brings it.
        updateHeldNotes (tracker, noteEvents, heldKeys, harmonyNotes, echoNotes);

        if (heldNotes.empty())
        {
            // -1 makes the next key restart the pattern at step 0 and the phasor at phase 0.
            stepCounter = -1;
            u.currentStep.store (-1);
            prevSlide = false;
            lastVelocity = 0.0f;

            for (auto& a : activeNotes)
                a.remaining = 256;
        }
        else
        {
            runStepClock (out, tracker, channel, numSamples, arpNotes);
            u.displayChanged.store (true);
        }

        releaseExpiredNotes (arpNotes, numSamples);
    }
    else if (wasActive)
    {
        // Runs for one block after the switch-off, as wasActive is cleared here. The sounding
        // notes get 256 samples to end; what is left of that after this block is counted down by
        // the last branch.
        heldNotes.clear();
        wasActive = false;

        if (! activeNotes.empty())
        {
            for (auto& a : activeNotes)
                a.remaining = 256;

            releaseExpiredNotes (arpNotes, numSamples);
        }

        prevSlide = false;
        lastVelocity = 0.0f;
        stepCounter = -1;
    }
    else if (! activeNotes.empty())
    {
        // Switched off with blocks shorter than 256 samples: the notes still
        // sounding end when their 256 samples have passed.
        releaseExpiredNotes (arpNotes, numSamples);
    }
}

void VxMidiFX_ArpSeqEngine::updateHeldNotes (NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                                             MidiFxHeldKeyList& heldKeys, AddedNoteList& harmonyNotes,
                                             AddedNoteList& echoNotes)
{
    bool changed = false;

    if (! unit().hold.load())
    {
        // Released notes go before new ones are taken. A pitch released and struck again within
        // one block therefore enters as a new note with its own velocity and place in the order,
        // where it would otherwise just hand its id to the old entry.
        for (const auto& e : noteEvents)
        {
            if (e.isNoteOn)
                continue;

            for (auto& h : heldNotes)
                if (h.noteId == e.id)
                    h.released = true;

            changed = true;
        }

        heldNotes.erase (std::remove_if (heldNotes.begin(), heldNotes.end(), [] (const HeldNote& h) { return h.released; }),
                         heldNotes.end());
    }

    // With hold on, the note-offs above are ignored and a held note leaves through a new chord, a
    // transport stop or hold being turned off.
    takeNewNotes (tracker, noteEvents, heldKeys, harmonyNotes, echoNotes, changed);

    // A key struck and released inside this block: its note-off came before
    // the note was taken above, so it is let go here.
    if (! unit().hold.load())
    {
        for (const auto& e : noteEvents)
        {
            if (e.isNoteOn)
                continue;

            heldNotes.erase (std::remove_if (heldNotes.begin(), heldNotes.end(),
                                             [&e] (const HeldNote& h) { return h.noteId == e.id; }),
                             heldNotes.end());
        }
    }

    // Waits until the second removal is done, so that the sequence never contains a key already
    // let go in this block.
    if (changed)
        rebuildSequence();

    // The note-offs stay, in order. The list's own removal moves the rest of
    // the list for every note-on and hands storage back.
    keptEvents.clear();
    for (const auto& e : noteEvents)
        if (! e.isNoteOn)
            keptEvents.push_back (e);

    if ((int) keptEvents.size() != noteEvents.size())
    {
        noteEvents.clearQuick();
        noteEvents.addArray (keptEvents.data(), (int) keptEvents.size());
    }
}

void VxMidiFX_ArpSeqEngine::latchNewChord (MidiFxHeldKeyList& heldKeys)
{
    // A new chord replaces the latched one; keys still held stay.
    heldNotes.erase (std::remove_if (heldNotes.begin(), heldNotes.end(),
                                     [&heldKeys] (const HeldNote& h)
                                     {
                                         for (const auto& k : heldKeys)
                                             if (k.first == h.noteId)
                                                 return false;
                                         return true;
                                     }),
                     heldNotes.end());
}

void VxMidiFX_ArpSeqEngine::takeNewNotes (NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                                          MidiFxHeldKeyList& heldKeys, AddedNoteList& harmonyNotes,
                                          AddedNoteList& echoNotes, bool& changed)
{
    auto& u = unit();

    if (u.rangeChanged.exchange (false))
    {
        // The limits may be set in either order; sorting them keeps inRange() from rejecting every
        // note. Both ends are included.
        const auto lo = u.noteLow.load(), hi = u.noteHigh.load();
        inputLow = juce::jmin (lo, hi);
        inputHigh = juce::jmax (lo, hi);
    }

    const bool hold = u.hold.load();
    bool firstTaken = true;
    auto inRange = [this] (int note) { return inputLow <= note && note <= inputHigh; };

    // Shared by played and harmony notes. Because firstTaken spans both loops, the latched chord
    // is replaced once per block, and all notes arriving together form the new chord. The id is
    // marked in the tracker even when heldNotes is full and the note itself is dropped.
    auto take = [&] (int noteId, int note, int inNote, bool added, int samplePos)
    {
        if (hold && firstTaken)
            latchNewChord (heldKeys);

        tracker.markNoteIdRemoved (noteId);
        if (heldNotes.size() < heldNotes.capacity())
            heldNotes.push_back ({ false, added, noteId, note, inNote });

        // An idle unit starts its first step at the sample of the first note taken, not at the
        // start of the block.
        if (stepCounter == -1 && firstTaken)
            stepPos = samplePos;

        firstTaken = false;
    };

    for (const auto& e : noteEvents)
    {
        changed = true;

        if (! e.isNoteOn || ! inRange (e.outputNote))
            continue;

        // Without hold, a pitch that is already held is not entered twice. Its entry takes over
        // the newer id: if id 5 holds note 60 and id 6 strikes it again, the release of 6 ends the
        // note and that of 5 finds no entry.
        auto existing = std::find_if (heldNotes.begin(), heldNotes.end(),
                                      [&] (const HeldNote& h) { return h.noteId > 0 && h.note == e.outputNote; });

        if (! hold && existing != heldNotes.end())
        {
            existing->noteId = e.id;
            tracker.markNoteIdRemoved (e.id);
        }
        else if (! (e.velocity > 0.0f))
        {
            // A note-on without positive velocity is taken off the output but not held.
            tracker.markNoteIdRemoved (e.id);
        }
        else
        {
            take (e.id, e.outputNote, e.keyNote, false, e.samplePosition);
            // Kept for the velocity blend in scheduleSteps(). Harmony notes leave it alone, so the
            // last played key sets it.
            lastVelocity = e.velocity;
        }
    }

    for (const auto& h : harmonyNotes)
    {
        changed = true;

        if (! inRange (h.note))
            continue;

        auto existing = std::find_if (heldNotes.begin(), heldNotes.end(), [&] (const HeldNote& held) { return held.note == h.note; });

        if (existing != heldNotes.end())
            existing->noteId = h.noteId;
        else if (h.velocity > 0.0f)
            take (h.noteId, h.note, h.note, true, h.samplePos);
    }

    // The marks collected above are carried out in one pass. The two lists are then emptied, since
    // their notes have either joined the held notes or are not to sound beside the arpeggio.
    tracker.removeMarkedNoteIds();
    harmonyNotes.clear();
    echoNotes.clear();
}

void VxMidiFX_ArpSeqEngine::shuffleOnce (std::vector<int>& values)
{
    // The fixed seed makes the result depend on the input alone: rebuilding with the same notes in
    // the same order gives the same sequence. A list with fewer than two values draws nothing.
    std::mt19937 gen (5489u);

    for (int i = 1; i < (int) values.size(); ++i)
        std::swap (values[(size_t) i], values[(size_t) drawIndex (gen, i)]);
}

void VxMidiFX_ArpSeqEngine::rebuildSequence()
{
    auto& u = unit();

    scratch.clear();
    // scratch keeps the notes in the order they were taken, which the play-order, chord and
    // shuffled patterns need.
    for (const auto& h : heldNotes)
        scratch.push_back (h.note);

    const auto n = (int) scratch.size();
    sequence.clear();

    // lowestNotes doubles as the sorted copy until the end.
    lowestNotes.assign (scratch.begin(), scratch.end());
    std::sort (lowestNotes.begin(), lowestNotes.end());
    const auto& sorted = lowestNotes;

    if (n >= 1)
    {
        switch (juce::jlimit (0, 12, (int) u.pattern.load()))
        {
            // Random shares the ascending list because scheduleSteps() draws a fresh index from it
            // for each step.
            case patUp:
            case patRandom:
                sequence.assign (sorted.begin(), sorted.end());
                break;
            case patDown:
                sequence.assign (sorted.rbegin(), sorted.rend());
                break;
            case patUpDown1:
                sequence.assign (sorted.begin(), sorted.end());
                // The turning points are not repeated: 60 64 67 71 continues with 67 64. With one
                // or two notes the loop adds nothing.
                for (int i = n - 2; i >= 1; --i)
                    sequence.push_back (sorted[(size_t) i]);
                break;
            case patDownUp1:
                sequence.assign (sorted.rbegin(), sorted.rend());
                for (int i = 1; i <= n - 2; ++i)
                    sequence.push_back (sorted[(size_t) i]);
                break;
            case patUpDown2:
                sequence.assign (sorted.begin(), sorted.end());
                // Here both ends sound twice: 60 64 67 is followed by 67 64 60.
                sequence.insert (sequence.end(), sorted.rbegin(), sorted.rend());
                break;
            case patDownUp2:
                sequence.assign (sorted.rbegin(), sorted.rend());
                sequence.insert (sequence.end(), sorted.begin(), sorted.end());
                break;
            case patConverge:
            case patDiverge:
            {
                // Takes alternately from the bottom and the top until the two meet, so 60 64 67 71
                // gives 60 71 64 67. Diverge is the same list reversed: 67 64 71 60.
                int lo = 0, hi = n - 1;
                bool low = true;
                while (lo <= hi)
                {
                    sequence.push_back (sorted[(size_t) (low ? lo++ : hi--)]);
                    low = ! low;
                }
                if (u.pattern.load() == patDiverge)
                    std::reverse (sequence.begin(), sequence.end());
                break;
            }
            case patRandomOnce:
                sequence.assign (scratch.begin(), scratch.end());
                shuffleOnce (sequence);
                break;
            case patRandom2:
            case patPlayOrder:
            case patChord:
            default:
                sequence.assign (scratch.begin(), scratch.end());
                break;
        }
    }

    chordNotes.assign (scratch.begin(), scratch.end());

    // Must stay below the switch, because sorted refers to this very vector. The four lowest notes
    // that remain are the ones the step note masks select from.
    if (lowestNotes.size() > 4)
        lowestNotes.resize (4);

    u.heldNoteDisplay.publish (lowestNotes.data(), (int) lowestNotes.size());
    u.displayChanged.store (true);
}

void VxMidiFX_ArpSeqEngine::updateStepRate() noexcept
{
    auto& u = unit();
    double f = 0.0;

    if (u.syncMode.load() == 0)
    {
        // In the free mode the rate is in steps per second and starts at 0.1.
        f = 0.1 + 19.9 * (double) vxdsp::exp20Curve (juce::jlimit (0.0f, 1.0f, u.rate.load()));
    }
    else
    {
        const auto speed = juce::jlimit (0, 29, (int) u.speed.load());
        const auto kind = speedTable[(size_t) speed].second;
        const double k = kind == 0 ? 1.0 : (kind == 1 ? 0.666667 : 1.5);
        const double w = phasorDivisors[(size_t) speedTable[(size_t) speed].first];
        // The duration of one step in seconds, inverted. Speed 7 at 120 bpm gives 0.5 * 4 * 0.0625
        // = 0.125 s, thus 8 steps per second; its triplet form, speed 17, gives 12.
        f = 1.0 / ((60.0 / (double) phasor.bpm) * 4.0 * w * k);
    }

    // One phasor cycle covers 16 steps, so 8 steps per second become 0.5 cycles per second.
    auto cycles = std::abs (f / 16.0);
    if (! std::isfinite (cycles))
        cycles = 1.0e-7;

    phasor.rate.setCurrentAndTargetValue ((float) cycles);
}

void VxMidiFX_ArpSeqEngine::runStepClock (juce::MidiBuffer& out, NoteOutputTracker& tracker, int channel,
                                          int numSamples, ArpNoteList& arpNotes)
{
    auto& u = unit();

    // Done before rendering, so the first step gets its full length wherever the phasor stood.
    if (stepCounter < 0)
        phasor.phase = 0.0f;

    updateStepRate();

    const auto syncMode = u.syncMode.load();
    phasor.syncEnabled = syncMode >= 1;
    const auto songPosition = data->songPosition.load();

    // Mode 2 follows the song position; a negative position means there is none to follow, and the
    // phasor runs on by itself.
    if (songPosition >= 0.0f && syncMode == 2)
        phasor.syncToPpq (songPosition);

    // A block longer than the one prepared for gets phases for its first part only.
    const auto count = juce::jmin (numSamples, phaseBlock.getNumSamples());
    if (count <= 0)
        return;

    juce::dsp::AudioBlock<float> block (phaseBlock);
    phasor.renderBlock (block, count);

    const auto shuffle = u.shuffle.load();
    if (shuffle != 0.0f && std::isfinite (shuffle))
    {
        // The table maps the setting to 0.2..0.8, and the swing follows from that: about 0.6 at -1
        // and 1.5 at 1. The exact middle is sent as 1.
        const auto v = shuffleCurve (juce::jlimit (-1.0f, 1.0f, shuffle));
        swingWarp.setSwing (v == 0.5f ? 1.0f : 0.3f + 1.5f * v);
        swingWarp.warpBlock (block, count);
    }

    const auto* phases = phaseBlock.getReadPointer (0);
    const auto lastIndex = stepPhaseIndex (phases[count - 1]);

    if (stepCounter < 0)
    {
        // The first step starts at once, at the position the key left in stepPos. That position is
        // clamped because it came from an event, and phaseStep is set to the block's last index so
        // that the next change of index counts as step 1.
        stepCounter = 0;
        phaseStep = lastIndex;
        stepPos = juce::jlimit (0, juce::jmax (numSamples - 1, 0), stepPos);
        scheduleSteps (out, tracker, channel, numSamples, arpNotes);
        u.currentStep.store (0);
    }
    else if (lastIndex != phaseStep)
    {
        // Finds the sample where the index changes and starts the step there. The break limits a
        // block to one step. stepCounter just counts changes, so patterns need not be 16 steps
        // long.
        for (int i = 0; i < count; ++i)
        {
            const auto idx = stepPhaseIndex (phases[i]);
            if (idx != phaseStep)
            {
                phaseStep = idx;
                stepCounter += 1;
                stepPos = juce::jmin (i, numSamples - 1);
                scheduleSteps (out, tracker, channel, numSamples, arpNotes);
                break;
            }
        }
    }
}

void VxMidiFX_ArpSeqEngine::startNote (int note, int length, bool slide, int samplePos, float velocity,
                                       NoteOutputTracker& tracker, ArpNoteList& arpNotes)
{
    // otherUnitNotes has to be filled by the owner before processing; a pitch sounding there is
    // skipped without using up an id.
    for (const auto& other : otherUnitNotes)
        if (other.note == note)
            return;

    // The id goes into both lists, which is how the later note-off finds its note-on.
    const auto id = tracker.nextNoteId();
    arpNotes.push_back ({ true, id, samplePos, velocity, note });
    activeNotes.push_back ({ note, length, id, slide });
}

void VxMidiFX_ArpSeqEngine::scheduleSteps (juce::MidiBuffer& out, NoteOutputTracker& tracker, int channel,
                                           int numSamples, ArpNoteList& arpNotes)
{
    auto& u = unit();

    // A changed pattern takes effect at a step boundary, and before the sequence length is read
    // below.
    if (u.patternChanged.exchange (false))
        rebuildSequence();

    const auto stepCount = juce::jlimit (2, 32, (int) u.stepCount.load());
    const auto step = stepCounter % stepCount;
    // Steps and notes cycle independently. With 16 steps and 3 notes, counter 16 is back at step 0
    // but plays note 16 % 3 = 1.
    const auto L = (int) sequence.size();
    const auto s = (size_t) step;

    bool on = u.stepOn[s].load();
    const bool slide = u.stepSlide[s].load();
    float vel = u.stepVelocity[s].load();
    const auto g = u.stepGate[s].load();
    const auto probability = u.stepProbability[s].load();
    const auto pitchOffset = (int) u.stepPitch[s].load();
    const auto octaveOffset = (int) u.stepOctave[s].load();
    const auto modValue = u.stepMod[s].load();
    const auto modOn = modSwitch() == 1;
    const auto pattern = juce::jlimit (0, 12, (int) u.pattern.load());
    const auto arpMode = u.arpMode.load();

    const auto velIn = u.velIn.load();
    // Blends the step's velocity with the same value scaled by the played one. With velIn 0.5, a
    // played 0.8 and a step of 0.5 this gives 0.2 + 0.25 = 0.45.
    if (velIn > 0.0001f)
        vel = velIn * lastVelocity * vel + (1.0f - velIn) * vel;
    vel = juce::jlimit (0.0f, 1.0f, vel);

    if (probability < 1.0f)
        on = random.nextFloat() < probability;

    const auto c = juce::jlimit (1, 4, (int) u.octaves.load());
    int o = 0, pitch = 0;

    if (L > 0)
    {
        // In mode 0 the octave rises after each pass through the notes, otherwise after each pass
        // through the steps. With 3 notes and 2 octaves in mode 0, counters 0..2 play the lower
        // octave, 3..5 the upper, and 6 starts over.
        o = arpMode == 0 ? (stepCounter / L) % c : (stepCounter / stepCount) % c;
        auto note = sequence[(size_t) (stepCounter % L)];
        if (pattern == patRandom)
            note = sequence[(size_t) random.nextInt (L)];
        pitch = juce::jlimit (0, 127, note + 12 * (octaveOffset + o) + pitchOffset + u.pitchShift.load());

        if (pattern == patRandom2)
        {
            // The bag holds one shuffled copy of the sequence per octave, so 3 notes over 2
            // octaves give 6 draws before it is refilled. scratch may be overwritten here, as
            // rebuildSequence() fills it anew from heldNotes.
            if (randomBag.empty())
            {
                scratch.assign (sequence.begin(), sequence.end());
                std::mt19937 gen (5489u);

                for (int k = 0; k < c; ++k)
                {
                    for (int i = 1; i < (int) scratch.size(); ++i)
                        std::swap (scratch[(size_t) i], scratch[(size_t) drawIndex (gen, i)]);
                    for (const auto v : scratch)
                        randomBag.push_back (v + 12 * k);
                }
            }

            // One entry is used up per step, also when the step stays silent.
            pitch = juce::jlimit (0, 127, randomBag.front());
            randomBag.erase (randomBag.begin());
        }
    }

    // Lengths follow the note value, also while the steps run at the free rate.
    const auto speed = juce::jlimit (0, 29, (int) u.speed.load());
    const auto kind = speedTable[(size_t) speed].second;
    double S = (double) beatLengths[(size_t) speedTable[(size_t) speed].first] * 60.0 / (double) phasor.bpm
             * (double) phasor.sampleRate;
    if (kind == 1)
        S *= 0.6666667;
    else if (kind == 2)
        S *= 1.5;

    // Capped so that the conversion to int, and the 1.3 times longer slide below, stay in range.
    stepLength = (int) juce::jmin (S, 1.0e9);
    // The cap of 0.995 ends a normal note just before the next step: 6000 samples give at most
    // 5970. A slide step ignores the gate and lasts 1.3 steps, 7800 samples, to overlap the next
    // note.
    int G = (int) ((double) juce::jmin (g * u.gate.load(), 0.995f) * (double) stepLength);
    if (slide)
        G = stepLength + (int) (0.3 * stepLength);

    // Saved because stepPos is moved below for the modulation message, while the new notes keep
    // the step's own position.
    const auto startPos = stepPos;

    if (on && G > 0 && ! activeNotes.empty())
    {
        for (auto it = activeNotes.begin(); it != activeNotes.end();)
        {
            if (! it->slide)
            {
                // Notes that do not slide end 10 samples ahead of the new one, or at the block
                // start if there is no room.
                const auto offPos = juce::jmax (0, stepPos - 10);
                arpNotes.push_back ({ false, it->noteId, offPos, 0.0f, it->note });
                if (modOn)
                    sendModulation (out, channel, modValue, juce::jmax (0, offPos - 5));
                it = activeNotes.erase (it);
                continue;
            }

            if (pattern != patChord)
            {
                // A slide into the same pitch is a tie: the sounding note gets the new length, and
                // G = -1 keeps a second note from starting. A different pitch keeps sounding for
                // 0.3 of the new length, as the overlap.
                if (it->note == pitch)
                {
                    it->remaining = G;
                    it->slide = slide;
                    G = -1;
                }
                else
                {
                    it->remaining = (int) (0.3 * G);
                }
            }

            ++it;
        }

        // Places the step's modulation 5 samples after its note, within the block.
        stepPos = juce::jmin (stepPos + 5, juce::jmax (numSamples - 1, 0));
    }
    else if (! on && prevSlide)
    {
        // A silent step after a slide step lengthens the sounding notes by one step, so the slide
        // reaches across the gap.
        for (auto& a : activeNotes)
            a.remaining += stepLength;
    }

    // Shortens a chord that would outlast the new length. On a sounding step in mode 0, the notes
    // tied below get their full length back.
    if (pattern == patChord && ! activeNotes.empty() && activeNotes.front().remaining > G)
        for (auto& a : activeNotes)
            a.remaining = (int) (0.5 * G);

    if (on && G > 0)
    {
        if (arpMode == 0 && pattern != patChord)
        {
            startNote (pitch, G, slide, startPos, vel, tracker, arpNotes);
        }
        else if (arpMode == 0)
        {
            for (const auto chordNote : chordNotes)
            {
                const auto p = juce::jlimit (0, 127, chordNote + 12 * (o + octaveOffset) + pitchOffset + u.pitchShift.load());
                // Ties are sought for each chord note, so common pitches go on sounding while the
                // others are started.
                auto tied = std::find_if (activeNotes.begin(), activeNotes.end(),
                                          [p] (const ActiveArpNote& a) { return a.note == p && a.slide; });

                if (tied != activeNotes.end())
                {
                    tied->remaining = G;
                    tied->slide = slide;
                }
                else
                {
                    startNote (p, G, slide, startPos, vel, tracker, arpNotes);
                }
            }
        }
        else
        {
            // Bit j stands for the j-th lowest held note; with fewer notes held, the higher flags
            // have no effect.
            const auto mask = u.stepNoteMask[s].load();

            for (int j = 0; j < (int) lowestNotes.size(); ++j)
                if (MidiFxArpUnitRecord::noteFlag (mask, j))
                    startNote (juce::jlimit (0, 127, lowestNotes[(size_t) j] + 12 * (octaveOffset + o) + u.pitchShift.load()),
                               G, slide, startPos, vel, tracker, arpNotes);
        }

        if (modOn)
            sendModulation (out, channel, modValue, stepPos);
    }

    u.currentStep.store (stepCounter % stepCount);
    prevSlide = slide;
}

void VxMidiFX_ArpSeqEngine::releaseExpiredNotes (ArpNoteList& arpNotes, int numSamples)
{
    for (auto it = activeNotes.begin(); it != activeNotes.end();)
    {
        const auto before = it->remaining;
        it->remaining -= numSamples;

        // remaining counts from the block's start. With 600 left and blocks of 512, the first
        // block leaves 88 and the second writes the note-off at sample 88. Exactly 512 left gives
        // 0 and ends the note here, clamped to sample 511.
        if (it->remaining < 1)
        {
            arpNotes.push_back ({ false, it->noteId, juce::jlimit (0, juce::jmax (numSamples - 1, 0), before), 0.0f, it->note });
            it = activeNotes.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

void VxMidiFX_ArpSeqEngine::generateTimedNotes (juce::MidiBuffer&, MidiFxNoteEventList& noteEvents, ReleasedNoteList&,
                                                MidiFxEchoReleaseList& echoReleases, MidiFxHeldKeyList&, int, int)
{
    if (data == nullptr || ! data->arpOn.load())
        return;

    // Echo repeats carry their own ids, never those of held notes: a release
    // request frees nothing here.
    echoReleases.clearQuick();
    // The played keys' note-offs have done their work in updateHeldNotes(); the arpeggio's own
    // notes are ended by releaseExpiredNotes().
    noteEvents.clearQuick();
}
