/*
 * Plays one note of a polyphonic synthesiser, from MIDI source values and modulators through
 * oscillators, noise, filter and DC blocker into the output buffer. A note start latches the
 * oscillator mode, and the render calls then work in chunks no longer than the prepared block
 * size. Each chunk is cut into stages (startChunk, pending downsamplers and strings,
 * completeChunk, filter slots, blockDc, finishChunk) that must run in that order, since each reads
 * what the one before left in the voice's blocks. Working memory comes from the synthesiser's
 * shared scratch where it is large enough, so its contents do not outlast the voice's stage.
 */
#include "engine/voice/TorvinVoice.h"

#include "engine/voice/TorvinSynthesiser.h"
#include "engine/voice/VoiceModels.h"
#include "dsp/mod/ModulationRouting.h"
#include "models/ModelOrOwn.h"
#include "models/LfoData.h"
#include "models/MathData.h"
#include "models/SahData.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"
#include "platform/MtsEspClient.h"

#include <cmath>
#include <iterator>

namespace
{
// The value of voiceMode that lets a note replace the sounding one; it takes effect only while the
// synthesiser also reports legato as active.
constexpr int legatoMode = 2;

// The oscillator modes, as the mode parameter numbers them.
enum OscModeNumber
{
    twoOscMode = 0,
    threeOscMode = 1,
    modOscMode = 2,
    pdOscMode = 3,
    vecOscMode = 4,
    pluckMode = 5,
    // Returned by runningOscMode when nothing can be rendered. The same number, written as a plain
    // -1, marks pendingOscillators as having nothing to finish.
    noOscMode = -1
};
} // namespace

// The modulator engines get their models through modelOrOwn, with the voice's own data as the
// alternative. The oscillators, envelopes and filter get the model pointers as passed in, which
// may be null, so methods here check globalData and filterData before they rely on them.
TorvinVoice::TorvinVoice (int voiceIndexIn, TorvinSynthesiser* synthIn, const VoiceModels& models, MTSClient* tuningClientIn)
    : voiceIndex (voiceIndexIn),
      globalData (models.global),
      oscData (models.osc),
      filterData (models.filter),
      synth (synthIn),
      tuningClient (tuningClientIn),
      envelopes (models.env, models.global, voiceIndexIn),
      twoOsc { TwoOscEngine (models.osc), TwoOscEngine (models.osc), TwoOscEngine (models.osc) },
      threeOsc { ThreeOscEngine (models.osc), ThreeOscEngine (models.osc), ThreeOscEngine (models.osc) },
      modOsc { ModOscEngine (models.osc, voiceIndexIn), ModOscEngine (models.osc, voiceIndexIn),
               ModOscEngine (models.osc, voiceIndexIn) },
      pdOsc (models.osc, voiceIndexIn),
      subOsc (models.osc),
      vecOsc (models.osc),
      pluckOsc { PluckOscEngine (models.osc), PluckOscEngine (models.osc) },
      filterSection (models.filter, models.global, voiceIndexIn),
      lfoEngines { Torvin_LfoEngine (modelOrOwn (models.lfo, ownLfoData), modelOrOwn (models.global, ownGlobalData), 0, voiceIndexIn),
                   Torvin_LfoEngine (modelOrOwn (models.lfo, ownLfoData), modelOrOwn (models.global, ownGlobalData), 1, voiceIndexIn) },
      stepSeqEngines { Torvin_StepSeqEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 0, voiceIndexIn),
                       Torvin_StepSeqEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 1, voiceIndexIn),
                       Torvin_StepSeqEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 2, voiceIndexIn) },
      mpeEngines { VxMod_MpeEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 0, voiceIndexIn),
                   VxMod_MpeEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 1, voiceIndexIn),
                   VxMod_MpeEngine (modelOrOwn (models.stepSeq, ownStepSeqData), modelOrOwn (models.global, ownGlobalData), 2, voiceIndexIn) },
      sahEngine (modelOrOwn (models.sah, ownSahData), modelOrOwn (models.global, ownGlobalData), voiceIndexIn),
      mathEngine (modelOrOwn (models.math, ownMathData), modelOrOwn (models.global, ownGlobalData), voiceIndexIn),
      channelReaders (models)
{
    // A negative target means that no poly pressure has arrived for this note; startChunk then
    // leaves source 2 at its live value.
    aftertouchSmoother.setCurrentAndTargetValue (-1.0f);
    // Settled once, here: chooseModTargets may then take the synthesiser's mask of read channels
    // instead of asking this voice's own readers in each chunk.
    sharesSynthReaders = synth != nullptr && channelReaders.readsSameModelsAs (synth->getChannelReaders());

    // Used for calls that go to the whole set: prepare, noteOn and the shared work block. The
    // order here is not the order of rendering, which unitOrder gives. The list holds addresses of
    // this voice's own members, so it would be wrong in a copied or moved voice.
    engines.addArray (std::initializer_list<Torvin_ModEngineBase*> { &lfoEngines[0], &lfoEngines[1], &sahEngine, &stepSeqEngines[0], &stepSeqEngines[1],
                        &stepSeqEngines[2], &mpeEngines[0], &mpeEngines[1], &mpeEngines[2], &mathEngine });
}

TorvinVoice::~TorvinVoice() = default;

