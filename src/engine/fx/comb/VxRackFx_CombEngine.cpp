/*
 * Runs a short feedback delay per channel whose length follows a shaped LFO. Each part first turns
 * model values and modulation into ramp targets, then keeps two copies of the input: one for the
 * effect's own mix, one for the on/off fade. The comb overwrites the part in place, after which
 * the dry mix is added and the fade applied. Feedback computed for one sample is held and written
 * into the line with the next.
 */
#include "engine/fx/comb/VxRackFx_CombEngine.h"

#include "engine/fx/models/FxCombData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>


VxRackFx_CombEngine::VxRackFx_CombEngine (FxCombData* m)
    : model (*m)
{
    // The pulse is tabulated because processComb needs it for each sample of both LFO channels,
    // and the power is costly.
    shapeTable.initialise ([] (float x) { return shape (x); }, 0.0f, 1.0f, 128);

    lfo.phase = 0.0f;
    lfo.rate.setCurrentAndTargetValue (0.1f);
    lfo.sampleRate = 48000.0f;
    lfo.inverseSampleRate = 1.0f / 48000.0f;

    for (auto* r : { &depthRamp, &delayRamp, &wetGain, &dryGain })
        r->setCurrentAndTargetValue (0.5f);
    for (auto* r : { &rateRamp, &feedbackRamp, &stereoRamp })
        r->setCurrentAndTargetValue (0.0f);
}

VxRackFx_CombEngine::~VxRackFx_CombEngine() = default;

float VxRackFx_CombEngine::shape (float x) noexcept
{
    // The floor at 0 keeps pow from getting a negative base when x lies outside 0..1. The peak is
    // 1 at x = 0.5, and x = 0.25 gives 0.5^2.5, about 0.177.
    return std::pow (juce::jmax (0.0f, 1.0f - 2.0f * std::abs (x - 0.5f)), 2.5f);
}

float VxRackFx_CombEngine::feedbackCoefficient (float h) noexcept
{
    if (! std::isfinite (h))
        h = 0.0f;
    // The fourth root raises small settings quickly: h = 0.0625 gives 0.3 + 0.7 x 0.5 = 0.65, and
    // -0.0625 gives -0.65. The magnitude does not drop below 0.3, even at h = 0.
    const float c = 0.3f + 0.7f * std::pow (std::abs (h), 0.25f);
    return juce::jlimit (-1.0f, 1.0f, h < 0.0f ? -c : c);
}

void VxRackFx_CombEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;
    const float fs = (float) rate;

    modSpan = 0.05f * fs;
    delaySpan = 0.03f * fs;

    // Room for both spans at full size plus a margin: at 48000 Hz this is 1440 + 2400 + 100 = 3940
    // samples. Raising modSpan or delaySpan means raising this as well.
    const int n = (int) (0.03f * fs + 0.05f * fs + 100.0f);
    for (auto& line : lines)
        line.allocate (n);

    lfo.prepare (rate);

    toneFilter.setSampleRate (rate);
    toneFilter.setCutoff (0, 180.0f);
    toneFilter.setCutoff (1, 10000.0f);

    const int shortRamp = rampLength (smoothingTime, rate);
    rateRamp.setCurrentAndTargetValue (0.0f);
    rateRamp.reset (shortRamp);
    depthRamp.reset (rampLength ((double) 0.05f, rate));
    for (auto* r : { &delayRamp, &feedbackRamp, &stereoRamp, &wetGain, &dryGain })
        r->reset (shortRamp);
}

void VxRackFx_CombEngine::reset()
{
    toneFilter.reset();
    for (auto& line : lines)
        line.clear();
    lfo.phase = 0.0f;
    // Ends any glide, so the LFO restarts at its target rate.
    lfo.rate.setCurrentAndTargetValue (lfo.rate.getTargetValue());
    needsRefresh = true;
}

float VxRackFx_CombEngine::modulated (int group) const noexcept
{
    const auto& p = model.mod[(size_t) group];
    return p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
}

