#include "engine/fx/models/FxPhaserData.h"

FxPhaserData::FxPhaserData()
{
    mod[Rate].value.store (0.45f, std::memory_order_relaxed);
    mod[Center].value.store (0.5f, std::memory_order_relaxed);
    mod[Feedback].value.store (0.5f, std::memory_order_relaxed);
    mod[Width].value.store (0.0f, std::memory_order_relaxed);
    mod[Mix].value.store (1.0f, std::memory_order_relaxed);
    mod[Depth].value.store (1.0f, std::memory_order_relaxed);
}

void FxPhaserData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_phaser_onoff");
    addModulatableIds ("fx_phaser_rate");
    addModulatableIds ("fx_phaser_center");
    addModulatableIds ("fx_phaser_fb");
    addModulatableIds ("fx_phaser_wid");
    addModulatableIds ("fx_phaser_mix");
    parameterIds.add ("fx_phaser_wave");
    addModulatableIds ("fx_phaser_depth");
}

void FxPhaserData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 26: wave.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 26)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }

    if (index >= 27 && index < 32)
    {
        const int group = 5 + (index - 27) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 27) % 5, value);
        return;
    }
}

void FxPhaserData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxPhaserData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_phaser_rate", mod[Rate]);
    writeModulatedParam ("fx_phaser_center", mod[Center]);
    writeModulatedParam ("fx_phaser_fb", mod[Feedback]);
    writeModulatedParam ("fx_phaser_wid", mod[Width]);
    writeModulatedParam ("fx_phaser_mix", mod[Mix]);
    writeModulatedParam ("fx_phaser_depth", mod[Depth]);
    moduleState.setProperty ("fx_phaser_wave", (int) wave.load (std::memory_order_relaxed), nullptr);
}
