#include "gui/midifx/VxMidiFX_RackContentPanel.h"

#include "dsp/kernels/LeadingInteger.h"
#include "engine/midifx/models/MidiFxModels.h"
#include "gui/arp/VxMidiFX_ArpSeq.h"
#include "gui/midifx/VxMidiFX_EmptyUnitPanel.h"
#include "gui/midifx/VxMidiFX_MainPanel.h"
#include "gui/midifx/VxMidiFx_UnitPanelFactory.h"
#include "gui/midifxunits/VxMidiFX_Scaler.h"
#include "gui/midifxunits/VxMidiFX_Velo.h"
#include "gui/toolkit/RackUnitRow.h"

namespace
{
constexpr int scalerKind = 3;
constexpr int veloKind = 4;
constexpr int arpKind = 7;
} // namespace

const juce::StringArray& VxMidiFX_RackContentPanel::typeNames()
{
    static const juce::StringArray names = []
    {
        juce::StringArray n;
        for (int kind = 0; kind < numKinds; ++kind)
            n.add (VxMidiFx_UnitPanelFactory::typeNameOf (kind));
        return n;
    }();
    return names;
}

VxMidiFX_RackContentPanel::VxMidiFX_RackContentPanel (juce::AudioProcessorValueTreeState& state, MidiFxModels& models,
                                                      juce::ValueTree tree, const VxMidiFxUnitContext& context)
    : midiFxTree (tree), scaleTree (context.scaleTree), undo (context.undoManager)
{
    for (int kind = 0; kind < numKinds; ++kind)
    {
        auto unit = VxMidiFx_UnitPanelFactory::create (kind, models, state, context);
        if (unit == nullptr)
            unit = std::make_unique<VxMidiFX_EmptyUnitPanel> (kind, state);
        unit->unitId = kind;
        unit->isAudioRack = false;
        units.add (unit.release());
    }

    if (midiFxTree.isValid())
        units[scalerKind]->titleLabel.setText (midiFxTree.getProperty ("midifx_scalelabel", "Scale").toString(),
                                               juce::dontSendNotification);

    rebuildFromStoredOrder();

    if (auto* arp = getArpPanel())
        arp->refreshUnitEnablement();
}

VxMidiFX_RackContentPanel::~VxMidiFX_RackContentPanel()
{
    storeUnitOrder();
    plugged.clear();
    slots.clear();
    units.clear();
}

VxMidiFxPanelBase* VxMidiFX_RackContentPanel::getUnit (int kind) const
{
    return juce::isPositiveAndBelow (kind, units.size()) ? units[kind] : nullptr;
}

VxMidiFX_ArpSeq* VxMidiFX_RackContentPanel::getArpPanel() const
{
    return dynamic_cast<VxMidiFX_ArpSeq*> (getUnit (arpKind));
}

juce::Array<int> VxMidiFX_RackContentPanel::pluggedKinds() const
{
    juce::Array<int> kinds;
    for (auto* unit : plugged)
        kinds.add (unit->unitId);
    return kinds;
}

//==============================================================================
void VxMidiFX_RackContentPanel::recreateSlots()
{
    slots.clear();
    for (int i = 0; i <= plugged.size(); ++i)
    {
        auto* slot = slots.add (new AddFxComp (i));
        slot->themeIndex = themeIndex;
        addAndMakeVisible (slot);
        slot->repaint();
    }
}

void VxMidiFX_RackContentPanel::relayout()
{
    if (! RackUnitRow::relayoutThroughHost (*this))
        layoutRow (lastArea);
}

int VxMidiFX_RackContentPanel::layoutRow (juce::Rectangle<int> area)
{
    lastArea = area;
    itemRects.clearQuick();

    const auto h = (float) area.getHeight();
    const auto w = (float) area.getWidth();
    const int gap = juce::jmax (2, (int) (h * 0.03f));
    const int innerHeight = juce::jmax (0, area.getHeight() - 2 * gap);
    const int slotWidth = juce::jmax (0, (int) (h * 0.047f));

    int x = gap;
    for (int i = 0; i <= plugged.size(); ++i)
    {
        if (i > 0)
        {
            auto* unit = plugged[i - 1];
            const float f = unit->minimiseButton.getToggleState() ? minimisedWidthFactor : (float) unit->widthFactor;
            const int unitWidth = juce::jmax (0, (int) (h * f));
            itemRects.add ({ x, gap + 2, unitWidth, juce::jmax (0, innerHeight - 2) });
            x += unitWidth + gap;
        }
        itemRects.add ({ x, gap, slotWidth, innerHeight });
        x += slotWidth + gap;
    }

    for (int i = 0; i < slots.size() && 2 * i < itemRects.size(); ++i)
        slots[i]->setBounds (itemRects[2 * i]);
    for (int i = 0; i < plugged.size(); ++i)
        plugged[i]->setBounds (itemRects[2 * i + 1]);

    const int tail = juce::jmax (5, (int) (w * 0.015f));
    return itemRects.isEmpty() ? tail : itemRects.getLast().getRight() + tail;
}

