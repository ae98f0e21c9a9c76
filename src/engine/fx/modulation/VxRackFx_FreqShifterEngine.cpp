/*
 * Shifts the frequencies of a stereo block in place by single-sideband modulation. Each stretch is
 * scaled down, split by the Hilbert pair into two branches, multiplied by a cosine and a sine, and
 * recombined into a main and a mirror sideband. Output gain and the dry/wet blend follow. prepare
 * must allocate the work buffers first, because process returns with the block untouched while
 * they are empty.
 */
#include "engine/fx/modulation/VxRackFx_FreqShifterEngine.h"

#include "dsp/smoothing/FxRampHelpers.h"
#include "dsp/tables/ModFxTables.h"
#include "engine/fx/models/FxFshiftData.h"

#include <cmath>

namespace
{
float clampValue (float low, float high, float v) noexcept
{
    return std::isnan (v) ? low : juce::jlimit (low, high, v);
}
} // namespace

VxRackFx_FreqShifterEngine::VxRackFx_FreqShifterEngine (FxFshiftData* m)
    : model (*m)
{
    for (auto* ramp : { &shift, &sideband, &dryGain, &wetGain })
        ramp->setCurrentAndTargetValue (0.0f);
    outputGain.setCurrentAndTargetValue (1.0f);
    vxdsp::ModFxTables::buildShifterCosine (cosineTable);
    vxdsp::ModFxTables::buildShifterSine (sineTable);
}

VxRackFx_FreqShifterEngine::~VxRackFx_FreqShifterEngine() = default;

float VxRackFx_FreqShifterEngine::shiftFrequency (float p) noexcept
{
    const float sign = p >= 0.0f ? 1.0f : -1.0f;
    return sign * 1000.8f * (std::pow (64.0f, std::abs (p)) - 1.0f) / 63.0f;
}

void VxRackFx_FreqShifterEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    phasor.prepare (rate);
    hilbert.reset();

    const auto length = (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    for (int w = 0; w < 2; ++w)
    {
        workStorage[w].free();
        // The AudioBlock points into workStorage, so both must be replaced together; the fresh
        // memory is uninitialised until cleared.
        work[w] = juce::dsp::AudioBlock<float> (workStorage[w], 2, length);
        work[w].clear();
    }

    for (auto* ramp : { &shift, &sideband, &outputGain, &dryGain, &wetGain })
    {
        ramp->reset (rampLength ((double) 0.001f, rate));
        // Puts each ramp on its target, so no unfinished glide carries over into the new setup.
        ramp->setCurrentAndTargetValue (ramp->getTargetValue());
    }
}

void VxRackFx_FreqShifterEngine::reset()
{
    hilbert.reset();
}

void VxRackFx_FreqShifterEngine::updateParameters()
{
    using G = FxFshiftData::Group;
    auto valueOf = [this] (int group)
    {
        const auto& p = model.mod[(size_t) group];
        return p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
    };

    shift.setTargetValue (clampValue (-0.999999f, 0.999999f, valueOf (G::Shift)));
    sideband.setTargetValue (clampValue (0.00001f, 0.999999f, valueOf (G::Sideband)));

    const float db = clampValue (-0.999999f, 0.999999f, valueOf (G::Gain)) * 12.0f;
    outputGain.setTargetValue (db <= -100.0f ? 0.0f : std::pow (10.0f, db * 0.05f));

    // The upper limit is exactly 1, unlike the other clamps, because processPart compares the wet
    // target with 1.0f to decide whether the blend can be skipped.
    const float w = clampValue (0.000001f, 1.0f, valueOf (G::DryWet));
    wetGain.setTargetValue (w);
    dryGain.setTargetValue (1.0f - w);
}

void VxRackFx_FreqShifterEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();
    const auto part = juce::jmin (scratch0.getNumSamples(), scratch3.getNumSamples(), scratch4.getNumSamples(),
                                  work[0].getNumSamples());
    if (block.getNumChannels() < 2 || part == 0)
        return;

    forEachPart (block, part, [this] (const juce::dsp::AudioBlock<float>& stretch) { processPart (stretch); });
}

void VxRackFx_FreqShifterEngine::processPart (const juce::dsp::AudioBlock<float>& block)
{
    if (! beginBlock (model))
        return;

    updateParameters();

    const auto n = block.getNumSamples();
    auto dry = scratch0.getSubBlock (0, n);
    dry.copyFrom (block);
    captureDry (block, scratch1);

    // The factors 0.25 and 4 cancel, since the shifting in between is linear; a change to one
    // needs the inverse change to the other.
    block.multiplyBy (0.25f);
    shiftBlock (block, (int) n);
    block.multiplyBy (4.0f);

    auto* out0 = block.getChannelPointer (0);
    auto* out1 = block.getChannelPointer (1);
    for (size_t i = 0; i < n; ++i)
    {
        const float g = outputGain.getNextValue();
        out0[i] *= g;
        out1[i] *= g;
    }

    // The dry path also runs while the balance glides back to wet only, so
    // that the dry part fades instead of dropping out.
    if (wetGain.getTargetValue() != 1.0f || wetGain.isSmoothing())
    {
        vxdsp::FxRampHelpers::blendDryWet (block, dry, n, dryGain, wetGain);
    }

    mixDry (block, scratch1);
}

void VxRackFx_FreqShifterEngine::shiftBlock (const juce::dsp::AudioBlock<float>& block, int n)
{
    // The ramp moves one step per stretch, so the oscillator frequency is constant within a
    // stretch. Once the ramp has settled, the phasor keeps the frequency it was last given.
    if (shift.isSmoothing())
        phasor.setFrequency (shiftFrequency (shift.getNextValue()));

    auto osc = scratch3.getSubBlock (0, (size_t) n);
    phasor.fillBlock (osc);
    auto* cosine = osc.getChannelPointer (0);
    auto* sine = osc.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        cosine[i] = cosineTable.processSample (cosine[i]);
        sine[i] = sineTable.processSample (sine[i]);
    }

    auto a = work[0].getSubBlock (0, (size_t) n);
    auto b = work[1].getSubBlock (0, (size_t) n);
    // The block comes back holding the second branch, but the loop below overwrites it from a and
    // b.
    hilbert.process (block, a, b);

    auto mirror = scratch4.getSubBlock (0, (size_t) n);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto* pa = a.getChannelPointer (ch);
        auto* pb = b.getChannelPointer (ch);
        auto* out = block.getChannelPointer (ch);
        auto* m = mirror.getChannelPointer (ch);
        for (int i = 0; i < n; ++i)
        {
            // If the branches carry cos u and sin u and the oscillator cos v and sin v, then x + y
            // = cos (u - v) and x - y = cos (u + v). Each combination therefore holds a single
            // sideband.
            const float x = pa[i] * cosine[i];
            const float y = pb[i] * sine[i];
            out[i] = 0.7f * (x + y);
            m[i] = 0.7f * (x - y);
        }
    }

    auto* m0 = mirror.getChannelPointer (0);
    auto* m1 = mirror.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        // At level 0 only the main sideband remains. At level 1 the y terms cancel and the sum is
        // 1.4x, plain ring modulation with both sidebands at equal strength.
        const float level = sideband.getNextValue();
        block.getChannelPointer (0)[i] += m0[i] * level;
        block.getChannelPointer (1)[i] += m1[i] * level;
    }
}
