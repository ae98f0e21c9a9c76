/*
 * Shows the playing step by moving a single light along a strip. The watch tick calls
 * timerCallback with id 2, which starts or stops polling timer 0; each poll reads the engine's
 * step and moves the light only when it has changed. Step rectangles have to arrive before a light
 * can be placed.
 */
#include "gui/arp/Arp_StepLedPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include "engine/midifx/models/MidiFxArpData.h"

Arp_StepLedPanel::Arp_StepLedPanel (MidiFxArpData* data, int unit) : unitIndex (unit), arpData (data)
{
    addAndMakeVisible (led);
    led.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
}

Arp_StepLedPanel::~Arp_StepLedPanel()
{
    stopTimer (0);
    stopTimer (1);
}

void Arp_StepLedPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void Arp_StepLedPanel::setStepRects (const juce::Array<juce::Rectangle<int>>& rects)
{
    stepRects = rects;
    resized();
}

void Arp_StepLedPanel::resized()
{
    if (! stepRects.isEmpty())
        ledArea = { (float) stepRects[0].getX(), 1.0f, (float) stepRects[0].getWidth(),
                    (float) juce::jmax (0, getHeight() - 2) };
    // No step is -2, so updateLed sees a change and places the light afresh in the new geometry.
    lastStep = -2;
    updateLed();
}

void Arp_StepLedPanel::setColours (juce::Colour ledCol, juce::Colour background)
{
    ledColour = ledCol;
    backgroundColour = background;
    led.setFill (ledColour.withAlpha ((juce::uint8) 0xa6));
    repaint();
}

void Arp_StepLedPanel::timerCallback (int timerId)
{
    if (timerId == 2)
    {
        if (ShowingWatch::isShowing (*this))
        {
            // Restarting a running timer would reset its 40 ms wait, so it is started only when
            // stopped.
            if (! isTimerRunning (0))
                startTimer (0, 40);
        }
        else
        {
            stopTimer (0);
        }
    }
    else if (timerId == 0)
    {
        updateLed();
    }
}

void Arp_StepLedPanel::updateLed()
{
    // Without engine data or with an invalid unit index the step counts as -1, which hides the
    // light.
    const int s = arpData != nullptr && juce::isPositiveAndBelow (unitIndex, MidiFxArpData::numUnits)
                      ? arpData->units[(size_t) unitIndex].currentStep.load (std::memory_order_acquire)
                      : -1;
    // Returning before lastStep is stored means the step is still treated as new once rectangles
    // exist.
    if (s == lastStep || stepRects.isEmpty())
        return;
    lastStep = s;
    placeLed (s);
}

void Arp_StepLedPanel::placeLed (int s)
{
    if (s < 0 || s > 31)
    {
        led.setVisible (false);
        return;
    }
    // A step past the last column is shown on that column: step 20 with 16 rectangles lights index
    // 15.
    const auto& col = stepRects[juce::jmin (s, stepRects.size() - 1)];
    const juce::Rectangle<float> r ((float) col.getX(), ledArea.getY(), (float) col.getWidth(), ledArea.getHeight());
    if (led.getRectangle() != juce::Parallelogram<float> (r))
        led.setRectangle (r);
    led.setVisible (true);
}
