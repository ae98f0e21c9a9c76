#pragma once

#include <memory>

#include "gui/fxrack/VxRackFx_UnitPanel.h"

class FxModels;
class ScopeData;

// Makes the unit panel of a rack type with the unit's data model (the
// oscilloscope with the processor's scope data and thread).
class VxRackFx_UnitPanelFactory
{
public:
    static std::unique_ptr<VxRackFx_UnitPanel> create (int rackType, FxModels& models, ScopeData* scopeData,
                                                       juce::TimeSliceThread* scopeThread);
    // The insert menu's name of a rack type.
    static juce::String titleOf (int rackType);
};
