#include "engine/voice/osc/ModOscKernel.h"

#include "dsp/kernels/DelayedSawLanes.h"
#include "engine/voice/osc/OscKernels.h"
#include "dsp/kernels/NanGuards.h"
#include "dsp/kernels/TriangleLanes.h"

#include <emmintrin.h>

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;

// x - floor (x), never 1.0 after rounding.
inline float wrapUnit (float x) noexcept
{
    // Phases mostly lie in 0..2, where floor is 0 or 1 (x + 0 turns -0 into 0 as x - floor (x) does).
    if (x >= 0.0f && x < 2.0f)
        return x < 1.0f ? x + 0.0f : x - 1.0f;
    const float f = x - std::floor (x);
    return f < 1.0f ? f : 0.0f;
}

// The crossing fraction num / den limited to 0..1 (0 for an empty denominator).
inline float crossing (float num, float den) noexcept
{
    if (! (den > 1.0e-12f))
        return 0.0f;
    const float t = num / den;
    return t > 1.0f ? 1.0f : (t >= 0.0f ? t : 0.0f);
}

// Slave-to-master increment ratio for the synced sine, kept finite.
inline float masterRatio (float dt, float dt1) noexcept
{
    return dt1 > 1.0e-9f ? juce::jlimit (0.0f, 1000.0f, dt / dt1) : 1.0f;
}

// sine (at) * (1 - e) + v with the sine read only where it can matter: at
// e == 1 its product is a signed zero, which leaves a non-zero v as it is.
template <typename Table>
inline float withSine (const Table& sine, float at, float e, float v) noexcept
{
    const float rest = 1.0f - e;
    if (rest == 0.0f && v != 0.0f)
        return v;
    return sine.processSample (at) * rest + v;
}

inline float halfSquare (float t) noexcept { return 0.5f * t * t; }

inline float triangleValue (float s) noexcept { return s < 0.5f ? 2.0f * s : 2.0f - 2.0f * s; }

// Corner residual of the synced triangles.
inline float cornerResidual (float x) noexcept
{
    const float x2 = x * x;
    return 0.1875f - x + 1.5f * x2 - x2 * x2;
}

// Sine of the edge blend of the plain kernels: sin (2 pi (p - 0.5)) = -sin (2 pi p).
inline float blendSine (float p) noexcept { return parabolicSine ((p - 0.5f) * twoPi); }


inline __m128 parabolicSineLanes (__m128 x) noexcept
{
    const __m128 signBit = _mm_set1_ps (-0.0f);
    const __m128 h = _mm_mul_ps (_mm_sub_ps (_mm_set1_ps (1.2732395f),
                                             _mm_mul_ps (_mm_set1_ps (0.4052847f), _mm_andnot_ps (signBit, x))),
                                 x);
    return _mm_add_ps (h, _mm_mul_ps (_mm_set1_ps (0.225f), _mm_sub_ps (_mm_mul_ps (_mm_andnot_ps (signBit, h), h), h)));
}

// The plain triangle for phases in [0, 1), four at a time, each sample the
// scalar result: the band-limited triangle times e plus the sine times 1 - e.
void plainTriangleLanes (float* out, const float* phases, const float* increments, const float* edges, float edge,
                         int count) noexcept
{
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 four = _mm_set1_ps (4.0f);
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 quarter = _mm_set1_ps (0.25f);
    const __m128 threeQuarters = _mm_set1_ps (0.75f);
    const __m128 constantEdge = _mm_set1_ps (edge);

    for (int i = 0; i < count; i += 4)
    {
        const __m128 phase = _mm_loadu_ps (phases + i);
        const __m128 dt = _mm_loadu_ps (increments + i);
        const __m128 t1 = vxdsp::TriangleLanes::fractionBelowTwo (_mm_add_ps (phase, quarter));
        const __m128 t2 = vxdsp::TriangleLanes::fractionBelowTwo (_mm_add_ps (phase, threeQuarters));

        const __m128 naive = vxdsp::TriangleLanes::naive (phase);
        const __m128 oneMinusDt = _mm_sub_ps (one, dt);
        const __m128 corners = _mm_sub_ps (vxdsp::TriangleLanes::polyBlamp (t1, dt, oneMinusDt),
                                           vxdsp::TriangleLanes::polyBlamp (t2, dt, oneMinusDt));
        const __m128 triangle = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (corners, four), dt), naive);

        const __m128 x = _mm_mul_ps (_mm_sub_ps (vxdsp::TriangleLanes::fractionBelowTwo (_mm_add_ps (phase, half)), half),
                                     _mm_set1_ps (twoPi));
        const __m128 e = edges != nullptr ? _mm_loadu_ps (edges + i) : constantEdge;
        _mm_storeu_ps (out + i, _mm_add_ps (_mm_mul_ps (triangle, e), _mm_mul_ps (parabolicSineLanes (x), _mm_sub_ps (one, e))));
    }
}
} // namespace

