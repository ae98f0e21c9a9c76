/*
 * Renders one LFO unit for one voice, a block at a time. render reads the unit's settings, has
 * updateRate bring the phasor to the current tempo and rate, turns the phases into a wave through
 * the shared tables, then shapes and fades it in place. noteOn restarts the phase, the start delay
 * and the fade-in of a retriggered unit, and the following blocks use these up. An unread block
 * still moves that state on, so that a later read block continues from the right point. prepare
 * has to run before the first block, since it allocates the scratch memory for the phases.
 */
#include "engine/voice/mod/Torvin_LfoEngine.h"

#include "dsp/phase/TempoSync.h"
#include "dsp/mod/ModulatorTiming.h"
#include "models/LfoData.h"
#include "models/SynthGlobalData.h"

#include <cmath>

namespace
{
constexpr float maxPhaseOffset = 0.9999f;
}

// Any unit number is brought to 0 or 1. The two models are kept by address and must outlive the
// engine.
Torvin_LfoEngine::Torvin_LfoEngine (LfoData& lfo, SynthGlobalData& global, int unit, int voice)
    : Torvin_ModEngineBase (juce::jlimit (0, 1, unit), voice),
      lfoData (&lfo),
      globalData (&global),
      displayIndex (lfoDisplayIndex (juce::jlimit (0, 1, unit)))
{
}

float Torvin_LfoEngine::waveValue (int wave, float phase) const noexcept
{
    return tables->wave (wave).processSample (phase);
}

void Torvin_LfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const int capacity = juce::jmax (1, (int) spec.maximumBlockSize);
    // Zeroed, and resident only once the unit runs.
    scratch = scratchStorage.allocateBlock (2, (size_t) capacity);
    phasor.prepare (spec.sampleRate);
    reset();
}

void Torvin_LfoEngine::reset()
{
    phasor.phase = 0.0f;
    // Ends a rate glide at its target; the delay counter and the fade-in are left as they are.
    phasor.rate.setCurrentAndTargetValue (phasor.rate.getTargetValue());
}

void Torvin_LfoEngine::setTempo (float newBpm)
{
    bpm = newBpm;
    phasor.setTempo (newBpm);
}

void Torvin_LfoEngine::syncToPpq (float ppq)
{
    phasor.syncToPpq (ppq);
}

void Torvin_LfoEngine::updateRate() noexcept
{
    const auto& unit = lfoData->units[unitIndex];
    const int sync = unit.sync.load (std::memory_order_relaxed);
    const float knob = unit.rate.load (std::memory_order_relaxed);

    phasor.syncEnabled = sync > 0;
    // The tempo has to be set before the rate is worked out, because lfoStyleRate takes it from
    // the phasor.
    phasor.setTempo (globalData->bpm.load (std::memory_order_relaxed));
    bpm = phasor.bpm;

    const float rate = vxdsp::lfoStyleRate (sync, knob, phasor.bpm, *curveTables);

    // Compared with the target, not the current value, so a rate that is still gliding is not set
    // again in every block.
    if (rate != phasor.rate.getTargetValue())
        phasor.setRate (rate);
}

void Torvin_LfoEngine::noteOn (int)
{
    const auto& unit = lfoData->units[unitIndex];

    // Without retrigger the unit runs freely: a note leaves its phase, delay and fade-in alone.
    if (! unit.retrigger.load (std::memory_order_relaxed))
        return;

    // The rate of a unit whose engine sat idle is brought up to date first,
    // so the restarted phase runs at the current rate without a glide.
    updateRate();
    phasor.restart();
    delayCounter = vxdsp::retriggerDelaySamples (unit.delay.load (std::memory_order_relaxed), spec.sampleRate);
    vxdsp::startFadeIn (fadeGain, unit.fade.load (std::memory_order_relaxed), spec.sampleRate);
}

void Torvin_LfoEngine::processBlock (const juce::dsp::AudioBlock<float>& output, float, bool, int, bool, int numSamples)
{
    render (output, numSamples, true);
}

void Torvin_LfoEngine::processUnreadBlock (const juce::dsp::AudioBlock<float>& output, int numSamples)
{
    render (output, numSamples, false);
}

