/*
 * Turns MIDI events into voice starts and stops and renders the voices between them.
 * renderNextBlock takes the lock, cuts the block at events, and passes notes to startNoteLocked
 * and stopNoteLocked, and the stretches between to renderVoices, which runs the shared modulators
 * before the voices. Choosing and stealing voices rests on three note lists and on bit masks that
 * mirror the voices; code that changes a voice must update or drop those masks. The display voice
 * chosen at note start also decides whose modulation is shown. renderMasterSection applies volume,
 * boost and limiter in a call of its own.
 */
#include "engine/voice/TorvinSynthesiser.h"

#include "engine/voice/TorvinVoice.h"
#include "engine/voice/VoiceModels.h"
#include "models/ModelOrOwn.h"
#include "models/FilterData.h"
#include "models/LfoData.h"
#include "models/MacroData.h"
#include "models/OscData.h"
#include "models/SahData.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// These numbers serve as the sample index in channel 0 of midiSourceBlock, as the index into
// modSourceMapState and as the index into sourceDisplayIds, so the order must stay the same in all
// three.
constexpr int sourcePitchBend = 0;
constexpr int sourceModWheel = 1;
constexpr int sourcePressure = 2;
constexpr int sourceVelocity = 3;
constexpr int sourceKeyTrack = 4;
constexpr int sourceAlternate = 5;
constexpr int sourceRandom = 6;

// Slightly below 1/8192, so the wheel's ends stay inside -1..1.
constexpr float pitchWheelScale = 0.00012207f;
constexpr float aftertouchScale = 0.007874f;
constexpr int sourceRefreshSamples = 256;
// Voices render in stretches of at least this many samples after a block's first event.
constexpr int minimumRenderStretch = 32;

bool contains (const std::vector<int>& list, int note)
{
    return std::find (list.begin(), list.end(), note) != list.end();
}

// The position of the lowest set bit of a mask that is not 0.
int lowestBit (uint32_t mask) noexcept
{
    return __builtin_ctz (mask);
}

// The lists keep the capacity reserved at construction: the audio thread
// never grows them. A note beyond it is not listed.
void pushBounded (std::vector<int>& list, int note)
{
    if (list.size() < list.capacity())
        list.push_back (note);
}

} // namespace

TorvinSynthesiser::TorvinSynthesiser (const VoiceModels& models)
    : globalData (models.global),
      filterData (models.filter),
      lfoData (models.lfo),
      stepSeqData (models.stepSeq),
      sahData (models.sah),
      oscData (models.osc),
      lfoEngines { Torvin_LfoEngine (modelOrOwn (models.lfo, ownLfoData), modelOrOwn (models.global, ownGlobalData), 0, 0),
                   Torvin_LfoEngine (modelOrOwn (models.lfo, ownLfoData), modelOrOwn (models.global, ownGlobalData), 1, 0) },
      stepSeqEngines { Torvin_StepSeqEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 0, 0),
                       Torvin_StepSeqEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 1, 0),
                       Torvin_StepSeqEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 2, 0) },
      mpeEngines { VxMod_MpeEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 0, 0),
                   VxMod_MpeEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 1, 0),
                   VxMod_MpeEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 2, 0) },
      sahEngine (modelOrOwn (models.sah, ownSahData), modelOrOwn (models.global, ownGlobalData), 0),
      macroEngine (modelOrOwn (models.macro, ownMacroData)),
      channelReaders (models),
      random (1)
{
    engines.addArray (std::initializer_list<Torvin_ModEngineBase*> { &lfoEngines[0], &lfoEngines[1], &sahEngine, &stepSeqEngines[0], &stepSeqEngines[1],
                        &stepSeqEngines[2], &mpeEngines[0], &mpeEngines[1], &mpeEngines[2] });

    // Seeded once here, on the constructing thread; the audio thread only
    // draws from it.
    random.setSeed (vxdsp::nextRandomSeed());

    // listNote closes the gaps when this room is used up instead of letting the vector grow, so
    // the list does not allocate while notes play.
    noteSlots.reserve (listCapacity);
    noteListView.reserve (listCapacity);
    // Sets the per-note links to -1, the end mark that listNote and unlistNote test for; with 0
    // they would read slot 0 as a linked note.
    clearNoteList();
    heldKeys.reserve (listCapacity);
    sustainedNotes.reserve (listCapacity);
    releaseCandidates.reserve (32);

    setMinimumRenderingSubdivisionSize (minimumRenderStretch, false);
}

TorvinSynthesiser::~TorvinSynthesiser() = default;

void TorvinSynthesiser::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    const juce::ScopedLock sl (lock);
    spec = newSpec;
    cacheVoiceTypes();

    for (auto* engine : engines)
        engine->prepare (spec);

    modScratch = modScratchStorage.allocateBlock ((size_t) numModScratchChannels,
                                                  (size_t) juce::jmax (1, (int) spec.maximumBlockSize));
    voiceScratch = voiceScratchStorage.allocateBlock ((size_t) TorvinVoice::numScratchChannels,
                                                      (size_t) juce::jmax (1, (int) spec.maximumBlockSize));

    // About 30 ms, rounded down: 1322 steps at 44100 Hz.
    const int gainSteps = juce::jmax (0, (int) std::floor (spec.sampleRate * 0.029999999329447746));
    for (auto* group : { &volumeSmoothers, &boostSmoothers })
        for (auto& smoother : *group)
        {
            // reset jumps to the target, so the current gain is read first and put back
            // afterwards; it then also becomes the target, until a new one is set.
            const float current = smoother.getCurrentValue();
            smoother.reset (gainSteps);
            smoother.setCurrentAndTargetValue (current);
        }

    limiter.prepare ({ spec.sampleRate, spec.maximumBlockSize, 2 });
    limiter.setAttack (0.002f);
    limiter.setRelease (0.1f);
    limiter.setThreshold (-0.4f);
    // No hold length equals -1, so the next applyLimiter reports the latency afresh.
    reportedLatency = -1;

    for (int k = 0; k < 7; ++k)
        sourceDisplayIds[k] = k;

    clearNoteList();
    heldKeys.clear();

    const int sourceSteps = juce::jmax (0, (int) std::floor (spec.sampleRate * 0.0001));
    for (auto* smoother : { &modWheelSmoother, &pressureSmoother })
    {
        const float current = smoother->getCurrentValue();
        smoother->reset (sourceSteps);
        smoother->setCurrentAndTargetValue (current);
    }
}

int TorvinSynthesiser::usableVoicesFor (int mode, int voiceNumber) noexcept
{
    // A voiceNumber of 0 gives 6 usable voices in poly mode. makeRoomPoly keeps 4 of the usable
    // ones back, so two can sound while others finish a quick fade.
    return mode > 0 ? 5 : juce::jlimit (6, maxVoices, voiceNumber + 6);
}

void TorvinSynthesiser::setUsableVoices (int numVoices) noexcept
{
    usableVoices = juce::jlimit (0, maxVoices, numVoices);

    // Voices beyond the count stop at once rather than fade out unheard.
    for (int i = usableVoices; i < voices.size(); ++i)
        if (auto* v = voiceAt (i))
            v->resetSound();
}

TorvinVoice* TorvinSynthesiser::uncachedVoiceAt (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, voices.size()))
        return nullptr;

    return dynamic_cast<TorvinVoice*> (voices.getUnchecked (index));
}

void TorvinSynthesiser::cacheVoiceTypes() const noexcept
{
    // Only a voice not seen before is cast again.
    for (int i = 0; i < maxVoices; ++i)
    {
        auto* voice = i < voices.size() ? voices.getUnchecked (i) : nullptr;
        // The pointer comparison spares the cast for a voice already known. Slots past the end of
        // the list get null in both arrays, so a removed voice leaves no stale pointer behind.
        if (seenVoices[(size_t) i] != voice || voice == nullptr)
        {
            seenVoices[(size_t) i] = voice;
            typedVoices[(size_t) i] = dynamic_cast<TorvinVoice*> (voice);
        }
    }
}

