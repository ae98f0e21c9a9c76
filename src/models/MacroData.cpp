#include "models/MacroData.h"

MacroData::MacroData() = default;
MacroData::~MacroData() = default;

void MacroData::initialise()
{
    parameterIds.clearQuick();

    for (int n = 1; n <= numMacros; ++n)
        parameterIds.add ("macro" + juce::String (n));
}

void MacroData::parameterChangedAt (int index, float value)
{
    if (index >= 0 && index < numMacros)
        macroValues[index] = value;
}
