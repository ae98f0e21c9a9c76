#include "engine/fx/models/FxDualCombData.h"

FxDualCombData::FxDualCombData()
{
    mod[Delay1].value.store (0.5f, std::memory_order_relaxed);
    mod[Delay2].value.store (0.5f, std::memory_order_relaxed);
    mod[Feedback].value.store (0.5f, std::memory_order_relaxed);
    mod[Tone].value.store (0.5f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
}

void FxDualCombData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_dualcomb_onoff");
    parameterIds.add ("fx_dualcomb_delay1long");
    parameterIds.add ("fx_dualcomb_delay2long");
    parameterIds.add ("fx_dualcomb_xfb");
    addModulatableIds ("fx_dualcomb_delay1");
    addModulatableIds ("fx_dualcomb_delay2");
    addModulatableIds ("fx_dualcomb_fb");
    addModulatableIds ("fx_dualcomb_tone");
    addModulatableIds ("fx_dualcomb_mix");
}

void FxDualCombData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 1: delay1Long.store (toSwitch (value), std::memory_order_relaxed); return;
        case 2: delay2Long.store (toSwitch (value), std::memory_order_relaxed); return;
        case 3: crossFeedback.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 4 && index < 29)
    {
        const int group = (index - 4) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 4) % 5, value);
        return;
    }
}

void FxDualCombData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxDualCombData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_dualcomb_delay1long", delay1Long.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_dualcomb_delay2long", delay2Long.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_dualcomb_xfb", crossFeedback.load (std::memory_order_relaxed), nullptr);
    writeModulatedParam ("fx_dualcomb_delay1", mod[Delay1]);
    writeModulatedParam ("fx_dualcomb_delay2", mod[Delay2]);
    writeModulatedParam ("fx_dualcomb_fb", mod[Feedback]);
    writeModulatedParam ("fx_dualcomb_tone", mod[Tone]);
    writeModulatedParam ("fx_dualcomb_mix", mod[Mix]);
}
