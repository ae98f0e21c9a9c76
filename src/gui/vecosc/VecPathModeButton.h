#pragma once

#include "gui/laf/VxCLAF_PathModeButton.h"
#include "gui/vecosc/VecSegmentSelector.h"

// Path mode of the vector mixing point: "Once", "Loop", "BackForce" over
// vec_path_mode; a change is applied by the enclosing mixing centre.
class VecPathModeButton : public VecSegmentSelector<3, VxCLAF_PathModeButton>
{
public:
    VecPathModeButton();

    void applyColourTheme() override;

protected:
    void valueChanged() override;
    using VxGuiBase::valueChanged;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecPathModeButton)
};
