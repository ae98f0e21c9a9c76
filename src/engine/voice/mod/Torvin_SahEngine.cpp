/*
 * Turns a cyclic phase into held or gliding random values. processBlock lets the phasor fill a
 * work block with phases, looks there for the sample where the phase falls back, draws a value at
 * that sample through drawValue, and then shapes the block by range, level, offset, fade-in and
 * smoothing. With retrigger on, noteOn restarts phase, delay and fade and asks for a draw through
 * triggerNow, which stays set until a block plays. prepare must come first, as it sets the sample
 * rates and allocates the engine's own work block.
 */
#include "engine/voice/mod/Torvin_SahEngine.h"

#include "dsp/phase/TempoSync.h"
#include "dsp/mod/ModulatorTiming.h"
#include "models/SahData.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>

namespace
{
constexpr float unipolarFloor = 1.0e-8f;
}

Torvin_SahEngine::Torvin_SahEngine (SahData& sah, SynthGlobalData& global, int voice)
    : Torvin_ModEngineBase (0, voice), sahData (&sah), globalData (&global)
{
    valueRandom.setSeed (vxdsp::nextRandomSeed());
}

void Torvin_SahEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.numChannels = 1;
    const int capacity = juce::jmax (1, (int) spec.maximumBlockSize);
    // Written before it is read; mapped in only once the unit runs.
    scratch = scratchStorage.allocateBlock (1, (size_t) capacity, true);
    phasor.prepare (spec.sampleRate);
    follower.sampleRate = (float) spec.sampleRate;

    // One millisecond, 48 steps at 48 kHz; drawValue sets the glide's length anew at each draw.
    const int rampSteps = juce::jmax (0, (int) std::floor (spec.sampleRate * 0.001));
    glide.reset (rampSteps);
    fadeGain.reset (rampSteps);
    reset();
}

void Torvin_SahEngine::reset()
{
    phasor.rate.setCurrentAndTargetValue (phasor.rate.getTargetValue());
    phasor.phase = 0.0f;
    glide.setCurrentAndTargetValue (0.0f);
    // Any phase below 1 counts as a fall from here, so the first block played after a reset draws
    // a value at sample 0.
    lastPhase = 1.0f;
}

void Torvin_SahEngine::setTempo (float newBpm)
{
    phasor.setTempo (newBpm);
    bpm = phasor.bpm;
}

void Torvin_SahEngine::syncToPpq (float ppq)
{
    phasor.syncToPpq (ppq);
}

void Torvin_SahEngine::updateRate() noexcept
{
    const int sync = sahData->sync.load (std::memory_order_relaxed);
    const float knob = sahData->rate.load (std::memory_order_relaxed);

    phasor.syncEnabled = sync > 0;
    phasor.setTempo (globalData->bpm.load (std::memory_order_relaxed));
    bpm = phasor.bpm;

    const float rate = vxdsp::lfoStyleRate (sync, knob, phasor.bpm, *curveTables);

    if (rate != phasor.rate.getTargetValue())
        phasor.setRate (rate);
}

void Torvin_SahEngine::noteOn (int)
{
    if (! sahData->retrigger.load (std::memory_order_relaxed))
        return;

    // Reseeding reads the clock only; it neither allocates nor locks.
    valueRandom.setSeed (vxdsp::nextRandomSeed());
    // The rate of a unit whose engine sat idle is brought up to date first,
    // so the restarted phase runs at the current rate without a glide.
    updateRate();
    phasor.restart();
    follower.reset();
    delayCounter = vxdsp::retriggerDelaySamples (sahData->delay.load (std::memory_order_relaxed), spec.sampleRate);
    vxdsp::startFadeIn (fadeGain, sahData->fade.load (std::memory_order_relaxed), spec.sampleRate);
    lastPhase = -1.0f;
    // Needed because a lastPhase of -1 lies below the phases and cannot signal a wrap; the flag
    // outlasts the delay and forces a draw at sample 0 of the first block that plays.
    triggerNow = true;
    // Seen through getHeldValue until the first draw, which replaces it before a sample is written
    // from it.
    heldValue = 0.5f;
}

void Torvin_SahEngine::processWithSources (const juce::dsp::AudioBlock<float>& output, const juce::dsp::AudioBlock<float>&,
                                           const juce::dsp::AudioBlock<float>&, float callerValue, bool callerFlag1,
                                           int triggerPosition, bool callerFlag2, int numSamples)
{
    processBlock (output, callerValue, callerFlag1, triggerPosition, callerFlag2, numSamples);
}

void Torvin_SahEngine::drawValue() noexcept
{
    heldValue = valueRandom.nextFloat();

    // The glide runs one cycle from the previous value to the new one.
    const double target = (double) phasor.rate.getTargetValue();
    // At 2 Hz and 48 kHz the glide takes 24000 samples. A zero rate gives length 0, and the glide
    // then jumps to its target.
    const double length = target > 0.0 ? std::round (1.0 / target * spec.sampleRate) : 0.0;
    // The start is the previous target, not the current value, so a glide cut short by a retrigger
    // jumps to its end first.
    const float previous = glide.getTargetValue();
    glide.reset ((int) juce::jlimit (0.0, (double) (1 << 30), std::isfinite (length) ? length : 0.0));
    glide.setCurrentAndTargetValue (previous);
    glide.setTargetValue (heldValue);
}

