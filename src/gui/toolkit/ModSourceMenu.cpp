/*
 * Builds a new menu on each call; FxModKnob::handleSourceMenuResult turns the chosen id back into
 * a source number. Ids start at 1 because PopupMenu reports 0 for a dismissed menu.
 */
#include "gui/toolkit/ModSourceMenu.h"

juce::PopupMenu buildModSourceMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Clear");

    struct Entry
    {
        int id;
        const char* text;
    };
    auto addGroup = [&menu] (const char* name, std::initializer_list<Entry> entries)
    {
        juce::PopupMenu sub;
        for (const auto& e : entries)
            sub.addItem (e.id, e.text);
        menu.addSubMenu (name, sub);
    };

    // Id 4 is listed above id 3: the id, not the position in the menu, decides the source, so
    // items can be reordered but not renumbered.
    addGroup ("Midi/etc", { { 2, "PitchBend" }, { 4, "Pressure (ArpMod1)" }, { 3, "ModWheel (ArpMod2)" },
                            { 5, "Velocity" }, { 6, "KeyTrack" }, { 7, "Alternate" }, { 8, "Random" } });
    addGroup ("LFO/S&H", { { 9, "LFO1" }, { 10, "LFO2" }, { 11, "S&H" } });
    addGroup ("SEQ/MEnv", { { 12, "SEQ/MEnv1" }, { 13, "SEQ/MEnv2" }, { 14, "SEQ/MEnv3" } });
    addGroup ("Envelope", { { 15, "Env1" }, { 16, "Env2" }, { 17, "Env3" }, { 18, "Env4" } });
    addGroup ("Math", { { 19, "Math1" }, { 20, "Math2" } });
    addGroup ("Macro", { { 21, "Macro1" }, { 22, "Macro2" }, { 23, "Macro3" }, { 24, "Macro4" } });
    return menu;
}
