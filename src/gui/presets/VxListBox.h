#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A list of the preset browser: after the framework has moved the selection
// for a key, the model's rowChosen runs with the first selected row. Every
// key counts as used.
class VxListBox : public juce::ListBox
{
public:
    VxListBox (const juce::String& name, juce::ListBoxModel* listModel);

    bool keyPressed (const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxListBox)
};
