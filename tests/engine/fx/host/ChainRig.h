#pragma once

#include "engine/fx/host/FxRackOrder.h"
#include "engine/fx/host/VxRackFx_MainEngine.h"
#include "engine/fx/models/FxDelayData.h"
#include "engine/fx/models/FxModDelayData.h"
#include "engine/fx/models/FxReverbData.h"

#include <vector>

// A rack host with the models of the engines that exist, prepared at 48 kHz.
struct ChainRig
{
    explicit ChainRig (int blockSize = 480)
        : rack (&order, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, &delay, nullptr, &modDelay, &reverb, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr),
          block (blockSize)
    {
        for (FxDataModelBase* m : { static_cast<FxDataModelBase*> (&delay), static_cast<FxDataModelBase*> (&modDelay),
                                    static_cast<FxDataModelBase*> (&reverb) })
            m->initialise();
        rack.prepare ({ 48000.0, (juce::uint32) block, 2 });
        sources = juce::dsp::AudioBlock<float> (sourceStorage, 16, (size_t) block);
        scalars = juce::dsp::AudioBlock<float> (scalarStorage, 1, 7);
        sources.clear();
        scalars.clear();
        rack.setModulationBlocks (sources, scalars);
    }

    // Renders `blocks` blocks of a constant input level and returns channel 0.
    std::vector<float> render (int blocks, float level = 1.0f)
    {
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, block);
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), level, block);
            juce::dsp::AudioBlock<float> view (buffer);
            rack.process (juce::dsp::ProcessContextReplacing<float> (view));
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        }
        return out;
    }

    // Runs the rebuild through its fade-out and fade-in.
    void settle() { render (2 * 4800 / block + 3, 0.0f); }

    std::vector<int> chainTypes() const
    {
        std::vector<int> types;
        for (int i = 0; i < rack.getNumEngines(); ++i)
            types.push_back (rack.getEngine (i)->getRackType());
        return types;
    }

    FxRackOrder order;
    FxDelayData delay;
    FxModDelayData modDelay;
    FxReverbData reverb;
    VxRackFx_MainEngine rack;
    int block;
    juce::HeapBlock<char> sourceStorage, scalarStorage;
    juce::dsp::AudioBlock<float> sources, scalars;
};

