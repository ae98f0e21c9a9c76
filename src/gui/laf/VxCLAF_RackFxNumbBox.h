#pragma once

#include "gui/laf/NumbBoxLook.h"

// Number box of the rack and MIDI-effect units: inset bar, centred when bipolar, hover-coloured outline.
class VxCLAF_RackFxNumbBox : public NumbBoxLook
{
public:
    VxCLAF_RackFxNumbBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_RackFxNumbBox)
};
