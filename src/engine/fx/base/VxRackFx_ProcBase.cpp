/*
 * Supplies effect engines with an on/off crossfade, modulation sums and an idle check. An engine
 * calls beginBlock once per block, then captureDry before it overwrites the audio and mixDry after
 * it. The wet and dry ramps have the same length and start together, so the two halves of the fade
 * stay aligned. Modulation depths pass through an S-curve before the sources are summed, either
 * once per block or for each sample. Scratch and modulation memory is only viewed here, so its
 * owner must keep it alive while the engine runs.
 */
#include "engine/fx/base/VxRackFx_ProcBase.h"

#include "dsp/mod/AddModSource.h"
#include "dsp/tables/CurveFunctions.h"
#include "dsp/mod/ModulationRouting.h"
#include "models/FxDataModelBase.h"
#include "dsp/mod/ModulatableParam.h"

#include <cmath>

VxRackFx_ProcBase::VxRackFx_ProcBase()
{
    for (int c = 0; c < 2; ++c)
    {
        wetRamp[c].reset (0);
        dryRamp[c].reset (0);
        wetRamp[c].setCurrentAndTargetValue (0.0f);
        dryRamp[c].setCurrentAndTargetValue (0.0f);
    }
}

VxRackFx_ProcBase::~VxRackFx_ProcBase() = default;

int VxRackFx_ProcBase::rampLength (double seconds, double sampleRate) noexcept
{
    // Rounds down to whole samples: 0.001 s at 44100 Hz is 44.1, so 44 steps. A NaN or infinite
    // product gives 0 steps, and a negative one is raised to 0.
    const double n = std::floor (seconds * sampleRate);
    return std::isfinite (n) ? (int) juce::jlimit (0.0, 1.0e8, n) : 0;
}

void VxRackFx_ProcBase::prepareRamps (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const int length = rampLength ((double) 0.05f, spec.sampleRate);

    for (int c = 0; c < 2; ++c)
    {
        // reset takes the step count and ends any running ramp, so the steady values are set after
        // it.
        wetRamp[c].reset (length);
        dryRamp[c].reset (length);
        wetRamp[c].setCurrentAndTargetValue (1.0f);
        dryRamp[c].setCurrentAndTargetValue (0.0f);
    }
}

void VxRackFx_ProcBase::setOnOff (bool on) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        // Jumping to the start value first gives the next call a target that differs from the
        // current one. Without it, setTargetValue would return early when that target was already
        // set, and no fade would run.
        wetRamp[c].setCurrentAndTargetValue (on ? 0.0f : 1.0f);
        wetRamp[c].setTargetValue (on ? 1.0f : 0.0f);
        dryRamp[c].setCurrentAndTargetValue (on ? 1.0f : 0.0f);
        dryRamp[c].setTargetValue (on ? 0.0f : 1.0f);
    }
}

namespace
{
void applyRamp (float* data, size_t numSamples, VxRackFx_ProcBase::LinearRamp& ramp) noexcept
{
    size_t i = 0;
    // Only the moving stretch needs a gain per sample. With 100 steps left and 256 samples, 100
    // are scaled one by one and the other 156 by the final gain in one vector call.
    for (; i < numSamples && ramp.isSmoothing(); ++i)
        data[i] *= ramp.getNextValue();

    if (i < numSamples)
        juce::FloatVectorOperations::multiply (data + i, ramp.getTargetValue(), (int) (numSamples - i));
}
} // namespace

void VxRackFx_ProcBase::captureDry (const juce::dsp::AudioBlock<float>& input, const juce::dsp::AudioBlock<float>& dry) noexcept
{
    // Channel 0 decides for both channels. The dry ramps advance only in this method, so it must
    // see the same stretch of audio as the matching mixDry.
    if (! dryRamp[0].isSmoothing() || input.getNumChannels() != dry.getNumChannels())
        return;

    const auto numSamples = juce::jmin (input.getNumSamples(), dry.getNumSamples());
    const auto numChannels = juce::jmin ((size_t) 2, dry.getNumChannels());
    auto target = dry.getSubBlock (0, numSamples);
    target.copyFrom (input.getSubBlock (0, numSamples));

    for (size_t c = 0; c < numChannels; ++c)
        applyRamp (target.getChannelPointer (c), numSamples, dryRamp[c]);
}

void VxRackFx_ProcBase::mixDry (const juce::dsp::AudioBlock<float>& output, const juce::dsp::AudioBlock<float>& dry) noexcept
{
    // The wet ramps have not yet moved for this part, so a fade that ended inside captureDry still
    // counts as running here and its last samples get mixed.
    if (! wetRamp[0].isSmoothing() || output.getNumChannels() != dry.getNumChannels())
        return;

    const auto numChannels = juce::jmin ((size_t) 2, output.getNumChannels());
    for (size_t c = 0; c < numChannels; ++c)
        applyRamp (output.getChannelPointer (c), output.getNumSamples(), wetRamp[c]);

    const auto numSamples = juce::jmin (output.getNumSamples(), dry.getNumSamples());
    output.getSubBlock (0, numSamples).add (dry.getSubBlock (0, numSamples));
}

