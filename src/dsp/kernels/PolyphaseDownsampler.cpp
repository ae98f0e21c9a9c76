#include "dsp/kernels/PolyphaseDownsampler.h"

#include <emmintrin.h>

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

void PolyphaseDownsampler::processSideBySide (PolyphaseDownsampler* const* downsamplers, float* const* outs, int count,
                                              int numSamples) noexcept
{
    if (downsamplers == nullptr || outs == nullptr || count <= 0 || numSamples <= 0)
        return;

    bool alike = count <= 4;
    for (int j = 0; j < count && alike; ++j)
        alike = downsamplers[j] != nullptr && outs[j] != nullptr && ! downsamplers[j]->stages.empty()
             && downsamplers[j]->numStages == downsamplers[0]->numStages
             && downsamplers[j]->maxBlock == downsamplers[0]->maxBlock;

    if (! alike || count == 1)
    {
        for (int j = 0; j < count; ++j)
            if (downsamplers[j] != nullptr)
                downsamplers[j]->process (outs[j], numSamples);
        return;
    }

    const auto n = (size_t) juce::jmin (numSamples, downsamplers[0]->maxBlock);
    Stage* lanes[4] {};
    float* targets[4] {};

    for (auto s = (size_t) downsamplers[0]->numStages; s-- > 0;)
    {
        for (int j = 0; j < count; ++j)
        {
            lanes[j] = &downsamplers[j]->stages[s];
            targets[j] = s > 0 ? downsamplers[j]->stages[s - 1].buffer.data() : outs[j];
        }
        processDownSideBySide (lanes, targets, count, n << s);
    }
}

void PolyphaseDownsampler::processDownSideBySide (Stage* const* lanes, float* const* outs, int count,
                                                  size_t numSamples) noexcept
{
    constexpr int maxCoefficients = 16;
    const auto numCoefficients = (int) lanes[0]->coefficients.size();
    bool alike = numCoefficients <= maxCoefficients;
    for (int j = 1; j < count && alike; ++j)
        alike = lanes[j]->coefficients == lanes[0]->coefficients;

    if (! alike)
    {
        for (int j = 0; j < count; ++j)
            lanes[j]->processDown (outs[j], numSamples);
        return;
    }

    const int delayedStages = numCoefficients / 2;
    const int directStages = numCoefficients - delayedStages;

    // Lanes past count repeat lane 0's input; their results are dropped.
    const float* in[4];
    alignas (16) float state[4] {}, delays[4] {};
    for (int j = 0; j < 4; ++j)
        in[j] = lanes[j < count ? j : 0]->buffer.data();

    __m128 alpha[maxCoefficients], lv1[maxCoefficients];
    for (int k = 0; k < numCoefficients; ++k)
    {
        alpha[k] = _mm_set1_ps (lanes[0]->coefficients[(size_t) k]);
        for (int j = 0; j < 4; ++j)
            state[j] = j < count ? lanes[j]->state[(size_t) k] : 0.0f;
        lv1[k] = _mm_load_ps (state);
    }
    for (int j = 0; j < count; ++j)
        delays[j] = lanes[j]->delay;
    __m128 d = _mm_load_ps (delays);
    const __m128 half = _mm_set1_ps (0.5f);
    alignas (16) float result[4];

    for (size_t i = 0; i < numSamples; ++i)
    {
        const size_t even = i << 1;
        __m128 input = _mm_setr_ps (in[0][even], in[1][even], in[2][even], in[3][even]);

        for (int k = 0; k < directStages; ++k)
        {
            const __m128 output = _mm_add_ps (_mm_mul_ps (alpha[k], input), lv1[k]);
            lv1[k] = _mm_sub_ps (input, _mm_mul_ps (alpha[k], output));
            input = output;
        }

        const __m128 directOut = input;
        input = _mm_setr_ps (in[0][even + 1], in[1][even + 1], in[2][even + 1], in[3][even + 1]);

        for (int k = directStages; k < numCoefficients; ++k)
        {
            const __m128 output = _mm_add_ps (_mm_mul_ps (alpha[k], input), lv1[k]);
            lv1[k] = _mm_sub_ps (input, _mm_mul_ps (alpha[k], output));
            input = output;
        }

        _mm_store_ps (result, _mm_mul_ps (_mm_add_ps (d, directOut), half));
        for (int j = 0; j < count; ++j)
            outs[j][i] = result[j];
        d = input;
    }

    _mm_store_ps (delays, d);
    for (int j = 0; j < count; ++j)
        lanes[j]->delay = delays[j];

    for (int k = 0; k < numCoefficients; ++k)
    {
        _mm_store_ps (state, lv1[k]);
        for (int j = 0; j < count; ++j)
        {
            lanes[j]->state[(size_t) k] = state[j];
           #if JUCE_DSP_ENABLE_SNAP_TO_ZERO
            juce::dsp::util::snapToZero (lanes[j]->state[(size_t) k]);
           #endif
        }
    }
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
