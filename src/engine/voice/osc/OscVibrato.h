#pragma once

#include "dsp/tables/SharedSCurveTables.h"

#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;
struct OscPitchContext;

// Vibrato of one unison voice: a delayed, faded-in frequency factor
// 1 + depth x fade x lfo applied to an increment channel.
class OscVibrato
{
public:
    OscVibrato();

    void prepare (double sampleRate) noexcept;

    // Re-arms delay and fade for the next block (note start).
    void rearmAtNoteStart() noexcept { rearm = true; }

    // Scales target[0..numSamples) of the context by the vibrato, from channel
    // 0 of its vibratoLfo; scratch is overwritten. With lfoPhaseToWave the LFO
    // block holds the LFO's phases and the wave is looked up per sample as it
    // is read. Returns whether target changed.
    // steadyTarget: target holds one value throughout, of which only
    // target[0] is written; a vibrato that moves writes the whole block.
    bool apply (const OscPitchContext& context, float* target, float* scratch, int depthIndex,
                bool steadyTarget = false) noexcept;

    // True when the next apply is not expected to read the LFO: the depth
    // rests at a target of at most 0.001 that the unmodulated depth parameter
    // keeps, or at the 0 of a vibrato never run (whose first ramp towards a
    // tiny depth then reads the LFO through phaseToWave).
    bool staysIdle (const SynthGlobalData& globalData, int depthIndex) const noexcept;

    // Recomputes delay and fade when re-armed, and the depth target.
    void update (const OscPitchContext& context, int depthIndex) noexcept;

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