// Sizes the blocks and readies the engines. Until it has run, modBlock has no samples and
// renderNextBlock returns at once.
void TorvinVoice::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // At least one sample, so a maximum block size of 0 still gives usable blocks and a capacity
    // that lets renderNextBlock move forward.
    const int n = juce::jmax (1, (int) spec.maximumBlockSize);

    // What lasts past the voice's stage in one zeroed allocation, each block
    // a run of its channels: the pages of channels that the oscillator mode
    // leaves alone are never mapped in.
    const int counts[] = { 8, numModChannels, 4 };
    // Entries pair up with counts by index, so both lists must change together. The oscillators
    // get channels 0 to 7, modulation starts at channel 8, and the output takes the four channels
    // after the modulation.
    juce::dsp::AudioBlock<float>* blocks[] = { &oscBlock, &modBlock, &outputBlock };
    int total = 0;
    for (const int c : counts)
        total += c;

    const auto all = blockStorage.allocateBlock ((size_t) total, (size_t) n);
    int first = 0;
    for (size_t b = 0; b < std::size (blocks); ++b)
    {
        *blocks[b] = all.getSubsetChannelBlock ((size_t) first, (size_t) counts[b]);
        first += counts[b];
    }

    // Mapped, so that it stays out of memory while the voice works in the
    // synthesiser's scratch.
    ownScratch = ownScratchStorage.allocateBlock ((size_t) numScratchChannels, (size_t) n, true);

    // The target is put back after the new ramp length is set, so a held pressure, or the -1 that
    // means none, survives a second prepare. At 48000 Hz the length is floor(4.8) = 4 steps, and
    // as startChunk takes one step per chunk, the ramp lasts four chunks rather than four samples.
    const float current = aftertouchSmoother.getTargetValue();
    aftertouchSmoother.reset (juce::jmax (0, (int) std::floor (spec.sampleRate * 0.0001)));
    aftertouchSmoother.setCurrentAndTargetValue (current);

    vibratoPhase.prepare (spec.sampleRate);
    filterSection.prepare (spec);
    envelopes.prepare (spec);

    for (auto& osc : twoOsc)
        osc.prepare (spec);
    for (auto& osc : threeOsc)
        osc.prepare (spec);
    for (auto& osc : modOsc)
        osc.prepare (spec);
    pdOsc.prepare (spec);
    subOsc.prepare (spec);
    vecOsc.prepare (spec);
    for (auto& pluck : pluckOsc)
        pluck.prepare (spec);
    // NaN equals nothing, so the next stopNote is sure to release the strings, whatever mode is
    // sounding.
    heldPluckRelease = std::numeric_limits<float>::quiet_NaN();

    for (auto* engine : engines)
        engine->prepare (spec);

    // Forgetting the old address forces chooseScratch to call useScratch, even if the block lies
    // where it did before, because the oscillators were just prepared again and need their gain
    // and pan blocks.
    scratchStart = nullptr;
    chooseScratch (n);
}

// Picks the synthesiser's scratch if it is big enough and the voice's own otherwise. It runs at
// the start of each chunk, so the views are rebuilt only when the address or the length has
// changed.
void TorvinVoice::chooseScratch (int n) noexcept
{
    const auto shared = synth != nullptr ? synth->getVoiceScratch() : juce::dsp::AudioBlock<float>();
    // The shared block must cover the prepared length as well as this chunk: with an own scratch
    // of 512 samples, a shared one of 256 is refused even for a chunk of 64. Otherwise useScratch
    // would cut the views shorter than later chunks may need.
    const bool useShared = shared.getNumChannels() >= (size_t) numScratchChannels
                        && shared.getNumSamples() >= juce::jmax ((size_t) n, ownScratch.getNumSamples());
    const auto& scratch = useShared ? shared : ownScratch;
    const float* start = scratch.getNumChannels() > 0 ? scratch.getChannelPointer (0) : nullptr;

    // A new block of the synthesiser's may come at the same address.
    if (start != scratchStart || scratch.getNumSamples() != scratchLength)
        useScratch (scratch);
}

// Lays the working blocks over one scratch block and hands the gain and pan parts to the
// oscillators. The blocks are views: whatever they hold may be overwritten by the next voice that
// uses the same scratch.
void TorvinVoice::useScratch (juce::dsp::AudioBlock<float> scratch) noexcept
{
    scratchStart = scratch.getChannelPointer (0);
    scratchLength = scratch.getNumSamples();
    const auto samples = juce::jmin (scratch.getNumSamples(), ownScratch.getNumSamples());
    // Channel counts in the order of the blocks below. They add up to 27, which numScratchChannels
    // must cover; pulseScratch, for example, starts at channel 25.
    const int counts[] = { 8, 8, 1, 2, 2, 4, 2 };
    juce::dsp::AudioBlock<float>* blocks[] = { &phaseBlock, &incrementBlock, &vibratoLfoBlock, &gainBlock, &panBlock,
                                               &noiseWorkBlock, &pulseScratch };
    int first = 0;
    for (size_t b = 0; b < std::size (blocks); ++b)
    {
        *blocks[b] = scratch.getSubsetChannelBlock ((size_t) first, (size_t) counts[b]).getSubBlock (0, samples);
        first += counts[b];
    }

    // Gain and pan are not part of the render context, so each engine must be told when they move.
    // One left out would go on writing into the former scratch.
    for (auto& osc : twoOsc)
        osc.setGainBlocks (gainBlock, panBlock);
    for (auto& osc : threeOsc)
        osc.setGainBlocks (gainBlock, panBlock);
    for (auto& osc : modOsc)
        osc.setGainBlocks (gainBlock, panBlock);
    pdOsc.setGainBlocks (gainBlock, panBlock);
    subOsc.setGainBlocks (gainBlock, panBlock);
    vecOsc.setGainBlocks (gainBlock, panBlock);
    for (auto& pluck : pluckOsc)
        pluck.setGainBlocks (gainBlock, panBlock);
}

// Gives one wavetable slot its level data, which the Vec OSC mode reads while rendering. The block
// is a view, so its samples must stay alive as long as the voice may read them. A slot out of
// range is ignored.
void TorvinVoice::setWavetableLevels (int slot, juce::dsp::AudioBlock<float> levels) noexcept
{
    if (juce::isPositiveAndBelow (slot, numWavetableSlots))
        vecLevelReaders[slot].setLevelView (levels);
}

bool TorvinVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return sound != nullptr;
}

bool TorvinVoice::isAmpEnvelopeIdle() const noexcept
{
    return envelopes.isAmpEnvelopeIdle();
}

