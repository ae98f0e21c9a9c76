#include "dsp/kernels/PolyphaseDownsampler.h"

#include <emmintrin.h>

namespace vxdsp
{
namespace
{
// Two channels A and B of one stage side by side in one register: lanes 0 and
// 1 run the direct path of A and B, lanes 2 and 3 the delayed path. Each path
// has one or two all-passes ("slots"); a path with one all-pass fewer passes
// its input through the second slot (the pass mask picks the slot's input).
struct PairLanes
{
    __m128 alpha[2];
    __m128 state[2];
    __m128 pass;       // lanes whose second slot is no all-pass
    __m128 delayed;    // lanes 2 and 3: the delayed path's last output
};

// One step: input [A even, B even, A odd, B odd], output (d + direct) * 0.5
// for A and B in lanes 0 and 1, where d is the delayed path's previous output.
template <int Slots, bool Masked>
inline __m128 pairStep (PairLanes& p, __m128 input) noexcept
{
    __m128 output = _mm_add_ps (_mm_mul_ps (p.alpha[0], input), p.state[0]);
    p.state[0] = _mm_sub_ps (input, _mm_mul_ps (p.alpha[0], output));

    if constexpr (Slots == 2)
    {
        const __m128 second = _mm_add_ps (_mm_mul_ps (p.alpha[1], output), p.state[1]);
        p.state[1] = _mm_sub_ps (output, _mm_mul_ps (p.alpha[1], second));
        output = Masked ? _mm_or_ps (_mm_and_ps (p.pass, output), _mm_andnot_ps (p.pass, second)) : second;
    }

    const __m128 d = _mm_movehl_ps (p.delayed, p.delayed);
    p.delayed = output;
    return _mm_mul_ps (_mm_add_ps (d, output), _mm_set1_ps (0.5f));
}

inline __m128 loadPair (const float* a, const float* b) noexcept
{
    return _mm_unpacklo_ps (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (a))),
                            _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (b))));
}

inline void storePair (float* a, float* b, __m128 v) noexcept
{
    _mm_store_ss (a, v);
    if (b != nullptr)
        _mm_store_ss (b, _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)));
}

// Shapes the lane kernels take: one all-pass per path, two in the direct path
// and one in the delayed, or two in each.
enum class Shape { none, oneOne, twoOne, twoTwo };

Shape shapeOf (size_t numCoefficients) noexcept
{
    switch (numCoefficients)
    {
        case 2: return Shape::oneOne;
        case 3: return Shape::twoOne;
        case 4: return Shape::twoTwo;
        default: return Shape::none;
    }
}

// Gathers the all-pass coefficients, states and delays of channels A and B
// (B may repeat A) into the lanes: slot k of the direct path is coefficient k,
// of the delayed path coefficient direct + k.
template <typename StageType>
void loadLanes (PairLanes& p, const StageType& a, const StageType& b) noexcept
{
    const StageType* channels[2] { &a, &b };
    const int numCoefficients = (int) a.coefficients.size();
    const int delayed = numCoefficients / 2;
    const int direct = numCoefficients - delayed;

    for (int k = 0; k < 2; ++k)
    {
        alignas (16) float alpha[4] {}, state[4] {};
        for (int j = 0; j < 2; ++j)
        {
            if (k < direct)
            {
                alpha[j] = channels[j]->coefficients[(size_t) k];
                state[j] = channels[j]->state[(size_t) k];
            }
            if (k < delayed)
            {
                alpha[2 + j] = channels[j]->coefficients[(size_t) (direct + k)];
                state[2 + j] = channels[j]->state[(size_t) (direct + k)];
            }
        }
        p.alpha[k] = _mm_load_ps (alpha);
        p.state[k] = _mm_load_ps (state);
    }

    const int passDelayed = direct == 2 && delayed < 2 ? -1 : 0;
    p.pass = _mm_castsi128_ps (_mm_setr_epi32 (0, 0, passDelayed, passDelayed));
    p.delayed = _mm_setr_ps (0.0f, 0.0f, a.delay, b.delay);
}

// The lanes' states and delays back into channel A and, when given, B; then
// the states snap to zero as each stage's filters do after a block.
template <typename StageType>
void storeLanes (const PairLanes& p, StageType& a, StageType* b) noexcept
{
    StageType* channels[2] { &a, b };
    const int numChannels = b != nullptr ? 2 : 1;
    const int numCoefficients = (int) a.coefficients.size();
    const int delayed = numCoefficients / 2;
    const int direct = numCoefficients - delayed;

    for (int k = 0; k < 2; ++k)
    {
        alignas (16) float state[4];
        _mm_store_ps (state, p.state[k]);
        for (int j = 0; j < numChannels; ++j)
        {
            if (k < direct)
                channels[j]->state[(size_t) k] = state[j];
            if (k < delayed)
                channels[j]->state[(size_t) (direct + k)] = state[2 + j];
        }
    }

    alignas (16) float delays[4];
    _mm_store_ps (delays, p.delayed);
    for (int j = 0; j < numChannels; ++j)
    {
        channels[j]->delay = delays[2 + j];
       #if JUCE_DSP_ENABLE_SNAP_TO_ZERO
        for (auto& v : channels[j]->state)
            juce::dsp::util::snapToZero (v);
       #endif
    }
}

