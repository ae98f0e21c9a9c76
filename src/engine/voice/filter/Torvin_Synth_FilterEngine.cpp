/*
 * Runs one filter slot of one voice over a block: parameters, modulation and envelope become a
 * cutoff curve, audio and cutoff go to twice the rate, the ladder runs in sub-blocks, and the
 * audio returns in place. beginBlock stages the block in pendingWork, and endBlock closes it.
 * Between them either runCore does the work alone, or a lane runner calls the same steps, moving
 * the states into a shared bank and back. Parameters are read as relaxed atomics, while smoothers,
 * states and the steady-cutoff record carry over from block to block.
 */
#include "engine/voice/filter/Torvin_Synth_FilterEngine.h"

#include "dsp/tables/CurveFunctions.h"
#include "dsp/kernels/NanGuards.h"
#include "dsp/mod/ModulationRouting.h"
#include "dsp/kernels/SimdDispatch.h"
#include "models/SynthGlobalData.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace
{
// The signed S-curve of SharedCurveTables that shapes the envelope amount.
constexpr int envAmountCurve = 5;

// The cutoff curve up to `top`, built once for each top frequency (one per
// sample rate in use) and shared by every engine; looked up when preparing,
// never while processing.
const juce::dsp::LookupTableTransform<float>& sharedCutoffTable (float top)
{
    static std::mutex lock;
    static std::map<float, std::unique_ptr<juce::dsp::LookupTableTransform<float>>> tables;

    const std::lock_guard<std::mutex> guard (lock);
    // Entries are never removed and each table sits behind its own pointer, so the address an
    // engine keeps stays valid while the map grows.
    auto& table = tables[top];

    if (table == nullptr)
    {
        table = std::make_unique<juce::dsp::LookupTableTransform<float>>();
        // An exponential sweep: 0 gives the lowest cutoff, 1 gives `top`, and 0.5 their geometric
        // mean, so equal steps of x are equal musical intervals.
        table->initialise ([top] (float x) { return Torvin_Synth_FilterEngine::lowestCutoffHz * std::pow (top / Torvin_Synth_FilterEngine::lowestCutoffHz, x); }, 0.0f, 1.0f, 512);
    }

    return *table;
}
} // namespace

Torvin_Synth_FilterEngine::Torvin_Synth_FilterEngine (FilterData* filterDataToUse, SynthGlobalData* globalDataToUse,
                                                      int voice, int slot)
    : voiceIndex (voice), slotIndex (juce::jlimit (0, 1, slot)), filterData (filterDataToUse), globalData (globalDataToUse)
{
    displayHistory.slot = slotIndex;
    // A negative cutoff means that nothing has been shown yet; endBlock then takes the new value
    // as it is instead of averaging.
    displayHistory.cutoff = -1.0f;
    displayHistory.typeCode = -1;
    rebuildCutoffTable();
}

Torvin_Synth_FilterEngine::~Torvin_Synth_FilterEngine() = default;

// Has to follow each change of maxCutoffHz. It takes a lock and may build a table, so it belongs
// to construction and prepare.
void Torvin_Synth_FilterEngine::rebuildCutoffTable()
{
    cutoffTable = &sharedCutoffTable (maxCutoffHz);
}

