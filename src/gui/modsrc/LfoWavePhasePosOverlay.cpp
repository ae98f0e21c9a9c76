/*
 * Marks phases read from LfoData as thin vertical lines, in two halves joined by the dirty flag:
 * poll() copies a snapshot into the phase list and sets the flag, redraw() turns the list into a
 * path and clears it. Both run from timers that updatePolling() starts or stops, depending on
 * whether the component is showing and enabled.
 */
#include "gui/modsrc/LfoWavePhasePosOverlay.h"
#include "gui/toolkit/ShowingWatch.h"

#include "gui/toolkit/ColourSteps.h"
#include "models/LfoData.h"

LfoWavePhasePosOverlay::LfoWavePhasePosOverlay (LfoData* data, int unit, juce::Colour baseColour)
    : unitIndex (unit), lineColour (ColourSteps::towardsWhite (baseColour, 1.0f / 1.7f)), lfoData (data)
{
    setInterceptsMouseClicks (false, false);
    phases.ensureStorageAllocated (maxPhases);
    linePath.preallocateSpace (1024);
    lines.setFill (lineColour);
    lines.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (lines);
}

LfoWavePhasePosOverlay::~LfoWavePhasePosOverlay()
{
    stopTimer (pollTimer);
    stopTimer (drawTimer);
}

void LfoWavePhasePosOverlay::resized()
{
    area = getLocalBounds().toFloat();
    lines.setBounds (getLocalBounds());
    dirty = true;
}

void LfoWavePhasePosOverlay::updatePolling (int intervalMs)
{
    if (ShowingWatch::isShowing (*this) && isEnabled())
    {
        // A running timer is left alone, because startTimer() would restart its countdown. The
        // first interval therefore stays in force until the timers are stopped.
        if (! isTimerRunning (pollTimer))
            startTimer (pollTimer, intervalMs);
        if (! isTimerRunning (drawTimer))
            startTimer (drawTimer, intervalMs);
    }
    else
    {
        stopTimer (pollTimer);
        stopTimer (drawTimer);
    }
}

void LfoWavePhasePosOverlay::parentHierarchyChanged()
{
    updatePolling (43);
}

bool LfoWavePhasePosOverlay::poll()
{
    if (lfoData == nullptr)
        return false;
    const int n = lfoData->readPhaseSnapshot (unitIndex, scratch.data(), (int) scratch.size(), lastSeen);
    // A negative count keeps the old phases on display, while zero is a valid result that empties
    // the list and so removes the lines.
    if (n < 0)
        return false;
    phases.clearQuick();
    for (int i = 0; i < n; ++i)
        phases.add (scratch[(size_t) i]);
    dirty = true;
    return true;
}

void LfoWavePhasePosOverlay::redraw()
{
    if (! dirty)
        return;
    dirty = false;
    linePath.clear();
    // Phases are fractions of the width: 0.25 on an area 200 wide puts the line at x = 50.
    // Negative and non-finite entries are skipped.
    for (auto q : phases)
        if (q >= 0.0f && std::isfinite (q))
            linePath.addRectangle (q * area.getWidth(), 0.0f, 0.5f, area.getHeight());
    lines.setPath (linePath);
    lines.repaint();
}

void LfoWavePhasePosOverlay::timerCallback (int timerId)
{
    switch (timerId)
    {
        case pollTimer: poll(); break;
        case drawTimer: redraw(); break;
        case watchTimer: updatePolling (40); break;
        default: break;
    }
}
