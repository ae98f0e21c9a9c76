#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Square segment button that shows a saw, pulse, triangle or sine picked by
// its text, or the text itself when "istextdisp" is set; lit by the on colour
// at "oncoloralpha" over its "bgcolor".
class VxCLAF_OscWaveButton : public VxCLAF_Base
{
public:
    VxCLAF_OscWaveButton();
    ~VxCLAF_OscWaveButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    enum Wave { saw, pulse, triangle, sine };
    static Wave waveForText (const juce::String& text);

private:
    juce::Path waves[4];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_OscWaveButton)
};