void Torvin_Synth_FilterEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // Written as a negated comparison so that NaN is caught too; infinity needs the second test.
    if (! (spec.sampleRate > 0.0) || ! std::isfinite (spec.sampleRate))
        spec.sampleRate = 44100.0;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);

    const double rate = spec.sampleRate;

    cutoffSmoother.setup ((float) juce::jmax (1000.0, rate), 330.0f);

    // The core runs on the up-sampled signal at every rate, so its scaler
    // belongs to that rate.
    core.setCutoffScaler (LadderCore::cutoffScalerFor (oversamplingFactor * rate));
    core.setMode (LadderCore::lowPass4);
    core.setCutoff (19900.0f);
    core.setResonance (0.001f);
    core.setDrive (1.0f);

    oversampler.prepare ((int) spec.maximumBlockSize);
    // The up-sampled cutoff of the last block is gone with the old buffer, so it must not be
    // replayed.
    haveSteadyCutoff = false;

    cutoffBuffer.setSize (1, (int) spec.maximumBlockSize);
    cutoffBuffer.clear();
    unfilledCutoff = 0;

    // The length counts getNextValue calls, not samples: at 48000 Hz it is 14 steps here and 4 for
    // the drive. Resonance takes one step per sub-block while the cutoff moves and one per block
    // while it is steady; the drive takes one per block.
    resonanceSmoother.reset ((int) std::floor (0.0003 * rate));
    resonanceSmoother.setCurrentAndTargetValue (resonanceSmoother.getTargetValue());
    driveSmoother.reset ((int) std::floor (0.0001 * rate));
    driveSmoother.setCurrentAndTargetValue (driveSmoother.getTargetValue());

    // The floor of 8000 Hz acts on half the sample rate before the cap does: a rate of 12000 gives
    // 8000, not 6000.
    maxCutoffHz = (float) juce::jmin ((double) highestCutoffHz, juce::jmax (8000.0, rate / 2.0));
    rebuildCutoffTable();
}

// Puts the smoothers straight onto the stored parameters, so that a new note does not glide in
// from the values of the previous one. Modulation and envelope are not part of the starting
// cutoff; they enter with the first block.
void Torvin_Synth_FilterEngine::syncToNoteStart() noexcept
{
    if (filterData == nullptr)
        return;

    const auto& p = filterData->filters[slotIndex];

    // A cutoff of 0.7 with a link offset of 0.5 starts at 1.0, not 1.2.
    const float start = vxdsp::clampSafe (vxdsp::finiteOr (p.cutoff.value.load (std::memory_order_relaxed), 0.0f)
                                       + vxdsp::finiteOr (filterData->cutoffLink.value.load (std::memory_order_relaxed), 0.0f),
                                   0.0f, 1.0f);
    cutoffSmoother.state0 = cutoffSmoother.state1 = start;

    // Maps a stored 0 to a drive of 1, 0.25 to 2 and 1 to 5, as updateModeAndDrive does.
    const float drive = vxdsp::finiteOr (p.drive.load (std::memory_order_relaxed), 0.0f) * 4.0f + 1.0f;
    driveSmoother.setCurrentAndTargetValue (drive);
    core.setDrive (drive);

    resonanceSmoother.setCurrentAndTargetValue (vxdsp::finiteOr (p.resonance.value.load (std::memory_order_relaxed), 0.0f));

    {
        // Only tries the lock, so the caller never waits for the display; if it is taken, the
        // engine's own history stays.
        const juce::ScopedTryLock sl (filterData->displayLock);
        if (sl.isLocked())
            displayHistory = p.display;
    }

    lastCutoff = -1.0f;
    firstBlock = true;
    haveSteadyCutoff = false;
}

// Clears the audio path and the cutoff smoother but keeps the cutoff's up-sampling state and the
// resonance and drive ramps. Marking the next block as first makes it take its cutoff and
// resonance afresh.
void Torvin_Synth_FilterEngine::reset() noexcept
{
    core.reset();
    cutoffSmoother.reset();

    oversampler.resetAudio();

    displayHistory.slot = slotIndex;
    displayHistory.cutoff = -1.0f;
    displayHistory.typeCode = -1;
    lastCutoff = -1.0f;
    firstBlock = true;
    haveSteadyCutoff = false;
}

// Translates the stored type and pole into a ladder mode and a display code: low-pass gives codes
// 1 to 3, band-pass 4 and high-pass 5 to 7. Type 3 with pole 1, for instance, is highPass3 with
// code 6. Any other combination gives mode none and returns false with typeCode left as it was.
bool Torvin_Synth_FilterEngine::modeForTypeAndPole (int type, int pole, int& mode, int& typeCode) noexcept
{
    if (type == 0)
    {
        mode = LadderCore::none;
        typeCode = 0;
        return true;
    }

    if (type == 2)
    {
        mode = LadderCore::bandPass;
        typeCode = 4;
        return true;
    }

    if ((type == 1 || type == 3) && pole >= 0 && pole <= 2)
    {
        mode = (type == 1 ? LadderCore::lowPass2 : LadderCore::highPass2) + pole;
        typeCode = (type == 1 ? 1 : 5) + pole;
        return true;
    }

    mode = LadderCore::none;
    return false;
}

