/*
 * Checks the rack's factory and then drives six distortion, dynamics and utility engines with
 * hostile settings. The factory test asks for engines by type number, then sends an order text
 * through the running rack and reads the chain back. The extremes test is one template, run once
 * per pair of data model and engine. It builds a new rig, model and engine for each combination of
 * sample rate and value, so a state spoiled by one value cannot leak into the next.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxEngineRig.h"
#include "engine/fx/distortion/VxRackFx_ClipEngine.h"
#include "engine/fx/distortion/VxRackFx_OdDistEngine.h"
#include "engine/fx/dynamics/VxRackFx_CompEngine.h"
#include "engine/fx/dynamics/VxRackFx_EnvShaperEngine.h"
#include "engine/fx/dynamics/VxRackFx_GateEngine.h"
#include "engine/fx/host/ChainRig.h"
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
TEST (FxDynamicsRackTest, FactoryBuildsEachTypeWithItsEngine)
{
    ChainRig r;
    EXPECT_NE (dynamic_cast<VxRackFx_ClipEngine*> (r.rack.makeEngine (27).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_OdDistEngine*> (r.rack.makeEngine (28).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_CompEngine*> (r.rack.makeEngine (29).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_GateEngine*> (r.rack.makeEngine (30).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_EnvShaperEngine*> (r.rack.makeEngine (31).get()), nullptr);
    EXPECT_NE (dynamic_cast<VxRackFx_UtilityEngine*> (r.rack.makeEngine (33).get()), nullptr);

    // An order entry is the type number times ten, so 330 asks for type 33. The descending order
    // would expose a rack that sorted its engines.
    r.order.setOrderText ("FxChain:330 310 300 290 280 270");
    juce::AudioBuffer<float> buffer (2, r.block);
    // The rack takes up a new order while it processes, so silent blocks are played before the
    // chain is read.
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

template <typename Model, typename Engine>
void runExtremes (const char* name)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] { std::numeric_limits<float>::quiet_NaN(), -inf, inf, -1.0e9f, -1.0f, 0.0f, 0.5f, 1.0f, 1.0e9f };

    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const float v : values)
        {
            // The engine keeps a pointer to the model, and the settings are applied only after
            // attaching, so they reach an engine that is already prepared.
            FxEngineRig rig (rate, 512);
            Model model;
            model.initialise();
            auto engine = std::make_unique<Engine> (&model);
            rig.attach (*engine);

            // The on/off switch is left alone, because a value of 0 would turn the effect off and
            // its processing would go untested. Source selectors get 9, except in the NaN round: v
            // != v is true only for NaN.
            for (const auto& id : model.parameterIds)
                if (! id.endsWith ("_onoff"))
                    model.handlesParameter (id, id.contains ("_modsrc") ? (v != v ? v : 9.0f) : v);
            // The sources jump between 1 and -1 at every sample, the steepest movement a
            // full-scale signal can make.
            for (int ch = 0; ch < 16; ++ch)
                for (int i = 0; i < 512; ++i)
                    rig.modSources.setSample ((size_t) ch, (size_t) i, (i % 2 == 0 ? 1.0f : -1.0f));

            juce::AudioBuffer<float> buffer (2, rig.samples (0.1));
            juce::Random random (7);
            // Noise of up to 4 fills the first half and silence the second, so the decay is
            // covered too. At 44100 Hz that is 4410 samples: eight blocks of 512 and a short one
            // of 314.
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
