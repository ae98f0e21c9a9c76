#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pieces shared by the number-box looks: bar fractions, the inset value bar,
// the box outline and the two ways of drawing the texts.
class NumbBoxDrawing
{
public:
    // value / maxval, or NaN when maxval is 0 (no bar is drawn then).
    static float fraction (double value, double maxval);
    static float bipolar (float f) { return (f + 1.0f) * 0.5f; }

    // The bar one unit inside the outline: from the left edge, or from the
    // middle when centred (nothing at exactly the middle). With a bright
    // edge the bar is also stroked 0.5 wide in its colour brightened by 1.2.
    static void fillInsetBar (juce::Graphics& g, float w, float h, float f, bool centred, juce::Colour colour,
                              bool brightEdge);

    // Outline colour with its alpha faded to 0.75 while disabled.
    static juce::Colour outlineColour (juce::Colour c, bool enabled);

    // Rectangle stroke with mitered joints and butt ends.
    static void strokeBox (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float width);

    // Framework fitted text: face "Medium" (bold flag) at H x size, one line,
    // squeezed down to 0.3.
    static void drawFrameworkText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height,
                                   juce::Colour colour, juce::Justification justification);

    // Name centred-left and value centred-right in the text area inside the
    // margin max(2, trunc(W x k)); the value alone centred when the name is empty.
    static juce::Rectangle<float> nameValueArea (float W, float H, float k);
};