void Torvin_SahEngine::processBlock (const juce::dsp::AudioBlock<float>& output, float, bool, int, bool, int numSamples)
{
    const auto& work = workBlock (scratch);
    if (output.getNumChannels() == 0 || numSamples < 1)
        return;

    const int n = juce::jmin (numSamples, (int) output.getNumSamples());
    float* out = output.getChannelPointer (0);

    if (! sahData->on.load (std::memory_order_relaxed))
    {
        juce::FloatVectorOperations::clear (out, n);
        return;
    }

    const bool bipolar = sahData->bipolar.load (std::memory_order_relaxed);
    bool waiting = false;

    if (delayCounter > 0)
    {
        // Whole blocks are counted: with a delay of 100 and blocks of 64, the first leaves 36 and
        // stays silent, the second leaves -28 and plays from its first sample. The phasor stands
        // still meanwhile.
        delayCounter -= n;
        waiting = delayCounter > 0;
    }

    if (waiting || work.getNumChannels() == 0)
    {
        juce::FloatVectorOperations::clear (out, n);
    }
    else
    {
        const bool retrigger = sahData->retrigger.load (std::memory_order_relaxed);
        const float ppq = globalData->ppqPosition.load (std::memory_order_relaxed);

        // A retriggered unit keeps the phase its note gave it; only a free-running synced one
        // follows the host position, and a negative position is ignored.
        if (sahData->sync.load (std::memory_order_relaxed) > 0 && ppq >= 0.0f && ! retrigger)
            syncToPpq (ppq);

        updateRate();
        phasor.oneShot = retrigger && sahData->oneShot.load (std::memory_order_relaxed);

        const int rendered = juce::jmin (n, (int) work.getNumSamples());
        vxdsp::fillLfoPhaseBlock (phasor, work, rendered);
        const float* phases = work.getChannelPointer (0);
        const bool glideMode = sahData->mode.load (std::memory_order_relaxed) == 1;

        const auto fillHeld = [&] (int from, int to)
        {
            if (glideMode)
                for (int i = from; i < to; ++i)
                    out[i] = glide.getNextValue();
            else
                juce::FloatVectorOperations::fill (out + from, heldValue, to - from);
        };

        // A phase lower than at the end of the last block means the cycle wrapped. One value at
        // most is drawn per block.
        if (lastPhase > phasor.phase || triggerNow)
        {
            int s = 0;

            if (! triggerNow)
            {
                float previous = lastPhase;
                s = rendered - 1;
                for (int i = 0; i < rendered; ++i)
                {
                    // With lastPhase 0.97 and phases 0.98, 0.99, 0.01, s becomes 2: two samples
                    // keep the old value. If no phase falls, s stays on the last rendered sample.
                    if (phases[i] < previous)
                    {
                        s = i;
                        break;
                    }
                    previous = phases[i];
                }
            }

            fillHeld (0, s);
            drawValue();
            fillHeld (s, n);
            triggerNow = false;
        }
        else
        {
            fillHeld (0, n);
        }

        lastPhase = phases[rendered - 1];

        if (bipolar)
            for (int i = 0; i < n; ++i)
                out[i] = (out[i] - 0.5f) * 2.0f;

        const float level = sahData->level.load (std::memory_order_relaxed);
        if (level != 1.0f)
            juce::FloatVectorOperations::multiply (out, std::isfinite (level) ? level : 0.0f, n);

        // Knob 0.5 means no offset and 0.75 adds 0.5. It comes after level, so level does not
        // scale it.
        const float offset = (sahData->offset.load (std::memory_order_relaxed) - 0.5f) * 2.0f;
        if (offset != 0.0f && std::isfinite (offset))
        {
            juce::FloatVectorOperations::add (out, offset, n);
            juce::FloatVectorOperations::clip (out, out, bipolar ? -1.0f : unipolarFloor, 1.0f, n);
        }

        vxdsp::applyFadeIn (fadeGain, out, n);

        const float smooth = sahData->smooth.load (std::memory_order_relaxed);
        if (smooth > 0.0f)
        {
            const float s = juce::jmin (smooth, 1.0f);
            // At 48 kHz a smooth of 1 gives c = 28800 and 0.5 gives about 1040; the floor of 10
            // keeps the coefficient at 0.1 or below.
            const float c = juce::jmax ((std::pow (s, 5.0f) * 0.597f + 0.003f) * (float) spec.sampleRate, 10.0f);
            follower.riseCoefficient = follower.fallCoefficient = 1.0f / c;
            follower.process (output.getSingleChannelBlock (0), n);
        }
        else
        {
            follower.reset();
        }
    }

    const bool shared = isSharedUnit ((float) sahData->trigger.load (std::memory_order_relaxed),
                                      globalData->voiceMode.load (std::memory_order_relaxed));
    publishDisplayValue (*globalData, displayIndex, output, shared);

    if (shared || voiceIndex == globalData->lastStartedVoice.load (std::memory_order_relaxed))
    {
        // The published value is brought back from the bipolar range to 0 to 1: -0.5 becomes 0.25.
        const float last = out[n - 1];
        sahData->displayValue.store ((bipolar ? last * 0.5f + 0.5f : last) + random.nextFloat() * 1.0e-7f,
                                     std::memory_order_relaxed);
    }
}
