#pragma once

#include "gui/laf/NumbBoxLook.h"

// Number box: filled box, optional value bar from the left, value text and outline.
class VxCLAF_NumbBox : public NumbBoxLook
{
public:
    VxCLAF_NumbBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_NumbBox)
};
