#pragma once

#include "gui/laf/VxCLAF_VecCenterModeButton.h"
#include "gui/vecosc/VecSegmentSelector.h"

// Mixing type of the vector oscillators: "XY", "Path" over vec_osc_ctrlmode;
// the enclosing mixing centre shows the matching controls.
class CenterPanelModeButton : public VecSegmentSelector<2, VxCLAF_VecCenterModeButton>
{
public:
    CenterPanelModeButton();

    void applyColourTheme() override;

protected:
    void valueChanged() override;
    using VxGuiBase::valueChanged;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CenterPanelModeButton)
};
