#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// The eight LFO wave shapes as 128-point tables over 0..1, in the order of
// the waveform buttons; built once and shared by every LFO display.
class LfoDisplayShapeTables
{
public:
    static constexpr int numWaves = 8;
    static constexpr int tablePoints = 128;

    LfoDisplayShapeTables();

    // Wave 0..7 (clamped) at a phase, clamped to 0..1.
    float lookup (int wave, float phase) const noexcept;

private:
    std::array<juce::dsp::LookupTableTransform<float>, numWaves> tables;

    JUCE_DECLARE_NON_COPYABLE (LfoDisplayShapeTables)
};
