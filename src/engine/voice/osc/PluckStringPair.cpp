#include "engine/voice/osc/PluckStringPair.h"

#include <emmintrin.h>

namespace
{
using Cursor = vxdsp::LinearRingDelay::Cursor;

__m128 lanes (float a, float b) noexcept
{
    return _mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b));
}

__m128 loadLanes (const float* a, const float* b) noexcept
{
    return _mm_unpacklo_ps (_mm_load_ss (a), _mm_load_ss (b));
}

float lane0 (__m128 v) noexcept { return _mm_cvtss_f32 (v); }
float lane1 (__m128 v) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, 1)); }

struct Bell
{
    __m128 a1, a2, a3, m0, m1, m2, s1, s2;

    Bell (const TptBellFilter::State& a, const TptBellFilter::State& b) noexcept
        : a1 (lanes (a.a1, b.a1)), a2 (lanes (a.a2, b.a2)), a3 (lanes (a.a3, b.a3)),
          m0 (lanes (a.m0, b.m0)), m1 (lanes (a.m1, b.m1)), m2 (lanes (a.m2, b.m2)),
          s1 (lanes (a.s1, b.s1)), s2 (lanes (a.s2, b.s2))
    {
    }

    __m128 process (__m128 x) noexcept
    {
        const __m128 two = _mm_set1_ps (2.0f);
        const __m128 d = _mm_sub_ps (x, s2);
        const __m128 band = _mm_add_ps (_mm_mul_ps (a1, s1), _mm_mul_ps (a2, d));
        const __m128 low = _mm_add_ps (_mm_add_ps (s2, _mm_mul_ps (a2, s1)), _mm_mul_ps (a3, d));
        s1 = _mm_sub_ps (_mm_mul_ps (two, band), s1);
        s2 = _mm_sub_ps (_mm_mul_ps (two, low), s2);
        return _mm_add_ps (_mm_add_ps (_mm_mul_ps (m0, x), _mm_mul_ps (m1, band)), _mm_mul_ps (m2, low));
    }

    void store (TptBellFilter::State& a, TptBellFilter::State& b) const noexcept
    {
        a.s1 = lane0 (s1);
        b.s1 = lane1 (s1);
        a.s2 = lane0 (s2);
        b.s2 = lane1 (s2);
    }
};

// One-pole TPT section: returns the low-pass output.
__m128 lowPass (__m128 x, __m128 g, __m128& s) noexcept
{
    const __m128 v = _mm_mul_ps (g, _mm_sub_ps (x, s));
    const __m128 y = _mm_add_ps (v, s);
    s = _mm_add_ps (y, v);
    return y;
}

__m128 interpolate (__m128 value1, __m128 value2, __m128 fraction) noexcept
{
    return _mm_add_ps (value1, _mm_mul_ps (fraction, _mm_sub_ps (value2, value1)));
}

// The four delay lines of the pair: comb of a and b, loop of a and b.
struct Taps
{
    Cursor* lines[4];

    // Any state: each line wraps where it must.
    struct Wrapping
    {
        Cursor* const* lines;

        void push (int line, __m128 x, __m128& value1, __m128& value2) const noexcept
        {
            float a1, a2, b1, b2;
            lines[line]->push (lane0 (x), a1, a2);
            lines[line + 1]->push (lane1 (x), b1, b2);
            value1 = lanes (a1, b1);
            value2 = lanes (a2, b2);
        }
    };

    // A stretch of Cursor::unwrappedLength() samples at most: plain indices.
    struct Straight
    {
        float* write[4];
        const float* read[4];
        int k = 0;

        explicit Straight (Cursor* const* lines) noexcept
        {
            for (int i = 0; i < 4; ++i)
            {
                write[i] = lines[i]->data + lines[i]->position;
                read[i] = lines[i]->data + lines[i]->readStart();
            }
        }

        void push (int line, __m128 x, __m128& value1, __m128& value2) const noexcept
        {
            _mm_store_ss (write[line] - k, x);
            _mm_store_ss (write[line + 1] - k, _mm_shuffle_ps (x, x, 1));
            value1 = loadLanes (read[line] - k, read[line + 1] - k);
            value2 = loadLanes (read[line] - k + 1, read[line + 1] - k + 1);
        }
    };
};