TorvinSynthesiser::VoiceSpan TorvinSynthesiser::cachedVoices (int limit) const noexcept
{
    // The span may contain null entries, and its length never exceeds the cache or the list. It
    // points into the cache itself, so it holds only as long as the voice list stays as it is.
    const int count = juce::jlimit (0, juce::jmin ((int) maxVoices, voices.size()), limit);

    // Inside renderNextBlock the types were checked at its start, so i begins at count and the
    // comparison is skipped.
    for (int i = voiceTypesChecked ? count : 0; i < count; ++i)
        if (seenVoices[(size_t) i] != voices.getUnchecked (i))
        {
            cacheVoiceTypes();
            break;
        }

    return { typedVoices.data(), count };
}

// Reads the voices into masks in which bit i stands for voice i: byNote[n] has those playing note
// n, active those with any note, fading those in quick release. Voices 0 and 3 on note 60 make
// byNote[60] equal to 9. The typed pointers must be current. A false result means the masks cannot
// describe the voices and must not be used.
bool TorvinSynthesiser::rebuildKeptVoices() noexcept
{
    const int count = voices.size();

    if (count > maxVoices)
        return false;

    std::fill (std::begin (kept.byNote), std::end (kept.byNote), 0u);
    kept.active = kept.fading = 0;

    for (int i = 0; i < count; ++i)
    {
        const auto* v = typedVoices[(size_t) i];
        const int playing = v != nullptr ? v->getCurrentlyPlayingNote() : -1;

        if (v == nullptr || playing >= KeptVoices::numNotes)
            return false;

        const uint32_t bit = 1u << i;
        kept.note[i] = playing;

        if (playing >= 0)
        {
            kept.byNote[playing] |= bit;
            kept.active |= bit;
        }

        if (v->isAmpEnvelopeQuickReleasing())
            kept.fading |= bit;
    }

    kept.valid = true;
    return true;
}

// Brings the masks up to date for one voice after it was started or stopped. Without this call the
// next note would work from the old state, for instance look for a free voice among those just
// taken.
void TorvinSynthesiser::keepVoice (int index) noexcept
{
    if (! kept.valid)
        return;

    const auto* v = typedVoices[(size_t) index];
    const uint32_t bit = 1u << index;
    const int previous = kept.note[index];
    const int playing = v->getCurrentlyPlayingNote();

    if (playing >= KeptVoices::numNotes)
    {
        kept.valid = false;
        return;
    }

    // The old note's bit goes first, so a voice that moves from 60 to 62 is not found under both.
    if (previous >= 0)
        kept.byNote[previous] &= ~bit;

    kept.note[index] = playing;

    if (playing >= 0)
    {
        kept.byNote[playing] |= bit;
        kept.active |= bit;
    }
    else
    {
        kept.active &= ~bit;
    }

    kept.fading = v->isAmpEnvelopeQuickReleasing() ? (kept.fading | bit) : (kept.fading & ~bit);
}

// Checks the bookkeeping against the facts: it recounts the list from its slots, walks each note's
// chain, and then rebuilds the masks from the voices and compares them. It changes nothing.
bool TorvinSynthesiser::keptVoicesMatch() const noexcept
{
    // The note list: counts, and each note's linked slots, its live slots in order.
    std::array<int, KeptVoices::numNotes> counts {};
    int others = 0, live = 0;
    for (int slot = 0; slot < (int) noteSlots.size(); ++slot)
    {
        if (isGap (slot))
            continue;
        const int note = noteSlots[(size_t) slot];
        ++live;
        ++(juce::isPositiveAndBelow (note, KeptVoices::numNotes) ? counts[(size_t) note] : others);
    }

    if (counts != listedCounts || others != listedOthers || live != listedLive)
        return false;

    for (int note = 0; note < KeptVoices::numNotes; ++note)
    {
        // The slots of a chain must rise, which also ends the walk if the links ever form a ring.
        // previous is assigned inside the last condition and afterwards holds the chain's last
        // slot.
        int slot = firstSlotOf[(size_t) note], linked = 0, previous = -1;
        for (; slot >= 0; slot = nextSlot[(size_t) slot], ++linked)
            if (slot <= previous || isGap (slot) || noteSlots[(size_t) (previous = slot)] != note)
                return false;
        if (linked != counts[(size_t) note] || (linked > 0 && lastSlotOf[(size_t) note] != previous))
            return false;
    }

    // Masks marked invalid are not used, so there is nothing left to compare.
    if (! kept.valid)
        return true;

    if (voices.size() > maxVoices)
        return false;

    uint32_t active = 0, fading = 0;
    uint32_t byNote[KeptVoices::numNotes] {};

    for (int i = 0; i < voices.size(); ++i)
    {
        const auto* v = dynamic_cast<const TorvinVoice*> (voices.getUnchecked (i));
        if (v == nullptr)
            return false;

        const int playing = v->getCurrentlyPlayingNote();
        if (playing >= KeptVoices::numNotes || playing != kept.note[i])
            return false;

        if (playing >= 0)
        {
            active |= 1u << i;
            byNote[playing] |= 1u << i;
        }
        if (v->isAmpEnvelopeQuickReleasing())
            fading |= 1u << i;
    }

    return active == kept.active && fading == kept.fading
        && std::equal (std::begin (byNote), std::end (byNote), std::begin (kept.byNote));
}

void TorvinSynthesiser::writeMidiSource (int index, float value) noexcept
{
    // Before a source block is set, or when it is too short for the index, the write is dropped
    // and midiSource reads 0.
    if (midiSourceBlock.getNumChannels() > 0 && (size_t) index < midiSourceBlock.getNumSamples())
        midiSourceBlock.setSample (0, index, value);
}

float TorvinSynthesiser::midiSource (int index) const noexcept
{
    if (midiSourceBlock.getNumChannels() > 0 && (size_t) index < midiSourceBlock.getNumSamples())
        return midiSourceBlock.getSample (0, index);
    return 0.0f;
}

bool TorvinSynthesiser::latchSwitchOn (int source) const noexcept
{
    return globalData != nullptr && globalData->modSourceMapState[source].load (std::memory_order_relaxed) == 1;
}

// Removes every copy of the note and keeps the others in order, which matters for heldKeys: its
// last entry is the key that mono and legato return to.
void TorvinSynthesiser::removeNoteFromList (std::vector<int>& list, int note)
{
    if (! list.empty())
        list.erase (std::remove (list.begin(), list.end(), note), list.end());
}

// Appends the note to noteSlots and links it to the note's earlier slots. Removal only marks slots
// as gaps, so the list keeps the order of playing and a note's entries can be reached without a
// search.
void TorvinSynthesiser::listNote (int note) noexcept
{
    if (listedLive == listCapacity)
        return;

    // Here fewer notes are live than there are slots, so at least one gap exists and closing it
    // makes room.
    if ((int) noteSlots.size() == listCapacity)
        closeListGaps();

    const int slot = (int) noteSlots.size();
    noteSlots.push_back (note);
    ++listedLive;

    // A note outside the table gets no chain; unlistNote then searches the slots for it.
    if (! juce::isPositiveAndBelow (note, KeptVoices::numNotes))
    {
        ++listedOthers;
        return;
    }

    // If note 60 sits in slot 2 and now also in slot 5, nextSlot[2] becomes 5 and last becomes 5;
    // for a first entry firstSlotOf takes the slot.
    auto& last = lastSlotOf[(size_t) note];
    (last >= 0 ? nextSlot[(size_t) last] : firstSlotOf[(size_t) note]) = slot;
    nextSlot[(size_t) slot] = -1;
    last = slot;
    ++listedCounts[(size_t) note];
}

// Removes all entries of the note at once, however often it was listed. Its slots become gaps and
// the chain's ends go back to -1; nextSlot may keep old values, as no chain leads to them any
// more.
void TorvinSynthesiser::unlistNote (int note) noexcept
{
    if (juce::isPositiveAndBelow (note, KeptVoices::numNotes))
    {
        // Slot 70 is bit 6 of word 1.
        for (int slot = firstSlotOf[(size_t) note]; slot >= 0; slot = nextSlot[(size_t) slot])
            slotGaps[(size_t) slot >> 6] |= (uint64_t) 1 << (slot & 63);

        listedLive -= listedCounts[(size_t) note];
        listedCounts[(size_t) note] = 0;
        firstSlotOf[(size_t) note] = lastSlotOf[(size_t) note] = -1;
        return;
    }

    // listedOthers in the condition ends the search as soon as no note outside the table is left.
    for (int slot = 0; listedOthers > 0 && slot < (int) noteSlots.size(); ++slot)
    {
        if (! isGap (slot) && noteSlots[(size_t) slot] == note)
        {
            slotGaps[(size_t) slot >> 6] |= (uint64_t) 1 << (slot & 63);
            --listedOthers;
            --listedLive;
        }
    }
}

