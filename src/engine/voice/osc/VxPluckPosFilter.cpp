#include "engine/voice/osc/VxPluckPosFilter.h"

#include "dsp/kernels/NanGuards.h"

#include <cmath>

VxPluckPosFilter::VxPluckPosFilter()
{
    lowPass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    lowPass.setCutoffFrequency (20.0f);
}

VxPluckPosFilter::~VxPluckPosFilter() = default;

void VxPluckPosFilter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.numChannels = 1;
    capacity = (int) std::lround (juce::jmax (0.3 * spec.sampleRate, 1000.0));
    delayLine = std::make_unique<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>> (capacity);
    delayLine->prepare (spec);
    lowPass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    lowPass.prepare (spec);
    lowPass.setCutoffFrequency (20.0f);
    reset();
}

void VxPluckPosFilter::reset()
{
    if (delayLine != nullptr)
        delayLine->reset();
    lowPass.reset();
}

void VxPluckPosFilter::setDelay (float samples) noexcept
{
    if (delayLine == nullptr)
        return;
    delay = vxdsp::clampSafe (samples, 0.0f, (float) (capacity - 1));
}

void VxPluckPosFilter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    if (delayLine == nullptr || block.getNumChannels() < 1)
        return;

    float* data = block.getChannelPointer (0);
    const auto n = block.getNumSamples();
    const float gain = ampEnvelopeMode ? 11.5f : 9.0f;

    for (size_t i = 0; i < n; ++i)
    {
        const float x = data[i];
        delayLine->pushSample (0, x);
        const float s = x + delayLine->popSample (0, delay);
        data[i] = lowPass.processSample (0, s) * gain;
    }
}
