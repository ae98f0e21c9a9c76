/*
 * Feeds the delay lines with the input played backwards in chunks. processDelayLine lets
 * reverseStage record the input into a buffer of about two seconds and read it from the opposite
 * end under a window, then runs the delay loop on the result in reversedBlock. takeWindow sets the
 * chunk length, which must stay below the buffer length.
 */
#include "engine/fx/delay/VxRackFx_RevDelayEngine.h"

#include "engine/fx/models/FxRevDelayData.h"

#include <cmath>

VxRackFx_RevDelayEngine::VxRackFx_RevDelayEngine (FxRevDelayData* m)
    : VxRackFx_DelayEngine (*m, m->mod.data(), 1.5)
{
}

VxRackFx_RevDelayEngine::~VxRackFx_RevDelayEngine() = default;

void VxRackFx_RevDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    VxRackFx_DelayEngine::prepare (newSpec);
    const double rate = spec.sampleRate;

    reverseLength = juce::jmax (2, (int) (2.0 * rate));
    // Zeroed: untouched while the unit is not in the rack.
    reverseBuffer = reverseStorage.allocateBlock (2, (size_t) reverseLength);

    reversedStorage.free();
    reversedBlock = juce::dsp::AudioBlock<float> (reversedStorage, 2, (size_t) juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize));
    reversedBlock.clear();

    // Two humps per pass, one for each half of the chunk, with the value 0 at the start of the
    // pass.
    reverseWindow.initialise ([] (float x) { return std::sqrt (std::abs (std::sin (juce::MathConstants<float>::twoPi * x))); },
                              0.0f, 1.0f, 128);
    windowPosition = 0;
}

// The upper limit keeps windowSamples itself a valid read index, and the lower one keeps the
// division finite. 0.25 s at 48000 Hz gives 12000 samples.
void VxRackFx_RevDelayEngine::takeWindow (float seconds) noexcept
{
    windowSamples = juce::jlimit (1, juce::jmax (1, reverseLength - 1), (int) std::floor (seconds * (float) spec.sampleRate));
    windowStep = 1.0f / (float) windowSamples;
}

void VxRackFx_RevDelayEngine::presetTimeSmoother()
{
    VxRackFx_DelayEngine::presetTimeSmoother();
    // After a reset (and at the first block) the window follows at once.
    windowSeconds = timeLeft;
    takeWindow (timeLeft);
}

void VxRackFx_RevDelayEngine::reverseStage (const juce::dsp::AudioBlock<float>& block)
{
    const int numSamples = (int) block.getNumSamples();
    const int numChannels = (int) juce::jmin ((size_t) 2, block.getNumChannels());

    for (int i = 0; i < numSamples; ++i)
    {
        if (timeLeft != windowSeconds && ! windowChangePending)
        {
            windowSeconds = timeLeft;
            windowChangePending = true;
        }

        if (windowPosition >= windowSamples)
            windowPosition = 0;

        const float w = reverseWindow.processSample ((float) windowPosition * windowStep);

        // The window is 0 at position 0, so a pending length is taken over by the next wrap at the
        // latest.
        if (windowChangePending && w < 0.006f)
        {
            windowChangePending = false;
            takeWindow (windowSeconds);
        }

        // The read runs down while the write runs up. With 100 samples, position 25 reads index 75
        // from the previous pass and position 75 reads index 25 from this one. A window just
        // shortened can make the difference negative, hence the clamp.
        const int readIndex = juce::jlimit (0, reverseLength - 1, windowSamples - windowPosition);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            float* buffer = reverseBuffer.getChannelPointer ((size_t) ch);
            buffer[windowPosition] = block.getChannelPointer ((size_t) ch)[i];
            reversedBlock.getChannelPointer ((size_t) ch)[i] = w * buffer[readIndex];
        }

        ++windowPosition;
    }
}

void VxRackFx_RevDelayEngine::processDelayLine (const juce::dsp::AudioBlock<float>& block)
{
    if (block.getNumChannels() == 0 || reversedBlock.getNumChannels() == 0)
        return;

    const auto numSamples = juce::jmin (block.getNumSamples(), reversedBlock.getNumSamples());
    auto io = block.getSubBlock (0, numSamples);

    const auto gains = beginDelayLoop ((int) numSamples);
    reverseStage (io);

    // With a mono block reverseStage fills only channel 0, so both inputs point there.
    const float* inputs[2] { reversedBlock.getChannelPointer (0),
                             reversedBlock.getChannelPointer (io.getNumChannels() > 1 ? 1 : 0) };

    runDelayLoop (io, inputs, gains, [this] (int ch, int, float t) { return readPlain (ch, t); });

    for (auto& s : readState)
        flushState (s);
}
