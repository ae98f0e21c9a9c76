/*
 * Clamps a handle's position while leaving half of it free to overhang each edge of the limits.
 */
#include "gui/osc/XyConstrainer.h"

void XyConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>&,
                                 bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;
    // For a height of 20 and limits from 0 to 100, x may run from -10 to 90.
    const int half = (int) ((float) bounds.getHeight() * 0.5f);
    int x = bounds.getX(), y = bounds.getY();
    x = x < limits.getX() - half ? limits.getX() - half : juce::jmin (x, limits.getRight() - half);
    y = y < limits.getY() - half ? limits.getY() - half : juce::jmin (y, limits.getBottom() - half);
    bounds.setPosition (x, y);
}
