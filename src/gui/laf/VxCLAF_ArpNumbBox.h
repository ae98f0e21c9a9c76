#pragma once

#include "gui/laf/NumbBoxLook.h"

// Number box of the arpeggiator unit, with an optional value bar; reads
// "barflag", "bipolar", "maxval" and "fontsize".
class VxCLAF_ArpNumbBox : public NumbBoxLook
{
public:
    VxCLAF_ArpNumbBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ArpNumbBox)
};
