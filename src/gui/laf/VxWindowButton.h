#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Title-bar button of a document window: a coloured dot on the window's
// widget background; under the mouse its normal or, while toggled, its
// toggled shape on top in the darkened colour.
class VxWindowButton : public juce::Button
{
public:
    VxWindowButton (const juce::String& name, juce::Colour colour, const juce::Path& normalShape,
                    const juce::Path& toggledShape);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Colour getShapeColour() const noexcept { return colour; }

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxWindowButton)
};
