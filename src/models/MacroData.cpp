#include "models/MacroData.h"

MacroData::MacroData() = default;
MacroData::~MacroData() = default;

void MacroData::initialise()
{
    std::vector<ModelField> rows;

    for (int n = 0; n < numMacros; ++n)
        rows.push_back (ModelField::number ("macro" + juce::String (n + 1), macroValues[n]));

    bindFields (std::move (rows));
}

