/*
 * Draws an oscillator's waveform as a stroked curve that blends a sine with a saw, pulse or
 * triangle. New values come either from the atomic display record in OscData or, once after
 * start-up, from the parent panel's knobs. Both routes only store the values and set
 * rebuildPending; the rebuild timer then computes the path, so several changes between two ticks
 * cost one redraw. pathDirty separately marks that the points, and not just the colours, are out
 * of date.
 */
#include "gui/osc/WaveGraphComp.h"
#include "gui/toolkit/ShowingWatch.h"

#include "gui/osc/ModOscUnitPanel.h"

#include <cmath>

namespace
{
// One sixty-fourth, so a waveform cycle spans 64 table steps.
constexpr float k = 0.015625f;
constexpr float twoPi = 6.2831855f;
} // namespace

WaveGraphComp::WaveGraphComp (OscData* data, int oscillatorIndex) : index (oscillatorIndex), oscData (data)
{
    addAndMakeVisible (waveDrawable);
    waveDrawable.setInterceptsMouseClicks (false, false);
    // The tables hold waves scaled to 0..1 instead of -1..1: at x = 15 the sine is a quarter cycle
    // in and reaches 1.
    sineTable.initialise ([] (float x) { return (std::sin ((x + 1.0f) * k * twoPi) + 1.0f) * 0.5f; }, 0.0f, 127.0f, 64);
    sawTable.initialise ([] (float x)
                         {
                             // Starts half a cycle in and wraps: x = 31 gives exactly 1, and x =
                             // 32 gives 1.0156, which becomes 0.0156.
                             float p = (x + 1.0f) * k + 0.5f;
                             if (p > 1.0f)
                                 p -= 1.0f;
                             return p;
                         },
                         0.0f, 127.0f, 64);
    // The arc cosine of a sine is a straight-sided wave from 0 to pi; dividing by half pi and
    // halving brings it to 0..1, and the subtraction turns it over.
    triTable.initialise ([] (float x) { return 1.0f - std::acos (std::sin ((x + 1.0f) * twoPi * k + 0.25f)) / 1.5708f * 0.5f; },
                         0.0f, 127.0f, 64);

    // Polling starts a second after construction, on a one-shot timer that
    // dies with the component.
    startTimer (startPollingTimer, 1000);
    startTimer (firstReadTimer, 2000);
}

WaveGraphComp::~WaveGraphComp()
{
    for (int t : { pollTimer, rebuildTimer, firstReadTimer, startPollingTimer })
        stopTimer (t);
}

// Copies the current knob values when this component sits inside a ModOscUnitPanel, and otherwise
// changes nothing. The wave index is limited to the existing buttons.
void WaveGraphComp::readValuesFromParent()
{
    auto* unit = findParentComponentOfClass<ModOscUnitPanel>();
    if (unit == nullptr)
        return;
    pulseWidth = (float) unit->pulseWidth.mainKnob.getValue();
    edge = (float) unit->edge.mainKnob.getValue();
    waveIndex = juce::jlimit (0, ModOscWaveButton::buttonCount - 1, (int) unit->secondWave.indexSlider.getValue());
    rebuildPending = true;
}

bool WaveGraphComp::pollDisplayRecord()
{
    if (oscData == nullptr || ! juce::isPositiveAndBelow (index, OscData::numUnits))
        return false;
    auto& unit = oscData->units[index];
    // The flag is cleared before the values are read, so a change flagged during the reads is
    // picked up by the next poll instead of being lost.
    if (! unit.displayChanged.exchange (false, std::memory_order_acquire))
        return false;
    waveIndex = unit.displayWave.load (std::memory_order_relaxed);
    edge = unit.displayEdge.load (std::memory_order_relaxed);
    pulseWidth = unit.displayShape.load (std::memory_order_relaxed);
    rebuildPending = true;
    return true;
}

// Crossfades by e: 0 is a pure sine, 1 the pure shape t. For a pulse with p = 0.5 and e = 0.75, i
// = 15 gives about 0.25 + 0.75 = 1, and i = 47 gives about 0. An unknown t adds nothing to the
// faded sine.
float WaveGraphComp::waveValue (int i, int t, float e, float p) const
{
    const float f = (float) i / 64.0f;
    float s = 0.0f;
    if (t == 0)
        s = sawTable ((float) i) * e;
    else if (t == 1)
        s = f < p ? e : 0.0f;
    else if (t == 2)
        s = triTable ((float) i) * e;
    return sineTable ((float) i) * (1.0f - e) + s;
}