// Gives the source values as the last rendered chunk left them; an index outside 0 to 6 gives 0.
float TorvinVoice::getSourceValue (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, 7) ? sourceBlock[index] : 0.0f;
}

// Returns how far the tuning client moves a note from equal temperament, as a frequency ratio: 445
// Hz for a key whose equal-tempered pitch is 440 Hz gives about 1.0114. Without a client or with
// an unusable frequency the ratio is 1, which leaves the pitch alone.
double TorvinVoice::tuningRatioFor (MTSClient* client, int note, double sampleRate) noexcept
{
    if (client == nullptr)
        return 1.0;

    // The mask keeps the key within 0 to 127; the -1 of a freed voice, for instance, becomes 127.
    const auto key = (char) (note & 127);
    const double frequency = MTS_NoteToFrequency (client, key, -1);
    const double equal = MTS_EqualTemperedFrequency (key);

    // A frequency at or above half the sample rate is refused too, so at 48000 Hz anything from
    // 24000 Hz up plays in equal temperament. Writing the last test as a negated comparison also
    // catches NaN, and it keeps the division below from dividing by zero.
    if (! std::isfinite (frequency) || frequency <= 0.0 || frequency >= sampleRate * 0.5 || ! (equal > 0.0))
        return 1.0;

    return frequency / equal;
}

//==============================================================================
void TorvinVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    // Looked up before the oscillators start, because both ways of starting a note pass the ratio
    // on to them.
    tuningRatio = tuningRatioFor (tuningClient, midiNoteNumber, spec.sampleRate);
    ownNote = midiNoteNumber;
    displayPending = true;
    startStamp = synth != nullptr ? synth->getNoteOnCounter() : 0;

    // The samples of this block are not points in time: sample i of channel 0 is the value of
    // source i. Their values at the note start are kept for the sources that startChunk finds
    // latched, and absent ones count as 0.
    for (int i = 0; i < 7; ++i)
        sourceSnapshot[i] = midiSourceBlock.getNumChannels() > 0 && (size_t) i < midiSourceBlock.getNumSamples()
                                ? midiSourceBlock.getSample (0, i)
                                : 0.0f;

    // A legato note only moves the pitch, and its velocity goes unused. Envelopes, modulators,
    // filter and glide time carry on from the last full start.
    if (voiceMode == legatoMode && synth != nullptr && synth->isLegatoActive())
        startLegatoNote (midiNoteNumber);
    else
        startNoteFull (midiNoteNumber, velocity);
}

// Starts a note from scratch. The DC blocker, envelopes and filter are reset first, so nothing of
// the voice's previous note carries over into them.
void TorvinVoice::startNoteFull (int note, float velocity)
{
    dcBlocker.reset();

    envelopes.reset();
    envelopes.startNote (velocity);

    for (auto* engine : engines)
        engine->noteOn (-1);

    // The pitch a glide comes from; -1 without a synthesiser.
    const int previousNote = synth != nullptr ? synth->getLastNote() : -1;
    // Latched for the note: a change of the parameter while it sounds has no effect on this voice
    // until its next note start or legato change.
    oscMode = globalData != nullptr ? globalData->oscMode.load (std::memory_order_relaxed) : 0;
    // The strings are about to sound, so the memory of an earlier release no longer holds. A
    // legato note may move the voice to another mode before it stops, and stopNote must still
    // release the strings then.
    if (oscMode == pluckMode)
        heldPluckRelease = std::numeric_limits<float>::quiet_NaN();
    // Must be set before startOscillators, which passes it to the plucked strings.
    noteVelocity = velocity;
    startOscillators (note, previousNote);

    filterSection.reset();
    filterSection.syncToNoteStart();

    // Puts off reading the portamento until the first rendered chunk, where the modulation it may
    // depend on has been computed.
    noteStarted = true;
}

// Moves the sounding note to a new pitch without a fresh attack. The mode is read again, so the
// glide goes to the oscillators of the mode now selected.
void TorvinVoice::startLegatoNote (int note)
{
    oscMode = globalData != nullptr ? globalData->oscMode.load (std::memory_order_relaxed) : 0;
    if (oscMode == pluckMode)
        heldPluckRelease = std::numeric_limits<float>::quiet_NaN();
    const int previousNote = synth != nullptr ? synth->getLastNote() : -1;
    glideOscillators (note, previousNote);
}

// Releases the note. With a tail, the voice keeps its note until finishChunk finds the amplitude
// envelope idle; without one, it is freed before this returns, as JUCE expects of a voice.
void TorvinVoice::stopNote (float, bool allowTailOff)
{
    // A legato change replaces the note instead of stopping it.
    if (voiceMode == legatoMode && synth != nullptr && synth->isLegatoActive())
        return;

    envelopes.release (allowTailOff);

    for (auto& engine : mpeEngines)
        engine.noteOff (-1);

    // Outside their mode the strings neither start nor render: released
    // again as they were, they would stay as they are.
    const float releaseSeconds = envelopes.getAmpReleaseTimeSeconds();
    // Example outside the pluck mode: a first stop with a release of 0.3 s releases the strings
    // and remembers 0.3, a second with 0.3 skips them, and one with 0.5 releases them again. A
    // remembered NaN fails the comparison and so forces the release.
    if (oscMode == pluckMode || ! (releaseSeconds == heldPluckRelease))
    {
        for (auto& pluck : pluckOsc)
            pluck.release (releaseSeconds);
        // In the pluck mode the strings go on rendering and change after this call, so no value is
        // remembered and the next stop releases them again.
        heldPluckRelease = oscMode == pluckMode ? std::numeric_limits<float>::quiet_NaN() : releaseSeconds;
    }

    if (allowTailOff)
    {
        // Works as a flag, not a level: any value above 0 tells finishChunk to free the note once
        // the envelope is idle.
        tailOff = 1.0;
        return;
    }

    tailOff = 0.0;
    clearCurrentNote();
    filterSection.reset();
}

