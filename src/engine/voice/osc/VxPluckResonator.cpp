#include "engine/voice/osc/VxPluckResonator.h"

#include "dsp/kernels/NanGuards.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float ln1000 = 6.9077554f;   // -ln 0.001: 60 dB
} // namespace

VxPluckResonator::VxPluckResonator() = default;
VxPluckResonator::~VxPluckResonator() = default;

void VxPluckResonator::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.numChannels = 1;
    capacity = juce::jmax (4, (int) std::lround (spec.sampleRate));
    // A state's cursor runs one block at most: a reset clears what was written.
    delayLine.setMaximumDelay (capacity, (int) juce::jmin (spec.maximumBlockSize, (juce::uint32) std::numeric_limits<int>::max()));
    responseRate = 0.0;
    prepared = true;
    note = 48;
    reset();
}

void VxPluckResonator::reset()
{
    delayLine.reset();
    feedback = 0.0f;
}

float VxPluckResonator::setNote (int key) noexcept
{
    note = juce::jlimit (0, 127, key);
    frequency = (float) (440.0 * std::pow (2.0, (note - 69) / 12.0));
    targetDelay = (float) spec.sampleRate / frequency - 1.0f;
    updateLoopResponse();
    reset();
    return targetDelay;
}

void VxPluckResonator::setDecayTime (float seconds) noexcept
{
    // Each pass loses 60 dB / (seconds x frequency) in all; the gain makes up
    // for what the loop's filters already take at the string's frequency.
    // The lowest frequencies pass those filters whole and keep ringing with
    // the gain alone: it stays low enough that they lose 60 dB within
    // `lowFrequencyTimeFactor` times the set time.
    // The same time, frequency and loss give the same gain.
    if (seconds == decayFor[0] && frequency == decayFor[1] && loopLoss == decayFor[2])
        return;
    decayFor[0] = seconds;
    decayFor[1] = frequency;
    decayFor[2] = loopLoss;

    const float periods = juce::jmax (seconds * frequency, 1.0e-6f);
    const float passGain = std::exp (-ln1000 / periods);
    loopGain = juce::jmin (passGain / loopLoss, std::exp (-ln1000 / (lowFrequencyTimeFactor * periods)));
}

void VxPluckResonator::setPitchOffset (float a, float b) noexcept
{
    setFrequency (440.0f * std::pow (2.0f, ((float) note - 69.0f + a + b) * 0.08333333f));
}

void VxPluckResonator::setFrequency (float hz) noexcept
{
    const float f = juce::jmax (vxdsp::finiteOr (hz, 440.0f), 1.0e-3f);
    if (f == frequency && responseRate == spec.sampleRate)
        return;   // delay and loop response as they are
    frequency = f;
    targetDelay = (float) spec.sampleRate / frequency - 1.0f;
    updateLoopResponse();
}

void VxPluckResonator::updateLoopResponse() noexcept
{
    responseRate = spec.sampleRate;
    // Phase delay of the loop's averaging low-pass 1 / (1 - 0.5 z^-1) at the
    // string's frequency (one sample towards DC).
    const double w = juce::MathConstants<double>::twoPi * (double) frequency / juce::jmax (spec.sampleRate, 1.0);
    const bool inBand = w > 1.0e-6 && w < juce::MathConstants<double>::pi;
    loopLatency = inBand ? (float) (std::atan2 (0.5 * std::sin (w), 1.0 - 0.5 * std::cos (w)) / w) : 1.0f;

    // What one pass keeps at that frequency: the low-pass's magnitude
    // 0.5 / |1 - 0.5 e^-jw| times that of the delay line's linear
    // interpolation, |1 - a + a e^-jw| for a read between two samples.
    if (! inBand)
    {
        loopLoss = 1.0f;
        return;
    }
    const double average = 0.5 / std::sqrt (1.25 - std::cos (w));
    const double delay = (double) vxdsp::clampSafe (targetDelay - loopLatency, 0.0f, (float) juce::jmax (0, capacity - 1));
    const double a = delay - std::floor (delay);
    const double interpolation = std::sqrt (juce::jmax (0.0, 1.0 - 2.0 * a * (1.0 - a) * (1.0 - std::cos (w))));
    loopLoss = (float) juce::jmax (average * interpolation, 1.0e-3);
}

bool VxPluckResonator::beginBlock() noexcept
{
    if (! prepared)
        return false;
    blockGain = vxdsp::finiteOr (loopGain, 0.0f);
    delayLine.setDelay (vxdsp::clampSafe (targetDelay - loopLatency, 0.0f, (float) (capacity - 1)));
    return true;
}

void VxPluckResonator::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    if (! prepared || block.getNumChannels() < 1)
        return;

    float* data = block.getChannelPointer (0);
    const auto n = block.getNumSamples();
    // The feedback enters one sample late and the averaging low-pass delays
    // it further; the delay line is read shorter by the low-pass's share so
    // that the whole loop lasts sample rate / frequency samples.
    const float delay = vxdsp::clampSafe (targetDelay - loopLatency, 0.0f, (float) (capacity - 1));
    const float g = vxdsp::finiteOr (loopGain, 0.0f);
    delayLine.setDelay (delay);

    for (size_t i = 0; i < n; ++i)
    {
        const float delayed = delayLine.pushThenPop (data[i] + feedback);
        const float y = delayed * g * 0.5f + lastOutput * 0.5f;
        lastOutput = std::isfinite (y) ? y : 0.0f;
        feedback = lastOutput;
        data[i] = lastOutput;
    }
}
