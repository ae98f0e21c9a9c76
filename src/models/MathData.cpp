/*
 * Lists four ids for each of the two math units and binds the sources and the operation to integer
 * atomics. The source rows ask for updateModulationFlags, which ignores the group and recomputes
 * that unit's active flag.
 */
#include "models/MathData.h"

#include "params/ParameterIds.h"

MathData::MathData() = default;
MathData::~MathData() = default;

void MathData::initialise()
{
    std::vector<ModelField> rows;

    for (int unit = 0; unit < 2; ++unit)
    {
        const auto id = [unit] (const char* suffix) { return ParameterIds::math (unit + 1, suffix); };
        auto& u = mathUnits[unit];

        rows.push_back (ModelField::listed (id ("_onoff")));   // accepted, changes nothing
        rows.push_back (ModelField::choice (id ("_src1"), u.source1).updatingFlags (0, unit));
        rows.push_back (ModelField::choice (id ("_src2"), u.source2).updatingFlags (0, unit));
        rows.push_back (ModelField::choice (id ("_op"), u.operation));
    }

    bindFields (std::move (rows));
}

void MathData::updateModulationFlags (int, int unit)
{
    updateActiveFlag (unit);
}

void MathData::updateActiveFlag (int unit) noexcept
{
    if (unit < 0 || unit > 1)
        return;

    auto& u = mathUnits[unit];
    // One nonzero source is enough: sources 0 and 3 give active, 0 and 0 give inactive.
    u.active = u.source1.load() != 0 || u.source2.load() != 0;
}
