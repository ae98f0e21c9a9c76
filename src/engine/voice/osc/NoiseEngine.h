#pragma once

#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"

#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;

// White-noise source of a voice: the same noise in both channels, scaled by
// the mixer's noise level and pan and by 0.35. The generator is seeded once at
// construction and then runs on; nothing is reset between notes.
class NoiseEngine
{
public:
    NoiseEngine();
    explicit NoiseEngine (juce::int64 seed);

    // output: two channels; workBlock: four channels of scratch, at least
    // numSamples long each. False when the output is silent (cleared, or
    // nothing to render).
    bool renderBlock (juce::dsp::AudioBlock<float> output,
                      const juce::dsp::AudioBlock<float>& modBlock,
                      const juce::dsp::AudioBlock<float>& noteSources,
                      juce::dsp::AudioBlock<float>& workBlock,
                      const SynthGlobalData& globalData, int numSamples) noexcept;

private:
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    juce::Random random;
};
