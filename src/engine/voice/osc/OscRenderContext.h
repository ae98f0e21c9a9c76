#pragma once

#include "dsp/phase/LfoPhasor.h"

#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;

// The voice's blocks and settings that its oscillator engines read and write
// for one block. phaseBlock and incrementBlock are the voice's eight-channel
// work blocks, modBlock its modulator channels and noteSources the note's own
// sources; vibratoBlock holds the vibrato LFO's wave (or its phases), which
// vibratoPhase moves on; ampEnvelope is one channel of the amplitude
// envelope (Env1). n is the block's length.
struct OscRenderContext
{
    juce::dsp::AudioBlock<float>& phaseBlock;
    juce::dsp::AudioBlock<float>& incrementBlock;
    const juce::dsp::AudioBlock<float>& modBlock;
    const juce::dsp::AudioBlock<float>& noteSources;
    juce::dsp::AudioBlock<float>& vibratoBlock;
    vxdsp::LfoPhasor& vibratoPhase;
    juce::dsp::AudioBlock<float> ampEnvelope;
    const SynthGlobalData& globalData;
    float glideTime;
    int n;
};
