/*
 * Renders four envelopes as straight lines, one per output channel. startNote sets all four to
 * attack at 0, release moves them to a normal or a quick release, and processBlock advances each
 * from its own value and stage. The normal path goes sample by sample through renderSample, with
 * times read from the model once per block; the quick path subtracts a fixed step that release
 * worked out. prepare must come first, since the steps depend on the sample rate.
 */
#include "engine/voice/StandInEnvelopeBank.h"

#include "models/EnvData.h"

#include <cmath>

namespace
{
// Seconds for a time parameter 0..1: min + (331^x - 1) / 330 * (max - min).
float mapTime (float x, float minimum, float maximum) noexcept
{
    x = juce::jlimit (0.0f, 1.0f, std::isfinite (x) ? x : 0.0f);
    // x = 0 gives the minimum and 1 the maximum; x = 0.5 over 0 to 20 s gives about 1.04 s.
    return minimum + (std::exp (std::log (331.0f) * x) - 1.0f) / 330.0f * (maximum - minimum);
}

constexpr float quickReleaseSeconds = 0.05f;
} // namespace

void StandInEnvelopeBank::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    reset();
}

void StandInEnvelopeBank::reset() noexcept
{
    for (int i = 0; i < numEnvelopes; ++i)
    {
        values[i] = 0.0f;
        stages[i] = idleStage;
        quickRelease[i] = false;
    }
}

StandInEnvelopeBank::Times StandInEnvelopeBank::readTimes (int i) const noexcept
{
    if (envData == nullptr)
        return { 0.005f, 0.0f, 1.0f, 0.03f };

    const auto& e = envData->envelopes[i];
    const float sus = e.sustain.value.load (std::memory_order_relaxed);
    return { mapTime (e.attack.value.load (std::memory_order_relaxed), i == 0 ? 0.0005f : 0.0f, 20.0f),
             mapTime (e.decay.value.load (std::memory_order_relaxed), 0.0005f, 20.0f),
             juce::jlimit (0.0f, 1.0f, std::isfinite (sus) ? sus : 1.0f),
             mapTime (e.release.value.load (std::memory_order_relaxed), 0.0005f, 20.0f) };
}

float StandInEnvelopeBank::getReleaseTime (int i) const noexcept
{
    return readTimes (i).release;
}

void StandInEnvelopeBank::startNote (float velocity) noexcept
{
    velocity = juce::jlimit (0.0f, 1.0f, std::isfinite (velocity) ? velocity : 0.0f);

    for (int i = 0; i < numEnvelopes; ++i)
    {
        const float amount = envData != nullptr ? envData->envelopes[i].velocity.load (std::memory_order_relaxed) : 0.0f;
        // Amount 0.6 at velocity 0.5 gives 0.3 + 0.4 = 0.7; amount 0 ignores the velocity.
        velocityGain[i] = amount > 0.0f ? amount * velocity + (1.0f - amount) : 1.0f;
        values[i] = 0.0f;
        stages[i] = attackStage;
        quickRelease[i] = false;
    }
}

void StandInEnvelopeBank::release (bool allowTailOff) noexcept
{
    const float quickStep = 1.0f / (quickReleaseSeconds * (float) juce::jmax (8000.0, sampleRate));

    for (int i = 0; i < numEnvelopes; ++i)
    {
        if (allowTailOff)
        {
            if (stages[i] != idleStage)
                stages[i] = releaseStage;
            continue;
        }

        if (stages[i] != idleStage)
        {
            quickRelease[i] = true;
            // The step is a share of the present value, so the fade takes the same time from any
            // level: 2205 samples at 44100 Hz.
            releaseStep[i] = values[i] * quickStep;
        }

        // An idle envelope passes here too; its value is 0, so renderSample returns it to idle on
        // its first sample.
        stages[i] = releaseStage;
    }
}

float StandInEnvelopeBank::renderSample (int i, const Times& t) noexcept
{
    auto& v = values[i];
    // A time of 0 gives a step larger than the whole range, so the stage ends within one sample.
    const auto step = [this] (float seconds) { return seconds <= 0.0f ? 2.0f : (float) (1.0 / (seconds * sampleRate)); };

    switch (stages[i])
    {
        case attackStage:
            v += step (t.attack);
            if (v >= 1.0f)
            {
                v = 1.0f;
                stages[i] = decayStage;
            }
            break;
        case decayStage:
            // Scaled by the distance to fall, so the decay time holds for any sustain level.
            v -= step (t.decay) * (1.0f - t.sustainLevel);
            if (v <= t.sustainLevel + 0.00011f)
            {
                v = t.sustainLevel;
                stages[i] = sustainStage;
            }
            break;
        case sustainStage:
            v = t.sustainLevel;
            break;
        case releaseStage:
            // Not scaled: from 0.5, a release of 1 s ends after about half a second.
            v -= step (t.release);
            if (v <= 0.0002f)
            {
                v = 0.0f;
                stages[i] = idleStage;
            }
            break;
        default:
            v = 0.0f;
            break;
    }

    return v;
}

void StandInEnvelopeBank::processBlock (juce::dsp::AudioBlock<float> channels, int n) noexcept
{
    const int count = juce::jmin (numEnvelopes, (int) channels.getNumChannels());
    n = juce::jmin (n, (int) channels.getNumSamples());

    for (int i = 0; i < count; ++i)
    {
        float* out = channels.getChannelPointer ((size_t) i);

        if (quickRelease[i])
        {
            for (int s = 0; s < n; ++s)
            {
                values[i] -= releaseStep[i];
                out[s] = juce::jmax (values[i], 0.0f);
            }

            // Tested after the block, so the envelope counts as quick-releasing to the block's
            // end.
            if (values[i] < 0.0005f)
            {
                quickRelease[i] = false;
                stages[i] = idleStage;
                values[i] = 0.0f;
            }
        }
        else
        {
            const Times t = readTimes (i);
            for (int s = 0; s < n; ++s)
                out[s] = renderSample (i, t);
        }

        if (velocityGain[i] < 1.0f)
            juce::FloatVectorOperations::multiply (out, velocityGain[i], n);
    }
}
