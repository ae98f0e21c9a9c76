#include "engine/voice/env/VxADSR_base.h"

#include "dsp/tables/CurveFunctions.h"
#include "dsp/kernels/NanGuards.h"
#include "dsp/mod/ModulationRouting.h"
#include "models/EnvData.h"

#include <cmath>
#include <cstring>
#include <xmmintrin.h>
#include <emmintrin.h>

namespace
{
uint32_t bitsOf (float x) noexcept
{
    uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}
} // namespace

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
        quickReleaseStep = level * quickReleaseUnitStep;
    }
}

float VxADSR_base::calcCoef (float rate, float targetRatio) const noexcept
{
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
    attackRate = rate;
    attackCoef = coefficient (attackCoefMemo, rate, targetRatioA);
    attackBase = (1.0f + targetRatioA) * (1.0f - attackCoef);
}

void VxADSR_base::setDecayRate (float rate) noexcept
{
    decayRate = rate;
    decayCoef = coefficient (decayCoefMemo, rate, targetRatioDR);
    decayBase = (sustainLevel - targetRatioDR) * (1.0f - decayCoef);
}

void VxADSR_base::setReleaseRate (float rate) noexcept
{
    releaseRate = rate;
    releaseCoef = coefficient (releaseCoefMemo, rate, targetRatioDR);
    releaseBase = -targetRatioDR * (1.0f - releaseCoef);
}

void VxADSR_base::setSustainLevel (float level) noexcept
{
    sustainLevel = level;
    decayBase = (sustainLevel - targetRatioDR) * (1.0f - decayCoef);
}

void VxADSR_base::setTargetRatioA (float ratio) noexcept
{
    targetRatioA = juce::jmax (1.0e-8f, vxdsp::finiteOr (ratio, 0.3f));
    attackCoef = coefficient (attackCoefMemo, attackRate, targetRatioA);
    attackBase = (1.0f + targetRatioA) * (1.0f - attackCoef);
}

void VxADSR_base::setTargetRatioDR (float ratio) noexcept
{
    targetRatioDR = juce::jmax (1.0e-8f, vxdsp::finiteOr (ratio, 0.3f));
    decayCoef = coefficient (decayCoefMemo, decayRate, targetRatioDR);
    releaseCoef = coefficient (releaseCoefMemo, releaseRate, targetRatioDR);
    decayBase = (sustainLevel - targetRatioDR) * (1.0f - decayCoef);
    releaseBase = -targetRatioDR * (1.0f - releaseCoef);
}

float VxADSR_base::getNextSample (float& value, int& stage) noexcept
{
    switch (stage)
    {
        case attack:
            value = attackCoef * value + attackBase;
            if (value >= 1.0f)
            {
                value = 1.0f;
                stage = decay;
            }
            break;

        case decay:
            value = decayCoef * value + decayBase;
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
            if (value <= 0.0002f)
            {
                value = 0.0f;
                stage = idle;
            }
            break;

        default:
            value = 0.0f;
            stage = idle;
            break;
    }

    return value;
}

float VxADSR_base::stageTime (float x, float minTime, float maxTimeSeconds) noexcept
{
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
    const float v = vxdsp::finiteOr (p.value.load (std::memory_order_relaxed), 0.0f);

    if (! p.modulated.load (std::memory_order_relaxed))
        return v;

    const int s1 = juce::jlimit (0, 23, (int) p.source1.load (std::memory_order_relaxed));
    const int s2 = juce::jlimit (0, 23, (int) p.source2.load (std::memory_order_relaxed));
    const float d1 = vxdsp::shapeModDepth (*sCurves, p.depth1.load (std::memory_order_relaxed), 0);
    const float d2 = vxdsp::shapeModDepth (*sCurves, p.depth2.load (std::memory_order_relaxed), 0);
    const float amount = vxdsp::getModulationAmount (modStore, sources, s1, d1, s2, d2);

    return vxdsp::clampSafe (v + amount, 1.0e-8f, 1.0f);
}

void VxADSR_base::updateStageParameters (const juce::dsp::AudioBlock<const float>& modStore,
                                         const juce::dsp::AudioBlock<const float>& sources,
                                         const EnvData& envData, float sampleRate) noexcept
{
    const auto& params = envData.envelopes[envelopeIndex];
    const float rate = std::isfinite (sampleRate) && sampleRate > 0.0f ? sampleRate : 44100.0f;

    setSustainLevel (modulatedValue (params.sustain, modStore, sources));

    releaseTime = stageTime (releaseTimeMemo, modulatedValue (params.release, modStore, sources), minDecayRelease, maxTime);
    setReleaseRate (releaseTime * rate);

    setDecayRate (stageTime (decayTimeMemo, modulatedValue (params.decay, modStore, sources), minDecayRelease, maxTime) * rate);

    const float attackMin = envelopeIndex == 0 ? minAttackAmp : 0.0f;
    setAttackRate (stageTime (attackTimeMemo, modulatedValue (params.attack, modStore, sources), attackMin, maxTime) * rate);
}

bool VxADSR_base::readsModulation (const EnvData& envData) const noexcept
{
    const auto& params = envData.envelopes[envelopeIndex];

    for (const auto* p : { &params.sustain, &params.release, &params.decay, &params.attack })
        if (p->modulated.load (std::memory_order_relaxed))
            return true;

    return false;
}

