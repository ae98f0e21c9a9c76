#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pieces shared by the two-choice button looks.
class TwoChoiceDrawing
{
public:
    // Rectangle with width and height clamped at 0.
    static juce::Rectangle<float> rect (float x, float y, float w, float h);

    // The button's text colour for a half: on colour when lit.
    static juce::Colour textFor (const juce::Button& b, bool lit);

    // One line centred in the rectangle rounded to whole pixels, with the
    // font already set; y is the given whole-pixel top.
    static void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, int y,
                          float minimumScale = 0.3f);

    // Framework outline of thickness t inside the rectangle.
    static void outline (juce::Graphics& g, juce::Rectangle<float> area, float t);

    // Line of thickness t.
    static void line (juce::Graphics& g, float x0, float y0, float x1, float y1, float t);

    // A text property with "----" when missing.
    static juce::String choiceText (const juce::Component& c, const char* key);
};
