/*
 * Handles presses itself instead of passing them to the TextButton base, so the state changes on
 * mouse down and, in momentary mode, again on release. The mode lives in the state tree under a
 * key built from buttonNumber, which must be set before the mode is read or stored.
 */
#include "gui/modsrc/MomentaryButton.h"

#include "gui/toolkit/VxMidiLearnLauncher.h"

MomentaryButton::MomentaryButton (juce::ValueTree uiState) : uiStateTree (uiState) {}

void MomentaryButton::readModeFromTree()
{
    if (! uiStateTree.isValid())
        return;
    const auto key = "macrobutton_mode" + juce::String (buttonNumber + 1);
    // A missing property reads as an empty string, hence 0, so momentary is the default.
    momentary = uiStateTree.getProperty (key).toString().getIntValue() == 0;
}

void MomentaryButton::setMomentaryMode (bool isMomentary)
{
    momentary = isMomentary;
    if (uiStateTree.isValid())
        uiStateTree.setProperty ("macrobutton_mode" + juce::String (buttonNumber + 1), isMomentary ? 0 : 1, nullptr);
}

void MomentaryButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || VxMidiLearnLauncher::isRightButtonDown())
    {
        VxMidiLearnLauncher::openForMacroButton (*this, parameterId, uiStateTree, buttonNumber, momentary);
        return;
    }

    // A momentary button that is already on takes the else branch and goes off.
    if (momentary && ! getToggleState())
        setToggleState (true, juce::sendNotificationSync);
    else
        setToggleState (! getToggleState(), juce::sendNotificationSync);
}

void MomentaryButton::mouseUp (const juce::MouseEvent&)
{
    if (momentary && getToggleState())
    {
        setToggleState (false, juce::sendNotificationSync);
        repaint();
    }
}