// With read false, at most the first sample of output is written, and what the rest of the channel
// held stays there.
void Torvin_LfoEngine::render (const juce::dsp::AudioBlock<float>& output, int numSamples, bool read)
{
    const auto& work = workBlock (scratch);
    if (output.getNumChannels() == 0 || numSamples <= 0)
        return;

    const int n = juce::jmin (numSamples, (int) output.getNumSamples());
    float* out = output.getChannelPointer (0);
    const auto& unit = lfoData->units[unitIndex];
    const bool shared = isSharedUnit ((float) unit.triggerMode.load (std::memory_order_relaxed),
                                      globalData->voiceMode.load (std::memory_order_relaxed));
    // The editor shows the first value of the display voice's and of a shared
    // unit's wave: where nothing reads the wave, that value alone is worked
    // out, in out[0] (m samples of the wave are written, all or the first).
    const bool wave = read || shared || voiceIndex == globalData->lastStartedVoice.load (std::memory_order_relaxed);
    const int m = read ? n : 1;

    // The delay is counted in whole blocks, before the test below: 1000 samples in blocks of 256
    // leave 744, 488 and 232, then -24, so the first three blocks are silent and the fourth plays
    // from its start.
    if (delayCounter > 0)
        delayCounter -= n;

    // The phase and the fade-in stand still here, so a delayed wave begins at its restarted phase
    // with the whole fade ahead of it.
    if (! unit.enabled.load (std::memory_order_relaxed) || delayCounter > 0 || work.getNumChannels() == 0)
    {
        if (wave)
            juce::FloatVectorOperations::clear (out, m);
    }
    else
    {
        const bool retrigger = unit.retrigger.load (std::memory_order_relaxed);
        const float ppq = globalData->ppqPosition.load (std::memory_order_relaxed);

        // A retriggered unit takes its phase from the note, so the song position moves only
        // free-running synced units, and only when it is not negative.
        if (unit.sync.load (std::memory_order_relaxed) > 0 && ppq >= 0.0f && ! retrigger)
            syncToPpq (ppq);

        updateRate();
        // One-shot needs retrigger, as a note is what starts the cycle again.
        phasor.oneShot = retrigger && unit.oneShot.load (std::memory_order_relaxed);

        const float startPhase = unit.phase.load (std::memory_order_relaxed);
        // Negative or non-finite phases become 0, and 1 becomes 0.9999, which keeps the offset
        // below a full cycle.
        if (startPhase != phasor.phaseOffset)
            phasor.phaseOffset = startPhase < 0.0f || ! std::isfinite (startPhase) ? 0.0f : juce::jmin (maxPhaseOffset, startPhase);

        // Samples beyond the prepared block size hold the block's last value.
        const int rendered = juce::jmin (n, (int) work.getNumSamples());

        if (! wave)
        {
            // Only the phase and the fade-in move on.
            vxdsp::advanceLfoPhaseBlock (phasor, work, rendered);
            // Steps through the block's samples, and stops early once the fade has settled.
            for (int i = 0; i < n && fadeGain.isSmoothing(); ++i)
                fadeGain.getNextValue();
            lfoData->appendPhase (unitIndex, phasor.phase);
            return;
        }

        // The wave's first value alone reads the first phase, and takes the
        // same operations as the whole wave's.
        float firstPhase = 0.0f;
        bool inRange = false;
        // Also true for an unread block of one sample, where the whole wave is its first value.
        if (m == n)
            inRange = vxdsp::fillLfoPhaseBlock (phasor, work, rendered);
        else
            vxdsp::advanceLfoPhaseBlock (phasor, work, rendered, firstPhase, inRange);

        const auto& table = tables->wave ((int) unit.wave.load (std::memory_order_relaxed));
        const float* phases = m == n ? work.getChannelPointer (0) : &firstPhase;
        const int looked = juce::jmin (m, rendered);

        const bool invert = unit.invert.load (std::memory_order_relaxed);
        const bool square = unit.square.load (std::memory_order_relaxed);
        const bool saturate = unit.saturate.load (std::memory_order_relaxed);
        // The stored 0..1 becomes -1..1, so 0.5 means no shift; a non-finite offset is skipped as
        // well.
        const float offset = unit.offset.load (std::memory_order_relaxed) * 2.0f - 1.0f;
        const bool shifted = offset != 0.0f && std::isfinite (offset);
        const bool bipolar = unit.bipolar.load (std::memory_order_relaxed);
        const float level = unit.level.load (std::memory_order_relaxed);

        // With no shaping between them, the clip runs in the lookup's pass.
        const bool plain = ! invert && ! square && ! saturate && ! shifted && ! bipolar && level == 1.0f;
        table.process (out, phases, looked, inRange, plain);

        for (int i = looked; i < m; ++i)
            out[i] = out[looked - 1];

        // The shaping steps do not commute, so their order is part of the sound: 0.25 inverted is
        // 0.75, squared 0.5625, made bipolar 0.125, and at level 0.5 it ends as 0.0625.
        if (invert)
            for (int i = 0; i < m; ++i)
                out[i] = 1.0f - out[i];

        if (square)
            juce::FloatVectorOperations::multiply (out, out, m);

        if (saturate)
            for (int i = 0; i < m; ++i)
                out[i] = tables->saturate (out[i]);

        if (shifted)
            juce::FloatVectorOperations::add (out, offset, m);

        if (bipolar)
            for (int i = 0; i < m; ++i)
                out[i] = (out[i] - 0.5f) * 2.0f;

        // A level that is not finite silences the unit instead of spreading through the
        // modulation.
        if (level != 1.0f)
            juce::FloatVectorOperations::multiply (out, std::isfinite (level) ? level : 0.0f, m);

        // Offset, bipolar scaling and level can each push values past the range, so the limit
        // comes after all of them.
        if (! plain)
            juce::FloatVectorOperations::clip (out, out, -1.0f, 1.0f, m);
        vxdsp::applyFadeIn (fadeGain, out, m);
        // When only the first value was worked out, the fade still has to advance by the block's
        // remaining samples.
        for (int i = m; i < n && fadeGain.isSmoothing(); ++i)
            fadeGain.getNextValue();
    }

    publishDisplayValue (*globalData, displayIndex, output, shared);
    lfoData->appendPhase (unitIndex, phasor.phase);
}
