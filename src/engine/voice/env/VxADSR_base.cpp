/*
 * Computes ADSR envelopes in which a stage is the recursion value = coef * value + base, with coef
 * and base derived from a stage length in samples, a target ratio and the sustain level. Once per
 * block updateStageParameters reads the parameters and refreshes these through the setters.
 * Samples then come from processBlock for one envelope, or from the side by side functions for up
 * to four in SSE lanes; those read no parameters, so the update must run first. A quick release
 * replaces the recursion with a straight line to 0. The caller owns value and stage, and both are
 * written back for the next block.
 */
#include "engine/voice/env/VxADSR_base.h"

#include "dsp/tables/CurveFunctions.h"
#include "dsp/kernels/NanGuards.h"
#include "dsp/mod/ModulationRouting.h"
#include "models/EnvData.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <xmmintrin.h>
#include <emmintrin.h>

namespace
{
// Bits are compared instead of floats so that a NaN matches itself and +0 differs from -0: equal
// keys then mean identical inputs. memcpy reads them without breaking the aliasing rules.
uint32_t bitsOf (float x) noexcept
{
    uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}
} // namespace

// Rates of 0 give coefficients of 0, so until real times are set a stage jumps to its end in one
// sample: the attack base is then 1.3, which passes 1 at once.
VxADSR_base::VxADSR_base()
{
    setAttackRate (0.0f);
    setDecayRate (0.0f);
    setReleaseRate (0.0f);
    setSustainLevel (1.0f);
    setTargetRatioA (0.3f);
    setTargetRatioDR (0.3f);
}

void VxADSR_base::setSampleRate (const juce::dsp::ProcessSpec& spec) noexcept
{
    // At 48000 Hz the unit step is 1 / (0.05 * 48000) = 1/2400, the drop per sample that takes a
    // level of 1 to 0 in 50 ms. The floor of 8000 keeps the divisor above 0.
    const double rate = std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;
    quickReleaseUnitStep = (float) (1.0 / (quickReleaseSeconds * juce::jmax (8000.0, rate)));
}

void VxADSR_base::cancelQuickRelease (bool flag) noexcept
{
    if (flag)
        quickReleaseActive = false;
}

void VxADSR_base::startQuickRelease (bool flag, float level) noexcept
{
    if (flag)
    {
        quickReleaseActive = true;
        // Scaling by the level makes the fade last equally long from any height: 0.6 falls by
        // 0.00025 a sample and also takes 2400 samples at 48000 Hz.
        quickReleaseStep = level * quickReleaseUnitStep;
    }
}

// rate is a length in samples. The coefficient is chosen so that coef^rate = r / (1 + r), with r
// the target ratio: an attack from 0 towards 1 + r is then at (1 + r) * (1 - r / (1 + r)) = 1
// after rate samples. With r = 0.3 and rate = 100 it is exp (-1.466 / 100), about 0.9854.
float VxADSR_base::calcCoef (float rate, float targetRatio) const noexcept
{
    // Written as a negation so that a NaN rate also gives 0, which makes the stage reach its
    // target in one step.
    if (! (rate > 0.0f))
        return 0.0f;

    return expf (-logf ((1.0f + targetRatio) / targetRatio) / rate);
}

float VxADSR_base::coefficient (Memo& memo, float rate, float targetRatio) const noexcept
{
    const uint32_t a = bitsOf (rate), b = bitsOf (targetRatio);

    if (! memo.valid || memo.a != a || memo.b != b)
        memo = { a, b, 0, calcCoef (rate, targetRatio), true };

    return memo.result;
}

float VxADSR_base::stageTime (Memo& memo, float x, float minTime, float maxTimeSeconds) noexcept
{
    const uint32_t a = bitsOf (x), b = bitsOf (minTime), c = bitsOf (maxTimeSeconds);

    if (! memo.valid || memo.a != a || memo.b != b || memo.c != c)
        memo = { a, b, c, stageTime (x, minTime, maxTimeSeconds), true };

    return memo.result;
}

