/*
 * Advances a phase by one rate per block and writes it as a ramp, or only works out where that
 * ramp would end. The fill and advance functions begin in startFill, which takes the rate step and
 * replaces non-finite values; the mono ones then share lfoPhaseRamp, while the stereo fill has its
 * own loops. The phasor keeps its phase without phaseOffset, which is added only to the output, so
 * a changed offset shifts the ramp without moving the stored phase.
 */
#include "dsp/phase/LfoPhasor.h"

#include "dsp/phase/PhaseMath.h"
#include "dsp/phase/SteadyPhaseRamp.h"

#include <cmath>

namespace vxdsp
{
namespace
{
// One glide step of the rate, then the samples to fill, the phase step (0
// when not finite) and the start phase (0 when not finite); false when there
// is nothing to fill.
bool startFill (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples, int& count, float& inc,
                float& phase) noexcept
{
    const float r = phasor.rate.getNextValue();

    count = block.getNumChannels() > 0 ? juce::jlimit (0, (int) block.getNumSamples(), numSamples) : 0;
    if (count <= 0)
        return false;

    inc = r * phasor.inverseSampleRate;
    if (! std::isfinite (inc))
        inc = 0.0f;

    phase = std::isfinite (phasor.phase) ? phasor.phase : 0.0f;
    return true;
}
} // namespace

void LfoPhasor::prepare (double newSampleRate) noexcept
{
    sampleRate = juce::jmax ((float) newSampleRate, 1000.0f);
    // jmax lets a NaN first argument through, since NaN < 1000 is false, so the finite check has
    // to come after it.
    if (! std::isfinite (sampleRate))
        sampleRate = 48000.0f;
    inverseSampleRate = 1.0f / sampleRate;
    // The steps are counted in getNextValue calls, one per block: 48000 Hz gives floor (14.4) = 14
    // blocks.
    rate.reset ((int) std::floor (sampleRate * 0.0003f)); // current = target, no countdown
    samplesPerBeat = sampleRate * 60.0f / bpm;
    phase = 0.0f;
    prepared = true;
}

void LfoPhasor::setRate (float hz) noexcept
{
    rate.setTargetValue (hz);
}

void LfoPhasor::setTempo (float newBpm) noexcept
{
    if (std::isfinite (newBpm))
        bpm = juce::jmax (newBpm, 10.0f);
    samplesPerBeat = sampleRate * 60.0f / bpm;
}

void LfoPhasor::syncToPpq (float ppq) noexcept
{
    if (! syncEnabled)
        return;

    // The sample rate cancels out: ppq 3 at 120 bpm is 1.5 s, and a target of 1 Hz gives phase
    // 0.5. Reading the target keeps a running glide from affecting the position.
    const float p = wrapPhase (ppq * inverseSampleRate * rate.getTargetValue() * samplesPerBeat);
    phase = std::isfinite (p) ? p : 0.0f;
}

void LfoPhasor::restart() noexcept
{
    phase = 0.0f;
    rate.setCurrentAndTargetValue (rate.getTargetValue());
}

namespace
{
// The phases of fillLfoPhaseBlock for count samples from phase with step inc
// into out, or with write false only the phasor moved on as they would move
// it; last takes the last phase written. True as fillLfoPhaseBlock returns.
template <bool write>
bool lfoPhaseRamp (LfoPhasor& phasor, float* out, int count, float inc, float phase, float& last) noexcept
{
    const float o = phasor.phaseOffset;

    if (! phasor.oneShot)
    {
        // wrapPhaseStep and the steady ramp need a start in [+0, 1) and a step of less than one
        // turn. Each result then lies in that range again, which is what lets this branch return
        // true.
        if (o == 0.0f && canStepWithoutFloor (phase) && std::abs (inc) < 1.0f)
        {
            // Forward ramps come many steps at a time, backward ones one by one.
            if (inc >= 0.0f)
            {
                if constexpr (write)
                    fillSteadyPhaseRamp (out, inc, phase, count);
                else
                    advanceSteadyPhaseRamp (inc, phase, count);
            }
            else
            {
                for (int i = 0; i < count; ++i)
                {
                    phase = wrapPhaseStep (phase, inc);
                    if constexpr (write)
                        out[i] = phase;
                }
            }
            phasor.phase = last = phase;
            return true;
        }
        else if (o == 0.0f)
        {
            for (int i = 0; i < count; ++i)
            {
                phase = wrapPhase (phase + inc);
                if constexpr (write)
                    out[i] = phase;
            }
            last = phase;
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                // The phase runs on unwrapped within the block; each output is wrapped with the
                // offset, and the phase itself once after the loop.
                phase += inc;
                if constexpr (write)
                    out[i] = wrapPhase (phase + o);
            }
            last = wrapPhase (phase + o);
        }

        phasor.phase = wrapPhase (phase);
    }
    else
    {
        constexpr float end = 0.9999f;

        if (o == 0.0f)
        {
            for (int i = 0; i < count; ++i)
            {
                phase = juce::jmin (phase + inc, end);
                if constexpr (write)
                    out[i] = phase;
            }
            last = phase;
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                phase += inc;
                // The cap moves with the offset: at 0.25 the output holds at wrapPhase (1.2499) =
                // 0.2499, while the phasor's own phase stops at 0.9999.
                if constexpr (write)
                    out[i] = wrapPhase (juce::jmin (phase + o, o + end));
            }
            last = wrapPhase (juce::jmin (phase + o, o + end));
        }

