#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Tab bar look of the floating modulator window: flat tabs one pixel apart,
// the front tab in its own colour, the others a little brighter, Medium text,
// and a one-pixel line along the bar's inner edge.
class VxCLAF_TabbedComp : public VxCLAF_Base
{
public:
    VxCLAF_TabbedComp();

    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth) override;
    void drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_TabbedComp)
};
