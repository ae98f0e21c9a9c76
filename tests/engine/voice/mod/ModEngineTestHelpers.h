/*
 * Collects what a modulator engine writes over many blocks and finds the samples at which it
 * changes. EngineRenderer passes the same one-channel block each time, so a second call to render
 * goes on from the engine's present state.
 */
#pragma once

#include "engine/voice/mod/Torvin_ModEngineBase.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

// Runs a modulator engine block by block and collects channel 0 of its
// output.
struct EngineRenderer
{
    explicit EngineRenderer (int blockSizeIn = 64) : blockSize (blockSizeIn)
    {
        block = juce::dsp::AudioBlock<float> (storage, 1, (size_t) blockSize);
        block.clear();
    }

    std::vector<float> render (Torvin_ModEngineBase& engine, int totalSamples, int triggerPosition = 0)
    {
        std::vector<float> out;
        out.reserve ((size_t) totalSamples);

        while ((int) out.size() < totalSamples)
        {
            // The last block is cut to fit: 100 samples in blocks of 64 are rendered as 64 and 36.
            const int n = juce::jmin (blockSize, totalSamples - (int) out.size());
            engine.processBlock (block.getSubBlock (0, (size_t) n), 0.0f, true, triggerPosition, false, n);
            const float* data = block.getChannelPointer (0);
            out.insert (out.end(), data, data + n);
        }

        return out;
    }

    int blockSize;
    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<float> block;
};

// Indices at which a sample differs from the one before it.
inline std::vector<int> changePoints (const std::vector<float>& values, float tolerance = 0.0f)
{
    // The index is that of the later sample: 0, 0, 1 gives 2. Empty or single-sample input gives
    // no points.
    std::vector<int> points;
    for (size_t i = 1; i < values.size(); ++i)
        if (std::abs (values[i] - values[i - 1]) > tolerance)
            points.push_back ((int) i);
    return points;
}
