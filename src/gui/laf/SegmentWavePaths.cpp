/*
 * Samples a function at evenly spaced points to make a small waveform, then stretches it to its
 * target area. The five shapes go through fromFunction, whose last step fits the bounds to the
 * box, so a function's scale and offset drop out and only its form counts.
 */
#include "gui/laf/SegmentWavePaths.h"

#include <cmath>

juce::Path SegmentWavePaths::fromFunction (const std::function<double (int j, double d)>& a)
{
    juce::Path p;
    for (int j = 0; j <= 100; ++j)
    {
        const float x = 100.0f * ((float) j * 0.01f);
        const double q = j * 0.01;
        const float y = (float) (100.0 * a (j, 2.0 * q - 1.0));
        if (j == 0)
            p.startNewSubPath (x, y);
        else
            p.lineTo (x, y);
    }
    return stretchedInto (p, { 0.0f, 0.0f, 100.0f, 100.0f });
}

juce::Path SegmentWavePaths::saw()
{
    // 1 - d falls from 2 to 0.02 at j = 99, a rise on screen as y grows downwards; the 2 at j =
    // 100 makes the drop.
    return fromFunction ([] (int j, double d) { return j < 100 ? 1.0 - d : 2.0; });
}

juce::Path SegmentWavePaths::pulse()
{
    return fromFunction ([] (int j, double d) {
        // The two end values differ from their halves so that the path begins and ends with an
        // edge.
        if (j == 0)
            return 1.0;
        if (j == 100)
            return -1.0;
        return d < 0.0 ? -1.0 : 1.0;
    });
}

juce::Path SegmentWavePaths::triangle()
{
    return fromFunction ([] (int, double d) { return -(1.0 - 4.0 * std::abs (std::fmod (d * 0.5 + 0.5, 1.0) - 0.5)); });
}

juce::Path SegmentWavePaths::sine()
{
    return fromFunction ([] (int, double d) { return std::sin (d * juce::MathConstants<double>::pi); });
}

juce::Path SegmentWavePaths::ramp()
{
    // fmod keeps the sign, so d from -1 to 1 gives -2 to 0 with no jump at the middle.
    return fromFunction ([] (int, double d) { return 2.0 * std::fmod (d * 0.5, 1.0) - 1.0; });
}

juce::Path SegmentWavePaths::stretchedInto (const juce::Path& path, juce::Rectangle<float> area)
{
    const auto b = path.getBounds();
    // A flat path has no extent to divide by; scale 0 puts it on the area's left or top edge.
    const float sx = b.getWidth() > 0.0f ? area.getWidth() / b.getWidth() : 0.0f;
    const float sy = b.getHeight() > 0.0f ? area.getHeight() / b.getHeight() : 0.0f;
    juce::Path copy (path);
    copy.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                             .scaled (sx, sy)
                             .translated (area.getX(), area.getY()));
    return copy;
}

void SegmentWavePaths::strokeInto (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> area,
                                   float thickness, juce::Colour colour)
{
    g.setColour (colour);
    // Stretching before stroking keeps the thickness unscaled.
    g.strokePath (stretchedInto (path, area),
                  juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
