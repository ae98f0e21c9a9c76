#include "dsp/kernels/LinearTableLanes.h"

#include "dsp/kernels/LinearTableLanesKernel.h"
#include "dsp/kernels/SimdDispatch.h"

#include <juce_core/juce_core.h>

#include <emmintrin.h>

namespace vxdsp
{
void linearTableSse2 (const LinearTableLanes::View& t, float* samples, int count) noexcept
{
    const __m128 lo = _mm_set1_ps (t.minInput);
    const __m128 hi = _mm_set1_ps (t.maxInput);
    const __m128 scaler = _mm_set1_ps (t.scaler);
    const __m128 offset = _mm_set1_ps (t.offset);

    int k = 0;
    for (; k + 4 <= count; k += 4)
    {
        // Below the range (or NaN) gives its start, above it its end.
        __m128 v = _mm_loadu_ps (samples + k);
        const __m128 below = _mm_cmpnge_ps (v, lo);
        v = _mm_min_ps (_mm_or_ps (_mm_and_ps (below, lo), _mm_andnot_ps (below, v)), hi);
        const __m128 index = _mm_add_ps (_mm_mul_ps (scaler, v), offset);
        const __m128i i = _mm_cvttps_epi32 (index);
        const __m128 f = _mm_sub_ps (index, _mm_cvtepi32_ps (i));

        alignas (16) int at[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (at), i);
        const __m128 x0 = _mm_setr_ps (t.data[at[0]], t.data[at[1]], t.data[at[2]], t.data[at[3]]);
        const __m128 x1 = _mm_setr_ps (t.data[at[0] + 1], t.data[at[1] + 1], t.data[at[2] + 1], t.data[at[3] + 1]);
        _mm_storeu_ps (samples + k, _mm_add_ps (x0, _mm_mul_ps (f, _mm_sub_ps (x1, x0))));
    }

    for (; k < count; ++k)
        samples[k] = linearTableSample (t, samples[k]);
}

void LinearTableLanes::initialise (const std::function<float (float)>& f, float newMinInput, float newMaxInput, int numPoints)
{
    numPoints = juce::jmax (2, numPoints);
    minInput = newMinInput;
    maxInput = newMaxInput;
    scaler = (float) (numPoints - 1) / (maxInput - minInput);
    offset = -minInput * scaler;

    // The points and the guard point past the end, as the framework's table has them.
    data.assign ((size_t) numPoints + 1, 0.0f);
    for (int i = 0; i < numPoints; ++i)
        data[(size_t) i] = f (juce::jlimit (minInput, maxInput,
                                            juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), minInput, maxInput)));
    data[(size_t) numPoints] = data[(size_t) numPoints - 1];
}

float LinearTableLanes::processSample (float input) const noexcept
{
    if (! isInitialised())
        return 0.0f;
    return linearTableSample ({ data.data(), minInput, maxInput, scaler, offset }, input);
}

void LinearTableLanes::process (float* samples, int count) const noexcept
{
    processAtWidth (SimdDispatch::laneWidth(), samples, count);
}

void LinearTableLanes::processAtWidth (int width, float* samples, int count) const noexcept
{
    if (samples == nullptr || count <= 0 || ! isInitialised())
        return;

    const View view { data.data(), minInput, maxInput, scaler, offset };
    if (width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
        linearTableAvx2 (view, samples, count);
    else
        linearTableSse2 (view, samples, count);
}
} // namespace vxdsp
