/*
 * Turns a mixer level and pan into per-sample gains for the two output channels. The level is
 * built in channel 0 of gains and the pan in channel 1 of pans; a final loop then maps the pan to
 * two square-root gains and multiplies the level in. Both work areas are overwritten in place, so
 * the order of reads and writes in that loop matters.
 */
#include "engine/voice/osc/OscMixerGains.h"

#include "engine/voice/dsp/NanGuards.h"
#include "engine/voice/dsp/tables/SharedCurveTables.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "models/ModulatableParam.h"

namespace oscmod
{
bool buildMixerGains (juce::dsp::AudioBlock<float>& gains, juce::dsp::AudioBlock<float>& pans,
                      const ModulatableParam& level, const ModulatableParam& pan,
                      const SharedCurveTables& curves, const SharedSCurveTables& sCurves,
                      const juce::dsp::AudioBlock<float>& modBlock,
                      const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept
{
    if (gains.getNumChannels() < 2 || pans.getNumChannels() < 2)
        return false;

    numSamples = juce::jmin (numSamples, (int) gains.getNumSamples(), (int) pans.getNumSamples());
    if (numSamples <= 0)
        return false;

    constexpr auto relaxed = std::memory_order_relaxed;
    const auto& levelCurve = curves[oscmod::levelCurve];
    const auto& sqrtCurve = curves[oscmod::sqrtCurve];
    const auto n = (size_t) numSamples;

    auto levelBlock = gains.getSingleChannelBlock (0).getSubBlock (0, n);
    levelBlock.clear();
    float* levels = levelBlock.getChannelPointer (0);
    if (level.modulated.load (relaxed))
    {
        addModSlots (levelBlock, level, sCurves, noteSources, modBlock);
        const float value = level.value.load (relaxed);
        for (size_t i = 0; i < n; ++i)
            levels[i] = levelCurve.processSampleUnchecked (clampSafe (levels[i] + value, 1.0e-8f, 1.0f));
    }
    else
    {
        levelBlock.fill (levelCurve.processSampleUnchecked (clampSafe (level.value.load (relaxed), 1.0e-8f, 1.0f)));
    }

    auto panBlock = pans.getSingleChannelBlock (1).getSubBlock (0, n);
    panBlock.fill (pan.value.load (relaxed));
    if (pan.modulated.load (relaxed))
        addModSlots (panBlock, pan, sCurves, noteSources, modBlock);

    float* right = pans.getChannelPointer (1);
    float* left = pans.getChannelPointer (0);
    float* gainLeft = gains.getChannelPointer (0);
    float* gainRight = gains.getChannelPointer (1);
    float largest = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        // right[i] still holds the pan here and is read before the square root replaces it. For
        // level 0.5 and pan 0.5, 0.5^1.65 is about 0.319 and sqrt (0.5) about 0.707, so both gains
        // are about 0.225.
        const float p = clampSafe (right[i], 1.0e-8f, 1.0f);
        left[i] = sqrtCurve.processSampleUnchecked (1.0f - p);
        right[i] = sqrtCurve.processSampleUnchecked (p);
        // Right goes first: levels and gainLeft are the same memory, so writing the left gain
        // destroys the level.
        gainRight[i] = levels[i] * right[i];
        gainLeft[i] = levels[i] * left[i];
        largest = juce::jmax (largest, gainLeft[i], gainRight[i]);
    }

    // A false from here still leaves the gains written, unlike the early returns, which touch
    // nothing.
    return largest > 1.0e-6f;
}
} // namespace oscmod