float softRing (float c, float x) noexcept
{
    auto g = [] (float v)
    {
        const float a = std::abs (v);
        return a < 0.5f ? v * v : a - 0.25f;
    };
    return g (x + 0.5f * c) - g (x - 0.5f * c);
}

float wrapToRange (float x, float low, float high) noexcept
{
    if (low > high)
        std::swap (low, high);
    if (low == high || ! std::isfinite (x))
        return low;
    if (x >= low && x < high)
        return x;
    const float width = high - low;
    if (width <= 1.0e-9f)
        return low;
    float k = std::trunc ((x - low) / width);
    if (x < low)
        k -= 1.0f;
    const float result = x - k * width;
    return (result >= low && result < high) ? result : low;
}

//==============================================================================
void ModOscKernel::RatioSmoother::setup (float rate, float hz) noexcept
{
    sampleRate = std::isfinite (rate) ? juce::jmax (1000.0f, rate) : 1000.0f;
    samplePeriod = 1.0f / sampleRate;
    cutoff = hz;
    const float g = std::tan (juce::MathConstants<float>::pi * cutoff / sampleRate);
    coefficient = g / (1.0f + g);
}

float ModOscKernel::RatioSmoother::process (float x) noexcept
{
    const float v = (x - state) * coefficient;
    const float y = state + v;
    state += 2.0f * v;
    return y;
}

namespace
{
// Built once and shared by every kernel.
const juce::dsp::LookupTableTransform<float>& sharedSqrtTable()
{
    static const juce::dsp::LookupTableTransform<float> table ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128);
    return table;
}

const juce::dsp::LookupTableTransform<float>& sharedSineTable()
{
    static const juce::dsp::LookupTableTransform<float> table ([] (float x) { return std::sin (twoPi * (x + 0.5f)); }, 0.0f, 1.0f, 128);
    return table;
}
} // namespace

ModOscKernel::ModOscKernel()
    : sqrtTable (sharedSqrtTable()),
      sineTable (sharedSineTable())
{
    ratioSmoother.setup (1000.0f, 10.0f);
}

void ModOscKernel::prepare (double sampleRate) noexcept
{
    ratioSmoother.setup ((float) sampleRate, 20.0f);
}

void ModOscKernel::reset (float startPhase, float pulseWidth) noexcept
{
    delayedValue = startPhase;
    lastPulseWidth = pulseWidth;
    pulseState = startPhase >= 0.5f ? 1 : 0;
    previousOutput = 0.0f;
    phase = 0.0f;
    modulatorPhase = 0.0f;
    ratioSmoother.state = 0.0f;
}

