/*
 * Produces the reverb tail with two delay branches that feed each other in a figure of eight
 * through u and v. Each branch runs a modulated all-pass, a tapped line, a damping low-pass, a
 * second all-pass and a line whose read point follows an LFO. The setters only move ramp targets;
 * process and advance step those ramps, the decay and damping ones once per call and the depth
 * once per sample. prepare must come first, as the LFO block it allocates also caps how many
 * samples a call handles.
 */
#include "engine/fx/reverb/DattoroTank.h"

#include "dsp/tables/CurveFunctions.h"

#include <cmath>

namespace
{
// Ratio of two fourth-order polynomials that approximates e^a closely for the range used here, 0
// to log (8).
float padeExp (float a) noexcept
{
    const float a2 = a * a, a3 = a2 * a, a4 = a2 * a2;
    return (1680.0f + 840.0f * a + 180.0f * a2 + 20.0f * a3 + a4)
         / (1680.0f - 840.0f * a + 180.0f * a2 - 20.0f * a3 + a4);
}

int steps (double seconds, double rate) noexcept
{
    return (int) juce::jlimit (0.0, 1.0e8, std::floor (seconds * rate));
}
} // namespace

DattoroTank::DattoroTank()
{
    lfoShape.initialise ([] (float x) { return std::abs (std::cos (juce::MathConstants<float>::pi * x)); }, 0.0f, 1.0f, 128);
    decayRamp.setCurrentAndTargetValue (0.742f);
    dampingRamp.setCurrentAndTargetValue (0.5f);
    lfoRateRamp.setCurrentAndTargetValue (0.5f);
    lfoDepthRamp.setCurrentAndTargetValue (0.1f);
    lfo1.rate.setCurrentAndTargetValue (0.1f);
    lfo2.rate.setCurrentAndTargetValue (0.1f);
}

DattoroTank::~DattoroTank() = default;

void DattoroTank::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto rate = (float) spec.sampleRate;
    const float F = juce::jmax (rate, 1000.0f);

    // lfoBlock points into lfoStorage, so it has to be rebuilt whenever the storage is freed.
    lfoStorage.free();
    lfoBlock = juce::dsp::AudioBlock<float> (lfoStorage, 2, (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));
    lfoBlock.clear();

    for (auto* lfo : { &lfo1, &lfo2 })
        lfo->prepare (F);

    firstA.setup (rate, 683.0f / rate, 0.7f);
    firstB.setup (rate, 929.0f / rate, 0.7f);
    firstA.increment = firstB.increment = 0.1f / rate;
    firstA.clear();
    firstB.clear();

    secondA.setup (rate, 1801.0f / rate, 0.51f);
    secondB.setup (rate, 2657.0f / rate, 0.51f);

    lineA1.setLengths (4451, 353, 3623, 1987);
    lineB1.setLengths (4217, 263, 2971, 2111);
    lineA2.setLengths (3719);
    lineB2.setLengths (3163);

    dampingRate = F;
    dampingPeriod = 1.0f / F;
    // updateDampingFilter does nothing while the damping ramp rests, so the coefficient for the
    // new rate has to be worked out here.
    dampingCutoff = 2000.0f + (juce::jmin (0.5f * rate, 14000.0f) - 2000.0f) * dampingRamp.getCurrentValue();
    const float T = std::tan (juce::jmin (juce::MathConstants<float>::pi * dampingCutoff * dampingPeriod, 1.5f));
    dampingG = T / (1.0f + T);

    decayRamp.reset (steps (0.0007, rate));
    dampingRamp.reset (steps (0.0004, rate));
    lfoRateRamp.reset (steps (0.0005, rate));
    lfoDepthRamp.reset (steps (0.005, rate));

    reset();
}

// Clears the audio memory, including the cross feedback, but leaves ramp targets and LFO phases
// alone.
void DattoroTank::reset()
{
    u = v = 0.0f;
    firstA.clear();
    firstB.clear();
    secondA.clear();
    secondB.clear();
    lineA1.clear();
    lineB1.clear();
    lineA2.clear();
    lineB2.clear();
    dampingState[0] = dampingState[1] = 0.0f;
}

float DattoroTank::dampingValue (float h) noexcept
{
    // Equals (8^(1 - h) - 1) / 7, falling from 1 at h = 0 to 0 at h = 1. For h = 0.5 it is about
    // 0.26, a cutoff near 5.1 kHz when the upper limit is 14 kHz.
    return (padeExp (std::log (8.0f) * (1.0f - h)) - 1.0f) / 7.0f;
}

void DattoroTank::setDecay (float x) noexcept
{
    // Maps 0..1 to 0.11..0.999, which stays below 1 so the loop dies away. The gain acts four
    // times per full round trip: x = 0.5 gives about 0.78, or about 0.38 per trip.
    decayRamp.setTargetValue (0.889f * std::pow (x, 0.4f) + 0.11f);
}

void DattoroTank::setDamping (float h) noexcept
{
    dampingRamp.setTargetValue (dampingValue (h));
}

void DattoroTank::setModulation (float rate, float depth) noexcept
{
    lfoRateRamp.setTargetValue (0.08f + 7.92f * vxdsp::exp20Curve (rate));
    lfoDepthRamp.setTargetValue (depth);
}

