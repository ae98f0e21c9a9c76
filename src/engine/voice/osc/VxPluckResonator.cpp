#include "engine/voice/osc/VxPluckResonator.h"

#include "engine/voice/dsp/NanGuards.h"

#include <cmath>

VxPluckResonator::VxPluckResonator() = default;
VxPluckResonator::~VxPluckResonator() = default;

void VxPluckResonator::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.numChannels = 1;
    capacity = juce::jmax (4, (int) std::lround (spec.sampleRate));
    delayLine = std::make_unique<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>> (capacity);
    delayLine->prepare (spec);
    note = 48;
    reset();
}

void VxPluckResonator::reset()
{
    if (delayLine != nullptr)
        delayLine->reset();
    feedback = 0.0f;
}

float VxPluckResonator::setNote (int key) noexcept
{
    note = juce::jlimit (0, 127, key);
    frequency = (float) (440.0 * std::pow (2.0, (note - 69) / 12.0));
    targetDelay = (float) spec.sampleRate / frequency - 1.0f;
    updateLoopLatency();
    reset();
    return targetDelay;
}

void VxPluckResonator::setDecayTime (float seconds) noexcept
{
    loopGain = std::exp (-6.9077554f / juce::jmax (seconds * frequency, 1.0e-6f));
}

void VxPluckResonator::setPitchOffset (float a, float b) noexcept
{
    setFrequency (440.0f * std::pow (2.0f, ((float) note - 69.0f + a + b) * 0.08333333f));
}

void VxPluckResonator::setFrequency (float hz) noexcept
{
    frequency = juce::jmax (finiteOr (hz, 440.0f), 1.0e-3f);
    targetDelay = (float) spec.sampleRate / frequency - 1.0f;
    updateLoopLatency();
}

void VxPluckResonator::updateLoopLatency() noexcept
{
    // Phase delay of the loop's averaging low-pass 1 / (1 - 0.5 z^-1) at the
    // string's frequency (one sample towards DC).
    const double w = juce::MathConstants<double>::twoPi * (double) frequency / juce::jmax (spec.sampleRate, 1.0);
    loopLatency = w > 1.0e-6 && w < juce::MathConstants<double>::pi
                      ? (float) (std::atan2 (0.5 * std::sin (w), 1.0 - 0.5 * std::cos (w)) / w)
                      : 1.0f;
}

void VxPluckResonator::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    if (delayLine == nullptr || block.getNumChannels() < 1)
        return;

    float* data = block.getChannelPointer (0);
    const auto n = block.getNumSamples();
    // The feedback enters one sample late and the averaging low-pass delays
    // it further; the delay line is read shorter by the low-pass's share so
    // that the whole loop lasts sample rate / frequency samples.
    const float delay = clampSafe (targetDelay - loopLatency, 0.0f, (float) (capacity - 1));
    const float g = finiteOr (loopGain, 0.0f);

    for (size_t i = 0; i < n; ++i)
    {
        delayLine->pushSample (0, data[i] + feedback);
        const float delayed = delayLine->popSample (0, delay);
        const float y = delayed * g * 0.5f + lastOutput * 0.5f;
        lastOutput = std::isfinite (y) ? y : 0.0f;
        feedback = lastOutput;
        data[i] = lastOutput;
    }
}