void VxADSR_base::setAttackRate (float rate) noexcept
{
    lastInputs.valid = false;
    attackRate = rate;
    attackCoef = coefficient (attackCoefMemo, rate, targetRatioA);
    // The recursion settles at base / (1 - coef), here 1 + ratio. Aiming above 1 makes the attack
    // cross 1 in finite time instead of creeping up to it.
    attackBase = (1.0f + targetRatioA) * (1.0f - attackCoef);
}

void VxADSR_base::setDecayRate (float rate) noexcept
{
    lastInputs.valid = false;
    decayRate = rate;
    decayCoef = coefficient (decayCoefMemo, rate, targetRatioDR);
    // The target lies one ratio below sustain, so the decay crosses the sustain level. From 1 it
    // takes the full rate when sustain is 0 and fewer samples when sustain is higher.
    decayBase = (sustainLevel - targetRatioDR) * (1.0f - decayCoef);
}

void VxADSR_base::setReleaseRate (float rate) noexcept
{
    lastInputs.valid = false;
    releaseRate = rate;
    releaseCoef = coefficient (releaseCoefMemo, rate, targetRatioDR);
    // The target lies below 0, so the release crosses 0. Starting from less than 1, it ends sooner
    // than the set time.
    releaseBase = -targetRatioDR * (1.0f - releaseCoef);
}

void VxADSR_base::setSustainLevel (float level) noexcept
{
    lastInputs.valid = false;
    sustainLevel = level;
    // The level moves only the decay's target; the coefficient depends on rate and ratio and stays
    // valid.
    decayBase = (sustainLevel - targetRatioDR) * (1.0f - decayCoef);
}

void VxADSR_base::setTargetRatioA (float ratio) noexcept
{
    lastInputs.valid = false;
    // The floor keeps (1 + ratio) / ratio finite in calcCoef; at 1e-8 it is about 1e8. A smaller
    // ratio bends the curve more.
    targetRatioA = juce::jmax (1.0e-8f, vxdsp::finiteOr (ratio, 0.3f));
    attackCoef = coefficient (attackCoefMemo, attackRate, targetRatioA);
    attackBase = (1.0f + targetRatioA) * (1.0f - attackCoef);
}

void VxADSR_base::setTargetRatioDR (float ratio) noexcept
{
    lastInputs.valid = false;
    targetRatioDR = juce::jmax (1.0e-8f, vxdsp::finiteOr (ratio, 0.3f));
    // Decay and release share this ratio, so both coefficients and both bases have to follow it.
    decayCoef = coefficient (decayCoefMemo, decayRate, targetRatioDR);
    releaseCoef = coefficient (releaseCoefMemo, releaseRate, targetRatioDR);
    decayBase = (sustainLevel - targetRatioDR) * (1.0f - decayCoef);
    releaseBase = -targetRatioDR * (1.0f - releaseCoef);
}

float VxADSR_base::getNextSample (float& value, int& stage) noexcept
{
    // A sample that ends a stage already holds the end value, and the next stage's recursion
    // starts with the following sample. renderSideBySide repeats these tests and constants, so
    // change them together.
    switch (stage)
    {
        case attack:
            value = attackCoef * value + attackBase;
            // The recursion would go on to 1 + ratio, so the overshoot is cut to exactly 1.
            if (value >= 1.0f)
            {
                value = 1.0f;
                stage = decay;
            }
            break;

        case decay:
            value = decayCoef * value + decayBase;
            // The margin ends the decay just above its goal: with sustain 0.5 it stops at 0.50011
            // or less. If sustain now lies above the value, the test holds at once and the value
            // jumps up to it.
            if (sustainLevel >= value - 0.00011f)
            {
                value = sustainLevel;
                stage = sustain;
            }
            break;

        case sustain:
            value = sustainLevel;
            break;

        case release:
            value = releaseCoef * value + releaseBase;
            // Ends a little above 0 and snaps to it, so that idle starts from an exact 0.
            if (value <= 0.0002f)
            {
                value = 0.0f;
                stage = idle;
            }
            break;

        // Covers idle and any unknown stage number, so a bad stage turns into silence.
        default:
            value = 0.0f;
            stage = idle;
            break;
    }

    return value;
}

float VxADSR_base::stageTime (float x, float minTime, float maxTimeSeconds) noexcept
{
    // Gives short times most of the range: x = 0 returns minTime and x = 1 maxTimeSeconds, while x
    // = 0.5 with 0.0005 and 20 gives about 1.04 s.
    return minTime + (expf (logf (331.0f) * x) - 1.0f) / 330.0f * (maxTimeSeconds - minTime);
}

