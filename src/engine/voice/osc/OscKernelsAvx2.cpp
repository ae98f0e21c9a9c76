// The triangle and the block-gain passes eight at a time. This file alone
// is compiled for AVX2 and is only called where the processor has it.
#include "dsp/kernels/LanesAvx2.h"
#include "engine/voice/osc/TriangleBlockKernel.h"

#include <cstdint>
#include <cstring>

// Starts at index 0, so the index returned is also the count of samples done; renderTriangleLanes
// finishes the tail from there.
int renderTriangleAvx2 (float* out, const float* phases, int numSamples, float dt) noexcept
{
    return renderTriangleRegisters<vxdsp::Avx2> (out, phases, 0, numSamples, dt);
}

namespace
{
// Both flags are template parameters so that the loop itself holds no branch on them. sameGains
// leaves gainLeft out of the result, so it may be set just where both gains are identical.
template <bool enveloped, bool sameGains>
int applyGainsAvx2 (float* left, float* right, float gainLeft, float gainRight, float scale, const float* envelope,
                    int numSamples) noexcept
{
    const __m256 s = _mm256_set1_ps (scale);
    const __m256 gl = _mm256_set1_ps (gainLeft);
    const __m256 gr = _mm256_set1_ps (gainRight);
    int i = 0;

    // With 21 samples this handles 16 and returns 16; the last five stay untouched for the caller.
    for (; i + 8 <= numSamples; i += 8)
    {
        const __m256 w = _mm256_loadu_ps (left + i);
        __m256 r = _mm256_mul_ps (_mm256_mul_ps (w, gr), s);
        if constexpr (enveloped)
            r = _mm256_mul_ps (r, _mm256_loadu_ps (envelope + i));

        // The same gains give the same products.
        __m256 l = r;
        if constexpr (! sameGains)
        {
            l = _mm256_mul_ps (_mm256_mul_ps (w, gl), s);
            if constexpr (enveloped)
                l = _mm256_mul_ps (l, _mm256_loadu_ps (envelope + i));
        }

        _mm256_storeu_ps (right + i, r);
        _mm256_storeu_ps (left + i, l);
    }

    return i;
}
} // namespace

int applyStereoGainsAvx2 (float* left, float* right, float gainLeft, float gainRight, float scale,
                          const float* envelope, int numSamples) noexcept
{
    // The gains are compared as bits, not as floats: 0.0 and -0.0 compare equal as floats yet give
    // products of opposite sign, and a NaN would not equal itself. memcpy reads the bits without
    // breaking the aliasing rules.
    uint32_t l, r;
    std::memcpy (&l, &gainLeft, sizeof (l));
    std::memcpy (&r, &gainRight, sizeof (r));

    if (envelope != nullptr)
        return l == r ? applyGainsAvx2<true, true> (left, right, gainLeft, gainRight, scale, envelope, numSamples)
                      : applyGainsAvx2<true, false> (left, right, gainLeft, gainRight, scale, envelope, numSamples);

    return l == r ? applyGainsAvx2<false, true> (left, right, gainLeft, gainRight, scale, nullptr, numSamples)
                  : applyGainsAvx2<false, false> (left, right, gainLeft, gainRight, scale, nullptr, numSamples);
}
