/*
 * Diverts a right press to the MIDI-learn launcher with this button as its target and hands other
 * presses to the text button.
 */
#include "gui/toolkit/MappableButton.h"

#include "gui/toolkit/VxMidiLearnLauncher.h"

MappableButton::MappableButton() : juce::TextButton (juce::String()) {}

MappableButton::~MappableButton() = default;

void MappableButton::mouseDown (const juce::MouseEvent& e)
{
    if (VxMidiLearnLauncher::isRightButtonDown())
    {
        VxMidiLearnLauncher::open (*this, parameterId);
        return;
    }
    juce::TextButton::mouseDown (e);
}