// One stage of one or two pairs, the pairs' steps interleaved.
template <int Slots, bool Masked, int Pairs>
void runStagePairs (PairLanes* lanes, const float* const* inA, const float* const* inB, float* const* outA,
                    float* const* outB, size_t numSamples) noexcept
{
    PairLanes p[(size_t) Pairs];
    const float* a[(size_t) Pairs];
    const float* b[(size_t) Pairs];
    float* targetA[(size_t) Pairs];
    float* targetB[(size_t) Pairs];
    for (int j = 0; j < Pairs; ++j)
    {
        p[j] = lanes[j];
        a[j] = inA[j];
        b[j] = inB[j];
        targetA[j] = outA[j];
        targetB[j] = outB[j];
    }

    for (size_t i = 0; i < numSamples; ++i)
        for (int j = 0; j < Pairs; ++j)
            storePair (targetA[j] + i, targetB[j] != nullptr ? targetB[j] + i : nullptr,
                       pairStep<Slots, Masked> (p[j], loadPair (a[j] + 2 * i, b[j] + 2 * i)));

    for (int j = 0; j < Pairs; ++j)
        lanes[j] = p[j];
}

// Two stages at once: each output sample takes two steps of the upper stage
// and one of the lower, so both stages' filters run interleaved, and so do
// the pairs. The lanes are worked on in copies, which stay in registers (the
// output stores could alias the originals).
template <int TopSlots, bool TopMasked, int Slots, bool Masked, int Pairs>
void runTwoStagesPairs (PairLanes* topLanes, PairLanes* bottomLanes, const float* const* inA, const float* const* inB,
                        float* const* outA, float* const* outB, size_t numSamples) noexcept
{
    PairLanes top[(size_t) Pairs], bottom[(size_t) Pairs];
    const float* a[(size_t) Pairs];
    const float* b[(size_t) Pairs];
    float* targetA[(size_t) Pairs];
    float* targetB[(size_t) Pairs];
    for (int j = 0; j < Pairs; ++j)
    {
        top[j] = topLanes[j];
        bottom[j] = bottomLanes[j];
        a[j] = inA[j];
        b[j] = inB[j];
        targetA[j] = outA[j];
        targetB[j] = outB[j];
    }

    for (size_t i = 0; i < numSamples; ++i)
        for (int j = 0; j < Pairs; ++j)
        {
            const __m128 x = _mm_loadu_ps (a[j] + 4 * i);
            const __m128 y = _mm_loadu_ps (b[j] + 4 * i);
            const __m128 first = pairStep<TopSlots, TopMasked> (top[j], _mm_unpacklo_ps (x, y));
            const __m128 second = pairStep<TopSlots, TopMasked> (top[j], _mm_unpackhi_ps (x, y));
            storePair (targetA[j] + i, targetB[j] != nullptr ? targetB[j] + i : nullptr,
                       pairStep<Slots, Masked> (bottom[j], _mm_movelh_ps (first, second)));
        }

    for (int j = 0; j < Pairs; ++j)
    {
        topLanes[j] = top[j];
        bottomLanes[j] = bottom[j];
    }
}

template <Shape S>
struct ShapeTraits;
template <> struct ShapeTraits<Shape::oneOne> { static constexpr int slots = 1; static constexpr bool masked = false; };
template <> struct ShapeTraits<Shape::twoOne> { static constexpr int slots = 2; static constexpr bool masked = true; };
template <> struct ShapeTraits<Shape::twoTwo> { static constexpr int slots = 2; static constexpr bool masked = false; };

template <Shape S>
void runStagePairsAs (PairLanes* p, const float* const* inA, const float* const* inB, float* const* outA,
                      float* const* outB, int numPairs, size_t n) noexcept
{
    constexpr int slots = ShapeTraits<S>::slots;
    constexpr bool masked = ShapeTraits<S>::masked;
    switch (numPairs)
    {
        case 4: runStagePairs<slots, masked, 4> (p, inA, inB, outA, outB, n); break;
        case 3: runStagePairs<slots, masked, 3> (p, inA, inB, outA, outB, n); break;
        case 2: runStagePairs<slots, masked, 2> (p, inA, inB, outA, outB, n); break;
        default: runStagePairs<slots, masked, 1> (p, inA, inB, outA, outB, n); break;
    }
}

