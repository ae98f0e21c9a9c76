#include "models/EnvData.h"

namespace
{
    const char* const envelopeNames[] = { "ampenv", "modenv1", "modenv2", "modenv3" };
    const char* const stageNames[] = { "_atk", "_dec", "_sus", "_rel" };
    const char* const slotSuffixes[] = { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" };
}

EnvData::EnvData() = default;
EnvData::~EnvData() = default;

void EnvData::initialise()
{
    parameterIds.clearQuick();

    for (auto* unit : envelopeNames)
    {
        const juce::String prefix = juce::String ("synth_") + unit;

        for (auto* stage : stageNames)
        {
            parameterIds.add (prefix + stage);

            for (auto* suffix : slotSuffixes)
                parameterIds.add (prefix + stage + suffix);
        }

        parameterIds.add (prefix + "_vel");
        parameterIds.add (prefix + "_ashape");
        parameterIds.add (prefix + "_drshape");
    }

    jassert (parameterIds.size() == numIds);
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

void EnvData::parameterChangedAt (int index, float value)
{
    if (index < 0 || index >= numIds)
        return;

    const int e = index / idsPerEnvelope;
    const int k = index % idsPerEnvelope;
    auto& env = envelopes[e];

    if (k >= 20)
    {
        if (k == 20)
            env.velocity = value;
        else if (k == 21)
            env.attackShape = value;
        else
            env.decayReleaseShape = value;

        return;
    }

    const int group = k / 5;
    auto* stage = getStage (group, e);

    switch (k % 5)
    {
        case 0: stage->value = value; return;
        case 1: stage->source1 = toChoice (value); break;
        case 2: stage->source2 = toChoice (value); break;
        case 3: stage->depth1 = value; break;
        default: stage->depth2 = value; break;
    }

    updateModulationFlags (group, e);
}

void EnvData::updateModulationFlags (int group, int unit)
{
    if (auto* stage = getStage (group, unit))
        stage->updateModulationFlags();
}
