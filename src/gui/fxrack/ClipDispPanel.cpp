/*
 * Draws the transfer curve of a clip mode into a cached image, which paint stretches over the
 * component. While the display is showing, a 200 ms timer checks the model's change flag and
 * rebuilds the image from the published mode and range. A resize or a new theme drops the grid
 * image first, because the curve is drawn on a copy of it. The images are replaced and painted
 * under imageLock.
 */
#include "gui/fxrack/ClipDispPanel.h"

#include <cmath>

#include "engine/fx/models/FxClipData.h"

namespace
{
float mainDisplayScale()
{
    if (auto* d = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) d->scale;
    return 1.0f;
}
} // namespace

ClipDispPanel::ClipDispPanel (FxClipData* m, juce::Colour background, juce::Colour curve)
    : backgroundColour (background), curveColour (curve), model (m)
{
    // The watch's callback ends in the same method, so the first state and later changes take one
    // path.
    pollWhileShown (showingWatch.isShown());
}

void ClipDispPanel::pollWhileShown (bool shown)
{
    if (! shown)
    {
        stopTimer (0);
        return;
    }
    // Polls at once, so a mode published while hidden appears without waiting out the first 200
    // ms.
    timerCallback (0);
    startTimer (0, 200);
}

ClipDispPanel::~ClipDispPanel()
{
    stopTimer (0);
}

int ClipDispPanel::publishedMode() const
{
    return model != nullptr ? juce::jlimit (0, 3, (int) model->displayMode.load (std::memory_order_acquire)) : 0;
}

float ClipDispPanel::publishedRange() const
{
    const float r = model != nullptr ? model->displayRange.load (std::memory_order_acquire) : 1.0f;
    // The range scales x in rebuildCurveImage: zero would flatten the curve and a NaN would spoil
    // its points, so both become 1.
    return std::isfinite (r) && r > 0.0f ? r : 1.0f;
}

// Modes other than 1 to 3 clip hard at -1 and 1. The cubic meets its limit without a step: x = 1
// gives 1 - 0.333333, about 2/3. The sine folds back beyond its peak: x = 1 gives 1, x = 2 gives
// about 0, and from about x = 2.06 the clamped angle holds it near -0.094.
double ClipDispPanel::transfer (int mode, double x)
{
    switch (mode)
    {
        case 1: return x / std::sqrt (x * x + 1.0);
        case 2: return x >= 1.0 ? 2.0 / 3.0 : (x <= -1.0 ? -2.0 / 3.0 : x - 0.333333 * x * x * x);
        case 3: return std::sin (juce::jlimit (-3.236068, 3.236068, x * juce::MathConstants<double>::pi / 2.0));
        default: return juce::jlimit (-1.0, 1.0, x);
    }
}

void ClipDispPanel::enablementChanged()
{
    // Makes the next poll redraw although the engine has published nothing new.
    forceRefresh = true;
}

void ClipDispPanel::timerCallback (int timerId)
{
    if (timerId != 0 || model == nullptr)
        return;
    if (model->displayChanged.load (std::memory_order_acquire) || forceRefresh)
    {
        forceRefresh = false;
        const int mode = publishedMode();
        const float range = publishedRange();
        model->displayChanged.store (false, std::memory_order_release);
        rebuildCurveImage (mode, range);
        repaint();
    }
}

void ClipDispPanel::resized()
{
    displayScale = mainDisplayScale();
    {
        const juce::ScopedLock sl (imageLock);
        // An invalid grid makes rebuildCurveImage render a new one at the new size.
        gridImage = {};
    }
    rebuildCurveImage (publishedMode(), publishedRange());
}

void ClipDispPanel::setColourTheme (int theme)
{
    themeIndex = theme;
    backgroundColour = palette->getColour (51, theme);
    curveColour = palette->getColour (24, theme);
    {
        const juce::ScopedLock sl (imageLock);
        // The background colour is baked into the grid, so the old image cannot be kept.
        gridImage = {};
    }
    rebuildCurveImage (publishedMode(), publishedRange());
    repaint();
}

void ClipDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    const juce::ScopedLock sl (imageLock);
    if (curveImage.isValid())
        g.drawImage (curveImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void ClipDispPanel::rebuildGridImage()
{
    const float s = displayScale;
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (s * (float) getWidth())),
                       juce::jmax (1, juce::roundToInt (s * (float) getHeight())), true);
    if (s * (float) getWidth() > 0.0f)
    {
        juce::Graphics g (image);
        g.fillAll (backgroundColour);
        const float u = juce::jmax (s * (float) getWidth() - 2.0f * s, 0.0f);
        const float t = juce::jmax (s * (float) getHeight() - 2.0f * s, 0.0f);
        g.setColour (juce::Colour (0xff161616));
        g.fillRoundedRectangle (s, s, u, t, 4.0f);
        juce::Path cross;
        cross.addLineSegment ({ s, s + t / 2.0f, s + u, s + t / 2.0f }, 0.5f * s);
        cross.addLineSegment ({ s + u / 2.0f, s, s + u / 2.0f, s + t }, 0.5f * s);
        g.setColour (juce::Colour (0xff606060));
        g.strokePath (cross, juce::PathStrokeType (0.3f * s));
    }
    // rebuildCurveImage already holds this lock when it calls here; juce::CriticalSection is
    // re-entrant, so that does not block.
    const juce::ScopedLock sl (imageLock);
    gridImage = image;
}

void ClipDispPanel::rebuildCurveImage (int mode, float range)
{
    const juce::ScopedLock sl (imageLock);
    shownMode = mode;
    if (! gridImage.isValid())
        rebuildGridImage();
    // A juce::Image shares its pixels when assigned, so without the copy the curve would be drawn
    // into the cached grid.
    auto image = gridImage.createCopy();
    const float s = displayScale;
    const float iw = (float) juce::jmax (image.getWidth() - 2, 0), ih = (float) juce::jmax (image.getHeight() - 2, 0);
    {
        juce::Graphics g (image);
        if (iw > 0.0f && isEnabled())
        {
            juce::Path path;
            for (int i = 0; i < 1024; ++i)
            {
                const double u = (double) i / 1024.0;
                // With range 1, x runs from -3 to just under 3.
                const double x = (u - 0.5) * 2.0 * (double) range * 3.0;
                const auto p = juce::Point<float> (1.0f + iw * (float) u, -ih * (float) transfer (mode, x));
                if (i == 0)
                    path.startNewSubPath (p);
                else
                    path.lineTo (p);
            }
            const float m = juce::jmax (0.1f * ih, 1.0f);
            // Stretches the curve to the full height between the margins, so it shows the shape
            // and not the absolute level. With ih = 100 the margin is 10 and the curve spans y =
            // 11 to 91.
            path.scaleToFit (1.0f, 1.0f + m, iw, juce::jmax (ih - 2.0f * m, 0.0f), false);
            g.setColour (curveColour);
            g.strokePath (path, juce::PathStrokeType (s));
        }
        g.setColour (juce::Colour (0xff000000));
        g.drawRoundedRectangle (1.0f, 1.0f, iw, ih, 4.0f, s);
    }
    curveImage = image;
}
