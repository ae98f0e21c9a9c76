#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Semitone readout of the transpose unit: "+5 st", "-3 st", "0 st".
class VxCLAF_TpLabel : public VxCLAF_Base
{
public:
    VxCLAF_TpLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    // "+" for v > 0, floor (v) as a whole number, then the suffix.
    static juce::String readoutText (const juce::String& value, const juce::String& suffix);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_TpLabel)
};
