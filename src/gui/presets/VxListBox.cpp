/*
 * Hands a key to the base list first, then reports the first selected row to the model, -1 meaning
 * none.
 */
#include "gui/presets/VxListBox.h"

#include "gui/presets/VxListBoxModel.h"

VxListBox::VxListBox (const juce::String& name, juce::ListBoxModel* listModel) : juce::ListBox (name, listModel) {}

bool VxListBox::keyPressed (const juce::KeyPress& key)
{
    juce::ListBox::keyPressed (key);

    if (auto* chooser = dynamic_cast<VxListBoxModel*> (getModel()))
        chooser->rowChosen (getSelectedRow (0));

    return true;
}
