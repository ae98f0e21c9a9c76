#pragma once

#include <juce_dsp/juce_dsp.h>

struct ModulatableParam;
class SharedSCurveTables;

// How the oscillator engines apply the shared modulation helpers.
namespace oscmod
{
// The curves of SharedCurveTables the oscillator engines read.
enum Curve : int
{
    sqrtCurve = 0,  // equal-power pan
    levelCurve = 2, // level
    glideCurve = 7, // glide time
    sineCurve = 8   // vibrato sine
};

// The modulation amount of a parameter's two slots with both depths shaped by
// S-curve `depthCurve`, taking the block maximum of a signal source over the
// first numSamples samples of modBlock only; 0 when not modulated.
float modulationOf (const ModulatableParam& param, const SharedSCurveTables& sCurves, int depthCurve,
                    const juce::dsp::AudioBlock<float>& modBlock,
                    const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept;

// Adds the active slots of a parameter (bit 0 slot 1, bit 1 slot 2 of its slot
// mask) to block, with depths shaped by S-curve 0.
void addModSlots (juce::dsp::AudioBlock<float>& block, const ModulatableParam& param,
                  const SharedSCurveTables& sCurves,
                  const juce::dsp::AudioBlock<float>& noteSources,
                  const juce::dsp::AudioBlock<float>& modBlock) noexcept;
} // namespace oscmod