void VxRackFx_CombEngine::updateBlockParameters()
{
    using G = FxCombData::Group;

    // finiteOr has to come before the limit, because jlimit would pass a NaN on into the ramp.
    rateRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, vxdsp::finiteOr (modulated (G::Rate), 0.5f)));
    if (rateRamp.isSmoothing() || needsRefresh)
    {
        // The ramp moves one step per part, not per sample. The exponential map gives 0.05 at v =
        // 0, about 3.05 at v = 0.5 and 20 at v = 1.
        const float v = rateRamp.getNextValue();
        lfo.rate.setTargetValue (std::abs (0.05f + 19.95f * (std::exp (std::log (32.0f) * v) - 1.0f) / 31.0f));
    }

    depthRamp.setTargetValue (juce::jlimit (0.0000001f, 0.99f, vxdsp::finiteOr (modulated (G::Depth), 0.5f)));

    const float d = juce::jlimit (0.0000001f, 0.999999f, vxdsp::finiteOr (modulated (G::Delay), 0.5f));
    // The parameter covers 1 to 50 percent of delaySpan: d = 0.5 gives 0.255, or 7.65 ms of the 30
    // ms span.
    delayRamp.setTargetValue (0.01f + 0.49f * d);

    stereoRamp.setTargetValue (juce::jlimit (0.00001f, 0.99999f, vxdsp::finiteOr (modulated (G::Stereo), 0.5f)));

    feedbackRamp.setTargetValue (feedbackCoefficient (modulated (G::Feedback)));

    const float u = juce::jlimit (0.00000001f, 1.0f, vxdsp::finiteOr (modulated (G::Mix), 0.5f));
    // At full mix both gains are 0.707, and near zero mix the dry gain approaches 1. The direct
    // signal therefore stays present at every setting.
    wetGain.setTargetValue (0.707f * std::sqrt (u));
    dryGain.setTargetValue (0.707f + 0.293f * std::sqrt (1.0f - u));

    needsRefresh = false;
}

void VxRackFx_CombEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();

    if (! beginBlock (model))
        return;

    // Parts are cut to the smallest scratch view used here, so larger host blocks are handled in
    // several passes.
    const int capacity = (int) juce::jmin (scratch0.getNumSamples(), scratch1.getNumSamples(), scratch3.getNumSamples());
    if (capacity <= 0 || block.getNumChannels() == 0 || lines[0].getLength() == 0)
        return;

    const int numChannels = juce::jmin (2, (int) block.getNumChannels());

    for (int start = 0; start < (int) block.getNumSamples(); start += capacity)
    {
        const int n = juce::jmin (capacity, (int) block.getNumSamples() - start);
        auto part = block.getSubBlock ((size_t) start, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);
        auto dryCopy = scratch0.getSubBlock (0, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);
        auto dry = scratch1.getSubBlock (0, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);

        updateBlockParameters();
        // Both copies must be taken before processComb replaces the part with the delayed signal.
        dryCopy.copyFrom (part);
        captureDry (part, dry);

        processComb (part, n);
        part.multiplyBy (1.05f);

        dryCopy.multiplyBy (dryGain);
        part.multiplyBy (wetGain);
        part.add (dryCopy);

        mixDry (part, dry);
    }
}

void VxRackFx_CombEngine::processComb (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    // Read once per part; the offset stays below 0.5, half of the table's input range.
    lfo.stereoOffset = 0.5f * stereoRamp.getNextValue();

    auto lfoBlock = scratch3.getSubBlock (0, (size_t) numSamples);
    vxdsp::fillStereoLfoPhaseBlock (lfo, lfoBlock, numSamples);

    float* l[2] { lfoBlock.getChannelPointer (0), lfoBlock.getChannelPointer (1) };
    for (auto* channel : l)
        for (int i = 0; i < numSamples; ++i)
            channel[i] = shapeTable.processSample (channel[i]);

    lfoBlock.multiplyBy (depthRamp);

    const int numChannels = (int) block.getNumChannels();
    float* x[2] { block.getChannelPointer (0), block.getChannelPointer ((size_t) (numChannels - 1)) };
    const float maxDelay = (float) (lines[0].getLength() - 3);

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = delayRamp.getNextValue();
        const float c = feedbackRamp.getNextValue();

        for (int k = 0; k < numChannels; ++k)
        {
            auto& line = lines[k];
            line.write (x[k][i] + pendingFeedback[k]);
            // The line was just written, so 1 is the shortest delay allowed. At 48000 Hz an LFO
            // value of 0.5 and g = 0.255 give 1200 + 367.2 = 1567.2 samples.
            const float d = juce::jlimit (1.0f, maxDelay, l[k][i] * modSpan + g * delaySpan);
            const float y = line.readAllpass (d, line.state);
            x[k][i] = y;
            // tanh bounds the value fed back to -1..1 before the filter, whatever the level in the
            // line.
            pendingFeedback[k] = toneFilter.processSample (k, std::tanh (y * c));
        }
    }

    toneFilter.flushStates();
    // A NaN or infinity left here would be written into the line by the next part and circulate.
    for (auto& p : pendingFeedback)
        if (! std::isfinite (p))
            p = 0.0f;
}
