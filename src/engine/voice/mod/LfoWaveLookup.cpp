#include "engine/voice/mod/LfoWaveLookup.h"

#include "engine/voice/osc/OscKernels.h"

#include <emmintrin.h>

#include <juce_core/juce_core.h>

void LfoWaveLookup::initialise (const std::function<float (float)>& wave) noexcept
{
    constexpr float lowest = 0.0f, highest = 1.0f;
    scaler = (float) (numPoints - 1) / (highest - lowest);
    offset = -lowest * scaler;

    for (int i = 0; i < numPoints; ++i)
        data[(size_t) i] = wave (juce::jlimit (lowest, highest,
                                               juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), lowest, highest)));
    data[(size_t) numPoints] = data[(size_t) numPoints - 1];

    for (size_t i = 0; i < (size_t) numPoints; ++i)
    {
        pairs[2 * i] = data[i];
        pairs[2 * i + 1] = data[i + 1] - data[i];
    }
}

float LfoWaveLookup::processSample (float phase) const noexcept
{
    // A phase that is not a number reads as phase 0.
    const float index = scaler * (phase >= 0.0f ? juce::jmin (phase, 1.0f) : 0.0f) + offset;
    const auto i = (size_t) index;
    const float f = index - (float) i;
    const float x0 = data[i];
    const float x1 = data[i + 1];
    return x0 + f * (x1 - x0);
}

void LfoWaveLookup::process (float* out, const float* phases, int numSamples, bool phasesInRange,
                             bool clipToUnit) const noexcept
{
    int i = 0;

    if (phasesInRange || allInRange (phases, numSamples, 0.0f, 1.0f))
    {
        const __m128 scale = _mm_set1_ps (scaler);
        const __m128 shift = _mm_set1_ps (offset);
        const __m128 low = _mm_set1_ps (-1.0f), high = _mm_set1_ps (1.0f);
        alignas (16) int at[4];

        const auto pairAt = [this] (int index)
        { return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (pairs.data() + 2 * index))); };

        for (; i + 4 <= numSamples; i += 4)
        {
            const __m128 index = _mm_add_ps (_mm_mul_ps (scale, _mm_loadu_ps (phases + i)), shift);
            const __m128i whole = _mm_cvttps_epi32 (index);
            const __m128 f = _mm_sub_ps (index, _mm_cvtepi32_ps (whole));
            _mm_store_si128 (reinterpret_cast<__m128i*> (at), whole);
            const __m128 ab = _mm_unpacklo_ps (pairAt (at[0]), pairAt (at[1]));   // x0 a, x0 b, step a, step b
            const __m128 cd = _mm_unpacklo_ps (pairAt (at[2]), pairAt (at[3]));
            const __m128 x0 = _mm_movelh_ps (ab, cd);
            const __m128 step = _mm_movehl_ps (cd, ab);
            __m128 y = _mm_add_ps (x0, _mm_mul_ps (f, step));
            if (clipToUnit)
                y = _mm_max_ps (_mm_min_ps (y, high), low);
            _mm_storeu_ps (out + i, y);
        }
    }

    for (; i < numSamples; ++i)
        out[i] = clipToUnit ? juce::jmax (juce::jmin (processSample (phases[i]), 1.0f), -1.0f) : processSample (phases[i]);
}