float VxADSR_base::targetRatioForShape (float shape) noexcept
{
    float s = 1.0f - vxdsp::finiteOr (shape, 0.5f);
    if (s == 0.0f)
        s = 100.0f;
    return 1.9999f * vxdsp::exp20Curve (s) + 0.0001f;
}

float VxADSR_base::modulatedValue (const vxdsp::ModulatableParam& p,
                                   const juce::dsp::AudioBlock<const float>& modStore,
                                   const juce::dsp::AudioBlock<const float>& sources) const noexcept
{
    // A value that is not finite becomes 0, which for a time means its minimum. Only the modulated
    // path clamps its result.
    const float v = vxdsp::finiteOr (p.value.load (std::memory_order_relaxed), 0.0f);
    return p.modulated.load (std::memory_order_relaxed) ? withModulation (p, v, modStore, sources) : v;
}

float VxADSR_base::withModulation (const vxdsp::ModulatableParam& p, float v,
                                   const juce::dsp::AudioBlock<const float>& modStore,
                                   const juce::dsp::AudioBlock<const float>& sources) const noexcept
{
    const int s1 = juce::jlimit (0, 23, (int) p.source1.load (std::memory_order_relaxed));
    const int s2 = juce::jlimit (0, 23, (int) p.source2.load (std::memory_order_relaxed));
    const float d1 = vxdsp::shapeModDepth (*sCurves, p.depth1.load (std::memory_order_relaxed), 0);
    const float d2 = vxdsp::shapeModDepth (*sCurves, p.depth2.load (std::memory_order_relaxed), 0);
    const float amount = vxdsp::getModulationAmount (modStore, sources, s1, d1, s2, d2);

    // Depths can push the sum outside the parameter range, so it is brought back before it becomes
    // a time or a level.
    return vxdsp::clampSafe (v + amount, 1.0e-8f, 1.0f);
}

// Modulation is taken once per call, so coefficients and bases stay fixed for the whole block.
// stepUntested relies on that.
void VxADSR_base::updateStageParameters (const juce::dsp::AudioBlock<const float>& modStore,
                                         const juce::dsp::AudioBlock<const float>& sources,
                                         const EnvData& envData, float sampleRate) noexcept
{
    const auto& params = envData.envelopes[envelopeIndex];
    const float rate = std::isfinite (sampleRate) && sampleRate > 0.0f ? sampleRate : 44100.0f;

    const float sustainValue = modulatedValue (params.sustain, modStore, sources);
    const float releaseValue = modulatedValue (params.release, modStore, sources);
    const float decayValue = modulatedValue (params.decay, modStore, sources);
    const float attackValue = modulatedValue (params.attack, modStore, sources);
    const StageInputs inputs { bitsOf (sustainValue), bitsOf (releaseValue), bitsOf (decayValue), bitsOf (attackValue),
                               bitsOf (rate), true };

    // The values are compared after modulation, so a moving source that yields the same bits still
    // skips the work.
    if (lastInputs.valid && inputs.sustain == lastInputs.sustain && inputs.release == lastInputs.release
        && inputs.decay == lastInputs.decay && inputs.attack == lastInputs.attack && inputs.rate == lastInputs.rate)
        return;

    setSustainLevel (sustainValue);

    // Kept in seconds for getReleaseTimeSeconds, while the setter wants samples: 0.5 s at 48000 Hz
    // becomes 24000.
    releaseTime = stageTime (releaseTimeMemo, releaseValue, minDecayRelease, maxTime);
    setReleaseRate (releaseTime * rate);

    setDecayRate (stageTime (decayTimeMemo, decayValue, minDecayRelease, maxTime) * rate);

    // Envelope 0 always takes at least 0.5 ms to rise, 24 samples at 48000 Hz. The others may have
    // a time of 0, which gives coefficient 0 and puts the first sample at 1.
    const float attackMin = envelopeIndex == 0 ? minAttackAmp : 0.0f;
    setAttackRate (stageTime (attackTimeMemo, attackValue, attackMin, maxTime) * rate);

    // Has to come last, because each setter called above marks the record invalid.
    lastInputs = inputs;
}