// Releases the envelopes as a stop without a tail does, but keeps the current note. The voice
// stays in use until a later chunk finds the amplitude envelope idle.
void TorvinVoice::quickReleaseEnvelopes() noexcept
{
    envelopes.release (false);
}

// Silences and frees the voice at once. The envelopes are reset directly because freeIdleVoice
// does not check that they are idle.
void TorvinVoice::resetSound() noexcept
{
    envelopes.reset();
    tailOff = 0.0;
    filterSection.reset();
    dcBlocker.reset();
    freeIdleVoice();
}

// The first pressure of a note jumps from the -1 marker to 0 before the new target is set. A value
// of 0.5 then ramps from 0 to 0.5 instead of climbing up from -1.
void TorvinVoice::setPolyAftertouch (float value) noexcept
{
    if (aftertouchSmoother.getTargetValue() < 0.0f)
        aftertouchSmoother.setCurrentAndTargetValue (0.0f);

    aftertouchSmoother.setTargetValue (value);
    polyAftertouch = value;
}

//==============================================================================
void TorvinVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // The prepared block size, or 0 before prepare.
    const int capacity = (int) modBlock.getNumSamples();

    if (capacity <= 0)
        return;

    // Stretches longer than the prepared block size are rendered in pieces.
    do
    {
        // With a capacity of 512, a request for 1000 samples runs as 512 and then 488. The loop
        // body also runs once for a request of 0 samples, which lets startChunk free a voice that
        // has gone idle.
        const int n = juce::jmin (numSamples, capacity);
        renderChunk (output, startSample, n);
        startSample += n;
        numSamples -= n;
    } while (numSamples > 0);
}

// Takes this one voice through all the stages. The stages are separate methods so that their heavy
// parts can also be run for a group of voices together.
void TorvinVoice::renderChunk (juce::AudioBuffer<float>& output, int startSample, int n)
{
    if (! beginChunk (n))
        return;

    // The filter works in rounds: the pending slots of a round must have run before advance moves
    // on to the next. The loop has to finish before the DC blocker reads outputBlock.
    while (! filterSection.isFinished())
    {
        for (int i = 0; i < filterSection.getNumPendingSlots(); ++i)
            filterSection.getPendingSlot (i).runCore();
        filterSection.advance();
    }

    TorvinVoice* self = this;
    blockDc (&self, 1, n);
    finishChunk (output, startSample, n);
}

// Runs the stages up to a begun filter pass. False means that the voice has nothing to sound, so
// the caller must skip the later stages for this chunk.
bool TorvinVoice::beginChunk (int n)
{
    if (! startChunk (n))
        return false;

    // The two arrays are filled in step, so entry i of outs belongs to downsampler i. Both the
    // downsamplers and the string chains must be done before completeChunk, which finishes the
    // oscillators from their results.
    vxdsp::PolyphaseDownsampler* downsamplers[maxPendingDownsamplers] {};
    float* outs[maxPendingDownsamplers] {};
    const int count = getPendingDownsamplers (downsamplers, outs);
    vxdsp::PolyphaseDownsampler::processSideBySide (downsamplers, outs, count, n);
    PluckOscEngine* strings[maxPendingStrings] {};
    PluckOscEngine::runChains (strings, getPendingStrings (strings));
    completeChunk (n);
    return true;
}

// Answers 0 unless startChunk left the pluck mode pending, so it can be asked of a voice in any
// mode between startChunk and completeChunk.
int TorvinVoice::getPendingStrings (PluckOscEngine** strings) noexcept
{
    return pendingOscillators == pluckMode ? PluckOscEngine::getPendingChains (pluckOsc, strings) : 0;
}

// The counterpart for the PD oscillators, also 0 when these have nothing pending.
int TorvinVoice::getPendingDownsamplers (vxdsp::PolyphaseDownsampler** downsamplers, float** outs) noexcept
{
    return pendingOscillators == pdOscMode ? pdOsc.getPendingDownsamplers (downsamplers, outs) : 0;
}

// Computes everything up to the raw oscillator signal. Modulators come first, then sources,
// envelopes, math, glide time and oscillators, since the later steps read modulation channels that
// the earlier ones wrote.
bool TorvinVoice::startChunk (int n)
{
    // Cleared before any early return, so a voice that does not render reports no downsamplers or
    // strings of an earlier chunk.
    pendingOscillators = -1;
    chooseScratch (n);

    const bool isDisplayVoice = globalData != nullptr && globalData->lastStartedVoice.load (std::memory_order_relaxed) == voiceIndex;

    // The last started voice keeps its modulators going even when its amplitude envelope is idle,
    // because the editor shows their values.
    if (n > 0 && (! isAmpEnvelopeIdle() || isDisplayVoice))
    {
        chooseModTargets (isDisplayVoice, n);
        runModulators (n);
    }

    // An idle display voice stops here, after its modulators. An empty chunk of a sounding voice
    // returns false too, but without freeing the voice.
    if (isAmpEnvelopeIdle() || n <= 0)
    {
        if (isAmpEnvelopeIdle())
            freeIdleVoice();
        return false;
    }

    // This voice's modulation sources: live wheel and pressure, per-note
    // values of its own note while their latch switch is on.
    for (int i = 0; i < 7; ++i)
    {
        const float live = midiSourceBlock.getNumChannels() > 0 && (size_t) i < midiSourceBlock.getNumSamples()
                               ? midiSourceBlock.getSample (0, i)
                               : 0.0f;
        // Sources 0 to 2 always stay live; only those from 3 up can take the value stored at the
        // note start.
        const bool latched = i >= 3 && globalData != nullptr
                             && globalData->modSourceMapState[i].load (std::memory_order_relaxed) == 1;
        sourceBlock[i] = latched ? sourceSnapshot[i] : live;
    }

    // Once poly pressure has arrived it replaces source 2, whatever the live value is. One
    // smoothing step is taken per chunk, and the lower limit of 0 keeps the negative marker out of
    // the modulation.
    if (aftertouchSmoother.isSmoothing() || aftertouchSmoother.getTargetValue() >= 0.0f)
        sourceBlock[2] = juce::jmax (aftertouchSmoother.getNextValue(), 0.0f);

    // The math engine takes modBlock as a source, so the envelopes must be written first.
    processEnvelopes (n);
    processMath (n);

    if (noteStarted)
    {
        noteStarted = false;
        const float g = portamentoAmount (n);
        // Held until the next full note start. Amounts below 0.00001 count as no glide.
        glideTime = g < 0.00001f ? 0.0f : g;
    }

    // Asked again for each chunk, so a retuning also reaches a note that is already held.
    tuningRatio = tuningRatioFor (tuningClient, ownNote, spec.sampleRate);

    renderOscillators (n);
    return true;
}

