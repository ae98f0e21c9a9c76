/*
 * Binds one number row per macro to its atomic, with ids counted from 1 while the array counts
 * from 0.
 */
#include "models/MacroData.h"

#include "params/ParameterIds.h"

MacroData::MacroData() = default;
MacroData::~MacroData() = default;

void MacroData::initialise()
{
    std::vector<ModelField> rows;

    for (int n = 0; n < numMacros; ++n)
        rows.push_back (ModelField::number (ParameterIds::macro (n + 1), macroValues[n]));

    bindFields (std::move (rows));
}

