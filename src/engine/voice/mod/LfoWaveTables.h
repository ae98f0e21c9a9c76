#pragma once

#include "engine/voice/mod/LfoWaveLookup.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The LFO's eight wave tables and its saturation curve, built once and read by
// every LFO of every voice (through a juce::SharedResourcePointer), so that
// all of them read the same few kilobytes.
class LfoWaveTables
{
public:
    static constexpr int numWaves = 8;
    static constexpr int tablePoints = LfoWaveLookup::numPoints;

    LfoWaveTables();

    const LfoWaveLookup& wave (int index) const noexcept { return waves[(size_t) juce::jlimit (0, numWaves - 1, index)]; }
    float saturate (float x) const noexcept { return saturation.processSample (x); }

private:
    std::array<LfoWaveLookup, numWaves> waves;
    juce::dsp::LookupTableTransform<float> saturation;

    JUCE_DECLARE_NON_COPYABLE (LfoWaveTables)
};
