/*
 * Keeps a row of plugged unit panels with insert slots around them, and the geometry of both. An
 * operation changes plugged first, then rebuilds the slots if the number of units changed, then
 * lays out and stores the order. Layout goes through the rack page when there is one, which is
 * expected to come back through layoutRow; otherwise the last area is reused. The plugged array
 * does not own its panels, whereas the slots are owned and deleted on each rebuild.
 */
#include "gui/toolkit/RackContentBase.h"

#include "gui/toolkit/RackMainPanelBase.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"
#include "gui/toolkit/VxRackMainHost.h"

RackContentBase::RackContentBase (const RowRules& rowRules) : rules (rowRules)
{
}

RackContentBase::~RackContentBase()
{
    plugged.clear();
    slots.clear();
}

// Turns an id into an index: with firstId 10, id 12 asks for index 2. The panel is made if needed,
// so a lookup can create one; an id outside the rack gives nullptr.
VxMidiFxPanelBase* RackContentBase::findUnit (int id)
{
    return unitPanelAt (id - rules.firstId, true);
}

void RackContentBase::applyThemeTo (VxMidiFxPanelBase& unit) const
{
    unit.themeIndex = themeIndex;
    unit.applyColourTheme();
}

//==============================================================================
void RackContentBase::recreateSlots()
{
    // Deletes the old slots, so a slot whose menu choice leads here must not touch its members
    // afterwards. With n units there are n + 1 slots, and slot i sits before unit i.
    slots.clear();
    for (int i = 0; i <= plugged.size(); ++i)
    {
        auto* slot = slots.add (createSlot (i).release());
        slot->themeIndex = themeIndex;
        addAndMakeVisible (slot);
        slot->repaint();
    }
}

// The host's resized() is called directly because its bounds have not changed, and setting the
// same bounds again would not trigger a layout.
void RackContentBase::relayout()
{
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* main = dynamic_cast<VxRackMainHost*> (c))
        {
            main->storeScrollPosition();
            c->resized();
            return;
        }
    layoutRow (lastArea);
}

// Both forms cut off the fraction, but float and double can land on different sides of a whole
// number and so differ by a pixel.
int RackContentBase::scaled (int length, double factor) const
{
    return rules.singlePrecision ? (int) ((float) length * (float) factor) : (int) (length * factor);
}

// Builds the rectangles alternately: even entries are slots, odd ones units. With a height of 410,
// no inset and one minimised unit, gap is 12, a slot 19 and the unit 52 wide: slot at 12, unit at
// 43, slot at 107, ending at 126. An area 1010 wide adds 15, so 141 is returned.
int RackContentBase::layoutRow (juce::Rectangle<int> area)
{
    lastArea = area;
    itemRects.clearQuick();

    const int h = area.getHeight();
    const int gap = juce::jmax (2, scaled (h, 0.03));
    const int innerHeight = juce::jmax (0, h - 2 * gap);
    const int slotWidth = juce::jmax (0, scaled (h, 0.047));

    int x = gap;
    for (int i = 0; i <= plugged.size(); ++i)
    {
        if (i > 0)
        {
            auto* unit = plugged[i - 1];
            const double f = unit->minimiseButton.getToggleState() ? (double) minimisedWidthFactor : unit->widthFactor;
            const int unitWidth = juce::jmax (0, scaled (h, f));
            itemRects.add ({ x, gap + rules.unitTopInset, unitWidth, juce::jmax (0, innerHeight - rules.unitTopInset) });
            x += unitWidth + gap;
        }
        itemRects.add ({ x, gap, slotWidth, innerHeight });
        x += slotWidth + gap;
    }

    // The slots may not match plugged in number at this point, hence the second bound. The units
    // need none, since the rectangles were just built from plugged.
    for (int i = 0; i < slots.size() && 2 * i < itemRects.size(); ++i)
        slots[i]->setBounds (itemRects[2 * i]);
    for (int i = 0; i < plugged.size(); ++i)
        plugged[i]->setBounds (itemRects[2 * i + 1]);

    return itemRects.getLast().getRight() + juce::jmax (5, scaled (area.getWidth(), 0.015));
}

//==============================================================================
void RackContentBase::insertUnit (int id, int slotIndex)
{
    auto* unit = findUnit (id);
    if (unit == nullptr || plugged.contains (unit))
    {
        storeUnitOrder();
        return;
    }
    // The index is clamped, so a slot number past the end appends. The slots are rebuilt
    // afterwards because their number follows plugged.
    plugged.insert (juce::jlimit (0, plugged.size(), slotIndex), unit);
    addAndMakeVisible (unit);
    recreateSlots();
    relayout();
    storeUnitOrder();
}

