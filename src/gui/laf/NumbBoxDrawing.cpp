/*
 * Stateless helpers for painting a number box: its value bar, outline and texts. fraction marks
 * "no bar" with NaN, and fillInsetBar draws nothing when it gets one. The drawing helpers set
 * their own colour on the Graphics and leave it set.
 */
#include "gui/laf/NumbBoxDrawing.h"

#include "gui/laf/VxCLAF_Base.h"

#include <cmath>
#include <limits>

float NumbBoxDrawing::fraction (double value, double maxval)
{
    if (maxval == 0.0 || ! std::isfinite (maxval) || ! std::isfinite (value))
        return std::numeric_limits<float>::quiet_NaN();
    return (float) (value / maxval);
}

void NumbBoxDrawing::fillInsetBar (juce::Graphics& g, float w, float h, float f, bool centred, juce::Colour colour,
                                   bool brightEdge)
{
    // Infinity is refused as well as NaN, since either would give the bar meaningless coordinates.
    if (! std::isfinite (f))
        return;
    const float bw = juce::jmax (0.0f, w - 2.0f);
    const float bh = juce::jmax (0.0f, h - 2.0f);

    juce::Rectangle<float> bar;
    if (! centred)
    {
        bar = { 1.0f, 1.0f, juce::jmax (0.0f, bw * f), bh };
    }
    else
    {
        // Both ends carry the inset of 1. With w = 102 and f = 0.25, bw is 100, c is 51 and p is
        // 26, so the bar covers x from 26 to 51.
        const float c = bw * 0.5f + 1.0f;
        const float p = bw * f + 1.0f;
        if (f < 0.5f)
            bar = { p, 1.0f, c - p, bh };
        else if (f > 0.5f)
            bar = { c, 1.0f, p - c, bh };
        else
            return;
    }
    if (bar.isEmpty())
        return;

    g.setColour (colour);
    g.fillRect (bar);
    if (brightEdge)
    {
        juce::Path edge;
        edge.addRectangle (bar);
        g.setColour (colour.brighter (1.2f));
        g.strokePath (edge, juce::PathStrokeType (0.5f));
    }
}

juce::Colour NumbBoxDrawing::outlineColour (juce::Colour c, bool enabled)
{
    if (enabled)
        return c;
    // The fade scales the colour's own alpha, so 255 becomes 191 and 0 stays 0.
    return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (c.getAlpha() * 0.75f)));
}

void NumbBoxDrawing::strokeBox (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float width)
{
    juce::Path p;
    p.addRectangle (box);
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void NumbBoxDrawing::drawFrameworkText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                        float height, juce::Colour colour, juce::Justification justification)
{
    if (text.isEmpty() || area.isEmpty() || ! (height > 0.0f))
        return;
    g.setColour (colour);
    g.setFont (VxCLAF_Base::makeFont ("Medium", height).boldened());
    g.drawFittedText (text, area, justification, 1, 0.3f);
}

juce::Rectangle<float> NumbBoxDrawing::nameValueArea (float W, float H, float k)
{
    // W = 30 and k = 0.05 give 1.5, cut to 1 and raised to 2, which leaves a width of 26.
    const float m = (float) juce::jmax (2, (int) (W * k));
    return { m, 0.0f, juce::jmax (0.0f, W - 2.0f * m), juce::jmax (0.0f, H) };
}