// Finishes the pending oscillators, adds the noise and begins the filter pass. Dereferencing
// globalData relies on runningOscMode having checked the models before a mode could become
// pending.
void TorvinVoice::completeChunk (int n)
{
    if (pendingOscillators == pdOscMode)
        pdOsc.endBlock();
    else if (pendingOscillators == pluckMode)
        PluckOscEngine::finishPair (pluckOsc, oscBlock.getSubsetChannelBlock (0, 4), modBlock, sourceView, *globalData, n);
    pendingOscillators = -1;

    // Must follow the finishing step above, because the PD oscillators keep a wave in channel 6
    // until then and the noise overwrites it. Vec OSC uses channels 6 and 7 for its own units, so
    // no noise is rendered there.
    const bool noiseSounds = oscMode != vecOscMode && renderNoise (n);

    // The noise under the amplitude envelope (the sub took it as it was rendered).
    if (oscMode == pluckMode && noiseSounds)
    {
        // In this mode finishChunk leaves the envelope out, so the noise has to take it here.
        const float* env1 = modBlock.getChannelPointer ((size_t) firstEnvelopeChannel);
        for (int c = 6; c < 8; ++c)
            juce::FloatVectorOperations::multiply (oscBlock.getChannelPointer ((size_t) c), env1, n);
    }

    // Noise that rendered nothing left its channels at +0.
    processFilterSection (n, oscMode != vecOscMode && ! noiseSounds);
}

// Runs the DC blockers of many voices on the first two output channels, in place. Each voice
// passed in must have finished its filter pass for the same n samples.
void TorvinVoice::blockDc (TorvinVoice* const* voices, int count, int n) noexcept
{
    // Fixed-size groups keep the pointer arrays on the stack: 40 voices go through as 16, 16 and
    // 8.
    constexpr int group = 16;
    VoiceDcBlocker* blockers[group];
    float* left[group];
    float* right[group];

    for (int first = 0; first < count; first += group)
    {
        const int k = juce::jmin (group, count - first);

        for (int i = 0; i < k; ++i)
        {
            auto* v = voices[first + i];
            blockers[i] = &v->dcBlocker;
            left[i] = v->outputBlock.getChannelPointer (0);
            right[i] = v->outputBlock.getChannelPointer (1);
        }

        VoiceDcBlocker::processMany (blockers, left, right, k, n);
    }
}

void TorvinVoice::finishChunk (juce::AudioBuffer<float>& output, int startSample, int n)
{
    // Amplitude envelope (the plucked strings carry theirs already), output
    // gain and the add into the output, in one pass per channel.
    const float* env1 = modBlock.getChannelPointer ((size_t) firstEnvelopeChannel);
    const bool withEnvelope = oscMode != pluckMode;
    // Cut off at the end of the buffer; a negative start or an empty range writes nothing, yet the
    // tail check below still runs.
    const int end = juce::jmin (startSample + n, output.getNumSamples());

    if (startSample >= 0 && end > startSample)
    {
        const int count = end - startSample;

        for (int c = 0; c < juce::jmin (2, output.getNumChannels()); ++c)
        {
            const float* samples = outputBlock.getChannelPointer ((size_t) c);
            // A cleared buffer takes the samples as they are.
            const bool cleared = output.hasBeenCleared();
            // Taking this pointer ends the buffer's cleared state, so the flag has to be read
            // beforehand. The second channel therefore finds the flag unset and adds onto zeros,
            // with the same result.
            float* out = output.getWritePointer (c, startSample);

            if (cleared && withEnvelope)
                for (int i = 0; i < count; ++i)
                    out[i] = samples[i] * env1[i] * outputGain;
            else if (cleared)
                for (int i = 0; i < count; ++i)
                    out[i] = samples[i] * outputGain;
            else if (withEnvelope)
                for (int i = 0; i < count; ++i)
                    out[i] += samples[i] * env1[i] * outputGain;
            else
                for (int i = 0; i < count; ++i)
                    out[i] += samples[i] * outputGain;
        }
    }

    // Frees the note at the end of its tail. The pressure and the editor's display are reset by
    // freeIdleVoice when the next chunk finds the voice idle.
    if (tailOff > 0.0 && isAmpEnvelopeIdle())
    {
        clearCurrentNote();
        tailOff = 0.0;
        ownNote = -1;
    }
}

// Called for each chunk of an idle voice, so it must be harmless to repeat.
void TorvinVoice::freeIdleVoice() noexcept
{
    clearCurrentNote();
    ownNote = -1;
    polyAftertouch = -1.0f;
    aftertouchSmoother.setCurrentAndTargetValue (-1.0f);

    // The display is zeroed once per note, and only while this voice is the last one started, so
    // it does not wipe the values of a newer note.
    if (displayPending && globalData != nullptr && globalData->lastStartedVoice.load (std::memory_order_relaxed) == voiceIndex)
    {
        displayPending = false;
        for (const int id : envelopeDisplayIds)
            globalData->modulationDisplay[id].store (0.0f, std::memory_order_relaxed);
    }
}

