#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// The narrow insert slot before, between and after a rack's units: a plus
// sign, lit while the mouse is over it, whose menu plugs a unit in at the
// slot. Each rack supplies its own menu.
class RackInsertSlot : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    RackInsertSlot (int slotIndex, const juce::String& tooltip);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    // Opens the rack's insert menu over the editor (nothing without one);
    // its result goes to handleMenuResult.
    void showInsertMenu();
    // What a menu result does: a unit's item plugs that unit at this slot.
    virtual void handleMenuResult (int result) = 0;

    // A plus sign in an 1100 x 1100 square.
    static juce::Path makeIcon();

    const int slotIndex;
    int themeIndex = 0;
    bool hovered = false;
    juce::Path icon;
    juce::SharedResourcePointer<GuiColourPalette> palette;

protected:
    // The insert menu, with the units plugged in the rack above disabled.
    virtual juce::PopupMenu prepareInsertMenu() = 0;
    // What the menu points at.
    virtual juce::Component& menuTarget() { return *this; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackInsertSlot)
};
