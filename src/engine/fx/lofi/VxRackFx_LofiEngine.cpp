/*
 * Degrades audio block by block: samples are held to imitate a lower rate, quantised to fewer
 * levels, filtered and blended with the input. Each process call first runs updateParameters,
 * which turns the model's positions plus modulation into ramp targets, filter coefficients and
 * display values; the later stages then advance the gain, level and hold-rate ramps sample by
 * sample. The stages overwrite one block in place, so both dry copies are taken before the first
 * of them. prepare has to run first, because process limits its length to the buffers allocated
 * there.
 */
#include "engine/fx/lofi/VxRackFx_LofiEngine.h"

#include "dsp/kernels/RandomSeed.h"
#include "engine/fx/models/FxLofiData.h"
#include "dsp/tables/CurveFunctions.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>

namespace
{
// A stored NaN or infinity becomes the fallback here, before it can reach a ramp or stay in a
// filter's state.
float valueOf (const vxdsp::ModulatableParam& p, float fallback) noexcept
{
    const float v = p.value.load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : fallback;
}

} // namespace

// Restarts the full length from the current value, even in mid-ramp. Integer division drops the
// remainder: 0 to 1000 over 300 steps gives a step of 3, which reaches 897 after 299 calls, and
// next() then sets 1000 on the last. A distance shorter than the length gives step 0, so the value
// waits and jumps at the end. With no length the target applies at once.
void VxRackFx_LofiEngine::IntegerRamp::setTarget (int newTarget) noexcept
{
    if (newTarget == target)
        return;

    target = newTarget;
    if (length <= 0)
    {
        current = target;
        countdown = 0;
        return;
    }

    countdown = length;
    step = (target - current) / length;
}

void VxRackFx_LofiEngine::IntegerRamp::next() noexcept
{
    if (countdown <= 0)
        return;

    if (--countdown == 0)
        current = target;
    else
        current += step;
}

VxRackFx_LofiEngine::VxRackFx_LofiEngine (FxLofiData* m) : model (*m)
{
    for (auto* ramp : { &levelCount, &preGain, &postGain, &lowPassPosition })
        ramp->setCurrentAndTargetValue (1.0f);
    for (auto* ramp : { &highPassPosition, &dryGain, &wetGain })
        ramp->setCurrentAndTargetValue (0.0f);

    quantiser.random.setSeed (vxdsp::nextRandomSeed());

    highPassCoefficients = new juce::dsp::IIR::Coefficients<float> (
        juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderHighPass (44100.0, 20.0f));
    lowPassCoefficients = new juce::dsp::IIR::Coefficients<float> (
        juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (44100.0, 20000.0f));

    // The filters share the coefficient objects by pointer, so when updateParameters assigns
    // through that pointer, both channels and both low-pass stages change together.
    for (int c = 0; c < 2; ++c)
    {
        highPass[c].coefficients = highPassCoefficients;
        lowPass1[c].coefficients = lowPassCoefficients;
        lowPass2[c].coefficients = lowPassCoefficients;
    }
}

VxRackFx_LofiEngine::~VxRackFx_LofiEngine() = default;

int VxRackFx_LofiEngine::bitsFor (float position) noexcept
{
    const float b = juce::jlimit (0.000001f, 1.0f, vxdsp::finiteOr (position, 1.0f));
    // Position 0.5 gives 9.25 and so 9 bits; position 1 gives 16.5, which rounds to 17 and is
    // clamped to 16.
    return juce::jlimit (2, 16, (int) std::round (2.0f + 14.5f * b));
}

int VxRackFx_LofiEngine::holdRateFor (float position) noexcept
{
    const float s = juce::jlimit (0.000001f, 1.0f, vxdsp::finiteOr (position, 1.0f));
    // The curve's rational exp ends slightly below 20 at 1; the top of the
    // range is the full rate, so that the hold stage passes the signal there.
    if (s >= 1.0f)
        return 44100;
    return juce::jlimit (100, 44100, (int) std::nearbyint (100.0f + 44000.0f * vxdsp::exp20Curve (s)));
}

void VxRackFx_LofiEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    // A zero or non-finite sample rate would break the filter design, so 44100 stands in for it.
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;
    const auto maxBlock = (size_t) juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);

    const juce::dsp::ProcessSpec mono { rate, (juce::uint32) maxBlock, 1 };
    for (int c = 0; c < 2; ++c)
    {
        highPass[c].prepare (mono);
        lowPass1[c].prepare (mono);
        lowPass2[c].prepare (mono);
    }

    noiseStorage.free();
    quantiser.noise = juce::dsp::AudioBlock<float> (noiseStorage, 1, maxBlock);
    quantiser.noise.clear();
    controlStorage.free();
    control = juce::dsp::AudioBlock<float> (controlStorage, 2, maxBlock);
    control.clear();
    quantiser.random.setSeed (vxdsp::nextRandomSeed());

    const int length = rampLength (smoothingTime, rate);
    for (auto* ramp : { &levelCount, &preGain, &postGain, &lowPassPosition, &highPassPosition, &dryGain, &wetGain })
        ramp->reset (length);
    // Starting from one level makes the next updateParameters see a changed target, as even 2 bits
    // need 3 levels.
    levelCount.setCurrentAndTargetValue (1.0f);

    // Ends a hold-rate ramp that was under way, since its step was computed for the old length.
    holdRate.length = length;
    holdRate.current = holdRate.target;
    holdRate.countdown = 0;

    rateMin = 100.0f;
    rateMax = 44100.0f;
}

