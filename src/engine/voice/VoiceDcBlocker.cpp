/*
 * Removes the constant offset from voice signals in place, running the recursion for many channels
 * at once. Each output depends on the one before it, so the SIMD lanes hold different channels
 * rather than successive samples. processMany gathers the non-null channels into chains that point
 * at the samples and at the owning blocker's state, and filters them group by group; process is
 * the same path with one blocker. State is loaded before a group runs and written back after it,
 * so consecutive blocks continue without a break.
 */
#include "engine/voice/VoiceDcBlocker.h"

#include "dsp/kernels/SimdDispatch.h"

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
        // After a reset, a constant input of 1 gives 1, 0.996, 0.992016 and so on, decaying
        // towards 0.
        const float y = x - x1 + VoiceDcBlocker::coefficient * y1;
        x1 = x;
        y1 = y;
        chain.samples[i] = y;
    }

    *chain.x1 = x1;
    *chain.y1 = y1;
}

// Q quads of four chains in the lanes of registers, their recursions
// overlapping. A quad short of chains reads its first chain's samples into
// the empty lanes and stores nothing of them. The states live in locals: as
// members they would be read again after every store of samples (a vector
// of floats may alias them).
template <int Q>
void processQuads (const Chain* chains, int count, int n) noexcept
{
    float* rows[(size_t) Q][4];
    int counts[(size_t) Q];
    __m128 x1[(size_t) Q], y1[(size_t) Q];

    for (int q = 0; q < Q; ++q)
    {
        // Five chains in two quads give counts of 4 and 1. Each quad needs at least one real
        // chain, because its first one feeds the empty lanes.
        counts[q] = juce::jlimit (0, 4, count - 4 * q);
        alignas (16) float x[4] {}, y[4] {};

        for (int k = 0; k < 4; ++k)
        {
            const bool real = k < counts[q];
            rows[q][k] = chains[4 * q + (real ? k : 0)].samples;
            x[k] = real ? *chains[4 * q + k].x1 : 0.0f;
            y[k] = real ? *chains[4 * q + k].y1 : 0.0f;
        }

        x1[q] = _mm_load_ps (x);
        y1[q] = _mm_load_ps (y);
    }

    const __m128 c = _mm_set1_ps (VoiceDcBlocker::coefficient);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        for (int q = 0; q < Q; ++q)
        {
            __m128 s0 = _mm_loadu_ps (rows[q][0] + i), s1 = _mm_loadu_ps (rows[q][1] + i);
            __m128 s2 = _mm_loadu_ps (rows[q][2] + i), s3 = _mm_loadu_ps (rows[q][3] + i);
            // Now each register holds one moment of all four channels, so the loop below steps
            // through time in order.
            _MM_TRANSPOSE4_PS (s0, s1, s2, s3);

            __m128* s[4] = { &s0, &s1, &s2, &s3 };
            for (auto* x : s)
            {
                const __m128 y = _mm_add_ps (_mm_sub_ps (*x, x1[q]), _mm_mul_ps (c, y1[q]));
                x1[q] = *x;
                y1[q] = y;
                *x = y;
            }

            _MM_TRANSPOSE4_PS (s0, s1, s2, s3);
            // Needs no check, since processChains never asks for a quad without chains.
            _mm_storeu_ps (rows[q][0] + i, s0);
            if (counts[q] > 1)
                _mm_storeu_ps (rows[q][1] + i, s1);
            if (counts[q] > 2)
                _mm_storeu_ps (rows[q][2] + i, s2);
            if (counts[q] > 3)
                _mm_storeu_ps (rows[q][3] + i, s3);
        }
    }

    for (int q = 0; q < Q; ++q)
    {
        alignas (16) float x[4], y[4];
        _mm_store_ps (x, x1[q]);
        _mm_store_ps (y, y1[q]);

        for (int k = 0; k < counts[q]; ++k)
        {
            // The samples past the last four, as processScalar steps them.
            Chain rest { rows[q][k] + i, &x[k], &y[k] };
            // With n = 10 the quads stop at i = 8 and two samples are left; with n = 8 this does
            // nothing.
            processScalar (rest, n - i);
            *chains[4 * q + k].x1 = x[k];
            *chains[4 * q + k].y1 = y[k];
        }
    }
}

void processChains (const Chain* chains, int count, int n) noexcept
{
    // Rounds up to whole quads. More than eight chains would fall to the default and stay
    // unfiltered, hence the group limit in processMany.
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
    // With zero history the next output equals its input.
    previousInput[0] = previousInput[1] = 0.0f;
    previousOutput[0] = previousOutput[1] = 0.0f;
}

void VoiceDcBlocker::process (float* left, float* right, int n) noexcept
{
    VoiceDcBlocker* self = this;
    processMany (&self, &left, &right, 1, n);
}

// The blockers in one call must be distinct: a group loads all its states before writing any back,
// so a repeated one would lose an update.
void VoiceDcBlocker::processMany (VoiceDcBlocker* const* blockers, float* const* left, float* const* right, int count,
                                  int n) noexcept
{
    if (n <= 0)
        return;

    // Eight channels a group in SSE2 registers, sixteen in AVX2 ones.
    const bool wide = vxdsp::SimdDispatch::laneWidth() >= vxdsp::SimdDispatch::wideWidth
                   && vxdsp::SimdDispatch::wideLanesAvailable();
    constexpr int maxChains = 16;
    const int groupChains = wide ? maxChains : 8;
    Chain chains[maxChains];
    int numChains = 0;

    const auto processWideChains = [&]
    {
        float* samples[maxChains];
        float x1[maxChains], y1[maxChains];

        for (int k = 0; k < numChains; ++k)
        {
            samples[k] = chains[k].samples;
            x1[k] = *chains[k].x1;
            y1[k] = *chains[k].y1;
        }

        const int done = processWide (samples, x1, y1, numChains, n);

        for (int k = 0; k < numChains; ++k)
        {
            // The samples past the last four, as processScalar steps them.
            Chain rest { chains[k].samples + done, &x1[k], &y1[k] };
            processScalar (rest, n - done);
            *chains[k].x1 = x1[k];
            *chains[k].y1 = y1[k];
        }
    };

    const auto flush = [&]
    {
        // A lone channel gains nothing from lanes, so it takes the plain loop.
        if (numChains == 1)
            processScalar (chains[0], n);
        else if (numChains > 0 && wide)
            processWideChains();
        else if (numChains > 0)
            processChains (chains, numChains, n);
        // Empties the list for the next group; otherwise the next append would run past the array.
        numChains = 0;
    };

    for (int v = 0; v < count; ++v)
    {
        float* channels[2] = { left[v], right[v] };

        for (int c = 0; c < 2; ++c)
        {
            // A skipped channel takes no lane, so groups may mix channels of different voices.
            if (channels[c] == nullptr)
                continue;

            chains[numChains++] = { channels[c], &blockers[v]->previousInput[c], &blockers[v]->previousOutput[c] };
            if (numChains == groupChains)
                flush();
        }
    }

    // Runs the last, partly filled group: five stereo voices make ten channels, so in groups of
    // eight, two remain here.
    flush();
}
