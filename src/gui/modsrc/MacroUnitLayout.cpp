/*
 * Splits a panel, less its margins, into a control column and a narrower handle column, rounding
 * to whole pixels only at the end.
 */
#include "gui/modsrc/MacroUnitLayout.h"

namespace
{
juce::Rectangle<int> nearest (float x, float y, float w, float h)
{
    return { juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h) };
}
} // namespace

MacroUnitLayout MacroUnitLayout::compute (int width, int height)
{
    const float W = (float) width, H = (float) height;
    const float mx = juce::jmax (0.07f * W, 1.0f), my = juce::jmax (0.05f * H, 1.0f);
    const float rx = mx, ry = my, rw = juce::jmax (0.0f, W - 2.0f * mx), rh = juce::jmax (0.0f, H - 2.0f * my);
    // For 100 by 50, hw is 33.54 and cw 52.46: the control gets x 11 and width 44, the handle x 67
    // and width 26.
    const float hw = 0.39f * rw, cw = rw - hw;

    MacroUnitLayout layout;
    layout.control = nearest (rx + 0.08f * cw, ry, 0.84f * cw, rh);
    layout.handle = nearest (rx + cw + 0.23f * hw, ry + 0.1f * rh, 0.77f * hw, 0.8f * rh);
    return layout;
}
