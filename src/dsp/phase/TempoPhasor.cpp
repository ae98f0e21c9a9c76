/*
 * Writes a wrapped phase ramp to one or two channels, with one rate step per block. prepare
 * derives the values that depend on the sample rate, syncToPpq can place the phase from a song
 * position, and renderBlock writes on from there and stores the phase for the next block.
 */
#include "dsp/phase/TempoPhasor.h"

#include "dsp/phase/PhaseMath.h"

#include <cmath>

namespace vxdsp
{

void TempoPhasor::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax ((float) spec.sampleRate, 1000.0f);
    if (! std::isfinite (sampleRate))
        sampleRate = 48000.0f;
    inverseSampleRate = 1.0f / sampleRate;
    rate.reset ((int) std::floor (sampleRate * 0.01f)); // current = target
    buffer.resize (juce::jlimit (16, 4096, (int) juce::jmin (spec.maximumBlockSize, (juce::uint32) 4096)));
    phase = 0.0f;
    prepared = true;
    // The floor of 10 applies to this quotient only; bpm keeps its value.
    samplesPerBeat = sampleRate * 60.0f / juce::jmax (bpm, 10.0f);
}

void TempoPhasor::syncToPpq (float ppq) noexcept
{
    if (! syncEnabled)
        return;

    const float p = wrapPhase (ppq * inverseSampleRate * rate.getTargetValue() * samplesPerBeat);
    phase = std::isfinite (p) ? p : 0.0f;
}

void TempoPhasor::renderBlock (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    const int count = numChannels > 0 ? juce::jmin (numSamples, (int) block.getNumSamples()) : 0;
    if (count <= 0)
        return;

    float inc = rate.getNextValue() * inverseSampleRate;
    if (! std::isfinite (inc))
        inc = 0.0f;

    const float start = std::isfinite (phase) ? phase : 0.0f;
    const float offset = phaseOffset;
    float p = start;
    auto* out0 = block.getChannelPointer (0);

    if (numChannels < 2 || stereoOffset == 0.0f)
    {
        for (int i = 0; i < count; ++i)
        {
            out0[i] = offset != 0.0f ? wrapPhase (p + offset) : p;
            p = wrapPhase (p + inc);
        }

        if (numChannels == 2)
            juce::FloatVectorOperations::copy (block.getChannelPointer (1), out0, count);
    }
    else
    {
        auto* out1 = block.getChannelPointer (1);
        const float stereo = stereoOffset;

        for (int i = 0; i < count; ++i)
        {
            const float v = offset != 0.0f ? wrapPhase (p + offset) : p;
            out0[i] = v;
            out1[i] = wrapPhase (v + stereo);
            p = wrapPhase (p + inc);
        }
    }

    // The next start is computed in double from this block's start rather than taken from p, so
    // the rounding of the per-sample sums does not carry over. Start 0.9 with 512 steps of 0.001
    // gives 1.412, stored as 0.412. fmod keeps a negative sign, which wrapPhase folds back up.
    phase = wrapPhase ((float) std::fmod ((double) start + (double) count * (double) inc, 1.0));
}
} // namespace vxdsp