//==============================================================================
float ModOscKernel::plain (Wave wave, float p, float dt, float e, float w) noexcept
{
    if (wave == Wave::triangle)
        return polyBlampTriangle (p, dt) * e + parabolicSine ((wrapUnit (p + 0.5f) - 0.5f) * twoPi) * (1.0f - e);

    float cur = delayedValue;
    delayedValue = 0.0f;

    if (wave == Wave::saw)
    {
        if (p < dt)
        {
            const float t = crossing (p, dt);
            cur -= halfSquare (t);
            delayedValue += halfSquare (1.0f - t);
        }
        delayedValue += p;
        float out = (2.0f * cur - 1.0f) * e;
        if (1.0f - e > 1.0e-5f)
            out += blendSine (p) * (1.0f - e);
        return out;
    }

    for (int pass = 0; pass < 2; ++pass)
    {
        if (pulseState == 0)
        {
            if (p < w)
                break;
            const float t = crossing (p - w, lastPulseWidth - w + dt);
            cur += halfSquare (t);
            delayedValue -= halfSquare (1.0f - t);
            pulseState = 1;
        }
        else
        {
            if (p > dt)
                break;
            const float t = crossing (p, dt);
            cur -= halfSquare (t);
            delayedValue += halfSquare (1.0f - t);
            pulseState = 0;
        }
    }
    delayedValue += p < w ? 0.0f : 1.0f;
    lastPulseWidth = w;
    return blendSine (p) * (1.0f - e) + (2.0f * cur - 1.0f) * e;
}

float ModOscKernel::plainSaw (float p, float dt, float e) noexcept { return plain (Wave::saw, p, dt, e, 0.5f); }

void ModOscKernel::plainSawBlock (float* out, const float* phases, const float* increments, const float* edges,
                                  float edge, int n) noexcept
{
    const int done = vxdsp::DelayedSawLanes::render (out, phases, increments, edges, edge, delayedValue, n);
    for (int i = done; i < n; ++i)
        out[i] = plain (Wave::saw, phases[i], increments[i], edges != nullptr ? edges[i] : edge, 0.5f);
}

void ModOscKernel::plainPulseBlock (float* out, const float* phases, const float* increments, const float* edges,
                                    float edge, const float* widths, int n) noexcept
{
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 two = _mm_set1_ps (2.0f);
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 constantEdge = _mm_set1_ps (edge);

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128 p = _mm_loadu_ps (phases + i);
        const __m128 w = _mm_loadu_ps (widths + i);
        const __m128 low = _mm_cmplt_ps (p, w);

        // Four samples without an edge (no rise while low, no wrap while
        // high): the naive pulse, each sample one late. Others go one by one.
        const bool quiet = pulseState == 0 ? _mm_movemask_ps (low) == 0xf
                                           : _mm_movemask_ps (_mm_cmpgt_ps (p, _mm_loadu_ps (increments + i))) == 0xf;
        if (! quiet)
        {
            for (int k = i; k < i + 4; ++k)
                out[k] = plain (Wave::pulse, phases[k], increments[k], edges != nullptr ? edges[k] : edge, widths[k]);
            continue;
        }

        const __m128 delayedNow = _mm_andnot_ps (low, one);
        const __m128 cur = _mm_move_ss (_mm_shuffle_ps (delayedNow, delayedNow, _MM_SHUFFLE (2, 1, 0, 3)),
                                        _mm_set_ss (delayedValue));
        delayedValue = _mm_cvtss_f32 (_mm_shuffle_ps (delayedNow, delayedNow, _MM_SHUFFLE (3, 3, 3, 3)));
        lastPulseWidth = widths[i + 3];

        const __m128 e = edges != nullptr ? _mm_loadu_ps (edges + i) : constantEdge;
        const __m128 sine = parabolicSineLanes (_mm_mul_ps (_mm_sub_ps (p, half), _mm_set1_ps (twoPi)));
        _mm_storeu_ps (out + i, _mm_add_ps (_mm_mul_ps (sine, _mm_sub_ps (one, e)),
                                            _mm_mul_ps (_mm_sub_ps (_mm_mul_ps (two, cur), one), e)));
    }
    for (; i < n; ++i)
        out[i] = plain (Wave::pulse, phases[i], increments[i], edges != nullptr ? edges[i] : edge, widths[i]);
}

