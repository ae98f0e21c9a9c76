#pragma once

#include "dsp/tables/SharedSCurveTables.h"

#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;

// Vibrato of one unison voice: a delayed, faded-in frequency factor
// 1 + depth x fade x lfo applied to an increment channel.
class OscVibrato
{
public:
    OscVibrato();

    void prepare (double sampleRate) noexcept;

    // Re-arms delay and fade for the next block (note start).
    void rearmAtNoteStart() noexcept { rearm = true; }

    // Scales target[0..numSamples) by the vibrato; scratch is overwritten.
    // With phaseToWave the lfo block holds the LFO's phases and the wave is
    // looked up per sample as it is read. Returns whether target changed.
    // steadyTarget: target holds one value throughout, of which only
    // target[0] is written; a vibrato that moves writes the whole block.
    bool apply (float* target, float* scratch, const float* lfo,
                const juce::dsp::AudioBlock<float>& modBlock,
                const juce::dsp::AudioBlock<float>& noteSources,
                const SynthGlobalData& globalData, int depthIndex, int numSamples,
                const juce::dsp::LookupTableTransform<float>* phaseToWave = nullptr,
                bool steadyTarget = false) noexcept;

    // True when the next apply is not expected to read the LFO: the depth
    // rests at a target of at most 0.001 that the unmodulated depth parameter
    // keeps, or at the 0 of a vibrato never run (whose first ramp towards a
    // tiny depth then reads the LFO through phaseToWave).
    bool staysIdle (const SynthGlobalData& globalData, int depthIndex) const noexcept;

    // Recomputes delay and fade when re-armed, and the depth target.
    void update (const juce::dsp::AudioBlock<float>& modBlock,
                 const juce::dsp::AudioBlock<float>& noteSources,
                 const SynthGlobalData& globalData, int depthIndex, int numSamples) noexcept;

    int getDelaySamplesLeft() const noexcept { return delaySamplesLeft; }
    float getDepthTarget() const noexcept { return depth.getTargetValue(); }

private:
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    double sampleRate = 44100.0;
    int delaySamplesLeft = 0;
    bool rearm = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> depth;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fadeIn;
    const juce::dsp::LookupTableTransform<float>& depthCurve;
};
