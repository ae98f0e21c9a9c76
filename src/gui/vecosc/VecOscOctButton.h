/*
 * Declares a five-segment selector that sets its labels and starting colours on construction and
 * overrides the theme change.
 */
#pragma once

#include "gui/laf/VxCLAF_DispFlatButton.h"
#include "gui/vecosc/VecSegmentSelector.h"

// Octave of one vector oscillator: "-2" .. "+2" over vec_osc<n>_oct.
class VecOscOctButton : public VecSegmentSelector<5, VxCLAF_DispFlatButton>
{
public:
    VecOscOctButton();

    void applyColourTheme() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOscOctButton)
};
