#pragma once

#include <juce_dsp/juce_dsp.h>

// Bell (peaking) emphasis as a state-variable TPT filter: y = m0 x + m1 band
// + m2 low. Coefficients from gain (dB), cutoff (Hz) and Q; at most two
// channels.
class TptBellFilter
{
public:
    TptBellFilter();

    void setSampleRate (float rate) noexcept;
    void setCutoff (float hz) noexcept { cutoff = hz; }
    void setQ (float q) noexcept { Q = q; }
    void setGainDecibels (float dB) noexcept { gainDecibels = dB; }
    void reset() noexcept;

    void updateCoefficients() noexcept;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    // Coefficients and the state of channel 0 in plain values, for loops that
    // keep them in registers; keep() puts the state back.
    struct State
    {
        float a1, a2, a3, m0, m1, m2, s1, s2;

        float processSample (float x) noexcept
        {
            const float d = x - s2;
            const float band = a1 * s1 + a2 * d;
            const float low = s2 + a2 * s1 + a3 * d;
            s1 = 2.0f * band - s1;
            s2 = 2.0f * low - s2;
            return m0 * x + m1 * band + m2 * low;
        }
    };

    State state() const noexcept { return { a1, a2, a3, m0, m1, m2, ic1[0], ic2[0] }; }
    void keep (const State& s) noexcept { ic1[0] = s.s1; ic2[0] = s.s2; }

    // Channel 0 one sample at a time, as process() runs it; endBlock() ends
    // the block as process() does.
    float processSample (float x) noexcept
    {
        auto s = state();
        const float y = s.processSample (x);
        keep (s);
        return y;
    }

    void endBlock() noexcept;

    float getCutoff() const noexcept { return cutoff; }
    float getGainDecibels() const noexcept { return gainDecibels; }

private:
    float sampleRate = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    float ic1[2] {}, ic2[2] {};
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f, m0 = 1.0f, m1 = 0.0f, m2 = 0.0f;
    float gainDecibels = 0.0f;
    float cutoff = 12000.0f;
    float Q = 1.0f;
    float computedFor[4] { -1.0f, -1.0f, -1.0f, -1.0f };   // gain, cutoff, Q and 1 / rate of the coefficients
    const juce::dsp::LookupTableTransform<float>& sqrtTable;
    const juce::dsp::LookupTableTransform<float>& tanTable;
};