void VxADSR_base::renderSideBySide (const VxADSR_base* const* envelopes, float* const* outputs,
                                    float* const* values, int* const* stages, int count, int numSamples) noexcept
{
    constexpr int lanes = 4;
    count = juce::jlimit (0, lanes, count);

    if (count == 0 || numSamples <= 0)
        return;

    // One envelope a lane; the lanes past count stay idle. A lane's
    // coefficient and base are those of its stage; sustain and idle hold
    // their value as 0 x value + value (exact for a finite value).
    alignas (16) float v[lanes] {}, c[lanes] {}, b[lanes] {}, level[lanes] {};
    alignas (16) uint32_t inAttack[lanes] {}, inDecay[lanes] {}, inRelease[lanes] {};
    int laneStage[lanes] { idle, idle, idle, idle };

    auto setLane = [&] (int e)
    {
        const auto& env = *envelopes[e];
        const int s = laneStage[e];
        inAttack[e] = s == attack ? ~0u : 0u;
        inDecay[e] = s == decay ? ~0u : 0u;
        inRelease[e] = s == release ? ~0u : 0u;
        c[e] = s == attack ? env.attackCoef : s == decay ? env.decayCoef : s == release ? env.releaseCoef : 0.0f;
        b[e] = s == attack ? env.attackBase : s == decay ? env.decayBase : s == release ? env.releaseBase
             : s == sustain ? env.sustainLevel : 0.0f;
        if (s == sustain || s == idle)
            v[e] = b[e];
        level[e] = env.sustainLevel;
    };

    for (int e = 0; e < count; ++e)
    {
        const int s = *stages[e];
        laneStage[e] = s == attack || s == decay || s == sustain || s == release ? s : idle;
        v[e] = *values[e];
        setLane (e);
    }

    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 decayEnd = _mm_set1_ps (0.00011f);
    const __m128 releaseEnd = _mm_set1_ps (0.0002f);
    __m128 value, coef, base, attacking, decaying, releasing, sustainLevels;

    auto loadLanes = [&]
    {
        coef = _mm_load_ps (c);
        base = _mm_load_ps (b);
        attacking = _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (inAttack)));
        decaying = _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (inDecay)));
        releasing = _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (inRelease)));
        sustainLevels = _mm_load_ps (level);
    };
    value = _mm_load_ps (v);
    loadLanes();

    for (int i = 0; i < numSamples; i += lanes)
    {
        const int g = juce::jmin (lanes, numSamples - i);
        __m128 rows[lanes];

        for (int k = 0; k < g; ++k)
        {
            // The stepping of getNextSample: coef x value + base, then the
            // stage's end test.
            value = _mm_add_ps (_mm_mul_ps (coef, value), base);

            const __m128 ended = _mm_or_ps (_mm_and_ps (attacking, _mm_cmpge_ps (value, one)),
                                            _mm_or_ps (_mm_and_ps (decaying, _mm_cmpge_ps (sustainLevels, _mm_sub_ps (value, decayEnd))),
                                                       _mm_and_ps (releasing, _mm_cmple_ps (value, releaseEnd))));

            if (const int mask = _mm_movemask_ps (ended); mask != 0)
            {
                _mm_store_ps (v, value);

                for (int e = 0; e < count; ++e)
                {
                    if ((mask & (1 << e)) == 0)
                        continue;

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

            rows[k] = value;
        }

        for (int k = g; k < lanes; ++k)
            rows[k] = value;

        _MM_TRANSPOSE4_PS (rows[0], rows[1], rows[2], rows[3]);

        for (int e = 0; e < count; ++e)
        {
            if (g == lanes)
            {
                _mm_storeu_ps (outputs[e] + i, rows[e]);
            }
            else
            {
                alignas (16) float tail[lanes];
                _mm_store_ps (tail, rows[e]);
                std::memcpy (outputs[e] + i, tail, sizeof (float) * (size_t) g);
            }
        }
    }

    _mm_store_ps (v, value);

    for (int e = 0; e < count; ++e)
    {
        *values[e] = v[e];
        *stages[e] = laneStage[e];
    }
}

void VxADSR_base::processBlock (float* output,
                                const juce::dsp::AudioBlock<const float>& modStore,
                                const juce::dsp::AudioBlock<const float>& sources,
                                const EnvData& envData,
                                float& value, int& stage,
                                int firstSample, int numSamples, float sampleRate) noexcept
{
    updateStageParameters (modStore, sources, envData, sampleRate);

    if (output == nullptr || numSamples <= 0)
        return;

    float* out = output + firstSample;

    if (! quickReleaseActive)
    {
        // Sustain and idle hold one value for the whole block.
        if (stage == sustain || stage == idle)
        {
            value = stage == sustain ? sustainLevel : 0.0f;
            juce::FloatVectorOperations::fill (out, value, numSamples);
            return;
        }

        for (int i = 0; i < numSamples; ++i)
            out[i] = getNextSample (value, stage);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        value -= quickReleaseStep;
        out[i] = juce::jmax (value, 0.0f);
    }

    if (value < 0.0005f)
    {
        quickReleaseActive = false;
        stage = idle;
        value = 0.0f;
    }
}
