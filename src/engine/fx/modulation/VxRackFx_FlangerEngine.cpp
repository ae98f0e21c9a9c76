/*
 * Renders a two-channel flanger in place, with a feedback loop around each delay line. prepare
 * sizes the rings and sets the loop filter, and process cuts the block into stretches that fit the
 * scratch buffers. Each stretch takes its targets from the model, saves the dry input, runs the
 * LFO sweep and the delay loop, then blends the two. Line contents, all-pass memories and the last
 * feedback samples persist from one stretch to the next.
 */
#include "engine/fx/modulation/VxRackFx_FlangerEngine.h"

#include "dsp/smoothing/FxRampHelpers.h"
#include "dsp/tables/ModFxTables.h"
#include "engine/fx/models/FxFlangerData.h"

#include <cmath>

namespace
{
float clampValue (float low, float high, float v) noexcept
{
    return std::isnan (v) ? low : juce::jlimit (low, high, v);
}
} // namespace

VxRackFx_FlangerEngine::VxRackFx_FlangerEngine (FxFlangerData* m)
    : model (*m)
{
    vxdsp::ModFxTables::buildFlangerShape (sweepTable);
    rateRamp.setCurrentAndTargetValue (0.5f);
    depthRamp.setCurrentAndTargetValue (0.5f);
    offsetRamp.setCurrentAndTargetValue (100.0f);
    feedbackRamp.setCurrentAndTargetValue (0.0f);
    stereoRamp.setCurrentAndTargetValue (0.0f);
    dryGain.setCurrentAndTargetValue (0.5f);
    wetGain.setCurrentAndTargetValue (0.5f);
    lfo.rate.setCurrentAndTargetValue (0.1f);
}

VxRackFx_FlangerEngine::~VxRackFx_FlangerEngine() = default;

void VxRackFx_FlangerEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;
    offsetScale = 0.0017f * (float) rate;

    // 0.1 s, and never shorter than the longest sweep plus the all-pass read.
    const int longest = (int) std::ceil (20.0f + 160.0f + offsetScale) + 4;
    // At 44.1 kHz the 0.1 s term wins, 4410 samples against ceil (20 + 160 + 74.97) + 4 = 259. The
    // other term matters only at rates below about 2 kHz.
    const int ring = juce::jmax ((int) (rate / 44100.0 * 4410.0), longest);
    for (int c = 0; c < 2; ++c)
    {
        lines[c].allocate (ring);
        allpassState[c] = 0.0f;
        feedback[c] = 0.0f;
    }

    lfo.prepare (rate);
    lfo.phaseOffset = 0.0f;

    tone.setSampleRate (rate);
    tone.reset();
    // The low-pass stays below half the rate at low sample rates.
    tone.setCutoff (0, 180.0f);
    // Reads tone.sampleRate, so setSampleRate has to come first.
    tone.setCutoff (1, juce::jmin (12000.0f, 0.45f * tone.sampleRate));

    rateRamp.reset (rampLength (smoothingTime, rate));
    rateRamp.setCurrentAndTargetValue (0.0f);
    depthRamp.reset (rampLength (0.05, rate));
    stereoRamp.reset (rampLength (smoothingTime, rate));
    feedbackRamp.reset (rampLength (smoothingTime, rate));
    offsetRamp.reset (rampLength (0.05, rate));
    dryGain.reset (rampLength (smoothingTime, rate));
    wetGain.reset (rampLength (smoothingTime, rate));
}

void VxRackFx_FlangerEngine::reset()
{
    tone.reset();
    for (int c = 0; c < 2; ++c)
    {
        lines[c].clear();
        allpassState[c] = 0.0f;
        feedback[c] = 0.0f;
    }
    // Makes the next updateParameters set the LFO rate again even if the rate ramp has already
    // settled.
    needsRefresh = true;
}

