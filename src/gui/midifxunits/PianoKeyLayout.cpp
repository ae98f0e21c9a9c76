/*
 * Computes key rectangles, paints single keys and derives key colours for piano-style pickers.
 * Black keys are placed from the finished white rectangles, so the white row is laid out first.
 */
#include "gui/midifxunits/PianoKeyLayout.h"

void PianoKeyLayout::layout (int w, int h, int n, float fw, float fh, const int* follows, int numBlack,
                             juce::Array<juce::Rectangle<int>>& white, juce::Array<juce::Rectangle<int>>& black)
{
    white.clearQuick();
    black.clearQuick();
    // Leaves a one-pixel margin. With w 142, n 7 and fw 0.13, c is 18 and d is 4, so white keys
    // start at x 5, 24 and 43, one pixel apart.
    const int iw = juce::jmax (0, w - 2), ih = juce::jmax (0, h - 2);
    const int c = (int) (fw * (float) iw);
    const int d = (int) ((float) (iw - n * c - (n - 1)) * 0.5f);
    for (int i = 0; i < n; ++i)
        white.add ({ d + 1 + i * (c + 1), 1, juce::jmax (0, c), ih });

    // Trims about 15 percent of a white key from each side: c 18 gives bw 14. fh is the share of
    // height left free below the black keys.
    const int bw = juce::jmax (0, c - 2 * (int) (0.15f * (float) c));
    const int bh = ih - (int) (fh * (float) ih);
    for (int i = 0; i < numBlack; ++i)
        black.add ({ white[follows[i]].getX() + c - bw / 2, 1, bw, bh });
}

void PianoKeyLayout::paintKey (juce::Graphics& g, juce::Button& key, bool isWhite, juce::Colour off, juce::Colour on,
                               juce::Colour background, bool highlight)
{
    const float w = (float) key.getWidth(), h = (float) key.getHeight();
    // Black keys are inset by one pixel, which leaves a rim of background around the face.
    const float e = isWhite ? 0.0f : 1.0f;
    g.fillAll (background);
    auto face = key.getToggleState() ? on : off;
    if (key.isMouseOver (false))
        face = face.darker (0.18f);
    g.setColour (face);
    g.fillRoundedRectangle (e, e, juce::jmax (0.0f, w - 2 * e), juce::jmax (0.0f, h - 2 * e), 1.0f);
    if (highlight && ! isWhite && ! key.getToggleState())
    {
        g.setColour (off.brighter (0.15f));
        g.fillRect (e, e, juce::jmax (0.0f, w - 2 * e), 0.75f * juce::jmax (0.0f, h - 2 * e));
    }
}

void PianoKeyLayout::themeColours (juce::Colour r, juce::Colour role24, int theme, juce::Colour* out)
{
    out[0] = r.brighter (3.0f);
    out[1] = r.darker (1.0f);
    out[2] = r.darker (0.7f);
    out[3] = r.darker (1.0f);
    // Theme 0 has a fixed colour for pressed keys; other themes use role24.
    out[4] = theme == 0 ? juce::Colour (0xffe4dd43) : role24;
}
