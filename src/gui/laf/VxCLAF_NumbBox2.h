#pragma once

#include "gui/laf/NumbBoxLook.h"

// Number box whose bar runs from "minval" to "maxval"; framework fitted value text.
class VxCLAF_NumbBox2 : public NumbBoxLook
{
public:
    VxCLAF_NumbBox2();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_NumbBox2)
};