namespace
{
// A unit taken out of the row is switched on again and maximised, so it
// comes back as new when plugged later.
void unplug (juce::Component& content, VxMidiFxPanelBase& unit)
{
    // Power is switched with a notification so that its listeners act on it; minimise changes
    // silently because the callers lay the row out themselves.
    unit.powerButton.setToggleState (true, juce::sendNotificationSync);
    unit.minimiseButton.setToggleState (false, juce::dontSendNotification);
    content.removeChildComponent (&unit);
}

int positionOf (const juce::Array<VxMidiFxPanelBase*>& units, int id)
{
    for (int i = 0; i < units.size(); ++i)
        if (units[i]->rackId() == id)
            return i;
    return -1;
}
} // namespace

void RackContentBase::removeUnit (int id)
{
    const int position = positionOf (plugged, id);
    if (position < 0)
    {
        storeUnitOrder();
        return;
    }
    // The unit is still in plugged while the power button's listeners run.
    unplug (*this, *plugged[position]);
    plugged.remove (position);
    recreateSlots();
    relayout();
    storeUnitOrder();
}

void RackContentBase::removeAllUnits()
{
    if (plugged.isEmpty())
    {
        storeUnitOrder();
        return;
    }
    for (auto* unit : plugged)
        unplug (*this, *unit);
    plugged.clear();
    recreateSlots();
    relayout();
    storeUnitOrder();
}

// Exchanges two positions without rebuilding the slots, as the number of units stays the same.
// Under unpluggedSwapsWithFirst a missing unit counts as position 0: in a row A, B, C, swapping C
// with an unplugged unit gives C, B, A. If neither is plugged, position 0 swaps with itself.
void RackContentBase::swapUnits (int idA, int idB)
{
    if (plugged.size() < 2)
    {
        storeUnitOrder();
        return;
    }
    const int a = positionOf (plugged, idA), b = positionOf (plugged, idB);
    if (rules.unpluggedSwapsWithFirst)
    {
        plugged.swap (juce::jmax (0, a), juce::jmax (0, b));
        relayout();
    }
    else if (a >= 0 && b >= 0 && a != b)
    {
        plugged.swap (a, b);
        relayout();
    }
    storeUnitOrder();
}

void RackContentBase::setAllMinimised (bool minimised)
{
    if (! plugged.isEmpty())
    {
        for (auto* unit : plugged)
            unit->minimiseButton.setToggleState (minimised, juce::dontSendNotification);
        relayout();
    }
    storeUnitOrder();
}

//==============================================================================
void RackContentBase::unplugKeepingButtons()
{
    for (auto* unit : plugged)
        removeChildComponent (unit);
    plugged.clear();
}

void RackContentBase::rebuildFromStoredOrder()
{
    const auto text = readStoredOrder();

    if (text.isNotEmpty())
    {
        unplugKeepingButtons();
        slots.clear();
        // Ids without a panel are skipped. The minimised flags are set silently, since the
        // relayout below reads them for the widths.
        for (const auto& [id, minimised] : parseStoredOrder (text))
            if (auto* unit = findUnit (id))
            {
                plugged.add (unit);
                addAndMakeVisible (unit);
                unit->minimiseButton.setToggleState (minimised, juce::dontSendNotification);
            }
        recreateSlots();
        relayout();
    }
    else if (! plugged.isEmpty())
    {
        unplugKeepingButtons();
        recreateSlots();
        relayout();
    }
    else if (slots.isEmpty())
    {
        recreateSlots();
    }

    // Writes the text back in the writer's form.
    storeUnitOrder();
}

// The position in typeNames is also the panel index, so both must keep the same order. A matching
// unit is made and loaded even if it is not plugged; children of other types are skipped.
void RackContentBase::loadUnitStates (const juce::ValueTree& preset, const juce::StringArray& typeNames)
{
    for (const auto& child : preset)
    {
        const int index = typeNames.indexOf (child.getType().toString());
        if (auto* unit = index >= 0 ? unitPanelAt (index, true) : nullptr)
            unit->loadUnitState (child);
    }
}

//==============================================================================
void RackContentBase::applyColourTheme()
{
    for (auto* slot : slots)
    {
        slot->themeIndex = themeIndex;
        slot->repaint();
    }
    // Panels not made yet are left alone rather than created just to be coloured; applyThemeTo
    // gives them the theme once they exist.
    for (int i = 0; i < getNumUnitTypes(); ++i)
        if (auto* unit = unitPanelAt (i, false))
            applyThemeTo (*unit);
    repaint();
}

void RackContentBase::handleSaveChoice (int choice)
{
    if (choice != 0 && choice != 1)
        return;
    if (auto* main = findParentComponentOfClass<RackMainPanelBase>())
        main->answerSaveChoice (choice);
}
