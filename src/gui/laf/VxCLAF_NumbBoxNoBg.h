#pragma once

#include "gui/laf/NumbBoxLook.h"

// Number box without the whole-control fills (master tune and fine).
class VxCLAF_NumbBoxNoBg : public NumbBoxLook
{
public:
    VxCLAF_NumbBoxNoBg();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_NumbBoxNoBg)
};
