/*
 * Sends a right press to the MIDI-learn launcher before the slider sees it, and adjusts attempted
 * slider values near the centre.
 */
#include "gui/toolkit/FxKnob.h"

#include "gui/toolkit/VxMidiLearnLauncher.h"

FxKnob::FxKnob (TextEntryBoxPosition textBox) : VxSlider (textBox) {}

FxKnob::~FxKnob()
{
    for (auto& v : modulationValues)
        v.removeListener (this);
}

void FxKnob::mouseDown (const juce::MouseEvent& e)
{
    if (VxMidiLearnLauncher::isRightButtonDown())
    {
        VxMidiLearnLauncher::open (*this, parameterId);
        return;
    }
    VxSlider::mouseDown (e);
}

double FxKnob::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // With the defaults 0.495 becomes 0.5, while 0.51 passes unchanged because the upper bound is
    // exclusive.
    if (snapEnabled && attemptedValue >= snapLow && attemptedValue < snapHigh)
        return snapCentre;
    return attemptedValue;
}

void FxKnob::valueChanged (juce::Value&)
{
    repaint();
}
