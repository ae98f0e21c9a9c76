#pragma once

#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/osc/OscTestRig.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// The voice-side storage an oscillator engine of modes 3 to 5 renders with:
// phase and increment blocks, a modulation block, the seven note sources, the
// vibrato block and phasor, a ten-channel oscillator block (pairs 0-3 and two
// work channels), gain and pan scratch, and the two data models.
struct OscModeRig
{
    explicit OscModeRig (double rate, int block = 256) : sampleRate (rate), blockSize (block)
    {
        spec = { rate, (juce::uint32) block, 2 };
        const auto n = (size_t) block;
        phase = juce::dsp::AudioBlock<float> (phaseMem, 8, n);
        inc = juce::dsp::AudioBlock<float> (incMem, 8, n);
        mod = juce::dsp::AudioBlock<float> (modMem, 16, n);
        sources = juce::dsp::AudioBlock<float> (srcMem, 1, 7);
        lfo = juce::dsp::AudioBlock<float> (lfoMem, 1, n);
        osc = juce::dsp::AudioBlock<float> (oscMem, 10, n);
        gains = juce::dsp::AudioBlock<float> (gainMem, 2, n);
        pans = juce::dsp::AudioBlock<float> (panMem, 2, n);
        for (auto* b : { &phase, &inc, &mod, &sources, &lfo, &osc, &gains, &pans })
            b->clear();
        vibrato.prepare (rate);
    }

    juce::dsp::AudioBlock<float> pair (int first) { return osc.getSubsetChannelBlock ((size_t) first, 2); }

    static double cents (double measured, double expected) { return 1200.0 * std::log2 (measured / expected); }

    static bool allFinite (const std::vector<float>& x, float bound)
    {
        for (const float v : x)
            if (! std::isfinite (v) || std::abs (v) > bound)
                return false;
        return true;
    }

    double sampleRate;
    int blockSize;
    juce::dsp::ProcessSpec spec {};
    juce::HeapBlock<char> phaseMem, incMem, modMem, srcMem, lfoMem, oscMem, gainMem, panMem;
    juce::dsp::AudioBlock<float> phase, inc, mod, sources, lfo, osc, gains, pans;
    vxdsp::LfoPhasor vibrato;
    SynthGlobalData global;
    OscData data;
};