//==============================================================================
void TorvinVoice::chooseModTargets (bool isDisplayVoice, int n) noexcept
{
    // Starts from the plain case, in which each channel is written and there is no scratch, and
    // narrows it only if the synthesiser offers room. Channels left out of the mask keep old
    // samples in modBlock, so anything that reads a channel must be counted in the mask.
    writtenModChannels = ModChannelReaders::allChannels;
    modScratch = {};

    const auto scratch = synth != nullptr ? synth->getModScratch() : juce::dsp::AudioBlock<float>();
    // A null synthesiser gives an empty block, which fails the first test, so the pointer in the
    // last one is not reached.
    const bool haveScratch = scratch.getNumChannels() >= (size_t) TorvinSynthesiser::numModScratchChannels
                          && scratch.getNumSamples() >= (size_t) n && ! synth->getWritesEveryModChannel();

    // What the modulator engines work in lives only through their call: one
    // block serves every voice in turn.
    const auto work = haveScratch ? scratch.getSingleChannelBlock ((size_t) TorvinSynthesiser::modWorkChannel)
                                  : juce::dsp::AudioBlock<float>();
    const float* workStart = work.getNumChannels() > 0 ? work.getChannelPointer (0) : nullptr;

    // The engines keep the work block they were given, so they are told only when it changes. That
    // includes the change to an empty one when the scratch is no longer offered.
    if (workStart != engineWorkStart || (size_t) engineWorkLength != work.getNumSamples())
    {
        engineWorkStart = workStart;
        engineWorkLength = (int) work.getNumSamples();
        for (auto* engine : engines)
            engine->setSharedWorkBlock (work);
    }

    if (! haveScratch)
        return;

    writtenModChannels = sharesSynthReaders ? synth->getReadModChannels() : channelReaders.readChannels();
    // The modulators share the first of these channels in turn, while unread envelopes use up to
    // all four at once.
    modScratch = scratch.getSubsetChannelBlock (0, 4);

    // The display voice's channels are also read where the display channels
    // show them (its modulators hand the editor their first values whichever
    // block they write).
    if (isDisplayVoice || synth->getModDisplayVoice() == this)
        writtenModChannels |= synth->getDisplayReadChannels();
}

// Fills the modulator and macro channels for this chunk. A modulator that runs globally is copied
// from the shared block, and this voice's own engine for it does not run.
void TorvinVoice::runModulators (int n) noexcept
{
    // Ten channels are needed: the modulators have 0 to 5 and the four macros 6 to 9.
    const bool haveGlobal = globalModBlock.getNumChannels() >= 10 && globalModBlock.getNumSamples() >= (size_t) n;

    for (const int p : unitOrder)
    {
        const bool written = writesModChannel (p);

        if (haveGlobal && globalData != nullptr && globalData->globalModulatorActive[p].load (std::memory_order_relaxed))
        {
            if (written)
                juce::FloatVectorOperations::copy (modBlock.getChannelPointer ((size_t) p),
                                                   globalModBlock.getChannelPointer ((size_t) p), n);
        }
        else
        {
            // The units run one after another: one scratch channel serves them all.
            const auto target = written ? modBlock.getSingleChannelBlock ((size_t) p) : modScratch.getSingleChannelBlock (0);
            runModulatorUnit (p, target.getSubBlock (0, (size_t) n), written, n);
        }
    }

    for (int m = 0; m < 4; ++m)
    {
        if (! writesModChannel (firstMacroChannel + m))
            continue;

        float* target = modBlock.getChannelPointer ((size_t) (firstMacroChannel + m));

        // Macros have no engine in the voice. Without the global block their channels are cleared,
        // so that readers do not meet samples of an earlier chunk.
        if (haveGlobal)
            juce::FloatVectorOperations::copy (target, globalModBlock.getChannelPointer ((size_t) (6 + m)), n);
        else
            juce::FloatVectorOperations::clear (target, n);
    }
}

// Maps a unit number to its engine: 0 and 1 are LFOs, 2 is the sample-and-hold, and from 3 up each
// unit is a step sequencer or an MPE engine. LFOs and sequencers have a separate call for output
// that nobody reads; the other two run the same way in both cases.
void TorvinVoice::runModulatorUnit (int p, const juce::dsp::AudioBlock<float>& target, bool read, int n) noexcept
{
    if (p < 2)
    {
        if (read)
            lfoEngines[p].processBlock (target, 0.0f, true, 0, false, n);
        else
            lfoEngines[p].processUnreadBlock (target, n);
    }
    else if (p == 2)
    {
        sahEngine.processBlock (target, 0.0f, true, 0, false, n);
    }
    else
    {
        // Unit 4, for example, is index 1 of both arrays. The mode is read per chunk, so a unit
        // can change engines while a note sounds.
        const int u = p - 3;
        const bool envelopeMode = globalData != nullptr && globalData->stepSeqModes[u].load (std::memory_order_relaxed) != 0;

        if (envelopeMode)
            mpeEngines[u].processBlock (target, 0.0f, true, -1, false, n);
        else if (read)
            stepSeqEngines[u].processBlock (target, 0.0f, true, -1, false, n);
        else
            stepSeqEngines[u].processUnreadBlock (target, n);
    }
}

