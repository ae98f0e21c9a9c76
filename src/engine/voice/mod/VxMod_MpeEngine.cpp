/*
 * Plays one unit's drawn curve for a single voice, writing a block of modulation values at a time.
 * The audio path reads a private copy of the curve, which refreshTable takes from the shared step
 * data by version number, so a block does not depend on an edit in progress. noteOn restarts the
 * phase, the delay, the fade and the elapsed sample count; processBlock then turns phases into
 * values and compares elapsed with a sustain or end position. noteOff lets a held curve move on.
 * Tempo has to reach the phasor before updateRate runs, because a synced rate is worked out from
 * phasor.bpm.
 */
#include "engine/voice/mod/VxMod_MpeEngine.h"

#include "dsp/tables/CurveFunctions.h"
#include "dsp/phase/TempoSync.h"
#include "dsp/mod/ModulatorTiming.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float finishedPosition = 0.999999f;
// Curve position at which a released pass, or a one-shot pass without sustain, counts as over.
// sustainPosition has the same upper limit, so the end never lies before the sustain point.
constexpr float releaseEnd = 0.99f;
} // namespace

VxMod_MpeEngine::VxMod_MpeEngine (StepSeqData& data, SynthGlobalData& global, int unit, int voice)
    : Torvin_ModEngineBase (juce::jlimit (0, 2, unit), voice),
      stepSeqData (&data),
      globalData (&global),
      displayIndex (stepSeqDisplayIndex (juce::jlimit (0, 2, unit)))
{
    // The extra value lets curveValue read index + 1 even at the last point.
    tableMemory.allocate (sizeof (float) * (tableSize + 1));
    updateShape();
}

void VxMod_MpeEngine::updateShape()
{
    // A table never copied is all zeros already.
    if (tableCopied)
        table()[tableSize] = table()[tableSize - 1];
    updateRate();
}

void VxMod_MpeEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // About 0.3 seconds between checks for an edited curve, 14400 samples at 48 kHz.
    refreshInterval = juce::jmax (1, (int) (spec.sampleRate * 0.3));
    phasor.prepare (spec.sampleRate);
    const int capacity = juce::jmax (1, (int) spec.maximumBlockSize);
    // Zeroed, and resident only once the unit runs as an envelope.
    scratch = scratchStorage.allocateBlock (2, (size_t) capacity);
    smoother.setup (juce::jmax (spec.sampleRate, 1000.0), 100.0f);
    fadeGain.reset (juce::jmax (0, (int) std::floor (spec.sampleRate * 0.001)));
    updateRate();
}

void VxMod_MpeEngine::reset()
{
    heldNotes = 0;
}

void VxMod_MpeEngine::setTempo (float newBpm)
{
    // A tempo of zero or less becomes 120, while a positive one is raised to at least 10, so 4
    // becomes 10.
    phasor.setTempo (newBpm > 0.0f ? juce::jmax (newBpm, 10.0f) : 120.0f);
    bpm = phasor.bpm;
    // A free-running rate does not depend on the tempo, so only a synced unit needs the update.
    if (phasor.syncEnabled)
        updateRate();
}

void VxMod_MpeEngine::syncToPpq (float ppq)
{
    phasor.syncToPpq (ppq);
}

void VxMod_MpeEngine::updateRate() noexcept
{
    const auto& unit = stepSeqData->units[unitIndex];
    const int sync = unit.sync.load (std::memory_order_relaxed);
    const float knob = unit.rate.load (std::memory_order_relaxed);

    const float rate = sync != 0 ? vxdsp::tempoSyncRate (knob, vxdsp::tempoSyncTypeForSync (sync), phasor.bpm) : vxdsp::stepClockRate (knob);
    const float hz = vxdsp::finiteRate (rate);

    // The phasor is touched only when the target changes, so the repeated calls from processBlock
    // do not set the same rate again.
    if (hz != phasor.rate.getTargetValue())
        phasor.setRate (hz);
}

int64_t VxMod_MpeEngine::samplesToPosition (float p) const noexcept
{
    // The floor keeps the division finite at a rate of zero. At 2 Hz and 48 kHz, position 0.5 is
    // 12000 samples. The target rate is used, not a value still gliding towards it.
    const double rate = juce::jmax ((double) phasor.rate.getTargetValue(), 0.009);
    return (int64_t) std::llround (1.0 / rate * spec.sampleRate * (double) p);
}

float VxMod_MpeEngine::curveValue (float phase) const noexcept
{
    // Phase 0.5 gives position 511.5, halfway between points 511 and 512. Phase 1 gives exactly
    // 1023 with a fraction of 0, and a phase that is not finite reads the first point.
    const float position = juce::jlimit (0.0f, 1.0f, std::isfinite (phase) ? phase : 0.0f) * (float) (tableSize - 1);
    const int index = juce::jmin ((int) position, tableSize - 1);
    const float frac = position - (float) index;
    const float* t = table();
    return t[index] + frac * (t[index + 1] - t[index]);
}

float VxMod_MpeEngine::sustainPosition() const noexcept
{
    return juce::jlimit (0.01f, 0.99f, stepSeqData->units[unitIndex].sustainPos.load (std::memory_order_relaxed));
}

