#pragma once

#include <juce_dsp/juce_dsp.h>

#include "engine/fx/base/VxRackFx_ProcBase.h"

#include <cmath>
#include <vector>

// Prepares one effect engine the way the rack host does (spec, five scratch
// views, modulation views) and runs signals through it block by block.
struct FxEngineRig
{
    explicit FxEngineRig (double rate = 48000.0, int block = 256) : sampleRate (rate), blockSize (block)
    {
        for (auto& s : scratch)
            s = juce::dsp::AudioBlock<float> (scratchStorage[&s - scratch], 2, (size_t) blockSize);
        modSources = juce::dsp::AudioBlock<float> (sourceStorage, 16, (size_t) blockSize);
        modScalars = juce::dsp::AudioBlock<float> (scalarStorage, 1, 7);
        modSources.clear();
        modScalars.clear();
    }

    void attach (VxRackFx_ProcBase& engine)
    {
        engine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        engine.setScratchViews (scratch);
        engine.setModulationViews (modSources, modScalars);
    }

    // Runs the buffer through the engine in place, blockSize samples at a time.
    void run (VxRackFx_ProcBase& engine, juce::AudioBuffer<float>& buffer)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::dsp::AudioBlock<float> block (buffer);
            auto part = block.getSubBlock ((size_t) start, (size_t) n);
            engine.process (juce::dsp::ProcessContextReplacing<float> (part));
        }
    }

    // A stereo buffer of the given length in seconds with an impulse of
    // `level` at sample 0 on the chosen channels.
    juce::AudioBuffer<float> impulse (double seconds, float left, float right) const
    {
        juce::AudioBuffer<float> buffer (2, samples (seconds));
        buffer.clear();
        buffer.setSample (0, 0, left);
        buffer.setSample (1, 0, right);
        return buffer;
    }

    int samples (double seconds) const { return (int) std::lround (seconds * sampleRate); }

    static float windowSum (const juce::AudioBuffer<float>& b, int channel, int centre, int half)
    {
        float sum = 0.0f;
        for (int i = juce::jmax (0, centre - half); i < juce::jmin (b.getNumSamples(), centre + half); ++i)
            sum += b.getSample (channel, i);
        return sum;
    }

    static double rms (const juce::AudioBuffer<float>& b, int channel, int from, int count)
    {
        double sum = 0.0;
        for (int i = from; i < from + count; ++i)
            sum += (double) b.getSample (channel, i) * b.getSample (channel, i);
        return std::sqrt (sum / juce::jmax (1, count));
    }

    static bool allFinite (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (ch, i)))
                    return false;
        return true;
    }

    double sampleRate;
    int blockSize;
    juce::HeapBlock<char> scratchStorage[5], sourceStorage, scalarStorage;
    juce::dsp::AudioBlock<float> scratch[5];
    juce::dsp::AudioBlock<float> modSources, modScalars;
};
