/*
 * Builds a table of rows that tie parameter ids to the envelopes' values, then finds modulated
 * stages in it by group and envelope. initialise fills the table, so it must run before getStage.
 */
#include "models/EnvData.h"

#include "params/ParameterIds.h"

EnvData::EnvData() = default;
EnvData::~EnvData() = default;

void EnvData::initialise()
{
    std::vector<ModelField> rows;

    for (int e = 0; e < numEnvelopes; ++e)
    {
        const auto id = [e] (const char* suffix) { return ParameterIds::envelope (e, suffix); };
        auto& env = envelopes[e];

        // The number after the value is the stage group that getStage searches for: group 2 with
        // envelope 1 is the sustain of envelopes[1].
        rows.push_back (ModelField::modulated (id ("_atk"), env.attack, 0, e));
        rows.push_back (ModelField::modulated (id ("_dec"), env.decay, 1, e));
        rows.push_back (ModelField::modulated (id ("_sus"), env.sustain, 2, e));
        rows.push_back (ModelField::modulated (id ("_rel"), env.release, 3, e));
        rows.push_back (ModelField::number (id ("_vel"), env.velocity));
        rows.push_back (ModelField::number (id ("_ashape"), env.attackShape));
        rows.push_back (ModelField::number (id ("_drshape"), env.decayReleaseShape));
    }

    bindFields (std::move (rows));
}

vxdsp::ModulatableParam* EnvData::getStage (int group, int envelope) noexcept
{
    return fields.findModulated (group, envelope);
}
