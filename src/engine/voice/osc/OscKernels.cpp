/*
 * Renders band-limited triangle, saw and pulse waves from blocks of phases and turns a mono signal
 * into a gained stereo pair. The naive waveforms are corrected within one phase step of a jump
 * (polyBlep) or a corner (polyBlamp). Block functions run vector loops first and pass the running
 * index i on, so that a scalar loop finishes the leftover samples. The vector loops keep the
 * scalar order of operations, because regrouped float arithmetic rounds differently.
 */
#include "engine/voice/osc/OscKernels.h"

#include "dsp/kernels/SimdDispatch.h"
#include "engine/voice/osc/TriangleBlockKernel.h"

#include <emmintrin.h>

#include <cmath>

namespace
{
constexpr float oneThird = 0.33333334f;

inline float fraction (float x) noexcept
{
    return x - std::floor (x);
}

// polyBlampTriangle in AVX2 registers where the processor has them, then in
// SSE2 registers, the rest sample by sample.
void renderTriangleLanes (float* out, const float* phases, int numSamples, float dt) noexcept
{
    const bool wide = vxdsp::SimdDispatch::laneWidth() >= vxdsp::SimdDispatch::wideWidth
                   && vxdsp::SimdDispatch::wideLanesAvailable();
    // i counts the samples done and passes from stage to stage; without AVX2 it starts at 0 and
    // the SSE2 stage takes the block from there.
    int i = wide ? renderTriangleAvx2 (out, phases, numSamples, dt) : 0;
    i = renderTriangleRegisters<vxdsp::Sse2> (out, phases, i, numSamples, dt);

    for (; i < numSamples; ++i)
        out[i] = polyBlampTriangle (phases[i], dt);
}
} // namespace

float polyBlep (float t, float dt) noexcept
{
    // The correction rises from 0 to +1 just before the wrap and goes from -1 back to 0 just after
    // it, which smooths a downward jump of 2 when subtracted. With dt = 0.1, t = 0.95 gives x =
    // 0.5 and +0.25, and t = 0.05 gives x = -0.5 and -0.25.
    if (t < dt)
    {
        const float x = t / dt - 1.0f;
        return -x * x;
    }
    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt + 1.0f;
        return x * x;
    }
    return 0.0f;
}

float polyBlamp (float t, float dt) noexcept
{
    // Both sides reach +1/3 at the corner and fall to 0 one step away, so unlike polyBlep the
    // correction does not change sign.
    if (t < dt)
    {
        const float x = t / dt - 1.0f;
        return -x * x * x * oneThird;
    }
    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt + 1.0f;
        return x * x * x * oneThird;
    }
    return 0.0f;
}

float polyBlepPulse (float phase, float dt, float pulseWidth) noexcept
{
    // phase2 wraps to 0 at the falling edge and phase at the rising one, hence the opposite signs
    // below. For width 0.25 the levels are 1.5 and -0.5, and 0.25 x 1.5 - 0.75 x 0.5 = 0.
    const float phase2 = fraction (phase + 1.0f - pulseWidth);
    const float naive = phase < pulseWidth ? 2.0f - 2.0f * pulseWidth : -2.0f * pulseWidth;
    return polyBlep (phase, dt) - polyBlep (phase2, dt) + naive;
}

float polyBlampTriangle (float phase, float dt) noexcept
{
    // t1 wraps at the trough (phase 0.75) and t2 at the peak (0.25). With dt = 0.01 the peak drops
    // from 1 to 1 - 4 x 0.01 / 3, about 0.987.
    const float t1 = fraction (phase + 0.25f);
    const float t2 = fraction (phase + 0.75f);
    const float p4 = 4.0f * phase;
    float naive = p4;
    if (p4 >= 3.0f)
        naive = p4 - 4.0f;
    else if (p4 > 1.0f)
        naive = 2.0f - p4;
    return (polyBlamp (t1, dt) - polyBlamp (t2, dt)) * 4.0f * dt + naive;
}

float parabolicSine (float x) noexcept
{
    // At x = pi/6 this parabola gives 0.5556 and the next line pulls it down to 0.5, the true
    // sine; at 0 and pi/2 that line changes nothing.
    const float h = (1.2732395f - 0.4052847f * std::abs (x)) * x;
    return h + 0.225f * (std::abs (h) * h - h);
}

bool allInRange (const float* values, int numSamples, float lowest, float below) noexcept
{
    const __m128 lo = _mm_set1_ps (lowest);
    const __m128 hi = _mm_set1_ps (below);
    // Starts with the lanes set, so an empty block counts as in range; a failed or NaN comparison
    // clears its lane for good.
    __m128 inRange = _mm_castsi128_ps (_mm_set1_epi32 (-1));

    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 v = _mm_loadu_ps (values + i);
        inRange = _mm_and_ps (inRange, _mm_and_ps (_mm_cmpge_ps (v, lo), _mm_cmplt_ps (v, hi)));
    }

    bool result = _mm_movemask_ps (inRange) == 0xf;
    for (; i < numSamples; ++i)
        result = result && values[i] >= lowest && values[i] < below;
    return result;
}

void renderTriangleBlock (float* out, const float* phases, int numSamples, float dt) noexcept
{
    renderTriangleLanes (out, phases, numSamples, dt);
}

