#pragma once

#include <juce_dsp/juce_dsp.h>

#include "engine/fx/reverb/ReverbAllpass.h"
#include "engine/fx/reverb/ReverbPreDelay.h"
#include "dsp/smoothing/StereoOnePoleSmoother.h"

// The reverb's input stage: the stereo input summed to mono, pre-delayed,
// band-limited at 12 kHz and diffused by four all-passes; the result is
// copied to both channels.
class DattoroDiffuser : public juce::dsp::ProcessorBase
{
public:
    DattoroDiffuser();
    ~DattoroDiffuser() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Pre-delay position 0..1 -> 0.5 x exp20 (x) seconds.
    void setPreDelay (float x) noexcept;

    const ReverbPreDelay& getPreDelay() const noexcept { return preDelay; }
    const ReverbAllpass& getAllpass (int index) const noexcept { return allpasses[index & 3]; }

private:
    float sampleRate = 44100.0f;
    float lastPreDelayParameter = -1.0f;
    // Declared 277, 379, 107, 139 samples; run in reverse order.
    ReverbAllpass allpasses[4];
    vxdsp::StereoOnePoleSmoother bandFilter;
    ReverbPreDelay preDelay;
};
