/*
 * Filters up to two channels in place: drive and saturation, then four cascaded one-pole stages
 * whose last output is fed back one sample late, then a weighted sum of the stage outputs chosen
 * by the mode. The cutoff and resonance setters only store a value and mark the coefficients
 * stale, so updateCoefficients has to run before process or laneFor uses them. Both of those work
 * on the same state arrays, so a channel can change between them from one block to the next.
 */
#include "engine/voice/filter/LadderCore.h"

#include <cmath>
#include <cstring>

namespace
{
    float softSaturate (float x, float cubic) noexcept
    {
        const float y = x + cubic * x * x * x;
        return y / std::sqrt (1.0f + y * y);
    }

    // One row per Mode, in the order of the enum; the columns weigh the ladder's input sum and the
    // outputs of stages one to four. The high-pass rows are the binomials of (1 - stage)^n, such
    // as 1, -2, 1 for highPass2. The row for none is all zeros, so process would give silence in
    // that mode and callers have to skip it.
    constexpr float modeMix[LadderCore::numModes][5] = {
        { 0, 0, 0, 0, 0 },
        { 0, 1, 0, 0, 0 },
        { 0, 0, 1, 0, 0 },
        { 0, 0, 0, 1, 0 },
        { 0, 0, 0, 0, 1 },
        { 1, -1, 0, 0, 0 },
        { 1, -2, 1, 0, 0 },
        { 1, -3, 3, -1, 0 },
        { 1, -4, 6, -4, 1 },
        { 0, 2, -2, 0, 0 },
    };

    // The share of the input taken out of the feedback path. With 0.5 and full resonance the
    // feedback is -4, so the input enters as x + 4 * 0.5 * x = 3x, which offsets the level that a
    // low-pass loses to the feedback.
    constexpr float modeCompensation[LadderCore::numModes] = { 0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0 };

    // Has to stay inside the input table's range of -5 to 5, because process reads that table
    // unchecked after clipping to this.
    constexpr float inputClip = 3.0f;

    // The soft saturation curve of that cubic amount over -range..range.
    vxdsp::SaturationTable makeSaturation (float cubic, float range)
    {
        vxdsp::SaturationTable t;
        t.initialise ([cubic] (float x) { return softSaturate (x, cubic); }, -range, range, 256);
        return t;
    }

    const vxdsp::SaturationTable& sharedInputSaturation()
    {
        static const vxdsp::SaturationTable table = makeSaturation (0.18f, 5.0f);
        return table;
    }

    const vxdsp::SaturationTable& sharedFeedbackSaturation()
    {
        static const vxdsp::SaturationTable table = makeSaturation (0.21f, 10.0f);
        return table;
    }

    const juce::dsp::LookupTableTransform<float>& sharedDamping()
    {
        static const juce::dsp::LookupTableTransform<float> table ([] (float x) { return std::pow (1.0f - x, 0.38f); },
                                                                   0.0f, 1.0f, 128);
        return table;
    }
}

LadderCore::LadderCore()
    : inputSaturation (sharedInputSaturation()),
      feedbackSaturation (sharedFeedbackSaturation()),
      damping (sharedDamping())
{
    // The drive already holds 1.2, so it is gainsStale that makes this first call work the gains
    // out.
    setDrive (1.2f);
    cutoff = 200.0f;
    cutoffScaler = (float) (-juce::MathConstants<double>::twoPi / 8000.0);
    resonance = 0.0f;
    stale = true;
    setMode (lowPass2);
}

void LadderCore::clearStates() noexcept
{
    for (auto& ch : states)
        for (auto& s : ch)
            s = 0.0f;

    // This no longer fits b0 and b1, so whoever clears the states also marks the coefficients
    // stale.
    a1 = 0.00001f;
    ++laneVersion;
}

void LadderCore::setMode (int newMode) noexcept
{
    newMode = juce::jlimit (0, (int) numModes - 1, newMode);

    if (newMode == mode)
        return;

    for (int i = 0; i < 5; ++i)
        mix[i] = modeMix[newMode][i] * 1.2f;

    compensation = modeCompensation[newMode];
    mode = newMode;
    clearStates();
    stale = true;
}

void LadderCore::reset() noexcept
{
    clearStates();
    stale = true;
}

