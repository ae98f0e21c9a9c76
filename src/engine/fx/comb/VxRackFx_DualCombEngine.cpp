/*
 * Feeds a comb loop through two delay lines: the first line's output is saturated, band limited
 * and passed through an all-pass built around the second line, then added to the input and
 * returned to the first. For each part, updateBlockParameters writes the smoothed delay times to
 * scratch2, which processCombs reads sample by sample, so that order must hold. With cross
 * feedback on, each channel's lines are fed from the other channel. The values for the lines wait
 * in z and w until the next write.
 */
#include "engine/fx/comb/VxRackFx_DualCombEngine.h"

#include "engine/fx/models/FxDualCombData.h"
#include "dsp/tables/CurveFunctions.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>


VxRackFx_DualCombEngine::VxRackFx_DualCombEngine (FxDualCombData* m)
    : model (*m)
{
}

VxRackFx_DualCombEngine::~VxRackFx_DualCombEngine() = default;

float VxRackFx_DualCombEngine::baseDelayTime (float x, bool isLong) noexcept
{
    // These bounds repeat shortRange and longRange as set in prepare, which buildTimeSignal uses;
    // change them together.
    const float lo = 0.001f;
    const float hi = isLong ? 0.3f : 0.035f;
    return lo + vxdsp::exp20Curve (juce::jlimit (0.0f, 1.0f, vxdsp::finiteOr (x, 0.3f))) * (hi - lo);
}

float VxRackFx_DualCombEngine::feedbackCoefficient (float f) noexcept
{
    // The 0.3 power lifts low settings: f = 0.5 gives about 0.87, and the lowest, 0.01, about
    // 0.48. The result stays under 0.999, so this gain alone cannot make the loop grow.
    return 0.3f + 0.699f * std::pow (juce::jlimit (0.01f, 0.999999f, vxdsp::finiteOr (f, 0.5f)), 0.3f);
}

float VxRackFx_DualCombEngine::toneCoefficient (float tone, float modulation) noexcept
{
    // A higher tone gives a smaller coefficient: 0.5 gives 1 - 0.455 = 0.545, the same value used
    // when the sum is not finite. Tone 0 gives 0.99, which is held at 0.9.
    return juce::jlimit (0.01f, 0.9f, vxdsp::finiteOr (1.0f - (0.01f + 0.89f * tone + modulation), 0.545f));
}

void VxRackFx_DualCombEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    line1.prepare (rate);
    line2.prepare (rate);

    shortRange = { 0.001f, 0.035f };
    longRange = { 0.001f, 0.3f };

    // One millisecond by default, 44 steps at 44100 Hz. reset also ends any running ramp at its
    // target.
    const int steps = rampLength (smoothingTime, rate);
    for (auto* r : { &feedbackRamp, &toneRamp, &dryGain, &wetGain })
        r->reset (steps);

    feedbackFilter.setSampleRate (rate);
    feedbackFilter.setCutoff (0, 120.0f);
    feedbackFilter.setCutoff (1, 13000.0f);

    smoother.prepare (rate);
}

void VxRackFx_DualCombEngine::reset()
{
    line1.clear();
    line2.clear();
    feedbackFilter.reset();
    needsRefresh = true;
}

float VxRackFx_DualCombEngine::modulated (int group) const noexcept
{
    const auto& p = model.mod[(size_t) group];
    return p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
}

void VxRackFx_DualCombEngine::buildTimeSignal (int group, bool isLong, float* times, int channel, int numSamples) noexcept
{
    const auto& param = model.mod[(size_t) group];
    const Range range = isLong ? longRange : shortRange;
    const float x = juce::jlimit (0.0f, 1.0f, vxdsp::finiteOr (param.value.load (std::memory_order_relaxed), 0.3f));
    const float u = range.lo + vxdsp::exp20Curve (x) * (range.hi - range.lo);

    if (! param.modulated.load (std::memory_order_relaxed))
    {
        // Without modulation the time is constant over the part, so scratch4 is not touched.
        juce::FloatVectorOperations::fill (times, u, numSamples);
        return;
    }

    auto modBlock = scratch4.getSingleChannelBlock ((size_t) channel);
    buildModBlock (modBlock, param, numSamples, 1);
    float* m = modBlock.getChannelPointer (0);

    // The samples are squared below, which loses their sign, so the part's maximum alone picks the
    // direction for all of them.
    const float mx = juce::FloatVectorOperations::findMaximum (m, numSamples);
    // All-negative modulation pulls towards 0 in proportion to x; anything
    // else pushes towards the longest time in proportion to the headroom.
    const float scale = mx < 0.0f ? -range.hi * x : range.hi * (1.0f - x);

    for (int i = 0; i < numSamples; ++i)
        times[i] = juce::jlimit (range.lo, range.hi, u + m[i] * m[i] * scale);
}

