/*
 * Turns biquad coefficients into a magnitude curve over a prepared grid image. Timer 0 takes a
 * changed response and sets newCoefficients; timer 1 turns that into curveDirty and a repaint;
 * paint rebuilds the path and strokes it. Paint also looks for news itself, so it does not depend
 * on the polls. The choice between the engine's response and one worked out from the settings lies
 * with PublishedResponse, and both end in the same coefficients array. displayLock guards that
 * array, the path and the grid, and is re-entrant, so the methods may nest.
 */
#include "gui/fxrack/SvfDispPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include <cmath>

#include "engine/fx/filter/VxRackFx_SvfEngine.h"
#include "engine/fx/models/FxSvfData.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"

SvfDispPanel::SvfDispPanel (VxMidiFxPanelBase& panel, FxSvfData* m, juce::Colour background, juce::Colour curve)
    : backgroundColour (background), curveColour (curve), model (m), owner (panel)
{
    coefficients.ensureStorageAllocated (8);
}

SvfDispPanel::~SvfDispPanel()
{
    stopTimer (0);
    stopTimer (1);
}

std::array<float, 3> SvfDispPanel::settings() const noexcept
{
    if (model == nullptr)
        return {};
    // Three separate loads that need not belong to one moment; the result serves to detect a
    // change, not to compute the curve.
    return { (float) model->filterType.load (std::memory_order_relaxed),
             model->mod[FxSvfData::Cutoff].value.load (std::memory_order_relaxed),
             model->mod[FxSvfData::Resonance].value.load (std::memory_order_relaxed) };
}

// Dereferences model, so callers check it for null first.
void SvfDispPanel::takeFromSettings()
{
    float values[FxSvfData::maxDisplayValues] {};
    const int count = VxRackFx_SvfEngine::displayCoefficientsOf (*model, values);
    coefficients.clearQuick();
    // The cast selects the pointer-and-count overload; a bare array would match the one that takes
    // a container and a start index.
    coefficients.addArray (static_cast<const float*> (values), count);
}

void SvfDispPanel::takeLatest()
{
    const juce::ScopedLock sl (displayLock);
    // hasResponse stays false without a model, so the next paint tries again.
    if (model == nullptr)
        return;
    published.takeLatest ([this] { return model->readDisplayCoefficients (coefficients); },
                          [this] { takeFromSettings(); }, [this] { return settings(); });
    hasResponse = true;
    curveDirty = true;
}

bool SvfDispPanel::takeCoefficients()
{
    const juce::ScopedLock sl (displayLock);
    // The null test comes first because the arguments after it already read the model.
    if (model == nullptr
        || ! published.takeNew (model->displayUpdated.load(),
                                [this] { return model->readDisplayCoefficients (coefficients); },
                                [this] { takeFromSettings(); }, [this] { return settings(); }))
        return false;
    newCoefficients = true;
    return true;
}

void SvfDispPanel::refreshNow()
{
    const juce::ScopedLock sl (displayLock);
    takeCoefficients();
    // Set whatever the take returned, so the next tick of timer 1 rebuilds and repaints in any
    // case.
    newCoefficients = true;
}

void SvfDispPanel::updatePolling()
{
    const bool wanted = ShowingWatch::isShowing (*this) && isEnabled() && ! owner.minimiseButton.getToggleState();
    for (int id : { 0, 1 })
    {
        // A running timer is left alone, since startTimer would restart its countdown on each
        // watch tick.
        if (wanted && ! isTimerRunning (id))
            startTimer (id, 50);
        else if (! wanted && isTimerRunning (id))
            stopTimer (id);
    }
}

void SvfDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        // Id 2 is no timer; the shared watch tick passes it in.
        case 2: updatePolling(); break;
        case 0: takeCoefficients(); break;
        case 1:
            if (newCoefficients)
            {
                newCoefficients = false;
                curveDirty = true;
                repaint();
            }
            break;
        default: break;
    }
}

void SvfDispPanel::setColourTheme (int theme)
{
    themeIndex = theme;
    backgroundColour = palette->getColour (43, theme);
    curveColour = palette->getColour (24, theme);
    // The background is baked into the grid image. The curve colour is applied in paint, so the
    // path can stay.
    rebuildGridImage();
    repaint();
}

void SvfDispPanel::resized()
{
    gridImage = juce::Image();
    rebuildGridImage();
    // The path holds points in component pixels, so a new size needs a new path.
    curveDirty = true;
}

