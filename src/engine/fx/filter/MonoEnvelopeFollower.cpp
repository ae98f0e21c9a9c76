/*
 * Turns a block into a per-sample level in one recursive pass; prepare must run before the time
 * setters, since coefficientFor uses its rate, and the envelope carries over between calls.
 */
#include "engine/fx/filter/MonoEnvelopeFollower.h"

#include <cmath>

void MonoEnvelopeFollower::prepare (double rate, int maximumBlockSize)
{
    sampleRate = rate > 0.0 && std::isfinite (rate) ? (float) rate : 44100.0f;
    workSize = juce::jmax (0, maximumBlockSize);
    work.calloc ((size_t) juce::jmax (1, workSize));
}

float MonoEnvelopeFollower::coefficientFor (float seconds) const noexcept
{
    const float samples = std::isfinite (seconds) ? seconds * sampleRate : 1.0f;
    return juce::dsp::FastMathApproximations::exp (timeConstant / juce::jmax (samples, 1.0f));
}

void MonoEnvelopeFollower::process (const juce::dsp::AudioBlock<const float>& input, float* out, int numSamples) noexcept
{
    // Before prepare workSize is 0, so the call returns and leaves out untouched.
    const int n = juce::jmin (numSamples, workSize, (int) input.getNumSamples());
    if (n <= 0 || input.getNumChannels() == 0)
        return;

    float* w = work.get();
    juce::FloatVectorOperations::copy (w, input.getChannelPointer (0), n);

    if (input.getNumChannels() == 2)
    {
        juce::FloatVectorOperations::add (w, input.getChannelPointer (1), n);
        juce::FloatVectorOperations::multiply (w, 0.707f, n);
    }

    juce::FloatVectorOperations::abs (w, w, n);

    float env = envelope;
    for (int i = 0; i < n; ++i)
    {
        const float x = w[i];
        const float k = x > env ? attack : release;
        // k weights the old envelope: env 0, x 1 and k 0.9 give 0.1.
        env = x + k * (env - x);
        out[i] = env;
    }

    // A NaN would otherwise stay in the recursion for good, and tiny values would decay into slow
    // denormals.
    envelope = std::abs (env) <= 1.0e-8f || ! std::isfinite (env) ? 0.0f : env;
}
