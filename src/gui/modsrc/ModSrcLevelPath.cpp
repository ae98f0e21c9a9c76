/*
 * Turns a level into one rectangle inside a tile's bar, or an empty path when there is nothing to
 * show.
 */
#include "gui/modsrc/ModSrcLevelPath.h"

#include <cmath>

juce::Path computeModSrcLevelPath (float v, juce::Rectangle<int> bar, bool bipolar)
{
    juce::Path p;
    if (! std::isfinite (v))
        return p;

    v = juce::jlimit (-1.0f, 1.0f, v);
    const auto x = (float) bar.getX();
    const auto y = (float) bar.getY();
    const auto w = (float) bar.getWidth();
    const auto h = (float) bar.getHeight();

    // With x = 2 and w = 100, a level of 0.5 fills from 2 to 50; zero and negative levels give no
    // bar.
    if (! bipolar)
    {
        // The right edge is v x w from the tile's left edge.
        if (v * w - x > 0.0f)
            p.addRectangle (x, y, v * w - x, h);
        return p;
    }

    // Integer halving leaves the last pixel of an odd width unused. With halves of 50 from x = 2,
    // a level of -0.25 fills from 39.5 to the centre at 52.
    const int half = bar.getWidth() / 2;
    const float lx = x, lw = (float) half;
    const float rx = x + (float) half, rw = (float) half;
    if (v < 0.0f)
    {
        const float left = lx + (1.0f - std::abs (v)) * lw;
        if (lx + lw - left > 0.0f)
            p.addRectangle (left, y, lx + lw - left, h);
    }
    else
    {
        if (v * rw > 0.0f)
            p.addRectangle (rx, y, v * rw, h);
    }
    return p;
}