struct Pair
{
    __m128 dcG, dcS;
    Bell treble;
    __m128 combFraction, lowG, lowS, combGain;
    __m128 loopFraction, loopGain, feedback, lastOutput;
    Bell body;

    Pair (const PluckStringPair::String& a, const PluckStringPair::String& b) noexcept
        : dcG (lanes (a.dcBlocker.getCoefficient(), b.dcBlocker.getCoefficient())),
          dcS (lanes (a.dcBlocker.getState(), b.dcBlocker.getState())),
          treble (a.treble, b.treble),
          combFraction (lanes (a.position.delay.fraction, b.position.delay.fraction)),
          lowG (lanes (a.position.lowPass.getCoefficient(), b.position.lowPass.getCoefficient())),
          lowS (lanes (a.position.lowPass.getState(), b.position.lowPass.getState())),
          combGain (lanes (a.position.gain, b.position.gain)),
          loopFraction (lanes (a.loop.delay.fraction, b.loop.delay.fraction)),
          loopGain (lanes (a.loop.gain, b.loop.gain)),
          feedback (lanes (a.loop.feedback, b.loop.feedback)),
          lastOutput (lanes (a.loop.lastOutput, b.loop.lastOutput)),
          body (a.body, b.body)
    {
    }

    template <typename Lines>
    __m128 process (__m128 x, const Lines& lines) noexcept
    {
        const __m128 half = _mm_set1_ps (0.5f);
        __m128 value1, value2;

        x = _mm_sub_ps (x, lowPass (x, dcG, dcS));
        x = treble.process (x);

        lines.push (0, x, value1, value2);
        x = _mm_add_ps (x, interpolate (value1, value2, combFraction));
        x = _mm_mul_ps (lowPass (x, lowG, lowS), combGain);

        lines.push (2, _mm_add_ps (x, feedback), value1, value2);
        const __m128 y = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (interpolate (value1, value2, loopFraction), loopGain), half),
                                     _mm_mul_ps (lastOutput, half));
        const __m128 zero = _mm_sub_ps (y, y);   // NaN where y is not finite
        lastOutput = _mm_and_ps (y, _mm_cmpord_ps (zero, zero));
        feedback = lastOutput;

        return body.process (lastOutput);
    }

    void store (PluckStringPair::String& a, PluckStringPair::String& b) const noexcept
    {
        a.dcBlocker.setState (lane0 (dcS));
        b.dcBlocker.setState (lane1 (dcS));
        treble.store (a.treble, b.treble);
        a.position.lowPass.setState (lane0 (lowS));
        b.position.lowPass.setState (lane1 (lowS));
        a.loop.feedback = lane0 (feedback);
        b.loop.feedback = lane1 (feedback);
        a.loop.lastOutput = lane0 (lastOutput);
        b.loop.lastOutput = lane1 (lastOutput);
        body.store (a.body, b.body);
    }
};
} // namespace

void PluckStringPair::run (String& a, float* aData, String& b, float* bData, int n) noexcept
{
    Pair pair (a, b);
    Cursor* const lines[4] { &a.position.delay, &b.position.delay, &a.loop.delay, &b.loop.delay };

    auto output = [&] (int i, __m128 y)
    {
        _mm_store_ss (aData + i, y);
        _mm_store_ss (bData + i, _mm_shuffle_ps (y, y, 1));
    };

    for (int i = 0; i < n;)
    {
        int length = n - i;
        for (auto* line : lines)
            length = juce::jmin (length, line->unwrappedLength());

        if (length == 0)
        {
            const Taps::Wrapping wrapping { lines };
            output (i, pair.process (loadLanes (aData + i, bData + i), wrapping));
            ++i;
            continue;
        }

        Taps::Straight straight (lines);
        for (; straight.k < length; ++straight.k)
            output (i + straight.k, pair.process (loadLanes (aData + i + straight.k, bData + i + straight.k), straight));

        for (auto* line : lines)
            line->position -= length;
        i += length;
    }

    pair.store (a, b);
}
