#pragma once

#include <gtest/gtest.h>

#include "gui/support/LookPainting.h"

// Pixel checks shared by the button look tests of this folder.
namespace buttonchecks
{
// A text button in the four state colours of one test file; sized when w > 0.
class ColouredButtonTest : public ::testing::Test
{
protected:
    ColouredButtonTest (juce::Colour body, juce::Colour bodyOn, juce::Colour textOff, juce::Colour textOn, int w = 0,
                        int h = 0)
    {
        lookpaint::setButtonColours (button, body, bodyOn, textOff, textOn);
        if (w > 0)
            button.setSize (w, h);
    }

    juce::TextButton button;
};

// Bounds of the pixels that differ from the same pixel of the reference.
inline juce::Rectangle<int> diffBounds (const juce::Image& a, const juce::Image& reference, int tol = 24)
{
    juce::Rectangle<int> r;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! lookpaint::near (a.getPixelAt (x, y), reference.getPixelAt (x, y), tol))
                r = r.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : r.getUnion ({ x, y, 1, 1 });
    return r;
}

// Bounds of the pixels whose red, green and blue are near the colour's,
// whatever their alpha (the antialiased edge of a shape over transparency).
inline juce::Rectangle<int> hueBounds (const juce::Image& image, juce::Colour colour, int tol = 6)
{
    juce::Rectangle<int> r;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() > 0 && lookpaint::near (p.withAlpha ((juce::uint8) 255), colour.withAlpha ((juce::uint8) 255), tol))
                r = r.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : r.getUnion ({ x, y, 1, 1 });
        }
    return r;
}

inline bool sameImage (const juce::Image& a, const juce::Image& b, int tol = 0)
{
    return diffBounds (a, b, tol).isEmpty();
}

// True when b is a left-right mirror of a (within the tolerance).
inline bool mirrored (const juce::Image& a, const juce::Image& b, int tol = 8)
{
    const int w = a.getWidth();
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < w; ++x)
            if (! lookpaint::near (a.getPixelAt (x, y), b.getPixelAt (w - 1 - x, y), tol))
                return false;
    return true;
}

// Sum of the alpha in one column, in pixels of full coverage.
inline float columnCoverage (const juce::Image& image, int x)
{
    float sum = 0.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        sum += (float) image.getPixelAt (x, y).getAlpha() / 255.0f;
    return sum;
}
} // namespace buttonchecks
