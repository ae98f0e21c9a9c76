#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// One channel of the framework's first-order TPT filter (low-pass or
// high-pass), with the same coefficient and the same arithmetic, so the same
// samples, but inline: no call and no type switch per sample.
class TptOnePole
{
public:
    enum class Mode { lowPass, highPass };

    // G = g / (1 + g), g = tan (pi x cutoff / rate) in double precision, as the framework computes it.
    void setup (double sampleRate, float cutoffHz, Mode newMode) noexcept;

    void reset() noexcept { s = 0.0f; }

    float processSample (float x) noexcept
    {
        return mode == Mode::lowPass ? lowPassSample (x) : highPassSample (x);
    }

    // processSample() for callers that know the type.
    float lowPassSample (float x) noexcept
    {
        const float v = G * (x - s);
        const float y = v + s;
        s = y + v;
        return y;
    }

    float highPassSample (float x) noexcept
    {
        return x - lowPassSample (x);
    }

    // In place; afterwards the state snaps to zero as the framework's block processing does.
    void process (float* data, size_t numSamples) noexcept;

    // The end of process() for a block run through processSample().
    void snapState() noexcept;

    // For loops that keep the filter in registers.
    float getCoefficient() const noexcept { return G; }
    float getState() const noexcept { return s; }
    void setState (float state) noexcept { s = state; }

private:
    float G = 0.0f;
    float s = 0.0f;
    Mode mode = Mode::lowPass;
};
} // namespace vxdsp
