#include "dsp/phase/LfoPhasor.h"

#include "dsp/kernels/RampLanes.h"
#include "dsp/phase/PhaseMath.h"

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

// count steps of wrapPhaseStep from a phase in [+0, 1) with |inc| < 1;
// returns the last phase. Inside one binade [2^(e-1), 2^e) of the phase the
// float grid has a fixed spacing u, so for a rate >= 0 every sum that stays
// inside rounds to phase + s, s = inc rounded to a whole number of u (ties
// aside, which depend on the phase). Such runs are written as phase + j * s,
// exact products and sums, many samples at a time; the steps that leave a
// binade or wrap, and runs with a tie, go one by one.
float stepPhases (float phase, float inc, float* out, int count) noexcept
{
    int i = 0;

    while (i < count)
    {
        int e = 0;
        const float mantissa = std::frexp (phase, &e);   // phase = mantissa * 2^e, mantissa in [0.5, 1)
        const bool usable = inc >= 0.0f && mantissa >= 0.5f && e - 24 >= -126;

        if (! usable)
        {
            phase = wrapPhaseStep (phase, inc);
            out[i++] = phase;
            continue;
        }

        const double top = std::ldexp (1.0, e);
        const double u = std::ldexp (1.0, e - 24);
        const double q = (double) inc / u;
        const double whole = std::floor (q);
        const double fraction = q - whole;

        if (fraction == 0.5)
        {
            // Ties to even: one by one until the phase leaves the binade.
            const float bottom = (float) (top * 0.5);
            do
            {
                phase = wrapPhaseStep (phase, inc);
                out[i++] = phase;
            } while (i < count && phase >= bottom && (double) phase < top);
            continue;
        }

        const double step = (fraction > 0.5 ? whole + 1.0 : whole) * u;
        const double room = top - u - (double) phase;   // up to the binade's last point
        int run = count - i;

        if (step > 0.0)
        {
            const double fits = std::floor (room / step);
            if (fits < (double) run)
                run = (int) juce::jmax (0.0, fits);
            while (run > 0 && (double) phase + (double) run * step > top - u)
                --run;
        }

        if (run <= 0)
        {
            phase = wrapPhaseStep (phase, inc);
            out[i++] = phase;
            continue;
        }

        RampLanes::fill (phase, (float) step, out + i, run);
        phase = out[i + run - 1];
        i += run;
    }

    return phase;
}
} // namespace

void LfoPhasor::prepare (double newSampleRate) noexcept
{
    sampleRate = juce::jmax ((float) newSampleRate, 1000.0f);
    if (! std::isfinite (sampleRate))
        sampleRate = 48000.0f;
    inverseSampleRate = 1.0f / sampleRate;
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

    const float p = wrapPhase (ppq * inverseSampleRate * rate.getTargetValue() * samplesPerBeat);
    phase = std::isfinite (p) ? p : 0.0f;
}

void LfoPhasor::restart() noexcept
{
    phase = 0.0f;
    rate.setCurrentAndTargetValue (rate.getTargetValue());
}

bool fillLfoPhaseBlock (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    int count = 0;
    float inc = 0.0f, phase = 0.0f;
    if (! startFill (phasor, block, numSamples, count, inc, phase))
        return false;

    const float o = phasor.phaseOffset;
    auto* out = block.getChannelPointer (0);

    if (! phasor.oneShot)
    {
        if (o == 0.0f && canStepWithoutFloor (phase) && std::abs (inc) < 1.0f)
        {
            phasor.phase = stepPhases (phase, inc, out, count);
            return true;
        }
        else if (o == 0.0f)
        {
            for (int i = 0; i < count; ++i)
            {
                phase = wrapPhase (phase + inc);
                out[i] = phase;
            }
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                phase += inc;
                out[i] = wrapPhase (phase + o);
            }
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
                out[i] = phase;
            }
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                phase += inc;
                out[i] = wrapPhase (juce::jmin (phase + o, o + end));
            }
        }

        phasor.phase = juce::jmin (phase, end);
    }

    return false;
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

    phasor.phase = phase - std::floor (phase);
}
} // namespace vxdsp