void ModOscKernel::plainTriangleBlock (float* out, const float* phases, const float* increments,
                                       const float* edges, float edge, int n) noexcept
{
    int i = 0;
    if (allInRange (phases, n, 0.0f, 1.0f))
    {
        i = n & ~3;
        plainTriangleLanes (out, phases, increments, edges, edge, i);
    }
    for (; i < n; ++i)
        out[i] = plain (Wave::triangle, phases[i], increments[i], edges != nullptr ? edges[i] : edge, 0.5f);
}

float ModOscKernel::plainPulse (float p, float dt, float e, float w) noexcept { return plain (Wave::pulse, p, dt, e, w); }
float ModOscKernel::plainTriangle (float p, float dt, float e) noexcept { return plain (Wave::triangle, p, dt, e, 0.5f); }

//==============================================================================
float ModOscKernel::ring (Wave wave, float p, float dt, float rho, float e, float w) noexcept
{
    phase = wrapUnit (phase + rho);
    const float c = std::cos (twoPi * phase);
    return softRing (c, plain (wave, p, dt, e, w));
}

float ModOscKernel::ringSaw (float p, float dt, float rho, float e) noexcept { return ring (Wave::saw, p, dt, rho, e, 0.5f); }
float ModOscKernel::ringPulse (float p, float dt, float rho, float e, float w) noexcept { return ring (Wave::pulse, p, dt, rho, e, w); }
float ModOscKernel::ringTriangle (float p, float dt, float rho, float e) noexcept { return ring (Wave::triangle, p, dt, rho, e, 0.5f); }

//==============================================================================
float ModOscKernel::fm (Wave wave, float dt, float modulator, float dt1, float depth, float e, float w) noexcept
{
    float raw = dt + modulator * dt1 * depth;
    if (! std::isfinite (raw))
        raw = 0.0f;
    float& y = previousOutput;

    if (wave == Wave::triangle)
    {
        const float inc = juce::jmin (raw, 0.49f);
        phase = wrapUnit (phase + inc);
        const float x = polyBlampTriangle (phase, inc);
        y += 0.85f * (x * e - y);
        return withSine (sineTable, wrapUnit (phase + 0.5f), e, y);
    }

    const float inc = juce::jlimit (-0.49f, 0.49f, raw);
    phase += inc;
    if (phase >= 1.0f)
        phase = wrapUnit (phase);
    while (phase < 0.0f)
        phase += 1.0f;
    if (phase >= 1.0f)
        phase = 0.0f;

    if (wave == Wave::saw)
    {
        float cur = delayedValue;
        delayedValue = 0.0f;
        if (inc > phase)
        {
            const float t = crossing (phase, inc);
            cur -= halfSquare (t);
            delayedValue += halfSquare (1.0f - t);
        }
        delayedValue += phase;
        y += 0.9f * ((2.0f * cur - 1.0f) - y);
        return withSine (sineTable, phase, e, y * e);
    }

    y += 0.9f * (polyBlepPulse (phase, inc, w) - y);
    return withSine (sineTable, wrapUnit (phase + 0.5f), e, y * e);
}

float ModOscKernel::fmSineSaw (float dt, float phase1, float dt1, float depth, float e) noexcept
{
    return fm (Wave::saw, dt, sineTable.processSample (phase1), dt1, depth, e, 0.5f);
}
float ModOscKernel::fmSinePulse (float dt, float phase1, float dt1, float depth, float e, float w) noexcept
{
    return fm (Wave::pulse, dt, sineTable.processSample (phase1), dt1, depth, e, w);
}
float ModOscKernel::fmSineTriangle (float dt, float phase1, float dt1, float depth, float e) noexcept
{
    return fm (Wave::triangle, dt, sineTable.processSample (phase1), dt1, depth, e, 0.5f);
}
float ModOscKernel::fmWaveSaw (float dt, float m1, float dt1, float depth, float e) noexcept
{
    return fm (Wave::saw, dt, m1, dt1, depth, e, 0.5f);
}
float ModOscKernel::fmWavePulse (float dt, float m1, float dt1, float depth, float e, float w) noexcept
{
    return fm (Wave::pulse, dt, m1, dt1, depth, e, w);
}
float ModOscKernel::fmWaveTriangle (float dt, float m1, float dt1, float depth, float e) noexcept
{
    return fm (Wave::triangle, dt, m1, dt1, depth, e, 0.5f);
}

