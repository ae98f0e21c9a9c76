#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Phase-link switch of a vector oscillator: a rounded body (filled while on,
// outlined while off, brighter under the pointer) with a chain-link icon and
// the word OSC1 as an outline to its right.
class VxCLAF_PhLinkButton : public VxCLAF_Base
{
public:
    VxCLAF_PhLinkButton();
    ~VxCLAF_PhLinkButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    // Where the two icons go on a w x h button: the link on the left, the
    // text in the right-aligned 85 % of the rest.
    static juce::Rectangle<float> linkArea (float w, float h);
    static juce::Rectangle<float> textArea (float w, float h);

private:
    juce::Path textIcon, linkIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PhLinkButton)
};
