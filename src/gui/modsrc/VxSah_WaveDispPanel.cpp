/*
 * Draws a scrolling trace of a value published by SahData, using polling on the message side. The
 * shared watch tick starts the poll and step timers while the panel is showing and enabled, and
 * stops them otherwise. poll copies the value and sets dirty; the step timer clears dirty and
 * calls traceStep, which extends the path. A restart request only moves position past the end, so
 * the next traceStep begins a new path.
 */
#include "gui/modsrc/VxSah_WaveDispPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include "models/SahData.h"

#include <cmath>

namespace
{
// Divides the colour channels by 1 + a and keeps alpha; with a = 0.07 a channel of 200 becomes
// 186.
juce::Colour darkened (juce::Colour c, float a)
{
    auto channel = [a] (juce::uint8 v) { return (juce::uint8) ((float) v / (1.0f + a)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Shrinks the distance to 255 by the factor 1 + a; with a = 0.35 a channel of 100 becomes 140.
juce::Colour brightened (juce::Colour c, float a)
{
    auto channel = [a] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / (1.0f + a)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

VxSah_WaveDispPanel::VxSah_WaveDispPanel (SahData* data) : sahData (data)
{
    accent = darkened (palette->getFixedColour (1065), 0.07f);
    addAndMakeVisible (frame);
    addAndMakeVisible (trace);
    frame.setInterceptsMouseClicks (false, false);
    trace.setInterceptsMouseClicks (false, false);
    trace.setFill (brightened (palette->getFixedColour (1065), 0.35f));
}

VxSah_WaveDispPanel::~VxSah_WaveDispPanel()
{
    // watchTimer is missing here because it is never started as a timer; watchTick merely passes
    // its id to timerCallback.
    for (int id : { pollTimer, stepTimer })
        stopTimer (id);
}

void VxSah_WaveDispPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    strokeWidth = juce::jmax (H * 0.019f, 1.0f);
    const float padX = W * 0.015f, padY = H * 0.041f;
    plotArea = { padX, padY, juce::jmax (W - 2.0f * padX, 0.0f), juce::jmax (H - 2.0f * padY, 0.0f) };
    start = plotArea.getTopLeft();
    frame.setBounds (getLocalBounds());
    trace.setBounds (getLocalBounds());
    // traceStep also rebuilds the frame outline, which has to follow the new size.
    traceStep();
}

void VxSah_WaveDispPanel::enablementChanged()
{
    dirty = true;
}

void VxSah_WaveDispPanel::poll()
{
    if (sahData == nullptr)
        return;

    const float v = sahData->displayValue.load (std::memory_order_relaxed);
    // Non-finite values are ignored, and accepted ones are limited to 1e-8..1 before they are
    // drawn.
    if (std::isfinite (v) && v != current)
    {
        current = juce::jlimit (1.0e-8f, 1.0f, v);
        dirty = true;
    }
    const auto restarts = sahData->traceRestarts.load (std::memory_order_acquire);
    if (restarts != seenRestarts)
    {
        seenRestarts = restarts;
        // Anything above 0.99 works here; traceStep then takes its restart branch.
        position = 2.0f;
    }
}

void VxSah_WaveDispPanel::traceStep()
{
    auto* parent = getParentComponent();
    const bool enabled = isEnabled() && (parent == nullptr || parent->isEnabled());

    if (! enabled)
    {
        trace.setVisible (false);
    }
    else
    {
        trace.setVisible (true);
        if (plotArea.getWidth() > 0.0f)
        {
            position += step;
            // A value of 1 lies on the top edge: with the plot at y = 4 and 92 high, 0.25 gives
            // 73.
            const float y = plotArea.getY() + (1.0f - current) * plotArea.getHeight();
            // Counting from 0, step 126 reaches 0.984 and is drawn, while step 127 reaches 0.992
            // and restarts. The restart sets just the first point, so the old trace stays on
            // screen until the next step.
            if (position > 0.99f || firstStep)
            {
                firstStep = false;
                position = 0.0f;
                tracePath.clear();
                tracePath.startNewSubPath (plotArea.getX(), y);
            }
            else
            {
                tracePath.lineTo (plotArea.getX() + position * plotArea.getWidth(), y);
                // The drawable is filled, so the line is converted to an outline; tracePath itself
                // keeps the bare centre line for later points.
                juce::Path stroked;
                juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
                    .createStrokedPath (stroked, tracePath);
                trace.setPath (stroked);
                trace.repaint();
            }
        }
    }

    juce::Path box, outline;
    box.addRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight());
    juce::PathStrokeType (1.0f).createStrokedPath (outline, box);
    frame.setPath (outline);
    frame.setFill (accent.withAlpha ((juce::uint8) 0x80));
    frame.repaint();
}

void VxSah_WaveDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case pollTimer:
            poll();
            break;
        case stepTimer:
            // Several changes between two callbacks collapse into a single step.
            if (dirty)
            {
                dirty = false;
                traceStep();
            }
            break;
        case watchTimer:
            if (ShowingWatch::isShowing (*this) && isEnabled())
            {
                if (! isTimerRunning (pollTimer))
                    startTimer (pollTimer, 43);
                if (! isTimerRunning (stepTimer))
                    startTimer (stepTimer, 43);
            }
            else
            {
                stopTimer (pollTimer);
                stopTimer (stepTimer);
            }
            break;
        default:
            break;
    }
}
