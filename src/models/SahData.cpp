#include "models/SahData.h"

SahData::SahData() = default;
SahData::~SahData() = default;

void SahData::initialise()
{
    parameterIds.clearQuick();

    for (auto* id : { "sah_onoff", "sah_trig", "sah_bipolar", "sah_oneshot", "sah_source", "sah_sync", "sah_rate",
                      "sah_smth", "sah_offset", "sah_fade", "sah_lev", "sah_mode", "sah_delay", "sah_retrig" })
        parameterIds.add (id);
}

void SahData::parameterChangedAt (int index, float value)
{
    switch (index)
    {
        case 0: on = toSwitch (value); break;
        case 1: trigger = toChoice (value); break;
        case 2: bipolar = toSwitch (value); break;
        case 3: oneShot = toSwitch (value); break;
        case 4: source = toChoice (value); break;
        case 5: sync = toChoice (value); break;
        case 6: rate = value; break;
        case 7: smooth = value; break;
        case 8: offset = value; break;
        case 9: fade = value; break;
        case 10: level = value; break;
        case 11: mode = toChoice (value); break;
        case 12: delay = value; break;
        case 13: retrigger = toSwitch (value); break;
        default: return;
    }

    displayChanged.store (true, std::memory_order_release);
}