//==============================================================================
float ModOscKernel::fbFm (Wave wave, float dt, float dt1, float feedback, float depth, float e, float w) noexcept
{
    const float s = 0.5f + 0.5f * std::sin (twoPi * modulatorPhase);
    float inc = juce::jmin (dt + s * depth, 0.49f);
    if (wave != Wave::pulse)
        inc = juce::jmax (inc, 0.0f);

    modulatorPhase += dt1 + s * feedback;
    if (modulatorPhase > 1.0f)
        modulatorPhase = wrapUnit (modulatorPhase);
    if (modulatorPhase < 0.0f)
        modulatorPhase = wrapUnit (modulatorPhase);

    phase = wrapUnit (phase + inc);

    float mix;
    if (wave == Wave::saw)
    {
        const float x = 2.0f * delayedValue - 1.0f;
        delayedValue = phase;
        mix = withSine (sineTable, phase, e, x * e);
    }
    else
    {
        const float x = wave == Wave::pulse ? polyBlepPulse (phase, inc, w) : polyBlampTriangle (phase, inc);
        mix = withSine (sineTable, wrapUnit (phase + 0.5f), e, x * e);
    }

    previousOutput += 0.9f * (mix - previousOutput);
    return previousOutput;
}

float ModOscKernel::fbFmSaw (float dt, float dt1, float feedback, float depth, float e) noexcept
{
    return fbFm (Wave::saw, dt, dt1, feedback, depth, e, 0.5f);
}
float ModOscKernel::fbFmPulse (float dt, float dt1, float feedback, float depth, float e, float w) noexcept
{
    return fbFm (Wave::pulse, dt, dt1, feedback, depth, e, w);
}
float ModOscKernel::fbFmTriangle (float dt, float dt1, float feedback, float depth, float e) noexcept
{
    return fbFm (Wave::triangle, dt, dt1, feedback, depth, e, 0.5f);
}

//==============================================================================
float ModOscKernel::syncedSine (float master, float ratioInput, float e) noexcept
{
    if (! (1.0f - e > 1.0e-5f))
        return 0.0f;
    const float q = wrapUnit (master + 0.499f);
    const float ratio = ratioSmoother.process (ratioInput);
    const float theta = wrapToRange (q * ratio, 0.0f, 1.0f);
    const float window = sqrtTable.processSample (1.0f - q);
    return std::cos (twoPi * (theta + 0.75f)) * window * (1.0f - e) * 1.05f;
}

float ModOscKernel::syncSaw (float& slave, float sigma, float master, float masterIncrement, float ratioInput,
                             float e, bool smooth) noexcept
{
    float cur = delayedValue;
    delayedValue = 0.0f;
    bool reset = false;
    float f = 0.0f;

    if (masterIncrement > master)
    {
        f = crossing (master, masterIncrement);
        float at = slave + (1.0f - f) * sigma;
        if (at >= 1.0f)
            at -= 1.0f;
        cur -= at * halfSquare (f);
        delayedValue = at * halfSquare (1.0f - f);
        reset = true;
    }

    const float sinePart = syncedSine (master, ratioInput, e);

    slave = wrapUnit (slave + sigma);
    if (sigma > slave)
    {
        const float t = crossing (slave, sigma);
        cur -= halfSquare (t);
        delayedValue += halfSquare (1.0f - t);
    }

    if (reset)
        slave = wrapUnit (sigma * f);

    delayedValue += slave;
    const float x = 2.0f * cur - 1.0f;
    if (! smooth)
        return x * e + sinePart;
    previousOutput += 0.9f * (x - previousOutput);
    return previousOutput * e + sinePart;
}

