/*
 * Draws the phase-distortion curve of the selected oscillator. While the component is showing, a
 * 40 ms timer checks the flag in OscData, copies both units' shapes when it is set and rebuilds
 * the path. A resize takes another route: it stores the new plot area and lets a short one-shot
 * timer do the rebuild. Both routes end in updateDisplayPath, which hands the finished outline to
 * the curve drawable.
 */
#include "gui/osc/PdOscDisp.h"

#include <cmath>
#include <future>
#include <system_error>

PdOscDisp::PdOscDisp (OscData* data) : oscData (data)
{
    background.colour = themeColour (3);
    background.setOpaque (true);
    background.setBufferedToImage (true);
    addAndMakeVisible (background);
    background.toBack();
    curve.setFill (themeColour (24));
    addAndMakeVisible (curve);
    curve.setInterceptsMouseClicks (false, false);
    panelColour = themeColour (3).getARGB();
}

void PdOscDisp::pollWhileShown (bool shown)
{
    if (! shown)
    {
        stopTimer (pollTimer);
        return;
    }
    // Polls once at once, so a waiting shape appears without the first 40 ms delay.
    timerCallback (pollTimer);
    startTimer (pollTimer, 40);
}

PdOscDisp::~PdOscDisp()
{
    stopTimer (recomputeTimer);
    stopTimer (pollTimer);
}

bool PdOscDisp::pollPublishedShapes()
{
    // The flag is cleared before the values are read, so a change published during the copy raises
    // it again and is picked up by the next poll.
    if (oscData == nullptr || ! oscData->pdDisplayChanged.exchange (false, std::memory_order_acquire))
        return false;
    for (int u = 0; u < 2; ++u)
    {
        const auto& unit = oscData->units[u];
        shapes[u] = { unit.pdDisplayYRange.load (std::memory_order_relaxed), unit.pdDisplayY.load (std::memory_order_relaxed),
                      unit.pdDisplayX.load (std::memory_order_relaxed) };
    }
    return true;
}

juce::Path PdOscDisp::computePdDisplayPath (Shape shape, juce::Rectangle<float> plot)
{
    // Keeping the break point within 0.02 to 0.98 prevents a division by zero in either segment
    // below.
    const float bx = shape.x < 0.02f ? 0.02f : juce::jmin (shape.x, 0.98f);
    const float by = (shape.y * 0.96000004f + 0.02f) * shape.yMul;
    juce::Path p;
    float t = 0.0f;
    for (int k = 0; k < 80; ++k)
    {
        // Phase rises from 0 to by over the first segment and from by to 1 over the second. With x
        // 0.25, y 0.5 and yMul 1, by is 0.5, so t 0.125 gives phase 0.25 and t 0.25 gives 0.5.
        const float phi = t < bx ? t * by / bx : (t - bx) * (1.0f - by) / (1.0f - bx) + by;
        const float c = std::cos (phi * 6.2831855f * 0.95f);
        const float px = plot.getWidth() * t + plot.getX();
        const float py = (c * 0.5f + 0.5f) * plot.getHeight() + plot.getY();
        if (k == 0)
            p.startNewSubPath (px, py);
        else
            p.lineTo (px, py);
        t += 0.0125f;
    }
    if (! plot.isEmpty())
        p.applyTransform (p.getTransformToScaleToFit (plot, true, juce::Justification::centred));
    juce::Path stroked;
    juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, p, {}, 1.0f);
    return stroked;
}

void PdOscDisp::updateDisplayPath()
{
    const auto shape = shapes[juce::jlimit (0, 1, displayedOsc)];
    const auto plot = plotArea;
    juce::Path result;
    try
    {
        // The lambda works on copies, and get() waits for it, so setPath still runs on the calling
        // thread. If no thread can be started, the same work is done directly.
        result = std::async (std::launch::async, [shape, plot] { return computePdDisplayPath (shape, plot); }).get();
    }
    catch (const std::system_error&)
    {
        result = computePdDisplayPath (shape, plot);
    }
    curve.setPath (result);
}

void PdOscDisp::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    background.setBounds (getLocalBounds());
    curve.setBounds (getLocalBounds());
    const float g = 0.06f * h < 2.0f ? 2.0f : juce::jmin (0.06f * h, 8.0f);
    plotArea = { g, g, juce::jmax (0.0f, w - 2.0f * g), juce::jmax (0.0f, h - 2.0f * g) };
    // The callback stops this timer on its first tick, giving one rebuild.
    startTimer (recomputeTimer, 10);
}

void PdOscDisp::applyColourTheme()
{
    panelColour = themeColour (3).getARGB();
    background.colour = themeColour (3);
    background.repaint();
    curve.setFill (themeColour (24));
    repaint();
}

void PdOscDisp::timerCallback (int timerId)
{
    if (timerId == pollTimer)
    {
        if (pollPublishedShapes())
            updateDisplayPath();
    }
    else if (timerId == recomputeTimer)
    {
        stopTimer (recomputeTimer);
        updateDisplayPath();
    }
}
