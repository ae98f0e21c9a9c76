#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Second-order trapezoidal state-variable all-pass: x - 2k x band-pass, for
// one or two channels. The owner sets cutoff and q, then updateCoefficients.
template <typename SampleType>
class TwoPole_Alp : public juce::dsp::ProcessorBase
{
public:
    TwoPole_Alp() = default;
    ~TwoPole_Alp() override = default;

    // Stores a changed rate (the period uses the rate floored at 4410 Hz) and resets.
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    // Runs every sample of the output block's channels (at most two) in place.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // g through the rational tangent of pi x cutoff x period, k = 1 / q.
    void updateCoefficients() noexcept;

    inline SampleType processSample (int channel, SampleType x) noexcept
    {
        auto& s1 = ic1eq[channel & 1];
        auto& s2 = ic2eq[channel & 1];
        const SampleType u3 = x - s2;
        const SampleType u1 = a1 * s1 + a2 * u3;
        const SampleType u2 = s2 + a2 * s1 + a3 * u3;
        s1 = (SampleType) 2 * u1 - s1;
        s2 = (SampleType) 2 * u2 - s2;
        return m0 * x + m1 * u1 + m2 * u2;
    }

    SampleType sampleRate = (SampleType) 4410;
    SampleType samplePeriod = (SampleType) 1 / (SampleType) 4410;
    SampleType cutoff = (SampleType) 4000;
    SampleType q = (SampleType) 0.707;
    SampleType ic1eq[2] {};
    SampleType ic2eq[2] {};
    SampleType a1 {}, a2 {}, a3 {};
    SampleType m0 {}, m1 {}, m2 {};
    SampleType lastG {};

private:
    JUCE_DECLARE_NON_COPYABLE (TwoPole_Alp)
};
} // namespace vxdsp