void LadderCore::setDrive (float newDrive) noexcept
{
    newDrive = std::isfinite (newDrive) && newDrive > 0.0f ? newDrive : 1.0f;

    // The gains only follow a new drive.
    if (newDrive == drive && ! gainsStale)
        return;

    gainsStale = false;
    ++laneVersion;
    drive = newDrive;
    drive2 = drive * 0.04f + 0.96f;
    // Falls as the drive rises, to hold the level: about 1.0 at a drive of 1 and about 0.40 at 5.
    gain = std::pow (drive, -2.642f) * 0.6103f + 0.3903f;
    gain2 = std::pow (drive2, -2.642f) * 0.6103f + 0.3903f;
}

void LadderCore::updateCoefficients() noexcept
{
    const float c = std::isfinite (cutoff) ? cutoff : 200.0f;
    const float r = std::isfinite (resonance) ? juce::jlimit (0.0f, 1.0f, resonance) : 0.0f;

    // The scaler is negative, so a positive cutoff gives a pole between 0 and 1: 1000 Hz at a core
    // rate of 96000 gives exp(-0.0654), about 0.937. b0 and b1 then share the remaining 0.063,
    // which keeps each stage's gain at DC at one.
    a1 = expf (cutoffScaler * c);
    b1 = (1.0f - a1) * 0.23076923f;
    b0 = (1.0f - a1) * 0.7692308f;
    // Without resonance the sum lands just above 1, and the limit keeps the pole from growing; at
    // full resonance the table gives 0 and the pole is 0.997.
    dcPole = juce::jmin (1.0f, damping.processSample (r) * 0.003000021f + 0.997f);
    stale = false;
    ++laneVersion;
}

void LadderCore::process (juce::dsp::AudioBlock<float> block, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    const int numChannels = juce::jmin (2, (int) block.getNumChannels());

    if (n <= 0 || numChannels <= 0)
        return;

    const float res = std::isfinite (resonance) ? juce::jlimit (0.0f, 1.0f, resonance) : 0.0f;
    const float feedback = -4.0f * res;

    for (int c = 0; c < numChannels; ++c)
    {
        float* d = block.getChannelPointer ((size_t) c);

        // Input stage.
        for (int i = 0; i < n; ++i)
        {
            float x = d[i] * drive;
            x = std::isnan (x) ? 0.0f : juce::jlimit (-inputClip, inputClip, x);
            d[i] = inputSaturation.processSampleUnchecked (x) * gain;
        }

        float s0 = states[c][0], s1 = states[c][1], s2 = states[c][2], s3 = states[c][3], s4 = states[c][4];
        float prevIn = states[c][5], prevOut = states[c][6];

        for (int i = 0; i < n; ++i)
        {
            const float x = d[i];
            const float a = x + feedback * (gain2 * feedbackSaturation.processSample (drive2 * s4) - compensation * x);

            const float y = dcPole * prevOut + a - prevIn;
            prevIn = a;
            prevOut = y;

            const float b = b1 * s0 + a1 * s1 + b0 * y;
            const float cc = b1 * s1 + a1 * s2 + b0 * b;
            const float dd = b1 * s2 + a1 * s3 + b0 * cc;
            const float e = b1 * s3 + a1 * s4 + b0 * dd;

            s0 = a;
            s1 = b;
            s2 = cc;
            s3 = dd;
            s4 = e;

            d[i] = mix[0] * a + mix[1] * b + mix[2] * cc + mix[3] * dd + mix[4] * e;
        }

        states[c][0] = s0;
        states[c][1] = s1;
        states[c][2] = s2;
        states[c][3] = s3;
        states[c][4] = s4;
        states[c][5] = prevIn;
        states[c][6] = prevOut;
    }
}

vxdsp::LadderLanes::Lane LadderCore::laneFor (int channel, float* samples) noexcept
{
    const float res = std::isfinite (resonance) ? juce::jlimit (0.0f, 1.0f, resonance) : 0.0f;

    vxdsp::LadderLanes::Lane lane;
    lane.samples = samples;
    // The lane points into this core's own state, while the coefficients are copies that later
    // setter calls do not reach.
    lane.state = states[juce::jlimit (0, 1, channel)];
    lane.drive = drive;
    lane.gain = gain;
    lane.drive2 = drive2;
    lane.gain2 = gain2;
    lane.feedback = -4.0f * res;
    lane.compensation = compensation;
    lane.dcPole = dcPole;
    lane.a1 = a1;
    lane.b0 = b0;
    lane.b1 = b1;
    for (int k = 0; k < 5; ++k)
        lane.mix[k] = mix[k];
    return lane;
}

bool LadderCore::channelStatesEqual() const noexcept
{
    return std::memcmp (states[0], states[1], sizeof (states[0])) == 0;
}

void LadderCore::copyFirstChannelState() noexcept
{
    std::memcpy (states[1], states[0], sizeof (states[0]));
}
