#pragma once

#include <juce_dsp/juce_dsp.h>

// The master volume fader law as a 128-point table over 0..1: 0 gives 0,
// 0.5 exactly 1 (0 dB), 1 gives +12 dB. Below 0.5 the level is
// 60 (2x)^0.2 - 60 dB, above it 12 (2x - 1)^1.8 dB.
class MasterVolumeCurve
{
public:
    MasterVolumeCurve();

    // Clamped table lookup.
    float gainAt (float x) const noexcept;

    static float exactGain (float x) noexcept;

private:
    juce::dsp::LookupTableTransform<float> table;
};