float Torvin_Synth_FilterEngine::cutoffHzFor (float normalised) const noexcept
{
    return juce::jlimit (lowestCutoffHz, highestCutoffHz, cutoffTable->processSample (normalised));
}

int Torvin_Synth_FilterEngine::getEnvelopeSource() const noexcept
{
    if (filterData == nullptr)
        return 0;
    return juce::jlimit (0, 3, (int) filterData->filters[slotIndex].envSource.load (std::memory_order_relaxed));
}

// A change of mode clears the ladder states of both channels together, so a finding of equal
// channels made earlier in beginBlock still holds afterwards.
void Torvin_Synth_FilterEngine::updateModeAndDrive() noexcept
{
    const auto& p = filterData->filters[slotIndex];

    int mode = LadderCore::none;
    // The result is not needed: an unknown type sets mode none, and the display goes on with its
    // last code.
    modeForTypeAndPole (p.type.load (std::memory_order_relaxed), p.pole.load (std::memory_order_relaxed), mode, displayTypeCode);
    core.setMode (mode);

    driveSmoother.setTargetValue (vxdsp::finiteOr (p.drive.load (std::memory_order_relaxed), 0.0f) * 4.0f + 1.0f);
    core.setDrive (driveSmoother.getNextValue());
}

// Sums base value, modulation slots, link and key tracking, clamps, adds the envelope and clamps
// again. The sum stays a single number until a per-sample source comes in, and only then is the
// buffer filled. It also sets the resonance target, and leaves cutoffSpread for the later steps to
// tell a steady block from a moving one.
void Torvin_Synth_FilterEngine::computeCutoffBlock (const float* envelope,
                                                    const juce::dsp::AudioBlock<const float>& modStore,
                                                    const juce::dsp::AudioBlock<const float>& sources,
                                                    int note, int numSamples) noexcept
{
    const auto& p = filterData->filters[slotIndex];
    float* cb = cutoffBuffer.getWritePointer (0);

    // While only values that hold for the whole block come in, the block is
    // one value, worked out once (the same operations as per sample).
    bool constant = true;
    float value = vxdsp::finiteOr (p.cutoff.value.load (std::memory_order_relaxed), 0.0f);

    // Goes into the single value or onto every sample, so the order of the sources does not matter
    // to the callers.
    const auto addValue = [&] (float v)
    {
        if (constant)
            value += v;
        else
            juce::FloatVectorOperations::add (cb, v, numSamples);
    };

    const auto addModulation = [&] (int source, float depth)
    {
        if (source < 1 || source > 23 || depth == 0.0f || std::isnan (depth))
            return;

        // Sources 1 to 7 hold one value for the block. Sources 8 to 23 are per-sample channels 0
        // to 15 of modStore, and a missing or too short channel adds nothing.
        if (source < 8)
        {
            addValue (vxdsp::getModulationSlotValue (modStore, sources, source, depth));
            return;
        }

        const auto channel = (size_t) (source - 8);
        if (channel >= modStore.getNumChannels() || (int) modStore.getNumSamples() < numSamples)
            return;

        // What has been summed so far has to be in every sample before the first per-sample source
        // is added.
        if (constant)
        {
            juce::FloatVectorOperations::fill (cb, value, numSamples);
            constant = false;
        }
        juce::FloatVectorOperations::addWithMultiply (cb, modStore.getChannelPointer (channel), depth, numSamples);
    };

    for (int j = 0; j < FilterCutoffParam::numSlots; ++j)
    {
        const int s = p.cutoff.sources[j].load (std::memory_order_relaxed);
        if (p.cutoff.slotActive[j].load (std::memory_order_relaxed) && s > 0)
            addModulation (s, vxdsp::shapeModDepth (*sCurves, p.cutoff.depths[j].load (std::memory_order_relaxed), 0));
    }

    const auto& link = filterData->cutoffLink;
    addValue (vxdsp::finiteOr (link.value.load (std::memory_order_relaxed), 0.0f));

    // Bit 0 switches the first link source on, bit 1 the second.
    const int linkMask = link.slotMask.load (std::memory_order_relaxed);
    if ((linkMask & 1) != 0)
        addModulation (link.source1.load (std::memory_order_relaxed),
                       vxdsp::shapeModDepth (*sCurves, link.depth1.load (std::memory_order_relaxed), 0));
    if ((linkMask & 2) != 0)
        addModulation (link.source2.load (std::memory_order_relaxed),
                       vxdsp::shapeModDepth (*sCurves, link.depth2.load (std::memory_order_relaxed), 0));

    // Note 64 is the centre. At full tracking each semitone moves the cutoff by 1/120, so note 76
    // adds 0.1 and note 52 takes 0.1 away.
    const float key = vxdsp::finiteOr (p.keyTrack.load (std::memory_order_relaxed), 0.0f);
    if (key > 0.0f)
        addValue ((float) (juce::jlimit (0, 127, note) - 64) * 0.00833333f * key);

    const auto clampBlock = [&]
    {
        if (constant)
            value = vxdsp::clampSafe (value, 1.0e-8f, 1.0f);
        else
            for (int i = 0; i < numSamples; ++i)
                cb[i] = vxdsp::clampSafe (cb[i], 1.0e-8f, 1.0f);
    };

    // Clamping before the envelope keeps an overshoot from swallowing it: a sum of 1.4 becomes
    // 1.0, and an envelope share of -0.3 then gives 0.7 instead of staying at the top.
    clampBlock();

    float g = curves->lookup (envAmountCurve, vxdsp::finiteOr (p.envDepth.value.load (std::memory_order_relaxed), 0.0f));

    if (p.envDepth.modulated.load (std::memory_order_relaxed))
    {
        const float d1 = vxdsp::shapeModDepth (*sCurves, p.envDepth.depth1.load (std::memory_order_relaxed), 0);
        const float d2 = vxdsp::shapeModDepth (*sCurves, p.envDepth.depth2.load (std::memory_order_relaxed), 0);
        g = juce::jlimit (-1.0f, 1.0f, g + vxdsp::getModulationAmount (modStore, sources,
                                                                 juce::jlimit (0, 23, (int) p.envDepth.source1.load (std::memory_order_relaxed)), d1,
                                                                 juce::jlimit (0, 23, (int) p.envDepth.source2.load (std::memory_order_relaxed)), d2));
    }

    // An amount of exactly zero leaves the block constant, which keeps the shorter path open.
    if (g != 0.0f && envelope != nullptr)
    {
        if (constant)
        {
            juce::FloatVectorOperations::fill (cb, value, numSamples);
            constant = false;
        }
        juce::FloatVectorOperations::addWithMultiply (cb, envelope, 1.08f * g, numSamples);
        clampBlock();
    }

    if (constant)
    {
        // Its first and last value now, the rest where the block is read whole.
        cb[0] = cb[numSamples - 1] = value;
        // The samples between the first and the last are out of date from here on; anything that
        // reads the whole block has to call fillCutoffBlock first.
        unfilledCutoff = numSamples;
        cutoffSpread = 0.0f;
    }
    else
    {
        unfilledCutoff = 0;
        // Highest minus lowest value, so a block filled sample by sample that turns out flat also
        // counts as steady.
        cutoffSpread = juce::FloatVectorOperations::findMinAndMax (cb, numSamples).getLength();
    }

    float res = vxdsp::finiteOr (p.resonance.value.load (std::memory_order_relaxed), 0.0f);

    if (p.resonance.modulated.load (std::memory_order_relaxed))
    {
        const float d1 = vxdsp::shapeModDepth (*sCurves, p.resonance.depth1.load (std::memory_order_relaxed), 0);
        const float d2 = vxdsp::shapeModDepth (*sCurves, p.resonance.depth2.load (std::memory_order_relaxed), 0);
        res += vxdsp::getModulationAmount (modStore, sources,
                                    juce::jlimit (0, 23, (int) p.resonance.source1.load (std::memory_order_relaxed)), d1,
                                    juce::jlimit (0, 23, (int) p.resonance.source2.load (std::memory_order_relaxed)), d2);
    }

    res = vxdsp::clampSafe (res, 1.0e-7f, 1.0f);

    if (res != resonanceSmoother.getTargetValue())
        resonanceSmoother.setTargetValue (res);
}

