/*
 * Gives the dual comb filter's parameters their start values and ties each id to the field or
 * `mod` slot that holds it.
 */
#include "engine/fx/models/FxDualCombData.h"

FxDualCombData::FxDualCombData()
{
    // The list is positional: all five groups, Delay1 to Mix, start at 0.5.
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
}

void FxDualCombData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_dualcomb_onoff"),
        ModelField::toggle ("fx_dualcomb_delay1long", delay1Long),
        ModelField::toggle ("fx_dualcomb_delay2long", delay2Long),
        ModelField::toggle ("fx_dualcomb_xfb", crossFeedback),
        groupField ("fx_dualcomb_delay1", mod, Delay1),
        groupField ("fx_dualcomb_delay2", mod, Delay2),
        groupField ("fx_dualcomb_fb", mod, Feedback),
        groupField ("fx_dualcomb_tone", mod, Tone),
        groupField ("fx_dualcomb_mix", mod, Mix)
    });
}
