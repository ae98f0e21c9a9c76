#pragma once

#include "engine/voice/osc/OscRenderContext.h"

#include <juce_dsp/juce_dsp.h>

class OscData;
class SynthGlobalData;

// What an oscillator's pitch core reads and writes for one block: the phase,
// increment, modulator and vibrato blocks of the voice's render context (or
// an engine's own increment and vibrato blocks, e.g. at a higher rate), the
// oscillator units, the global data, the glide time and the block's length.
// vibratoLfo holds the vibrato LFO's wave, or with lfoPhaseToWave its phases.
struct OscPitchContext
{
    OscPitchContext (const OscRenderContext& context, const OscData& oscUnits, int length,
                     const juce::dsp::LookupTableTransform<float>* phaseToWave = nullptr) noexcept
        : OscPitchContext (context, oscUnits, context.incrementBlock, context.vibratoBlock, length, phaseToWave)
    {
    }

    OscPitchContext (const OscRenderContext& context, const OscData& oscUnits,
                     juce::dsp::AudioBlock<float>& increments, const juce::dsp::AudioBlock<float>& vibrato,
                     int length, const juce::dsp::LookupTableTransform<float>* phaseToWave = nullptr) noexcept
        : phaseBlock (context.phaseBlock), incrementBlock (increments), vibratoLfo (vibrato),
          lfoPhaseToWave (phaseToWave), modBlock (context.modBlock), noteSources (context.noteSources),
          units (oscUnits), globalData (context.globalData), glideTime (context.glideTime), numSamples (length)
    {
    }

    // A temporary vibrato block would not outlive the context.
    OscPitchContext (const OscRenderContext&, const OscData&, juce::dsp::AudioBlock<float>&,
                     juce::dsp::AudioBlock<float>&&, int, const juce::dsp::LookupTableTransform<float>* = nullptr) = delete;

    // The same blocks for `length` samples.
    OscPitchContext withLength (int length) const noexcept
    {
        OscPitchContext c (*this);
        c.numSamples = length;
        return c;
    }

    juce::dsp::AudioBlock<float>& phaseBlock;
    juce::dsp::AudioBlock<float>& incrementBlock;
    const juce::dsp::AudioBlock<float>& vibratoLfo;
    const juce::dsp::LookupTableTransform<float>* lfoPhaseToWave;
    const juce::dsp::AudioBlock<float>& modBlock;
    const juce::dsp::AudioBlock<float>& noteSources;
    const OscData& units;
    const SynthGlobalData& globalData;
    float glideTime;
    int numSamples;
};