bool VxADSR_base::readsModulation (const EnvData& envData) const noexcept
{
    const auto& params = envData.envelopes[envelopeIndex];

    // These must be the same parameters that updateStageParameters reads; one left out could let
    // the bank compute an envelope before its source is rendered.
    for (const auto* p : { &params.sustain, &params.release, &params.decay, &params.attack })
        if (p->modulated.load (std::memory_order_relaxed))
            return true;

    return false;
}

namespace
{
// Side by side stepping: four envelopes in the lanes of one register, each
// with its coefficient, base and end-of-stage bounds.
struct Lanes
{
    __m128 coef, base, high, low, offset;

    __m128 step (__m128 value) const noexcept { return _mm_add_ps (_mm_mul_ps (coef, value), base); }

    // The stage's end test of getNextSample: value >= high or
    // low >= value - offset (a NaN bound never ends it).
    __m128 ended (__m128 value) const noexcept
    {
        return _mm_or_ps (_mm_cmpge_ps (value, high), _mm_cmpge_ps (low, _mm_sub_ps (value, offset)));
    }
};

// Steps groups of four samples without end tests from sample i while the
// last sample of a group ends no stage, storing them into the first
// `count` outputs. Returns where it stopped: at a group whose last sample
// ends a stage, or with fewer than four samples left.
//
// It holds because a lane's stage parameters stay as they are within a
// block, and value -> coef x value + base with coef >= 0 is monotone: the
// values of a stage rise or fall steadily, and the samples that its end test
// holds for come last once the first one of the stretch did not end it.
template <int count>
int stepUntested (const Lanes& lanes, __m128& value, float* const* outputs, int i, int numSamples) noexcept
{
    for (; i + 4 <= numSamples; i += 4)
    {
        __m128 r0 = lanes.step (value);
        __m128 r1 = lanes.step (r0);
        __m128 r2 = lanes.step (r1);
        __m128 r3 = lanes.step (r2);

        // The group is dropped before value is touched, so the caller can step the same four
        // samples again from the same start.
        if (_mm_movemask_ps (lanes.ended (r3)) != 0)
            break;

        value = r3;
        // Before this a register holds one sample of four envelopes; afterwards it holds four
        // successive samples of one envelope, ready for a single store.
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        const __m128 rows[4] = { r0, r1, r2, r3 };

        // Only the first count output pointers are set; the spare lanes are computed but not
        // stored.
        for (int e = 0; e < count; ++e)
            _mm_storeu_ps (outputs[e] + i, rows[e]);
    }

    return i;
}

// The quick releases of up to four envelopes from sample 0 in groups of four
// samples, storing them into the first `count` outputs: each lane's value
// less its step, then at least 0 (jmax (value, 0): max (0, value) keeps a
// -0 and a NaN as they are). Returns the samples done.
template <int count>
int fadeGroups (__m128& value, __m128 step, float* const* outputs, int numSamples) noexcept
{
    const __m128 zero = _mm_setzero_ps();
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 v0 = _mm_sub_ps (value, step);
        const __m128 v1 = _mm_sub_ps (v0, step);
        const __m128 v2 = _mm_sub_ps (v1, step);
        const __m128 v3 = _mm_sub_ps (v2, step);
        // The running value is carried on unclamped and only the stored samples are limited to 0,
        // as in the scalar loops.
        value = v3;

        __m128 r0 = _mm_max_ps (zero, v0), r1 = _mm_max_ps (zero, v1), r2 = _mm_max_ps (zero, v2),
               r3 = _mm_max_ps (zero, v3);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        const __m128 rows[4] = { r0, r1, r2, r3 };

        for (int e = 0; e < count; ++e)
            _mm_storeu_ps (outputs[e] + i, rows[e]);
    }

    return i;
}
} // namespace

