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
    return fields.findModulated (group, envelope);
}