//==============================================================================
void VxMidiFX_RackContentPanel::insertUnit (int kind, int slotIndex)
{
    auto* unit = getUnit (kind);
    if (unit == nullptr || plugged.contains (unit))
    {
        storeUnitOrder();
        return;
    }
    plugged.insert (juce::jlimit (0, plugged.size(), slotIndex), unit);
    addAndMakeVisible (unit);
    recreateSlots();
    relayout();
    storeUnitOrder();
}

void VxMidiFX_RackContentPanel::removeUnit (int kind)
{
    int position = -1;
    for (int i = 0; i < plugged.size() && position < 0; ++i)
        if (plugged[i]->unitId == kind)
            position = i;
    if (position < 0)
    {
        storeUnitOrder();
        return;
    }
    RackUnitRow::unplug (*this, *plugged[position]);
    plugged.remove (position);
    recreateSlots();
    relayout();
    storeUnitOrder();
}

void VxMidiFX_RackContentPanel::removeAllUnits()
{
    if (plugged.isEmpty())
    {
        storeUnitOrder();
        return;
    }
    for (auto* unit : plugged)
        RackUnitRow::unplug (*this, *unit);
    plugged.clear();
    recreateSlots();
    relayout();
    storeUnitOrder();
}

void VxMidiFX_RackContentPanel::swapUnits (int kindA, int kindB)
{
    if (plugged.size() < 2)
    {
        storeUnitOrder();
        return;
    }
    auto positionOf = [this] (int kind)
    {
        for (int i = 0; i < plugged.size(); ++i)
            if (plugged[i]->unitId == kind)
                return i;
        return 0;
    };
    plugged.swap (positionOf (kindA), positionOf (kindB));
    relayout();
    storeUnitOrder();
}

void VxMidiFX_RackContentPanel::minimiseAllUnits()
{
    if (! plugged.isEmpty())
    {
        for (auto* unit : plugged)
            unit->minimiseButton.setToggleState (true, juce::dontSendNotification);
        relayout();
    }
    storeUnitOrder();
}

void VxMidiFX_RackContentPanel::maximiseAllUnits()
{
    if (! plugged.isEmpty())
    {
        for (auto* unit : plugged)
            unit->minimiseButton.setToggleState (false, juce::dontSendNotification);
        relayout();
    }
    storeUnitOrder();
}

//==============================================================================
juce::String VxMidiFX_RackContentPanel::buildOrderText() const
{
    if (plugged.isEmpty())
        return {};
    juce::StringArray tokens;
    for (auto* unit : plugged)
        tokens.add (juce::String ((unit->unitId + 1) * 10 + (unit->minimiseButton.getToggleState() ? 1 : 0)));
    return "MIDIFX:" + tokens.joinIntoString (" ");
}

void VxMidiFX_RackContentPanel::storeUnitOrder()
{
    if (! midiFxTree.isValid())
        return;
    const auto text = buildOrderText();
    if (midiFxTree.getProperty ("midifx_order").toString() != text || ! midiFxTree.hasProperty ("midifx_order"))
    {
        if (undo != nullptr)
            undo->beginNewTransaction();
        midiFxTree.setProperty ("midifx_order", text, undo);
    }
    midiFxTree.setProperty ("midifx_scalelabel", units[scalerKind]->titleLabel.getText(), nullptr);
}

