#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// The narrow insert slot before, between and after the rack's units: a plus
// sign that opens the insert menu; the chosen effect is plugged at the slot.
class AddComp : public juce::Component,
                public juce::SettableTooltipClient
{
public:
    explicit AddComp (int slotIndex);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    void showInsertMenu();
    void buildInsertMenu (juce::PopupMenu& menu) const;
    // Marks the rack types plugged in the content panel above this slot.
    void readPluggedTypes();
    // What a menu result does: a rack type plugs that unit here.
    void handleMenuResult (int result);

    static juce::Path makeIcon();

    const int slotIndex;
    int themeIndex = 0;
    bool hovered = false;
    std::array<bool, 35> pluggedTypes {};
    juce::Path icon;
    juce::SharedResourcePointer<GuiColourPalette> palette;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddComp)
};