void VxRackFx_LofiEngine::reset()
{
    // Between captures the hold stage outputs these values, so zeroing them stops an old sample
    // from sounding again.
    held[0] = held[1] = 0.0f;
}

bool VxRackFx_LofiEngine::updateParameters()
{
    using G = FxLofiData::Group;
    // Modulation is added after the fallback, so the sum can still leave 0..1 or be non-finite;
    // the code below limits it again for each parameter.
    auto param = [this] (int g, float fallback) { return valueOf (model.mod[(size_t) g], fallback) + blockModulation (model.mod[(size_t) g], 0); };
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    // Bit depth.
    const float levels = std::exp2 ((float) bitsFor (param (G::Bits, 1.0f))) - 1.0f;
    // With 9 bits there are 511 steps and the noise amount is 1/512; with 2 bits, 3 steps and 1/4.
    levelCount.setTargetValue (levels);
    noiseAmount = 1.0f / (levels + 1.0f);
    model.publishDisplayLevels ((int32_t) levelCount.getCurrentValue());

    // Hold rate.
    holdRate.setTarget (holdRateFor (param (G::Rate, 1.0f)));
    if (holdRate.isSmoothing() || needsRefresh)
        model.publishDisplaySampleRate (holdRate.target);

    // Quality.
    const float q = juce::jlimit (0.000001f, 1.0f, vxdsp::finiteOr (param (G::Quality, 1.0f), 1.0f));
    // Lower quality shrinks the signal before the quantiser, so it spans fewer steps, and postGain
    // restores the level. A q of 0.25 gives 0.2 + 0.8 * 0.125 = 0.3 and a post gain of about 3.33.
    // The floor of 0.2 caps the post gain at 5.
    const float g = juce::jmax (0.2f + 0.8f * std::pow (q, 1.5f), 0.2f);
    preGain.setTargetValue (g);
    postGain.setTargetValue (1.0f / g);

    // High-pass.
    highPassPosition.setTargetValue (juce::jlimit (0.00001f, 0.999999f, vxdsp::finiteOr (param (G::HighPass, 0.0f), 0.0f)));
    // The target is set first so that isSmoothing sees a new position. The ramp moves one step per
    // block here, which limits the coefficient design to once per block.
    if (highPassPosition.isSmoothing() || needsRefresh)
    {
        const float v = highPassPosition.getNextValue();
        // The position maps exponentially: 0.5 gives 20 * sqrt(75), about 173 Hz. The cap at 0.47
        // of the rate keeps the cutoff below Nyquist.
        highPassHz = juce::jmin (juce::jmax (highPassMin * std::pow (highPassMax / highPassMin, v), highPassMin), (float) (0.47 * rate));
        *highPassCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderHighPass (rate, highPassHz);
    }

    // Low-pass.
    lowPassPosition.setTargetValue (juce::jlimit (0.00001f, 0.999999f, vxdsp::finiteOr (param (G::LowPass, 1.0f), 1.0f)));
    if (lowPassPosition.isSmoothing() || needsRefresh)
    {
        const float v = lowPassPosition.getNextValue();
        if (v == 1.0f)
        {
            if (! lowPassBypassed)
                for (int c = 0; c < 2; ++c)
                {
                    lowPass1[c].reset();
                    lowPass2[c].reset();
                }
            lowPassBypassed = true;
        }
        else
        {
            lowPassBypassed = false;
            // Position 0.5 gives 100 * sqrt(210), about 1449 Hz. At 44100 Hz the cap is 20727 Hz,
            // so it takes effect before the 21000 maximum.
            lowPassHz = juce::jmin (lowPassMin * std::pow (lowPassMax / lowPassMin, v), (float) (0.47 * rate));
            *lowPassCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (rate, lowPassHz);
        }
    }

    // Dry/wet.
    const float d = juce::jlimit (0.000001f, 1.0f, vxdsp::finiteOr (param (G::DryWet, 1.0f), 1.0f));
    // The two targets sum to 1. At fully wet the method returns false, and process then skips both
    // the dry copy and the blend.
    wetGain.setTargetValue (d);
    dryGain.setTargetValue (1.0f - d);
    return wetGain.getTargetValue() != 1.0f;
}

