#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "engine/fx/FxEngineRig.h"
#include "engine/fx/distortion/VxRackFx_ClipEngine.h"
#include "engine/fx/distortion/VxRackFx_OdDistEngine.h"
#include "engine/fx/dynamics/VxRackFx_CompEngine.h"
#include "engine/fx/dynamics/VxRackFx_EnvShaperEngine.h"
#include "engine/fx/dynamics/VxRackFx_GateEngine.h"
#include "engine/fx/host/FxRackOrder.h"
#include "engine/fx/host/VxRackFx_MainEngine.h"
#include "engine/fx/models/FxClipData.h"
#include "engine/fx/models/FxCompData.h"
#include "engine/fx/models/FxEnvShaperData.h"
#include "engine/fx/models/FxGateData.h"
#include "engine/fx/models/FxOdDistData.h"
#include "engine/fx/models/FxUtilData.h"
#include "engine/fx/utility/VxRackFx_UtilityEngine.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// A rack host with the models of the distortion, dynamics and utility units.
struct DynamicsRack
{
    explicit DynamicsRack (int blockSize = 480)
        : rack (&order, &comp, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &clip, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, &envShaper, nullptr, nullptr, nullptr, nullptr, nullptr, &odDist, nullptr,
                &util, &gate, nullptr),
          block (blockSize)
    {
        for (auto* m : models())
            m->initialise();
        rack.prepare ({ 48000.0, (juce::uint32) block, 2 });
        sources = juce::dsp::AudioBlock<float> (sourceStorage, 16, (size_t) block);
        scalars = juce::dsp::AudioBlock<float> (scalarStorage, 1, 7);
        sources.clear();
        scalars.clear();
        rack.setModulationBlocks (sources, scalars);
    }

    std::vector<FxDataModelBase*> models() { return { &clip, &odDist, &comp, &gate, &envShaper, &util }; }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> view (buffer);
        rack.process (juce::dsp::ProcessContextReplacing<float> (view));
    }

    FxRackOrder order;
    FxClipData clip;
    FxOdDistData odDist;
    FxCompData comp;
    FxGateData gate;
    FxEnvShaperData envShaper;
    FxUtilData util;
    VxRackFx_MainEngine rack;
    int block;
    juce::HeapBlock<char> sourceStorage, scalarStorage;
    juce::dsp::AudioBlock<float> sources, scalars;
};

TEST (FxDynamicsRackTest, FactoryBuildsEachTypeWithItsEngine)
{
    DynamicsRack r;
    EXPECT_NE (dynamic_cast<VxRackFx_ClipEngine*> (r.rack.makeEngine (27).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_OdDistEngine*> (r.rack.makeEngine (28).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_CompEngine*> (r.rack.makeEngine (29).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_GateEngine*> (r.rack.makeEngine (30).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_EnvShaperEngine*> (r.rack.makeEngine (31).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_UtilityEngine*> (r.rack.makeEngine (33).get()), nullptr);

    r.order.setOrderText ("FxChain:330 310 300 290 280 270");
    juce::AudioBuffer<float> buffer (2, r.block);
    for (int i = 0; i < 30; ++i)
    {
        buffer.clear();
        r.process (buffer);
    }
    std::vector<int> types;
    for (int i = 0; i < r.rack.getNumEngines(); ++i)
        types.push_back (r.rack.getEngine (i)->getRackType());
    EXPECT_EQ (types, (std::vector<int> { 33, 31, 30, 29, 28, 27 }));
}

TEST (FxDynamicsRackTest, ChainProcessesWithoutAllocating)
{
    DynamicsRack r;
    for (auto* m : r.models())
        for (const auto& id : m->parameterIds)
        {
            if (id.endsWith ("_modsrc1"))
                m->handlesParameter (id, 8.0f);
            else if (id.endsWith ("_modsrc2"))
                m->handlesParameter (id, 2.0f);
            else if (id.contains ("_moddep"))
                m->handlesParameter (id, 0.4f);
        }
    r.comp.handlesParameter ("fx_comp_makeup", 1.0f);
    r.scalars.setSample (0, 1, 0.7f);
    r.order.setOrderText ("FxChain:270 280 290 300 310 330");

    juce::AudioBuffer<float> buffer (2, r.block);
    std::vector<float> levels;
    levels.reserve (1024);
    const juce::String clipMode ("fx_clip_mode"), odMode ("fx_oddist_mode"), width ("fx_utility_wid");
    const auto models = r.models();
    auto play = [&] (int round)
    {
        for (int i = 0; i < r.block; ++i)
            r.sources.setSample (0, i, std::sin ((float) (i + round * r.block) * 0.01f));
        int k = 0;
        for (auto* m : models)
            m->handlesParameter (m->parameterIds[0], (round + k++) % 9 == 4 ? 0.0f : 1.0f);
        r.clip.handlesParameter (clipMode, (float) (round % 4));
        r.odDist.handlesParameter (odMode, (float) (round / 7 % 2));
        r.util.handlesParameter (width, (float) (round % 10) * 0.1f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < r.block; ++i)
                buffer.setSample (ch, i, 0.8f * std::sin (0.03f * (float) (i + round * r.block) + (float) ch));
        r.process (buffer);
    };

    for (int round = 0; round < 200; ++round)
        play (round);

    AllocationCounter::start();
    for (int round = 0; round < 200; ++round)
        play (round);
    EXPECT_EQ (AllocationCounter::stop(), 0);

    EXPECT_EQ (r.rack.getNumEngines(), 6);
    r.comp.takeLevels (levels);
    EXPECT_FALSE (levels.empty());
}

template <typename Model, typename Engine>
void runExtremes (const char* name)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] { std::numeric_limits<float>::quiet_NaN(), -inf, inf, -1.0e9f, -1.0f, 0.0f, 0.5f, 1.0f, 1.0e9f };

    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const float v : values)
        {
            FxEngineRig rig (rate, 512);
            Model model;
            model.initialise();
            auto engine = std::make_unique<Engine> (&model);
            rig.attach (*engine);

            for (const auto& id : model.parameterIds)
                if (! id.endsWith ("_onoff"))
                    model.handlesParameter (id, id.contains ("_modsrc") ? (v != v ? v : 9.0f) : v);
            for (int ch = 0; ch < 16; ++ch)
                for (int i = 0; i < 512; ++i)
                    rig.modSources.setSample ((size_t) ch, (size_t) i, (i % 2 == 0 ? 1.0f : -1.0f));

            juce::AudioBuffer<float> buffer (2, rig.samples (0.1));
            juce::Random random (7);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * (i < buffer.getNumSamples() / 2 ? 4.0f : 0.0f));
            rig.run (*engine, buffer);

            EXPECT_TRUE (FxEngineRig::allFinite (buffer)) << name << " " << rate << " " << v;
        }
    }
}

TEST (FxDynamicsRackTest, ExtremeAndNanSettingsStayFiniteAtEveryRate)
{
    runExtremes<FxClipData, VxRackFx_ClipEngine> ("clip");
    runExtremes<FxOdDistData, VxRackFx_OdDistEngine> ("oddist");
    runExtremes<FxCompData, VxRackFx_CompEngine> ("comp");
    runExtremes<FxGateData, VxRackFx_GateEngine> ("gate");
    runExtremes<FxEnvShaperData, VxRackFx_EnvShaperEngine> ("envshaper");
    runExtremes<FxUtilData, VxRackFx_UtilityEngine> ("utility");
}
} // namespace
