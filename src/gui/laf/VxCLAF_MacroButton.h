#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Macro button: a rounded box in the on colour (solid while on, a faint tint
// with an outline while off) over its name label, both drawn by the
// background pass; the text pass draws nothing.
class VxCLAF_MacroButton : public VxCLAF_Base
{
public:
    VxCLAF_MacroButton();
    ~VxCLAF_MacroButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    struct Layout
    {
        juce::Rectangle<float> box;
        juce::Rectangle<int> label;
        float fontHeight;
    };
    // Box and label of a w x h button.
    static Layout layoutFor (int w, int h);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_MacroButton)
};
