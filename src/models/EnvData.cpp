#include "models/EnvData.h"

namespace
{
    const char* const envelopeNames[] = { "ampenv", "modenv1", "modenv2", "modenv3" };
}

EnvData::EnvData() = default;
EnvData::~EnvData() = default;

void EnvData::initialise()
{
    std::vector<ModelField> rows;

    for (int e = 0; e < numEnvelopes; ++e)
    {
        const juce::String prefix = juce::String ("synth_") + envelopeNames[e];
        auto& env = envelopes[e];

        rows.push_back (ModelField::modulated (prefix + "_atk", env.attack, 0, e));
        rows.push_back (ModelField::modulated (prefix + "_dec", env.decay, 1, e));
        rows.push_back (ModelField::modulated (prefix + "_sus", env.sustain, 2, e));
        rows.push_back (ModelField::modulated (prefix + "_rel", env.release, 3, e));
        rows.push_back (ModelField::number (prefix + "_vel", env.velocity));
        rows.push_back (ModelField::number (prefix + "_ashape", env.attackShape));
        rows.push_back (ModelField::number (prefix + "_drshape", env.decayReleaseShape));
    }

    bindFields (std::move (rows));
}

vxdsp::ModulatableParam* EnvData::getStage (int group, int envelope) noexcept
{
    if (envelope < 0 || envelope >= numEnvelopes)
        return nullptr;

    auto& e = envelopes[envelope];

    switch (group)
    {
        case 0: return &e.attack;
        case 1: return &e.decay;
        case 2: return &e.sustain;
        case 3: return &e.release;
        default: return nullptr;
    }
}

void EnvData::updateModulationFlags (int group, int unit)
{
    if (auto* stage = getStage (group, unit))
        stage->updateModulationFlags();
}
