/*
 * Turns the values that StepSeqData publishes for one unit into translucent lights. A poll copies
 * a snapshot into scratch arrays, compares the half that matches the kind with what is shown, and
 * replaces that list only on a difference. A second timer then requests the repaint, and paint()
 * works only from the shown list. A regular watch tick starts and stops both timers.
 */
#include "gui/modsrc/StepSeqStepPosLed.h"
#include "gui/toolkit/ShowingWatch.h"

#include "gui/toolkit/ColourSteps.h"
#include "models/StepSeqData.h"

StepSeqStepPosLed::StepSeqStepPosLed (StepSeqData* d, int unit, juce::Colour colour, int k)
    : kind (k), unitIndex (unit),
      lightColour (ColourSteps::towardsWhite (colour, 1.0f / 1.9f).withAlpha ((juce::uint8) 0x66)), data (d)
{
    shownSteps.ensureStorageAllocated (maxValues);
    shownPositions.ensureStorageAllocated (maxValues);
}

StepSeqStepPosLed::~StepSeqStepPosLed()
{
    const juce::ScopedLock sl (lock);
    stopTimer (pollTimer);
    stopTimer (drawTimer);
}

// Shifts the rectangles so that the first step starts at x 0, in this component's own coordinates:
// left edges 40 and 52 become 0 and 12. An empty list is stored as it is, and no step light is
// drawn then.
void StepSeqStepPosLed::setStepRects (const juce::Array<juce::Rectangle<int>>& rects)
{
    const juce::ScopedLock sl (lock);
    stepRects = rects;
    if (! stepRects.isEmpty())
    {
        const int x0 = stepRects.getFirst().getX();
        for (auto& r : stepRects)
            r.setX (r.getX() - x0);
    }
}

bool StepSeqStepPosLed::poll()
{
    if (data == nullptr)
        return false;
    int numSteps = 0, numPositions = 0;
    if (! data->readTraceSnapshot (unitIndex, stepScratch.data(), numSteps, positionScratch.data(), numPositions, maxValues, lastSeen))
        return false;

    bool differs = false;
    if (kind == steps)
    {
        // A different count is already a difference; otherwise the loop stops at the first unequal
        // entry.
        differs = numSteps != shownSteps.size();
        for (int i = 0; i < numSteps && ! differs; ++i)
            differs = shownSteps[i] != stepScratch[(size_t) i];
        if (differs)
        {
            // clearQuick keeps the storage reserved in the constructor, so refilling up to
            // maxValues entries needs no allocation.
            shownSteps.clearQuick();
            for (int i = 0; i < numSteps; ++i)
                shownSteps.add (stepScratch[(size_t) i]);
        }
    }
    else
    {
        differs = numPositions != shownPositions.size();
        for (int i = 0; i < numPositions && ! differs; ++i)
            differs = shownPositions[i] != positionScratch[(size_t) i];
        if (differs)
        {
            shownPositions.clearQuick();
            for (int i = 0; i < numPositions; ++i)
                shownPositions.add (positionScratch[(size_t) i]);
        }
    }
    if (differs)
        changed = true;
    return differs;
}

void StepSeqStepPosLed::timerCallback (int timerId)
{
    switch (timerId)
    {
        case pollTimer: poll(); break;
        case drawTimer:
            if (changed)
            {
                // paint() draws lights only with this flag set and clears it afterwards, so it has
                // to be raised before the repaint.
                drawNow = true;
                repaint();
            }
            break;
        case watchTimer:
            if (ShowingWatch::isShowing (*this) && isEnabled())
            {
                // Starting a running JUCE timer restarts its countdown, so repeated watch ticks
                // leave running timers alone. 41 ms gives about 24 callbacks a second.
                if (! isTimerRunning (pollTimer))
                    startTimer (pollTimer, 41);
                if (! isTimerRunning (drawTimer))
                    startTimer (drawTimer, 41);
            }
            else
            {
                stopTimer (pollTimer);
                stopTimer (drawTimer);
            }
            break;
        default: break;
    }
}

void StepSeqStepPosLed::resized()
{
    height = (float) getHeight();
    width = (float) getWidth();
    drawNow = true;
}

void StepSeqStepPosLed::paint (juce::Graphics& g)
{
    g.setColour (lightColour);
    if (drawNow)
    {
        const juce::ScopedLock sl (lock);
        if (kind == steps)
        {
            for (auto s : shownSteps)
                if (juce::isPositiveAndBelow (s, stepRects.size()))
                {
                    const auto r = stepRects[s];
                    g.fillRect ((float) r.getX(), (float) r.getY(), (float) r.getWidth(), height);
                }
        }
        else
        {
            // A position is a fraction of the width: 0.25 in a width of 200 puts a square of side
            // height at x 50. Negative, infinite and NaN values are skipped.
            for (auto p : shownPositions)
                if (p >= 0.0f && std::isfinite (p))
                    g.fillRect (p * width, 0.0f, height, height);
        }
    }
    drawNow = false;
}