        phasor.phase = juce::jmin (phase, end);
    }

    return false;
}
} // namespace

bool fillLfoPhaseBlock (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    int count = 0;
    float inc = 0.0f, phase = 0.0f;
    if (! startFill (phasor, block, numSamples, count, inc, phase))
        return false;

    float last = 0.0f;
    return lfoPhaseRamp<true> (phasor, block.getChannelPointer (0), count, inc, phase, last);
}

float advanceLfoPhaseBlock (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    int count = 0;
    float inc = 0.0f, phase = 0.0f;
    if (! startFill (phasor, block, numSamples, count, inc, phase))
        return phasor.phase;

    float last = phase;
    lfoPhaseRamp<false> (phasor, nullptr, count, inc, phase, last);
    return last;
}

float advanceLfoPhaseBlock (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples,
                            float& firstPhase, bool& inRange) noexcept
{
    int count = 0;
    float inc = 0.0f, phase = 0.0f;
    inRange = false;
    firstPhase = phasor.phase;
    if (! startFill (phasor, block, numSamples, count, inc, phase))
        return phasor.phase;

    // Every ramp computes its first phase alone: a ramp of one gives it.
    // The ramp of the whole block then sets the phasor.
    float last = phase;
    // phase goes in by value and the ramp does not touch the rate, so both calls start from the
    // same phase and step. The second overwrites the phasor phase left by the one-sample run. The
    // returned flag depends only on the mode, offset, start phase and step, so it holds for the
    // whole block.
    inRange = lfoPhaseRamp<true> (phasor, &firstPhase, 1, inc, phase, last);
    lfoPhaseRamp<false> (phasor, nullptr, count, inc, phase, last);
    return last;
}

void fillStereoLfoPhaseBlock (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    int count = 0;
    float inc = 0.0f, phase = 0.0f;
    if (! startFill (phasor, block, numSamples, count, inc, phase))
        return;

    const float o = phasor.phaseOffset;
    auto* out = block.getChannelPointer (0);

    if (o != 0.0f)
    {
        for (int i = 0; i < count; ++i)
        {
            // Only the zero-offset loop wraps the phase at each step; here it grows until the
            // store at the end wraps it. oneShot is not consulted in either loop.
            phase += inc;
            out[i] = std::fmod (phase + o, 1.0f);
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            phase += inc;
            phase -= std::floor (phase);
            out[i] = phase;
        }
    }

    if (block.getNumChannels() == 2)
    {
        auto* second = block.getChannelPointer (1);
        const float s = phasor.stereoOffset;

        if (s == 0.0f)
            juce::FloatVectorOperations::copy (second, out, count);
        else if (s > 0.0f)
            for (int i = 0; i < count; ++i)
                second[i] = std::fmod (out[i] + s, 1.0f);
    }

    // Stored without phaseOffset, or the offset would be added again in every block.
    phasor.phase = phase - std::floor (phase);
}
} // namespace vxdsp
