#include "engine/midifx/models/MidiFxNoteEchoData.h"

MidiFxNoteEchoData::MidiFxNoteEchoData()
{
    for (auto& v : stepVelocity) v.store (1.0f);
    for (auto& o : stepOn)       o.store (true);
    for (auto& s : stepShift)    s.store (0.0f);
}

void MidiFxNoteEchoData::initialise()
{
    constexpr auto sourceDepth = ModelField::Slots::sourceDepth;

    // The four values with a source and a depth slot each, the steps, then the
    // free time and the sync switch. The state holds the times and the sync
    // switch first, then the values, then the steps one by one.
    std::vector<ModelField> rows {
        ModelField::onOff ("fx_necho_onoff"),
        ModelField::number ("fx_necho_delay_stime", syncTime).within (0.0f, 15.0f, 0.0f).withSlots (sourceDepth).savedAt (1),
        ModelField::number ("fx_necho_offset", offset).within (-1.0f, 1.0f, 0.0f).withSlots (sourceDepth).savedAt (4),
        ModelField::number ("fx_necho_repeat", repeats).within (0.0f, 7.0f, 3.0f).withSlots (sourceDepth).savedAt (5),
        ModelField::number ("fx_necho_pitch", pitchStep).within (-12.0f, 12.0f, 0.0f).withSlots (sourceDepth).savedAt (6)
    };

    constexpr int firstStepPosition = 7;

    for (int k = 0; k < numSteps; ++k)
        rows.push_back (ModelField::number ("fx_necho_stepvel" + juce::String (k + 1), stepVelocity[(size_t) k])
                            .within (0.0f, 1.0f, 1.0f).savedAt (firstStepPosition + 3 * k));

    for (int k = 0; k < numSteps; ++k)
        rows.push_back (ModelField::toggle ("fx_necho_steponoff" + juce::String (k + 1), stepOn[(size_t) k])
                            .withFallback (true).savedAt (firstStepPosition + 3 * k + 1));

    for (int k = 0; k < numSteps; ++k)
        rows.push_back (ModelField::number ("fx_necho_stepshift" + juce::String (k + 1), stepShift[(size_t) k])
                            .within (-1.0f, 1.0f, 0.0f).savedAt (firstStepPosition + 3 * k + 2));

    rows.push_back (ModelField::number ("fx_necho_delay_ftime", freeTime).within (0.0f, 1.0f, 0.5f).savedAt (2));
    rows.push_back (ModelField::toggle ("fx_necho_delay_sync", sync).withFallback (true).savedAt (3));

    bindFields (stateType, std::move (rows));
}

