#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The right-click road of every bound control: opens the MIDI-learn window
// for the control's parameter in a call-out box over the editor.
class VxMidiLearnLauncher
{
public:
    // The right mouse button counts as down when the current mouse-button
    // state has the right-button flag.
    static bool isRightButtonDown();

    // Returns the opened call-out box, or nullptr when the control has no
    // editor among its ancestors.
    static juce::CallOutBox* open (juce::Component& control, const juce::String& parameterId);
};
