#pragma once

#include "dsp/kernels/LadderLanes.h"
#include "dsp/tables/SaturationTable.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdint>
#include <cstring>

// Five-state ladder filter for one or two channels: a driven, saturated input
// stage, a saturated resonance feedback, a DC blocker whose pole follows the
// resonance, four one-pole stages and ten output mixes. Cutoff, resonance and
// the cutoff scaler are set from outside; the caller runs updateCoefficients
// whenever coefficientsStale() says so.
class LadderCore
{
public:
    enum Mode
    {
        none = 0,
        lowPass1, lowPass2, lowPass3, lowPass4,
        highPass1, highPass2, highPass3, highPass4,
        bandPass,
        numModes
    };

    LadderCore();

    void setMode (int newMode) noexcept;
    int getMode() const noexcept { return mode; }

    void reset() noexcept;
    void setDrive (float newDrive) noexcept;
    void updateCoefficients() noexcept;

    // Filters the first two channels of `block` in place.
    void process (juce::dsp::AudioBlock<float> block, int numSamples) noexcept;

    // One channel as a lane of LadderLanes, with the current coefficients;
    // the lane works on `samples` and on this core's state of that channel.
    vxdsp::LadderLanes::Lane laneFor (int channel, float* samples) noexcept;
    // Whether both channels' states are the same to the bit, and a copy of
    // the first channel's state into the second.
    bool channelStatesEqual() const noexcept;
    void copyFirstChannelState() noexcept;

    const vxdsp::SaturationTable& getInputSaturation() const noexcept { return inputSaturation; }
    const vxdsp::SaturationTable& getFeedbackSaturation() const noexcept { return feedbackSaturation; }

    // The coefficients only go stale when a value changes.
    void setCutoff (float hz) noexcept
    {
        if (! sameBits (hz, cutoff))
        {
            cutoff = hz;
            stale = true;
        }
    }
    void setResonance (float shapedResonance) noexcept
    {
        if (! sameBits (shapedResonance, resonance))
        {
            resonance = shapedResonance;
            stale = true;
            ++laneVersion;
        }
    }
    // -2 pi / (rate the core runs at, at least 8000 Hz).
    void setCutoffScaler (float scaler) noexcept { cutoffScaler = scaler; stale = true; }
    void markStale() noexcept { stale = true; }

    bool coefficientsStale() const noexcept { return stale; }
    // Moves on whenever what laneFor() gives besides samples and state may
    // change: the same count, the same coefficients.
    std::uint32_t getLaneVersion() const noexcept { return laneVersion; }
    float getCutoff() const noexcept { return cutoff; }
    float getResonance() const noexcept { return resonance; }
    float getCutoffScaler() const noexcept { return cutoffScaler; }
    float getDrive() const noexcept { return drive; }
    float getDrive2() const noexcept { return drive2; }
    float getGain() const noexcept { return gain; }
    float getGain2() const noexcept { return gain2; }
    float getCompensation() const noexcept { return compensation; }
    float getDcBlockerPole() const noexcept { return dcPole; }
    float getA1() const noexcept { return a1; }
    // s0..s4, the DC blocker's previous input and output.
    const float* getStates (int channel) const noexcept { return states[juce::jlimit (0, 1, channel)]; }

    static float cutoffScalerFor (double coreRate) noexcept
    {
        return (float) (-juce::MathConstants<double>::twoPi / juce::jmax (8000.0, coreRate));
    }

private:
    void clearStates() noexcept;

    static bool sameBits (float a, float b) noexcept
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof (x));
        std::memcpy (&y, &b, sizeof (y));
        return x == y;
    }

    float drive = 1.2f, drive2 = 1.0f, gain = 1.0f, gain2 = 1.0f;
    bool gainsStale = true;
    float compensation = 0.0f;
    bool stale = true;
    float states[2][vxdsp::LadderLanes::stateSize] {};
    float mix[5] {};
    float a1 = 0.00001f;
    float resonance = 0.0f;
    float b0 = 0.0f, b1 = 0.0f;
    // Fixed curves, shared by every core.
    const vxdsp::SaturationTable& inputSaturation;
    const vxdsp::SaturationTable& feedbackSaturation;
    float cutoff = 200.0f;
    float cutoffScaler = (float) (-juce::MathConstants<double>::twoPi / 8000.0);
    int mode = -1;
    float dcPole = 1.0f;
    std::uint32_t laneVersion = 0;
    const juce::dsp::LookupTableTransform<float>& damping;

    JUCE_DECLARE_NON_COPYABLE (LadderCore)
};