void Torvin_Synth_FilterEngine::setCoreCutoffFromNormalised (float x) noexcept
{
    core.setCutoff (cutoffHzFor (x));
}

// The ramp runs on the plain parameter value and the curve is applied after each step; the display
// reads the unshaped value from the same smoother.
void Torvin_Synth_FilterEngine::stepResonance() noexcept
{
    const float r = resonanceSmoother.getNextValue();
    core.setResonance (vxdsp::shapeModDepth (*sCurves, r, 4));
}

void Torvin_Synth_FilterEngine::processBlock (juce::dsp::AudioBlock<float> audio,
                                              const float* envelope,
                                              const juce::dsp::AudioBlock<const float>& modStore,
                                              const juce::dsp::AudioBlock<const float>& sources,
                                              int note, int numSamples) noexcept
{
    // False means that nothing was staged and the audio is untouched, so the other two steps must
    // not run on an earlier block's view.
    if (! beginBlock (audio, envelope, modStore, sources, note, numSamples))
        return;

    runCore();
    endBlock();
}

// Stages the block without filtering it: `audio` has to stay valid until endBlock, which still
// writes to it. `before` names the slot whose output is this slot's input. Those samples do not
// exist yet, so they are not compared; the channels count as equal if they do in that slot and
// this slot's own states match.
bool Torvin_Synth_FilterEngine::beginBlock (juce::dsp::AudioBlock<float> audio,
                                            const float* envelope,
                                            const juce::dsp::AudioBlock<const float>& modStore,
                                            const juce::dsp::AudioBlock<const float>& sources,
                                            int note, int numSamples,
                                            const Torvin_Synth_FilterEngine* before) noexcept
{
    if (filterData == nullptr || ! oversampler.isPrepared())
        return false;

    // Kept within the prepared length, since the cutoff and up-sampling buffers hold no more.
    const int n = juce::jlimit (0, juce::jmin ((int) audio.getNumSamples(), (int) spec.maximumBlockSize), numSamples);
    const auto numChannels = juce::jmin ((size_t) 2, audio.getNumChannels());

    if (n == 0 || numChannels == 0)
        return false;

    pendingWork = audio.getSubsetChannelBlock (0, numChannels).getSubBlock (0, (size_t) n);

    // Two channels that are the same to the bit, input and every state, give
    // the same output: the first is filtered and copied. (Judged apart, they
    // give that same output too, each filtered.)
    if (before != nullptr)
        sameChannels = numChannels == 2 && before->sameChannels && statesAlike();
    else
        judgeChannels();

    // 1. Mode, drive and the cutoff block.
    updateModeAndDrive();
    computeCutoffBlock (envelope, modStore, sources, note, n);
    return true;
}

