/*
 * Ties each sample-and-hold parameter id to the atomic that stores its value, with displayChanged
 * as the shared signal for the display.
 */
#include "models/SahData.h"

SahData::SahData() = default;
SahData::~SahData() = default;

void SahData::initialise()
{
    // Every change raises displayChanged.
    std::vector<ModelField> rows {
        ModelField::toggle ("sah_onoff", on),
        ModelField::choice ("sah_trig", trigger),
        ModelField::toggle ("sah_bipolar", bipolar),
        ModelField::toggle ("sah_oneshot", oneShot),
        ModelField::choice ("sah_source", source),
        ModelField::choice ("sah_sync", sync),
        ModelField::number ("sah_rate", rate),
        ModelField::number ("sah_smth", smooth),
        ModelField::number ("sah_offset", offset),
        ModelField::number ("sah_fade", fade),
        ModelField::number ("sah_lev", level),
        ModelField::choice ("sah_mode", mode),
        ModelField::number ("sah_delay", delay),
        ModelField::toggle ("sah_retrig", retrigger)
    };

    // The flag must be set while the rows are still held here, since bindFields takes them over by
    // move and rows is not to be read after that.
    for (auto& row : rows)
        row.raise = &displayChanged;

    bindFields (std::move (rows));
}

