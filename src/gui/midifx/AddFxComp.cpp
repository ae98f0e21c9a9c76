/*
 * Provides the rack slot's insert menu and carries out the choice. prepareInsertMenu() collects
 * the plugged units from the enclosing rack content afresh each time, buildInsertMenu() turns them
 * into items, and handleMenuResult() converts the chosen id back into a unit kind.
 */
#include "gui/midifx/AddFxComp.h"

#include "gui/midifx/VxMidiFX_RackContentPanel.h"
#include "gui/midifx/VxMidiFx_UnitPanelFactory.h"

AddFxComp::AddFxComp (int index) : RackInsertSlot (index, "Click to insert a MIDI effect module here")
{
    addAndMakeVisible (menuAnchor);
    // The anchor is just a position for the menu, so it lets clicks through to what lies beneath.
    menuAnchor.setInterceptsMouseClicks (false, false);
}

void AddFxComp::resized()
{
    RackInsertSlot::resized();
    const int h = getHeight();
    // The anchor starts at the slot's last pixel column and extends to the right of it. A height
    // of 60 gives y = 33 and height 22.
    menuAnchor.setBounds (getWidth() - 1, (int) ((float) h * 0.55f), getWidth(),
                          juce::jmax (0, h - 2 * (int) ((float) h * 0.33f)));
}

juce::PopupMenu AddFxComp::buildInsertMenu (const std::array<bool, 8>& plugged) const
{
    juce::PopupMenu menu;
    // The flag array has eight entries, so numKinds must not exceed eight.
    for (int kind = 0; kind < VxMidiFx_UnitPanelFactory::numKinds; ++kind)
        menu.addItem (firstItemId + kind, VxMidiFx_UnitPanelFactory::menuTextOf (kind), ! plugged[(size_t) kind], false);
    return menu;
}

juce::PopupMenu AddFxComp::prepareInsertMenu()
{
    pluggedFlags.fill (false);
    if (auto* content = findParentComponentOfClass<VxMidiFX_RackContentPanel>())
        for (auto* unit : content->plugged)
            if (juce::isPositiveAndBelow (unit->unitId, 8))
                pluggedFlags[(size_t) unit->unitId] = true;
    return buildInsertMenu (pluggedFlags);
}

void AddFxComp::handleMenuResult (int result)
{
    // A dismissed menu returns 0 and ends here; 1003 stands for kind 3.
    if (result < firstItemId)
        return;
    if (auto* content = findParentComponentOfClass<VxMidiFX_RackContentPanel>())
        content->insertUnit (result - firstItemId, slotIndex);
}