template <Shape Top, Shape Bottom>
void runTwoStagesPairsAs (PairLanes* top, PairLanes* bottom, const float* const* inA, const float* const* inB,
                          float* const* outA, float* const* outB, int numPairs, size_t n) noexcept
{
    constexpr int ts = ShapeTraits<Top>::slots, s = ShapeTraits<Bottom>::slots;
    constexpr bool tm = ShapeTraits<Top>::masked, m = ShapeTraits<Bottom>::masked;
    switch (numPairs)
    {
        case 4: runTwoStagesPairs<ts, tm, s, m, 4> (top, bottom, inA, inB, outA, outB, n); break;
        case 3: runTwoStagesPairs<ts, tm, s, m, 3> (top, bottom, inA, inB, outA, outB, n); break;
        case 2: runTwoStagesPairs<ts, tm, s, m, 2> (top, bottom, inA, inB, outA, outB, n); break;
        default: runTwoStagesPairs<ts, tm, s, m, 1> (top, bottom, inA, inB, outA, outB, n); break;
    }
}
} // namespace

void PolyphaseDownsampler::prepare (int newNumStages, int maxBlockSize)
{
    numStages = juce::jlimit (1, maxStages, newNumStages);
    maxBlock = juce::jmax (1, maxBlockSize);
    stages.clear();
    stages.resize ((size_t) numStages);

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
        // Zeroed, and resident only once the engine that owns it renders.
        stage.bufferSize = (size_t) maxBlock << (n + 1);
        stage.buffer.allocateFloats (stage.bufferSize);
    }
}

void PolyphaseDownsampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        std::fill (stage.state.begin(), stage.state.end(), 0.0f);
        std::fill (stage.data(), stage.data() + stage.bufferSize, 0.0f);
        stage.delay = 0.0f;
    }
}

void PolyphaseDownsampler::process (float* out, int numSamples) noexcept
{
    if (out == nullptr || stages.empty() || numSamples <= 0)
        return;

    PolyphaseDownsampler* self = this;
    processSideBySide (&self, &out, 1, numSamples);
}

void PolyphaseDownsampler::processSideBySide (PolyphaseDownsampler* const* downsamplers, float* const* outs, int count,
                                              int numSamples) noexcept
{
    if (downsamplers == nullptr || outs == nullptr || count <= 0 || numSamples <= 0)
        return;

    auto usable = [downsamplers, outs] (int j)
    {
        return downsamplers[j] != nullptr && outs[j] != nullptr && ! downsamplers[j]->stages.empty();
    };
    auto alikeTo = [downsamplers, usable] (int j, int k)
    {
        return usable (j) && downsamplers[j]->numStages == downsamplers[k]->numStages
            && downsamplers[j]->maxBlock == downsamplers[k]->maxBlock;
    };

    bool alike = true;
    for (int j = 0; j < count && alike; ++j)
        alike = alikeTo (j, 0);

    // Otherwise each run of ones prepared alike goes on its own.
    if (! alike)
    {
        for (int j = 0; j < count;)
        {
            if (! usable (j))
            {
                ++j;
                continue;
            }
            int end = j + 1;
            while (end < count && alikeTo (end, j))
                ++end;
            processSideBySide (downsamplers + j, outs + j, end - j, numSamples);
            j = end;
        }
        return;
    }

    const auto n = (size_t) juce::jmin (numSamples, downsamplers[0]->maxBlock);
    const int numStages = downsamplers[0]->numStages;

    // Two at a time, and up to four such pairs interleaved; an odd one out
    // runs beside a copy of itself whose results are dropped.
    for (int first = 0; first < count; first += 2 * maxPairs)
    {
        PolyphaseDownsampler* a[maxPairs] {};
        PolyphaseDownsampler* b[maxPairs] {};
        float* outA[maxPairs] {};
        float* outB[maxPairs] {};
        int numPairs = 0;
        for (int j = first; j < juce::jmin (first + 2 * maxPairs, count); j += 2, ++numPairs)
        {
            a[numPairs] = downsamplers[j];
            outA[numPairs] = outs[j];
            b[numPairs] = j + 1 < count ? downsamplers[j + 1] : nullptr;
            outB[numPairs] = j + 1 < count ? outs[j + 1] : nullptr;
        }

        // A design the kernel does not take is refused for every pair alike,
        // before any has run.
        if (numStages == 2 && processTwoStagesPairs (a, b, outA, outB, numPairs, n))
            continue;

        for (int s = numStages; s-- > 0;)
        {
            Stage* stageA[maxPairs] {};
            Stage* stageB[maxPairs] {};
            float* targetA[maxPairs] {};
            float* targetB[maxPairs] {};
            for (int j = 0; j < numPairs; ++j)
            {
                stageA[j] = &a[j]->stages[(size_t) s];
                stageB[j] = b[j] != nullptr ? &b[j]->stages[(size_t) s] : nullptr;
                targetA[j] = s > 0 ? a[j]->stages[(size_t) s - 1].data() : outA[j];
                targetB[j] = b[j] != nullptr ? (s > 0 ? b[j]->stages[(size_t) s - 1].data() : outB[j]) : nullptr;
            }
            processStagePairs (stageA, stageB, targetA, targetB, numPairs, n << s);
        }
    }
}

