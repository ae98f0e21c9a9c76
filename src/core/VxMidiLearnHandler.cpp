#include "core/VxMidiLearnHandler.h"

void VxMidiLearnHandler::timerCallback()
{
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
        if (auto* parent = component->getParentComponent())
            id = parent->getComponentID();
        if (! learnableIds.contains (id))
            return;
    }

    pendingParameterId = id;
}
