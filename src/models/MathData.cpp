#include "models/MathData.h"

MathData::MathData() = default;
MathData::~MathData() = default;

void MathData::initialise()
{
    parameterIds.clearQuick();

    for (auto* id : { "math1_onoff", "math1_src1", "math1_src2", "math1_op",
                      "math2_onoff", "math2_src1", "math2_src2", "math2_op" })
        parameterIds.add (id);
}

void MathData::parameterChangedAt (int index, float value)
{
    if (index < 0 || index >= numIds)
        return;

    const int unit = index / 4;
    auto& u = mathUnits[unit];

    switch (index % 4)
    {
        case 1: u.source1 = toChoice (value); updateActiveFlag (unit); break;
        case 2: u.source2 = toChoice (value); updateActiveFlag (unit); break;
        case 3: u.operation = toChoice (value); break;
        default: break; // the on/off switch is accepted and changes nothing
    }
}

void MathData::updateActiveFlag (int unit) noexcept
{
    if (unit < 0 || unit > 1)
        return;

    auto& u = mathUnits[unit];
    u.active = u.source1.load() != 0 || u.source2.load() != 0;
}
