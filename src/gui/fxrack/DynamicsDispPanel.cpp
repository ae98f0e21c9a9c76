/*
 * Runs the timing, layout and caching behind the dynamics displays, while subclasses draw the two
 * image layers. Setters and meter polls don't draw: they lead to the dirty flag, which timer 2
 * turns into a rebuild flag and a repaint, and paint then has the overlay rendered. Many changes
 * within one 60 ms tick thus cost one rendering. The shared tick, arriving as id 4, stops timers 1
 * and 2 while the display is hidden, disabled or minimised; a dirty flag set meanwhile waits for
 * their restart.
 */
#include "gui/fxrack/DynamicsDispPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/models/FxGainMeterData.h"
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

DynamicsDispPanel::DynamicsDispPanel (VxMidiFxPanelBase& panel, FxGainMeterData* m, juce::Colour accent)
    : accentColour (accent), owner (panel), meter (m)
{
    // Room for the most the engine queues, so a poll never grows the buffer.
    levelBuffer.reserve (FxGainMeterData::maxQueuedLevels + 1);
    startTimer (1, 60);
    startTimer (2, 60);
    startTimer (3, 1500);
}

DynamicsDispPanel::~DynamicsDispPanel()
{
    const juce::ScopedLock sl (displayLock);
    // Id 4 is not among these timers: watchTick makes that call.
    for (int id = 0; id <= 3; ++id)
        stopTimer (id);
}

double DynamicsDispPanel::curve20 (double v)
{
    if (! std::isfinite (v))
        v = 0.0;
    const double a = v * std::log (20.0);
    const double p = (((a + 20.0) * a + 180.0) * a + 840.0) * a + 1680.0;
    const double q = (((a - 20.0) * a + 180.0) * a - 840.0) * a + 1680.0;
    return (p / q - 1.0) / 19.0;
}

void DynamicsDispPanel::setThresholdPosition (double v)
{
    thresholdPosition = std::isfinite (v) ? v : 0.0;
    // Restarting a running timer begins its delay again, so a quick run of changes ends in a
    // single update.
    startTimer (0, changeDelay);
}

void DynamicsDispPanel::setRatioFromValue (double v)
{
    // Spans 1 at v = 0 to about 10 at v = 1, with about 2.64 at 0.5.
    ratio = 1.0 + 9.0 * curve20 (v);
    startTimer (0, changeDelay);
}

void DynamicsDispPanel::setColourTheme (int theme)
{
    accentColour = palette->getColour (24, theme);
    // The overlay is built on a copy of the background, so this has to be renewed before the next
    // paint.
    renderBackgroundImage();
    rebuild = true;
    repaint();
}

void DynamicsDispPanel::enablementChanged()
{
    startTimer (0, 10);
}

void DynamicsDispPanel::resized()
{
    displayScale = mainDisplayScale();
    const float s = displayScale;
    const float W = juce::jmax (s * (float) getWidth(), 0.0f), H = juce::jmax (s * (float) getHeight(), 0.0f);
    fullArea = { 0.0f, 0.0f, W, H };
    const float m = 0.07f * H;
    plotArea = { m, m, juce::jmax (W - 2.0f * m, 0.0f), juce::jmax (H - 2.0f * m, 0.0f) };
    // Taken before the plot is narrowed for the bar, so the dot is 5% of the wider area.
    const float d = juce::jmax (0.05f * plotArea.getWidth(), 0.0f);
    dotSize = { 0.0f, 0.0f, d, d };
    plotArea.setWidth (plotArea.getWidth() - juce::jmin (plotArea.getWidth(), 0.1f * plotArea.getWidth()));
    const float right = plotArea.getRight();
    barArea = { juce::jmin (W - 1.0f, right), plotArea.getY(), juce::jmax (W - 1.0f - right, 0.0f), plotArea.getHeight() };
    const float i = juce::jmax (0.25f * barArea.getWidth(), 2.0f);
    barArea = { barArea.getX() + i, barArea.getY(), juce::jmax (barArea.getWidth() - 2.0f * i, 0.0f), barArea.getHeight() };
    if (hasBarFill())
        barFillArea = { barArea.getX(), barArea.getY() + 0.12f * barArea.getHeight(), barArea.getWidth(),
                        juce::jmax (barArea.getHeight() - 0.12f * barArea.getHeight(), 0.0f) };
    renderBackgroundImage();
    // A longer delay than for value changes: while the size is being dragged, each step restarts
    // it.
    startTimer (0, 100);
}

