/*
 * Degrades the wet signal of the delay with a bit quantiser followed by a low-pass. Both act in
 * processWet, after the feedback loop, so the repeats stored in the lines stay unquantised.
 * updateExtraParameters sets the level count, noise amplitude and cutoff beforehand, while the
 * base class's needsRefresh is still set.
 */
#include "engine/fx/delay/VxRackFx_LofiDelayEngine.h"

#include "dsp/kernels/RandomSeed.h"
#include "engine/fx/models/FxLofiDelayData.h"
#include "dsp/tables/CurveFunctions.h"

#include <cmath>

VxRackFx_LofiDelayEngine::VxRackFx_LofiDelayEngine (FxLofiDelayData* m)
    : VxRackFx_DelayEngine (*m, m->mod.data(), 1.6), lofiModel (*m)
{
    bitRamp.setCurrentAndTargetValue (1.0f);
    lofiLowPassRamp.setCurrentAndTargetValue (1.0f);
    quantiser.random.setSeed (vxdsp::nextRandomSeed());
}

VxRackFx_LofiDelayEngine::~VxRackFx_LofiDelayEngine() = default;

void VxRackFx_LofiDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // Taken from newSpec, because the base class prepares only further down.
    const double rate = newSpec.sampleRate > 0.0 && std::isfinite (newSpec.sampleRate) ? newSpec.sampleRate : 44100.0;

    noiseStorage.free();
    quantiser.noise = juce::dsp::AudioBlock<float> (noiseStorage, 1, (size_t) juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize));
    quantiser.noise.clear();
    quantiser.random.setSeed (vxdsp::nextRandomSeed());

    lowPass.setSampleRate (rate);
    lowPass.updateCoefficients();

    // No range reaches above half the sample rate.
    const float nyquist = (float) (0.5 * rate);
    // The pointers change the range members themselves: at a rate of 22050 the low-pass top of
    // 16000 drops to 11025.
    for (auto range : { std::make_pair (&lowPassMin, &lowPassMax), std::make_pair (&highPassMin, &highPassMax),
                        std::make_pair (&lofiLowPassMin, &lofiLowPassMax) })
    {
        *range.second = juce::jmin (*range.second, nyquist);
        // Keeps a range from running backwards when its lower end also lies above the limit.
        if (*range.first > *range.second)
            *range.first = *range.second;
    }

    VxRackFx_DelayEngine::prepare (newSpec);

    for (auto* ramp : { &bitRamp, &lofiLowPassRamp })
        ramp->reset (rampLength (smoothingTime, rate));
}

int VxRackFx_LofiDelayEngine::bitsFor (float position) noexcept
{
    const float v = juce::jlimit (0.000001f, 0.999999f, std::isfinite (position) ? position : 1.0f);
    // A position of 0.5 gives 9.25, hence 9 bits; the ends give 2 and 16. Non-finite positions
    // count as 1.
    return juce::jlimit (2, 16, (int) std::nearbyint (v * 14.5f + 2.0f));
}

void VxRackFx_LofiDelayEngine::updateExtraParameters()
{
    using G = FxLofiDelayData::Group;

    const float bitValue = lofiModel.mod[G::Bits].value.load (std::memory_order_relaxed) + groupModulation (G::Bits, 0);
    const float levels = std::exp2 ((float) bitsFor (bitValue)) - 1.0f;
    bitRamp.setTargetValue (levels);
    // Equals 2 to the power of minus bits: 9 bits give 511 levels and an amplitude of 1/512.
    noiseAmplitude = 1.0f / (levels + 1.0f);

    float u = lofiModel.mod[G::LofiLowPass].value.load (std::memory_order_relaxed) + groupModulation (G::LofiLowPass, 0);
    lofiLowPassRamp.setTargetValue (juce::jlimit (0.000001f, 0.999999f, std::isfinite (u) ? u : 1.0f));

    // The filter is recomputed only while its ramp moves or after a reset.
    if (lofiLowPassRamp.isSmoothing() || needsRefresh)
    {
        u = juce::jlimit (0.00001f, 0.999999f, lofiLowPassRamp.getNextValue());
        lowPass.cutoff = lofiLowPassMin + vxdsp::exp20Curve (u) * (lofiLowPassMax - lofiLowPassMin);
        lowPass.updateCoefficients();
    }
}

void VxRackFx_LofiDelayEngine::processWet (const juce::dsp::AudioBlock<float>& block)
{
    const float bits = lofiModel.mod[FxLofiDelayData::Bits].value.load (std::memory_order_relaxed);
    // At the full setting the quantiser is skipped, but only once the ramp has settled, so the
    // change does not jump.
    quantised = bitRamp.isSmoothing() || ! (bits >= 1.0f);
    // Half the level count is the scale per unit of a bipolar signal: 511 gives 255.5. The ramp
    // advances even when the quantiser is skipped.
    const float a = 0.5f * bitRamp.getNextValue();

    if (quantised && a > 0.0f)
        vxdsp::quantiseBlock (quantiser, block, a, 1.0f / a, noiseAmplitude, lofiModel.mode.load (std::memory_order_relaxed));

    // Runs in either case, and after the quantiser so that it also filters the noise added there.
    lowPass.process (block);
}
