/*
 * Draws a sine cycle through a chain of flags passed between timers. Timer 0 copies the published
 * rate and levels into the shown pair and sets repaintPending; timer 1 turns that into curveDirty
 * and a repaint; paint then rebuilds the curve image and draws it. The curve image is a copy of
 * the grid image with curve and frame on top, so the grid must be current before the curve is
 * rebuilt. imageLock covers the hand-over of both images, while the drawing itself goes to local
 * ones.
 */
#include "gui/fxrack/LofiDispPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include <cmath>

#include "engine/fx/models/FxLofiData.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"

namespace
{
float mainDisplayScale()
{
    if (auto* d = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) d->scale;
    return 1.0f;
}
} // namespace

LofiDispPanel::LofiDispPanel (VxMidiFxPanelBase& panel, FxLofiData* m, juce::Colour background, juce::Colour curve)
    : backgroundColour (background), curveColour (curve), owner (panel), model (m)
{
    startTimer (0, 60);
    startTimer (1, 60);
    // One-shot: 1.8 s after construction it asks for a repaint, so a curve appears even if the
    // model never reports a change.
    startTimer (2, 1800);
}

LofiDispPanel::~LofiDispPanel()
{
    for (int id = 0; id < 3; ++id)
        stopTimer (id);
}

const juce::dsp::LookupTableTransform<float>& LofiDispPanel::sineTable()
{
    // Gives 0.5 - 0.5 * sin: 0 at x = 0.25 and 1 at x = 0.75. As y grows downwards on screen, the
    // plotted cycle looks upright. Built on the first call and shared by all instances.
    static const juce::dsp::LookupTableTransform<float> table (
        [] (float x) { return 1.0f - (0.5f * std::sin (juce::MathConstants<float>::twoPi * x) + 0.5f); }, 0.0f, 1.0f,
        128);
    return table;
}

void LofiDispPanel::enablementChanged()
{
    // Makes the next run of timer 0 schedule a repaint without news from the model, since the
    // curve image leaves the curve out while disabled.
    forceRefresh = true;
}

void LofiDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case 0:
            if (model != nullptr && (model->displayChanged.load() || forceRefresh))
            {
                forceRefresh = false;
                // Work on copies, so that a false result leaves the shown pair as it was.
                int32_t rate = shownSampleRate, levels = shownLevels;
                if (model->takeDisplay (rate, levels))
                {
                    shownSampleRate = rate;
                    shownLevels = levels;
                }
                repaintPending = true;
            }
            break;
        case 1:
            if (repaintPending)
            {
                // Several changes between two ticks cost one rebuild.
                repaintPending = false;
                curveDirty = true;
                repaint();
            }
            break;
        case 2:
            stopTimer (2);
            repaintPending = true;
            break;
        // Not a timer: the shared watch tick calls in with this id. Timers are started only when
        // stopped, because startTimer on a running one would restart its countdown.
        case 3:
        {
            const bool wanted = ShowingWatch::isShowing (*this) && isEnabled() && ! owner.minimiseButton.getToggleState();
            for (int id : { 0, 1 })
            {
                if (wanted && ! isTimerRunning (id))
                    startTimer (id, 50);
                else if (! wanted && isTimerRunning (id))
                    stopTimer (id);
            }
            break;
        }
        default: break;
    }
}

void LofiDispPanel::setColourTheme (int theme)
{
    themeIndex = theme;
    backgroundColour = palette->getColour (51, theme);
    curveColour = palette->getColour (24, theme);
    // The background colour is baked into the grid, and the curve image is a copy of the grid, so
    // both have to be redone.
    rebuildGridImage();
    curveDirty = true;
    repaint();
}

void LofiDispPanel::resized()
{
    displayScale = mainDisplayScale();
    rebuildGridImage();
    // The curve follows on the next tick of timer 1; until then paint stretches the old image to
    // the new bounds.
    repaintPending = true;
}

void LofiDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    if (curveDirty)
        rebuildCurveImage (shownSampleRate, shownLevels);
    {
        const juce::ScopedLock sl (imageLock);
        if (curveImage.isValid())
            g.drawImage (curveImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    curveDirty = false;
}

void LofiDispPanel::rebuildGridImage()
{
    const float s = displayScale;
    // Sizes are in image pixels with a 1-pixel margin: 100 x 50 at scale 2 gives a 200 x 100 image
    // and an inner area of 198 x 98. The image is at least 1 x 1, so it stays valid before the
    // first layout.
    const float iw = juce::jmax (s * (float) getWidth() - 2.0f, 0.0f), ih = juce::jmax (s * (float) getHeight() - 2.0f, 0.0f);
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (s * (float) getWidth())),
                       juce::jmax (1, juce::roundToInt (s * (float) getHeight())), true);
    {
        juce::Graphics g (image);
        g.fillAll (backgroundColour);
        g.setColour (juce::Colour (0xff161616));
        g.fillRoundedRectangle (1.0f, 1.0f, iw, ih, 4.0f);
        g.setColour (juce::Colour (0xff505050));
        for (int i = 1; i <= 19; ++i)
        {
            const float x = 1.0f + (float) i * 0.05f * iw, y = 1.0f + (float) i * 0.07f * ih;
            g.drawLine (x, 1.0f, x, ih + 1.0f, 0.5f * s);
            g.drawLine (1.0f, y, iw + 1.0f, y, 0.3f * s);
        }
    }
    const juce::ScopedLock sl (imageLock);
    gridImage = image;
}

void LofiDispPanel::buildCurvePoints (int sampleRate, int levels, juce::Array<juce::Point<float>>& points)
{
    points.clearQuick();
    const double ratio = (double) sampleRate / 44100.0;
    // Countdown step per point out of 128. At 44100 it is 128, so each point takes a new sample;
    // at 22050 it is (int) (0.25 * 127 + 1) = 32, so a sample is held for four points.
    const int step = (int) (ratio * ratio * 127.0 + 1.0);
    // At least 1, so the division below is defined. With 4 levels half is 2, and 0.7 becomes floor
    // (1.4) / 2 = 0.5.
    const float half = (float) juce::jmax (levels, 2) / 2.0f;
    int a = 0;
    float held = 0.0f;
    for (int i = 1; i <= 512; ++i)
    {
        // The step is about 1 / 511, so the last point lies just past 1; hence the clamp at the
        // table lookup.
        const float x = (float) i * 0.0019569471f;
        a -= step;
        if (a <= 0)
        {
            a += 128;
            held = std::floor (sineTable() (juce::jlimit (0.0f, 1.0f, x)) * half) / half;
        }
        points.add ({ x, held });
    }
}

void LofiDispPanel::rebuildCurveImage (int sampleRate, int levels)
{
    juce::Image grid;
    {
        const juce::ScopedLock sl (imageLock);
        grid = gridImage;
    }
    if (! grid.isValid())
    {
        rebuildGridImage();
        const juce::ScopedLock sl (imageLock);
        grid = gridImage;
    }
    // Image copies share their pixels, so drawing on grid directly would leave the curve in
    // gridImage for good.
    auto image = grid.createCopy();
    const float s = displayScale;
    const float iw = juce::jmax (s * (float) getWidth() - 2.0f, 0.0f), ih = juce::jmax (s * (float) getHeight() - 2.0f, 0.0f);
    {
        juce::Graphics g (image);
        if (isEnabled())
        {
            juce::Array<juce::Point<float>> points;
            buildCurvePoints (sampleRate, levels, points);
            juce::Path path;
            path.startNewSubPath (1.0f, 0.5f * ih + 1.0f);
            for (const auto& p : points)
                path.lineTo (iw * p.x + 1.0f, ih * p.y);
            if (iw > 0.0f)
            {
                // The path is stretched to fill the height between 10% margins, so coarse levels
                // do not shrink the curve. With ih = 98 the margin is 9.8 and the curve spans y =
                // 10.8 to 88.2 or so.
                const float m = juce::jmax (0.1f * ih, 1.0f);
                path.scaleToFit (1.0f, 1.0f + m, iw, juce::jmax (ih - 2.0f * m, 0.0f), false);
            }
            g.setColour (curveColour);
            g.strokePath (path, juce::PathStrokeType (s));
        }
        // Drawn last, over the curve's ends, and also while disabled.
        g.setColour (juce::Colour (0xff000000));
        g.drawRoundedRectangle (1.0f, 1.0f, iw, ih, 4.0f, s);
    }
    const juce::ScopedLock sl (imageLock);
    curveImage = image;
}
