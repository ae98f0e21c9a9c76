#pragma once

#include "gui/toolkit/VxGuiBase.h"

// A message covering the editor: black all over, a framed box with a title
// and an optional message; a click anywhere closes it through the editor.
class VxMessageWindow : public VxGuiBase
{
public:
    // `titleRatio`: the font's point height as a part of the title area's
    // height (0.33 whenever there is a message).
    VxMessageWindow (const juce::String& title, const juce::String& message, float titleRatio, juce::Colour frame,
                     juce::Colour textColour);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;

    juce::Rectangle<int> getBoxArea() const noexcept { return boxArea; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }
    juce::Rectangle<int> getMessageArea() const noexcept { return messageArea; }

    const juce::String title, text; // text: the message under the title, may be empty
    float titleRatio;

private:
    juce::Colour frameColour, textColour;
    juce::Rectangle<int> boxArea, titleArea, messageArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMessageWindow)
};