void DattoroTank::updateDampingFilter() noexcept
{
    if (! dampingRamp.isSmoothing())
        return;

    const float d = dampingRamp.getNextValue();
    dampingCutoff = 2000.0f + (juce::jmin (0.5f * (float) spec.sampleRate, 14000.0f) - 2000.0f) * d;
    // Bounded below pi/2: at very low rates the cutoff could reach half the rate.
    const float T = std::tan (juce::jlimit (0.0f, 1.5f, juce::MathConstants<float>::pi * dampingCutoff / dampingRate));
    dampingG = T / (1.0f + T);
}

void DattoroTank::runModulation (int numSamples, bool shaped) noexcept
{
    updateDampingFilter();

    const float r = lfoRateRamp.getNextValue();
    // The rate is set again just when it has changed. The second LFO runs at 0.7 of the first, so
    // the two branches drift against each other.
    if (std::abs (r) != lfo1.rate.getTargetValue())
        lfo1.setRate (std::abs (r));
    if (std::abs (0.7f * r) != lfo2.rate.getTargetValue())
        lfo2.setRate (std::abs (0.7f * r));

    auto* l1 = lfoBlock.getChannelPointer (0);
    auto* l2 = lfoBlock.getChannelPointer (1);
    vxdsp::fillLfoPhaseBlock (lfo1, lfoBlock.getSingleChannelBlock (0), numSamples);
    vxdsp::fillLfoPhaseBlock (lfo2, lfoBlock.getSingleChannelBlock (1), numSamples);

    if (! shaped)
    {
        // The depth ramp still takes one step per sample, as in the shaped case, so skipping the
        // audio does not slow it down.
        for (int i = 0; i < numSamples; ++i)
            lfoDepthRamp.getNextValue();
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float depth = lfoDepthRamp.getNextValue();
        // The unchecked lookup does no range test of its own, so the phase is clamped first. The
        // shape is 1 at both ends and 0 in the middle, which avoids a jump when the phase wraps.
        l1[i] = lfoShape.processSampleUnchecked (juce::jlimit (0.0f, 1.0f, l1[i])) * depth;
        l2[i] = lfoShape.processSampleUnchecked (juce::jlimit (0.0f, 1.0f, l2[i])) * depth;
    }
}

// Moves LFOs, ramps and the first all-passes on by numSamples without touching the delay lines or
// producing audio.
void DattoroTank::advance (int numSamples) noexcept
{
    numSamples = juce::jlimit (0, (int) lfoBlock.getNumSamples(), numSamples);
    runModulation (numSamples, false);
    decayRamp.getNextValue();
    firstA.advance (numSamples);
    firstB.advance (numSamples);
}

void DattoroTank::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();
    const int numSamples = (int) juce::jmin (block.getNumSamples(), lfoBlock.getNumSamples());

    // Runs before the channel check so that the ramps and LFOs keep moving for blocks it turns
    // away, and before dampingG is read because it may update it.
    runModulation (numSamples, true);
    auto* l1 = lfoBlock.getChannelPointer (0);
    auto* l2 = lfoBlock.getChannelPointer (1);

    const float t = decayRamp.getNextValue();

    if (block.getNumChannels() < 2 || numSamples == 0)
        return;

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    const float G = dampingG;
    const float spanA = lineA2.getSpan(), spanB = lineB2.getSpan();
    const auto lengthA = (float) lineA2.getLength(), lengthB = (float) lineB2.getLength();

    for (int n = 0; n < numSamples; ++n)
    {
        // Both inputs use the feedback of the previous sample; u and v are replaced at the end of
        // the loop, so neither branch runs ahead.
        float a = left[n] + v;
        float b = right[n] + u;

        a = firstA.process (a);
        b = firstB.process (b);

        const float oA = lineA1.readMain();
        const float tA1 = lineA1.readTap (0), tA2 = lineA1.readTap (1), tA3 = lineA1.readTap (2);
        lineA1.write (a);
        const float oB = lineB1.readMain();
        const float tB1 = lineB1.readTap (0), tB2 = lineB1.readTap (1), tB3 = lineB1.readTap (2);
        lineB1.write (b);

        // One-pole low-pass step: the state moves by twice wA, the output by wA. A larger G
        // follows the input faster, for a brighter tail.
        const float wA = (oA - dampingState[0]) * G;
        const float yA = dampingState[0] + wA;
        dampingState[0] = yA + wA;
        const float wB = (oB - dampingState[1]) * G;
        const float yB = dampingState[1] + wB;
        dampingState[1] = yB + wB;

        a = secondA.process (t * yA);
        b = secondB.process (t * yB);

        // Depth 0 reads at the full length; a larger LFO value shortens the delay by up to the
        // span times the depth.
        const float mA = lineA2.readAt (lengthA - spanA * l1[n]);
        lineA2.write (a);
        const float mB = lineB2.readAt (lengthB - spanB * l2[n]);
        lineB2.write (b);

        u = t * mA;
        v = t * mB;

        // Each side adds taps from the opposite branch and subtracts its own, which makes the two
        // outputs differ.
        left[n] = 0.6f * (tB1 + tB2 + mB - tA3 - mA);
        right[n] = 0.6f * (tA1 + tA2 + mA - tB3 - mB);
    }

    for (auto* s : { &u, &v, &dampingState[0], &dampingState[1] })
        if (! (std::abs (*s) > 1.0e-8f) || ! std::isfinite (*s))
            *s = 0.0f;
}
