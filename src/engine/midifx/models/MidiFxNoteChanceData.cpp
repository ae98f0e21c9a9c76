/*
 * Ties the note-chance parameters to the atomics that hold their values.
 */
#include "engine/midifx/models/MidiFxNoteChanceData.h"

MidiFxNoteChanceData::MidiFxNoteChanceData()
{
    // The header gives the array elements no starting value, so they are set here to match the
    // fallback of true in initialise().
    for (auto& k : keyEnabled)
        k.store (true);
}

void MidiFxNoteChanceData::initialise()
{
    std::vector<ModelField> rows {
        ModelField::onOff ("fx_chance_onoff"),
        ModelField::number ("fx_chance_ch", chance).within (0.0f, 1.0f, 1.0f).withSlots(),
        ModelField::number ("fx_chance_tarhi", targetHigh).within (0.0f, 1.0f, 1.0f).withSlots(),
        ModelField::number ("fx_chance_tarlo", targetLow).within (0.0f, 1.0f, 0.0f).withSlots()
    };

    // Ids count from 1 and the array from 0: fx_chance_tarkey1 drives keyEnabled[0].
    for (int k = 0; k < numKeys; ++k)
        rows.push_back (ModelField::toggle ("fx_chance_tarkey" + juce::String (k + 1), keyEnabled[(size_t) k])
                            .withFallback (true).raising (maskChanged));

    bindFields (stateType, std::move (rows));
}

