/*
 * Draws a fixed grid behind other content: resized() builds all the lines as one path from the
 * current size, and paint() just fills it. The component is cached as an image, so a new path
 * shows only because resized() also calls repaint().
 */
#include "gui/modsrc/MenvBg.h"

MenvBg::MenvBg()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void MenvBg::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float e = 0.05f * h;
    const float gw = juce::jmax (w - 0.1f * h, 0.0f);
    const float h0 = juce::jmax (h - 0.1f * h, 0.0f);
    // At a height of 100 the inner height is 90, of which 7.2 stay free at the top, so the grid
    // runs from y 12.2 over 82.8.
    const float top = e + juce::jmin (h0, 0.08f * h0);
    const float gh = h0 - juce::jmin (h0, 0.08f * h0);

    juce::Path p;
    auto line = [&p] (float x1, float y1, float x2, float y2, float width)
    { p.addLineSegment ({ x1, y1, x2, y2 }, width); };

    for (float y : { top, top + gh / 2.0f, top + gh })
        line (e, y, e + gw, y, 1.0f);
    for (int k = 0; k <= 4; ++k)
        line (e + (float) k * gw / 4.0f, top, e + (float) k * gw / 4.0f, top + gh, 1.0f);
    for (int k = 0; k < 4; ++k)
        for (int j = 1; j <= 3; ++j)
        {
            const float x = e + (float) k * gw / 4.0f + (float) j * gw / 16.0f;
            line (x, top, x, top + gh, 0.5f);
        }
    // Eighths 0, 4 and 8 are left out because the thicker lines already stand there.
    for (int j : { 1, 2, 3, 5, 6, 7 })
        line (e, top + (float) j * gh / 8.0f, e + gw, top + (float) j * gh / 8.0f, 0.5f);

    gridPath = p;
    repaint();
}

void MenvBg::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF404040));
    g.fillPath (gridPath);
}
