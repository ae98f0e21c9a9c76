#pragma once

#include <vector>

#include "gui/fxrack/VxRackFx_UnitPanel.h"

// The narrow units (envelope shaper, utility): one column of three bipolar
// number boxes, no display and no read-out.
class VxRackFx_ColumnPanel : public VxRackFx_UnitPanel
{
public:
    struct BoxSpec
    {
        const char* label;
        const char* suffix;
        const char* tooltip;
        TextFunction text;
        float initValue;
    };

    VxRackFx_ColumnPanel (FxDataModelBase* model, const juce::String& title, const juce::String& prefix,
                          const std::vector<BoxSpec>& boxes);

    void layoutBody() override;

    // "+" above 0.5, floor (200 x - 100).
    static juce::String signedHundredToText (double x);

    juce::OwnedArray<VxModulatableNumbBox2> boxes;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_ColumnPanel)
};
