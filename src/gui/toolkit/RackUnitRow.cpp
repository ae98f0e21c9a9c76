/*
 * Detaches units from a rack row and finds the page that lays the row out.
 */
#include "gui/toolkit/RackUnitRow.h"

#include "gui/toolkit/VxMidiFxPanelBase.h"
#include "gui/toolkit/VxRackMainHost.h"

void RackUnitRow::unplug (juce::Component& content, VxMidiFxPanelBase& unit)
{
    // Listeners are told synchronously, while the unit is still a child of the row.
    unit.powerButton.setToggleState (true, juce::sendNotificationSync);
    unit.minimiseButton.setToggleState (false, juce::dontSendNotification);
    content.removeChildComponent (&unit);
}

bool RackUnitRow::relayoutThroughHost (juce::Component& content)
{
    for (auto* c = content.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* main = dynamic_cast<VxRackMainHost*> (c))
        {
            // Stored first, because the layout may move the scroll bar.
            main->storeScrollPosition();
            c->resized();
            return true;
        }
    return false;
}
