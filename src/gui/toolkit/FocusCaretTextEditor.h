#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text field with a caret, and so the caret's blink timer, only while it has
// the keyboard focus: a field that is not being typed in never ticks.
class FocusCaretTextEditor : public juce::TextEditor
{
public:
    FocusCaretTextEditor();

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusCaretTextEditor)
};