juce::Array<std::pair<int, bool>> VxMidiFX_RackContentPanel::parseOrderTokens (const juce::String& text)
{
    juce::Array<std::pair<int, bool>> result;
    const auto rest = text.substring (7);
    if (rest.isEmpty())
        return result;

    // Every separator ends a token, so two in a row make an empty one.
    juce::StringArray tokens;
    juce::String current;
    for (auto c : rest)
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            tokens.add (current);
            current.clear();
        }
        else
        {
            current += juce::String::charToString (c);
        }
    }
    tokens.add (current);

    for (const auto& token : tokens)
    {
        const int v = vxdsp::leadingInteger (token);
        const int kind = juce::jlimit (0, 9, v / 10 - 1);
        const int rem = v % 10;
        const bool minimised = rem < 0 ? false : juce::jmin (rem, 1) == 1;
        if (kind >= numKinds)
            continue;
        bool repeat = false;
        for (const auto& entry : result)
            repeat = repeat || entry.first == kind;
        if (! repeat)
            result.add ({ kind, minimised });
    }
    return result;
}

void VxMidiFX_RackContentPanel::unplugAllKeepingButtons()
{
    for (auto* unit : plugged)
        removeChildComponent (unit);
    plugged.clear();
}

void VxMidiFX_RackContentPanel::rebuildFromStoredOrder()
{
    const auto text = midiFxTree.isValid() ? midiFxTree.getProperty ("midifx_order").toString() : juce::String();

    if (text.isNotEmpty())
    {
        unplugAllKeepingButtons();
        slots.clear();
        for (const auto& [kind, minimised] : parseOrderTokens (text))
        {
            auto* unit = getUnit (kind);
            plugged.add (unit);
            addAndMakeVisible (unit);
            unit->minimiseButton.setToggleState (minimised, juce::dontSendNotification);
        }
        recreateSlots();
        relayout();
    }
    else if (! plugged.isEmpty())
    {
        unplugAllKeepingButtons();
        recreateSlots();
        relayout();
    }

    if (slots.isEmpty())
    {
        auto* slot = slots.add (new AddFxComp (0));
        slot->themeIndex = themeIndex;
        addAndMakeVisible (slot);
        slot->repaint();
    }

    storeUnitOrder();
}

void VxMidiFX_RackContentPanel::refreshFromState()
{
    if (midiFxTree.isValid())
        units[scalerKind]->titleLabel.setText (midiFxTree.getProperty ("midifx_scalelabel", "Scale").toString(),
                                               juce::dontSendNotification);
    rebuildFromStoredOrder();
    if (auto* scaler = dynamic_cast<VxMidiFX_Scaler*> (units[scalerKind]))
        if (scaleTree.isValid())
            scaler->mapEditor.setMapFromText (scaleTree.getProperty ("scale_map").toString());
    if (auto* velo = dynamic_cast<VxMidiFX_Velo*> (units[veloKind]))
        velo->curveEditor().rebuildFromTree();
    if (auto* arp = getArpPanel())
        arp->refreshFromState();
}

void VxMidiFX_RackContentPanel::loadRackPreset (const juce::ValueTree& preset)
{
    const juce::ScopedLock sl (panelLock);
    if (! plugged.isEmpty())
    {
        unplugAllKeepingButtons();
        recreateSlots();
        relayout();
    }

    if (midiFxTree.isValid())
        midiFxTree.setProperty ("midifx_order", preset.getProperty ("midifx_order"), nullptr);

    const auto& names = typeNames();
    for (const auto& child : preset)
    {
        const int index = names.indexOf (child.getType().toString());
        if (index >= 0)
            units[index]->loadUnitState (child);
    }
    rebuildFromStoredOrder();
}

void VxMidiFX_RackContentPanel::storeScaleLabel (const juce::String&, bool)
{
    if (midiFxTree.isValid())
        midiFxTree.setProperty ("midifx_scalelabel", units[scalerKind]->titleLabel.getText(), nullptr);
}

//==============================================================================
void VxMidiFX_RackContentPanel::applyColourTheme()
{
    for (auto* slot : slots)
    {
        slot->themeIndex = themeIndex;
        slot->repaint();
    }
    for (auto* unit : units)
    {
        unit->themeIndex = themeIndex;
        unit->applyColourTheme();
    }
    repaint();
}

void VxMidiFX_RackContentPanel::handleSaveChoice (int choice)
{
    if (choice != 0 && choice != 1)
        return;
    if (auto* main = findParentComponentOfClass<VxMidiFX_MainPanel>())
        main->answerSaveChoice (choice);
}