void SvfDispPanel::rebuildGridImage()
{
    const juce::ScopedLock sl (displayLock);
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float s = display != nullptr ? (float) display->scale : 1.0f;
    const int iwPx = juce::jmax (1, juce::roundToInt ((float) getWidth() * s));
    const int ihPx = juce::jmax (1, juce::roundToInt ((float) getHeight() * s));
    juce::Image image (juce::Image::ARGB, iwPx, ihPx, true);
    juce::Graphics g (image);
    const float iw = juce::jmax ((float) getWidth() * s - 2.0f * s, 0.0f);
    const float ih = juce::jmax ((float) getHeight() * s - 2.0f * s, 0.0f);

    g.fillAll (backgroundColour);
    g.setColour (juce::Colour (0xff161616));
    g.fillRoundedRectangle (s, s, iw, ih, 4.0f);
    g.setColour (juce::Colour (0xff3a3a3a));
    // The middle line, k = 4, is left out here and drawn stronger below.
    for (int k : { 1, 2, 3, 5, 6, 7 })
        g.fillRect (s, (float) k * ih / 8.0f, iw, 0.4f * s);
    g.setColour (juce::Colour (0xff3c3c3c));
    // Positions in 256ths of the inner width, spaced logarithmically around the three stronger
    // lines, which stand 0.345 apart. For example 79.696 / 256 = 0.311 lies 0.104 past the line at
    // 0.208, which is 0.345 * log10 (2).
    for (double v : { 0.027297, 18.013, 26.565, 33.553, 39.461, 44.5789, 49.093, 79.696, 95.2356, 106.2613, 114.8134,
                      121.801, 127.7089, 132.8266, 137.3407, 167.94403, 183.48373, 194.50935, 203.06148, 210.04906,
                      215.95699, 221.07468, 225.58878 })
        g.fillRect ((float) (v / 256.0) * iw, s, 0.3f * s, ih);
    g.setColour (juce::Colour (0xff454545));
    for (float f : { 0.20755371f, 0.5522684f, 0.8969809f })
        g.fillRect (f * iw, s, 0.6f * s, ih);
    g.fillRect (s, ih / 2.0f + s, iw, 0.65f * s);
    g.setColour (juce::Colour (0xff000000));
    g.drawRoundedRectangle (s, s, iw, ih, 4.0f, 0.5f);
    gridImage = image;
}

float SvfDispPanel::curveY (double m, float H)
{
    // A magnitude that is not finite counts as 0 and lands on the -24 dB floor; 0.063096 is -24 dB
    // as a factor.
    m = std::isfinite (m) ? juce::jmin (m, 23.9) : 0.0;
    const double level = m < 0.063096 ? -24.0 : 20.0 * std::log10 (m);
    // Unity gives a = 24 * 1.8 / 48 + 0.1 = 1, so y is half the height. The floor gives a = 0.1
    // and y = 1.13 H, below the display; the cap of 1.69, reached at about 18.4 dB, holds the
    // curve at 0.017 H.
    const double a = juce::jmin ((level + 24.0) * 1.8 / 48.0 + 0.1, 1.69);
    return (float) ((1.0 - 0.58332 * a) * 1.2 * H);
}

void SvfDispPanel::rebuildCurve()
{
    const juce::ScopedLock sl (displayLock);
    // Any early return keeps the previous path, so incomplete or unusable coefficients do not
    // blank the curve.
    if (coefficients.size() != 6)
        return;
    const float W = juce::jmax ((float) getWidth() - 2.0f, 0.0f), H = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    const float a0 = coefficients[3];
    // The Coefficients constructor divides the other five by a0.
    if (! std::isfinite (a0) || a0 == 0.0f)
        return;
    juce::dsp::IIR::Coefficients<float> c (coefficients[0], coefficients[1], coefficients[2], a0, coefficients[4],
                                           coefficients[5]);
    juce::Path path;
    for (int i = 0; i < 80; ++i)
    {
        // Equal steps in log frequency from 20 Hz: i = 40 gives 20 * sqrt (995), about 631 Hz, at
        // x = 0.5125 W. The last point, i = 79, is about 18.3 kHz at x = W.
        const double f = std::exp (std::log (20.0) + i * 0.0125 * (std::log (19900.0) - std::log (20.0)));
        const double m = c.getMagnitudeForFrequency (f, 44100.0);
        const float x = (float) ((i + 1) * 0.0125) * W;
        const float y = curveY (m, H);
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    curvePath = path;
}

void SvfDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    // The first paint takes a response, and what changed since the last poll
    // (a preset load while no poll runs) shows at once.
    if (! hasResponse)
        takeLatest();
    else if (takeCoefficients())
        curveDirty = true;
    if (curveDirty)
    {
        // This paint shows them; the repaint poll has nothing left to do.
        newCoefficients = false;
        rebuildCurve();
    }
    {
        const juce::ScopedLock sl (displayLock);
        if (gridImage.isValid())
            g.drawImage (gridImage, getLocalBounds().toFloat());
        // While disabled the grid stays and the curve is left out.
        if (! curvePath.isEmpty() && isEnabled())
        {
            g.setColour (curveColour);
            g.strokePath (curvePath.createPathWithRoundedCorners (16.0f),
                          juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
    }
    curveDirty = false;
}