// Moves the live notes to the front, in order. The write position never passes the read position,
// so this works in place. Slot numbers change with it, so the chains are built again from the
// start, while the counts stay true.
void TorvinSynthesiser::closeListGaps() noexcept
{
    const int size = (int) noteSlots.size();
    int live = 0;

    for (int slot = 0; slot < size; ++slot)
        if (! isGap (slot))
            noteSlots[(size_t) live++] = noteSlots[(size_t) slot];

    noteSlots.resize ((size_t) live);
    slotGaps.fill (0);
    firstSlotOf.fill (-1);
    lastSlotOf.fill (-1);

    for (int slot = 0; slot < live; ++slot)
    {
        const int note = noteSlots[(size_t) slot];
        if (! juce::isPositiveAndBelow (note, KeptVoices::numNotes))
            continue;

        auto& last = lastSlotOf[(size_t) note];
        (last >= 0 ? nextSlot[(size_t) last] : firstSlotOf[(size_t) note]) = slot;
        nextSlot[(size_t) slot] = -1;
        last = slot;
    }
}

void TorvinSynthesiser::clearNoteList() noexcept
{
    noteSlots.clear();
    slotGaps.fill (0);
    firstSlotOf.fill (-1);
    lastSlotOf.fill (-1);
    listedCounts.fill (0);
    listedOthers = listedLive = 0;
}

int TorvinSynthesiser::highestListedNote() const noexcept
{
    // This is also the result for an empty list, so callers ask hasListedNotes first.
    int highest = std::numeric_limits<int>::min();
    for (int slot = 0; slot < (int) noteSlots.size(); ++slot)
        if (! isGap (slot))
            highest = juce::jmax (highest, noteSlots[(size_t) slot]);
    return highest;
}

const std::vector<int>& TorvinSynthesiser::getNoteList() const noexcept
{
    // The view is one shared buffer, refilled on each call: a reference from an earlier call shows
    // the new contents.
    noteListView.clear();
    for (int slot = 0; slot < (int) noteSlots.size(); ++slot)
        if (! isGap (slot))
            noteListView.push_back (noteSlots[(size_t) slot]);
    return noteListView;
}

// Voices in quick release are left out: they are about to end, and makeRoomPoly would otherwise
// steal again for voices it has already let go.
int TorvinSynthesiser::countSoundingVoices() const
{
    int count = 0;

    for (auto* v : cachedVoices (voices.size()))
        if (v != nullptr)
            count += (v->isVoiceActive() && ! v->isAmpEnvelopeQuickReleasing()) ? 1 : 0;

    // Voices past the cache's room, if any.
    for (int i = maxVoices; i < voices.size(); ++i)
        if (auto* v = voiceAt (i))
            if (v->isVoiceActive() && ! v->isAmpEnvelopeQuickReleasing())
                ++count;

    return count;
}

int TorvinSynthesiser::getNumActiveVoices() const
{
    const juce::ScopedLock sl (lock);
    int count = 0;

    for (auto* voice : voices)
        if (voice->isVoiceActive())
            ++count;

    return count;
}

void TorvinSynthesiser::quickRelease (TorvinVoice& voice)
{
    voice.stopNote (1.0f, true);
    voice.quickReleaseEnvelopes();
}

void TorvinSynthesiser::quickReleaseAt (int index)
{
    if (auto* v = voiceAt (index))
    {
        quickRelease (*v);
        if (index < maxVoices)
            keepVoice (index);
    }
}

//==============================================================================
void TorvinSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);
    startNoteLocked (midiChannel, midiNoteNumber, velocity);
}

void TorvinSynthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    stopNoteLocked (midiChannel, midiNoteNumber, velocity, allowTailOff);
}

void TorvinSynthesiser::renderNextBlock (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi,
                                         int startSample, int numSamples)
{
    jassert (getSampleRate() != 0);
    // Without channels the events are still handled, but no voice is rendered.
    const bool render = output.getNumChannels() > 0;
    auto event = midi.findNextSamplePosition (startSample);
    bool firstEvent = true;

    const juce::ScopedLock sl (lock);
    // The types are checked once here, and the flag lets cachedVoices skip its own check for the
    // rest of the block. It must be false again on each way out, or a later change of the voice
    // list would go unseen.
    cacheVoiceTypes();
    voiceTypesChecked = true;
    forgetKeptVoices();

    // In poly mode only usable voices start, so voices past them that are
    // silent now stay silent for the block.
    pastUsableSilent = true;
    for (int i = juce::jmin (usableVoices, (int) maxVoices); i < voices.size(); ++i)
        if (auto* v = voiceAt (i); v != nullptr && v->isVoiceActive())
            pastUsableSilent = false;

    for (; numSamples > 0; ++event)
    {
        if (event == midi.cend())
        {
            if (render)
                renderVoices (output, startSample, numSamples);
            voiceTypesChecked = false;
            return;
        }

        const auto metadata = *event;
        const int samplesToEvent = metadata.samplePosition - startSample;

        if (samplesToEvent >= numSamples)
        {
            if (render)
                renderVoices (output, startSample, numSamples);
            // The framework's loop hands this event on again below.
            handleBlockEvent (metadata);
            break;
        }

        // Events at samples 5, 20 and 40 of a block: the first splits at 5, the second lies 15
        // samples further and is handled at once, and the third splits after 35 more samples. An
        // event can so take effect up to 31 samples early, in return for fewer short stretches.
        if (samplesToEvent < (firstEvent ? 1 : minimumRenderStretch))
        {
            handleBlockEvent (metadata);
            continue;
        }

        firstEvent = false;

        if (render)
            renderVoices (output, startSample, samplesToEvent);

        handleBlockEvent (metadata);
        startSample += samplesToEvent;
        numSamples -= samplesToEvent;
    }

    // Events at or beyond the end of the rendered range still reach the voices, so a note-off
    // there is not lost.
    for (; event != midi.cend(); ++event)
        handleBlockEvent (*event);

    voiceTypesChecked = false;
}

void TorvinSynthesiser::handleBlockEvent (const juce::MidiMessageMetadata& event)
{
    // As handleMidiEvent reads them through a MidiMessage.
    const auto* d = event.data;
    const int type = event.numBytes >= 3 ? d[0] & 0xf0 : 0;

    if (type == 0x80 || type == 0x90)
    {
        const int channel = (d[0] & 0x0f) + 1;
        const float velocity = (float) d[2] * (1.0f / 127.0f);

        // By MIDI convention a note-on with velocity 0 is a note-off.
        if (type == 0x90 && d[2] != 0)
            startNoteLocked (channel, d[1], velocity);
        else
            stopNoteLocked (channel, d[1], velocity, true);
    }
    else
    {
        handleMidiEvent (event.getMessage());
    }

    // A checking aid: it counts the events after which valid masks existed and those after which
    // the bookkeeping was out of step.
    if (checksKeptVoices)
    {
        keptVoiceChecks += kept.valid ? 1 : 0;
        keptVoiceMismatches += keptVoicesMatch() ? 0 : 1;
    }
}

// Everything but notes goes to the framework, which calls back into the handlers below for wheel,
// controllers and pressure.
void TorvinSynthesiser::handleMidiEvent (const juce::MidiMessage& m)
{
    // The block's render holds the lock already: its notes skip taking it again.
    if (m.isNoteOn())
        startNoteLocked (m.getChannel(), m.getNoteNumber(), m.getFloatVelocity());
    else if (m.isNoteOff())
        stopNoteLocked (m.getChannel(), m.getNoteNumber(), m.getFloatVelocity(), true);
    else
        juce::Synthesiser::handleMidiEvent (m);

    // Other messages may change voices (pedals, all notes off).
    if (! m.isNoteOnOrOff())
        forgetKeptVoices();
}

