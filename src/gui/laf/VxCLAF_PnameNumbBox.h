#pragma once

#include "gui/laf/NumbBoxLook.h"

// Number box with the name at the left and the value at the right inside one box.
class VxCLAF_PnameNumbBox : public NumbBoxLook
{
public:
    VxCLAF_PnameNumbBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PnameNumbBox)
};
