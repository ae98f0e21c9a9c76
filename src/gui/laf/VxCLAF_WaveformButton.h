#pragma once

#include "gui/laf/LfoShapeIconSet.h"
#include "gui/laf/VxCLAF_Base.h"

// LFO waveform segment: a small rounded body (square on connected edges), lit
// in the on colour, with the stroked waveform icon that the button's text
// names ("Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd";
// any other text shows "Sin"). Disabled buttons draw nothing.
class VxCLAF_WaveformButton : public VxCLAF_Base
{
public:
    VxCLAF_WaveformButton();
    ~VxCLAF_WaveformButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    // Position of the text in the waveform names, 0 when it is not one.
    int iconIndexFor (const juce::String& text) const;

private:
    juce::StringArray waveNames;
    juce::SharedResourcePointer<LfoShapeIconSet> icons;
    // Written by the background pass of each paint, read by its text pass.
    float strokeWidth = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_WaveformButton)
};