bool VxMod_MpeEngine::isDisplayed (bool shared) const noexcept
{
    // The unit has one display slot for its voices, so an unshared unit writes it only from the
    // voice started last.
    return shared || voiceIndex == globalData->lastStartedVoice.load (std::memory_order_relaxed);
}

void VxMod_MpeEngine::refreshTable() noexcept
{
    const int32_t version = stepSeqData->units[unitIndex].tableVersion.load (std::memory_order_acquire);

    if (version == copiedVersion)
        return;

    // While the editor or the state reader replaces the table the copy is
    // skipped; a later refresh takes it.
    int32_t copied = copiedVersion;
    // A copy that is skipped leaves the table as it was.
    static_assert (std::tuple_size_v<decltype (StepSeqUnitParams::envelopeTable)> == tableSize);
    float* t = table();
    if (! stepSeqData->tryCopyEnvelopeTable (unitIndex, t, copied))
        return;

    // The version is stored only after a successful copy. A skipped one leaves the mismatch and
    // copyWanted in place, so a later call tries again.
    copiedVersion = copied;
    tableCopied = true;
    copyWanted = false;
    for (int i = 0; i < tableSize; ++i)
        t[i] = std::isfinite (t[i]) ? t[i] : 0.0f;
    t[tableSize] = t[0];
}

void VxMod_MpeEngine::noteOn (int)
{
    const auto& unit = stepSeqData->units[unitIndex];

    // Without retrigger the curve keeps running across notes: a new note only cancels a pending
    // delay and the finished state.
    if (! unit.retrigger.load (std::memory_order_relaxed))
    {
        delayCounter = 0;
        finished = false;
        return;
    }

    ++heldNotes;
    noteHeld = true;
    smoother.reset();
    phasor.setTempo (globalData->bpm.load (std::memory_order_relaxed));
    bpm = phasor.bpm;
    // The rate of a unit whose engine sat idle is brought up to date first,
    // so the restarted phase runs at the current rate without a glide.
    updateRate();
    phasor.restart();
    // A unit that is off takes its copy when it first plays.
    if (unit.enabled.load (std::memory_order_relaxed))
        refreshTable();
    else
        copyWanted = true;
    refreshCounter = 0;
    // Forgetting the version makes the next refreshTable call copy again, even if the curve has
    // not been edited since.
    copiedVersion = -1;
    delayCounter = vxdsp::retriggerDelaySamples (unit.delay.load (std::memory_order_relaxed), spec.sampleRate);
    vxdsp::startFadeIn (fadeGain, unit.fade.load (std::memory_order_relaxed), spec.sampleRate);
    elapsed = 0;
    finished = sustainReached = released = false;
}

void VxMod_MpeEngine::noteOff (int)
{
    heldNotes = juce::jmax (0, heldNotes - 1);
    noteHeld = false;

    // Only the last held note starts the release.
    if (heldNotes > 0)
        return;

    if (! stepSeqData->units[unitIndex].sustainOn.load (std::memory_order_relaxed) || released)
        return;

    released = true;

    // A curve already parked at the sustain point simply continues from the phase where it
    // stopped.
    if (sustainReached)
        return;

    // Released before the sustain point: jump there and play on.
    sustainReached = true;
    const float s = sustainPosition();
    phasor.phase = s;
    // elapsed has to jump along with the phase, as it decides when the release ends. At 1 Hz, 48
    // kHz and a sustain point of 0.5 it becomes 24001, and the end is at 47520.
    elapsed = samplesToPosition (s) + 1;
}

