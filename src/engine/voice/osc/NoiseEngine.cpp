/*
 * Renders one block of stereo noise from a single mono random stream, shaped by a level gain and a
 * left/right pan gain. Gains are worked out first in the caller's work block, so a block that
 * stays below the mute threshold is cleared before a random number is drawn. The return value is
 * true only when noise was written.
 */
#include "engine/voice/osc/NoiseEngine.h"

#include "dsp/kernels/NanGuards.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr float noiseScale = 0.35f;
// Compared with the gain after noiseScale, so a curve value below about 0.00286 (0.001 / 0.35)
// counts as silent.
constexpr float muteThreshold = 0.001f;
} // namespace

NoiseEngine::NoiseEngine()
    : random (vxdsp::nextRandomSeed())
{
}

// Equal seeds repeat the same noise, provided the same blocks are muted, since those do not
// advance the generator.
NoiseEngine::NoiseEngine (juce::int64 seed)
    : random (seed)
{
}

bool NoiseEngine::renderBlock (juce::dsp::AudioBlock<float> output,
                               const juce::dsp::AudioBlock<float>& modBlock,
                               const juce::dsp::AudioBlock<float>& noteSources,
                               juce::dsp::AudioBlock<float>& workBlock,
                               const SynthGlobalData& globalData, int numSamples) noexcept
{
    numSamples = juce::jmin (numSamples, (int) output.getNumSamples());
    // The output is left untouched here, while the later false returns clear the rendered range.
    if (numSamples <= 0 || output.getNumChannels() < 2)
        return false;

    const auto n = (size_t) numSamples;
    auto out = output.getSubsetChannelBlock (0, 2).getSubBlock (0, n);
    if (workBlock.getNumChannels() < 4 || workBlock.getNumSamples() < n)
    {
        out.clear();
        return false;
    }

    const vxdsp::SharedCurveTables& t = *curves;
    const vxdsp::SharedSCurveTables& s = *sCurves;
    const vxdsp::ModulatableParam& level = globalData.noiseLevel;
    const vxdsp::ModulatableParam& pan = globalData.noisePan;

    float* gainLeft = workBlock.getChannelPointer (0);
    float* gainRight = workBlock.getChannelPointer (1);
    float* panLeft = workBlock.getChannelPointer (2);
    float* panRight = workBlock.getChannelPointer (3);

    auto levelBlock = workBlock.getSingleChannelBlock (0).getSubBlock (0, n);
    if (level.slotMask.load (relaxed) != 0)
    {
        levelBlock.clear();
        oscmod::addModSlots (levelBlock, level, s, noteSources, modBlock);
        levelBlock.add (level.value.load (relaxed));
        // The clamp follows the sum of base and modulation, because the unchecked lookup needs its
        // input in range.
        for (size_t i = 0; i < n; ++i)
            gainLeft[i] = t[oscmod::levelCurve].processSampleUnchecked (vxdsp::clampSafe (gainLeft[i], 1.0e-8f, 1.0f)) * noiseScale;
    }
    else
    {
        // One level for the block: below the threshold nothing else is needed.
        const float gain = t[oscmod::levelCurve].processSampleUnchecked (vxdsp::clampSafe (level.value.load (relaxed), 1.0e-8f, 1.0f)) * noiseScale;
        if (gain < muteThreshold)
        {
            out.clear();
            return false;
        }
        levelBlock.fill (gain);
    }
    juce::FloatVectorOperations::copy (gainRight, gainLeft, numSamples);

    // The peak decides, so one sample at or above the threshold renders the whole block.
    if (juce::FloatVectorOperations::findMaximum (gainLeft, numSamples) < muteThreshold)
    {
        out.clear();
        return false;
    }

    float* left = out.getChannelPointer (0);
    float* right = out.getChannelPointer (1);
    for (size_t i = 0; i < n; ++i)
        left[i] = (random.nextFloat() - 0.5f) * 1.9f;

    // Shares channel 3 with panRight, so the loop below must read each pan position before
    // overwriting it with a gain.
    auto panBlock = workBlock.getSingleChannelBlock (3).getSubBlock (0, n);
    panBlock.fill (pan.value.load (relaxed));
    if (pan.slotMask.load (relaxed) != 0)
        oscmod::addModSlots (panBlock, pan, s, noteSources, modBlock);
    for (size_t i = 0; i < n; ++i)
    {
        const float p = vxdsp::clampSafe (panRight[i], 1.0e-8f, 1.0f);
        // Pan 0.25 reads the curve at 0.75 for left and 0.25 for right; 0.5 gives equal gains.
        panLeft[i] = t[oscmod::sqrtCurve].processSampleUnchecked (1.0f - p);
        panRight[i] = t[oscmod::sqrtCurve].processSampleUnchecked (p);
    }

    juce::FloatVectorOperations::multiply (gainLeft, panLeft, numSamples);
    juce::FloatVectorOperations::multiply (gainRight, panRight, numSamples);

    // Copy before applying gains, or the right channel would also carry the left gain.
    juce::FloatVectorOperations::copy (right, left, numSamples);
    juce::FloatVectorOperations::multiply (left, gainLeft, numSamples);
    juce::FloatVectorOperations::multiply (right, gainRight, numSamples);
    return true;
}