void PolyphaseDownsampler::processStagePairs (Stage* const* a, Stage* const* b, float* const* outA, float* const* outB,
                                              int numPairs, size_t numSamples) noexcept
{
    const Shape shape = shapeOf (a[0]->coefficients.size());
    bool alike = shape != Shape::none;
    for (int j = 0; j < numPairs; ++j)
        alike = alike && a[j]->coefficients.size() == a[0]->coefficients.size()
             && (b[j] == nullptr || b[j]->coefficients.size() == a[0]->coefficients.size());

    if (! alike)
    {
        for (int j = 0; j < numPairs; ++j)
        {
            a[j]->processDown (outA[j], numSamples);
            if (b[j] != nullptr)
                b[j]->processDown (outB[j], numSamples);
        }
        return;
    }

    // A lone channel runs beside itself; the copy's results are dropped.
    PairLanes lanes[maxPairs];
    const float* inA[maxPairs] {};
    const float* inB[maxPairs] {};
    for (int j = 0; j < numPairs; ++j)
    {
        const Stage& other = b[j] != nullptr ? *b[j] : *a[j];
        loadLanes (lanes[j], *a[j], other);
        inA[j] = a[j]->data();
        inB[j] = other.data();
    }

    if (shape == Shape::oneOne)
        runStagePairsAs<Shape::oneOne> (lanes, inA, inB, outA, outB, numPairs, numSamples);
    else if (shape == Shape::twoOne)
        runStagePairsAs<Shape::twoOne> (lanes, inA, inB, outA, outB, numPairs, numSamples);
    else
        runStagePairsAs<Shape::twoTwo> (lanes, inA, inB, outA, outB, numPairs, numSamples);

    for (int j = 0; j < numPairs; ++j)
        storeLanes (lanes[j], *a[j], b[j]);
}

bool PolyphaseDownsampler::processTwoStagesPairs (PolyphaseDownsampler* const* a, PolyphaseDownsampler* const* b,
                                                  float* const* outA, float* const* outB, int numPairs,
                                                  size_t numSamples) noexcept
{
    const auto topSize = a[0]->stages[1].coefficients.size();
    const auto bottomSize = a[0]->stages[0].coefficients.size();
    if (shapeOf (topSize) != Shape::twoOne || shapeOf (bottomSize) != Shape::twoTwo)
        return false;

    for (int j = 0; j < numPairs; ++j)
        for (auto* d : { a[j], b[j] })
            if (d != nullptr && (d->stages[1].coefficients.size() != topSize || d->stages[0].coefficients.size() != bottomSize))
                return false;

    PairLanes top[maxPairs], bottom[maxPairs];
    const float* inA[maxPairs] {};
    const float* inB[maxPairs] {};
    for (int j = 0; j < numPairs; ++j)
    {
        PolyphaseDownsampler& other = b[j] != nullptr ? *b[j] : *a[j];
        loadLanes (top[j], a[j]->stages[1], other.stages[1]);
        loadLanes (bottom[j], a[j]->stages[0], other.stages[0]);
        inA[j] = a[j]->stages[1].data();
        inB[j] = other.stages[1].data();
    }

    runTwoStagesPairsAs<Shape::twoOne, Shape::twoTwo> (top, bottom, inA, inB, outA, outB, numPairs, numSamples);

    for (int j = 0; j < numPairs; ++j)
    {
        storeLanes (top[j], a[j]->stages[1], b[j] != nullptr ? &b[j]->stages[1] : nullptr);
        storeLanes (bottom[j], a[j]->stages[0], b[j] != nullptr ? &b[j]->stages[0] : nullptr);
    }
    return true;
}

void PolyphaseDownsampler::Stage::processDown (float* out, size_t numSamples) noexcept
{
    const float* coeffs = coefficients.data();
    float* lv1 = state.data();
    const auto numCoefficients = (int) coefficients.size();
    const int delayedStages = numCoefficients / 2;
    const int directStages = numCoefficients - delayedStages;
    const float* in = data();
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