void Torvin_Synth_FilterEngine::judgeChannels() noexcept
{
    // Equal input is not enough: with different states left over from earlier blocks the outputs
    // would differ. The states are compared last, once the cheaper conditions hold.
    sameChannels = pendingWork.getNumChannels() == 2
                   && std::memcmp (pendingWork.getChannelPointer (0), pendingWork.getChannelPointer (1),
                                   sizeof (float) * pendingWork.getNumSamples()) == 0
                   && statesAlike();
}

int Torvin_Synth_FilterEngine::addUpLanes (vxdsp::HalfBandLanes::Lane* lanes) noexcept
{
    const int count = oversampler.addUpLanes (lanes, pendingWork, getNumLaneChannels(), nullptr, 0);
    // The cutoff lane directly follows the audio lanes and is absent when the last block is
    // replayed, so two channels give 3 lanes or 2.
    return count + addCutoffUpLane (lanes + count);
}

int Torvin_Synth_FilterEngine::addCutoffUpLane (vxdsp::HalfBandLanes::Lane* lanes) noexcept
{
    const int n = (int) pendingWork.getNumSamples();
    const float* cb = cutoffBuffer.getReadPointer (0);

    // A steady cutoff block that starts as the last steady one started (same
    // value, length and states; those states are then where that block
    // ended) gives that block's up-sampled and smoothed values, still in the
    // buffer, and leaves the states as they are: it is not run again.
    const bool steady = cutoffSpread == 0.0f;
    // Taken before the lane runs, because running it moves the states that are recorded here.
    const auto now = cutoffPathNow (cb[0], n);
    // The last run started from steadyStart, so this matches once a run leaves the states where it
    // found them, that is, when the smoothing has fully settled. Until then a steady block still
    // runs.
    cutoffReplayed = steady && haveSteadyCutoff && now == steadyStart;

    if (cutoffReplayed)
        return 0;

    haveSteadyCutoff = steady;
    steadyStart = now;
    // The lane reads all n samples, not just the two that a constant block has written.
    fillCutoffBlock();
    return oversampler.addUpLanes (lanes, pendingWork, 0, cb, n);
}

