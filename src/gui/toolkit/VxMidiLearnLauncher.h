#pragma once

#include <juce_data_structures/juce_data_structures.h>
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

    // The macro button's window, which also switches the button between
    // momentary and toggle: `momentaryFlag` belongs to `control`.
    static juce::CallOutBox* openForMacroButton (juce::Component& control, const juce::String& parameterId,
                                                 juce::ValueTree stateTree, int macroIndex, bool& momentaryFlag);
};
