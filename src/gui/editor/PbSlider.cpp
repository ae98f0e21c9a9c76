/*
 * Sends the value to 0.5 on release, before the base class handles the mouse-up.
 */
#include "gui/editor/PbSlider.h"

void PbSlider::mouseUp (const juce::MouseEvent& e)
{
    setValue (0.5, juce::sendNotificationSync);
    juce::Slider::mouseUp (e);
}
