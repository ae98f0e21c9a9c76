/*
 * Computes two equal columns, captions over controls, from the size alone; remainders are clamped
 * at zero, so a tiny panel yields empty rectangles, not negative ones.
 */
#include "gui/editor/MasterBoxLayout.h"

MasterBoxLayout MasterBoxLayout::compute (int width, int height)
{
    auto part = [] (int v, float f) { return (int) ((float) v * f); };

    const int W = juce::jmax (width - 2, 0), H = juce::jmax (height - 2, 0);
    MasterBoxLayout l;
    l.box = { 2, 2, juce::jmax (W - 2, 0), juce::jmax (H - 2, 0) };

    const int s = part (W, 0.08f);
    const int wi = juce::jmax (W - 2 * s, 0);
    const int x0 = 1 + s;
    // For width 212, W is 210, s 16 and wi 178, so c is 87. The columns start at 17 and 108,
    // leaving a gap of 4.
    const int c = juce::jmin (part (wi, 0.49f), wi);
    const int x2 = x0 + wi - c;

    const int hr = juce::jmax (H - 4, 0);
    const int top = juce::jmin (part (hr, 0.5f), hr);
    const int ch = top - juce::jmin (part (top, 0.1f), top);
    l.caption1 = { x0, 4, c, juce::jmax (ch - 1, 0) };
    l.caption2 = { x2, 4, c, juce::jmax (ch - 1, 0) };

    const int rest = hr - top;
    const int kh = rest - juce::jmin (part (rest, 0.15f), rest);
    l.control1 = { x0, top + 3, c, kh };
    l.control2 = { x2, top + 3, c, kh };
    return l;
}