// Starts a note in a fixed order: stop the voices that must give way, make room, list the note,
// write the per-note sources, then pick and start a voice. The caller holds the lock. Mono and
// legato also come here from stopNoteLocked to return to an older held key.
void TorvinSynthesiser::startNoteLocked (int midiChannel, int midiNoteNumber, float velocity)
{
    // stopNoteLocked uses it when it brings back a held key, which has no velocity of its own any
    // more.
    lastVelocity = velocity;

    for (auto* sound : sounds)
    {
        if (! sound->appliesToNote (midiNoteNumber) || ! sound->appliesToChannel (midiChannel))
            continue;

        // In poly mode the same pass counts the sounding voices and finds the
        // first free one: neither a retrigger's nor a stolen voice's release
        // frees a voice at once, so both hold until the note starts.
        int sounding = 0;
        TorvinVoice* firstFree = nullptr;
        int firstFreeIndex = -1;

        if (voiceMode == poly && keepsVoicesFor (midiNoteNumber))
        {
            // The same pass over the kept state: only the voices of the note
            // are asked about a retrigger.
            const int count = juce::jmin (usableVoices, voices.size());
            // Six usable voices give 63, the lowest six bits. A shift by 32 would be undefined, so
            // that count gets the full mask directly.
            const uint32_t usable = count >= 32 ? ~0u : (1u << count) - 1u;

            // Each step clears the lowest set bit. m is a copy, so keepVoice may change byNote
            // during the walk.
            for (uint32_t m = kept.byNote[midiNoteNumber] & usable; m != 0; m &= m - 1)
            {
                const int i = lowestBit (m);
                auto* v = typedVoices[(size_t) i];

                // A voice the pedal holds rings on under the new strike, and one that fades out
                // quickly is left alone.
                if (! v->isSustainPedalDown() && ! v->isAmpEnvelopeQuickReleasing() && v->isPlayingChannel (midiChannel))
                {
                    v->stopNote (1.0f, true);
                    keepVoice (i);
                    unlistNote (midiNoteNumber);
                    removeNoteFromList (heldKeys, midiNoteNumber);
                }
            }

            // Active voices 0 to 2 with voice 1 fading count as 2.
            sounding = juce::countNumberOfBits (kept.active & ~kept.fading & usable);

            for (uint32_t m = ~kept.active & usable; m != 0; m &= m - 1)
            {
                const int i = lowestBit (m);
                if (typedVoices[(size_t) i]->canPlaySound (sound))
                {
                    firstFree = typedVoices[(size_t) i];
                    firstFreeIndex = i;
                    break;
                }
            }
        }
        else if (voiceMode == poly)
        {
            forgetKeptVoices();

            for (auto* v : cachedVoices (usableVoices))
            {
                if (v == nullptr)
                    continue;

                if (v->getCurrentlyPlayingNote() == midiNoteNumber && ! v->isSustainPedalDown()
                    && ! v->isAmpEnvelopeQuickReleasing() && v->isPlayingChannel (midiChannel))
                {
                    v->stopNote (1.0f, true);
                    unlistNote (midiNoteNumber);
                    removeNoteFromList (heldKeys, midiNoteNumber);
                }

                if (v->isVoiceActive())
                    sounding += v->isAmpEnvelopeQuickReleasing() ? 0 : 1;
                else if (firstFree == nullptr && v->canPlaySound (sound))
                    firstFree = v;
            }
        }
        else
        {
            for (auto* v : cachedVoices (usableVoices))
            {
                if (v == nullptr)
                    continue;

                const int current = v->getCurrentlyPlayingNote();

                if (voiceMode == mono)
                {
                    if (current == midiNoteNumber && v->isPlayingChannel (midiChannel))
                    {
                        // In mono the same note struck again fades its old voice quickly instead
                        // of with its full release.
                        v->stopNote (0.0f, true);
                        v->quickReleaseEnvelopes();
                        unlistNote (midiNoteNumber);
                        removeNoteFromList (heldKeys, midiNoteNumber);
                    }
                }
                else if (current != -1 && current != lastNote)
                {
                    v->stopNote (0.0f, true);
                    unlistNote (midiNoteNumber);
                    removeNoteFromList (heldKeys, midiNoteNumber);
                }
            }
        }

        // Notes still listed in legato mean the new one continues a phrase, so the display voice
        // is kept for reuse. In other cases it is cleared, and the voice taken below replaces it.
        if (hasListedNotes() && voiceMode == legato)
        {
            legatoActive = true;
        }
        else
        {
            displayVoice = -1;
            legatoActive = false;
        }

        if (voiceMode == poly)
        {
            // Voices past the usable ones are silent; counted all the same.
            if (! (voiceTypesChecked && pastUsableSilent))
                for (int i = juce::jmin (usableVoices, (int) maxVoices); i < voices.size(); ++i)
                    if (auto* v = voiceAt (i))
                        sounding += v->isVoiceActive() && ! v->isAmpEnvelopeQuickReleasing() ? 1 : 0;

            makeRoomPoly (sounding);
        }
        else
        {
            makeRoomForNote (midiChannel);
        }

        // Listed after room was made: in mono that step unlists the notes that sound, and could
        // take the new one with them.
        listNote (midiNoteNumber);
        if (sustainDown)
            pushBounded (sustainedNotes, midiNoteNumber);

        // Only mono and legato return to older keys, so poly does not fill heldKeys. The test
        // keeps a key from being listed twice.
        if (voiceMode != poly && ! contains (heldKeys, midiNoteNumber))
        {
            pushBounded (heldKeys, midiNoteNumber);
            if (sustainDown)
                pushBounded (sustainedNotes, midiNoteNumber);
        }

        // Per-note sources: written at every note-on while latched, else only
        // when the last forced refresh is 256 samples or more ago.
        const bool refresh = sampleCounter >= sourceRefreshSamples;

        if (latchSwitchOn (sourceVelocity) || refresh)
            writeMidiSource (sourceVelocity, velocity);
        // Key 64 gives 0 and key 96 gives 0.5.
        if (latchSwitchOn (sourceKeyTrack) || refresh)
            writeMidiSource (sourceKeyTrack, (float) (midiNoteNumber - 64) * 0.015625f);
        if (latchSwitchOn (sourceAlternate) || refresh)
        {
            alternateValue = -alternateValue;
            writeMidiSource (sourceAlternate, alternateValue);
        }
        if (latchSwitchOn (sourceRandom) || refresh)
            writeMidiSource (sourceRandom, (random.nextFloat() - 0.5f) * 2.0f);
        if (refresh)
            sampleCounter = 0;

        // Past the branch above, only a continued legato phrase still has a display voice; a voice
        // taken fresh is published by takeVoice.
        if (displayVoice >= 0 && globalData != nullptr)
            globalData->lastStartedVoice.store (displayVoice, std::memory_order_relaxed);

        if (anySharedUnitActive)
            for (int p = 0; p < 6; ++p)
                if (sharedUnitActive[p])
                    sharedEngineAt (p).noteOn (-1);

        juce::SynthesiserVoice* target = nullptr;

        if (voiceMode == legato && displayVoice == -1)
            lastNote = midiNoteNumber;

        // The phrase moves on in the same voice, provided that voice still has the previous note
        // as its own. If not, a free voice is taken as for a first note.
        if (voiceMode == legato && legatoActive && displayVoice != -1)
        {
            auto* v = voiceAt (juce::jmax (displayVoice, 0));
            if (v != nullptr && v->getOwnNote() == lastNote)
                target = v;
        }

        if (target == nullptr)
            target = voiceMode == poly ? takeVoice (firstFree) : takeFreeVoice (sound);

        // The framework's startVoice does nothing for a null voice, so a note without a free voice
        // stays silent.
        startVoice (target, sound, midiChannel, midiNoteNumber, velocity);

        if (voiceMode != poly)
            forgetKeptVoices();
        else if (target != nullptr && target == firstFree && firstFreeIndex >= 0)
            keepVoice (firstFreeIndex);
    }

    // Set after the loop, because the legato tests above compare with the note before this one.
    lastNote = midiNoteNumber;
    noteOnCounter = noteOnCounter >= INT_MAX - 1 ? 0 : noteOnCounter + 1;
}

juce::SynthesiserVoice* TorvinSynthesiser::findFreeVoice (juce::SynthesiserSound* sound, int, int, bool) const
{
    const juce::ScopedLock sl (lock);
    // Taking a voice also makes it the display voice, hence the cast. The steal argument has no
    // effect: room is made by makeRoomPoly and makeRoomForNote before a voice is looked for.
    return const_cast<TorvinSynthesiser*> (this)->takeFreeVoice (sound);
}