void TorvinVoice::processEnvelopes (int n) noexcept
{
    // The bank also hands the first values to the display. An envelope
    // nobody reads steps on in a scratch channel of its own (they run side by side).
    const auto own = modBlock.getSubsetChannelBlock ((size_t) firstEnvelopeChannel, 4);
    // One bit per envelope whose output goes to scratch: if only envelope 2 is unread, the mask is
    // 4.
    uint32_t unwritten = 0;

    for (int i = 0; i < 4; ++i)
    {
        const bool written = writesModChannel (firstEnvelopeChannel + i) || modScratch.getNumChannels() == 0;
        // The block built from this array below refers to the array itself, so the pointers must
        // stay in place during the call.
        envelopeTargets[i] = written ? own.getChannelPointer ((size_t) i) : modScratch.getChannelPointer ((size_t) i);
        unwritten |= written ? 0u : 1u << i;
    }

    // Their block-rate modulation reads this chunk's samples only; of those
    // in scratch only the display's first values are read.
    const auto chunk = modBlock.getSubBlock (0, (size_t) n);
    if (unwritten == 0)
        envelopes.processBlock (own, chunk, sourceView, n);
    else
        envelopes.processBlock (juce::dsp::AudioBlock<float> (envelopeTargets, 4, own.getNumSamples()), chunk, sourceView, n,
                                unwritten);
}

void TorvinVoice::processMath (int n) noexcept
{
    // The targets lie inside the same modBlock that the engine reads as its source.
    const auto target = modBlock.getSubsetChannelBlock ((size_t) firstMathChannel, 2).getSubBlock (0, (size_t) n);
    mathEngine.processWithSources (target, sourceView, modBlock, 0.0f, true, 0, false, n);
}

// Returns the glide setting from 0 to 1 with its modulation added. A setting of 0.9 with +0.3 is
// held at 1, and 0.1 with -0.2 ends at 1.0e-8, which startChunk then treats as no glide. The
// modulation channels must already hold this chunk.
float TorvinVoice::portamentoAmount (int n) const noexcept
{
    if (globalData == nullptr)
        return 0.0f;

    const auto& portamento = globalData->portamento;
    float g = portamento.value.load (std::memory_order_relaxed);

    if (portamento.modulated.load (std::memory_order_relaxed))
        g = juce::jlimit (1.0e-8f, 1.0f, g + vxdsp::getModulationAmount (modBlock.getSubBlock (0, (size_t) n), sourceView, portamento,
                                                                             *sCurveTables, 0));

    // The limits let NaN through, so it is caught here and gives no glide.
    return std::isfinite (g) ? juce::jlimit (0.0f, 1.0f, g) : 0.0f;
}

// The latched mode, checked against the models and the known range: a parameter value of 7, for
// example, gives noOscMode. The switches that start, glide and render oscillators all go through
// it before they dereference globalData.
int TorvinVoice::runningOscMode() const noexcept
{
    return hasOscModels() && oscMode >= twoOscMode && oscMode <= pluckMode ? oscMode : noOscMode;
}

// Starts the engines of the running mode only; the others keep their state. The sub oscillator
// stands in the third place beside the PD oscillators and the plucks, hence its unit number 2.
void TorvinVoice::startOscillators (int note, int previousNote) noexcept
{
    const auto from = (float) previousNote;
    const auto to = (float) note;

    switch (runningOscMode())
    {
        case twoOscMode:
            for (int unit = 0; unit < 3; ++unit)
                twoOsc[unit].startNote (*globalData, to, from, tuningRatio, unit);
            break;
        case threeOscMode:
            for (int unit = 0; unit < 3; ++unit)
                threeOsc[unit].startNote (*globalData, to, from, tuningRatio, unit);
            break;
        case modOscMode:
            for (int unit = 0; unit < 3; ++unit)
                modOsc[unit].startNote (*globalData, to, from, tuningRatio, unit);
            break;
        case pdOscMode:
            pdOsc.startNote (*globalData, to, from, tuningRatio);
            subOsc.startNote (*globalData, to, from, tuningRatio, 2);
            break;
        case vecOscMode:
            vecOsc.startNote (*globalData, to, from, tuningRatio);
            break;
        case pluckMode:
            for (int h = 0; h < 2; ++h)
                pluckOsc[h].startNote (*globalData, to, from, noteVelocity, tuningRatio, h);
            subOsc.startNote (*globalData, to, from, tuningRatio, 2);
            break;
        default:
            break;
    }
}

// Mirrors startOscillators, but mostly touches just the pitch cores. A mode added to one switch
// needs its case in the other.
void TorvinVoice::glideOscillators (int note, int previousNote) noexcept
{
    const auto from = (float) previousNote;
    const auto to = (float) note;

    switch (runningOscMode())
    {
        case twoOscMode:
            for (auto& osc : twoOsc)
                osc.getPitchCore().startLegatoGlide (to, from, tuningRatio);
            break;
        case threeOscMode:
            for (auto& osc : threeOsc)
                osc.getPitchCore().startLegatoGlide (to, from, tuningRatio);
            break;
        case modOscMode:
            for (auto& osc : modOsc)
                osc.getPitchCore().startLegatoGlide (to, from, tuningRatio);
            break;
        case pdOscMode:
            for (int i = 0; i < PdOscEngine::numOscillators; ++i)
                pdOsc.getPitchCore (i).startLegatoGlide (to, from, tuningRatio);
            subOsc.getPitchCore().startLegatoGlide (to, from, tuningRatio);
            break;
        case vecOscMode:
            vecOsc.startLegatoNote (*globalData, to, from, tuningRatio);
            break;
        case pluckMode:
            subOsc.getPitchCore().startLegatoGlide (to, from, tuningRatio);
            for (auto& pluck : pluckOsc)
                pluck.startLegatoNote (*globalData, to, from, tuningRatio);
            break;
        default:
            break;
    }
}