void renderSawBlock (float* out, const float* phases, int numSamples, float dt) noexcept
{
    auto saw = [dt] (float phase) noexcept
    {
        const float t = fraction (phase + 0.5f);
        return 2.0f * t - 1.0f - polyBlep (t, dt);
    };

    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 two = _mm_set1_ps (2.0f);
    const __m128 dtv = _mm_set1_ps (dt);
    const __m128 oneMinusDt = _mm_set1_ps (1.0f - dt);

    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        // From phases in [0, 1) and away from the jump the correction is +0
        // (for a NaN dt too, which only the comparisons see).
        const __m128 phase = _mm_loadu_ps (phases + i);
        const __m128 t = vxdsp::TriangleLanes::fractionBelowTwo (_mm_add_ps (phase, half));
        const __m128 inRange = _mm_and_ps (_mm_cmpge_ps (phase, zero), _mm_cmplt_ps (phase, one));
        const __m128 nearJump = _mm_or_ps (_mm_cmplt_ps (t, dtv), _mm_cmpgt_ps (t, oneMinusDt));
        // One lane out of range, NaN or near the jump sends its whole group of four through the
        // scalar form, so the polynomial needs no vector version here.
        if (_mm_movemask_ps (_mm_andnot_ps (nearJump, inRange)) != 0xf)
        {
            for (int k = i; k < i + 4; ++k)
                out[k] = saw (phases[k]);
            continue;
        }
        _mm_storeu_ps (out + i, _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (two, t), one), zero));
    }

    for (; i < numSamples; ++i)
        out[i] = saw (phases[i]);
}

void renderSubWave (float* out, const float* phases, int numSamples, float dt, int wave) noexcept
{
    // The block renderers take dt unclamped, so it is limited here: above 0.5 the two correction
    // zones of polyBlep would overlap. A NaN or infinite dt becomes 1e-7.
    dt = std::isfinite (dt) ? (dt < 1.0e-7f ? 1.0e-7f : (dt > 0.5f ? 0.5f : dt)) : 1.0e-7f;
    if (wave == 0)
        renderTriangleBlock (out, phases, numSamples, dt);
    else if (wave == 1)
        for (int i = 0; i < numSamples; ++i)
            out[i] = polyBlepPulse (phases[i], dt, 0.5f);
    else
        for (int i = 0; i < numSamples; ++i)
            out[i] = 0.0f;
}

void applyStereoGains (float* left, float* right, const float* gainLeft, const float* gainRight, float scale,
                       int numSamples) noexcept
{
    const __m128 s = _mm_set1_ps (scale);
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        // left is input and output at once: w has to be loaded before either store, and what right
        // held before is discarded.
        const __m128 w = _mm_loadu_ps (left + i);
        _mm_storeu_ps (right + i, _mm_mul_ps (_mm_mul_ps (w, _mm_loadu_ps (gainRight + i)), s));
        _mm_storeu_ps (left + i, _mm_mul_ps (_mm_mul_ps (w, _mm_loadu_ps (gainLeft + i)), s));
    }
    for (; i < numSamples; ++i)
    {
        const float w = left[i];
        right[i] = w * gainRight[i] * scale;
        left[i] = w * gainLeft[i] * scale;
    }
}

namespace
{
// One left and one right gain for the block, times the envelope where one is given.
template <bool enveloped>
void applyBlockStereoGains (float* left, float* right, float gainLeft, float gainRight, float scale,
                            const float* envelope, int numSamples) noexcept
{
    const bool wide = vxdsp::SimdDispatch::laneWidth() >= vxdsp::SimdDispatch::wideWidth
                   && vxdsp::SimdDispatch::wideLanesAvailable();
    int i = wide ? applyStereoGainsAvx2 (left, right, gainLeft, gainRight, scale, enveloped ? envelope : nullptr,
                                         numSamples)
                 : 0;

    const __m128 s = _mm_set1_ps (scale);
    const __m128 gl = _mm_set1_ps (gainLeft);
    const __m128 gr = _mm_set1_ps (gainRight);
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 w = _mm_loadu_ps (left + i);
        __m128 r = _mm_mul_ps (_mm_mul_ps (w, gr), s);
        __m128 l = _mm_mul_ps (_mm_mul_ps (w, gl), s);
        if constexpr (enveloped)
        {
            const __m128 e = _mm_loadu_ps (envelope + i);
            r = _mm_mul_ps (r, e);
            l = _mm_mul_ps (l, e);
        }
        _mm_storeu_ps (right + i, r);
        _mm_storeu_ps (left + i, l);
    }
    for (; i < numSamples; ++i)
    {
        const float w = left[i];
        // Same product order as the vector loops, so a sample's result does not depend on whether
        // it falls in a group or in the tail.
        right[i] = enveloped ? w * gainRight * scale * envelope[i] : w * gainRight * scale;
        left[i] = enveloped ? w * gainLeft * scale * envelope[i] : w * gainLeft * scale;
    }
}
} // namespace

void applyStereoGains (float* left, float* right, float gainLeft, float gainRight, float scale,
                       int numSamples) noexcept
{
    applyBlockStereoGains<false> (left, right, gainLeft, gainRight, scale, nullptr, numSamples);
}

void applyStereoGains (float* left, float* right, float gainLeft, float gainRight, float scale,
                       const float* envelope, int numSamples) noexcept
{
    applyBlockStereoGains<true> (left, right, gainLeft, gainRight, scale, envelope, numSamples);
}
