#pragma once

#include "gui/editor/TooltipComponent.h"
#include "gui/laf/VxCLAF_InfoSvgLabel.h"
#include "gui/laf/VxCLAF_TooltipLabel.h"
#include "gui/toolkit/VxGuiBase.h"

// The strip along the bottom of the window: an info icon and the tooltip text.
class Torvin_TooltipPanel : public VxGuiBase
{
public:
    Torvin_TooltipPanel();
    ~Torvin_TooltipPanel() override;

    void resized() override;
    void applyColourTheme() override {}

    juce::SharedResourcePointer<VxCLAF_InfoSvgLabel> infoLook;
    juce::SharedResourcePointer<VxCLAF_TooltipLabel> tooltipLook;
    juce::Label infoLabel;
    TooltipComponent tooltip;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_TooltipPanel)
};