float ModOscKernel::syncPulse (float& slave, float sigma, float master, float masterIncrement, float ratioInput,
                               float e, float w) noexcept
{
    float cur = delayedValue;
    delayedValue = 0.0f;
    bool reset = false, pending = false;
    float f = 0.0f;

    if (masterIncrement > master)
    {
        f = crossing (master, masterIncrement);
        const float at = slave + (1.0f - f) * sigma;
        pending = at < slave || (pulseState == 0 && at >= w);
        if (at >= w)
        {
            cur -= halfSquare (f);
            delayedValue = halfSquare (1.0f - f);
        }
        reset = true;
    }

    const float sinePart = syncedSine (master, ratioInput, e);

    slave += sigma;
    if (! reset || pending)
    {
        for (int pass = 0; pass < 4; ++pass)
        {
            if (pulseState == 0)
            {
                if (slave < w)
                    break;
                const float t = crossing (slave - w, lastPulseWidth - w + sigma);
                cur += halfSquare (t);
                delayedValue -= halfSquare (1.0f - t);
                pulseState = 1;
            }
            else
            {
                if (slave < 1.0f)
                    break;
                slave -= 1.0f;
                const float t = crossing (slave, sigma);
                cur -= halfSquare (t);
                delayedValue += halfSquare (1.0f - t);
                pulseState = 0;
            }
        }
    }
    if (! (slave < 1.0f))
        slave = wrapUnit (slave);

    if (reset)
    {
        slave = wrapUnit (sigma * f);
        pulseState = 0;
    }

    delayedValue += slave >= w ? 1.0f : 0.0f;
    lastPulseWidth = w;
    previousOutput += 0.9f * (2.0f * cur - 1.0f - previousOutput);
    return previousOutput * e + sinePart;
}

float ModOscKernel::syncTriangle (float& slave, float sigma, float master, float masterIncrement, float ratioInput,
                                  float e) noexcept
{
    float cur = delayedValue;
    delayedValue = 0.0f;
    bool reset = false, pending = false;
    float f = 0.0f;

    if (masterIncrement > master)
    {
        f = crossing (master, masterIncrement);
        float at = slave + (1.0f - f) * sigma;
        if (at >= 1.0f)
        {
            at -= 1.0f;
            pending = true;
        }
        if (pulseState == 0 && at >= 0.5f)
            pending = true;
        const float v = triangleValue (at);
        cur -= v * halfSquare (f);
        delayedValue = v * halfSquare (1.0f - f);
        reset = true;
    }

    const float sinePart = syncedSine (master, ratioInput, e);

    slave += sigma;
    if (! reset || pending)
    {
        const float k = 4.0f * sigma;
        for (int pass = 0; pass < 4; ++pass)
        {
            if (pulseState == 0)
            {
                if (slave < 0.5f)
                    break;
                const float t = crossing (slave - 0.5f, sigma);
                cur -= cornerResidual ((1.0f - t) * 0.5f) * k;
                delayedValue -= cornerResidual (t * 0.5f) * k;
                pulseState = 1;
            }
            else
            {
                if (slave < 1.0f)
                    break;
                slave -= 1.0f;
                const float t = crossing (slave, sigma);
                cur += cornerResidual ((1.0f - t) * 0.5f) * k;
                delayedValue += cornerResidual (t * 0.5f) * k;
                pulseState = 0;
            }
        }
    }
    if (! (slave < 1.0f))
        slave = wrapUnit (slave);

    if (reset)
    {
        slave = wrapUnit (sigma * f);
        pulseState = 0;
    }

    delayedValue += triangleValue (slave);
    return (2.0f * cur - 1.0f) * e + sinePart;
}

