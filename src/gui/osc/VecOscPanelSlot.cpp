/*
 * Swaps one borrowed panel in and out as a child component and keeps it stretched over the whole
 * slot.
 */
#include "gui/osc/VecOscPanelSlot.h"

void VecOscPanelSlot::setContent (juce::Component* panel)
{
    if (content != nullptr)
        removeChildComponent (content);
    content = panel;
    if (content != nullptr)
    {
        addAndMakeVisible (content);
        content->setBounds (getLocalBounds());
    }
}

void VecOscPanelSlot::resized()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds());
}
