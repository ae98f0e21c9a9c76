#pragma once

#include "gui/fxrack/VxRackFx_DelayPanel.h"

// The modulated delay's panel: the delay panel with the time modulation's
// rate, depth and waveform in a side section.
class VxRackFx_ModDelayPanel : public VxRackFx_DelayPanel
{
public:
    explicit VxRackFx_ModDelayPanel (FxDataModelBase* model);
    ~VxRackFx_ModDelayPanel() override;

    void layoutBody() override;

    static juce::String modRateToText (double x);

    VxModulatableNumbBox2 modRateBox { "Mod Rate", true, 0.25f }, modDepthBox { "Mod Depth", true, 0.25f };
    VxComboBox modWaveBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_ModDelayPanel)
};