void WaveGraphComp::addWavePoints (juce::Rectangle<float> r, juce::Path& path, int t, float e, float p) const
{
    for (int i = 0; i < numPoints; ++i)
    {
        const float f = (float) i / 64.0f;
        const float v = waveValue (i, t, e, p);
        // Screen y grows downwards, so the value is subtracted from the bottom edge.
        const juce::Point<float> point (r.getX() + f * r.getWidth(), r.getY() + r.getHeight() - v * r.getHeight());
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
}

// Recomputes the points only if they are dirty, but strokes and fills the curve each time, which
// lets a theme change reuse the stored path.
void WaveGraphComp::rebuildWave()
{
    if (pathDirty)
    {
        const juce::Rectangle<float> r (2.0f, 2.0f, (float) juce::jmax (0, getWidth() - 4), (float) juce::jmax (0, getHeight() - 4));
        juce::Path p;
        // The limits keep both parts of the pulse visible at extreme widths.
        addWavePoints (r, p, waveIndex, edge, juce::jlimit (0.1f, 0.9f, pulseWidth));
        wavePath = p;
        pathDirty = false;
    }
    if (! wavePath.isEmpty())
    {
        // The stroke is turned into an outline that can be filled, so the gradient colours the
        // line itself.
        juce::Path stroked;
        juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (stroked, wavePath, {}, 1.0f);
        waveDrawable.setFill (juce::FillType (gradient));
        waveDrawable.setPath (stroked);
    }
}

// Runs horizontally through the middle of the drawing area, half transparent and dark at both ends
// and bright at the centre.
void WaveGraphComp::updateGradient()
{
    const auto r24 = themeColour (24);
    const float w = (float) getWidth(), h = (float) getHeight();
    const float ym = 2.0f + juce::jmax (0.0f, h - 4.0f) / 2.0f;
    const auto end = r24.darker (0.8f).withAlpha ((juce::uint8) 0x80);
    gradient = juce::ColourGradient (end, 2.0f, ym, end, 2.0f + juce::jmax (0.0f, w - 4.0f), ym, false);
    gradient.addColour (0.5, r24.brighter (0.3f));
}

void WaveGraphComp::resized()
{
    waveDrawable.setBounds (getLocalBounds());
    updateGradient();
    pathDirty = true;
    // A hidden graph only keeps its path marked dirty, and the next rebuildWave() computes it.
    if (ShowingWatch::isShowing (*this))
        rebuildPending = true;
}

void WaveGraphComp::applyColourTheme()
{
    panelColour = themeColour (3).getARGB();
    if (getWidth() > 0)
        updateGradient();
    // Called directly so the new colours appear without waiting for a timer tick.
    rebuildWave();
    repaint();
}

void WaveGraphComp::timerCallback (int timerId)
{
    switch (timerId)
    {
        // Fires once, then hands over to the two repeating timers.
        case startPollingTimer:
            stopTimer (startPollingTimer);
            startTimer (pollTimer, 16);
            startTimer (rebuildTimer, 16);
            break;
        case pollTimer:
            pollDisplayRecord();
            break;
        case rebuildTimer:
            if (rebuildPending)
            {
                rebuildPending = false;
                pathDirty = true;
                rebuildWave();
            }
            break;
        case firstReadTimer:
            stopTimer (firstReadTimer);
            if (getWidth() > 0)
                readValuesFromParent();
            break;
        case watchTimer:
            // Polling and rebuilding pause while the graph is hidden or disabled and resume at 60
            // ms. A pending rebuild survives the pause, because its flag is cleared only when the
            // rebuild timer handles it.
            if (ShowingWatch::isShowing (*this) && isEnabled())
            {
                if (! isTimerRunning (pollTimer))
                    startTimer (pollTimer, 60);
                if (! isTimerRunning (rebuildTimer))
                    startTimer (rebuildTimer, 60);
            }
            else
            {
                stopTimer (pollTimer);
                stopTimer (rebuildTimer);
            }
            break;
        default:
            break;
    }
}
