#pragma once

#include "gui/laf/NumbBoxLook.h"

// Number box of the vector-oscillator path boxes: name and value over an inset bar.
class VxCLAF_VecXyNumbBox : public NumbBoxLook
{
public:
    VxCLAF_VecXyNumbBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_VecXyNumbBox)
};
