#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Step arrow of the arpeggiator, scaler and step-sequencer panels: a thick
// chevron chosen by the text ("<", ">", "up", "down", compared exactly),
// dimmed while disabled, with a half-transparent frame under the pointer.
// Drawn by the background pass.
class VxCLAF_ArrowButton : public VxCLAF_Base
{
public:
    VxCLAF_ArrowButton();
    ~VxCLAF_ArrowButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    // The area the chevron is fitted into on a w x h button.
    static juce::Rectangle<float> iconArea (float w, float h);
    // The chevron for a text; empty for any other text.
    static juce::Path chevronFor (const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ArrowButton)
};
