#include "dsp/kernels/SineLfoFill.h"

#include "dsp/kernels/SimdDispatch.h"
#include "dsp/phase/PhaseMath.h"
#include "dsp/tables/SharedCurveTables.h"

#include <cmath>
#include <emmintrin.h>

namespace vxdsp
{
namespace
{
constexpr int sineCurve = 8;
} // namespace

SineLfoFill::SineLfoFill()
{
    // The framework's table: points spread evenly over [0, 1], a NaN taken as
    // 0, and a guard point.
    const float minInput = SharedCurveTables::minInput (sineCurve);
    const float maxInput = 1.0f;
    scaler = (float) (numPoints - 1) / (maxInput - minInput);

    for (int i = 0; i < numPoints; ++i)
    {
        const float x = juce::jlimit (minInput, maxInput,
                                      juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), minInput, maxInput));
        const float y = SharedCurveTables::evaluate (sineCurve, x);
        table[(size_t) i] = std::isnan (y) ? 0.0f : y;
    }
    table[(size_t) numPoints] = table[(size_t) numPoints - 1];
}

void SineLfoFill::lookupBlock (float* data, int numSamples) const noexcept
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 scale = _mm_set1_ps (scaler);
    const float* t = table.data();

    int k = 0;
    if (SimdDispatch::laneWidth() >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
        k = sineLookupAvx2 (t, scaler, data, numSamples);

    for (; k + 4 <= numSamples; k += 4)
    {
        // jlimit's order: below 0 gives 0, above 1 gives 1, else (NaN too) the value.
        __m128 x = _mm_loadu_ps (data + k);
        x = _mm_or_ps (_mm_and_ps (_mm_cmplt_ps (x, zero), zero), _mm_andnot_ps (_mm_cmplt_ps (x, zero), x));
        x = _mm_or_ps (_mm_and_ps (_mm_cmplt_ps (one, x), one), _mm_andnot_ps (_mm_cmplt_ps (one, x), x));
        const __m128 index = _mm_mul_ps (scale, x);
        // A NaN reads point 0 (and gives NaN), as the scalar lookup does.
        const __m128i whole = _mm_cvttps_epi32 (_mm_and_ps (index, _mm_cmpord_ps (index, index)));
        const __m128 f = _mm_sub_ps (index, _mm_cvtepi32_ps (whole));

        // A slow ramp mostly stays between two table points for many samples:
        // then the four share them.
        const int first = _mm_cvtsi128_si32 (whole);
        __m128 x0, x1;
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (whole, _mm_set1_epi32 (first))) == 0xffff)
        {
            x0 = _mm_set1_ps (t[first]);
            x1 = _mm_set1_ps (t[first + 1]);
        }
        else
        {
            alignas (16) int i[4];
            _mm_store_si128 (reinterpret_cast<__m128i*> (i), whole);
            x0 = _mm_setr_ps (t[i[0]], t[i[1]], t[i[2]], t[i[3]]);
            x1 = _mm_setr_ps (t[i[0] + 1], t[i[1] + 1], t[i[2] + 1], t[i[3] + 1]);
        }
        _mm_storeu_ps (data + k, _mm_add_ps (x0, _mm_mul_ps (f, _mm_sub_ps (x1, x0))));
    }

    for (; k < numSamples; ++k)
        data[k] = lookup (data[k]);
}

void SineLfoFill::fill (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) const noexcept
{
    const float start = std::isfinite (phasor.phase) ? phasor.phase : 0.0f;
    const int count = block.getNumChannels() > 0 ? juce::jlimit (0, (int) block.getNumSamples(), numSamples) : 0;

    // Only the plain ramp from a phase in [0, 1) runs here; the rest (and
    // the rate step when there is nothing to fill) is fillLfoPhaseBlock's.
    if (count <= 0 || phasor.oneShot || phasor.phaseOffset != 0.0f || ! canStepWithoutFloor (start))
    {
        fillLfoPhaseBlock (phasor, block, numSamples);
        if (count > 0)
            lookupBlock (block.getChannelPointer (0), count);
        return;
    }

    float inc = phasor.rate.getNextValue() * phasor.inverseSampleRate;
    if (! std::isfinite (inc))
        inc = 0.0f;

    float* out = block.getChannelPointer (0);
    float phase = start;

    if (! (std::abs (inc) < 1.0f))
    {
        for (int i = 0; i < count; ++i)
        {
            phase = wrapPhase (phase + inc);
            out[i] = phase;
        }
    }
    else if (! (inc > 0.0f))
    {
        for (int i = 0; i < count; ++i)
        {
            phase = wrapPhaseStep (phase, inc);
            out[i] = phase;
        }
    }
    else if (SimdDispatch::laneWidth() >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
    {
        phasor.phase = wrapPhase (sineRampAvx2 (table.data(), scaler, out, count, phase, inc));
        return;
    }
    else
    {
        // Within one binade every step adds the same rounded amount d, so four
        // phases at a time are the last one plus d, 2d, 3d, 4d. Each is checked
        // against one step from the one before it, so a chunk is taken only
        // when it holds exactly the stepped phases; the others are stepped.
        const __m128 increment = _mm_set1_ps (inc);
        const __m128 one = _mm_set1_ps (1.0f);
        int i = 0;

        while (i < count)
        {
            const float next = wrapPhaseStep (phase, inc);
            out[i++] = next;
            const float d = next - phase;
            phase = next;

            const __m128 steps = _mm_mul_ps (_mm_set1_ps (d), _mm_setr_ps (1.0f, 2.0f, 3.0f, 4.0f));
            const __m128 advance = _mm_set1_ps (4.0f * d);
            __m128 chunk = _mm_add_ps (_mm_set1_ps (phase), steps);
            __m128 before = _mm_set1_ps (phase);

            for (; i + 4 <= count; i += 4)
            {
                const __m128 previous = _mm_move_ss (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (chunk), 4)), before);
                const __m128 exact = _mm_and_ps (_mm_cmpeq_ps (_mm_add_ps (previous, increment), chunk),
                                                 _mm_cmplt_ps (chunk, one));
                if (_mm_movemask_ps (exact) != 15)
                    break;

                _mm_storeu_ps (out + i, chunk);
                before = _mm_shuffle_ps (chunk, chunk, _MM_SHUFFLE (3, 3, 3, 3));
                chunk = _mm_add_ps (chunk, advance);
            }

            phase = _mm_cvtss_f32 (before);

            // A chunk that left the binade or wrapped: its phases one by one.
            for (int end = juce::jmin (i + 4, count); i < end; ++i)
            {
                phase = wrapPhaseStep (phase, inc);
                out[i] = phase;
            }
        }
    }

    phasor.phase = wrapPhase (phase);
    lookupBlock (out, count);
}
} // namespace vxdsp
