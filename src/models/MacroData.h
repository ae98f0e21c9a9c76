/*
 * Holds the macro values as atomics that start at zero; initialise() binds each to its parameter
 * id.
 */
#pragma once

#include "models/VxDataModelBase.h"

// The four macro knobs.
class MacroData : public VxDataModelBase
{
public:
    static constexpr int numMacros = 4;

    MacroData();
    ~MacroData() override;

    void initialise() override;

    std::atomic<float> macroValues[numMacros] {};

private:
    JUCE_DECLARE_NON_COPYABLE (MacroData)
};