TorvinVoice* TorvinSynthesiser::takeFreeVoice (juce::SynthesiserSound* sound) noexcept
{
    for (auto* voice : cachedVoices (usableVoices))
        if (voice != nullptr && ! voice->isVoiceActive() && voice->canPlaySound (sound))
            return takeVoice (voice);

    return nullptr;
}

TorvinVoice* TorvinSynthesiser::takeVoice (TorvinVoice* voice) noexcept
{
    // The started voice becomes the display voice.
    if (voice != nullptr)
    {
        displayVoice = voice->getVoiceIndex();
        if (globalData != nullptr)
            globalData->lastStartedVoice.store (displayVoice, std::memory_order_relaxed);
    }

    return voice;
}

void TorvinSynthesiser::makeRoomForNote (int midiChannel)
{
    if (voiceMode == poly)
    {
        makeRoomPoly (countSoundingVoices());
        return;
    }

    if (voiceMode == mono)
    {
        // A listed note that no voice on this channel plays stays in the list and is the highest
        // again next time, so the count of rounds is bounded.
        for (int iteration = 0; iteration < 33 && hasListedNotes(); ++iteration)
        {
            const int highest = highestListedNote();

            for (int i = 0; i < voices.size(); ++i)
            {
                auto* v = voiceAt (i);
                if (v != nullptr && v->getCurrentlyPlayingNote() == highest && v->isPlayingChannel (midiChannel))
                {
                    quickRelease (*v);
                    unlistNote (highest);
                    break;
                }
            }
        }

        // Notes already released leave the list but may still ring; in mono they are faded quickly
        // as well.
        for (int i = 0; i < voices.size(); ++i)
            if (auto* v = voiceAt (i))
                if (v->isPlayingChannel (midiChannel) && v->isPlayingButReleased())
                    v->quickReleaseEnvelopes();
        return;
    }

    // At the start of a legato phrase, voices left over on the channel fade quickly; within a
    // phrase the sounding voice is kept for the new note.
    if (! hasListedNotes() && ! legatoActive)
        for (int i = 0; i < voices.size(); ++i)
            if (auto* v = voiceAt (i))
                if (v->isPlayingChannel (midiChannel))
                    v->quickReleaseEnvelopes();
}

// Lets voices go until a new one fits under the limit. It picks released voices first, or with the
// pedal down those whose notes are no longer in sustainedNotes and then the oldest sustained note,
// and falls back on the first sounding voice.
void TorvinSynthesiser::makeRoomPoly (int sounding)
{
    // With 10 usable voices the limit is 6: at 5 sounding there is room, at 6 one pass runs, at 7
    // two. The four spare voices let a new note start while stolen ones still fade.
    const int limit = usableVoices - 4;

    if (sounding < limit)
        return;

    const int passes = sounding - limit + 1;
    const int usable = juce::jmin (usableVoices, voices.size());
    const auto roomMade = [this, limit] { return countSoundingVoices() - limit + 1 <= 0; };

    // A voice already fading out quickly is not picked again.
    const auto pickable = [] (TorvinVoice* v) { return v != nullptr && v->isVoiceActive() && ! v->isAmpEnvelopeQuickReleasing(); };

    for (int pass = 0; pass < passes; ++pass)
    {
        bool freed = false;

        if (! sustainDown)
        {
            releaseCandidates.clear();

            for (int j = 0; j < usable; ++j)
            {
                auto* v = voiceAt (j);
                if (v != nullptr && v->isPlayingButReleased() && ! v->isAmpEnvelopeQuickReleasing()
                    && releaseCandidates.size() < releaseCandidates.capacity())
                    releaseCandidates.push_back ({ v->getStartStamp(), j, v->getCurrentlyPlayingNote() });
            }

            if (! releaseCandidates.empty())
            {
                // Highest note first, and among equal notes the lower start stamp first.
                std::sort (releaseCandidates.begin(), releaseCandidates.end(),
                           [] (const ReleaseCandidate& a, const ReleaseCandidate& b)
                           { return a.note != b.note ? a.note > b.note : a.stamp < b.stamp; });

                // The highest released note goes, unless a note appears twice: from 72, 67 with
                // stamp 3 and 67 with stamp 8, the choice is 67 with stamp 3, since the other 67
                // still carries that pitch.
                auto chosen = releaseCandidates.front();
                for (size_t k = 0; k + 1 < releaseCandidates.size(); ++k)
                    if (releaseCandidates[k].note == releaseCandidates[k + 1].note)
                    {
                        chosen = releaseCandidates[k];
                        break;
                    }

                quickReleaseAt (chosen.voiceIndex);
                unlistNote (chosen.note);
                freed = true;
            }
        }
        else
        {
            bool satisfied = false;

            for (int r = 0; r < passes; ++r)
            {
                for (int j = 0; j < usable; ++j)
                {
                    auto* v = voiceAt (j);
                    if (pickable (v) && v->isSustainPedalDown() && ! contains (sustainedNotes, v->getOwnNote()))
                    {
                        v->setSustainPedalDown (false);
                        quickRelease (*v);
                        keepVoice (j);
                        unlistNote (v->getOwnNote());

                        if (roomMade())
                        {
                            satisfied = true;
                            break;
                        }
                    }
                }
            }

            if (satisfied)
            {
                freed = true;
            }
            else if (! sustainedNotes.empty())
            {
                // Notes are added at the back, so the front one was added first. It is taken out
                // of the list here, so the next pass moves on to the one after it.
                const int oldest = sustainedNotes.front();
                sustainedNotes.erase (sustainedNotes.begin());

                for (int r = 0; r < passes; ++r)
                {
                    for (int j = 0; j < usable; ++j)
                    {
                        auto* v = voiceAt (j);
                        if (pickable (v) && (v->getCurrentlyPlayingNote() == oldest || ! v->isSustainPedalDown()))
                        {
                            // Read before the release, which may clear the voice's note.
                            const int note = v->getCurrentlyPlayingNote();
                            v->setSustainPedalDown (false);
                            quickRelease (*v);
                            keepVoice (j);
                            unlistNote (note);
                            break;
                        }
                    }

                    if (roomMade())
                        break;
                }

                freed = true;
            }
        }

        // The last resort takes the first sounding voice by index, even if its key is down.
        if (! freed)
        {
            for (int j = 0; j < usable; ++j)
            {
                auto* v = voiceAt (j);
                if (pickable (v) && v->getCurrentlyPlayingNote() >= 0)
                {
                    const int note = v->getCurrentlyPlayingNote();
                    v->setSustainPedalDown (false);
                    quickRelease (*v);
                    keepVoice (j);
                    unlistNote (note);
                    break;
                }
            }
        }
    }
}

