#pragma once

#include "engine/voice/osc/OscCurveTables.h"

#include <juce_dsp/juce_dsp.h>

struct ModulatableParam;

// Modulation and clamping helpers of the oscillator engines.
namespace oscmod
{
// Clamps v to lo..hi; a value that is not a number becomes lo.
inline float clampValue (float v, float lo, float hi) noexcept
{
    return v >= lo ? (v <= hi ? v : hi) : lo;
}

// Clamps every sample of channel 0..numChannels-1 to lo..hi (NaN becomes lo).
void clampBlock (juce::dsp::AudioBlock<float>& block, float lo, float hi) noexcept;

// 0 for a depth of 0, else sign(depth) x curve(|depth|) with a clamped lookup.
float shapeModDepth (const OscCurveTables& tables, float depth, int curve) noexcept;

// 0 for 0, table(x) for x > 0, -table(|x|) for x < 0 (clamped lookups).
float lookupSymmetric (const OscCurveTables::Table& table, float x) noexcept;

// source1 x depth1 + source2 x depth2 clamped to -0.999999..0.999999. A source
// 1..7 reads sample (source - 1) of the seven-value source block; a source
// 8..23 reads the maximum of channel (source - 8) of modBlock over numSamples.
float getModulationAmount (const juce::dsp::AudioBlock<float>& modBlock,
                           const juce::dsp::AudioBlock<float>& noteSources,
                           int source1, float depth1, int source2, float depth2,
                           int numSamples) noexcept;

// The modulation amount of a parameter's two slots with both depths shaped by
// the given depth curve; 0 when the parameter is not modulated.
float modulationOf (const ModulatableParam& param, const OscCurveTables& tables, int curve,
                    const juce::dsp::AudioBlock<float>& modBlock,
                    const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept;

// Adds depth x source to every sample of every channel of block: a source 1..7
// as its constant value, a source 8..23 as its channel of modBlock.
void addModSource (juce::dsp::AudioBlock<float>& block,
                   const juce::dsp::AudioBlock<float>& noteSources,
                   const juce::dsp::AudioBlock<float>& modBlock,
                   int source, float depth) noexcept;

// Adds the active slots of a parameter (bit 0 slot 1, bit 1 slot 2 of its slot
// mask) to block, with depths shaped by depth curve 0.
void addModSlots (juce::dsp::AudioBlock<float>& block, const ModulatableParam& param,
                  const OscCurveTables& tables,
                  const juce::dsp::AudioBlock<float>& noteSources,
                  const juce::dsp::AudioBlock<float>& modBlock) noexcept;
} // namespace oscmod