int Torvin_Synth_FilterEngine::putLanesInBank (vxdsp::OversampledLadderLanes::Bank& bank, int firstLane,
                                               const float** inputs, float** outputs) noexcept
{
    const int channels = getNumLaneChannels();
    const int upStages = SlotOversampler::upCoefficients().numStages;
    const int downStages = SlotOversampler::downCoefficients().numStages;
    const bool filtered = core.getMode() != LadderCore::none;
    // The lanes may hold another slot's coefficients from an earlier run, so they count as not set
    // until setBankCoefficients writes them.
    coefficientsBanked = false;

    for (int c = 0; c < channels; ++c)
    {
        const int lane = firstLane + c;
        // Input and output are the same memory: the lane works in place.
        inputs[lane] = outputs[lane] = pendingWork.getChannelPointer ((size_t) c);

        const float* up = oversampler.getUpState (c);
        for (int k = 0; k < upStages; ++k)
            bank.up[k][lane] = up[k];
        const float* down = oversampler.getDownState (c);
        // Runs one past the stages, to take the delayed path's last output along.
        for (int k = 0; k <= downStages; ++k)
            bank.down[k][lane] = down[k];

        if (filtered)
        {
            const float* state = core.getStates (c);
            for (int k = 0; k < vxdsp::LadderLanes::stateSize; ++k)
                bank.ladder[k][lane] = state[k];
        }
    }
    return channels;
}

// Needs coefficients that are up to date, as prepareSubBlock leaves them. No samples are passed
// because only the coefficients are copied, and the version is kept to tell later whether they
// have changed.
void Torvin_Synth_FilterEngine::setBankCoefficients (vxdsp::OversampledLadderLanes::Bank& bank, int firstLane) noexcept
{
    for (int c = 0; c < getNumLaneChannels(); ++c)
        bank.setCoefficients (firstLane + c, core.laneFor (c, nullptr));
    coefficientsBanked = true;
    bankedVersion = core.getLaneVersion();
}