float ModOscKernel::hardSyncSaw (float& slave, float dt, float phase1, float dt1, float e) noexcept
{
    return syncSaw (slave, dt, phase1, dt1, masterRatio (dt, dt1), e, true);
}
float ModOscKernel::hardSyncPulse (float& slave, float dt, float phase1, float dt1, float e, float w) noexcept
{
    return syncPulse (slave, dt, phase1, dt1, masterRatio (dt, dt1), e, w);
}
float ModOscKernel::hardSyncTriangle (float& slave, float dt, float phase1, float dt1, float e) noexcept
{
    return syncTriangle (slave, dt, phase1, dt1, masterRatio (dt, dt1), e);
}
float ModOscKernel::pitchSyncSaw (float p, float dt, float ratio, float e) noexcept
{
    return syncSaw (phase, dt * ratio, p, dt, ratio, e, false);
}
float ModOscKernel::pitchSyncPulse (float p, float dt, float ratio, float e, float w) noexcept
{
    return syncPulse (phase, dt * ratio, p, dt, ratio, e, w);
}
float ModOscKernel::pitchSyncTriangle (float p, float dt, float ratio, float e) noexcept
{
    return syncTriangle (phase, dt * ratio, p, dt, ratio, e);
}

//==============================================================================
void ModOscKernel::renderFamilyBlock (Family family, int wave, float* out, const float* a, const float* b,
                                      const float* c, const float* d, const float* widths, float& slave,
                                      const float* edges, float edge, int n) noexcept
{
    float s = slave;
    auto run = [&] (auto&& sample)
    {
        if (edges != nullptr)
            for (int i = 0; i < n; ++i)
                out[i] = sample (i, edges[i]);
        else
            for (int i = 0; i < n; ++i)
                out[i] = sample (i, edge);
    };

    switch (family)
    {
        case Family::hardSync:
            if (wave == 0)
                run ([&] (int i, float e) { return hardSyncSaw (s, a[i], b[i], c[i], e); });
            else if (wave == 1)
                run ([&] (int i, float e) { return hardSyncPulse (s, a[i], b[i], c[i], e, widths[i]); });
            else
                run ([&] (int i, float e) { return hardSyncTriangle (s, a[i], b[i], c[i], e); });
            break;
        case Family::pitchSync:
            if (wave == 0)
                run ([&] (int i, float e) { return pitchSyncSaw (a[i], b[i], c[i], e); });
            else if (wave == 1)
                run ([&] (int i, float e) { return pitchSyncPulse (a[i], b[i], c[i], e, widths[i]); });
            else
                run ([&] (int i, float e) { return pitchSyncTriangle (a[i], b[i], c[i], e); });
            break;
        case Family::ring:
            if (wave == 0)
                run ([&] (int i, float e) { return ringSaw (a[i], b[i], c[i], e); });
            else if (wave == 1)
                run ([&] (int i, float e) { return ringPulse (a[i], b[i], c[i], e, widths[i]); });
            else
                run ([&] (int i, float e) { return ringTriangle (a[i], b[i], c[i], e); });
            break;
        case Family::fmSine:
            if (wave == 0)
                run ([&] (int i, float e) { return fmSineSaw (a[i], b[i], c[i], d[i], e); });
            else if (wave == 1)
                run ([&] (int i, float e) { return fmSinePulse (a[i], b[i], c[i], d[i], e, widths[i]); });
            else
                run ([&] (int i, float e) { return fmSineTriangle (a[i], b[i], c[i], d[i], e); });
            break;
        case Family::fmWave:
            if (wave == 0)
                run ([&] (int i, float e) { return fmWaveSaw (a[i], vxdsp::finiteOr (b[i], 0.0f), c[i], d[i], e); });
            else if (wave == 1)
                run ([&] (int i, float e)
                     { return fmWavePulse (a[i], vxdsp::finiteOr (b[i], 0.0f), c[i], d[i], e, widths[i]); });
            else
                run ([&] (int i, float e) { return fmWaveTriangle (a[i], vxdsp::finiteOr (b[i], 0.0f), c[i], d[i], e); });
            break;
        case Family::fbFm:
            if (wave == 0)
                run ([&] (int i, float e) { return fbFmSaw (a[i], b[i], c[i], d[i], e); });
            else if (wave == 1)
                run ([&] (int i, float e) { return fbFmPulse (a[i], b[i], c[i], d[i], e, widths[i]); });
            else
                run ([&] (int i, float e) { return fbFmTriangle (a[i], b[i], c[i], d[i], e); });
            break;
    }
    slave = s;
}
