/*
 * Filters up to two channels in place, each with its own pair of integrator states. prepare clears
 * the states but does not recompute coefficients, so updateCoefficients has to follow a new rate.
 * Before its first run all coefficients are zero and the output is silent.
 */
#include "dsp/kernels/TwoPole_Alp.h"

#include <cmath>

namespace vxdsp
{

template <typename SampleType>
void TwoPole_Alp<SampleType>::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto rate = (SampleType) spec.sampleRate;
    // NaN differs from any rate, so it needs the isfinite test to be kept out.
    if (rate != sampleRate && std::isfinite (rate))
    {
        sampleRate = rate;
        samplePeriod = (SampleType) 1 / juce::jmax (rate, (SampleType) 4410);
    }
    reset();
}

template <typename SampleType>
void TwoPole_Alp<SampleType>::reset()
{
    ic1eq[0] = ic1eq[1] = ic2eq[0] = ic2eq[1] = (SampleType) 0;
}

template <typename SampleType>
void TwoPole_Alp<SampleType>::updateCoefficients() noexcept
{
    const SampleType x = juce::MathConstants<SampleType>::pi * cutoff * samplePeriod;
    const SampleType g = juce::dsp::FastMathApproximations::tan (x);
    const SampleType k = (SampleType) 1 / q;
    lastG = g;
    // With g = 1 and k = 1 this is 1 / (1 + 1 x 2), so a1, a2 and a3 are all 1/3. q must not be 0.
    a1 = (SampleType) 1 / ((SampleType) 1 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    m0 = (SampleType) 1;
    m1 = (SampleType) -2 * k;
    m2 = (SampleType) 0;
}

template <typename SampleType>
void TwoPole_Alp<SampleType>::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto numSamples = block.getNumSamples();

    for (size_t c = 0; c < numChannels; ++c)
    {
        auto* data = block.getChannelPointer (c);
        for (size_t i = 0; i < numSamples; ++i)
            data[i] = (float) processSample ((int) c, (SampleType) data[i]);
    }
}

// The member definitions live in this file, so another sample type needs its own line here.
template class TwoPole_Alp<float>;
} // namespace vxdsp
