/*
 * Renders a two-channel chorus in place. prepare comes first and sizes the delay rings and ramps;
 * process then splits a long block into stretches that fit the scratch buffers. For each stretch
 * the ramp targets are set from the model, the input is copied, renderWet overwrites the block
 * with the delayed signal, and the copy is blended back in. Delay lines, tap memories and LFO
 * phases carry over between stretches, so the split does not break the sweep.
 */
#include "engine/fx/modulation/VxRackFx_ChorusEngine.h"

#include "dsp/smoothing/FxRampHelpers.h"
#include "dsp/tables/ModFxTables.h"
#include "engine/fx/models/FxChorusData.h"
#include "dsp/tables/CurveFunctions.h"

#include <cmath>

namespace
{
// NaN needs its own test because both comparisons inside jlimit fail for it, and it would pass
// through to the ramps.
float clampValue (float low, float high, float v) noexcept
{
    return std::isnan (v) ? low : juce::jlimit (low, high, v);
}

constexpr float maxDepthSamples = 384.0f;
} // namespace

VxRackFx_ChorusEngine::VxRackFx_ChorusEngine (FxChorusData* m)
    : model (*m)
{
    vxdsp::ModFxTables::buildChorusSine (sineTable);
    rateRamp.setCurrentAndTargetValue (0.5f);
    depthRamp.setCurrentAndTargetValue (0.5f);
    crossRamp.setCurrentAndTargetValue (0.0f);
    dryGain.setCurrentAndTargetValue (0.5f);
    wetGain.setCurrentAndTargetValue (0.5f);
}

VxRackFx_ChorusEngine::~VxRackFx_ChorusEngine() = default;

void VxRackFx_ChorusEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;
    rateScale = (float) (rate / 44100.0);

    // The depth glide runs at a fixed 44.1 kHz coefficient whatever the rate.
    depthSmoother.prepare (44100.0);
    depthSmoother.sensitivity = 8.0f;

    crossHighPass.setCutoff (rate, 120.0f);
    crossHighPass.reset();

    // A tenth of a second: 4410 samples at 44.1 kHz, 9600 at 96 kHz. At 8 kHz that would be only
    // about 800, so minimumRing takes over, as the tap distances are fixed in samples.
    const int ring = juce::jmax ((int) (4410.0f * rateScale), minimumRing);
    for (int c = 0; c < 2; ++c)
    {
        lines[c].allocate (ring);
        tapState[c][0] = tapState[c][1] = 0.0f;
    }

    rateRamp.reset (rampLength (smoothingTime, rate));
    depthRamp.reset (rampLength (0.01, rate));
    crossRamp.reset (rampLength (smoothingTime, rate));
    dryGain.reset (rampLength (smoothingTime, rate));
    wetGain.reset (rampLength (smoothingTime, rate));
    rateRamp.setCurrentAndTargetValue (0.0f);

    phase[0] = phase[1] = 0.0f;
}

void VxRackFx_ChorusEngine::reset()
{
    crossHighPass.reset();
    for (int c = 0; c < 2; ++c)
    {
        lines[c].clear();
        tapState[c][0] = tapState[c][1] = 0.0f;
    }
}

void VxRackFx_ChorusEngine::updateParameters()
{
    using G = FxChorusData::Group;
    auto valueOf = [this] (int group)
    {
        const auto& p = model.mod[(size_t) group];
        return p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
    };

    const float x = clampValue (1.0e-8f, 0.9999999f, valueOf (G::Rate));
    rateRamp.setTargetValue (0.31f + 2.49f * vxdsp::exp20Curve (x));

    const float d = clampValue (1.0e-8f, 0.99999f, valueOf (G::Depth));
    depthRamp.setTargetValue (0.1f + 0.89f * d);

    // The negative target is what inverts the cross term. At the lower clamp it is -1e-7, which
    // renderWet treats as off.
    crossRamp.setTargetValue (-clampValue (1.0e-7f, 0.9999999f, valueOf (G::Cross)));

    const float m = clampValue (1.0e-7f, 0.9999999f, valueOf (G::Mix));
    // At m = 0.5 the wet gain is 0.5 and the dry gain 0.707 + 0.293 x 0.707 = 0.914. Near m = 1
    // both are about 0.707, so full mix still keeps the dry signal.
    wetGain.setTargetValue (0.707f * std::sqrt (m));
    dryGain.setTargetValue (0.707f + 0.293f * std::sqrt (1.0f - m));
}