void VxRackFx_DualCombEngine::updateBlockParameters (int numSamples)
{
    using G = FxDualCombData::Group;

    crossFeedback = model.crossFeedback.load (std::memory_order_relaxed);

    // Channel 0 holds the times of line1 and channel 1 those of line2; they are not the left and
    // right audio channels.
    auto timeBlock = scratch2.getSubBlock (0, (size_t) numSamples);
    buildTimeSignal (G::Delay1, model.delay1Long.load (std::memory_order_relaxed), timeBlock.getChannelPointer (0), 0, numSamples);
    buildTimeSignal (G::Delay2, model.delay2Long.load (std::memory_order_relaxed), timeBlock.getChannelPointer (1), 1, numSamples);
    vxdsp::dynamicSmoothBlock (smoother, timeBlock);

    feedbackRamp.setTargetValue (juce::jlimit (0.01f, 0.999999f, vxdsp::finiteOr (modulated (G::Feedback), 0.5f)));

    const auto& tone = model.mod[G::Tone];
    toneRamp.setTargetValue (toneCoefficient (tone.value.load (std::memory_order_relaxed), blockModulation (tone, 0)));

    const float mix = juce::jlimit (0.00001f, 1.0f, vxdsp::finiteOr (modulated (G::Mix), 0.5f));
    // The mix is linear: 0.25 gives a wet gain of 0.25 and a dry gain of 0.75.
    wetGain.setTargetValue (mix);
    dryGain.setTargetValue (1.0f - mix);

    needsRefresh = false;
}

void VxRackFx_DualCombEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();

    if (! beginBlock (model))
        return;

    // scratch2 and scratch4 count too, because the delay times and their modulation are built for
    // each sample of a part.
    const int capacity = (int) juce::jmin (juce::jmin (scratch0.getNumSamples(), scratch1.getNumSamples()),
                                           juce::jmin (scratch2.getNumSamples(), scratch4.getNumSamples()));
    if (capacity <= 0 || block.getNumChannels() == 0 || line1.getLength() == 0)
        return;

    const int numChannels = juce::jmin (2, (int) block.getNumChannels());

    for (int start = 0; start < (int) block.getNumSamples(); start += capacity)
    {
        const int n = juce::jmin (capacity, (int) block.getNumSamples() - start);
        auto part = block.getSubBlock ((size_t) start, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);
        auto dryCopy = scratch0.getSubBlock (0, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);
        auto dry = scratch1.getSubBlock (0, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);

        updateBlockParameters (n);
        dryCopy.copyFrom (part);
        captureDry (part, dry);

        // Halving before the combs and doubling after them cancels for the linear path, but tanh
        // sees a lower level and saturates less.
        part.multiplyBy (0.5f);
        processCombs (part, n);
        part.multiplyBy (2.0f);

        dryCopy.multiplyBy (dryGain);
        part.multiplyBy (wetGain);
        part.add (dryCopy);

        mixDry (part, dry);
    }
}

void VxRackFx_DualCombEngine::processCombs (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    // Both ramps advance one step per part, so k and g are constant inside the loop.
    const float k = feedbackCoefficient (feedbackRamp.getNextValue());
    const float g = toneRamp.getNextValue();

    const int numChannels = (int) block.getNumChannels();
    const float* t1 = scratch2.getChannelPointer (0);
    const float* t2 = scratch2.getChannelPointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            float* data = block.getChannelPointer ((size_t) c);
            const float x = data[i];
            const bool detune = crossFeedback && c == 1;
            // Channel 0 runs first, so with cross feedback it takes the other channel's value from
            // the previous sample, while channel 1 takes the one channel 0 has just computed.
            const int other = crossFeedback ? 1 - c : c;

            // Offsets the second channel under cross feedback: 20 ms becomes 22 ms here and 18 ms
            // on line2. The longest time, 0.3 s x 1.1 = 0.33 s, still fits the 0.9 s ring.
            const float y1 = line1.read (c, detune ? t1[i] * 1.1f : t1[i]);
            line1.write (c, z[other]);
            const float f = feedbackFilter.processSample (c, std::tanh (k * y1));

            const float y2 = line2.read (c, detune ? t2[i] * 0.9f : t2[i]);
            line2.write (c, w[other]);

            // Forms the all-pass around line2 with g as its coefficient. For f = 0.4, g = 0.5 and
            // y2 = 0.2, w is 0.3 and v is 0.2 + 0.15 = 0.35.
            w[c] = f - g * y2;
            const float v = y2 + g * w[c];
            z[c] = x + v;
            // Equals 0.3 x + 1.3 v: x = 0.5 and v = 0.2 give z = 0.7 and an output of 0.41. The
            // input was already read into x, so data can be overwritten.
            data[i] = 0.3f * z[c] + v;
        }
    }

    feedbackFilter.flushStates();
    for (int c = 0; c < 2; ++c)
    {
        // Both values go into the delay lines at the next sample, where a NaN or infinity would
        // keep circulating.
        if (! std::isfinite (z[c])) z[c] = 0.0f;
        if (! std::isfinite (w[c])) w[c] = 0.0f;
    }
}
