#pragma once

#include "gui/fxrack/VxRackFx_DelayPanel.h"

// The lo-fi delay's panel: the delay panel with the bit crusher's depth,
// low-pass and mode in a side section.
class VxRackFx_LofiDelayPanel : public VxRackFx_DelayPanel
{
public:
    explicit VxRackFx_LofiDelayPanel (FxDataModelBase* model);
    ~VxRackFx_LofiDelayPanel() override;

    void layoutBody() override;

    static juce::String bitDepthToText (double x);
    static juce::String crusherCutoffToText (double x) { return sweepToText (x, 500.0, 19001.0); }

    VxModulatableNumbBox2 bitDepthBox { "Bit Depth", true, 0.25f }, crusherCutoffBox { "LP", true, 0.25f };
    VxComboBox crusherModeBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_LofiDelayPanel)
};