// Releases a note: it leaves the lists, its voices stop unless a pedal holds them, and mono or
// legato then return to the last key still held. The caller holds the lock.
void TorvinSynthesiser::stopNoteLocked (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    unlistNote (midiNoteNumber);
    removeNoteFromList (heldKeys, midiNoteNumber);
    // The key just released is out of heldKeys by now, so this asks whether other keys still hold
    // the phrase.
    legatoActive = ! heldKeys.empty() && voiceMode == legato;

    // The voice's sound is looked at only once its note matches: taking it
    // costs a reference count each time.
    const auto playsNote = [midiNoteNumber, midiChannel] (juce::SynthesiserVoice& voice)
    {
        if (voice.getCurrentlyPlayingNote() != midiNoteNumber || ! voice.isPlayingChannel (midiChannel))
            return false;

        const auto sound = voice.getCurrentlyPlayingSound();
        return sound != nullptr && sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel);
    };

    const bool polyMode = voiceMode == poly;
    const auto release = [&] (juce::SynthesiserVoice& voice)
    {
        // The key mark goes up even when a pedal holds the voice; the framework's pedal-up
        // handling looks at that mark to decide which voices to stop.
        voice.setKeyDown (false);

        if (! (voice.isSustainPedalDown() || voice.isSostenutoPedalDown()))
        {
            unlistNote (midiNoteNumber);
            removeNoteFromList (heldKeys, midiNoteNumber);
            voice.stopNote (velocity, allowTailOff);
        }
    };

    if (polyMode && keepsVoicesFor (midiNoteNumber))
    {
        // Only the voices of the note can play it.
        for (uint32_t m = kept.byNote[midiNoteNumber]; m != 0; m &= m - 1)
        {
            const int i = lowestBit (m);
            if (auto* voice = voices.getUnchecked (i); playsNote (*voice))
            {
                release (*voice);
                keepVoice (i);
            }
        }
    }
    else
    {
        forgetKeptVoices();

        for (auto* voice : voices)
        {
            if (playsNote (*voice))
            {
                release (*voice);
            }
            else if (! polyMode && ! hasListedNotes() && ! voices.isEmpty())
            {
                // In mono and legato, once no note is listed, the first voice is let go as well,
                // whatever note it plays, unless a pedal holds it.
                auto* first = voices.getUnchecked (0);
                first->setKeyDown (false);

                if (! (first->isSustainPedalDown() || first->isSostenutoPedalDown()))
                    first->stopNote (velocity, allowTailOff);
            }
        }
    }

    if (voiceMode == mono)
    {
        // Hold 60, then 64: starting 64 took 60 off the list but left it in heldKeys. When 64 is
        // released the list is empty and 60 starts again with the last velocity, unless monoMode
        // is set, which forgets the held keys instead.
        if (! heldKeys.empty() && ! hasListedNotes())
        {
            if (globalData == nullptr || globalData->monoMode.load (std::memory_order_relaxed) == 0)
                startNoteLocked (midiChannel, heldKeys.back(), lastVelocity);
            else
                heldKeys.clear();
        }
    }
    else if (voiceMode == legato)
    {
        if (! hasListedNotes())
        {
            heldKeys.clear();
        }
        else if (! heldKeys.empty() && displayVoice >= 0)
        {
            // Hold 60, then 64 and release 64: the voice still plays 64 while the last held key is
            // 60, so 60 is started and the voice moves back.
            auto* v = voiceAt (displayVoice);
            if (v != nullptr && v->getCurrentlyPlayingNote() != heldKeys.back())
                startNoteLocked (midiChannel, heldKeys.back(), lastVelocity);
        }
        else
        {
            clearNoteList();
            heldKeys.clear();
        }
    }

    if (! hasListedNotes() && heldKeys.empty())
        polyAftertouchSeen = false;

    if (! polyMode)
        forgetKeptVoices();

    if (anySharedUnitActive)
        for (int u = 0; u < 3; ++u)
            if (sharedUnitActive[3 + u] && globalData != nullptr
                && globalData->stepSeqModes[u].load (std::memory_order_relaxed) == 1)
                mpeEngines[u].noteOff (0);
}

//==============================================================================
void TorvinSynthesiser::handlePitchWheel (int, int wheelValue)
{
    // The centre 8192 gives 0 and the top 16383 gives about 0.9999.
    const float value = (float) (wheelValue - 8192) * pitchWheelScale;
    writeMidiSource (sourcePitchBend, value);

    if (globalData != nullptr)
        globalData->pitchBendValue.store (value, std::memory_order_relaxed);
}

void TorvinSynthesiser::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    if (controllerNumber == 1)
    {
        // Divided by 128, so the top value 127 gives about 0.992.
        modWheelSmoother.setTargetValue ((float) controllerValue / 128.0f);
        modWheelValue = modWheelSmoother.getNextValue();
        writeMidiSource (sourceModWheel, modWheelValue);
        return;
    }

    if (controllerNumber != 0x40)
        return;

    // Any value above 0 counts as down here, while the framework's own pedal handling switches at
    // 64.
    sustainDown = controllerValue > 0;

    if (midiChannel >= 1 && midiChannel <= 16)
        handleSustainPedal (midiChannel, controllerValue >= 64);

    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        if (midiChannel <= 0 || voice->isPlayingChannel (midiChannel))
            voice->controllerMoved (controllerNumber, controllerValue);

    if (sustainDown)
    {
        for (auto* voice : voices)
            if (voice->isVoiceActive())
            {
                voice->setSustainPedalDown (true);
                pushBounded (sustainedNotes, voice->getCurrentlyPlayingNote());
            }
        return;
    }

    sustainedNotes.clear();

    // Notes the pedal held and released are no longer switched on: drop them
    // from the lists unless a held key still plays them.
    for (auto* voice : voices)
    {
        if (! voice->isVoiceActive() || voice->isKeyDown() || voice->isSostenutoPedalDown())
            continue;

        const int note = voice->getCurrentlyPlayingNote();
        bool stillHeld = false;

        for (auto* other : voices)
            if (other->isVoiceActive() && other->isKeyDown() && other->getCurrentlyPlayingNote() == note)
                stillHeld = true;

        if (! stillHeld && note >= 0)
        {
            unlistNote (note);
            removeNoteFromList (heldKeys, note);
        }
    }
}

void TorvinSynthesiser::handleAftertouch (int, int midiNoteNumber, int aftertouchValue)
{
    const juce::ScopedLock sl (lock);
    const int limit = juce::jmin (usableVoices, voices.size());

    for (int i = 0; i < limit; ++i)
    {
        auto* v = voiceAt (i);
        if (v != nullptr && v->isVoiceActive() && v->getCurrentlyPlayingNote() == midiNoteNumber)
        {
            // The first voice playing the note takes the value, and the search ends there.
            v->setPolyAftertouch ((float) aftertouchValue * aftertouchScale);
            polyAftertouchSeen = true;
            return;
        }
    }
}

void TorvinSynthesiser::handleChannelPressure (int, int channelPressureValue)
{
    pressureSmoother.setTargetValue ((float) channelPressureValue / 128.0f);
    pressureValue = pressureSmoother.getNextValue();
    writeMidiSource (sourcePressure, pressureValue);
}

void TorvinSynthesiser::releaseAllVoices()
{
    const juce::ScopedLock sl (lock);

    for (int i = 0; i < voices.size(); ++i)
    {
        auto* v = voiceAt (i);
        if (v == nullptr)
            continue;

        // A voice whose key is up but that a pedal holds keeps sounding.
        if (v->isKeyDown())
            quickRelease (*v);
        else if (v->isPlayingButReleased())
            v->quickReleaseEnvelopes();
    }

    // With the lists empty, a later note-off cannot bring back a held key in mono or legato.
    heldKeys.clear();
    clearNoteList();
    sustainedNotes.clear();
    noteOnCounter = 0;

    modWheelSmoother.setCurrentAndTargetValue (modWheelSmoother.getTargetValue());
    pressureSmoother.setCurrentAndTargetValue (pressureSmoother.getTargetValue());
}

//==============================================================================
Torvin_ModEngineBase& TorvinSynthesiser::sharedEngineAt (int position) noexcept
{
    // Positions 0 and 1 are the LFO engines, 2 is sahEngine, and 3 to 5 are stepSeqEngines or,
    // when the unit's mode is not 0, mpeEngines. Positions outside 0 to 5 are brought to the
    // nearest engine.
    if (position < 2)
        return lfoEngines[juce::jmax (0, position)];
    if (position == 2)
        return sahEngine;

    const int u = juce::jmin (position - 3, 2);
    const bool envelopeMode = globalData != nullptr && globalData->stepSeqModes[u].load (std::memory_order_relaxed) != 0;
    return envelopeMode ? static_cast<Torvin_ModEngineBase&> (mpeEngines[u]) : stepSeqEngines[u];
}

void TorvinSynthesiser::runSharedModulators (int n) noexcept
{
    // Channels 0 to 5 take the units and 6 to 9 the macros, so fewer than ten cannot hold the
    // result.
    if (globalModBlock.getNumChannels() < 10)
        return;

    // Stretches longer than the prepared block size carry their first part.
    n = juce::jmin (n, (int) globalModBlock.getNumSamples());

    if (n <= 0)
        return;

    // sahEngine reads the same block it writes into, so the order decides whether it sees another
    // unit's values from this stretch or from the one before.
    for (const int p : unitOrder)
    {
        if (! sharedUnitActive[p])
            continue;

        const auto target = globalModBlock.getSingleChannelBlock ((size_t) p).getSubBlock (0, (size_t) n);

        if (p == 2)
            sahEngine.processWithSources (target, midiSourceBlock, globalModBlock, 0.0f, true, 0, false, n);
        else
            sharedEngineAt (p).processBlock (target, 0.0f, true, p >= 3 ? -1 : 0, false, n);
    }

    macroEngine.processMacros (globalModBlock.getSubsetChannelBlock (6, 4).getSubBlock (0, (size_t) n));
}

