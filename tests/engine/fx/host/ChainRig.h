#pragma once

#include "engine/fx/host/FxRackOrder.h"
#include "engine/fx/host/VxRackFx_MainEngine.h"
#include "engine/fx/models/FxModels.h"
#include "engine/fx/scope/ScopeData.h"

#include <vector>

// A rack host with every effect model and the oscilloscope (its thread not
// started: the scope's queue fills and drops), prepared at 48 kHz.
struct ChainRig
{
    explicit ChainRig (int blockSize = 480)
        : rack (&order, models, &scope),
          block (blockSize)
    {
        for (auto* m : models)
            m->initialise();
        rack.prepare ({ 48000.0, (juce::uint32) block, 2 });
        sources = juce::dsp::AudioBlock<float> (sourceStorage, 16, (size_t) block);
        scalars = juce::dsp::AudioBlock<float> (scalarStorage, 1, 7);
        sources.clear();
        scalars.clear();
        rack.setModulationBlocks (sources, scalars);
    }

    // Puts every modulatable group of every model on a source, both slots.
    void modulateEverySlot()
    {
        for (auto* model : models)
            for (const auto& id : model->parameterIds)
            {
                if (id.endsWith ("_modsrc1"))
                    model->handlesParameter (id, 8.0f);
                else if (id.endsWith ("_modsrc2"))
                    model->handlesParameter (id, 2.0f);
                else if (id.contains ("_moddep"))
                    model->handlesParameter (id, 0.4f);
            }
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> view (buffer);
        rack.process (juce::dsp::ProcessContextReplacing<float> (view));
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
            process (buffer);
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
    FxModels models;
    ScopeData scope;
    VxRackFx_MainEngine rack;
    int block;
    juce::HeapBlock<char> sourceStorage, scalarStorage;
    juce::dsp::AudioBlock<float> sources, scalars;
};
