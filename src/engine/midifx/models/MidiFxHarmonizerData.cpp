#include "engine/midifx/models/MidiFxHarmonizerData.h"

MidiFxHarmonizerData::MidiFxHarmonizerData()
{
    for (auto& s : pitchShift)
        s.store (0.0f);
    for (auto& f : velocityFactor)
        f.store (1.0f);
}

void MidiFxHarmonizerData::initialise()
{
    std::vector<ModelField> rows { ModelField::onOff ("fx_harm_onoff") };

    // Each voice lists its shift and its factor, each with its slot ids; the
    // state holds all shifts, then all factors.
    for (int v = 0; v < numVoices; ++v)
    {
        const juce::String n (v + 1);
        rows.push_back (ModelField::number ("fx_harm_pshift" + n, pitchShift[(size_t) v])
                            .within (-36.0f, 36.0f, 0.0f).withSlots().raising (changed, true).savedAt (v));
        rows.push_back (ModelField::number ("fx_harm_vel" + n, velocityFactor[(size_t) v])
                            .within (0.01f, 2.0f, 1.0f).withSlots().raising (changed, true).savedAt (numVoices + v));
    }

    bindFields (stateType, std::move (rows));
}

