/*
 * Corrects a dragged point's position by working on its top-left corner, offset by half its height
 * so that the centre meets the limits. The size is left alone.
 */
#include "gui/modsrc/MpenvConstrainer.h"

void MpenvConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>&,
                                    bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    const int S = bounds.getHeight();
    const int half = (int) (0.5f * (float) S);
    // For a height of 40 the snap distance is 6, so a point up to 5 pixels from the bottom
    // position jumps onto it.
    const int snap = juce::jmax (2, (int) (0.15f * (float) S));
    const int rx = limits.getX(), ry = limits.getY(), rw = limits.getWidth(), rh = limits.getHeight();

    int x = bounds.getX();
    if (pointType == startPoint)
        x = juce::jmin (rx - half, rx + rw);
    else if (pointType == endPoint)
        x = juce::jmax (rx, rx + rw - half);
    else
        x = juce::jlimit (rx - half, juce::jmax (rx - half, rx + rw - half), x);

    const int bottomY = ry + rh - half;
    int y = juce::jlimit (ry - half, juce::jmax (ry - half, bottomY), bounds.getY());
    if (std::abs (bottomY - y) < snap)
        y = bottomY;

    bounds.setPosition (x, y);
}
