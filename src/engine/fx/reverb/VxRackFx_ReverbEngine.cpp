/*
 * Runs a reverb in place on the block: the dry signal is copied aside, the input goes through
 * diffuser, tank and tone filter, and the two are blended sample by sample. beginBlock() gates
 * both process() and advanceIdle(), and each then calls updateParameters(), which turns the
 * model's values into clamped targets for the units. The cutoff ramps move one step a block, while
 * the dry, wet and output gains move one step a sample.
 */
#include "engine/fx/reverb/VxRackFx_ReverbEngine.h"

#include "dsp/kernels/FxDelayHelpers.h"
#include "engine/fx/models/FxReverbData.h"

#include <cmath>

VxRackFx_ReverbEngine::VxRackFx_ReverbEngine (FxReverbData* m) : model (*m)
{
    // Position 0 is 20 Hz for the high-pass and 1 is 19900 Hz for the low-pass, so both filters
    // start at their widest. The output gain starts at 0 although its target is at least 1, which
    // fades the wet signal in.
    highPassRamp.setCurrentAndTargetValue (0.0f);
    lowPassRamp.setCurrentAndTargetValue (1.0f);
    dryGain.setCurrentAndTargetValue (0.5f);
    wetGain.setCurrentAndTargetValue (0.5f);
    outputGain.setCurrentAndTargetValue (0.0f);
}

VxRackFx_ReverbEngine::~VxRackFx_ReverbEngine() = default;

void VxRackFx_ReverbEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    // A zero, negative or non-finite rate becomes 44100, and this is stored in spec before the
    // diffuser and tank are prepared from it.
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;
    spec.sampleRate = rate;

    lowPassCeiling = 0.5f * (float) rate;
    diffuser.prepare (spec);
    tank.prepare (spec);

    toneFilter.setSampleRate (rate);
    toneFilter.updateCoefficient (0);
    toneFilter.updateCoefficient (1);
    toneFilter.setCutoff (0, 25.0f);
    toneFilter.setCutoff (1, 12000.0f);

    outputGain.reset (rampLength ((double) 0.001f, rate));
    for (auto* ramp : { &highPassRamp, &lowPassRamp, &dryGain, &wetGain })
        ramp->reset (rampLength (smoothingTime, rate));

    reset();
}

void VxRackFx_ReverbEngine::reset()
{
    diffuser.reset();
    tank.reset();
    toneFilter.reset();
}

float VxRackFx_ReverbEngine::modulatedValue (int group) const noexcept
{
    const auto& p = model.mod[(size_t) group];
    const float v = p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
    // A NaN or infinite sum becomes 0, which the clamp in updateParameters() then lifts to the
    // parameter's lower limit.
    return std::isfinite (v) ? v : 0.0f;
}

void VxRackFx_ReverbEngine::updateParameters()
{
    using G = FxReverbData::Group;
    auto clamped = [this] (int group, float low, float high) { return juce::jlimit (low, high, modulatedValue (group)); };

    diffuser.setPreDelay (clamped (G::PreDelay, 0.000001f, 1.0f));
    tank.setDecay (clamped (G::Decay, 0.000001f, 1.0f));
    tank.setDamping (clamped (G::Damping, 0.000001f, 1.0f));
    tank.setModulation (clamped (G::Rate, 0.000001f, 1.0f), clamped (G::Depth, 0.000001f, 1.0f));

    const float gain = clamped (G::Gain, 0.000001f, 1.0f);
    // The value maps linearly to 0 to 12 dB and then to a factor: 0.5 gives 6 dB, about 2.0.
    outputGain.setTargetValue (std::pow (10.0f, 12.0f * gain / 20.0f));

    highPassRamp.setTargetValue (clamped (G::HighPass, 0.00001f, 0.999999f));
    lowPassRamp.setTargetValue (clamped (G::LowPass, 0.00001f, 0.999999f));

    // A settled ramp skips the logarithms unless needsRefresh forces the cutoff to be set. The
    // interpolation is logarithmic in frequency, so p = 0.5 gives the geometric mean, about 161
    // Hz.
    if (highPassRamp.isSmoothing() || needsRefresh)
    {
        const float p = highPassRamp.getNextValue();
        toneFilter.setCutoff (0, std::exp (std::log (highPassMin) + (std::log (highPassMax) - std::log (highPassMin)) * p));
    }

    if (lowPassRamp.isSmoothing() || needsRefresh)
    {
        const float p = lowPassRamp.getNextValue();
        const float hz = std::exp (std::log (lowPassMin) + (std::log (lowPassMax) - std::log (lowPassMin)) * p);
        // At 32000 Hz a fully open low-pass would ask for 19900 Hz and is held to 16000.
        toneFilter.setCutoff (1, juce::jmin (hz, lowPassCeiling));
    }

    const float mix = clamped (G::Mix, 0.0000001f, 0.9999999f);
    vxdsp::FxDelayHelpers::setMixGainsFromCurve (*curves, mix, model.mixCurve.load (std::memory_order_relaxed), wetGain, dryGain);

    needsRefresh = false;
}

void VxRackFx_ReverbEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
        return;

    const auto& block = context.getOutputBlock();
    const auto numSamples = juce::jmin (block.getNumSamples(), scratch0.getNumSamples());

    updateParameters();

    if (numSamples == 0 || block.getNumChannels() == 0)
    {
        // The per-block ramps still take their step.
        juce::dsp::AudioBlock<float> empty;
        tank.process (juce::dsp::ProcessContextReplacing<float> (empty));
        return;
    }

    auto io = block.getSubBlock (0, numSamples);
    auto dry = scratch0.getSubBlock (0, numSamples);
    // The chain below overwrites io, so the dry signal has to be saved first.
    dry.copyFrom (io);
    captureDry (dry, scratch1);

    io.multiplyBy (0.2f);
    diffuser.process (juce::dsp::ProcessContextReplacing<float> (io));
    tank.process (juce::dsp::ProcessContextReplacing<float> (io));
    toneFilter.process (io, (int) numSamples);

    io.multiplyBy (4.1f);

    const auto numChannels = juce::jmin (io.getNumChannels(), dry.getNumChannels());
    for (size_t i = 0; i < numSamples; ++i)
    {
        const float out = outputGain.getNextValue();
        const float gd = dryGain.getNextValue();
        // The output gain scales the wet part only: with out = 2 and both mix gains at 0.5, wet
        // counts 1.0 and dry 0.5.
        const float gw = wetGain.getNextValue() * out;
        for (size_t ch = 0; ch < numChannels; ++ch)
            io.getChannelPointer (ch)[i] = io.getChannelPointer (ch)[i] * gw + dry.getChannelPointer (ch)[i] * gd;
    }

    mixDry (io, scratch1);
}

void VxRackFx_ReverbEngine::advanceIdle (int numSamples) noexcept
{
    if (! beginBlock (model))
        return;

    updateParameters();
    // Moves the tank's modulation on without computing audio, by no more samples than the scratch
    // block holds.
    tank.advance (juce::jlimit (0, (int) scratch0.getNumSamples(), numSamples));
}