void VxADSR_base::renderSideBySide (const VxADSR_base* const* envelopes, float* const* outputs,
                                    float* const* values, int* const* stages, int count, int numSamples) noexcept
{
    constexpr int lanes = 4;
    count = juce::jlimit (0, lanes, count);

    if (count == 0 || numSamples <= 0)
        return;

    // One envelope a lane; the lanes past count stay idle. A lane's
    // coefficient and base are those of its stage; sustain and idle hold
    // their value as 0 x value + value (exact for a finite value). Its stage
    // ends once value >= high or low >= value - offset, getNextSample's
    // tests (value - 0 is value, bit for bit).
    const float never = std::numeric_limits<float>::quiet_NaN();
    // Lanes past count keep coefficient 0, base 0 and NaN bounds, so they stay at 0 and set no bit
    // in the end mask.
    alignas (16) float v[lanes] {}, c[lanes] {}, b[lanes] {}, high[lanes] { never, never, never, never },
        low[lanes] { never, never, never, never }, offset[lanes] {};
    int laneStage[lanes] { idle, idle, idle, idle };

    auto setLane = [&] (int e)
    {
        const auto& env = *envelopes[e];
        const int s = laneStage[e];
        c[e] = s == attack ? env.attackCoef : s == decay ? env.decayCoef : s == release ? env.releaseCoef : 0.0f;
        b[e] = s == attack ? env.attackBase : s == decay ? env.decayBase : s == release ? env.releaseBase
             : s == sustain ? env.sustainLevel : 0.0f;
        // Replaces whatever value came in. A NaN left here would survive the multiplication by 0
        // and spoil the held output.
        if (s == sustain || s == idle)
            v[e] = b[e];
        high[e] = s == attack ? 1.0f : never;
        low[e] = s == decay ? env.sustainLevel : s == release ? 0.0002f : never;
        offset[e] = s == decay ? 0.00011f : 0.0f;
    };

    for (int e = 0; e < count; ++e)
    {
        const int s = *stages[e];
        // An unknown stage number becomes idle, as in getNextSample's default case.
        laneStage[e] = s == attack || s == decay || s == sustain || s == release ? s : idle;
        v[e] = *values[e];
        setLane (e);
    }

    Lanes lanesNow;
    auto loadLanes = [&]
    {
        lanesNow = { _mm_load_ps (c), _mm_load_ps (b), _mm_load_ps (high), _mm_load_ps (low), _mm_load_ps (offset) };
    };
    __m128 value = _mm_load_ps (v);
    loadLanes();

    // Alternates between fast groups and single steps. If an attack reaches 1 at sample 21 of 64,
    // groups cover 0 to 19, samples 20 to 23 go one at a time with decay from 22 on, and groups
    // resume at 24.
    for (int i = 0; i < numSamples;)
    {
        // Untested groups start where the next sample ends no stage: at the
        // block's start and after samples stepped one at a time, a stage may
        // have just begun.
        if (numSamples - i >= lanes && _mm_movemask_ps (lanesNow.ended (lanesNow.step (value))) == 0)
        {
            // Turns the run-time count into a template argument, so the store loop has a fixed
            // length. count is 1 to 4 here.
            switch (count)
            {
                case 1: i = stepUntested<1> (lanesNow, value, outputs, i, numSamples); break;
                case 2: i = stepUntested<2> (lanesNow, value, outputs, i, numSamples); break;
                case 3: i = stepUntested<3> (lanesNow, value, outputs, i, numSamples); break;
                default: i = stepUntested<4> (lanesNow, value, outputs, i, numSamples); break;
            }
        }

        if (i >= numSamples)
            break;

        // Up to four samples one at a time, as getNextSample steps them.
        const int g = juce::jmin (lanes, numSamples - i);
        alignas (16) float rows[lanes][lanes];

        for (int k = 0; k < g; ++k)
        {
            value = lanesNow.step (value);

            if (const int mask = _mm_movemask_ps (lanesNow.ended (value)); mask != 0)
            {
                // The whole register goes to memory because only the ended lanes are changed
                // there; the others must come back unaltered in the reload.
                _mm_store_ps (v, value);

                for (int e = 0; e < count; ++e)
                {
                    if ((mask & (1 << e)) == 0)
                        continue;

                    // The same transitions as getNextSample: the ended lane takes its exact end
                    // value now and the next stage's coefficients from the following sample.
                    switch (laneStage[e])
                    {
                        case attack:  v[e] = 1.0f; laneStage[e] = decay; break;
                        case decay:   v[e] = envelopes[e]->sustainLevel; laneStage[e] = sustain; break;
                        case release: v[e] = 0.0f; laneStage[e] = idle; break;
                        default: break;
                    }
                    setLane (e);
                }

                value = _mm_load_ps (v);
                loadLanes();
            }

            // Stored after the end handling, so an attack that overshoots 1 is written as 1.
            _mm_store_ps (rows[k], value);
        }

        // rows is ordered by sample and then envelope, so the copy swaps the indices. A short last
        // group fills only g rows.
        for (int e = 0; e < count; ++e)
            for (int k = 0; k < g; ++k)
                outputs[e][i + k] = rows[k][e];

        i += g;
    }

    // Hands the reached values and stages back to the caller, where the next block picks them up.
    _mm_store_ps (v, value);

    for (int e = 0; e < count; ++e)
    {
        *values[e] = v[e];
        *stages[e] = laneStage[e];
    }
}

