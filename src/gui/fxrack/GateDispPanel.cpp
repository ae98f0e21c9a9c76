/*
 * Renders the gate's picture in two layers for its base class, with the slope below the threshold
 * taken from one helper for both the curve and the level dot. The background holds the frame, grid
 * and bar outline; the overlay copies it and adds the cross, curve, dot and bar. As paint calls
 * renderOverlayImage with displayLock held, only the background method locks for itself.
 */
#include "gui/fxrack/GateDispPanel.h"
#include "gui/laf/GuiColourPalette.h"

#include <cmath>

// Gives the sideways run per unit of fall below the threshold: ratio 1 gives the diagonal, ratio 4
// gives 0.25. Above 9.9, near the top of what setRatioFromValue yields, the line becomes
// practically vertical.
double GateDispPanel::fallSlope (double r)
{
    r = juce::jmax (r, 1.0);
    return r > 9.9 ? 0.00000001 : 1.0 / r;
}

// Here the height is the level itself, -60 to 0 dB as 0 to 1, and the ratio moves the dot
// sideways. A peak of 0.1 is -20 dB, so p = 0.667; with t = 0.8 and r = 4 it lies 0.133 under the
// threshold and x = 0.8 - 0.133 * 0.25 = 0.767.
juce::Point<double> GateDispPanel::dotPosition (float peak, double t, double r)
{
    const double v = juce::jmax ((double) peak, 0.001);
    const double level = juce::jmax (20.0 * std::log10 (v), -100.0);
    const double p = (level + 60.0) / 60.0;
    const double k = fallSlope (r);
    return { p >= t ? p : t - (t - p) * k, p };
}

void GateDispPanel::renderBackgroundImage()
{
    const juce::ScopedLock sl (displayLock);
    auto image = makeImage();
    const float s = displayScale;
    const float W = fullArea.getWidth(), H = fullArea.getHeight();
    const auto& P = plotArea;
    {
        juce::Graphics g (image);
        const juce::Rectangle<float> frame (1.0f + 2.0f * s, 3.0f, juce::jmax (juce::jmax (W - 2.0f, 0.0f) - 4.0f * s, 0.0f),
                                            juce::jmax (juce::jmax (H - 2.0f, 0.0f) - 4.0f, 0.0f));
        g.setColour (juce::Colour (0xff161616));
        g.fillRoundedRectangle (frame, 3.0f);
        g.drawRoundedRectangle (frame, 3.0f, 0.5f);

        g.setColour (juce::Colour (0xff3f3f3f));
        for (int k = 1; k <= 7; ++k)
        {
            const float x = P.getX() + (float) k * P.getWidth() / 8.0f, y = P.getY() + (float) k * P.getHeight() / 8.0f;
            g.drawLine (x, P.getY(), x, P.getBottom(), 0.5f * s);
            g.drawLine (P.getX(), y, P.getRight(), y, 0.5f * s);
        }
        g.drawRect (barArea, s);
        g.drawRect (P, s);
    }
    backgroundImage = image;
}

void GateDispPanel::renderOverlayImage()
{
    if (! backgroundImage.isValid())
        return;
    auto image = backgroundImage.createCopy();
    const float s = displayScale;
    const auto& P = plotArea;
    if (isEnabled())
    {
        juce::Graphics g (image);
        const double t = thresholdPosition, r = juce::jmax (ratio, 1.0);
        const double k = fallSlope (r);
        const juce::Point<float> knee (P.getX() + (float) t * P.getWidth(), P.getY() + (float) (1.0 - t) * P.getHeight());

        const float h = fullArea.getHeight();
        // Drawn before the curve, so the curve covers the dashes where they meet.
        drawThresholdCross (g, knee, 0.0144f * s * h, 0.0245f * s * h);

        juce::Path curve;
        curve.addLineSegment ({ { P.getRight(), P.getY() }, knee }, s);
        // The foot of the line follows dotPosition at p = 0: t = 0.8 and k = 0.25 put it at 0.6 of
        // the width. Changing one formula alone would take the dot off the curve.
        curve.addLineSegment ({ knee, { knee.x - (float) (k * t) * P.getWidth(), P.getBottom() } }, s);
        juce::Path stroked;
        juce::PathStrokeType (1.3f * s).createStrokedPath (stroked, curve);
        const auto curveColour = GuiColourPalette::towardsWhite (accentColour, 0.7692308f);
        g.setColour (curveColour);
        g.fillPath (stroked);

        const auto dot = dotPosition (peakLevel, t, r);
        // At -60 dB or below the height is 0 and the dot is left out; otherwise it takes the
        // curve's colour, still set on g.
        if (dot.y > 0.0)
            g.fillEllipse (juce::Rectangle<float> (dotSize.getWidth(), dotSize.getHeight())
                               .withCentre ({ P.getX() + (float) dot.x * P.getWidth(),
                                              P.getY() + (float) (1.0 - dot.y) * P.getHeight() }));

        if (gainReduction > 0.00001f)
        {
            const auto c = accentColour;
            auto dark = [] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * 0.7407407f); };
            g.setColour (juce::Colour (dark (c.getRed()), dark (c.getGreen()), dark (c.getBlue()), c.getAlpha()));
            // Fills from the top of the bar area itself, since the gate has no separate fill area.
            g.fillRect (barArea.getX(), barArea.getY(), barArea.getWidth(),
                        juce::jmax (gainReduction * barArea.getHeight(), 0.0f));
        }
    }
    overlayImage = image;
}
