/*
 * Renders the compressor's picture in two layers for its base class. The background holds the
 * frame and grid and is redrawn on a resize or theme change; the overlay starts from a copy of it
 * and adds the curve, threshold cross, level dot and gain-reduction bar. The base class's paint
 * asks for a new overlay when one is due and holds displayLock meanwhile, so renderOverlayImage
 * takes no lock itself.
 */
#include "gui/fxrack/CompDispPanel.h"

#include <cmath>

// Maps -60 to +6 dB onto 0 to 1; the floor of 0.001 is -60 dB, so silence gives p = 0 and the
// logarithm never sees zero. Above the threshold the rise is divided by the ratio: a peak of 1 is
// 0 dB, p = 60 / 66 = 0.909, and with t = 0.8 and r = 4 the height is 0.8 + 0.109 / 4 = 0.827.
juce::Point<double> CompDispPanel::dotPosition (float peak, double t, double r)
{
    const double v = juce::jmax ((double) peak, 0.001);
    const double level = juce::jmax (20.0 * std::log10 (v), -100.0);
    const double p = (level + 60.0) / 66.0;
    r = juce::jmax (r, 1.0);
    return { p, p > t ? t + (p - t) / r : p };
}

void CompDispPanel::renderBackgroundImage()
{
    const juce::ScopedLock sl (displayLock);
    auto image = makeImage();
    const float s = displayScale;
    const float W = fullArea.getWidth(), H = fullArea.getHeight();
    const auto& P = plotArea;
    {
        juce::Graphics g (image);
        const juce::Rectangle<float> frame (3.0f, 3.0f, juce::jmax (juce::jmax (W - 2.0f, 0.0f) - 4.0f, 0.0f),
                                            juce::jmax (juce::jmax (H - 2.0f, 0.0f) - 4.0f, 0.0f));
        g.setColour (juce::Colour (0xff161616));
        g.fillRoundedRectangle (frame, 3.0f);
        g.drawRoundedRectangle (frame, 3.0f, 0.5f);

        juce::Path grid;
        for (int k = 1; k <= 7; ++k)
        {
            const float x = P.getX() + (float) k * P.getWidth() / 8.0f, y = P.getY() + (float) k * P.getHeight() / 8.0f;
            grid.addLineSegment ({ x, P.getY(), x, P.getBottom() }, 0.5f * s);
            grid.addLineSegment ({ P.getX(), y, P.getRight(), y }, 0.5f * s);
        }
        juce::Path outline;
        juce::PathStrokeType (0.5f * s).createStrokedPath (outline, grid);
        g.setColour (juce::Colour (0xff333333));
        g.fillPath (outline);

        g.setColour (juce::Colour (0xff383838));
        g.drawRect (P, 1.0f);
    }
    backgroundImage = image;
}

void CompDispPanel::renderOverlayImage()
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
        const juce::Point<float> knee (P.getX() + (float) t * P.getWidth(), P.getY() + (float) (1.0 - t) * P.getHeight());
        // The curve's height at full input, by the same rule as dotPosition: t = 0.8 and r = 4
        // give 0.85. Both must change together, or the dot leaves the line.
        const juce::Point<float> end (P.getRight(), P.getY() + (float) (1.0 - (t + (1.0 - t) / r)) * P.getHeight());
        juce::Path curve;
        curve.addLineSegment ({ { P.getX(), P.getBottom() }, knee }, s);
        curve.addLineSegment ({ knee, end }, s);
        juce::Path stroked;
        juce::PathStrokeType (1.2f * s).createStrokedPath (stroked, curve);
        g.setColour (accentColour.withAlpha ((juce::uint8) 255));
        g.fillPath (stroked);

        const float hi = (float) image.getHeight();
        drawThresholdCross (g, knee, 0.0149f * s * hi, 0.026f * s * hi);

        // drawThresholdCross leaves its grey set on g, and the dot is filled with it. At -60 dB or
        // below the dot is left out.
        const auto dot = dotPosition (peakLevel, t, r);
        if (dot.x > 0.0)
            g.fillEllipse (juce::Rectangle<float> (dotSize.getWidth(), dotSize.getHeight())
                               .withCentre ({ P.getX() + (float) dot.x * P.getWidth(),
                                              P.getY() + (float) (1.0 - dot.y) * P.getHeight() }));

        const auto c = accentColour;
        auto dark = [] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * 0.7407407f); };
        g.setColour (juce::Colour (dark (c.getRed()), dark (c.getGreen()), dark (c.getBlue()), c.getAlpha()));
        const auto& F = barFillArea;
        // The bar grows downwards from the top of the fill area, which starts below the top of the
        // outlined bar.
        if (gainReduction > 0.00001f)
            g.fillRect (F.getX(), F.getY(), F.getWidth(), juce::jmax (gainReduction * F.getHeight(), 0.0f));
        g.setColour (juce::Colour (0xff3f3f3f));
        g.drawLine (F.getX(), F.getY(), F.getRight(), F.getY(), s);
        g.drawRect (barArea, 1.0f);
    }
    overlayImage = image;
}
