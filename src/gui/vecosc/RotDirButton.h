#pragma once

#include "gui/laf/VxCLAF_RotDirButton.h"
#include "gui/vecosc/VecSegmentSelector.h"

// Rotation direction of the rotary motion: "1", "2" over vec_rotm_dir.
class RotDirButton : public VecSegmentSelector<2, VxCLAF_RotDirButton>
{
public:
    RotDirButton();

    void applyColourTheme() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotDirButton)
};
