#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A message covering the editor: a box with a title and a text; a click
// anywhere closes it through the editor.
class VxMessageWindow : public juce::Component
{
public:
    // Colours: box, text, box outline, veil (drawn at half alpha), and two
    // kept for the box's buttons.
    VxMessageWindow (const juce::String& title, const juce::String& text, float sizeRatio, juce::Colour box,
                     juce::Colour textColour, juce::Colour outline, juce::Colour veil, juce::Colour spare1,
                     juce::Colour spare2);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;

    juce::Rectangle<float> getBoxBounds() const;

    const juce::String title, text;
    const float sizeRatio;

private:
    juce::Colour box, textColour, outline, veil;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMessageWindow)
};
