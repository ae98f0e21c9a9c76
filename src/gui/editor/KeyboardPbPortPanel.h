#pragma once

#include "gui/editor/KeyboardPanel.h"
#include "gui/editor/PbRangePortPanel.h"
#include "gui/toolkit/VxGuiBase.h"

// Tab 0 of the bottom panel: the pitch-bend range and portamento column on
// the left, the wheels, master section and keyboard on the right.
class KeyboardPbPortPanel : public VxGuiBase
{
public:
    KeyboardPbPortPanel (juce::AudioProcessorValueTreeState& state, juce::MidiKeyboardState& keyboardState);

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override { pbRangePortPanel.setValuePopupEnabled (on); }

    // Wheels moved by incoming MIDI: no notification, so nothing is queued back.
    void setPitchWheelPosition (float position) { keyboardPanel.pitchWheel.setValue (position, juce::dontSendNotification); }
    void setModWheelPosition (float position) { keyboardPanel.modWheel.setValue (position, juce::dontSendNotification); }
    void setCompactKeyboard (bool compact) { keyboardPanel.compactKeyboard = compact; }

    KeyboardPanel keyboardPanel;
    PbRangePortPanel pbRangePortPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPbPortPanel)
};