void TorvinSynthesiser::applyMasterGain (juce::AudioBuffer<float>& output, int startSample, int n,
                                         juce::SmoothedValue<float> (&smoothers)[2]) noexcept
{
    const int channels = juce::jmin (2, output.getNumChannels());

    // Both channels get the same target and ramp length, so the first one speaks for both.
    if (smoothers[0].isSmoothing())
    {
        for (int c = 0; c < 2; ++c)
        {
            if (c >= channels)
            {
                // On a mono output the second smoother still moves on, so the two stay in step.
                smoothers[c].skip (n);
                continue;
            }

            float* samples = output.getWritePointer (c, startSample);
            for (int i = 0; i < n; ++i)
                samples[i] *= smoothers[c].getNextValue();
        }
        return;
    }

    // Zero times any gain is zero. The test stands after the ramp, which has to advance over
    // silence too.
    if (output.hasBeenCleared())
        return;

    for (int c = 0; c < channels; ++c)
    {
        const float gain = smoothers[c].getCurrentValue();

        if (gain == 0.0f)
            output.clear (c, startSample, n);
        else if (gain != 1.0f)
            output.applyGain (c, startSample, n, gain);
    }
}

void TorvinSynthesiser::applyLimiter (juce::AudioBuffer<float>& output, int startSample, int n) noexcept
{
    const bool on = globalData != nullptr && globalData->masterLimiter.load (std::memory_order_relaxed);
    const int channels = juce::jmin (2, output.getNumChannels());

    if (on && channels > 0)
    {
        juce::dsp::AudioBlock<float> block (output.getArrayOfWritePointers(), (size_t) channels, (size_t) startSample, (size_t) n);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    else
    {
        // Clears what the limiter remembers, so switching it on later does not bring back old
        // samples.
        limiter.reset();
    }

    // The limiter's look-ahead delays the output: report it while it is on.
    const int latency = on ? limiter.getHoldLength() : 0;

    if (latency != reportedLatency && globalData != nullptr)
    {
        // The new value is stored before the flag, so a reader that sees the flag finds the value
        // that belongs to it. Without a model nothing counts as reported.
        reportedLatency = latency;
        globalData->latencySamples.store (latency);
        globalData->latencyChanged.store (true);
    }
}

// Runs after each stretch and keeps a display voice while it plays. When its note has ended the
// display voice is dropped, and the next call looks for another playing voice, from the highest
// index down.
void TorvinSynthesiser::updateDisplayVoice() noexcept
{
    if (displayVoice != -1)
    {
        displayWasActive = true;
        auto* v = voiceAt (displayVoice);

        if (v == nullptr || v->getCurrentlyPlayingNote() == -1)
        {
            noteOnCounter = 0;
            displayVoice = -1;
        }
        return;
    }

    for (int i = voices.size(); --i >= 0;)
    {
        if (voices.getUnchecked (i)->getCurrentlyPlayingNote() != -1)
        {
            displayVoice = i;
            if (globalData != nullptr)
                globalData->lastStartedVoice.store (i, std::memory_order_relaxed);
            break;
        }
    }

    // The first call that begins without a display voice, after one was shown, sets the envelope
    // displays to 0.
    if (displayWasActive)
    {
        displayWasActive = false;
        if (globalData != nullptr)
            for (const int id : envelopeDisplayIds)
                globalData->modulationDisplay[id].store (0.0f, std::memory_order_relaxed);
    }

    for (auto& engine : mpeEngines)
        engine.reset();
}

void TorvinSynthesiser::setDisplayModBlock (juce::dsp::AudioBlock<float> block) noexcept
{
    // The shown channels point into this block until showChannelsOf turns them to a voice's own;
    // channels the block lacks are null.
    displayModBlock = block;
    shownVoice = nullptr;
    shownPosition = -1;

    for (size_t c = 0; c < (size_t) numDisplayChannels; ++c)
        shownChannels[c] = c < block.getNumChannels() ? block.getChannelPointer (c) : nullptr;
}

bool TorvinSynthesiser::canShowChannelsOf (const TorvinVoice* voice) const noexcept
{
    if (voice == nullptr || copiesDisplayChannels)
        return false;

    // A smaller block would leave readers running past its end, so the voice must cover the
    // display block in channels and samples.
    const auto own = voice->getModBlock();
    return own.getNumChannels() >= juce::jmin (displayModBlock.getNumChannels(), (size_t) numDisplayChannels)
        && own.getNumSamples() >= displayModBlock.getNumSamples();
}

// The shown pointers lead into a voice's own block. Before that voice writes again, its values are
// copied into the display block and the pointers go back there.
void TorvinSynthesiser::keepShownChannels() noexcept
{
    if (shownVoice == nullptr)
        return;

    // Read through the voice list: a voice taken out of it has nothing to keep.
    if (voiceAt (shownPosition) == shownVoice)
        displayModBlock.copyFrom (shownVoice->getModBlock());

    setDisplayModBlock (displayModBlock);
}

void TorvinSynthesiser::showChannelsOf (const TorvinVoice& voice, int position) noexcept
{
    if (! canShowChannelsOf (&voice))
    {
        displayModBlock.copyFrom (voice.getModBlock());
        return;
    }

    const auto own = voice.getModBlock();
    for (size_t c = 0; c < (size_t) numDisplayChannels; ++c)
        shownChannels[c] = c < own.getNumChannels() ? own.getChannelPointer (c) : nullptr;

    shownVoice = &voice;
    shownPosition = position;
}

void TorvinSynthesiser::resetSound() noexcept
{
    // The caller does not wait for a render under way. If the lock is taken the request is left as
    // a flag, which renderVoices picks up at its next stretch.
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
    {
        soundResetPending.store (true);
        return;
    }
    resetVoicesAndLimiter();
}

void TorvinSynthesiser::resetVoicesAndLimiter() noexcept
{
    // Cleared first, so a request that arrives during the reset is carried out again.
    soundResetPending.store (false);

    for (int i = 0; i < voices.size(); ++i)
        if (auto* v = voiceAt (i))
            v->resetSound();

    heldKeys.clear();
    clearNoteList();
    sustainedNotes.clear();
    noteOnCounter = 0;
    limiter.reset();
}

void TorvinSynthesiser::renderVoices (juce::AudioBuffer<float>& output, int startSample, int n)
{
    // Voices end and stop fading inside the render.
    forgetKeptVoices();
    cacheVoiceTypes();

    if (soundResetPending.load())
        resetVoicesAndLimiter();

    // Added in long long and held at INT_MAX, so a long pause between notes cannot overflow it.
    // startNoteLocked compares it with 256.
    sampleCounter = (int) juce::jmin ((long long) INT_MAX, (long long) sampleCounter + juce::jmax (0, n));

    if (n > 0)
    {
        if (globalData != nullptr)
        {
            // With a voiceMode above 0 all six units are shared; otherwise a unit is shared only
            // when its trigger setting is above 0.
            const bool shareAll = globalData->voiceMode.load (std::memory_order_relaxed) > 0;
            const bool trig[6] = {
                lfoData != nullptr && lfoData->units[0].triggerMode.load (std::memory_order_relaxed) > 0,
                lfoData != nullptr && lfoData->units[1].triggerMode.load (std::memory_order_relaxed) > 0,
                sahData != nullptr && sahData->trigger.load (std::memory_order_relaxed) > 0,
                stepSeqData != nullptr && stepSeqData->units[0].triggerMode.load (std::memory_order_relaxed) > 0,
                stepSeqData != nullptr && stepSeqData->units[1].triggerMode.load (std::memory_order_relaxed) > 0,
                stepSeqData != nullptr && stepSeqData->units[2].triggerMode.load (std::memory_order_relaxed) > 0,
            };

            anySharedUnitActive = false;
            for (int p = 0; p < 6; ++p)
            {
                sharedUnitActive[p] = trig[p] || shareAll;
                anySharedUnitActive = anySharedUnitActive || sharedUnitActive[p];
                globalData->globalModulatorActive[p].store (sharedUnitActive[p], std::memory_order_relaxed);
            }
        }

        if (lfoData != nullptr)
            lfoData->beginTraceBlock();
        if (stepSeqData != nullptr)
            stepSeqData->beginTraceBlock();
        if (oscData != nullptr)
            oscData->beginTraceBlock();

        if (globalData != nullptr)
        {
            // The filter slots' resonance ramps jump to their values here once
            // the filter section is wired in.
            globalData->stateRestored.exchange (false);

            // A setting of 0 gives 0.01 Hz, 1 gives 20 Hz and 0.5 gives about 1.19 Hz.
            const float x = globalData->vibratoRate.value.load (std::memory_order_relaxed);
            globalData->vibratoRateHz.store ((std::exp (std::log (256.0f) * x) - 1.0f) / 255.0f * 19.99f + 0.01f,
                                             std::memory_order_relaxed);

            if (globalData->modSourceOverride1.load (std::memory_order_relaxed) == 1)
                writeMidiSource (sourcePressure, pressureValue);
            if (globalData->modSourceOverride2.load (std::memory_order_relaxed) == 1)
                writeMidiSource (sourceModWheel, modWheelValue);
            globalData->pressureCopy.store (midiSource (sourcePressure), std::memory_order_relaxed);
        }

        runSharedModulators (n);
    }

    // With no display voice the last one stays in view, so the display does not jump while nothing
    // sounds. The index is held inside the usable voices, whose number may have been reduced.
    const int d = displayVoice >= 0 ? displayVoice : lastDisplayVoice;
    const int displayPosition = juce::jmin (d, usableVoices - 1);
    modDisplayVoice = d >= 0 && displayModBlock.getNumChannels() > 0 ? voiceAt (displayPosition) : nullptr;
    readModChannels = channelReaders.readChannels();

    // A stretch after which no voice's own channels are shown leaves the
    // values shown so far in the display block, before the voices write anew.
    if (! canShowChannelsOf (modDisplayVoice))
        keepShownChannels();

    renderVoicesSideBySide (output, startSample, n);

    if (displayVoice >= 0)
        lastDisplayVoice = displayVoice;

    // The voices do not change the display voice while they render.
    if (modDisplayVoice != nullptr)
        showChannelsOf (*modDisplayVoice, displayPosition);

    if (globalData != nullptr)
    {
        for (int k = 0; k < 7; ++k)
            globalData->modulationDisplay[sourceDisplayIds[k]].store (midiSource (k), std::memory_order_relaxed);

        // Poly aftertouch of the shown voice takes the place of the channel pressure written just
        // above; a value below 0 leaves the pressure in place.
        if (polyAftertouchSeen && lastDisplayVoice >= 0)
            if (auto* v = voiceAt (juce::jmin (lastDisplayVoice, usableVoices - 1)))
                if (v->getPolyAftertouch() >= 0.0f)
                    globalData->modulationDisplay[sourceDisplayIds[2]].store (v->getPolyAftertouch(), std::memory_order_relaxed);
    }

    // Comes after the displays were written, because it may drop or change the display voice.
    updateDisplayVoice();

    if (! hasListedNotes())
    {
        if (filterData != nullptr)
            filterData->refreshIdleDisplay();
        if (oscData != nullptr)
            oscData->copyPdParametersToDisplay();
        polyAftertouchSeen = false;
    }

    if (n > 0)
    {
        if (lfoData != nullptr)
            lfoData->endTraceBlock();
        if (stepSeqData != nullptr)
            stepSeqData->endTraceBlock();
        if (oscData != nullptr)
            oscData->endTraceBlock();
    }
}

// Renders the voices that work in chunks together, phase by phase, so that like parts of several
// voices can be computed in one go. A phase is finished for all of them before the next one
// begins, since it uses the results of the one before.
void TorvinSynthesiser::renderVoicesSideBySide (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    TorvinVoice* staged[maxVoices] {};
    bool sounding[maxVoices] {};
    int numStaged = 0;
    int capacity = INT_MAX;

    for (int i = 0; i < voices.size(); ++i)
    {
        auto* v = voices.getUnchecked (i);
        auto* voice = voiceAt (i);

        // A voice that gives no chunk capacity renders alone, straight into the output.
        if (voice != nullptr && numStaged < maxVoices && voice->getChunkCapacity() > 0)
        {
            staged[numStaged++] = voice;
            capacity = juce::jmin (capacity, voice->getChunkCapacity());
        }
        else
        {
            v->renderNextBlock (output, startSample, numSamples);
        }
    }

    if (numStaged == 0)
        return;

    // Stretches longer than the prepared block size are rendered in pieces.
    do
    {
        // With a capacity of 512, a stretch of 1200 samples runs as 512, 512 and 176.
        const int n = juce::jmin (numSamples, capacity);

        for (int i = 0; i < numStaged; ++i)
            sounding[i] = staged[i]->startChunk (n);

        // The oscillators' downsamplers and string chains of all voices, side by side.
        {
            constexpr int most = maxVoices * TorvinVoice::maxPendingDownsamplers;
            vxdsp::PolyphaseDownsampler* downsamplers[most];
            float* outs[most];
            int count = 0;
            for (int i = 0; i < numStaged; ++i)
                if (sounding[i])
                    count += staged[i]->getPendingDownsamplers (downsamplers + count, outs + count);
            vxdsp::PolyphaseDownsampler::processSideBySide (downsamplers, outs, count, n);

            PluckOscEngine* strings[maxVoices * TorvinVoice::maxPendingStrings];
            int numStrings = 0;
            for (int i = 0; i < numStaged; ++i)
                if (sounding[i])
                    numStrings += staged[i]->getPendingStrings (strings + numStrings);
            PluckOscEngine::runChains (strings, numStrings);
        }

        for (int i = 0; i < numStaged; ++i)
            if (sounding[i])
                staged[i]->completeChunk (n);

        // The filter slots of all voices, stage by stage, with their cores in lanes.
        for (;;)
        {
            // Each round runs the present stage of the unfinished sections and then advances them.
            // The loop ends in the round that finds every sounding voice finished.
            bool pending = false;

            for (int i = 0; i < numStaged; ++i)
            {
                auto& section = staged[i]->getFilterSection();
                if (! sounding[i] || section.isFinished())
                    continue;

                pending = true;
                // A section's pending slots run in order (the second may take
                // what the first gives): all in the lanes, or all alone.
                const int count = section.getNumPendingSlots();
                const bool fit = filterLanes.getNumSlots() + count <= FilterLaneRunner::maxSlots;
                for (int k = 0; k < count; ++k)
                    if (! fit || ! filterLanes.add (section.getPendingSlot (k)))
                        section.getPendingSlot (k).runCore();
            }

            if (! pending)
                break;

            // Runs the slots gathered in this round; advance comes after it, because it moves on
            // from their results.
            filterLanes.run();

            for (int i = 0; i < numStaged; ++i)
                if (sounding[i] && ! staged[i]->getFilterSection().isFinished())
                    staged[i]->getFilterSection().advance();
        }

        TorvinVoice* finishing[maxVoices];
        int numFinishing = 0;
        for (int i = 0; i < numStaged; ++i)
            if (sounding[i])
                finishing[numFinishing++] = staged[i];

        TorvinVoice::blockDc (finishing, numFinishing, n);

        for (int i = 0; i < numFinishing; ++i)
            finishing[i]->finishChunk (output, startSample, n);

        startSample += n;
        numSamples -= n;
    } while (numSamples > 0);
}

void TorvinSynthesiser::renderMasterSection (juce::AudioBuffer<float>& output, int startSample, int n) noexcept
{
    if (n > 0 && output.getNumChannels() > 0)
    {
        // Without a model the fader stands at its centre, which volumeCurve maps to exactly 1.
        const float volume = globalData != nullptr ? globalData->masterVolume.load (std::memory_order_relaxed) : 0.5f;
        const float volumeGain = volumeCurve.gainAt (volume);
        // Setting the same target again does not restart a ramp, so this can run on each call.
        for (auto& smoother : volumeSmoothers)
            smoother.setTargetValue (volumeGain);
        applyMasterGain (output, startSample, n, volumeSmoothers);

        // The boost target moves when the flag reports a change, and exchange clears the flag in
        // the same step.
        if (globalData == nullptr || globalData->masterBoostChanged.exchange (false))
        {
            const float target = globalData != nullptr && globalData->masterBoost.load (std::memory_order_relaxed) ? boostFactor : 1.0f;
            for (auto& smoother : boostSmoothers)
                smoother.setTargetValue (target);
        }
        applyMasterGain (output, startSample, n, boostSmoothers);

        // Last in the chain, so it also catches the peaks that volume and boost raise.
        applyLimiter (output, startSample, n);
    }
}