// The counterpart of putLanesInBank: it needs the same first lane, and the mode and the number of
// lanes must not have changed in between, or states would come from lanes that are not this
// slot's.
void Torvin_Synth_FilterEngine::takeLanesFromBank (const vxdsp::OversampledLadderLanes::Bank& bank, int firstLane) noexcept
{
    const int upStages = SlotOversampler::upCoefficients().numStages;
    const int downStages = SlotOversampler::downCoefficients().numStages;
    const bool filtered = core.getMode() != LadderCore::none;

    for (int c = 0; c < getNumLaneChannels(); ++c)
    {
        const int lane = firstLane + c;

        // The up-sampling states end the block as the up lanes leave them.
        float* up = oversampler.getUpState (c);
        for (int k = 0; k < upStages; ++k)
            up[k] = bank.up[k][lane];
        // This path called afterUpsampling before the audio went up, so its up states are snapped
        // here; the down states wait for endBlock.
        vxdsp::HalfBandLanes::snapToZero (up, upStages);
        float* down = oversampler.getDownState (c);
        for (int k = 0; k <= downStages; ++k)
            down[k] = bank.down[k][lane];

        if (filtered)
        {
            // laneFor serves here as the way to the writable state, which getStates only gives as
            // const.
            float* state = core.laneFor (c, nullptr).state;
            for (int k = 0; k < vxdsp::LadderLanes::stateSize; ++k)
                state[k] = bank.ladder[k][lane];
        }
    }
}

void Torvin_Synth_FilterEngine::afterUpsampling (bool audioUpsampled) noexcept
{
    if (audioUpsampled)
        oversampler.finishUp();
    else
        oversampler.finishCutoffUp();

    const int n = (int) pendingWork.getNumSamples();
    const float* cb = cutoffBuffer.getReadPointer (0);

    // 2. Smooth the cutoff at the up-sampled rate.
    float* upCutoff = oversampler.getUpCutoff();
    float* upCutoffChannels[] = { upCutoff };

    // On a replay the buffer already holds smoothed values, and a second pass would smooth them
    // again and move the smoother's state.
    if (! cutoffReplayed)
        cutoffSmoother.process (juce::dsp::AudioBlock<float> (upCutoffChannels, 1, (size_t) (2 * n)));
    smoothedCutoff = upCutoff;
    pendingUp = oversampler.getUpAudio (n);

    // 3. Coefficients follow the block's first (unsmoothed) cutoff by default.
    setCoreCutoffFromNormalised (cb[0]);

    // The first block after a note start or reset counts as moving even when flat, so that
    // prepareSubBlock sets cutoff and resonance without waiting for a change.
    cutoffMoving = cutoffSpread > 1.0e-4f || firstBlock;
}

int Torvin_Synth_FilterEngine::addDownLanes (vxdsp::HalfBandLanes::Lane* lanes) noexcept
{
    return oversampler.addDownLanes (lanes, pendingWork, getNumLaneChannels());
}

// Has to be called for each sub-block in rising order, since the resonance ramp advances inside
// it. Returns whether the ladder has to run; the coefficients are then current.
bool Torvin_Synth_FilterEngine::prepareSubBlock (int start) noexcept
{
    if (cutoffMoving)
    {
        // 4. Moving cutoff: follow the smoothed cutoff every 64 samples.
        const float x = smoothedCutoff[start];

        if (x != lastCutoff || firstBlock)
        {
            lastCutoff = x;
            setCoreCutoffFromNormalised (x);
        }

        if (resonanceSmoother.isSmoothing() || firstBlock)
            stepResonance();
    }
    else if (start == 0)
    {
        // 5. Steady cutoff: one step for the whole block.
        if (resonanceSmoother.isSmoothing())
            stepResonance();
    }

    // Tested after the resonance step, so the ramp, and with it the displayed value, also moves on
    // while no ladder runs.
    if (core.getMode() == LadderCore::none)
        return false;

    if (core.coefficientsStale())
        core.updateCoefficients();

    return true;
}

void Torvin_Synth_FilterEngine::runCore() noexcept
{
    const int n = (int) pendingWork.getNumSamples();
    vxdsp::HalfBandLanes::Lane lanes[SlotOversampler::maxUpLanes];

    // The lanes are filled while the arguments are evaluated, before the kernel reads them; the
    // same array serves the down lanes later.
    vxdsp::HalfBandLanes::upAtWidth (vxdsp::SimdDispatch::baselineWidth, SlotOversampler::upCoefficients(), lanes,
                                     addUpLanes (lanes), n);
    afterUpsampling();

    const int upN = getUpsampledLength();

    for (int start = 0; start < upN; start += subBlockSize)
    {
        // The last stretch may be shorter: 100 samples become 200 up-sampled ones, cut into 64,
        // 64, 64 and 8.
        const int len = juce::jmin (subBlockSize, upN - start);

        if (prepareSubBlock (start))
            core.process (pendingUp.getSubsetChannelBlock (0, (size_t) getNumLaneChannels()).getSubBlock ((size_t) start, (size_t) len), len);
    }

    // 6. Back to the base rate, in place.
    vxdsp::HalfBandLanes::downAtWidth (vxdsp::SimdDispatch::baselineWidth, SlotOversampler::downCoefficients(), lanes,
                                       addDownLanes (lanes), n);
}

