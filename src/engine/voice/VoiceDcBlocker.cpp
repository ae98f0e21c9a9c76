#include "engine/voice/VoiceDcBlocker.h"

#include <emmintrin.h>

#include <juce_core/juce_core.h>

namespace
{
// One channel's samples and filter state.
struct Chain
{
    float* samples;
    float* x1;
    float* y1;
};

void processScalar (const Chain& chain, int n) noexcept
{
    float x1 = *chain.x1;
    float y1 = *chain.y1;

    for (int i = 0; i < n; ++i)
    {
        const float x = chain.samples[i];
        const float y = x - x1 + VoiceDcBlocker::coefficient * y1;
        x1 = x;
        y1 = y;
        chain.samples[i] = y;
    }

    *chain.x1 = x1;
    *chain.y1 = y1;
}

// Four chains in the lanes of one register; lanes without a chain read zeros
// and write into a scratch quad. The states x1 and y1 are the caller's
// locals: as members they would be read again after every store of samples
// (a vector of floats may alias them), a load on the recursion each sample.
struct Quad
{
    float* samples[4];
    int stride[4];
    alignas (16) float scratch[4] {};

    void load (const Chain* chains, int count, __m128& x1, __m128& y1) noexcept
    {
        alignas (16) float x[4] {}, y[4] {};

        for (int k = 0; k < 4; ++k)
        {
            const bool real = k < count;
            samples[k] = real ? chains[k].samples : scratch;
            stride[k] = real ? 4 : 0;
            x[k] = real ? *chains[k].x1 : 0.0f;
            y[k] = real ? *chains[k].y1 : 0.0f;
        }

        x1 = _mm_load_ps (x);
        y1 = _mm_load_ps (y);
    }

    static void store (const Chain* chains, int count, __m128 x1, __m128 y1) noexcept
    {
        alignas (16) float x[4], y[4];
        _mm_store_ps (x, x1);
        _mm_store_ps (y, y1);

        for (int k = 0; k < count && k < 4; ++k)
        {
            *chains[k].x1 = x[k];
            *chains[k].y1 = y[k];
        }
    }

    // Four samples of each chain.
    void step4 (__m128& x1, __m128& y1) noexcept
    {
        const __m128 c = _mm_set1_ps (VoiceDcBlocker::coefficient);
        __m128 s0 = _mm_loadu_ps (samples[0]), s1 = _mm_loadu_ps (samples[1]);
        __m128 s2 = _mm_loadu_ps (samples[2]), s3 = _mm_loadu_ps (samples[3]);
        _MM_TRANSPOSE4_PS (s0, s1, s2, s3);

        __m128* s[4] = { &s0, &s1, &s2, &s3 };
        for (auto* x : s)
        {
            const __m128 y = _mm_add_ps (_mm_sub_ps (*x, x1), _mm_mul_ps (c, y1));
            x1 = *x;
            y1 = y;
            *x = y;
        }

        _MM_TRANSPOSE4_PS (s0, s1, s2, s3);
        _mm_storeu_ps (samples[0], s0);
        _mm_storeu_ps (samples[1], s1);
        _mm_storeu_ps (samples[2], s2);
        _mm_storeu_ps (samples[3], s3);

        for (int k = 0; k < 4; ++k)
            samples[k] += stride[k];
    }

    // One sample of each chain.
    void step1 (__m128& x1, __m128& y1) noexcept
    {
        const __m128 c = _mm_set1_ps (VoiceDcBlocker::coefficient);
        const __m128 x = _mm_setr_ps (*samples[0], *samples[1], *samples[2], *samples[3]);
        const __m128 y = _mm_add_ps (_mm_sub_ps (x, x1), _mm_mul_ps (c, y1));
        x1 = x;
        y1 = y;
        alignas (16) float out[4];
        _mm_store_ps (out, y);

        for (int k = 0; k < 4; ++k)
        {
            *samples[k] = out[k];
            samples[k] += stride[k] / 4;
        }
    }
};

// Q quads in one loop: their recursions overlap.
template <int Q>
void processQuads (const Chain* chains, int count, int n) noexcept
{
    Quad quads[(size_t) Q];
    int counts[(size_t) Q];
    __m128 x1[(size_t) Q], y1[(size_t) Q];

    for (int q = 0; q < Q; ++q)
    {
        counts[q] = juce::jlimit (0, 4, count - 4 * q);
        quads[q].load (chains + 4 * q, counts[q], x1[q], y1[q]);
    }

    for (int i = 0; i + 4 <= n; i += 4)
        for (int q = 0; q < Q; ++q)
            quads[q].step4 (x1[q], y1[q]);

    for (int i = 0; i < (n & 3); ++i)
        for (int q = 0; q < Q; ++q)
            quads[q].step1 (x1[q], y1[q]);

    for (int q = 0; q < Q; ++q)
        Quad::store (chains + 4 * q, counts[q], x1[q], y1[q]);
}

void processChains (const Chain* chains, int count, int n) noexcept
{
    switch ((count + 3) / 4)
    {
        case 1: processQuads<1> (chains, count, n); break;
        case 2: processQuads<2> (chains, count, n); break;
        default: break;
    }
}
} // namespace

void VoiceDcBlocker::reset() noexcept
{
    previousInput[0] = previousInput[1] = 0.0f;
    previousOutput[0] = previousOutput[1] = 0.0f;
}

void VoiceDcBlocker::process (float* left, float* right, int n) noexcept
{
    VoiceDcBlocker* self = this;
    processMany (&self, &left, &right, 1, n);
}

void VoiceDcBlocker::processMany (VoiceDcBlocker* const* blockers, float* const* left, float* const* right, int count,
                                  int n) noexcept
{
    if (n <= 0)
        return;

    constexpr int groupChains = 8;
    Chain chains[groupChains];
    int numChains = 0;

    const auto flush = [&]
    {
        if (numChains == 1)
            processScalar (chains[0], n);
        else if (numChains > 0)
            processChains (chains, numChains, n);
        numChains = 0;
    };

    for (int v = 0; v < count; ++v)
    {
        float* channels[2] = { left[v], right[v] };

        for (int c = 0; c < 2; ++c)
        {
            if (channels[c] == nullptr)
                continue;

            chains[numChains++] = { channels[c], &blockers[v]->previousInput[c], &blockers[v]->previousOutput[c] };
            if (numChains == groupChains)
                flush();
        }
    }

    flush();
}