float VxRackFx_ProcBase::modDepthCurve (float depth, int curve) const noexcept
{
    if (! juce::isPositiveAndBelow (curve, vxdsp::SharedSCurveTables::numFloatCurves))
        curve = 0;
    return vxdsp::lookupSymmetric (sCurves->curve (curve), depth);
}

float VxRackFx_ProcBase::addBlockModulation (float value, int source1, float depth1,
                                             int source2, float depth2, int curve) const noexcept
{
    return value + vxdsp::getModulationAmount (modSources, modScalars,
                                        source1, modDepthCurve (depth1, curve),
                                        source2, modDepthCurve (depth2, curve));
}

float VxRackFx_ProcBase::blockModulation (const vxdsp::ModulatableParam& param, int curve) const noexcept
{
    // An unmodulated parameter skips the curve lookups and the source sum. The fields are separate
    // relaxed atomics, so a simultaneous edit may be seen half done for one block.
    if (! param.modulated.load (std::memory_order_relaxed))
        return 0.0f;

    return addBlockModulation (0.0f,
                               param.source1.load (std::memory_order_relaxed), param.depth1.load (std::memory_order_relaxed),
                               param.source2.load (std::memory_order_relaxed), param.depth2.load (std::memory_order_relaxed),
                               curve);
}

void VxRackFx_ProcBase::buildModBlock (const juce::dsp::AudioBlock<float>& block, int source1, float depth1,
                                       int source2, float depth2, int numSamples, int curve) const noexcept
{
    if (block.getNumChannels() == 0)
        return;

    // A negative count becomes 0, and one beyond the view is cut to the view's length.
    const auto count = (size_t) juce::jlimit (0, (int) block.getNumSamples(), numSamples);
    auto channel = block.getSingleChannelBlock (0).getSubBlock (0, count);
    channel.clear();

    // Slots with source 0 or below, or with zero depth, add nothing, so with both unused the
    // channel stays at the zeros just written.
    if (source1 > 0 && depth1 != 0.0f)
        vxdsp::addModSource (channel, modScalars, modSources, source1, modDepthCurve (depth1, curve));
    if (source2 > 0 && depth2 != 0.0f)
        vxdsp::addModSource (channel, modScalars, modSources, source2, modDepthCurve (depth2, curve));

    auto* data = channel.getChannelPointer (0);
    // jlimit lets NaN through because its comparisons are all false, hence the separate test. Two
    // slots adding 0.8 and 0.5 give 1.3, which is held at 1.
    for (size_t i = 0; i < count; ++i)
        data[i] = std::isnan (data[i]) ? 0.0f : juce::jlimit (-0.9999999f, 1.0f, data[i]);
}

void VxRackFx_ProcBase::buildModBlock (const juce::dsp::AudioBlock<float>& block, const vxdsp::ModulatableParam& param,
                                       int numSamples, int curve) const noexcept
{
    buildModBlock (block,
                   param.source1.load (std::memory_order_relaxed), param.depth1.load (std::memory_order_relaxed),
                   param.source2.load (std::memory_order_relaxed), param.depth2.load (std::memory_order_relaxed),
                   numSamples, curve);
}

void VxRackFx_ProcBase::setScratchViews (const juce::dsp::AudioBlock<float> (&views)[numScratchViews]) noexcept
{
    scratch0 = views[0];
    scratch1 = views[1];
    scratch2 = views[2];
    scratch3 = views[3];
    scratch4 = views[4];
}

void VxRackFx_ProcBase::setModulationViews (juce::dsp::AudioBlock<float> sources, juce::dsp::AudioBlock<float> scalars) noexcept
{
    modSources = sources;
    modScalars = scalars;
}

bool VxRackFx_ProcBase::beginBlock (FxDataModelBase& model)
{
    // The exchange clears the flag as it reads it, so a change starts one fade rather than
    // restarting it in each block.
    if (model.onOffChanged.exchange (false, std::memory_order_acq_rel))
        setOnOff (model.isOn.load (std::memory_order_relaxed));

    // While the fade-out still runs, the engine keeps processing although it is off. The first
    // call after the fade resets the engine, and later ones find active false and return at once.
    if (! model.isOn.load (std::memory_order_relaxed) && ! wetRamp[0].isSmoothing())
    {
        if (active)
        {
            active = false;
            reset();
        }
        return false;
    }

    active = true;
    return true;
}
