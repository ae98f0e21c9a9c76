#pragma once

#include "gui/laf/NumbBoxLook.h"

// Number box with its name on the left and the box on the right (three-band EQ).
class VxCLAF_RackFxLeftLabelNumbBox : public NumbBoxLook
{
public:
    VxCLAF_RackFxLeftLabelNumbBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_RackFxLeftLabelNumbBox)
};
