#pragma once

#include <vector>

#include "gui/fxrack/VxRackFx_UnitPanel.h"

// What the frequency shifter and pitch shifter panels share: a read-out in
// the upper 30 % of the body above two rows of number boxes.
class VxRackFx_ShifterPanel : public VxRackFx_UnitPanel
{
public:
    struct BoxSpec
    {
        const char* label;
        const char* suffix;
        const char* tooltip;
        TextFunction text;
        float initValue;
        bool styledBipolar; // "bipolar" and "dispbi" through the styling
        bool bipolar;       // "bipolar" only
        bool refreshesReadout;
    };

    // places: for each box its (column, row); columns 2 or 3.
    VxRackFx_ShifterPanel (FxDataModelBase* model, const juce::String& title, const juce::String& readoutTitle,
                           const juce::String& prefix, double widthFactor, const std::vector<BoxSpec>& boxes,
                           std::vector<std::pair<int, int>> places, int columns);

    void layoutBody() override;
    void parentHierarchyChanged() override;

    juce::OwnedArray<VxModulatableNumbBox2> boxes;

private:
    std::vector<std::pair<int, int>> places;
    int columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_ShifterPanel)
};