void Torvin_Synth_FilterEngine::endBlock() noexcept
{
    const int n = (int) pendingWork.getNumSamples();
    const float* cb = cutoffBuffer.getReadPointer (0);

    // Only the first channel was filtered. Its states are copied along with its samples, so the
    // second channel can go on by itself if the inputs differ in the next block.
    if (sameChannels)
    {
        juce::FloatVectorOperations::copy (pendingWork.getChannelPointer (1), pendingWork.getChannelPointer (0), n);
        oversampler.copyFirstAudioStates();
        core.copyFirstChannelState();
    }

    // Comes after the copy, so both channels' down states are snapped alike.
    oversampler.finishDown();

    // 7. Display hand-over of the displayed voice.
    if (globalData != nullptr)
    {
        const int displayVoice = globalData->lastStartedVoice.load (std::memory_order_relaxed);

        // With -1 as the displayed voice, every voice hands its values over.
        if (displayVoice == voiceIndex || displayVoice == -1)
        {
            const float last = cb[n - 1];
            // Moves halfway to the new value at each block: from 0.4 with a last cutoff of 0.8 it
            // shows 0.6, and 0.7 after the next such block.
            const float shown = displayHistory.cutoff < 0.0f ? last
                                                             : vxdsp::clampSafe (0.5f * displayHistory.cutoff + 0.5f * last, 0.0f, 1.0f);

            FilterDisplayValues values;
            values.slot = slotIndex;
            values.resonance = resonanceSmoother.getCurrentValue();
            values.cutoff = shown;
            values.typeCode = displayTypeCode;

            filterData->setDisplayValues (values, slotIndex);
            displayHistory = values;
        }
    }

    // 8.
    firstBlock = false;
}

// Fills a constant block on demand, so it can be read whole at any time after beginBlock.
const float* Torvin_Synth_FilterEngine::getCutoffBlock() const noexcept
{
    fillCutoffBlock();
    return cutoffBuffer.getReadPointer (0);
}

// Changes the buffer although it is const, so it must not run on two threads at once. A block of
// one sample fills nothing, and a second call does nothing.
void Torvin_Synth_FilterEngine::fillCutoffBlock() const noexcept
{
    if (unfilledCutoff > 0)
    {
        float* cb = cutoffBuffer.getWritePointer (0);
        juce::FloatVectorOperations::fill (cb + 1, cb[0], unfilledCutoff - 1);
        unfilledCutoff = 0;
    }
}

// Records all that decides the up-sampled and smoothed cutoff of a steady block: its value, its
// length and the states of both filters it passes through.
Torvin_Synth_FilterEngine::CutoffPath Torvin_Synth_FilterEngine::cutoffPathNow (float input, int n) const noexcept
{
    CutoffPath p;
    p.input = input;
    p.numSamples = n;
    std::memcpy (p.upState, oversampler.getCutoffState(), sizeof (p.upState));
    p.smoother0 = cutoffSmoother.state0;
    p.smoother1 = cutoffSmoother.state1;
    return p;
}

bool Torvin_Synth_FilterEngine::CutoffPath::operator== (const CutoffPath& other) const noexcept
{
    // Compares bytes, so each member has to be set in cutoffPathNow and the struct must have no
    // padding. A NaN state matches itself here, which a comparison of floats would not allow.
    return std::memcmp (this, &other, sizeof (CutoffPath)) == 0;
}
