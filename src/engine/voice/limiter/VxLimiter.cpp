/*
 * Each piece of a block is copied aside, and the larger absolute value of its channels becomes the
 * side chain. computeGains follows that with the envelope, writes the delayed audio to the output
 * and one gain per sample to gainBuffer, and process then multiplies the two. The delay lines and
 * the peak history share one write index, so an age in samples means the same in both. prepare has
 * to run first: until then the buffers have no length and process returns at once.
 */
#include "engine/voice/limiter/VxLimiter.h"

#include <cmath>

VxLimiter::FastEnvelope::FastEnvelope (float timeSeconds, float sampleRateHz)
    : EnvDetectorForLimiter (timeSeconds, sampleRateHz)
{
    // The base constructor has already stored a coefficient by its own formula; this one replaces
    // it.
    FastEnvelope::updateCoefficient();
}

void VxLimiter::FastEnvelope::updateCoefficient()
{
    // After time * sampleRate steps 1 % of the distance is left: 1 ms at 44100 Hz gives 0.01 to
    // the power 1 / 44.1, about 0.90 per sample.
    const float c = std::pow (0.01f, 1.0f / (time * sampleRate));
    coefficient = std::isfinite (c) ? c : 0.009f;
}

VxLimiter::VxLimiter()
{
    attackDetector.setSampleRate (1000.0f);
    attackDetector.setTime (0.001f);
    releaseDetector.setSampleRate (1000.0f);
    releaseDetector.setTime (0.01f);
    holdLength = (int) (attackDetector.getSampleRate() * attackDetector.getTime());
}

VxLimiter::~VxLimiter() = default;

void VxLimiter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    attackDetector.setSampleRate ((float) spec.sampleRate);
    releaseDetector.setSampleRate ((float) spec.sampleRate);

    // At least delayLength, because the write index wraps at delayMask whatever the block size,
    // and at least one full block for the per-block buffers.
    bufferLength = juce::jmax (delayLength, (int) spec.maximumBlockSize);
    const int channels = juce::jmax (1, (int) spec.numChannels);
    inputCopies.setSize (2, bufferLength);
    delayLines.setSize (channels, bufferLength);
    gainBuffer.setSize (1, bufferLength);
    sideChain.setSize (1, bufferLength);
    absoluteValues.setSize (2, bufferLength);
    peakHistory.setSize (1, delayLength);

    // reset does nothing while this flag is false, so it is raised first to make the buffers get
    // cleared.
    active = true;
    reset();
}

// The hold length is counted at the detector's present sample rate and prepare leaves it alone, so
// call this after prepare for the look-ahead to fit a new rate.
void VxLimiter::setAttack (float seconds)
{
    // The hold length never reaches the delay line's length, so the delayed
    // read stays behind the write position.
    holdLength = juce::jlimit (0, delayLength - 1, (int) (attackDetector.getSampleRate() * seconds));
    attackDetector.setTime (seconds);
}

void VxLimiter::setRelease (float seconds)
{
    releaseDetector.setTime (seconds);
}

void VxLimiter::setThreshold (float dB)
{
    threshold = dB;
    // -6 dB gives about 0.501; from -100 dB down the gain is exactly 0, a case computeGains has to
    // divide around.
    thresholdGain = dB <= -100.0f ? 0.0f : std::pow (10.0f, dB * 0.05f);
}

void VxLimiter::reset()
{
    if (! active)
        return;

    inputCopies.clear();
    delayLines.clear();
    gainBuffer.clear();
    sideChain.clear();
    absoluteValues.clear();
    peakHistory.clear();
    holdCounter = 0;
    writeIndex = 0;
    // Starting at the threshold makes the first gains 1 until a louder peak arrives.
    heldPeak = thresholdGain;
    envelope = thresholdGain;
    // A second reset with no process call in between returns early, as there is nothing new to
    // clear.
    active = false;
}

