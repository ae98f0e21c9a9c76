/*
 * Swallows presses and drags while the right button is down, and drags on a disabled slider,
 * before juce::Slider sees them.
 */
#include "gui/toolkit/VxSlider.h"

#include "gui/toolkit/VxMidiLearnLauncher.h"

void VxSlider::mouseDown (const juce::MouseEvent& e)
{
    if (VxMidiLearnLauncher::isRightButtonDown())
        return;
    juce::Slider::mouseDown (e);
}

void VxSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (VxMidiLearnLauncher::isRightButtonDown())
        return;
    if (isEnabled())
        juce::Slider::mouseDrag (e);
}
