/*
 * Offers the effect modules for a rack slot in a menu with submenus and inserts the chosen one.
 * prepareInsertMenu first notes which types the rack already holds, then builds the menu from
 * that; handleMenuResult takes the chosen id, which is the type number, to the rack panel.
 */
#include "gui/fxrack/AddComp.h"

#include "gui/fxrack/VxRackFX_RackContentPanel.h"

AddComp::AddComp (int index) : RackInsertSlot (index, "Click to insert an audio effect module here")
{
}

void AddComp::readPluggedTypes()
{
    // Cleared each time so that a type removed from the rack is offered again; without a rack
    // panel above this slot, nothing is marked.
    pluggedTypes.fill (false);
    if (auto* content = findParentComponentOfClass<VxRackFX_RackContentPanel>())
        for (int i = 0; i < content->getNumPlugged(); ++i)
        {
            const int type = content->getRackTypeAt (i);
            if (juce::isPositiveAndBelow (type, (int) pluggedTypes.size()))
                pluggedTypes[(size_t) type] = true;
        }
}

void AddComp::buildInsertMenu (juce::PopupMenu& menu) const
{
    struct Item
    {
        const char* text;
        int type;
    };
    struct Group
    {
        const char* name;
        std::initializer_list<Item> items;
    };
    const Group groups[] = {
        { "Delay", { { "Simple Delay", 10 }, { "Reverse Delay", 11 }, { "Mod Delay", 12 }, { "Grain Delay", 13 },
                     { "Lofi Delay", 14 } } },
        { "Filter", { { "SVF", 15 }, { "Formant", 16 }, { "3 Band EQ", 17 }, { "Comb Filter", 18 }, { "Dual Comb", 19 } } },
        { "Mod FX", { { "Chorus", 20 }, { "Flanger", 21 }, { "Phaser", 22 }, { "Tremolo/Panner", 23 } } },
        { "Shifter", { { "Freq Shifter", 24 }, { "Pitch Shifter", 25 } } },
        { "Nonlinear", { { "Lofi", 26 }, { "Clipper", 27 }, { "OD/Dist", 28 } } },
        { "Dynamics", { { "Comp", 29 }, { "Gate", 30 }, { "EnvShaper", 31 } } },
        { "Reverb", { { "Reverb", 32 } } },
        { "Util", { { "Utility", 33 }, { "Oscillo", 34 } } },
    };

    for (const auto& group : groups)
    {
        juce::PopupMenu sub;
        // A type already in the rack is greyed out, so it can't be picked a second time here.
        for (const auto& item : group.items)
            sub.addItem (item.type, item.text, ! pluggedTypes[(size_t) item.type], false);
        menu.addSubMenu (group.name, sub, true);
    }
}

void AddComp::handleMenuResult (int result)
{
    // JUCE reports 0 for a dismissed menu, and the lowest type in the menu is 10.
    if (result < 10)
        return;
    if (auto* content = findParentComponentOfClass<VxRackFX_RackContentPanel>())
        content->insertUnit (result, slotIndex);
}

juce::PopupMenu AddComp::prepareInsertMenu()
{
    readPluggedTypes();
    juce::PopupMenu menu;
    buildInsertMenu (menu);
    return menu;
}