void VxRackFx_ChorusEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();
    const auto part = juce::jmin (scratch0.getNumSamples(), scratch2.getNumSamples(), scratch3.getNumSamples());
    if (block.getNumChannels() < 2 || part == 0)
        return;

    forEachPart (block, part, [this] (const juce::dsp::AudioBlock<float>& stretch) { processPart (stretch); });
}

void VxRackFx_ChorusEngine::processPart (const juce::dsp::AudioBlock<float>& block)
{
    if (! beginBlock (model))
        return;

    updateParameters();

    const auto n = block.getNumSamples();
    auto input = scratch0.getSubBlock (0, n);
    input.copyFrom (block);
    captureDry (input, scratch1);

    renderWet (block, (int) n);
    block.multiplyBy (1.1f);

    vxdsp::FxRampHelpers::blendDryWet (block, input, n, dryGain, wetGain);

    mixDry (block, scratch1);
}

void VxRackFx_ChorusEngine::renderWet (const juce::dsp::AudioBlock<float>& block, int n)
{
    auto increments = scratch3.getSubBlock (0, (size_t) n);
    auto* incL = increments.getChannelPointer (0);
    auto* incR = increments.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        const float r = rateRamp.getNextValue();
        // The second LFO runs about 1.29 times as fast as the first (5.41 / 4.18), so their
        // relative phase keeps drifting.
        incL[i] = 4.18e-6f * r;
        incR[i] = 5.41e-6f * r;
    }

    // The depth is smoothed as a fraction of its full range, so the smoother's
    // level term sees the same scale at every depth; scaled to samples after.
    auto depthBlock = scratch2.getSingleChannelBlock (0).getSubBlock (0, (size_t) n);
    auto* depth = depthBlock.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
        depth[i] = depthRamp.getNextValue();
    vxdsp::dynamicSmoothBlock (depthSmoother, depthBlock);

    block.multiplyBy (0.707f);

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    float phL = phase[0], phR = phase[1];
    // A NaN phase would survive the floor wrap below and stick for good, so it restarts at 0.
    if (! std::isfinite (phL)) phL = 0.0f;
    if (! std::isfinite (phR)) phR = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        lines[0].write (left[i]);
        lines[1].write (right[i]);
        phL += incL[i];
        phL -= std::floor (phL);
        phR += incR[i];
        phR -= std::floor (phR);

        // A settled depth of 0.5 gives d = 192, so the 1200 tap swings between about 1008 and 1392
        // samples.
        const float d = depth[i] * maxDepthSamples;
        left[i] = lines[0].readAllpass (1200.0f + d * sineTable.processSample (phL), tapState[0][0])
                + lines[0].readAllpass (800.0f + d * sineTable.processSample (phR), tapState[0][1]);
        // The right channel pairs the LFOs with the opposite base delays and reads them a quarter
        // cycle ahead, which sets its sweep apart from the left.
        right[i] = lines[1].readAllpass (800.0f + d * sineTable.processSample (phL + 0.25f), tapState[1][0])
                 + lines[1].readAllpass (1200.0f + d * sineTable.processSample (phR + 0.25f), tapState[1][1]);
    }

    phase[0] = phL;
    phase[1] = phR;

    // The stage keeps running while the ramp glides back towards zero, so the cross term fades out
    // instead of being cut.
    if (crossRamp.isSmoothing() || crossRamp.getTargetValue() < -1.0e-6f)
    {
        auto* c0 = incL; // the increments are used up: the block now carries the cross term
        auto* c1 = incR;
        // Both copies are taken before either channel changes, so each side receives the other's
        // wet signal without any cross term in it.
        juce::FloatVectorOperations::copy (c0, right, n);
        juce::FloatVectorOperations::copy (c1, left, n);
        crossHighPass.process (increments, n);

        for (int i = 0; i < n; ++i)
        {
            const float g = crossRamp.getNextValue();
            left[i] += c0[i] * g;
            right[i] += c1[i] * g;
        }
    }
}