void VxMod_MpeEngine::processBlock (const juce::dsp::AudioBlock<float>& output, float, bool, int, bool, int numSamples)
{
    const auto& work = workBlock (scratch);
    if (output.getNumChannels() == 0 || numSamples <= 0)
        return;

    const int n = juce::jmin (numSamples, (int) output.getNumSamples());
    float* out = output.getChannelPointer (0);
    const auto& unit = stepSeqData->units[unitIndex];
    const bool shared = isSharedUnit ((float) unit.triggerMode.load (std::memory_order_relaxed),
                                      globalData->voiceMode.load (std::memory_order_relaxed));
    const bool displayed = isDisplayed (shared);
    const bool recording = stepSeqData->traceRecording.load (std::memory_order_relaxed);

    if (! unit.enabled.load (std::memory_order_relaxed))
    {
        juce::FloatVectorOperations::clear (out, n);
        // wasOn makes the display go to zero once, on the first block after switching off.
        if (wasOn)
        {
            wasOn = false;
            if (displayed)
                globalData->modulationDisplay[displayIndex].store (0.0f, std::memory_order_relaxed);
        }
        return;
    }

    const int sync = unit.sync.load (std::memory_order_relaxed);
    phasor.setTempo (globalData->bpm.load (std::memory_order_relaxed));
    bpm = phasor.bpm;
    phasor.syncEnabled = sync != 0;
    updateRate();
    wasOn = true;

    if (copyWanted)
        refreshTable();

    refreshCounter += n;
    if (refreshCounter >= refreshInterval)
    {
        refreshCounter = 0;
        refreshTable();
    }

    // The delay is counted in whole blocks. With 512-sample blocks, 1000 goes to 488, which is
    // silent, then to -24, and that second block plays from its first sample.
    if (delayCounter > 0)
        delayCounter -= n;

    const bool sustainOn = unit.sustainOn.load (std::memory_order_relaxed);

    if (delayCounter > 0 || finished || work.getNumChannels() == 0)
    {
        if (displayed)
            globalData->modulationDisplay[displayIndex].store (out[0], std::memory_order_relaxed);

        if (recording)
        {
            if (finished)
                stepSeqData->appendEnvelopePosition (unitIndex, finishedPosition);
            else if (sustainReached)
                stepSeqData->appendEnvelopePosition (unitIndex, sustainPosition());
        }

        // A waiting unit outputs zero and a finished one its last value, which already includes
        // the bipolar mapping.
        juce::FloatVectorOperations::fill (out, delayCounter > 0 || ! finished ? 0.0f : heldValue, n);
        return;
    }

    const bool bipolar = unit.bipolar.load (std::memory_order_relaxed);
    const bool retrigger = unit.retrigger.load (std::memory_order_relaxed);
    const bool oneShot = unit.oneShot.load (std::memory_order_relaxed);

    // While parked, neither the phasor nor elapsed advances, so a release resumes where the hold
    // began. The clamp matters if the unit is switched to unipolar during the hold.
    if (sustainReached && ! released)
    {
        juce::FloatVectorOperations::fill (out, juce::jlimit (bipolar ? -1.0f : 0.0f, 1.0f, heldValue), n);
    }
    else
    {
        elapsed += n;

        const float ppq = globalData->ppqPosition.load (std::memory_order_relaxed);
        // Only a loop that notes do not restart follows the host position; a retriggered curve
        // keeps the phase its note gave it.
        if (sync > 0 && ppq >= 0.0f && ! retrigger)
            syncToPpq (ppq);

        updateRate();
        phasor.oneShot = retrigger && oneShot;

        const int rendered = juce::jmin (n, (int) work.getNumSamples());
        vxdsp::fillLfoPhaseBlock (phasor, work, rendered);
        const float* phases = work.getChannelPointer (0);

        for (int i = 0; i < rendered; ++i)
            out[i] = curveValue (phases[i]);
        // If the block is longer than the work buffer, the last rendered value fills the rest.
        for (int i = rendered; i < n; ++i)
            out[i] = out[rendered - 1];

        if (bipolar)
            for (int i = 0; i < n; ++i)
                out[i] = (out[i] - 0.5f) * 2.0f;
    }

    bool finishedNow = false;

    // A plain loop has no stopping point and skips this check.
    if (sustainOn || (retrigger && oneShot))
    {
        const float p = (released || (oneShot && ! sustainOn)) ? releaseEnd : sustainPosition();
        const int64_t end = samplesToPosition (p);

        if (elapsed >= end)
        {
            int e;
            // Finds the sample where the end falls. With elapsed 24412, end 24000 and n 512, e is
            // 100. Landing exactly on the end would give n, one past the block, so the last sample
            // is used.
            if (elapsed == end)
                e = n - 1;
            else
                e = (int) juce::jmax ((int64_t) 0, (int64_t) n - (elapsed - end));
            e = juce::jlimit (0, n - 1, e);

            // The first arrival parks at the sustain point; arriving again after release finishes
            // the pass. A one-shot without sustain sets neither flag and returns here each block,
            // with e dropping to 0 as elapsed grows.
            if (sustainOn)
            {
                if (! sustainReached)
                    sustainReached = true;
                else if (released)
                    finished = finishedNow = true;
            }

            // Taken before smoothing and fade-in, so those continue to act on a steady input
            // during a hold.
            heldValue = out[e];
            juce::FloatVectorOperations::fill (out + e, heldValue, n - e);
        }
    }

    const float smooth = unit.smooth.load (std::memory_order_relaxed);
    if (smooth > 0.0001f)
    {
        const float cutoff = vxdsp::exp20Curve (1.0f - juce::jmin (smooth, 1.0f)) * 49.5f + 0.5f;
        if (cutoff != smoother.cutoff)
            smoother.setup (smoother.sampleRate, cutoff);
        smoother.process (output.getSingleChannelBlock (0).getSubBlock (0, (size_t) n));
    }

    // Applied after the smoother, so the fade ramp itself is not smoothed.
    vxdsp::applyFadeIn (fadeGain, out, n);

    if (displayed)
        globalData->modulationDisplay[displayIndex].store (out[0], std::memory_order_relaxed);

    if (recording)
    {
        float position;
        if (finishedNow)
            position = sustainReached ? sustainPosition() : finishedPosition;
        else if (sustainReached && noteHeld)
            position = sustainPosition();
        else
            position = juce::jlimit (0.0f, 1.0f, phasor.phase + random.nextFloat() * 1.0e-5f);
        stepSeqData->appendEnvelopePosition (unitIndex, position);
    }
}
