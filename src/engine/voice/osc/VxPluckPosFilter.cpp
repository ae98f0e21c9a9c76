/*
 * Adds to each input sample a delayed copy of itself, low-passes the sum at 20 Hz and scales it,
 * in place on one channel. prepare() must come first: until then process() leaves the audio
 * untouched and setDelay() is ignored. setDelay() only stores its value; the delay line takes it
 * up when the next block starts.
 */
#include "engine/voice/osc/VxPluckPosFilter.h"

#include "dsp/kernels/NanGuards.h"

#include <cmath>
#include <limits>

VxPluckPosFilter::VxPluckPosFilter()
{
    lowPass.setup (44100.0, 20.0f, vxdsp::TptOnePole::Mode::lowPass);
}

VxPluckPosFilter::~VxPluckPosFilter() = default;

void VxPluckPosFilter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.numChannels = 1;
    // At 48000 Hz this is 14400 samples; the floor of 1000 takes over below about 3333 Hz.
    capacity = (int) std::lround (juce::jmax (0.3 * spec.sampleRate, 1000.0));
    // A state's cursor runs one block at most: a reset clears what was written.
    delayLine.setMaximumDelay (capacity, (int) juce::jmin (spec.maximumBlockSize, (juce::uint32) std::numeric_limits<int>::max()));
    prepared = true;
    lowPass.setup (spec.sampleRate, 20.0f, vxdsp::TptOnePole::Mode::lowPass);
    reset();
}

void VxPluckPosFilter::reset()
{
    delayLine.reset();
    lowPass.reset();
}

void VxPluckPosFilter::setDelay (float samples) noexcept
{
    if (! prepared)
        return;
    delay = vxdsp::clampSafe (samples, 0.0f, (float) (capacity - 1));
}

bool VxPluckPosFilter::beginBlock() noexcept
{
    if (! prepared)
        return false;
    // Held for the whole block: a mode change reaches processSample() at the next beginBlock().
    blockGain = ampEnvelopeMode ? 11.5f : 9.0f;
    delayLine.setDelay (delay);
    return true;
}

void VxPluckPosFilter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    if (! prepared || block.getNumChannels() < 1)
        return;

    float* data = block.getChannelPointer (0);
    const auto n = block.getNumSamples();
    const float gain = ampEnvelopeMode ? 11.5f : 9.0f;
    delayLine.setDelay (delay);

    for (size_t i = 0; i < n; ++i)
    {
        const float x = data[i];
        const float s = x + delayLine.pushThenPop (x);
        data[i] = lowPass.processSample (s) * gain;
    }
}
