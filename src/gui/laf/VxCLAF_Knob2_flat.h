#pragma once

#include "gui/laf/KnobIndicatorPaths.h"
#include "gui/laf/VxCLAF_Base.h"

// Flat variant of the modulation-ring knob (portamento, pluck oscillator):
// filled background, outer track only, a translucent face, a plain pointer,
// a point-height caption and, for a knob named "Type", the filter-type
// readout ("LP 40|BP 60").
class VxCLAF_Knob2_flat : public VxCLAF_Base
{
public:
    VxCLAF_Knob2_flat();
    ~VxCLAF_Knob2_flat() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The filter-type readout for a value 0..1.
    static juce::String filterTypeText (double value);

private:
    KnobIndicatorPaths indicators;
    const double arcStart = 1.25; // in units of pi
    const double arcEnd = 2.75;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_Knob2_flat)
};
