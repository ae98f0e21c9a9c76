/*
 * Turns a mouse event into a pending learn id if the component or its parent carries a listed id;
 * the timer callback ends learning.
 */
#include "core/VxMidiLearnHandler.h"

VxMidiLearnHandler::VxMidiLearnHandler()
{
    for (int n = 0; n < 128; ++n)
        handlerCcMap.add ({});

    // Ids reserved for this handler; the plug-in's controls use parameter ids.
    for (int n = 1; n <= 8; ++n)
        learnableIds.add ("vxlearn_slot" + juce::String (n));
}

VxMidiLearnHandler::~VxMidiLearnHandler()
{
    stopTimer();
}

void VxMidiLearnHandler::timerCallback()
{
    // A JUCE timer repeats until stopped, so each start fires once.
    stopTimer();
    learning = false;
}

void VxMidiLearnHandler::openLearnMenu (const juce::MouseEvent& event)
{
    auto* component = event.eventComponent;
    if (component == nullptr)
        return;

    auto id = component->getComponentID();
    if (! learnableIds.contains (id))
    {
        // Only the direct parent is tried; without a match the earlier pending id stays.
        auto* parent = component->getParentComponent();
        id = parent != nullptr ? parent->getComponentID() : juce::String();
        if (! learnableIds.contains (id))
            return;
    }

    pendingParameterId = id;
}
