/*
 * Overrides the position a drag proposes, shifting the limits by half the component's height so
 * that they apply to the centre of a square point.
 */
#include "gui/midifxunits/MyConstrainer.h"

void MyConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                 const juce::Rectangle<int>& limits, bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    const int half = (int) (0.5f * (float) bounds.getHeight());
    int x = bounds.getX();
    // With a height of 20, kind 0 is held at the left limit minus 10 and kind 1 at the right limit
    // minus 10, whatever x was asked for.
    if (kind == 0)
        x = juce::jmin (limits.getX() - half, limits.getRight());
    else if (kind == 1)
        x = juce::jmax (limits.getX(), limits.getRight() - half);
    else
        x = juce::jlimit (limits.getX() - half, limits.getRight() - half, x);
    const int y = juce::jlimit (limits.getY() - half, limits.getBottom() - half, bounds.getY());
    bounds.setPosition (x, y);
}