void VxADSR_base::fadeSideBySide (VxADSR_base* const* envelopes, float* const* outputs, float* const* values,
                                  int* const* stages, int count, int numSamples) noexcept
{
    constexpr int lanes = 4;
    count = juce::jlimit (0, lanes, count);

    if (count == 0 || numSamples <= 0)
        return;

    alignas (16) float v[lanes] {}, steps[lanes] {};

    for (int e = 0; e < count; ++e)
    {
        v[e] = *values[e];
        // The step was fixed when the fade started, so later parameter changes do not alter its
        // slope.
        steps[e] = envelopes[e]->quickReleaseStep;
    }

    __m128 value = _mm_load_ps (v);
    int i = 0;

    switch (count)
    {
        case 1: i = fadeGroups<1> (value, _mm_load_ps (steps), outputs, numSamples); break;
        case 2: i = fadeGroups<2> (value, _mm_load_ps (steps), outputs, numSamples); break;
        case 3: i = fadeGroups<3> (value, _mm_load_ps (steps), outputs, numSamples); break;
        default: i = fadeGroups<4> (value, _mm_load_ps (steps), outputs, numSamples); break;
    }

    _mm_store_ps (v, value);

    for (int e = 0; e < count; ++e)
    {
        // The groups leave up to three samples, finished here from the unclamped value they ended
        // with.
        for (int k = i; k < numSamples; ++k)
        {
            v[e] -= steps[e];
            outputs[e][k] = juce::jmax (v[e], 0.0f);
        }

        *values[e] = v[e];

        // Tested once per block, not per sample: a fade that passes 0 midway writes zeros to the
        // end of the block, and only then turns idle with its value put back to exactly 0.
        if (v[e] < 0.0005f)
        {
            envelopes[e]->quickReleaseActive = false;
            *stages[e] = idle;
            *values[e] = 0.0f;
        }
    }
}

void VxADSR_base::processBlock (float* output,
                                const juce::dsp::AudioBlock<const float>& modStore,
                                const juce::dsp::AudioBlock<const float>& sources,
                                const EnvData& envData,
                                float& value, int& stage,
                                int firstSample, int numSamples, float sampleRate) noexcept
{
    // Runs before the early return, so a call with no samples still refreshes the parameters.
    updateStageParameters (modStore, sources, envData, sampleRate);

    if (output == nullptr || numSamples <= 0)
        return;

    float* out = output + firstSample;

    // An active quick release takes precedence over the stage, which is not looked at again until
    // the fade ends.
    if (! quickReleaseActive)
    {
        // Sustain and idle hold one value for the whole block.
        if (stage == sustain || stage == idle)
        {
            value = stage == sustain ? sustainLevel : 0.0f;
            juce::FloatVectorOperations::fill (out, value, numSamples);
            return;
        }

        // A stage may end at any sample; getNextSample switches to the next one, and a finished
        // release fills the rest with 0.
        for (int i = 0; i < numSamples; ++i)
            out[i] = getNextSample (value, stage);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        value -= quickReleaseStep;
        out[i] = juce::jmax (value, 0.0f);
    }

    // The same end test as in fadeSideBySide, so a fade ends in the same block whichever of the
    // two renders it.
    if (value < 0.0005f)
    {
        quickReleaseActive = false;
        stage = idle;
        value = 0.0f;
    }
}
