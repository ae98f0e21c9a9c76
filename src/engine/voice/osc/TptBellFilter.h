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

    // Channel 0 one sample at a time, as process() runs it; endBlock() ends
    // the block as process() does.
    float processSample (float x) noexcept
    {
        const float d = x - ic2[0];
        const float band = a1 * ic1[0] + a2 * d;
        const float low = ic2[0] + a2 * ic1[0] + a3 * d;
        ic1[0] = 2.0f * band - ic1[0];
        ic2[0] = 2.0f * low - ic2[0];
        return m0 * x + m1 * band + m2 * low;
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
    juce::dsp::LookupTableTransform<float> sqrtTable, tanTable;
};
