#include "dsp/kernels/PolyphaseDownsampler.h"

namespace vxdsp
{

void PolyphaseDownsampler::prepare (int newNumStages, int maxBlockSize)
{
    numStages = juce::jlimit (1, maxStages, newNumStages);
    maxBlock = juce::jmax (1, maxBlockSize);
    stages.assign ((size_t) numStages, Stage {});

    for (int n = 0; n < numStages; ++n)
    {
        // The framework's design for a stage of its lower-quality chain.
        const float transitionWidth = 0.15f * (n == 0 ? 0.5f : 1.0f);
        const float stopbandDb = -60.0f + 8.0f * (float) n;
        auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);

        auto& stage = stages[(size_t) n];
        for (int i = 0; i < structure.directPath.size(); ++i)
            stage.coefficients.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);
        for (int i = 1; i < structure.delayedPath.size(); ++i)
            stage.coefficients.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

        stage.state.assign (stage.coefficients.size(), 0.0f);
        stage.buffer.assign ((size_t) maxBlock << (n + 1), 0.0f);
    }

    reset();
}

void PolyphaseDownsampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        std::fill (stage.state.begin(), stage.state.end(), 0.0f);
        std::fill (stage.buffer.begin(), stage.buffer.end(), 0.0f);
        stage.delay = 0.0f;
    }
}

void PolyphaseDownsampler::process (float* out, int numSamples) noexcept
{
    if (out == nullptr || stages.empty() || numSamples <= 0)
        return;

    const auto n = (size_t) juce::jmin (numSamples, maxBlock);

    // From the highest rate down, each stage writing into the buffer of the one below.
    for (size_t s = stages.size() - 1; s > 0; --s)
        stages[s].processDown (stages[s - 1].buffer.data(), n << s);

    stages[0].processDown (out, n);
}

void PolyphaseDownsampler::Stage::processDown (float* out, size_t numSamples) noexcept
{
    const float* coeffs = coefficients.data();
    float* lv1 = state.data();
    const auto numCoefficients = (int) coefficients.size();
    const int delayedStages = numCoefficients / 2;
    const int directStages = numCoefficients - delayedStages;
    const float* in = buffer.data();
    float d = delay;

    for (size_t i = 0; i < numSamples; ++i)
    {
        // Direct path: cascaded all-passes on the even samples.
        float input = in[i << 1];

        for (int k = 0; k < directStages; ++k)
        {
            const float alpha = coeffs[k];
            const float output = alpha * input + lv1[k];
            lv1[k] = input - alpha * output;
            input = output;
        }

        const float directOut = input;

        // Delayed path on the odd samples.
        input = in[(i << 1) + 1];

        for (int k = directStages; k < numCoefficients; ++k)
        {
            const float alpha = coeffs[k];
            const float output = alpha * input + lv1[k];
            lv1[k] = input - alpha * output;
            input = output;
        }

        out[i] = (d + directOut) * 0.5f;
        d = input;
    }

    delay = d;

   #if JUCE_DSP_ENABLE_SNAP_TO_ZERO
    for (int k = 0; k < numCoefficients; ++k)
        juce::dsp::util::snapToZero (lv1[k]);
   #endif
}
} // namespace vxdsp