void VxRackFx_FlangerEngine::updateParameters()
{
    using G = FxFlangerData::Group;
    auto valueOf = [this] (int group)
    {
        const auto& p = model.mod[(size_t) group];
        return p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
    };

    rateRamp.setTargetValue (clampValue (0.00001f, 0.999999f, valueOf (G::Rate)));
    // The rate ramp moves one step per stretch here, not one per sample. The curve runs from 0.05
    // to 20 Hz: v = 0.5 gives 0.05 + 19.95 x 10.31 / 127, about 1.67 Hz.
    if (rateRamp.isSmoothing() || needsRefresh)
    {
        const float v = rateRamp.getNextValue();
        lfo.rate.setTargetValue (0.05f + 19.95f * (std::pow (128.0f, v) - 1.0f) / 127.0f);
    }

    depthRamp.setTargetValue (0.1f + 0.899999f * clampValue (0.00001f, 0.999999f, valueOf (G::Depth)));

    const float u = clampValue (0.00001f, 0.999999f, valueOf (G::Offset));
    // Squaring gives finer control of short delays: u = 0.5 yields 0.2575 x 74.97, about 19.3
    // samples at 44.1 kHz.
    offsetRamp.setTargetValue ((0.99f * u * u + 0.01f) * offsetScale);

    stereoRamp.setTargetValue (0.999f * clampValue (0.00001f, 0.999999f, valueOf (G::Stereo)));

    const float c = clampValue (-0.9999999f, 0.9999999f, valueOf (G::Feedback));
    const float sign = c >= 0.0f ? 1.0f : -1.0f;
    // The magnitude runs from 0.1 to 0.95, so the loop gain stays below one and some feedback
    // remains at the centre. A setting of -0.5 gives -(0.1 + 0.85 x 0.616), about -0.62.
    feedbackRamp.setTargetValue (sign * (0.1f + 0.85f * std::pow (std::abs (c), 0.7f)));

    const float m = clampValue (0.0000001f, 0.9999999f, valueOf (G::Mix));
    wetGain.setTargetValue (0.707f * m);
    dryGain.setTargetValue (1.0f - m);

    needsRefresh = false;
}

void VxRackFx_FlangerEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();
    const auto part = juce::jmin (scratch0.getNumSamples(), scratch3.getNumSamples());
    if (block.getNumChannels() < 2 || part == 0)
        return;

    forEachPart (block, part, [this] (const juce::dsp::AudioBlock<float>& stretch) { processPart (stretch); });
}

void VxRackFx_FlangerEngine::processPart (const juce::dsp::AudioBlock<float>& block)
{
    if (! beginBlock (model))
        return;

    updateParameters();

    const auto n = block.getNumSamples();
    auto dry = scratch0.getSubBlock (0, n);
    // renderWet works in place, so the input has to be saved before it runs.
    dry.copyFrom (block);
    captureDry (block, scratch1);

    renderWet (block, (int) n);

    vxdsp::FxRampHelpers::blendDryWet (block, dry, n, dryGain, wetGain);

    mixDry (block, scratch1);
}

void VxRackFx_FlangerEngine::renderWet (const juce::dsp::AudioBlock<float>& block, int n)
{
    lfo.stereoOffset = 0.5f * stereoRamp.getNextValue();

    auto sweep = scratch3.getSubBlock (0, (size_t) n);
    vxdsp::fillStereoLfoPhaseBlock (lfo, sweep, n);
    auto* sw0 = sweep.getChannelPointer (0);
    auto* sw1 = sweep.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        const float depth = depthRamp.getNextValue();
        // The buffer holds LFO phases up to this point; each is replaced by its shaped,
        // depth-scaled sweep value.
        sw0[i] = sweepTable.processSample (sw0[i]) * depth;
        sw1[i] = sweepTable.processSample (sw1[i]) * depth;
    }

    float* data[2] = { block.getChannelPointer (0), block.getChannelPointer (1) };
    const float* sweeps[2] = { sw0, sw1 };
    // Leaves room for the all-pass read behind the longest tap; a ring of 259 samples allows 256.
    const float maxDelay = (float) lines[0].getLength() - 3.0f;

    for (int i = 0; i < n; ++i)
    {
        const float offset = offsetRamp.getNextValue();
        const float g = feedbackRamp.getNextValue();

        for (int c = 0; c < 2; ++c)
        {
            // The feedback added here was computed from the previous sample's output, so the loop
            // needs no same-sample solution.
            lines[c].write (data[c][i] + feedback[c]);
            const float d = juce::jlimit (1.0f, maxDelay, 160.0f * sweeps[c][i] + offset + 20.0f);
            const float y = lines[c].readAllpass (d, allpassState[c]);
            data[c][i] = y;
            // tanh bounds the fed-back value to the range -1 to 1 before the tone filter. The
            // output y itself is not saturated.
            feedback[c] = tone.processSample (c, std::tanh (g * y));
        }
    }

    tone.flushStates();
    // The negated comparison also catches NaN, which would otherwise circulate in the loop; tiny
    // values are zeroed along with it.
    for (auto& f : feedback)
        if (! (std::abs (f) > 1.0e-8f))
            f = 0.0f;
}