void VxLimiter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& output = context.getOutputBlock();
    const auto& input = context.getInputBlock();
    const int numChannels = juce::jmin (2, (int) output.getNumChannels(), delayLines.getNumChannels());
    int remaining = (int) output.getNumSamples();

    if (numChannels <= 0 || bufferLength <= 0)
        return;

    active = true;
    int offset = 0;

    // Blocks longer than the prepared size are taken in pieces.
    while (remaining > 0)
    {
        const int n = juce::jmin (remaining, bufferLength);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            // In a replacing context input and output share memory, so computeGains reads from
            // these copies while it overwrites the output.
            const float* in = input.getChannelPointer ((size_t) ch) + offset;
            juce::FloatVectorOperations::copy (inputCopies.getWritePointer (ch), in, n);
            juce::FloatVectorOperations::abs (absoluteValues.getWritePointer (ch), in, n);
        }

        if (numChannels == 2)
            juce::FloatVectorOperations::max (sideChain.getWritePointer (0), absoluteValues.getReadPointer (0),
                                              absoluteValues.getReadPointer (1), n);
        else
            juce::FloatVectorOperations::copy (sideChain.getWritePointer (0), absoluteValues.getReadPointer (0), n);

        float* outputs[2] = { output.getChannelPointer (0) + offset,
                              numChannels > 1 ? output.getChannelPointer (1) + offset : nullptr };
        computeGains (n, numChannels, outputs);

        // Keeps a decaying envelope from running down into denormal numbers.
        if (std::abs (envelope) <= 1.0e-8f)
            envelope = 0.0f;

        // When bypassed, the output already holds the delayed audio, so the latency stays the same
        // and only the gain is left out.
        if (! context.isBypassed)
            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::multiply (outputs[ch], gainBuffer.getReadPointer (0), n);

        offset += n;
        remaining -= n;
    }
}

void VxLimiter::computeGains (int numSamples, int numChannels, float* const* outputs) noexcept
{
    const float* side = sideChain.getReadPointer (0);
    float* gains = gainBuffer.getWritePointer (0);
    const float* in0 = inputCopies.getReadPointer (0);
    const float* in1 = inputCopies.getReadPointer (1);
    float* line0 = delayLines.getWritePointer (0);
    float* line1 = numChannels > 1 ? delayLines.getWritePointer (1) : nullptr;
    const float attackCoefficient = attackDetector.getCoefficient();
    const float releaseCoefficient = releaseDetector.getCoefficient();
    float* history = peakHistory.getWritePointer (0);

    for (int i = 0; i < numSamples; ++i)
    {
        // Peaks below the threshold count as the threshold, so the envelope settles there and the
        // gain returns to 1.
        const float p = juce::jmax (thresholdGain, side[i]);
        history[writeIndex] = p;

        if (p > heldPeak)
        {
            heldPeak = p;
            holdCounter = 0;
        }
        else if (++holdCounter >= holdLength)
        {
            // The held peak leaves the delay line: hold the largest (and
            // youngest) peak still in it, so no later sample escapes the
            // envelope while it is released.
            heldPeak = p;
            holdCounter = 0;
            for (int age = 1; age < holdLength; ++age)
            {
                const float older = history[(writeIndex - age) & delayMask];
                if (older > heldPeak)
                {
                    heldPeak = older;
                    // A peak found 2 samples back has used up 2 samples of its hold, so the
                    // counter resumes there and expires when that peak reaches the hold length.
                    holdCounter = age;
                }
            }
        }

        const float coefficient = heldPeak > envelope ? attackCoefficient : releaseCoefficient;
        // The coefficient is the share of the distance kept: from 1 towards a held peak of 2 with
        // 0.9, the envelope moves to 1.1.
        envelope = (envelope - heldPeak) * coefficient + heldPeak;

        // A threshold of 0.5 under an envelope of 0.8 gives 0.625. The equality test also covers
        // threshold and envelope both at 0, where the division would be 0 / 0.
        gains[i] = envelope == thresholdGain ? 1.0f : thresholdGain / juce::jmax (envelope, thresholdGain);

        // Writing before reading keeps a hold length of 0 a plain pass-through
        // instead of a read of the oldest sample in the line.
        const int readIndex = (writeIndex - holdLength) & delayMask;
        line0[writeIndex] = in0[i];
        outputs[0][i] = line0[readIndex];

        if (line1 != nullptr)
        {
            line1[writeIndex] = in1[i];
            outputs[1][i] = line1[readIndex];
        }

        writeIndex = (writeIndex + 1) & delayMask;
    }
}
