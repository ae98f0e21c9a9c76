#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_data_structures/juce_data_structures.h>

// A macro button: on only while held (momentary) or flipped by each press
// (toggle). A right-click opens the macro button's MIDI-learn window (which
// also switches the mode) and never changes the button.
class MomentaryButton : public juce::TextButton
{
public:
    explicit MomentaryButton (juce::ValueTree uiState);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Mode from the editor-state tree: "macrobutton_mode" + (number + 1),
    // 0 momentary, 1 toggle.
    void readModeFromTree();
    // Sets the mode and stores it in the editor-state tree.
    void setMomentaryMode (bool momentary);

    int buttonNumber = 0;
    bool momentary = false;
    juce::String parameterId;

private:
    juce::ValueTree uiStateTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MomentaryButton)
};