void VxRackFx_LofiEngine::holdSamples (const juce::dsp::AudioBlock<float>& block)
{
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto n = block.getNumSamples();
    if (n == 0)
        return;

    // At the full rate each sample would be captured anyway, so the block passes unchanged.
    // Storing its last frame and zeroing the counter lets a later rate change start with a capture
    // from a current state.
    if (! holdRate.isSmoothing() && holdRate.current == holdPeriod)
    {
        for (size_t c = 0; c < channels; ++c)
            held[c] = block.getChannelPointer (c)[n - 1];
        holdCounter = 0;
        return;
    }

    for (size_t i = 0; i < n; ++i)
    {
        holdRate.next();
        // The counter loses the rate on each frame and gains 44100 on each capture. At 22050 it
        // settles into a capture every second frame. Carrying the remainder over keeps the average
        // right for rates that do not divide 44100. The ratio applies to the host's frames,
        // whatever the real sample rate.
        holdCounter -= holdRate.current;
        if (holdCounter <= 0)
        {
            holdCounter += holdPeriod;
            for (size_t c = 0; c < channels; ++c)
                held[c] = block.getChannelPointer (c)[i];
        }
        for (size_t c = 0; c < channels; ++c)
            block.getChannelPointer (c)[i] = held[c];
    }
}

void VxRackFx_LofiEngine::applyRamp (const juce::dsp::AudioBlock<float>& block, LinearRamp& ramp)
{
    const auto n = block.getNumSamples();
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());
    for (size_t i = 0; i < n; ++i)
    {
        // One ramp step per frame, taken outside the channel loop, gives both channels the same
        // gain and keeps the ramp's duration independent of the channel count.
        const float g = ramp.getNextValue();
        for (size_t c = 0; c < channels; ++c)
            block.getChannelPointer (c)[i] *= g;
    }
}

void VxRackFx_LofiEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
    {
        needsRefresh = false;
        return;
    }

    const auto& output = context.getOutputBlock();
    // Limited by the smallest buffer, so a block longer than the prepared size cannot overrun the
    // scratch or control data.
    const auto numSamples = juce::jmin (output.getNumSamples(), scratch0.getNumSamples(), control.getNumSamples());
    if (numSamples == 0 || output.getNumChannels() == 0)
        return;

    auto block = output.getSubBlock (0, numSamples);
    const bool mixNeeded = updateParameters();
    auto dry = scratch0.getSubBlock (0, numSamples);
    // This copy feeds the effect's own dry/wet blend; scratch1 belongs to the captureDry and
    // mixDry pair, so no stage between them may write to it.
    if (mixNeeded)
        dry.copyFrom (block);
    captureDry (block, scratch1);

    holdSamples (block);

    // With the stored Bits value at 1, no level ramp and no refresh, the whole stage is skipped,
    // quality gains included.
    const bool quantise = levelCount.isSmoothing()
                          || valueOf (model.mod[FxLofiData::Bits], 1.0f) < 1.0f
                          || needsRefresh;
    if (quantise)
    {
        applyRamp (block, preGain);
        const int mode = model.mode.load (std::memory_order_relaxed);

        if (levelCount.isSmoothing())
        {
            float* s = control.getChannelPointer (0);
            float* r = control.getChannelPointer (1);
            for (size_t i = 0; i < numSamples; ++i)
            {
                // While the level count ramps, each sample needs its own scale (half the levels)
                // and reciprocal; the 0.5 floor keeps the division finite.
                s[i] = 0.5f * levelCount.getNextValue();
                r[i] = 1.0f / juce::jmax (s[i], 0.5f);
            }
            vxdsp::quantiseBlockModulated (quantiser, block, control.getSingleChannelBlock (0).getSubBlock (0, numSamples),
                                    control.getSingleChannelBlock (1).getSubBlock (0, numSamples), noiseAmount, mode);
        }
        else
        {
            const float s = juce::jmax (0.5f * levelCount.getCurrentValue(), 0.5f);
            vxdsp::quantiseBlock (quantiser, block, s, 1.0f / s, noiseAmount, mode);
        }

        applyRamp (block, postGain);
    }

    if (block.getNumChannels() == 2)
    {
        for (size_t c = 0; c < 2; ++c)
        {
            auto channel = block.getSingleChannelBlock (c);
            juce::dsp::ProcessContextReplacing<float> filterContext (channel);
            highPass[c].process (filterContext);
            // Set only after the high-pass has run, so the bypass affects just the two low-pass
            // stages, which in series form the fourth-order slope.
            filterContext.isBypassed = lowPassBypassed;
            lowPass1[c].process (filterContext);
            lowPass2[c].process (filterContext);
        }
    }

    if (mixNeeded)
    {
        applyRamp (dry, dryGain);
        applyRamp (block, wetGain);
        block.add (dry);
    }

    mixDry (block, scratch1);
    needsRefresh = false;
}