juce::Image DynamicsDispPanel::makeImage() const
{
    const float s = displayScale;
    return juce::Image (juce::Image::RGB, juce::jmax (juce::roundToInt (s * (float) getWidth()), 1),
                        juce::jmax (juce::roundToInt (s * (float) getHeight()), 1), true);
}

void DynamicsDispPanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (displayLock);
    if (rebuild)
        renderOverlayImage();
    if (overlayImage.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImage (overlayImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    rebuild = false;
}

void DynamicsDispPanel::pollLevels()
{
    if (meter == nullptr)
        return;
    meter->takeLevels (levelBuffer);
    float newPeak = peakLevel;
    // With no new levels the peak stays where it is, while the gain reduction below still moves.
    if (! levelBuffer.empty())
    {
        const float m = *std::max_element (levelBuffer.begin(), levelBuffer.end());
        newPeak = nextPeak (std::isfinite (m) ? m : 0.0f);
        // A decaying peak would otherwise creep towards zero and cause a redraw at each poll long
        // after it can be seen.
        if (newPeak < 0.00005f)
            newPeak = 0.0f;
    }
    auto gv = (float) meter->gainReduction.load();
    if (! std::isfinite (gv))
        gv = 0.0f;
    // Halves the distance to the meter's value at each poll: from 0 towards 0.8 it goes 0.4, 0.6,
    // 0.7.
    const float newReduction = (gv + gainReduction) * 0.5f;
    if (newPeak != peakLevel || newReduction != gainReduction)
    {
        peakLevel = newPeak;
        gainReduction = newReduction;
        dirty = true;
    }
}

void DynamicsDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case 0:
        case 3:
            // Ids 0 and 3 are one-shot delays, so they stop themselves.
            stopTimer (timerId);
            dirty = true;
            break;
        case 1: pollLevels(); break;
        case 2:
            if (dirty)
            {
                dirty = false;
                rebuild = true;
                repaint();
            }
            break;
        case 4:
        {
            const bool wanted = ShowingWatch::isShowing (*this) && isEnabled() && ! owner.minimiseButton.getToggleState();
            for (int id : { 1, 2 })
            {
                // Timers already in the wanted state are left alone; restarting them at each tick
                // would keep resetting their 60 ms.
                if (! wanted && isTimerRunning (id))
                    stopTimer (id);
                else if (wanted && ! isTimerRunning (id))
                    startTimer (id, 60);
            }
            break;
        }
        default: break;
    }
}

void DynamicsDispPanel::drawThresholdCross (juce::Graphics& g, juce::Point<float> knee, float dashLength,
                                            float gapLength) const
{
    const auto& P = plotArea;
    juce::Path cross;
    cross.startNewSubPath (knee.x, P.getY());
    cross.lineTo (knee.x, P.getBottom());
    cross.closeSubPath();
    cross.startNewSubPath (P.getX(), knee.y);
    cross.lineTo (P.getRight(), knee.y);
    // At least one pixel each, so a tiny display never passes zero lengths to the dash pattern.
    const float dashes[] = { juce::jmax (1.0f, dashLength), juce::jmax (1.0f, gapLength) };
    juce::Path dashed;
    juce::PathStrokeType (0.5f * displayScale).createDashedStroke (dashed, cross, dashes, 2);
    g.setColour (juce::Colour (0xffb5b5b5));
    g.fillPath (dashed);
}
