#include "engine/voice/env/VxADSR_base.h"

#include "dsp/tables/CurveFunctions.h"
#include "dsp/kernels/NanGuards.h"
#include "dsp/mod/ModulationRouting.h"
#include "models/EnvData.h"

#include <cmath>
#include <cstring>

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

void VxADSR_base::processBlock (float* output,
                                const juce::dsp::AudioBlock<const float>& modStore,
                                const juce::dsp::AudioBlock<const float>& sources,
                                const EnvData& envData,
                                float& value, int& stage,
                                int firstSample, int numSamples, float sampleRate) noexcept
{
    const auto& params = envData.envelopes[envelopeIndex];
    const float rate = std::isfinite (sampleRate) && sampleRate > 0.0f ? sampleRate : 44100.0f;

    setSustainLevel (modulatedValue (params.sustain, modStore, sources));

    releaseTime = stageTime (releaseTimeMemo, modulatedValue (params.release, modStore, sources), minDecayRelease, maxTime);
    setReleaseRate (releaseTime * rate);

    setDecayRate (stageTime (decayTimeMemo, modulatedValue (params.decay, modStore, sources), minDecayRelease, maxTime) * rate);

    const float attackMin = envelopeIndex == 0 ? minAttackAmp : 0.0f;
    setAttackRate (stageTime (attackTimeMemo, modulatedValue (params.attack, modStore, sources), attackMin, maxTime) * rate);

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
