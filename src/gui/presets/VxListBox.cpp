#include "gui/presets/VxListBox.h"

#include "gui/presets/VxListBoxModel.h"

VxListBox::VxListBox (const juce::String& name, juce::ListBoxModel* model) : juce::ListBox (name, model) {}

bool VxListBox::keyPressed (const juce::KeyPress& key)
{
    juce::ListBox::keyPressed (key);

    if (auto* model = dynamic_cast<VxListBoxModel*> (getModel()))
        model->rowChosen (getSelectedRow (0));

    return true;
}
