#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// The narrow insert slot before, between and after the MIDI-effect units: a
// plus sign whose menu lists the eight units; the chosen one is plugged in
// at the slot. Units already plugged are greyed out in the menu.
class AddFxComp : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    static constexpr int firstItemId = 1000;

    explicit AddFxComp (int slotIndex);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void showInsertMenu();
    juce::PopupMenu buildInsertMenu (const std::array<bool, 8>& plugged) const;
    // A menu result of 1000 + kind plugs that unit at this slot.
    void handleMenuResult (int result);

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Path icon;
    bool hovered = false;
    const int slotIndex;
    int themeIndex = 0;
    std::array<bool, 8> pluggedFlags {};
    juce::Component menuAnchor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddFxComp)
};
