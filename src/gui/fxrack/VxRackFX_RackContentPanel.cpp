#include "gui/fxrack/VxRackFX_RackContentPanel.h"

#include "dsp/kernels/LeadingInteger.h"
#include "engine/fx/host/FxRackOrder.h"
#include "engine/fx/host/FxTypeTable.h"
#include "engine/fx/models/FxModels.h"
#include "gui/fxrack/VxRackFx_MainPanel.h"
#include "gui/fxrack/VxRackFx_UnitPanelFactory.h"
#include "gui/toolkit/RackUnitRow.h"

const juce::StringArray& VxRackFX_RackContentPanel::typeNames()
{
    static const juce::StringArray names {
        "AudioFX_Delay",   "AudioFX_RevDelay", "AudioFX_ModDelay", "AudioFX_GrainDelay", "AudioFX_LofiDelay",
        "AudioFX_Svf",     "AudioFX_Formant",  "AudioFX_EQ3",      "AudioFX_Comb",       "AudioFX_Dcomb",
        "AudioFX_Chorus",  "AudioFX_Flanger",  "AudioFX_Phaser",   "AudioFX_TrePan",     "AudioFX_Fshift",
        "AudioFX_Gshift",  "AudioFX_Lofi",     "AudioFX_Clip",     "AudioFX_OdDist",     "AudioFX_Comp",
        "AudioFX_Gate",    "AudioFX_Envs",     "AudioFX_Reverb",   "AudioFX_Util",       "AudioFX_Oscilo"
    };
    return names;
}

VxRackFX_RackContentPanel::VxRackFX_RackContentPanel (juce::AudioProcessorValueTreeState& state,
                                                      juce::UndoManager* undoManager, FxRackOrder& rackOrder,
                                                      FxModels& models, ScopeData* scopeData,
                                                      juce::TimeSliceThread* scopeThread, juce::ValueTree tree)
    : rackTree (tree), undo (undoManager), order (rackOrder)
{
    for (int type = firstType; type <= lastType; ++type)
        units.add (VxRackFx_UnitPanelFactory::create (type, models, scopeData, scopeThread).release());

    // Bound in the rack's usual order: the lo-fi delay before the grain delay.
    for (int type : { 10, 11, 12, 14, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34 })
    {
        auto* unit = getUnit (type);
        unit->attachParameters (state);
        unit->rackType = type;
    }

    rebuildFromStoredOrder();
}

VxRackFX_RackContentPanel::~VxRackFX_RackContentPanel()
{
    plugged.clear();
    slots.clear();
    units.clear();
}

VxRackFx_UnitPanel* VxRackFX_RackContentPanel::getUnit (int rackType) const
{
    return juce::isPositiveAndBelow (rackType - firstType, units.size()) ? units[rackType - firstType] : nullptr;
}

int VxRackFX_RackContentPanel::getRackTypeAt (int position) const
{
    auto* unit = plugged[position];
    return unit != nullptr ? unit->rackType : 0;
}

//==============================================================================
void VxRackFX_RackContentPanel::recreateSlots()
{
    slots.clear();
    for (int i = 0; i <= plugged.size(); ++i)
    {
        auto* slot = slots.add (new AddComp (i));
        slot->themeIndex = themeIndex;
        addAndMakeVisible (slot);
    }
}

void VxRackFX_RackContentPanel::relayout()
{
    if (! RackUnitRow::relayoutThroughHost (*this))
        layoutRow (lastArea);
}

int VxRackFX_RackContentPanel::layoutRow (juce::Rectangle<int> area)
{
    lastArea = area;
    itemRects.clearQuick();

    const int h = area.getHeight();
    const int w = area.getWidth();
    const int gap = juce::jmax (2, (int) (0.03 * h));
    const int innerHeight = juce::jmax (0, h - 2 * gap);
    const int slotWidth = juce::jmax (0, (int) (0.047 * h));

    int x = gap;
    for (int i = 0; i <= plugged.size(); ++i)
    {
        if (i > 0)
        {
            auto* unit = plugged[i - 1];
            const double f = unit->minimiseButton.getToggleState() ? (double) minimisedWidthFactor : unit->widthFactor;
            const int unitWidth = juce::jmax (0, (int) (h * f));
            itemRects.add ({ x, gap, unitWidth, innerHeight });
            x += unitWidth + gap;
        }
        itemRects.add ({ x, gap, slotWidth, innerHeight });
        x += slotWidth + gap;
    }
    const int right = x - gap;

    for (int i = 0; i < slots.size(); ++i)
        if (2 * i < itemRects.size())
            slots[i]->setBounds (itemRects[2 * i]);
    for (int i = 0; i < plugged.size(); ++i)
        plugged[i]->setBounds (itemRects[2 * i + 1]);

    return right + juce::jmax (5, (int) (0.015 * w));
}