// Renders the running mode into the eight channels of oscBlock, in pairs. PD and pluck are only
// begun here and are marked as pending for completeChunk.
void TorvinVoice::renderOscillators (int n) noexcept
{
    const int mode = runningOscMode();

    // The two- and three-oscillator engines (and the PD oscillators or the
    // plucks, with the sub) write all of channels 0 to 5 and the noise 6 and
    // 7; Vec OSC writes all eight itself; the other modes start from silence.
    const bool writesAllChannels = mode == twoOscMode || mode == threeOscMode || mode == pdOscMode
                                || mode == vecOscMode || mode == pluckMode;
    if (! writesAllChannels)
        for (int ch = 0; ch < 8; ++ch)
            juce::FloatVectorOperations::clear (oscBlock.getChannelPointer ((size_t) ch), n);

    // The channels were cleared above, so a voice without oscillators can still carry the noise
    // added later.
    if (mode == noOscMode)
        return;

    const OscRenderContext context { phaseBlock, incrementBlock, modBlock, sourceView, vibratoLfoBlock, vibratoPhase,
                                     modBlock.getSingleChannelBlock ((size_t) firstEnvelopeChannel), *globalData,
                                     glideTime, n };
    // Channels are taken in twos: unit 1 renders into channels 2 and 3. In scratch, numbers from 8
    // up mean pulseScratch (8 is its channel 0), and lower ones borrow an oscillator channel.
    auto pair = [this] (int first) { return oscBlock.getSubsetChannelBlock ((size_t) first, 2); };
    auto scratch = [this] (int channel) { return channel >= 8 ? pulseScratch.getSingleChannelBlock ((size_t) (channel - 8))
                                                            : oscBlock.getSingleChannelBlock ((size_t) channel); };

    switch (mode)
    {
        case twoOscMode:
        {
            const bool sync = globalData->oscSync.load (std::memory_order_relaxed);
            // Without a vibrato that reads it, the LFO's wave is not made.
            const bool vibratoWave = ! (twoOsc[0].vibratoStaysIdle (*globalData, 0)
                                        && twoOsc[1].vibratoStaysIdle (*globalData, 1));

            for (int unit = 0; unit < 3; ++unit)
            {
                twoOsc[unit].setTuningRatio (tuningRatio);
                twoOsc[unit].renderBlock (pair (unit * 2), context, scratch (8), unit, unit == 1 && sync, unit == 2,
                                          vibratoWave, sync);
            }
            break;
        }
        case threeOscMode:
        {
            bool vibratoWave = false;
            // One unit that uses the vibrato is enough to have the wave made.
            for (int unit = 0; unit < 3; ++unit)
                vibratoWave = vibratoWave || ! threeOsc[unit].vibratoStaysIdle (*globalData, unit);

            // Unit 0 fills the vibrato LFO block that all three read.
            for (int unit = 0; unit < 3; ++unit)
            {
                threeOsc[unit].setTuningRatio (tuningRatio);
                threeOsc[unit].renderBlock (pair (unit * 2), context, scratch (8), scratch (9), unit, vibratoWave);
            }
            break;
        }
        case modOscMode:
            // Channel 6 carries osc 1's wave to osc 2 before the noise fills it.
            for (int unit = 0; unit < 3; ++unit)
            {
                modOsc[unit].setTuningRatio (tuningRatio);
                modOsc[unit].renderBlock (pair (unit * 2), context, scratch (8), scratch (6), unit, unit == 1, unit == 2);
            }
            break;
        case pdOscMode:
            pdOsc.setTuningRatio (tuningRatio);
            // Its first wave comes down into channel 6, which keeps it past the
            // other voices' stages until the noise fills it.
            pdOsc.beginBlock (pair (0), pair (2), scratch (6), context);
            pendingOscillators = pdOscMode;
            // The sub can render already, since its channels 4 and 5 are not used by the pending
            // PD waves in 0 to 3 and 6.
            subOsc.setTuningRatio (tuningRatio);
            subOsc.renderBlock (pair (4), context, scratch (8), 2, false, true);
            break;
        case vecOscMode:
            // Its four units' waves are filtered down as they are read (without
            // the wide lanes, by their downsamplers right after).
            vecOsc.setTuningRatio (tuningRatio);
            vecOsc.renderBlock (vecLevelReaders, oscBlock, scratch (8), pulseScratch, context);
            break;
        case pluckMode:
            for (auto& pluck : pluckOsc)
                pluck.setTuningRatio (tuningRatio);
            // The strings' chains and what follows them wait for completeChunk.
            PluckOscEngine::beginPair (pluckOsc, oscBlock.getSubsetChannelBlock (0, 4), context);
            pendingOscillators = pluckMode;
            // The sub keeps the tuning ratio of its note start in this mode, and
            // goes under the amplitude envelope (the strings carry theirs).
            subOsc.renderBlock (pair (4), context, scratch (8), 2, false, true, false, true, true);
            break;
        default:
            break;
    }
}

// Writes the noise into channels 6 and 7 and tells whether it sounded. Without global data it
// clears them, as most modes do not write these channels themselves.
bool TorvinVoice::renderNoise (int n) noexcept
{
    auto noiseOut = oscBlock.getSubsetChannelBlock (6, 2);

    if (globalData == nullptr)
    {
        noiseOut.getSubBlock (0, (size_t) n).clear();
        return false;
    }

    return noise.renderBlock (noiseOut, modBlock, sourceView, noiseWorkBlock, *globalData, n);
}

// Begins the filter pass, whose slots still have to be run before outputBlock is complete. The
// note is passed along as ownNote, and noiseSilent tells the filter that channels 6 and 7 hold
// only zeros.
void TorvinVoice::processFilterSection (int n, bool noiseSilent) noexcept
{
    if (filterData != nullptr)
    {
        filterSection.beginProcess (oscBlock.getSubsetChannelBlock (0, 8), outputBlock,
                               modBlock.getSubsetChannelBlock ((size_t) firstEnvelopeChannel, 4),
                               modBlock.getSubBlock (0, (size_t) n), sourceView, ownNote, n, noiseSilent);
        return;
    }

    // Without a filter model the four pairs pass unfiltered.
    outputBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n).clear();
    // Even channels are summed to the left and odd ones to the right: 0, 2, 4 and 6 all go to
    // output channel 0.
    for (int pair = 0; pair < 4; ++pair)
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::add (outputBlock.getChannelPointer ((size_t) c),
                                              oscBlock.getChannelPointer ((size_t) (pair * 2 + c)), n);
}
