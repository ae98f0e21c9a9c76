/*
 * Small static drawing helpers with no state of their own; the caller sets colour and font on the
 * graphics context first. Sizes that come out negative or empty are absorbed here, so callers can
 * subtract margins from a tiny button without checking each result.
 */
#include "gui/laf/TwoChoiceDrawing.h"

#include "gui/laf/VxStyleProperties.h"

juce::Rectangle<float> TwoChoiceDrawing::rect (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

juce::Colour TwoChoiceDrawing::textFor (const juce::Button& b, bool lit)
{
    return b.findColour (lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
}

void TwoChoiceDrawing::drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, int y,
                                 float minimumScale)
{
    // The area gives x, width and height, while its own y is ignored in favour of the whole-pixel
    // y passed in. Rounding can empty the rectangle: a height of 0.4 becomes 0 and nothing is
    // drawn.
    const juce::Rectangle<int> r (juce::roundToInt (area.getX()), y, juce::roundToInt (area.getWidth()),
                                  juce::roundToInt (area.getHeight()));
    if (text.isEmpty() || r.isEmpty())
        return;
    g.drawFittedText (text, r, juce::Justification::centred, 1, minimumScale);
}

void TwoChoiceDrawing::outline (juce::Graphics& g, juce::Rectangle<float> area, float t)
{
    if (! area.isEmpty())
        g.drawRect (area, t);
}

void TwoChoiceDrawing::line (juce::Graphics& g, float x0, float y0, float x1, float y1, float t)
{
    g.drawLine (x0, y0, x1, y1, t);
}

juce::String TwoChoiceDrawing::choiceText (const juce::Component& c, const char* key)
{
    return VxStyleProperties::readText (c, key, "----");
}