//==============================================================================
void VxRackFX_RackContentPanel::insertUnit (int rackType, int slotIndex)
{
    auto* unit = getUnit (rackType);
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

void VxRackFX_RackContentPanel::removeUnit (int rackType)
{
    int position = -1;
    for (int i = 0; i < plugged.size() && position < 0; ++i)
        if (plugged[i]->rackType == rackType)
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

void VxRackFX_RackContentPanel::removeAllUnits()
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

void VxRackFX_RackContentPanel::swapUnits (int typeA, int typeB)
{
    if (plugged.size() < 2)
    {
        storeUnitOrder();
        return;
    }
    auto positionOf = [this] (int type)
    {
        for (int i = 0; i < plugged.size(); ++i)
            if (plugged[i]->rackType == type)
                return i;
        return -1;
    };
    const int a = positionOf (typeA), b = positionOf (typeB);
    // A unit that is not in the rack takes no part in a swap.
    if (a >= 0 && b >= 0 && a != b)
    {
        plugged.swap (a, b);
        relayout();
    }
    storeUnitOrder();
}

//==============================================================================
juce::String VxRackFX_RackContentPanel::buildOrderText() const
{
    if (plugged.isEmpty())
        return {};
    juce::StringArray tokens;
    for (auto* unit : plugged)
        tokens.add (juce::String (unit->rackType * 10 + (unit->minimiseButton.getToggleState() ? 1 : 0)));
    return "FxChain:" + tokens.joinIntoString (" ");
}

void VxRackFX_RackContentPanel::writeOrder (const juce::String& text)
{
    if (! rackTree.isValid())
        return;
    const juce::var value = text.isEmpty() ? juce::var() : juce::var (text);
    if (rackTree.hasProperty ("fx_order") ? rackTree.getProperty ("fx_order") == value : text.isEmpty())
        return;
    if (undo != nullptr)
        undo->beginNewTransaction();
    rackTree.setProperty ("fx_order", value, undo);
}

void VxRackFX_RackContentPanel::storeUnitOrder()
{
    const auto text = buildOrderText();
    if (text.isNotEmpty())
    {
        writeOrder (text);
        order.setOrderText (text);
    }
    else
    {
        order.setOrderText ({});
        writeOrder ({});
    }
}

juce::Array<std::pair<int, bool>> VxRackFX_RackContentPanel::parseOrderTokens (const juce::String& text)
{
    juce::Array<std::pair<int, bool>> result;
    juce::StringArray tokens;
    tokens.addTokens (text.substring (8), " \t\r\n", "");
    tokens.removeEmptyStrings();
    for (const auto& token : tokens)
    {
        const int v = vxdsp::leadingInteger (token);
        const int type = v / 10;
        const bool minimised = juce::jlimit (0, 1, v - 10 * type) == 1;
        if (type < firstType || type > lastType)
            continue;
        bool repeat = false;
        for (const auto& entry : result)
            repeat = repeat || entry.first == type;
        if (! repeat)
            result.add ({ type, minimised });
    }
    return result;
}

void VxRackFX_RackContentPanel::rebuildFromStoredOrder()
{
    const auto text = rackTree.isValid() ? rackTree.getProperty ("fx_order").toString() : juce::String();

    if (text.isNotEmpty())
    {
        for (auto* unit : plugged)
            removeChildComponent (unit);
        plugged.clear();
        slots.clear();

        for (const auto& [type, minimised] : parseOrderTokens (text))
        {
            auto* unit = getUnit (type);
            plugged.add (unit);
            addAndMakeVisible (unit);
            unit->minimiseButton.setToggleState (minimised, juce::dontSendNotification);
        }
        recreateSlots();
        for (auto* slot : slots)
            slot->repaint();
        relayout();
    }
    else if (! plugged.isEmpty())
    {
        for (auto* unit : plugged)
            removeChildComponent (unit);
        plugged.clear();
        recreateSlots();
        relayout();
    }
    else if (slots.isEmpty())
    {
        auto* slot = slots.add (new AddComp (0));
        slot->themeIndex = themeIndex;
        addAndMakeVisible (slot);
    }

    // Only the checked order reaches the audio rack.
    storeUnitOrder();
}

void VxRackFX_RackContentPanel::loadRackPreset (const juce::ValueTree& preset)
{
    const juce::ScopedLock sl (presetLock);
    removeAllUnits();

    if (rackTree.isValid())
    {
        if (preset.hasProperty ("fx_order"))
            rackTree.setProperty ("fx_order", preset.getProperty ("fx_order"), nullptr);
        else
            rackTree.removeProperty ("fx_order", nullptr);
    }

    const auto& names = typeNames();
    for (const auto& child : preset)
    {
        const int index = names.indexOf (child.getType().toString());
        if (index >= 0)
            units[index]->loadUnitState (child);
    }
    rebuildFromStoredOrder();
}

//==============================================================================
void VxRackFX_RackContentPanel::applyColourTheme()
{
    for (auto* unit : units)
    {
        unit->themeIndex = themeIndex;
        unit->applyColourTheme();
    }
    for (auto* slot : slots)
    {
        slot->themeIndex = themeIndex;
        slot->repaint();
    }
    repaint();
}

void VxRackFX_RackContentPanel::handleSaveChoice (int choice)
{
    if (choice != 0 && choice != 1)
        return;
    if (auto* main = findParentComponentOfClass<VxRackFx_MainPanel>())
        main->answerSaveChoice (choice);
}
